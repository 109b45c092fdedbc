#include "framework/ui/window_geometry.h"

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

namespace qov_ui {

namespace {

constexpr char kTrackerName[] = "qov_frame_tracker";
constexpr char kLentProperty[] = "qov_owned_elsewhere";
constexpr char kModuleOwnerProperty[] = "qov_module_owner";

// The frame margins last seen on any window: the guess for a window that has
// not been framed yet (the window manager draws the same frame on all).
QMargins g_lastMargins;

Frame_Geometry toFrame(const QRect& r)
{
    return Frame_Geometry{r.y(), r.x(), r.height(), r.width()};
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

    void Record()
    {
        QRect frame;
        QMargins margins;
        if (window_->isMinimized() || !liveFrame(*window_, &frame, &margins))
            return;
        Seen = true;
        Last = frame;
        Margins = margins;
        g_lastMargins = margins;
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
        // other windows' frames, a client area put where the frame should be.
        // A move or resize made meanwhile stands.
        if (window_->size() == Placed_Size && frame.size() != Wanted.size())
            window_->resize(window_->size() + (Wanted.size() - frame.size()));
        if (frame.topLeft() == Wanted.topLeft() + QPoint(margins.left(), margins.top()))
            handle_->setFramePosition(Wanted.topLeft());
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
    const QMargins m = tracker.Seen ? tracker.Margins : g_lastMargins;
    const QSize client(frame.width() - m.left() - m.right(), frame.height() - m.top() - m.bottom());
    tracker.Wanted = frame;
    tracker.Pending = true;
    if (window.isVisible() && window.windowHandle()) {
        window.resize(client);
        tracker.Placed_Size = window.size();
        window.windowHandle()->setFramePosition(frame.topLeft());
        return;
    }
    // Before the window exists, move() names the frame's corner and the
    // window manager keeps it there; later on, move() names it from the
    // frame Qt last knew, and the exposure corrects what that missed.
    window.move(frame.topLeft());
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

Frame_Geometry Fit_Frame(const Frame_Geometry& g, int Area_Left, int Area_Top, int Area_Width, int Area_Height,
                         int Strip_Bottom)
{
    Frame_Geometry f = g;
    if (Area_Width <= 0 || Area_Height <= 0)
        return f;
    // The title bar stays where the user can take it: its top inside the
    // area and below the strip, and a part of it across.
    const int top = std::max(Area_Top, Strip_Bottom);
    const int lowest = std::max(top, Area_Top + Area_Height - Reachable_Part);
    f.Top = std::clamp(f.Top, top, lowest);
    const int leftmost = Area_Left - std::max(0, f.Width - Reachable_Part);
    const int rightmost = std::max(leftmost, Area_Left + Area_Width - Reachable_Part);
    f.Left = std::clamp(f.Left, leftmost, rightmost);
    return f;
}

void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry, const QWidget* Keep_Below)
{
    const QRect wanted(Geometry.Left, Geometry.Top, Geometry.Width, Geometry.Height);
    const QRect area = workArea(wanted);
    int stripBottom = area.top();
    if (Keep_Below && Keep_Below->isVisible() && Keep_Below->isWindow()) {
        const Frame_Geometry strip = Frame_Of(*Keep_Below);
        stripBottom = strip.Top + strip.Height;
    }
    const Frame_Geometry f = Fit_Frame(Geometry, area.x(), area.y(), area.width(), area.height(), stripBottom);
    place(Window, QRect(f.Left, f.Top, f.Width, f.Height));
}

void Centre_Frame(QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    Frame_Tracker& tracker = trackerOf(Window);
    const QMargins m = tracker.Seen ? tracker.Margins : g_lastMargins;
    QRect frame(QPoint(), Window.size().grownBy(m));
    frame.moveCenter(screen->availableGeometry().center());
    place(Window, frame, true);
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
