/*
 * Reads from the X server and window manager, and asks of them, what Qt does not expose for a
 * window, through the xcb connection Qt already holds: the frame and its margins, the screen or
 * work area, the desktop and layer, and requests to move the frame, fix the width, drop the
 * transient owner or clear the layer. X11_Window takes the connection, root and window id once at
 * construction. Each method then makes its own blocking round trip and frees the reply, so nothing
 * is cached. Requests to the window manager go as client messages to the root and are flushed at
 * once. Built without xcb, every method answers nothing.
 */
#include "platform/qov_x11_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <vector>

namespace qov_platform {

#if QT_CONFIG(xcb)

namespace {

// Interns with only_if_exists 0, so the atom is created when the server has none; a failed reply
// gives XCB_ATOM_NONE, and freeing a null reply does nothing.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// Reads up to 16 words of a 32-bit CARDINAL property. The result is empty when the property is
// absent, of another type or format, or the reply failed. The value length counts bytes, hence the
// division by 4.
std::vector<uint32_t> cardinals(xcb_connection_t* c, xcb_window_t w, const char* name)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, internAtom(c, name), XCB_ATOM_CARDINAL, 0, 16), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return values;
}

} // namespace

#define QOV_XCB static_cast<xcb_connection_t*>(connection_)

X11_Window::X11_Window(const QWidget& Window)
{
    auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QWindow* handle = Window.windowHandle();
    // Any missing piece leaves connection_ null, so Usable() is false and every method returns at
    // once; a widget not yet created has no X window to name.
    if (!x || !x->connection() || !handle || !Window.testAttribute(Qt::WA_WState_Created))
        return;
    connection_ = x->connection();
    // Uses the root of the setup's first screen: messages to the window manager go to it and
    // _NET_WORKAREA is read from it.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(QOV_XCB)).data->root;
    window_ = static_cast<xcb_window_t>(handle->winId());
}

uint32_t X11_Window::atom(const char* Name) const
{
    return internAtom(QOV_XCB, Name);
}

std::optional<QRect> X11_Window::Frame() const
{
    if (!Usable())
        return std::nullopt;
    xcb_connection_t* c = QOV_XCB;
    const std::vector<uint32_t> extents = cardinals(c, window_, "_NET_FRAME_EXTENTS");
    // No extents yet means the window manager has not framed the window, so no frame is reported
    // rather than the bare client.
    if (extents.size() < 4)
        return std::nullopt;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window_, root_, 0, 0), nullptr);
    std::optional<QRect> frame;
    if (g && t) {
        const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
        const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
        // The frame's corner is the client's origin in root coordinates less the left and top
        // extents. For example, a client at (100, 50), 400x300, with extents 1, 1, 20, 1 (left,
        // right, top, bottom) gives a frame at (99, 30), 402x321.
        frame = QRect(t->dst_x - left, t->dst_y - top, g->width + left + right, g->height + top + bottom);
    }
    std::free(g);
    std::free(t);
    return frame;
}

std::optional<QMargins> X11_Window::Margins() const
{
    const std::vector<uint32_t> e =
        Usable() ? cardinals(QOV_XCB, window_, "_NET_FRAME_EXTENTS") : std::vector<uint32_t>();
    if (e.size() < 4)
        return std::nullopt;
    // _NET_FRAME_EXTENTS runs left, right, top, bottom, while QMargins takes left, top, right,
    // bottom, hence the order 0, 2, 1, 3.
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
}

std::optional<QRect> X11_Window::Screen(bool Work_Area) const
{
    // With more than one screen the root spans them all, so neither its size nor the work area
    // names one screen, and nothing is answered.
    if (!Usable() || QGuiApplication::screens().size() != 1)
        return std::nullopt;
    xcb_connection_t* c = QOV_XCB;
    if (Work_Area) {
        const std::vector<uint32_t> a = cardinals(c, root_, "_NET_WORKAREA");
        // Only the first four words are used, which hold the first desktop's work area.
        if (a.size() >= 4)
            return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                         static_cast<int>(a[3]));
    }
    // Without a work area, or when the whole screen is asked, the root window's size is the
    // screen.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, root_), nullptr);
    std::optional<QRect> area;
    if (g)
        area = QRect(0, 0, g->width, g->height);
    std::free(g);
    return area;
}

void X11_Window::Move_Frame(const QPoint& Corner, std::optional<int> Width) const
{
    if (!Usable())
        return;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window_;
    message.type = atom("_NET_MOVERESIZE_WINDOW");
    // North-west gravity (the corner is the frame's), x and y given, from an application.
    message.data.data32[0] = 1u | (1u << 8) | (1u << 9) | (Width ? (1u << 10) : 0u) | (1u << 12);
    message.data.data32[1] = static_cast<uint32_t>(Corner.x());
    message.data.data32[2] = static_cast<uint32_t>(Corner.y());
    // This word is ignored when the width flag is clear. The height is never flagged, so the
    // window manager keeps it.
    message.data.data32[3] = Width ? static_cast<uint32_t>(*Width) : 0u;
    // Sent to the root with the substructure masks, as EWMH asks of client messages meant for the
    // window manager.
    xcb_send_event(QOV_XCB, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(QOV_XCB);
}

void X11_Window::Fix_Width(int Width) const
{
    if (!Usable())
        return;
    xcb_connection_t* c = QOV_XCB;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    // At least nine words are needed so that the least width (word 5) and largest width (word 7)
    // exist; shorter or missing hints leave the window as it is. Heights and all other words are
    // written back unchanged.
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 9 * 4) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        std::vector<uint32_t> hints(v, v + xcb_get_property_value_length(r) / 4);
        hints[0] |= 16u | 32u; // the least and largest sizes are given
        hints[5] = hints[7] = static_cast<uint32_t>(Width);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            static_cast<uint32_t>(hints.size()), hints.data());
        xcb_flush(c);
    }
    std::free(r);
}

void X11_Window::Clear_Transient_For() const
{
    if (!Usable())
        return;
    xcb_delete_property(QOV_XCB, window_, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(QOV_XCB);
}

std::optional<uint32_t> X11_Window::Desktop() const
{
    const std::vector<uint32_t> d = Usable() ? cardinals(QOV_XCB, window_, "_NET_WM_DESKTOP") : std::vector<uint32_t>();
    // An absent _NET_WM_DESKTOP gives no desktop; otherwise its first word is the desktop.
    return d.empty() ? std::nullopt : std::optional<uint32_t>(d.front());
}

namespace {

// A request to the window manager about one window, as a pager sends it.
void askWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                      std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t message;
    // Zeroed so that any data word the caller leaves out goes as 0.
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::size_t i = 0;
    for (uint32_t d : data)
        message.data.data32[i++] = d;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

} // namespace

void X11_Window::Move_To_Desktop(uint32_t Desktop) const
{
    if (Usable())
        askWindowManager(QOV_XCB, root_, window_, atom("_NET_WM_DESKTOP"), {Desktop, 1u});
}

bool X11_Window::Layered() const
{
    if (!Usable())
        return false;
    xcb_connection_t* c = QOV_XCB;
    const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE"), below = atom("_NET_WM_STATE_BELOW");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window_, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr);
    bool layered = false;
    if (r && r->format == 32) {
        const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            layered = layered || v[i] == above || v[i] == below;
    }
    std::free(r);
    return layered;
}

void X11_Window::Clear_Layer() const
{
    if (!Usable())
        return;
    // 0: remove; from an application.
    askWindowManager(QOV_XCB, root_, window_, atom("_NET_WM_STATE"),
                     {0u, atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_BELOW"), 1u});
}

#undef QOV_XCB

std::optional<uint32_t> Close_Requested_Window(const QByteArray& Type, const void* Message)
{
    if (Type != "xcb_generic_event_t" || !Message)
        return std::nullopt;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    // The top bit of response_type marks an event sent by another client; masking it off lets the
    // window manager's sent WM_PROTOCOLS message match.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return std::nullopt;
    const auto* client = static_cast<const xcb_client_message_event_t*>(Message);
    if (client->format != 32)
        return std::nullopt;
    // Interned once: the program keeps one X connection.
    static xcb_atom_t protocols = XCB_ATOM_NONE, close = XCB_ATOM_NONE;
    if (protocols == XCB_ATOM_NONE) {
        auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        // Without a connection nothing is interned, and the next call tries again.
        if (!x || !x->connection())
            return std::nullopt;
        protocols = internAtom(x->connection(), "WM_PROTOCOLS");
        close = internAtom(x->connection(), "WM_DELETE_WINDOW");
    }
    // A failed intern leaves close as NONE, and then no message counts as a close.
    if (close == XCB_ATOM_NONE || client->type != protocols || client->data.data32[0] != close)
        return std::nullopt;
    return client->window;
}

#else // no X on this platform

// Without xcb, connection_ stays null, so Usable() is false and every member answers nothing.
X11_Window::X11_Window(const QWidget&)
{
}
uint32_t X11_Window::atom(const char*) const
{
    return 0;
}
std::optional<QRect> X11_Window::Frame() const
{
    return std::nullopt;
}
std::optional<QMargins> X11_Window::Margins() const
{
    return std::nullopt;
}
std::optional<QRect> X11_Window::Screen(bool) const
{
    return std::nullopt;
}
void X11_Window::Move_Frame(const QPoint&, std::optional<int>) const
{
}
void X11_Window::Fix_Width(int) const
{
}
void X11_Window::Clear_Transient_For() const
{
}
std::optional<uint32_t> X11_Window::Desktop() const
{
    return std::nullopt;
}
void X11_Window::Move_To_Desktop(uint32_t) const
{
}
bool X11_Window::Layered() const
{
    return false;
}
void X11_Window::Clear_Layer() const
{
}
std::optional<uint32_t> Close_Requested_Window(const QByteArray&, const void*)
{
    return std::nullopt;
}

#endif

} // namespace qov_platform
