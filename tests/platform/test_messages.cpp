// Window messages: posting, sending, results, the application hook and
// windows that are gone.
#include "platform/qov_window.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qov_platform;

namespace {

constexpr uint32_t kTestMessage = 0x700; // inside the broadcast range, handled by no one else

// Every message that reached a hook or a window, in the order it happened.
struct Seen {
    // Who is "hook" for the message hook, or the name given to listen for a window.
    std::string Who;
    MessageRecord Record;
};

// The fixture makes two windows, each with a dispatcher that records every message from 0 to
// 0xFFFF under its name and answers 1. The tests add a hook only where they need one.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first_ = std::make_unique<QWidget>();
        second_ = std::make_unique<QWidget>();
        firstDispatch_ = listen(first_.get(), "first");
        secondDispatch_ = listen(second_.get(), "second");
    }
    // Posted messages still queued are delivered here, while the windows and seen_ still exist, so
    // none reaches a later test.
    void TearDown() override { QCoreApplication::sendPostedEvents(); }

    MessageDispatcher* listen(QWidget* window, std::string who)
    {
        auto* dispatch = new MessageDispatcher(window);
        dispatch->OnRange(0, 0xFFFF, [this, who](const MessageRecord& record) {
            seen_.push_back(Seen{who, record});
            // Answering 1 lets a test check, from SendMessage's result, that the window's
            // dispatcher handled the message.
            return LResult(1);
        });
        return dispatch;
    }

    // The hook records each message it sees. It returns true only for the numbers in
    // handledNumbers, and returning true ends that message's dispatch before any window.
    std::unique_ptr<MessageHook> recordingHook(std::vector<uint32_t> handledNumbers = {})
    {
        return std::make_unique<MessageHook>([this, handledNumbers](MessageRecord& record) {
            seen_.push_back(Seen{"hook", record});
            for (uint32_t number : handledNumbers) {
                if (record.Message == number)
                    return true;
            }
            return false;
        });
    }

    // Returns the names in the order those receivers got the message, for example {"hook",
    // "second"}.
    std::vector<std::string> whoSaw(uint32_t message) const
    {
        std::vector<std::string> who;
        for (const Seen& s : seen_) {
            if (s.Record.Message == message)
                who.push_back(s.Who);
        }
        return who;
    }

    std::unique_ptr<QWidget> first_;
    std::unique_ptr<QWidget> second_;
    MessageDispatcher* firstDispatch_ = nullptr;
    MessageDispatcher* secondDispatch_ = nullptr;
    std::vector<Seen> seen_;
};

TEST_F(MessageTest, PostQueuesAndSendDeliversAtOnce)
{
    const WindowHandle window = HandleOf(first_.get());
    EXPECT_TRUE(PostMessage(window, kTestMessage, 3, -4));
    EXPECT_TRUE(PostMessage(window, kTestMessage + 1, 0, 0));
    EXPECT_TRUE(seen_.empty()) << "a posted message must wait for the event loop";

    // The result 1 is what the dispatcher's range handler returned.
    EXPECT_EQ(SendMessage(window, kTestMessage + 2, 5, 6), 1);
    ASSERT_EQ(seen_.size(), 1u) << "a sent message is handled before SendMessage returns";
    EXPECT_EQ(seen_[0].Record.Message, kTestMessage + 2);

    // Posted messages are delivered only when the queue is flushed, in the order they were posted.
    // wParam 3 and the negative lParam -4 arrive unchanged.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[1].Record.Message, kTestMessage);
    EXPECT_EQ(seen_[1].Record.Window, window);
    EXPECT_EQ(seen_[1].Record.wParam, 3u);
    EXPECT_EQ(seen_[1].Record.lParam, -4);
    EXPECT_EQ(seen_[2].Record.Message, kTestMessage + 1) << "posted messages keep their order";
}

TEST_F(MessageTest, HookSeesPostedMessagesOnlyAndBeforeTheWindow)
{
    auto hook = recordingHook();
    // A sent message bypasses the hook, so only "first" records it.
    SendMessage(HandleOf(first_.get()), kTestMessage);
    EXPECT_EQ(whoSaw(kTestMessage), (std::vector<std::string>{"first"}));

    PostMessage(HandleOf(second_.get()), kTestMessage + 1, 9);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(whoSaw(kTestMessage + 1), (std::vector<std::string>{"hook", "second"}));
    EXPECT_EQ(seen_.front().Record.Window, HandleOf(first_.get()));
    EXPECT_EQ(seen_.back().Record.Window, HandleOf(second_.get()));
    EXPECT_EQ(seen_.back().Record.wParam, 9u);
}

TEST_F(MessageTest, HookMarkingAMessageHandledEndsItsDispatch)
{
    // The hook marks WM_BUSY_CURSOR as handled, so the window never gets it. WM_NORMAL_CURSOR is
    // left unhandled and reaches the window after the hook.
    auto hook = recordingHook({WM_BUSY_CURSOR});
    PostMessage(HandleOf(first_.get()), WM_BUSY_CURSOR);
    PostMessage(HandleOf(first_.get()), WM_NORMAL_CURSOR);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(whoSaw(WM_BUSY_CURSOR), (std::vector<std::string>{"hook"}));
    EXPECT_EQ(whoSaw(WM_NORMAL_CURSOR), (std::vector<std::string>{"hook", "first"}));
}

// The host's routing: a notification posted with wParam 0 is forwarded by the
// hook as sent copies with wParam 1, which never pass the hook again.
TEST_F(MessageTest, CopiesSentFromTheHookDoNotPassItAgain)
{
    int hookCalls = 0;
    MessageHook hook([&](MessageRecord& record) {
        ++hookCalls;
        if (IsBroadcastMessage(record.Message) && record.wParam == 0)
            SendMessage(HandleOf(second_.get()), record.Message, 1, 0);
        return false;
    });
    PostMessage(HandleOf(first_.get()), WM_DATABASE_CHANGED_2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hookCalls, 1);
    // "second" comes first because the copy is sent, and so handled, inside the hook, before the
    // posted message goes on to "first". hookCalls stays 1 because the sent copy does not pass the
    // hook.
    ASSERT_EQ(whoSaw(WM_DATABASE_CHANGED_2), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(seen_[0].Record.wParam, 1u);
    EXPECT_EQ(seen_[1].Record.wParam, 0u) << "the posted message itself goes on to its window";
}

TEST(MessageResults, SentMessagesReturnTheHandlersResult)
{
    QWidget window;
    auto* dispatch = new MessageDispatcher(&window);
    dispatch->On(WM_DRAGDROP_RESIZE, [](const MessageRecord& r) { return LResult(r.wParam == 5 ? 1 : 0); });
    dispatch->On(WM_PLUGIN_SHOW, [](const MessageRecord&) { return LResult(-7); });
    dispatch->On(WM_PLUGIN_CLOSE, [](const MessageRecord&) { return LResult(2); });
    // A second On for the same number replaces the first, so WM_PLUGIN_CLOSE answers 1.
    dispatch->On(WM_PLUGIN_CLOSE, [](const MessageRecord&) { return LResult(1); }); // replaces
    dispatch->On(0x650, [](const MessageRecord&) { return LResult(0x650); });
    // The range handler returns lParam, which makes it visible in the results: 42 and 43 inside
    // the range, and 0 for WM_BROADCAST_LAST + 1, which no handler covers.
    dispatch->OnRange(WM_BROADCAST_FIRST, WM_BROADCAST_LAST, [](const MessageRecord& r) { return LResult(r.lParam); });

    struct Case {
        uint32_t Message;
        WParam W;
        LParam L;
        LResult Expected;
    };
    const Case cases[] = {
        {WM_DRAGDROP_RESIZE, 5, 0, 1},
        {WM_DRAGDROP_RESIZE, 4, 0, 0},
        {WM_PLUGIN_SHOW, 0, 0, -7},
        {WM_PLUGIN_CLOSE, 0, 0, 1},
        {0x650, 0, 99, 0x650},                          // its own handler wins over the range
        {WM_HOST_CLOSING, 0, 42, 42},                    // the range handler
        {WM_BROADCAST_LAST, 0, 43, 43},
        {WM_BROADCAST_LAST + 1, 0, 44, 0},               // no handler
        {WM_RELOAD_DATABASE, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(HandleOf(&window), c.Message, c.W, c.L), c.Expected) << std::hex << c.Message;
}

TEST(MessageResults, AWindowThatOverridesEventAnswersItself)
{
    class Answering : public QWidget {
    protected:
        bool event(QEvent* e) override
        {
            // AsMessage gives the message event, or null for any other event. Setting Result and
            // returning true makes SendMessage return that value, so 21 * 2 gives 42.
            if (MessageEvent* m = AsMessage(e)) {
                m->Result = static_cast<LResult>(m->Record.wParam * 2);
                return true;
            }
            return QWidget::event(e);
        }
    } window;
    EXPECT_EQ(SendMessage(HandleOf(&window), kTestMessage, 21), 42);
}

TEST_F(MessageTest, MessagesToZeroOrDestroyedWindowsGoNowhere)
{
    auto hook = recordingHook();
    // Handle 0 is never a window: posting to it fails, and sending to it gives 0.
    EXPECT_FALSE(IsWindow(0));
    EXPECT_FALSE(PostMessage(0, kTestMessage));
    EXPECT_EQ(SendMessage(0, kTestMessage), 0);

    const WindowHandle gone = HandleOf(first_.get());
    EXPECT_TRUE(IsWindow(gone));
    // The post succeeds while the window lives, but once the window is destroyed the queued
    // message is dropped before it reaches the hook.
    EXPECT_TRUE(PostMessage(gone, kTestMessage + 1)); // queued while it still lives
    first_.reset();
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(WidgetOf(gone), nullptr);
    EXPECT_FALSE(PostMessage(gone, kTestMessage + 2));
    EXPECT_EQ(SendMessage(gone, kTestMessage + 3), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(seen_.empty()) << "not even the hook sees a message whose window is gone";
}

// A handler may delete its own window during the send. SendMessage still returns the handler's 1,
// and the handle stops being a window, both for a sent message and for a posted one.
TEST(MessageLifetime, AHandlerMayDestroyItsOwnWindow)
{
    auto* window = new QWidget();
    const WindowHandle handle = HandleOf(window);
    auto* dispatch = new MessageDispatcher(window);
    dispatch->On(WM_PLUGIN_CLOSE, [window](const MessageRecord&) {
        delete window; // a module frees its windows before its library goes
        return LResult(1);
    });
    EXPECT_EQ(SendMessage(handle, WM_PLUGIN_CLOSE), 1);
    EXPECT_FALSE(IsWindow(handle));

    auto* posted = new QWidget();
    auto* postedDispatch = new MessageDispatcher(posted);
    postedDispatch->On(WM_PLUGIN_CLOSE, [posted](const MessageRecord&) {
        delete posted;
        return LResult(1);
    });
    const WindowHandle postedHandle = HandleOf(posted);
    ASSERT_TRUE(PostMessage(postedHandle, WM_PLUGIN_CLOSE));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(IsWindow(postedHandle));
}

TEST(MessageLifetime, AWindowTheHookDestroysReceivesNothingMore)
{
    auto* window = new QWidget();
    const WindowHandle handle = HandleOf(window);
    int delivered = 0;
    auto* dispatch = new MessageDispatcher(window);
    dispatch->On(WM_RESTART_DATABASE, [&](const MessageRecord&) {
        ++delivered;
        return LResult(1);
    });
    // Like a restart that closes every module, and with it the window the
    // message was posted to, while the hook leaves the message unhandled.
    MessageHook hook([&](MessageRecord& record) {
        if (record.Message == WM_RESTART_DATABASE)
            delete WidgetOf(record.Window);
        return false;
    });
    ASSERT_TRUE(PostMessage(handle, WM_RESTART_DATABASE));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(delivered, 0);
}

TEST(ApplicationWindow, IsAHiddenWindowThatModulesCanPostTo)
{
    // The widget CreateApplicationWindow returns becomes ApplicationWindow(), and it stays hidden
    // even after events are processed.
    std::unique_ptr<QWidget> app(CreateApplicationWindow());
    const WindowHandle handle = HandleOf(app.get());
    EXPECT_EQ(ApplicationWindow(), handle);
    EXPECT_TRUE(IsWindow(handle));
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->isVisible());

    std::vector<uint32_t> hooked;
    MessageHook hook([&](MessageRecord& record) {
        if (record.Window == handle)
            hooked.push_back(record.Message);
        // Handling WM_DROP_DATA in the hook leaves only WM_FILE_SAVED for the window, which is why
        // windowGot is 1.
        return record.Message == WM_DROP_DATA;
    });
    int windowGot = 0;
    auto* dispatch = new MessageDispatcher(app.get());
    dispatch->OnRange(0, 0xFFFF, [&](const MessageRecord&) {
        ++windowGot;
        return LResult(1);
    });
    PostMessage(ApplicationWindow(), WM_DROP_DATA);
    PostMessage(ApplicationWindow(), WM_FILE_SAVED);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hooked, (std::vector<uint32_t>{WM_DROP_DATA, WM_FILE_SAVED}));
    EXPECT_EQ(windowGot, 1);
    // The application window is cleared before the unique_ptr deletes the widget at the end of the
    // scope.
    SetApplicationWindow(0);
}

} // namespace
