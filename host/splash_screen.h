// The progress window shown while the draw database loads: a borderless,
// stay-on-top window with the host's picture, its version and a status line.
// While a modal window (a message box, a report) is shown it steps aside
// (qov_platform::Step_Aside_For_Modal_Windows), so nothing the user must answer is
// ever hidden behind it.
#pragma once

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

private:
    bool hasPicture_ = false;
};
