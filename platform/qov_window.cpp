/*
 * Carries window messages on Qt widgets: a handle is turned into a live widget by scanning the
 * application's widgets, and a message travels as a MessageEvent whose record is stamped with the
 * time and the pointer's position. PostMessage queues a heap event through Qt's event queue, while
 * SendMessage delivers an event on the stack at once and reads back its Result. MessageDispatcher
 * filters one window's events and routes each message number to a handler. MessageHook filters
 * every posted message at the application. The application window's handle is one global of this
 * library's copy.
 */
#include "platform/qov_window.h"

#include "platform/qov_dropfiles.h"
#include "platform/shared_table.h"

#include <QApplication>
#include <QCursor>

#include <chrono>

namespace qov_platform {

namespace {

// Zero until SetApplicationWindow or CreateApplicationWindow sets it, and WidgetOf answers null
// for zero.
WindowHandle g_applicationWindow = 0;

uint32_t messageTime()
{
    // The steady clock's count is cut to 32 bits of milliseconds, so it wraps, and only
    // differences between two message times mean anything.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void fillRecord(MessageRecord& record, WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    record.Window = window;
    record.Message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    record.Time = messageTime();
    // The pointer's position when the message is built, not when it is delivered.
    const QPoint pointer = QCursor::pos();
    record.X = pointer.x();
    record.Y = pointer.y();
}

} // namespace

MessageEvent::~MessageEvent()
{
    delete Drop;
}

QWidget* WidgetOf(WindowHandle window)
{
    if (window == 0)
        return nullptr;
    // Compared as numbers: a stale handle is never dereferenced.
    const QWidgetList live = QApplication::allWidgets();
    // Each lookup is linear in the number of widgets, and PostMessage does two lookups: its own
    // and the one in PostMessageEvent.
    for (QWidget* widget : live) {
        if (HandleOf(widget) == window)
            return widget;
    }
    return nullptr;
}

MessageEvent* NewMessageEvent()
{
    // The host's factory is preferred, so a queued event's destructor comes from the host's
    // library.
    if (SharedTable* table = FindSharedTable(); table && table->NewMessageEvent)
        return table->NewMessageEvent();
    return new MessageEvent();
}

bool PostMessageEvent(MessageEvent* event)
{
    if (!event)
        return false;
    QWidget* target = WidgetOf(event->Record.Window);
    if (!target) {
        // Ownership was taken, so an event with no target is freed here.
        delete event;
        return false;
    }
    // Only posted events reach MessageHook's function.
    event->Posted = true;
    // Qt owns the queued event from here and deletes it once it has been delivered.
    QCoreApplication::postEvent(target, event);
    return true;
}

bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    if (!WidgetOf(window))
        return false;
    MessageEvent* event = NewMessageEvent();
    fillRecord(event->Record, window, message, wParam, lParam);
    return PostMessageEvent(event);
}

LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    QWidget* target = WidgetOf(window);
    if (!target)
        return 0;
    // A stack event: Result is read once sendEvent returns, and Posted stays false, so the hook
    // skips it.
    MessageEvent event;
    fillRecord(event.Record, window, message, wParam, lParam);
    event.Posted = false;
    QCoreApplication::sendEvent(target, &event);
    return event.Result;
}

void BringToFront(WindowHandle window)
{
    if (QWidget* widget = WidgetOf(window)) {
        QWidget* top = widget->window();
        top->raise();
        top->activateWindow();
    }
}

MessageDispatcher::MessageDispatcher(QWidget* window) : QObject(window), window_(window)
{
    if (window)
        window->installEventFilter(this);
}

MessageDispatcher::~MessageDispatcher()
{
    if (window_)
        window_->removeEventFilter(this);
}

void MessageDispatcher::On(uint32_t message, Handler handler)
{
    handlers_[message] = std::move(handler);
}

void MessageDispatcher::OnRange(uint32_t first, uint32_t last, Handler handler)
{
    // Ranges are tried in the order they were added, and the first match wins.
    ranges_.push_back(Range{first, last, std::move(handler)});
}

bool MessageDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    MessageEvent* message = AsMessage(event);
    if (!message || watched != window_.data())
        return false;
    Handler run;
    const uint32_t number = message->Record.Message;
    if (auto found = handlers_.find(number); found != handlers_.end()) {
        run = found->second;
    } else {
        for (const Range& range : ranges_) {
            if (number >= range.First && number <= range.Last) {
                run = range.Run;
                break;
            }
        }
    }
    if (!run)
        return false;
    // The handler may destroy the window and with it this dispatcher (a module
    // frees its windows on WM_PLUGIN_CLOSE): it runs from a copy, and nothing
    // of this object is touched afterwards.
    message->Result = run(message->Record);
    // Returning true keeps the message from the window itself.
    return true;
}

MessageHook::MessageHook(Function function) : function_(std::move(function))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

MessageHook::~MessageHook()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool MessageHook::eventFilter(QObject* watched, QEvent* event)
{
    MessageEvent* message = AsMessage(event);
    if (!message || !message->Posted || !function_)
        return false;
    // A guarded pointer, cleared if the function destroys the receiver.
    const QPointer<QObject> receiver(watched);
    const bool handled = function_(message->Record);
    // A window the hook destroyed (closing the modules, say) gets nothing more.
    return handled || receiver.isNull();
}

WindowHandle ApplicationWindow()
{
    return g_applicationWindow;
}

void SetApplicationWindow(WindowHandle window)
{
    g_applicationWindow = window;
}

QWidget* CreateApplicationWindow()
{
    // It has no parent, so nothing deletes it but the caller; the handle stored below is its
    // address.
    auto* window = new QWidget();
    window->setObjectName(QStringLiteral("QOV_Application_Window"));
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    SetApplicationWindow(HandleOf(window));
    return window;
}

} // namespace qov_platform
