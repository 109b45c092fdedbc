// A desktop of the suite's own: a virtual X server (Xvfb) with a window
// manager (openbox), started for the suite and stopped by process id, and
// what only a window manager shows about the programs' windows: frames,
// owners (WM_TRANSIENT_FOR), stacking, mapping. Read with xprop, xwininfo and
// xdotool, driven with xdotool.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <vector>

namespace desktop_test {

using X_Window = unsigned long;

class X_Desktop {
public:
    X_Desktop() = default;
    ~X_Desktop();
    X_Desktop(const X_Desktop&) = delete;
    X_Desktop& operator=(const X_Desktop&) = delete;

    // False, with the reason in Why(), when the server or the window
    // manager cannot be started. The screen has Screen's size.
    bool Start(const QSize& Screen = QSize(1280, 900));
    void Stop();
    bool Ready() const { return ready_; }
    const QString& Why() const { return why_; }
    // ":<number>"
    const QString& Display() const { return display_; }

    // Runs an X tool on this display; its standard output, or nothing when it
    // failed.
    std::optional<QByteArray> Tool(const QString& Program, const QStringList& Arguments) const;

    // The shown (mapped) top-level window with exactly this title.
    std::optional<X_Window> Find(const QString& Title) const;
    // Waits until it is shown and framed by the window manager.
    std::optional<X_Window> Wait_For_Window(const QString& Title, int Timeout_Ms = 60000) const;
    // _NET_WORKAREA: the screen less the window manager's panels.
    std::optional<QRect> Work_Area() const;
    // The frame as a user sees it: the client area grown by _NET_FRAME_EXTENTS.
    std::optional<QRect> Frame(X_Window Window) const;
    // Waits until two readings a moment apart agree (the window manager is done).
    std::optional<QRect> Settled_Frame(X_Window Window, int Timeout_Ms = 30000) const;
    bool Mapped(X_Window Window) const;
    // WM_TRANSIENT_FOR; 0 for none.
    X_Window Transient_For(X_Window Window) const;
    // The root window: a window transient for it goes with its program's group.
    X_Window Root() const;
    // _NET_ACTIVE_WINDOW; 0 for none.
    X_Window Active() const;
    // _NET_WM_ALLOWED_ACTIONS as xprop shows it.
    QByteArray Allowed_Actions(X_Window Window) const;
    // _NET_CLIENT_LIST_STACKING: the managed windows from bottom to top.
    std::vector<X_Window> Stacking() const;
    // Shown windows of the type _NET_WM_WINDOW_TYPE_TOOLTIP.
    int Shown_Tool_Tips() const;
    // The screen's pixels in Area, as the server keeps them.
    std::optional<QByteArray> Pixels(const QRect& Area) const;

    bool Xdotool(const QStringList& Arguments) const { return Tool(QStringLiteral("xdotool"), Arguments).has_value(); }

private:
    pid_t server_ = -1;
    pid_t manager_ = -1;
    bool ready_ = false;
    QString why_;
    QString display_;
};

// Waits, a few milliseconds at a time, until the test is true.
bool Wait_Until(const std::function<bool()>& Test, int Timeout_Ms);
void Sleep_Ms(int Ms);

} // namespace desktop_test
