#include "platform/qov_window_manager.h"

#include "platform/qov_x11_window.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"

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

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace qov_platform {

namespace {

constexpr char kToolKindName[] = "qov_tool_kind";
constexpr char kAsideName[] = "qov_modal_aside";
constexpr char kAloneName[] = "qov_minimise_alone";
constexpr char kModalWatchProperty[] = "qov_modal_watch";
// How often a shown box is looked at for a desktop or layer of its own.
constexpr int kKeepLookMs = 250;

// The window system's own pixels, where they differ from the program's. At a
// scaling that is not whole (1.5) the program's pixels name only every other
// screen pixel, and Qt rounds each edge on its own; at a whole one (2) the
// frame's margins Qt reports are the window manager's pixels, not the
// program's. Where a frame must meet a screen edge exactly, it is read and set
// in the screen's pixels, on X through the window manager.
std::optional<X11_Window> screenPixels(const QWidget& window)
{
    if (std::abs(window.devicePixelRatioF() - 1.0) < 1e-6)
        return std::nullopt; // the program's pixels are the screen's
    X11_Window x(window);
    if (!x.Usable())
        return std::nullopt;
    return x;
}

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

    // Also steps aside for every other window of the program it would lie over.
    void Also_For_Windows()
    {
        forWindows_ = true;
        checkLater();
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
            if (type == QEvent::Close) {
                aside_ = nullptr;
                hiddenForWindows_ = false;
            } else if (type == QEvent::Show) {
                checkLater();
            }
            return false;
        }
        if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) &&
            opened(*widget))
            checkLater();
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
            checkLater();
        }
        return false;
    }

private:
    // A window the user opened: one of the program's windows on the screen
    // other than pop-ups and modal boxes (which it stands aside for anyway).
    bool opened(const QWidget& widget) const
    {
        if (&widget == window_ || !widget.isWindow() || widget.isModal())
            return false;
        const Qt::WindowType type = widget.windowType();
        return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
    }

    void checkLater()
    {
        if (!forWindows_ || checkPending_)
            return;
        checkPending_ = true;
        QTimer::singleShot(0, this, [this] { stepAside(); });
    }

    // Nothing the user opened lies under it: it moves to the nearest place
    // that covers none of those windows, and where the screen has none it
    // stays hidden until there is one.
    void stepAside()
    {
        checkPending_ = false;
        if (aside_ || (!window_->isVisible() && !hiddenForWindows_))
            return;
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        std::vector<QRect> others;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (opened(*w) && w->isVisible() && !w->isMinimized())
                others.push_back(qov_ui::Frame_Of(*w).Rect());
        }
        const QRect area = screen->availableGeometry();
        const qov_ui::Frame_Geometry own = hiddenForWindows_ ? kept_ : qov_ui::Frame_Of(*window_);
        const qov_ui::Frame_Geometry place = qov_ui::Clear_Of_Others(own, others, area, area.top());
        const bool clear =
            std::none_of(others.begin(), others.end(), [&](const QRect& o) { return o.intersects(place.Rect()); });
        if (!clear) {
            if (!hiddenForWindows_) {
                kept_ = own;
                hiddenForWindows_ = true;
                window_->hide();
            }
            return;
        }
        if (place == own && !hiddenForWindows_)
            return;
        qov_ui::Place_Frame(*window_, place);
        if (hiddenForWindows_) {
            hiddenForWindows_ = false;
            const bool quiet = window_->testAttribute(Qt::WA_ShowWithoutActivating);
            window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
            window_->show();
            window_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        }
    }

    QWidget* window_; // not owned: the parent
    bool forWindows_ = false;
    bool checkPending_ = false;
    bool hiddenForWindows_ = false; // hidden: no place on the screen is clear of the user's windows
    qov_ui::Frame_Geometry kept_;   // where it was when it was hidden so
    QPointer<QWidget> aside_; // the modal window it stepped aside for
    QPointer<QWidget> active_; // the window active when it stepped aside
};

// The modal window shown now, if any: what every other window waits on.
QWidget* shownModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

// Up where it can be seen: restored when it went with its owner, raised and
// active.
void bringUp(QWidget& modal)
{
    if (modal.isMinimized())
        modal.setWindowState(modal.windowState() & ~Qt::WindowMinimized);
    modal.show();
    modal.raise();
    modal.activateWindow();
}

// Every modal window of the program, as it is shown and as it goes. While
// one is up no window that waits on it loses sight of it: a minimise of any
// of the program's windows (which would take the box along with its owner,
// or leave windows that ignore every click) is undone, a window the user
// activates brings the box up instead, and a box sent to another desktop or
// put above or below the others goes back to the desktop it was shown on and
// among the program's windows.
class Modal_Watch : public QObject {
public:
    explicit Modal_Watch(QGuiApplication* application) : QObject(application)
    {
        application->installEventFilter(this);
        connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) { focused(focus); });
        // The window manager sends no notice a program can rely on when it
        // moves a box to another desktop or layer, so a shown box is looked at.
        keep_.setInterval(kKeepLookMs);
        connect(&keep_, &QTimer::timeout, this, [this] {
            if (QWidget* modal = shownModal())
                keepWithWhatItBlocks(*modal);
            else
                keep_.stop();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowStateChange && watched->isWidgetType()) {
            undoMinimise(*static_cast<QWidget*>(watched));
            return false;
        }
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
            if (active && active != widget) {
                before_[widget] = active;
                // Its home is where the window it was asked from is.
                if (const std::optional<uint32_t> desktop = X11_Window(*active).Desktop())
                    homeDesktop_[widget] = *desktop;
            }
            keep_.start();
            return false;
        }
        homeDesktop_.erase(widget);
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
    // The window manager moves a box's owners along with it, so a box sent
    // to another desktop would take the strip and leave the program's other
    // windows blocked where the user is: it goes back to the desktop it was
    // shown on, and its owners with it.
    void keepWithWhatItBlocks(QWidget& modal)
    {
        const X11_Window box(modal);
        if (!box.Usable())
            return;
        if (box.Layered())
            box.Clear_Layer();
        const std::optional<uint32_t> now = box.Desktop();
        if (!now)
            return;
        const auto home = homeDesktop_.try_emplace(&modal, *now).first->second;
        if (*now != home)
            box.Move_To_Desktop(home);
    }

    void undoMinimise(QWidget& window)
    {
        QWidget* modal = shownModal();
        if (!modal || !window.isWindow() || !window.isMinimized())
            return;
        // Asked once the window manager is done with the minimise, which
        // also takes the owner's other windows.
        QTimer::singleShot(0, &window, [w = QPointer<QWidget>(&window)] {
            QWidget* still = shownModal();
            if (!still || !w || !w->isMinimized())
                return;
            if (w != still)
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            bringUp(*still);
        });
    }

    void focused(QWindow* focus)
    {
        QWidget* modal = shownModal();
        // A box taken up again (not shown anew) is looked at as well.
        if (modal && !keep_.isActive())
            keep_.start();
        if (!modal || !focus || !modal->windowHandle() || focus == modal->windowHandle())
            return;
        // A window of the box's own (a drop-down, a box it asked) is not one
        // that waits on it.
        for (const QWindow* w = focus; w; w = w->transientParent()) {
            if (w == modal->windowHandle())
                return;
        }
        if (focus->flags().testFlag(Qt::Popup) || focus->modality() != Qt::NonModal)
            return;
        QTimer::singleShot(0, modal, [m = QPointer<QWidget>(modal)] {
            if (m && m == shownModal())
                bringUp(*m);
        });
    }

    std::map<QObject*, QPointer<QWidget>> before_; // by each shown box, the window active before it
    std::map<QObject*, uint32_t> homeDesktop_; // by each shown box, the desktop it was shown on
    QTimer keep_;
};

// A window the window manager minimises alone: transient for no window.
// Transient for its owner, a minimise would take the owner and every window
// the owner has; transient for the program's group (the root window), it
// would stay above every window of the program. Its own, it goes below the
// window the user activates.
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
        if (window_->isVisible())
            X11_Window(*window_).Clear_Transient_For();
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

void Keep_On_Screen(QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !Window.isVisible() || Window.isMinimized())
        return;
    const std::optional<X11_Window> pixels = screenPixels(Window);
    if (pixels) {
        const std::optional<QRect> frame = pixels->Frame();
        const std::optional<QRect> area = pixels->Screen(false);
        if (frame && area) {
            const qov_ui::Frame_Geometry f = qov_ui::Frame_Geometry::Of(*frame);
            const qov_ui::Frame_Geometry fitted = qov_ui::Fit_Frame(f, *area, area->top(), frame->size());
            if (fitted.Left != f.Left || fitted.Top != f.Top)
                pixels->Move_Frame(QPoint(fitted.Left, fitted.Top));
            return;
        }
    }
    const qov_ui::Frame_Geometry frame = qov_ui::Frame_Of(Window);
    const QRect area = screen->geometry();
    const qov_ui::Frame_Geometry fitted = qov_ui::Fit_Frame(frame, area, area.top(), frame.Rect().size());
    // Shown and framed: move() names the frame's corner.
    if (fitted.Left != frame.Left || fitted.Top != frame.Top)
        Window.move(fitted.Left, fitted.Top);
}

int Work_Area_Client_Width(const QWidget& Window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins m = qov_ui::Frame_Margins(Window);
    return area.width() - m.left() - m.right();
}

void Span_Work_Area_Top(QWidget& Window, int Client_Height)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const std::optional<X11_Window> pixels = screenPixels(Window);
    const std::optional<QMargins> margins = pixels && Window.isVisible() ? pixels->Margins() : std::nullopt;
    const std::optional<QRect> work = margins ? pixels->Screen(true) : std::nullopt;
    if (margins && work) {
        // The client width in the screen's pixels lies between two widths
        // in the program's: the window is let take it.
        const qreal ratio = Window.devicePixelRatioF();
        const int client = work->width() - margins->left() - margins->right();
        Window.setFixedHeight(Client_Height);
        Window.setMinimumWidth(static_cast<int>(std::floor(client / ratio)));
        Window.setMaximumWidth(static_cast<int>(std::ceil(client / ratio)));
        pixels->Fix_Width(client);
        pixels->Move_Frame(work->topLeft(), client);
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

void Step_Aside_For_Windows(QWidget& Window)
{
    Step_Aside_For_Modal_Windows(Window);
    auto* aside =
        static_cast<Modal_Aside*>(Window.findChild<QObject*>(QLatin1String(kAsideName), Qt::FindDirectChildrenOnly));
    if (aside)
        aside->Also_For_Windows();
}

Qt::WindowFlags companionFlags(Companion_Role Role)
{
    const Qt::WindowFlags titled = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (Role) {
    case Companion_Role::Tool:
        return titled | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case Companion_Role::Progress:
        return titled;
    case Companion_Role::Minimisable:
        // A normal window: the window manager takes a utility window of the
        // program's group for a transient of the whole group, kept above it.
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case Companion_Role::Kept_On_Top:
        break;
    }
    return titled | Qt::WindowStaysOnTopHint;
}

void Make_Companion_Window(QWidget& Window, Companion_Role Role, QWidget* Owner)
{
    if (Owner)
        qov_ui::Set_Owner(Window, Owner);
    Window.setWindowFlags(companionFlags(Role));
    switch (Role) {
    case Companion_Role::Minimisable:
        Minimise_Alone(Window);
        break;
    case Companion_Role::Kept_On_Top:
        // Kept on top, it must not hide what the user is asked.
        Offer_No_Minimise_Or_Maximise(Window);
        Step_Aside_For_Windows(Window);
        break;
    case Companion_Role::Tool:
    case Companion_Role::Progress:
        // Minimised, it would take its owner (and the owner's owners) with it.
        Offer_No_Minimise_Or_Maximise(Window);
        break;
    }
}

} // namespace qov_platform
