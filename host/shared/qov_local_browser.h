// A page viewer that never reaches the network: the page is shown as text, no
// scripts run, only local resources (pictures beside a local page) are loaded,
// and links are handed to the caller instead of being followed.
#pragma once

#include <QTextBrowser>
#include <QUrl>

class QOV_Local_Browser : public QTextBrowser {
public:
    explicit QOV_Local_Browser(QWidget* Parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

    // Shows the HTML file, read in the character set it declares, as the page
    // at Base. False when the file cannot be read; what was shown stays.
    bool Show_File(const QString& File, const QUrl& Base);
    // Shows Html as the page at Base.
    void Show_Html(const QString& Html, const QUrl& Base);
    // The page shown last; empty before anything was shown.
    QUrl Shown() const { return shown_; }

private:
    QUrl shown_;
};
