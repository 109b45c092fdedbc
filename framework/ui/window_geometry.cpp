#include "framework/ui/window_geometry.h"

#include "framework/ui/scrolled_content.h"
#include "framework/ui/window_owner.h"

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
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace qov_ui {

namespace {

constexpr char kTrackerName[] = "qov_frame_tracker";
constexpr char kMarginsProperty[] = "qov_frame_margins";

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
            // The room as the real margins leave it.
            Fit_Content(*window_, Below_Strip(Area, Strip_Bottom).size() - extra);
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

namespace {

// Where the room below the program's strip starts in Area: the strip's
// bottom edge, or the area's top for a window without a strip.
int stripBottomIn(const QWidget& Window, const QRect& Area)
{
    if (const QWidget* strip = Strip_Of(Window)) {
        const Frame_Geometry s = Frame_Of(*strip);
        return s.Top + s.Height;
    }
    return Area.top();
}

// The frames of the program's windows shown now that a new window should
// leave clear: not the window itself, its strip (it goes below that anyway),
// pop-ups, or a window kept on top (which steps aside itself).
std::vector<QRect> shownFramesBesides(const QWidget& Window)
{
    std::vector<QRect> frames;
    const QWidget* strip = Strip_Of(Window);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &Window || w == strip || !w->isVisible() || w->isMinimized())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop ||
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        // One not framed yet counts where it goes, frame and all.
        const Frame_Tracker* tracker = Frame_Tracker::Of(*w);
        QRect frame;
        QMargins margins;
        if (tracker && tracker->Pending)
            frame = tracker->Wanted;
        else if (!liveFrame(*w, &frame, &margins))
            frame = w->geometry().marginsAdded(marginsOf(*w));
        frames.push_back(frame);
    }
    return frames;
}

void placeFrame(QWidget& Window, const Frame_Geometry& Geometry, const QRect& Clear_Of_Window, bool New)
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
    // A window whose least size exceeds the room below the strip scrolls
    // its content there rather than cover the strip.
    const QRect askedArea = workArea(g.Rect());
    Fit_Content(Window, Below_Strip(askedArea, stripBottomIn(Window, askedArea)).size() - extra);
    // The size the window takes, within its own limits.
    const QSize least = leastClient(Window);
    const QSize most = Window.maximumSize();
    g.Width = std::clamp(g.Width - extra.width(), least.width(), most.width()) + extra.width();
    g.Height = std::clamp(g.Height - extra.height(), least.height(), most.height()) + extra.height();

    const QRect area = workArea(g.Rect());
    const int stripBottom = stripBottomIn(Window, area);
    if (New)
        g = Clear_Of_Others(g, shownFramesBesides(Window), area, stripBottom);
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

} // namespace

void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry, const QRect& Clear_Of_Window)
{
    placeFrame(Window, Geometry, Clear_Of_Window, false);
}

void Place_New_Frame(QWidget& Window, const Frame_Geometry& Geometry)
{
    placeFrame(Window, Geometry, QRect(), true);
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

QSize Content_Room(const QWidget& Window)
{
    QSize room = Client_Room(Window);
    if (!room.isValid() || !Strip_Of(Window))
        return room;
    const QMargins m = marginsOf(Window);
    const QRect area = workArea(Frame_Of(Window).Rect());
    const QRect below = Below_Strip(area, stripBottomIn(Window, area));
    if (leastClient(Content_Of(Window)).height() > below.height() - m.top() - m.bottom())
        room.rwidth() -= Scroll_Bar_Extent(Window);
    return room;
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

void Bring_To_Front(QWidget& Window)
{
    if (Window.isMinimized())
        Window.showNormal();
    else
        Window.show();
    Window.raise();
    Window.activateWindow();
}

} // namespace qov_ui
