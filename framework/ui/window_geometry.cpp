#include "framework/ui/window_geometry.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace qov_ui {

namespace {

constexpr char kTrackerName[] = "qov_frame_tracker";
constexpr char kLentProperty[] = "qov_owned_elsewhere";
constexpr char kModuleOwnerProperty[] = "qov_module_owner";
constexpr char kMarginsProperty[] = "qov_frame_margins";
constexpr char kToolKindName[] = "qov_tool_kind";
constexpr char kAsideName[] = "qov_modal_aside";
constexpr char kAloneName[] = "qov_minimise_alone";
constexpr char kModalWatchProperty[] = "qov_modal_watch";

// The frame margins last seen on any window of the program: the guess for a
// window that has not been framed yet (the window manager draws the same
// frame on all). Kept on the application object, as every library that
// carries this code (the host and each module) would otherwise guess from its
// own windows alone, none before its first is framed.
QMargins lastMargins()
{
    const QVariantList m = qApp ? qApp->property(kMarginsProperty).toList() : QVariantList();
    return m.size() == 4 ? QMargins(m[0].toInt(), m[1].toInt(), m[2].toInt(), m[3].toInt()) : QMargins();
}

void keepMargins(const QMargins& m)
{
    if (qApp && m != lastMargins())
        qApp->setProperty(kMarginsProperty, QVariantList{m.left(), m.top(), m.right(), m.bottom()});
}

Frame_Geometry toFrame(const QRect& r)
{
    return Frame_Geometry::Of(r);
}

// The platform window's frame, when the window manager has framed the shown
// window; false before that and on platforms without frames.
bool liveFrame(const QWidget& window, QRect* frame, QMargins* margins)
{
    const QWindow* handle = window.windowHandle();
    if (!window.isVisible() || !handle || !handle->isExposed())
        return false;
    const QMargins m = handle->frameMargins();
    if (m.isNull())
        return false;
    *frame = handle->frameGeometry();
    *margins = m;
    return true;
}

// The smallest client size the window takes.
QSize leastClient(const QWidget& window)
{
    return window.minimumSize().expandedTo(window.minimumSizeHint()).boundedTo(window.maximumSize());
}

// Remembers a window's frame while it is shown, and corrects its first
// framing once it is exposed.
class Frame_Tracker : public QObject {
public:
    explicit Frame_Tracker(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kTrackerName));
        window->installEventFilter(this);
        watchHandle();
    }

    static Frame_Tracker* Of(const QWidget& window)
    {
        return dynamic_cast<Frame_Tracker*>(window.findChild<QObject*>(QLatin1String(kTrackerName),
                                                                        Qt::FindDirectChildrenOnly));
    }

    bool Seen = false;
    QRect Last;        // the frame last seen while shown normally
    QMargins Margins;  // its margins
    bool Pending = false;
    QRect Wanted;
    QSize Placed_Size; // the client size the placement asked for
    bool Centre = false; // Wanted's centre is what counts, not its size
    bool Fit = false;    // Wanted was fitted to Area below Strip_Bottom
    // Wanted's width or height came from the window's own size: its client
    // size is what counts, whatever frame the window manager adds.
    bool Own_Width = false;
    bool Own_Height = false;
    QRect Area;
    int Strip_Bottom = 0;
    // The last fit moved the frame from where it was asked (a game whose
    // lists widened the window past the screen's edge): asked again where
    // it was put, it goes back as far as it now fits.
    bool Pushed = false;
    QPoint Pushed_From;
    QPoint Pushed_To;

    void Record()
    {
        QRect frame;
        QMargins margins;
        if (window_->isMinimized() || !liveFrame(*window_, &frame, &margins))
            return;
        Seen = true;
        Last = frame;
        Margins = margins;
        // A maximised window has no side borders: no guess for the others.
        if (!window_->isMaximized() && !window_->isFullScreen())
            keepMargins(margins);
    }

    void watchHandle()
    {
        QWindow* handle = window_->windowHandle();
        if (handle && handle != handle_) {
            handle_ = handle;
            handle->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
            if (watched == window_)
                watchHandle();
            break;
        case QEvent::Expose:
            if (watched == handle_ && handle_->isExposed()) {
                correct();
                Record();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == window_)
                Record();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Once: the frame the window manager gave against the one wanted.
    void correct()
    {
        if (!Pending)
            return;
        QRect frame;
        QMargins margins;
        if (!liveFrame(*window_, &frame, &margins)) {
            // No frame on this platform: the client area stands where placed.
            Pending = false;
            return;
        }
        Pending = false;
        if (Centre) {
            // The frame's size is known only now.
            QRect centred(QPoint(), frame.size());
            centred.moveCenter(Wanted.center());
            if (frame.topLeft() != centred.topLeft())
                handle_->setFramePosition(centred.topLeft());
            return;
        }
        // Only what the framing itself got wrong: a client size guessed from
        // other windows' frames, a client area put where the frame should be,
        // a fit made with the guessed margins. A move or resize made
        // meanwhile stands.
        QRect target = Wanted;
        if (Own_Width)
            target.setWidth(Placed_Size.width() + margins.left() + margins.right());
        if (Own_Height)
            target.setHeight(Placed_Size.height() + margins.top() + margins.bottom());
        if (Fit) {
            const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
            const QSize least = leastClient(*window_) + extra;
            target.setSize(target.size().expandedTo(least));
            target = Fit_Frame(Frame_Geometry::Of(target), Area, Strip_Bottom, least).Rect();
        }
        // At a scaling other than 1 the client size comes back rounded, a
        // pixel off what was asked: that is still the placed size.
        const QSize drift = window_->size() - Placed_Size;
        if (std::abs(drift.width()) <= 1 && std::abs(drift.height()) <= 1 && frame.size() != target.size())
            window_->resize(window_->size() + (target.size() - frame.size()));
        // Where the placement put it, give or take the scaling's rounding.
        const QPoint at = frame.topLeft();
        const auto near = [](const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() <= 2; };
        const QPoint offset(margins.left(), margins.top());
        if (at != target.topLeft() && (near(at, Wanted.topLeft()) || near(at, Wanted.topLeft() + offset) ||
                                       near(at, Wanted.topLeft() - offset)))
            handle_->setFramePosition(target.topLeft());
    }

    QWidget* window_; // not owned: the parent
    QPointer<QWindow> handle_;
};

Frame_Tracker& trackerOf(QWidget& window)
{
    if (Frame_Tracker* tracker = Frame_Tracker::Of(window))
        return *tracker;
    return *new Frame_Tracker(&window);
}

// The margins of a framed window on the screen, any of the program's.
QMargins shownMargins()
{
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->isExposed() && w->windowStates() == Qt::WindowNoState &&
            !(w->flags() & Qt::FramelessWindowHint) && !w->frameMargins().isNull())
            return w->frameMargins();
    }
    return QMargins();
}

// The window's frame margins, or the guess from other windows before it was framed.
QMargins marginsOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    const Frame_Tracker* tracker = Frame_Tracker::Of(window);
    if (tracker && tracker->Seen)
        return tracker->Margins;
    QRect frame;
    QMargins own;
    if (!window.isMaximized() && liveFrame(window, &frame, &own))
        return own;
    // Some platforms know a made window's frame before it is shown.
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull()) {
        keepMargins(handle->frameMargins());
        return handle->frameMargins();
    }
    const QMargins last = lastMargins();
    if (!last.isNull())
        return last;
    const QMargins shown = shownMargins();
    keepMargins(shown);
    return shown;
}

// The program's strip: the first owner of the window's owners, while shown.
const QWidget* stripOf(const QWidget& window)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    while (owner && owner->parentWidget())
        owner = owner->parentWidget()->window();
    if (!owner || !owner->isVisible() || owner->isMinimized())
        return nullptr;
    return owner;
}

QRect workArea(const QRect& frame)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window system's own pixels. At a scaling that is not whole (1.5) the
// program's pixels name only every other screen pixel, and Qt rounds each
// edge on its own: where a frame must meet a screen edge exactly, it is read
// and set in the screen's pixels, on X through the window manager.
class Screen_Pixels {
public:
    explicit Screen_Pixels(const QWidget& window)
    {
        const qreal ratio = window.devicePixelRatioF();
        if (std::abs(ratio - std::round(ratio)) < 1e-6)
            return; // whole: the program's pixels name every screen pixel
#if QT_CONFIG(xcb)
        auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        const QWindow* handle = window.windowHandle();
        if (!x || !x->connection() || !handle || !window.testAttribute(Qt::WA_WState_Created))
            return;
        connection_ = x->connection();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        window_ = static_cast<xcb_window_t>(handle->winId());
#endif
    }

    bool Usable() const
    {
#if QT_CONFIG(xcb)
        return connection_ != nullptr;
#else
        return false;
#endif
    }

    // The frame the window manager drew, once it drew one.
    std::optional<QRect> Frame() const
    {
#if QT_CONFIG(xcb)
        if (!Usable())
            return std::nullopt;
        const std::vector<uint32_t> extents = cardinals(window_, "_NET_FRAME_EXTENTS");
        if (extents.size() < 4)
            return std::nullopt;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr);
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr);
        std::optional<QRect> frame;
        if (g && t) {
            const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
            const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
            frame = QRect(t->dst_x - left, t->dst_y - top, g->width + left + right, g->height + top + bottom);
        }
        std::free(g);
        std::free(t);
        return frame;
#else
        return std::nullopt;
#endif
    }

    // The frame's margins, once the window manager drew them.
    std::optional<QMargins> Margins() const
    {
#if QT_CONFIG(xcb)
        const std::vector<uint32_t> e = Usable() ? cardinals(window_, "_NET_FRAME_EXTENTS") : std::vector<uint32_t>();
        if (e.size() < 4)
            return std::nullopt;
        return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
#else
        return std::nullopt;
#endif
    }

    // The screen or its work area, where the program has one screen.
    std::optional<QRect> Screen(bool Work_Area) const
    {
#if QT_CONFIG(xcb)
        if (!Usable() || QGuiApplication::screens().size() != 1)
            return std::nullopt;
        if (Work_Area) {
            const std::vector<uint32_t> a = cardinals(root_, "_NET_WORKAREA");
            if (a.size() >= 4)
                return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                             static_cast<int>(a[3]));
        }
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
        std::optional<QRect> area;
        if (g)
            area = QRect(0, 0, g->width, g->height);
        std::free(g);
        return area;
#else
        return std::nullopt;
#endif
    }

    // Asks the window manager to put the frame's corner at Corner and, when
    // given, the client area Width wide.
    void Move_Frame(const QPoint& Corner, std::optional<int> Width = std::nullopt) const
    {
#if QT_CONFIG(xcb)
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
        message.data.data32[3] = Width ? static_cast<uint32_t>(*Width) : 0u;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
#endif
    }

    // The window's least and largest client width, in the screen's pixels:
    // Qt names them in its own, rounded, and a window whose two differ gets
    // a resize handle.
    void Fix_Width(int Width) const
    {
#if QT_CONFIG(xcb)
        if (!Usable())
            return;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
            nullptr);
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 9 * 4) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            std::vector<uint32_t> hints(v, v + xcb_get_property_value_length(r) / 4);
            hints[0] |= 16u | 32u; // the least and largest sizes are given
            hints[5] = hints[7] = static_cast<uint32_t>(Width);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                                XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<uint32_t>(hints.size()), hints.data());
            xcb_flush(connection_);
        }
        std::free(r);
#endif
    }

private:
#if QT_CONFIG(xcb)
    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    }

    std::vector<uint32_t> cardinals(xcb_window_t w, const char* name) const
    {
        std::vector<uint32_t> values;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, w, atom(name), XCB_ATOM_CARDINAL, 0, 16), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            values.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return values;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
#endif
};

void place(QWidget& window, const QRect& frame, bool centre = false)
{
    Frame_Tracker& tracker = trackerOf(window);
    tracker.Centre = centre;
    tracker.Fit = false;
    tracker.Own_Width = tracker.Own_Height = false;
    const QMargins m = marginsOf(window);
    const QSize client(frame.width() - m.left() - m.right(), frame.height() - m.top() - m.bottom());
    tracker.Wanted = frame;
    tracker.Pending = true;
    if (window.isVisible() && window.windowHandle()) {
        window.resize(client);
        tracker.Placed_Size = window.size();
        window.windowHandle()->setFramePosition(frame.topLeft());
        // Framed already: its own margins were used, nothing to correct.
        tracker.Pending = !window.windowHandle()->isExposed() || !tracker.Seen;
        return;
    }
    // Before the window exists, move() names the frame's corner and the
    // window manager keeps it there; once it exists (its kind was set, say),
    // move() names the client area's corner less the frame Qt last knew of
    // it, none before its first framing. The exposure corrects what the
    // guessed margins missed.
    QPoint at = frame.topLeft();
    if (window.testAttribute(Qt::WA_WState_Created))
        at += QPoint(m.left(), m.top()) - (window.geometry().topLeft() - window.pos());
    window.move(at);
    window.resize(client);
    tracker.Placed_Size = window.size();
}

} // namespace

Frame_Geometry Frame_Of(const QWidget& Window)
{
    Frame_Tracker* tracker = Frame_Tracker::Of(Window);
    if (tracker)
        tracker->Record();
    QRect frame;
    QMargins margins;
    if (!Window.isMinimized() && liveFrame(Window, &frame, &margins))
        return toFrame(frame);
    if (tracker && tracker->Seen && (!Window.isVisible() || Window.isMinimized()))
        return toFrame(tracker->Last);
    if (tracker && tracker->Pending && !Window.isVisible())
        return toFrame(tracker->Wanted);
    return toFrame(Window.frameGeometry());
}

Frame_Geometry Fit_Frame(const Frame_Geometry& g, const QRect& Area, int Strip_Bottom, const QSize& Minimum)
{
    Frame_Geometry f = g;
    if (Area.width() <= 0 || Area.height() <= 0)
        return f;
    const int areaRight = Area.x() + Area.width();
    const int areaBottom = Area.y() + Area.height();

    if (f.Width > Area.width())
        f.Width = std::max(Area.width(), Minimum.width());
    f.Left = f.Width <= Area.width() ? std::clamp(f.Left, Area.x(), areaRight - f.Width) : Area.x();

    // Below the strip where there is room; the strip stays the program's
    // own, so what is taller than the room below it shrinks first.
    const int top = std::clamp(Strip_Bottom, Area.y(), areaBottom);
    const int room = areaBottom - top;
    if (f.Height > room)
        f.Height = std::max(room, Minimum.height());
    if (f.Height <= room)
        f.Top = std::clamp(f.Top, top, areaBottom - f.Height);
    else if (f.Height <= Area.height())
        f.Top = areaBottom - f.Height;
    else
        f.Top = Area.y();
    return f;
}

void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry, const QRect& Clear_Of_Window)
{
    const QMargins m = marginsOf(Window);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    Frame_Geometry g = Geometry;
    Frame_Tracker& pushed = trackerOf(Window);
    // Rounded at a scaling that is not whole: a pixel or two off is the same place.
    const QPoint asked(g.Left, g.Top);
    if (pushed.Pushed && (asked - pushed.Pushed_To).manhattanLength() <= 2) {
        g.Left = pushed.Pushed_From.x();
        g.Top = pushed.Pushed_From.y();
    }
    if (g.Width <= 0 || g.Height <= 0) {
        QSize own = Window.sizeHint().expandedTo(Window.minimumSizeHint());
        if (!own.isValid())
            own = Window.size();
        if (g.Width <= 0)
            g.Width = own.width() + extra.width();
        if (g.Height <= 0)
            g.Height = own.height() + extra.height();
    }
    // The size the window takes, within its own limits.
    const QSize least = leastClient(Window);
    const QSize most = Window.maximumSize();
    g.Width = std::clamp(g.Width - extra.width(), least.width(), most.width()) + extra.width();
    g.Height = std::clamp(g.Height - extra.height(), least.height(), most.height()) + extra.height();

    const QRect area = workArea(g.Rect());
    int stripBottom = area.top();
    if (const QWidget* strip = stripOf(Window)) {
        const Frame_Geometry s = Frame_Of(*strip);
        stripBottom = s.Top + s.Height;
    }
    if (Clear_Of_Window.isValid())
        g = Clear_Of(g, Clear_Of_Window, area, stripBottom);
    const Frame_Geometry f = Fit_Frame(g, area, stripBottom, least + extra);
    pushed.Pushed = f.Left != g.Left || f.Top != g.Top;
    pushed.Pushed_From = QPoint(g.Left, g.Top);
    pushed.Pushed_To = QPoint(f.Left, f.Top);
    place(Window, f.Rect());
    Frame_Tracker& tracker = trackerOf(Window);
    tracker.Fit = true;
    tracker.Own_Width = Geometry.Width <= 0;
    tracker.Own_Height = Geometry.Height <= 0;
    tracker.Area = area;
    tracker.Strip_Bottom = stripBottom;
}

void Open_At(QWidget& Window, const QPoint& Corner)
{
    const Frame_Tracker* tracker = Frame_Tracker::Of(Window);
    const QSize size = tracker && tracker->Seen ? tracker->Last.size() : QSize(0, 0);
    Place_Frame(Window, Frame_Geometry::Of(QRect(Corner, size)));
}

void Open_Over(QWidget& Window, const QWidget& Owner)
{
    const Frame_Tracker* tracker = Frame_Tracker::Of(Window);
    QSize size = tracker && tracker->Seen ? tracker->Last.size() : QSize();
    if (!size.isValid()) {
        const QSize own = Window.sizeHint().expandedTo(Window.minimumSizeHint()).expandedTo(Window.size());
        size = own.grownBy(marginsOf(Window));
    }
    QRect frame(QPoint(), size);
    frame.moveCenter(Frame_Of(Owner).Rect().center());
    Place_Frame(Window, Frame_Geometry::Of(frame));
}

void Refit_Frame(QWidget& Window)
{
    if (Window.isVisible() && !Window.isMinimized())
        Place_Frame(Window, Frame_Of(Window));
}

QMargins Frame_Margins(const QWidget& Window)
{
    return marginsOf(Window);
}

QSize Client_Room(const QWidget& Window)
{
    const QScreen* screen = Window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    return screen->availableGeometry().size().shrunkBy(marginsOf(Window));
}

void Centre_Frame(QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins m = marginsOf(Window);
    QRect frame(QPoint(), Window.size().grownBy(m));
    frame.moveCenter(screen->availableGeometry().center());
    place(Window, frame, true);
}

namespace {

// Qt hands a window's kind to the window system only for a window made
// already, and makes it anew without it: it is set again each time the
// window is made, before it is mapped.
class Tool_Kind : public QObject {
public:
    explicit Tool_Kind(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kToolKindName));
        window->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WinIdChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        // A tool bar's window: openbox gives a utility window minimise and
        // maximise whatever its flags ask, none to a tool bar's.
        if (!window_->testAttribute(Qt::WA_WState_Created))
            return;
        window_->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
        window_->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
    }

    QWidget* window_; // not owned: the parent
};

class Modal_Aside : public QObject {
public:
    explicit Modal_Aside(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kAsideName));
        window->installEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if (widget == window_) {
            // Closed by its program while aside: it stays closed.
            if (type == QEvent::Close)
                aside_ = nullptr;
            return false;
        }
        if (type == QEvent::Show && !aside_ && window_->isVisible() && widget->isWindow() && widget->isModal()) {
            aside_ = widget;
            active_ = QApplication::activeWindow();
            window_->hide();
        } else if ((type == QEvent::Hide || type == QEvent::Destroy) && aside_ && widget == aside_.data()) {
            // Another modal window still shown keeps it aside.
            QWidget* still = QApplication::activeModalWidget();
            if (still && still != widget && still->isVisible()) {
                aside_ = still;
                return false;
            }
            aside_ = nullptr;
            // Back where it was, leaving the focus to the window that has it.
            const bool quiet = window_->testAttribute(Qt::WA_ShowWithoutActivating);
            window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
            window_->show();
            window_->raise();
            window_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
            // Some platforms activate a window shown again whatever it asks:
            // the window that was active before the box is again.
            if (active_ && active_ != window_ && active_->isVisible())
                active_->activateWindow();
        }
        return false;
    }

private:
    QWidget* window_; // not owned: the parent
    QPointer<QWidget> aside_; // the modal window it stepped aside for
    QPointer<QWidget> active_; // the window active when it stepped aside
};

// Every modal window of the program, as it is shown and as it goes.
class Modal_Watch : public QObject {
public:
    explicit Modal_Watch(QObject* application) : QObject(application) { application->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::Destroy) || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::Show) {
            if (!widget->isWindow() || !widget->isModal())
                return false;
            // Minimised, it would take its owners with it and leave nothing
            // on the screen that answers.
            Offer_No_Minimise_Or_Maximise(*widget);
            QWidget* active = QApplication::activeWindow();
            if (active && active != widget)
                before_[widget] = active;
            return false;
        }
        const auto it = before_.find(widget);
        if (it == before_.end())
            return false;
        const QPointer<QWidget> before = it->second;
        before_.erase(it);
        // The window manager gives the focus to the owners' first window
        // (the strip), not to the tool window the box was asked from: asked
        // once the box is off the screen, after the window manager chose.
        if (type == QEvent::Hide && before) {
            QTimer::singleShot(0, before, [before] {
                const QWidget* modal = QApplication::activeModalWidget();
                if (before && before->isVisible() && !before->isMinimized() && (!modal || !modal->isVisible()))
                    before->activateWindow();
            });
        }
        return false;
    }

private:
    std::map<QObject*, QPointer<QWidget>> before_; // by each shown box, the window active before it
};

// A window the window manager minimises alone: transient for its program's
// group (WM_TRANSIENT_FOR the root window), which keeps it above the group's
// other windows, rather than for its owner, whose minimise takes the owner
// and every window the owner has.
class Minimise_Alone_Watch : public QObject {
public:
    explicit Minimise_Alone_Watch(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kAloneName));
        window->installEventFilter(this);
        watchOwner();
        if (window->isVisible())
            apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            if (event->type() == QEvent::Show) {
                // Qt names the owner again as the window is mapped: set after that.
                QMetaObject::invokeMethod(this, [this] { apply(); }, Qt::QueuedConnection);
            } else if (event->type() == QEvent::ParentChange) {
                watchOwner();
            }
        } else if (watched == owner_ && event->type() == QEvent::WindowStateChange) {
            followOwner();
        }
        return false;
    }

private:
    void watchOwner()
    {
        QWidget* owner = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
        if (owner == owner_)
            return;
        if (owner_)
            owner_->removeEventFilter(this);
        owner_ = owner;
        if (owner_)
            owner_->installEventFilter(this);
    }

    // It goes with its owner's minimise and comes back with it.
    void followOwner()
    {
        if (!owner_)
            return;
        if (owner_->isMinimized()) {
            if (window_->isVisible() && !window_->isMinimized()) {
                followed_ = true;
                window_->showMinimized();
            }
        } else if (followed_) {
            followed_ = false;
            if (window_->isVisible() && window_->isMinimized())
                window_->showNormal();
        }
    }

    void apply()
    {
#if QT_CONFIG(xcb)
        auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        const QWindow* handle = window_->windowHandle();
        if (!x || !x->connection() || !handle || !window_->isVisible())
            return;
        xcb_connection_t* c = x->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(handle->winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
        xcb_flush(c);
#endif
    }

    QWidget* window_; // not owned: the parent
    QPointer<QWidget> owner_;
    bool followed_ = false; // minimised with its owner
};

} // namespace

void Watch_Modal_Windows()
{
    if (!qApp || qApp->property(kModalWatchProperty).toBool())
        return;
    qApp->setProperty(kModalWatchProperty, true);
    new Modal_Watch(qApp);
}

void Minimise_Alone(QWidget& Window)
{
    if (!Window.findChild<QObject*>(QLatin1String(kAloneName), Qt::FindDirectChildrenOnly))
        new Minimise_Alone_Watch(&Window);
}

Frame_Geometry Clear_Of(const Frame_Geometry& Frame, const QRect& Obstacle, const QRect& Area, int Strip_Bottom)
{
    if (!Frame.Rect().intersects(Obstacle))
        return Frame;
    const Frame_Geometry candidates[] = {
        {Obstacle.bottom() + 1, Frame.Left, Frame.Height, Frame.Width},
        {Frame.Top, Obstacle.right() + 1, Frame.Height, Frame.Width},
        {Obstacle.top() - Frame.Height, Frame.Left, Frame.Height, Frame.Width},
        {Frame.Top, Obstacle.left() - Frame.Width, Frame.Height, Frame.Width},
    };
    std::optional<Frame_Geometry> best;
    int bestMove = 0;
    for (const Frame_Geometry& c : candidates) {
        const Frame_Geometry f = Fit_Frame(c, Area, Strip_Bottom, Frame.Rect().size());
        // Only a place where it keeps its size and leaves the obstacle clear.
        if (f.Width != Frame.Width || f.Height != Frame.Height || f.Rect().intersects(Obstacle))
            continue;
        const int move = std::abs(f.Left - Frame.Left) + std::abs(f.Top - Frame.Top);
        if (!best || move < bestMove) {
            best = f;
            bestMove = move;
        }
    }
    return best.value_or(Frame);
}

void Keep_On_Screen(QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !Window.isVisible() || Window.isMinimized())
        return;
    const Screen_Pixels pixels(Window);
    if (pixels.Usable()) {
        const std::optional<QRect> frame = pixels.Frame();
        const std::optional<QRect> area = pixels.Screen(false);
        if (frame && area) {
            const Frame_Geometry f = Frame_Geometry::Of(*frame);
            const Frame_Geometry fitted = Fit_Frame(f, *area, area->top(), frame->size());
            if (fitted.Left != f.Left || fitted.Top != f.Top)
                pixels.Move_Frame(QPoint(fitted.Left, fitted.Top));
            return;
        }
    }
    const Frame_Geometry frame = Frame_Of(Window);
    const QRect area = screen->geometry();
    const Frame_Geometry fitted = Fit_Frame(frame, area, area.top(), frame.Rect().size());
    // Shown and framed: move() names the frame's corner.
    if (fitted.Left != frame.Left || fitted.Top != frame.Top)
        Window.move(fitted.Left, fitted.Top);
}

int Work_Area_Client_Width(const QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins m = marginsOf(Window);
    return area.width() - m.left() - m.right();
}

void Span_Work_Area_Top(QWidget& Window, int Client_Height)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const Screen_Pixels pixels(Window);
    const std::optional<QMargins> margins = Window.isVisible() ? pixels.Margins() : std::nullopt;
    const std::optional<QRect> work = margins ? pixels.Screen(true) : std::nullopt;
    if (margins && work) {
        // The client width in the screen's pixels lies between two widths
        // in the program's: the window is let take it.
        const qreal ratio = Window.devicePixelRatioF();
        const int client = work->width() - margins->left() - margins->right();
        Window.setFixedHeight(Client_Height);
        Window.setMinimumWidth(static_cast<int>(std::floor(client / ratio)));
        Window.setMaximumWidth(static_cast<int>(std::ceil(client / ratio)));
        pixels.Fix_Width(client);
        pixels.Move_Frame(work->topLeft(), client);
        return;
    }
    Window.setFixedSize(Work_Area_Client_Width(Window), Client_Height);
    Window.move(area.topLeft());
}

void Offer_No_Minimise_Or_Maximise(QWidget& Window)
{
    if (!Window.findChild<QObject*>(QLatin1String(kToolKindName), Qt::FindDirectChildrenOnly))
        new Tool_Kind(&Window);
}

void Step_Aside_For_Modal_Windows(QWidget& Window)
{
    if (qApp && !Window.findChild<QObject*>(QLatin1String(kAsideName), Qt::FindDirectChildrenOnly))
        new Modal_Aside(&Window);
}

void Bring_To_Front(QWidget& Window)
{
    if (Window.isMinimized())
        Window.showNormal();
    else
        Window.show();
    Window.raise();
    Window.activateWindow();
}

void Set_Owner(QWidget& Window, QWidget* Owner)
{
    if (Window.parentWidget() == Owner)
        return;
    // setParent takes the flags anew: the window stays the kind of window it
    // was (a window made without a parent may carry no window flag at all).
    Qt::WindowFlags flags = Window.windowFlags();
    if (Window.isWindow() && (flags & Qt::WindowType_Mask) == Qt::Widget)
        flags |= Qt::Window;
    Window.setProperty(kLentProperty, Owner != nullptr);
    Window.setParent(Owner, flags);
}

void Release_Owned_Windows(QWidget& Owner)
{
    const QList<QWidget*> children = Owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() && child->property(kLentProperty).toBool())
            Set_Owner(*child, nullptr);
    }
}

void Set_Module_Owner(QWidget& Application_Window, QWidget* Owner)
{
    Application_Window.setProperty(kModuleOwnerProperty, QVariant::fromValue<QObject*>(Owner));
}

QWidget* Module_Owner(const QWidget* Application_Window)
{
    if (!Application_Window)
        return nullptr;
    return qobject_cast<QWidget*>(Application_Window->property(kModuleOwnerProperty).value<QObject*>());
}

} // namespace qov_ui
