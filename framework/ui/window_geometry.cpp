#include "framework/ui/window_geometry.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace qov_ui {

namespace {

constexpr char kTrackerName[] = "qov_frame_tracker";
constexpr char kLentProperty[] = "qov_owned_elsewhere";
constexpr char kModuleOwnerProperty[] = "qov_module_owner";
constexpr char kMarginsProperty[] = "qov_frame_margins";
constexpr char kToolKindName[] = "qov_tool_kind";
constexpr char kAsideName[] = "qov_modal_aside";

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

void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry)
{
    const QMargins m = marginsOf(Window);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    Frame_Geometry g = Geometry;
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
    const Frame_Geometry f = Fit_Frame(g, area, stripBottom, least + extra);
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

} // namespace

void Make_Tool_Window(QWidget& Window)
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
