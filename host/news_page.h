// The news window: a small stay-on-top window that shows the maker's news
// page. Each refresh fetches the page afresh when an address is set, without
// holding up the host; until it comes, when that fails, or when no address is
// set, it shows the local copy the download manager keeps. The page is shown as text: no scripts, nothing loaded from the
// network, links open in the user's browser.
#pragma once

#include "host/file_centre_host.h"
#include "host/host_part.h"
#include "host/shared/qov_download.h"
#include "host/shared/qov_local_browser.h"
#include "framework/ui/window_geometry.h"

#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

class TQOV_Add_Page : public QWidget {
public:
    static constexpr int Minimum_Width = 570;
    static constexpr int Minimum_Height = 240;

    explicit TQOV_Add_Page(TQOV_File_Centre_Host& Host);
    ~TQOV_Add_Page() override;

    // Empty: the local page only.
    std::string News_Address;
    int Time_Out_Seconds = 20;
    // Its frame's corner; it opens at its own size.
    qov_ui::Frame_Geometry Frame{185, 190, 0, 0};

    // "<program>/data/qov_news2.qdn" and "<program>/data/qov_news.qdn".
    QString Downloaded_Copy() const;
    QString Local_Page() const;

    // Placed at the stored position, then shown.
    void Show_Page();
    bool Shown_Once() const { return shownOnce_; }
    // Its frame where it is shown, or where Show_Page will show it.
    QRect Frame_To_Show() const;
    // Starts fetching the page and returns at once: the page is shown when
    // the fetch ends, the local page when it fails (at once without an
    // address). While a first fetch runs the local page is shown. A refresh
    // while one runs leaves that one to end.
    void Refresh();
    bool Refreshing() const;
    // What the browser shows: the address or the local file; empty before
    // anything was shown.
    QUrl Shown() const { return Browser->Shown(); }

    // Every timer tick: back within the primary screen, fitted as every
    // window is (qov_ui::Fit_Frame), its size kept.
    void Keep_On_Screen();

    // From now on the window may close (the host closes).
    void Allow_Close() { closeAllowed_ = true; }

    // Opens a clicked link; the user's browser unless a test replaces it.
    std::function<void(const QUrl&)> Open_Link;

    QOV_Local_Browser* Browser = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showLocalPage();
    QUrl localPageUrl() const;
    void fetched(bool Ok, const QString& Address);
    void linkClicked(const QUrl& Link);

    TQOV_File_Centre_Host& host_;
    bool closeAllowed_ = false;
    bool shownOnce_ = false;
    std::unique_ptr<qov_download::Transfer> fetch_;
};

// The news window's part of the host.
class TQOV_News_Part : public TQOV_Host_Part {
public:
    explicit TQOV_News_Part(TQOV_File_Centre_Host& Host);
    ~TQOV_News_Part() override;

    void Create(TQOV_Main_Page& Main) override;
    void Load_Settings(const qov_host::Host_Settings& Settings) override;
    void Save_Settings(qov_host::Host_Settings& Settings) override;
    void First_Show() override;
    void Database_Loaded(Load_Reason Reason) override;
    void Close() override;

    // What Create does.
    void Create_Windows();
    TQOV_Add_Page* Page() const { return page_.get(); }

private:
    void applySettings();

    TQOV_File_Centre_Host& host_;
    qov_host::Host_Settings settings_;
    std::unique_ptr<TQOV_Add_Page> page_;
};
