// The builder's wizard window: eight pages stepped only by its buttons, one
// draw-database object that every page edits in place.
#pragma once

#include "framework/lotto.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TMainFrame_DBase_Setup;
class TMainFrame_User_DBase_Setup;
class TMainFrame_DBase_Grids;
class TMainFrame_User_DBase_Grids;
class TMainFrame_DBase_Dates;
class TMainFrame_Machine_BallSet;
class TMainFrame_WinDiv_Check_Winnings;
class TMainFrame_WinDiv_Game_Payouts;

class TDunmora_Main : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageCount = 8;

    explicit TDunmora_Main(QWidget* parent = nullptr);
    ~TDunmora_Main() override;

    TQOV_Lotto& Database() { return *db_; }

    // The file dialogs and the end of the program after a failed load. They
    // default to the real dialogs and to leaving the event loop; tests put
    // their own in.
    std::function<QString()> OpenDialog;
    std::function<QString()> SaveDialog;
    std::function<void()> EndProgram;

    // The real dialogs: "*.qvx" files, default extension qvx; the save dialog
    // asks before it replaces a file. An empty name when cancelled.
    static QString RunOpenDialog(QWidget* parent);
    static QString RunSaveDialog(QWidget* parent);
    static const QString kFileFilter;

    void Button1Click(); // Create
    void Button2Click(); // Load
    void Button3Click(); // Next
    void Button4Click(); // Back
    void Button5Click(); // Save
    void Button6Click(); // Quit
    void FormCreate();
    void FormClose();

    // The database was changed since it was created, loaded or saved.
    bool IsModified() const { return modified_; }

    int CurrentPage() const;
    QString PageCaption(int page) const;
    QLabel* PageHeading(int page) const { return headings_[page]; }
    // The page a movable button stands on; it is seen only there.
    int ButtonPage(const QPushButton* button) const;

    QStackedWidget* PageControl = nullptr;
    QLabel* Logo = nullptr;
    QPlainTextEdit* AboutText = nullptr;
    QPushButton* Button1 = nullptr; // "&Create"
    QPushButton* Button2 = nullptr; // "&Load"
    QPushButton* Button3 = nullptr; // "&Next"
    QPushButton* Button4 = nullptr; // "&Back"
    QPushButton* Button5 = nullptr; // "&Save"
    QPushButton* Button6 = nullptr; // "&Quit"

    TMainFrame_DBase_Setup* MainSetup = nullptr;
    TMainFrame_DBase_Grids* MainGrids = nullptr;
    TMainFrame_DBase_Dates* MainDates = nullptr;
    TMainFrame_User_DBase_Setup* UserSetup = nullptr;
    TMainFrame_User_DBase_Grids* UserGrids = nullptr;
    TMainFrame_WinDiv_Check_Winnings* Winnings = nullptr;
    TMainFrame_WinDiv_Game_Payouts* Payouts = nullptr;
    TMainFrame_Machine_BallSet* MachineBallSet = nullptr;

    // Placed before every show.
    void setVisible(bool Visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPage(int index, QWidget* content);
    void newDatabase();
    void bindFrames();
    void goToPage(int page);
    void moveButton(QPushButton* button, int page);
    void showButtons();
    void focusFirstField();
    bool fillPages();
    // Reason: why the file could not be read, on a line of its own; may be empty.
    void failLoading(const QString& path, const std::string& Reason = {});
    bool saveDatabase();
    bool mayClose();

    std::unique_ptr<TQOV_Lotto> db_;
    std::array<QLabel*, kPageCount> headings_{};
    struct MovableButton {
        QPushButton* button;
        int page;
    };
    std::array<MovableButton, 6> buttons_{};
    bool centred_ = false;
    bool modified_ = false;
};
