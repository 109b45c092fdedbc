// Window handles and window messages on Qt widgets.
//
// A window handle is the address of a QWidget. Whether it still names a window
// is answered from the application's live widgets, so a message to a zero or
// destroyed window goes nowhere. A message is one QEvent of a fixed type: every
// library carries its own copy of this layer, so the type cannot come from
// QEvent::registerEventType.
#pragma once

#include "platform/qov_messages.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace qov_platform {

struct DropFiles;

class MessageEvent final : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 0x1590);

    MessageEvent() : QEvent(EventType) {}
    ~MessageEvent() override;
    MessageEvent(const MessageEvent&) = delete;
    MessageEvent& operator=(const MessageEvent&) = delete;

    MessageRecord Record;
    LResult Result = 0;    // the receiver's answer to a sent message
    bool Posted = false;   // queued by PostMessage rather than delivered by SendMessage
    DropFiles* Drop = nullptr; // owned: the names of a WM_DROPFILES message
};

// The message inside an event, or null when the event is no message.
inline MessageEvent* AsMessage(QEvent* event) noexcept
{
    return event && event->type() == MessageEvent::EventType ? static_cast<MessageEvent*>(event) : nullptr;
}

inline WindowHandle HandleOf(const QWidget* widget) noexcept
{
    return reinterpret_cast<WindowHandle>(widget);
}

// The live widget a handle names, or null for zero and for destroyed widgets.
QWidget* WidgetOf(WindowHandle window);
inline bool IsWindow(WindowHandle window) { return WidgetOf(window) != nullptr; }

// Queues the message for the window and returns at once; false (and nothing
// queued) when the window does not exist. A window destroyed before the
// message is taken from the queue never receives it.
bool PostMessage(WindowHandle window, uint32_t message, WParam wParam = 0, LParam lParam = 0);

// Delivers the message now and returns the receiver's result; 0 when the
// window does not exist or does not handle the number.
LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam = 0, LParam lParam = 0);

// Queues a ready-made message (built with NewMessageEvent) for its record's
// window, taking ownership; the event is deleted when the window is gone.
bool PostMessageEvent(MessageEvent* event);

// A message event for PostMessageEvent. Queued events are built by the host's
// copy of this layer when the host has created the shared table, so an event
// a module queued stays valid after that module's library has been freed.
MessageEvent* NewMessageEvent();

// Raises the window and gives it the focus.
void BringToFront(WindowHandle window);

// Dispatches the messages that reach one window to handlers by number. It is a
// child of the window and filters the window's events; numbers without a
// handler are left to the window itself (and answer 0 when sent).
class MessageDispatcher : public QObject {
public:
    using Handler = std::function<LResult(const MessageRecord&)>;

    explicit MessageDispatcher(QWidget* window);
    ~MessageDispatcher() override;

    // A later handler for the same number replaces the earlier one.
    void On(uint32_t message, Handler handler);
    // For every number in first..last that has no handler of its own.
    void OnRange(uint32_t first, uint32_t last, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Range {
        uint32_t First;
        uint32_t Last;
        Handler Run;
    };
    QPointer<QWidget> window_;
    std::map<uint32_t, Handler> handlers_;
    std::vector<Range> ranges_;
};

// The application message hook: sees every posted message before the window it
// was posted to, whatever that window, and never a sent one. The function
// returns true to mark the message handled, which ends its dispatch. Installed
// on the QApplication for as long as the object lives.
class MessageHook : public QObject {
public:
    using Function = std::function<bool(MessageRecord& message)>;

    explicit MessageHook(Function function);
    ~MessageHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Function function_;
};

// The application window of this library's copy of the layer: the host's
// hidden window, whose handle modules receive and adopt as their own.
WindowHandle ApplicationWindow();
void SetApplicationWindow(WindowHandle window);

// The host's application window: a widget that is never shown. It becomes
// this copy's application window; the caller owns it.
QWidget* CreateApplicationWindow();

} // namespace qov_platform
