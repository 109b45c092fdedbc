// The progress window shown while the draw database loads: a borderless,
// stay-on-top window with the host's picture, its version and a status line.
// While a modal window (a message box, a report) is shown it steps aside, so
// nothing the user must answer is ever hidden behind it.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

class TQOV_Splash_Screen : public QWidget {
public:
    static constexpr int Window_Width = 324;
    static constexpr int Window_Height = 195;

    explicit TQOV_Splash_Screen(QWidget* parent = nullptr);

    // Shows the window centred on the desktop.
    void Show_Centred();
    void Set_Status(const QString& Text);
    QString Status() const;
    // False when the picture could not be decoded (the window shows without it).
    bool Has_Picture() const { return hasPicture_; }

    QLabel* Picture = nullptr;
    QLabel* Version_Label = nullptr;
    QLabel* Status_Bar = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    bool hasPicture_ = false;
    QPointer<QWidget> aside_; // the modal window it stepped aside for
    bool stepping_ = false;
};
