// The X11 half of the window manager's behaviours (qov_window_manager.h):
// what Qt does not say about a window on X, read and asked from the X server
// and the window manager through xcb. Elsewhere (another platform, or no X
// connection) Usable() is false and every call answers nothing.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class QWidget;

namespace qov_platform {

class X11_Window {
public:
    // The window on X once Qt made it; not usable before that.
    explicit X11_Window(const QWidget& Window);

    bool Usable() const { return connection_ != nullptr; }

    // The frame the window manager drew, in the screen's pixels, once it drew one.
    std::optional<QRect> Frame() const;
    // The frame's margins (_NET_FRAME_EXTENTS), in the screen's pixels.
    std::optional<QMargins> Margins() const;
    // The screen, or its work area (_NET_WORKAREA), where the program has one screen.
    std::optional<QRect> Screen(bool Work_Area) const;

    // Asks the window manager to put the frame's corner at Corner and, when
    // given, the client area Width wide (the screen's pixels).
    void Move_Frame(const QPoint& Corner, std::optional<int> Width = std::nullopt) const;
    // The window's least and largest client width (WM_NORMAL_HINTS).
    void Fix_Width(int Width) const;
    // Transient for no window (no WM_TRANSIENT_FOR): a window of its own to
    // the window manager, stacked and minimised as one.
    void Clear_Transient_For() const;

    // The desktop the window lies on (_NET_WM_DESKTOP), and a request to the
    // window manager to move it to another.
    std::optional<uint32_t> Desktop() const;
    void Move_To_Desktop(uint32_t Desktop) const;
    // Whether it was put in a layer of its own (above or below the others),
    // and a request to put it back among them.
    bool Layered() const;
    void Clear_Layer() const;

private:
    uint32_t atom(const char* Name) const;

    void* connection_ = nullptr; // xcb_connection_t, kept out of this header
    uint32_t root_ = 0;
    uint32_t window_ = 0;
};

// The X window that a native event of the program's X connection asks to
// close, when the event is the window manager's close (WM_DELETE_WINDOW, as
// its close button, a task bar or a session's end send it); none otherwise.
std::optional<uint32_t> Close_Requested_Window(const QByteArray& Type, const void* Message);

} // namespace qov_platform
