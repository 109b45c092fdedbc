#include "host/desktop_close.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
#if QT_CONFIG(xcb)
    if (Type != "xcb_generic_event_t" || !Message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(Message);
    if (client->format != 32)
        return false;
    if (protocolsAtom_ == 0) {
        auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x ? x->connection() : nullptr;
        if (!connection)
            return false;
        auto intern = [connection](const char* Name) -> uint32_t {
            const xcb_intern_atom_cookie_t cookie =
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
            const uint32_t atom = reply ? reply->atom : 0;
            std::free(reply);
            return atom;
        };
        protocolsAtom_ = intern("WM_PROTOCOLS");
        deleteAtom_ = intern("WM_DELETE_WINDOW");
    }
    if (client->type != protocolsAtom_ || client->data.data32[0] != deleteAtom_ || deleteAtom_ == 0)
        return false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && static_cast<xcb_window_t>(window->winId()) == client->window) {
            Close_Requested(window);
            break;
        }
    }
#else
    Q_UNUSED(Type);
    Q_UNUSED(Message);
#endif
    // Qt goes on with the message: where nothing blocks the window, it
    // delivers the close itself.
    return false;
}
