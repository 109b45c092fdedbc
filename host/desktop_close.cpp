#include "host/desktop_close.h"

#include "platform/qov_x11_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace {

// How often a kept close looks whether the modal window has gone.
constexpr int kPollMs = 50;

// Whether a modal window is up that can block Window.
bool blockedNow(const QWindow* Window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal && modal != Window;
}

} // namespace

TQOV_Desktop_Close::TQOV_Desktop_Close(QObject* Parent) : QObject(Parent)
{
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &TQOV_Desktop_Close::carryOut);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

TQOV_Desktop_Close::~TQOV_Desktop_Close()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void TQOV_Desktop_Close::Close_Requested(QWindow* Window)
{
    if (!Window || !blockedNow(Window) || Kept(Window))
        return;
    // Should Qt deliver the close after all (the window was not blocked),
    // its close event takes the kept one back.
    Window->installEventFilter(this);
    kept_.emplace_back(Window);
    poll_.start();
    emit Close_Kept(Window);
}

bool TQOV_Desktop_Close::Kept(const QWindow* Window) const
{
    return std::any_of(kept_.begin(), kept_.end(), [Window](const QPointer<QWindow>& w) { return w == Window; });
}

void TQOV_Desktop_Close::forget(const QWindow* Window)
{
    std::erase_if(kept_, [Window](const QPointer<QWindow>& w) { return !w || w == Window; });
    if (kept_.empty())
        poll_.stop();
}

bool TQOV_Desktop_Close::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Close) {
        auto* window = static_cast<QWindow*>(Watched);
        window->removeEventFilter(this);
        forget(window);
    }
    return false;
}

void TQOV_Desktop_Close::carryOut()
{
    if (QGuiApplication::modalWindow())
        return;
    std::vector<QPointer<QWindow>> due;
    due.swap(kept_);
    poll_.stop();
    for (const QPointer<QWindow>& window : due) {
        if (!window)
            continue;
        window->removeEventFilter(this);
        // The widget's close asks its close handler, as the desktop's would
        // have; the main window puts it off itself while code runs below.
        QWidget* widget = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                widget = top;
                break;
            }
        }
        if (widget)
            widget->close();
        else
            window->close();
    }
}

bool TQOV_Desktop_Close::nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Result)
{
    Q_UNUSED(Result);
    if (const std::optional<uint32_t> asked = qov_platform::Close_Requested_Window(Type, Message)) {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->handle() && static_cast<uint32_t>(window->winId()) == *asked) {
                Close_Requested(window);
                break;
            }
        }
    }
    // Qt goes on with the message: where nothing blocks the window, it
    // delivers the close itself.
    return false;
}
