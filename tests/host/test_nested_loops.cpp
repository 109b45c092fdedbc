// Module code that shows progress lets the windows repaint and nothing else;
// a switch or reload asked for while an event loop runs inside another (a
// module's dialog, with the module's code below it) waits for that loop; and
// what reaches the host during its own switch (a module's command, another
// switch, the close) waits for the switch's end.
#include "tests/host/host_fixture.h"
#include "host/splash_screen.h"
#include "platform/qov_pending_paint.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>

using namespace host_test;

namespace {

class Painted : public QWidget {
public:
    int Paints = 0;
    bool Message = false, Key = false;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
    bool event(QEvent* e) override
    {
        if (qov_platform::AsMessage(e))
            Message = true;
        if (e->type() == QEvent::KeyPress)
            Key = true;
        return QWidget::event(e);
    }
};

// Runs Step inside an event loop that runs inside another, as a module's
// dialog does inside the application's loop.
void insideNestedLoop(const std::function<void(QEventLoop&)>& Step)
{
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop inner;
        QTimer::singleShot(0, &inner, [&] { Step(inner); });
        inner.exec();
        outer.quit();
    });
    outer.exec();
}

} // namespace

TEST(PaintPending, RepaintsTheWindowsAndDeliversNothingElse)
{
    Painted w;
    w.resize(120, 80);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, qov_test::kWaitMs));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    w.Paints = 0;

    bool timer = false, queued = false, deleted = false;
    QTimer::singleShot(0, [&] { timer = true; });
    QTimer::singleShot(1, [&] { timer = true; });
    QMetaObject::invokeMethod(&w, [&] { queued = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(qov_platform::PostMessage(qov_platform::HandleOf(&w), WM_USER + 7, 0, 0));
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    auto* doomed = new QObject;
    QObject::connect(doomed, &QObject::destroyed, [&] { deleted = true; });
    doomed->deleteLater();
    w.update();
    QThread::msleep(5);

    qov_platform::Paint_Pending();
    EXPECT_GT(w.Paints, 0) << "the window was painted";
    EXPECT_FALSE(timer) << "no timer";
    EXPECT_FALSE(queued) << "no queued call";
    EXPECT_FALSE(w.Message) << "no posted message";
    EXPECT_FALSE(w.Key) << "no input";
    EXPECT_FALSE(deleted) << "no deferred deletion";

    // Nothing was lost: the event loop delivers it all afterwards.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer && queued && w.Message && w.Key && deleted; }, qov_test::kWaitMs));
}

class NestedLoops : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(folder_.Write_Database("Databases/second.qvx", "Second Lotto"));
        folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Good")});
        Start();
        ASSERT_GT(plugins()->Button_List().Length(), 0);
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
        const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
        ASSERT_TRUE(entry && entry->Module != 0);
    }
    // Lets put-off requests run from the test's own level.
    void settle()
    {
        for (int i = 0; i < 60; ++i) {
            pump();
            QThread::msleep(5);
        }
    }
};

TEST_F(NestedLoops, ASwitchAskedForInsideANestedLoopWaitsForIt)
{
    const std::string second = folder_.File("Databases/second.qvx");
    const std::string title = main()->Lotto()->Title.Str();
    bool answered = true, openInside = false;
    std::string titleInside;
    insideNestedLoop([&](QEventLoop& inner) {
        answered = main()->Switch_Database(second);
        // Long enough for the put-off request to look again several times.
        QTimer::singleShot(200, &inner, [&] {
            const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
            openInside = entry && entry->Module != 0;
            titleInside = main()->Lotto()->Title.Str();
            inner.quit();
        });
    });
    EXPECT_FALSE(answered) << "not switched while the loop runs";
    EXPECT_TRUE(openInside) << "the module stays loaded under its own loop";
    EXPECT_EQ(titleInside, title);
    settle();
    EXPECT_EQ(main()->Lotto()->Title.Str(), "Second Lotto") << "switched once the loop was over";
}

TEST_F(NestedLoops, APostedRestartInsideANestedLoopWaitsForIt)
{
    bool openInside = false;
    insideNestedLoop([&](QEventLoop& inner) {
        qov_platform::PostMessage(appWindow(), WM_RESTART_DATABASE, 0, 0);
        QTimer::singleShot(200, &inner, [&] {
            const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
            openInside = entry && entry->Module != 0;
            inner.quit();
        });
    });
    EXPECT_TRUE(openInside) << "the module stays loaded under its own loop";
    settle();
    const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
    EXPECT_TRUE(entry && entry->Module == 0) << "restarted, closing the module, once the loop was over";
}

namespace {

// Runs Act at Count passes of the event loop from pass First on, nested
// passes (a processEvents inside the host's work) counted as well.
class At_Passes : public QObject {
public:
    At_Passes(int First, int Count, std::function<void()> Act) : wait_(First), left_(Count), act_(std::move(Act))
    {
        timer_ = startTimer(0);
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (wait_-- > 0)
            return;
        if (--left_ <= 0)
            killTimer(timer_);
        act_();
    }

private:
    int wait_, left_;
    int timer_ = 0;
    std::function<void()> act_;
};

// Runs Act once, when Watched is next shown.
class On_Show : public QObject {
public:
    On_Show(QObject* Watched, std::function<void()> Act) : act_(std::move(Act)) { Watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && act_) {
            watched->removeEventFilter(this);
            std::exchange(act_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> act_;
};

// Whether the library at Path is mapped into the process.
bool loaded(const std::string& Path)
{
    void* handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

} // namespace

// Every module of the suite, on two databases it suits; its commands pressed
// as the user presses them: its tool button, or its item of "Plugins".
class SwitchMoments : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "First Lotto", "Lotto", "Fenwo5", 20));
        ASSERT_TRUE(folder_.Write_Database("Databases/second.qvx", "Second Lotto", "Lotto", "Fenwo5", 20));
        for (const auto& [library, name] : std::vector<std::pair<const char*, const char*>>{
                 {QOV_MODULE_STATISTICS, "Statistics"},
                 {QOV_MODULE_TESSALY, "Tessaly"},
                 {QOV_MODULE_VINTREL, "Vintrel"},
                 {QOV_MODULE_ORBELS, "Orbels"},
                 {QOV_MODULE_PRELLIS, "Prellis"},
                 {QOV_MODULE_CALVORY, "Calvory"},
                 {QOV_MODULE_AMBRIT, "Ambrit"}})
            modules_.push_back(addModule(library, name));
        folder_.Write_Module_List(modules_);
        start();
        for (const TQOV_Module_Manager::Module_Button& button : manager()->Buttons())
            captions_ << button.Caption;
        for (const TQOV_Module_Manager::Menu_Item& item : manager()->Menu_Items())
            captions_ << item.Caption;
        ASSERT_EQ(captions_.size(), 7) << captions_.join(", ").toStdString();
    }

    // A fatal report would end the process with 0, as the program does: here
    // it is a failure.
    void start()
    {
        Start();
        main()->Reporter().End_Process = [] {
            std::fprintf(stderr, "A fatal report ended the host.\n");
            std::fflush(nullptr);
            std::_Exit(1);
        };
    }

    // What a click on the command shown with Caption does; false when none
    // is shown.
    bool press(const QString& Caption)
    {
        QMenu* modulesMenu = nullptr;
        for (QToolButton* button : main()->Tool_Bar->findChildren<QToolButton*>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            if (button->text() == Caption) {
                button->click();
                return true;
            }
            if (button->text() == QStringLiteral("Plugins"))
                modulesMenu = button->menu();
        }
        if (!modulesMenu)
            return false;
        emit modulesMenu->aboutToShow();
        for (QAction* action : modulesMenu->findChildren<QAction*>()) {
            if (action->isEnabled() && action->text() == Caption) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    // Lets put-off requests and commands run.
    void settle()
    {
        for (int i = 0; i < 60; ++i) {
            pump();
            QThread::msleep(5);
        }
    }

    std::vector<std::string> modules_;
    QStringList captions_;
};

// A click on a module's command at any moment of a database switch, one run
// at once or one put off by a module's dialog, must not open that module on
// the database the switch frees; nor may a second switch asked for meanwhile
// run inside the first. Each round closes every module and finds none left.
TEST_F(SwitchMoments, ModulesPressedAtAnyMomentOfASwitchOpenOnTheNewDatabase)
{
    const std::string files[2] = {folder_.File("Databases/default.qvx"), folder_.File("Databases/second.qvx")};
    const std::string titles[2] = {"First Lotto", "Second Lotto"};
    int shown = 0;
    for (const bool putOff : {false, true}) {
        for (int moment = 0; moment < 10; ++moment) {
            SCOPED_TRACE(::testing::Message() << (putOff ? "put off" : "at once") << " moment " << moment);
            const int target = 1 - shown;
            // The user chooses the file again (a second click on it), then
            // presses every module at each pass that follows.
            std::vector<std::unique_ptr<At_Passes>> acts;
            auto arm = [&] {
                acts.push_back(std::make_unique<At_Passes>(moment, 1, [this, &files, target] {
                    main()->Switch_Database(files[target]);
                }));
                acts.push_back(std::make_unique<At_Passes>(moment, 12, [this] {
                    for (const QString& caption : captions_)
                        press(caption);
                }));
            };
            if (putOff) {
                insideNestedLoop([&](QEventLoop& inner) {
                    EXPECT_FALSE(main()->Switch_Database(files[target]));
                    inner.quit();
                });
                // Counted from the put-off switch's start, as its progress shows.
                const On_Show start(main()->Splash(), arm);
                settle();
            } else {
                arm();
                EXPECT_TRUE(main()->Switch_Database(files[target]));
                settle();
            }
            shown = target;
            EXPECT_EQ(main()->Lotto()->Title.Str(), titles[target]);
            for (const std::string& module : modules_)
                EXPECT_TRUE(loaded(module)) << module << " was pressed and did not open";
            // Closing the modules reads what they hold.
            plugins()->UnloadPlugins();
            for (const std::string& module : modules_)
                EXPECT_FALSE(loaded(module)) << module << " was left open";
        }
    }
    main()->close();
    EXPECT_TRUE(main()->Closed());
}

// The main window closed at a moment of a switch (as the user may, or the
// window manager) closes once the switch is over, on the new database.
TEST_F(SwitchMoments, ACloseAskedForDuringASwitchWaitsForItsEnd)
{
    const std::string second = folder_.File("Databases/second.qvx");
    for (const int moment : {0, 1, 2, 3, 5, 8}) {
        SCOPED_TRACE(::testing::Message() << "moment " << moment);
        if (!host_)
            start();
        ASSERT_FALSE(main()->Closed());
        ASSERT_TRUE(press(captions_.front()));
        const At_Passes closing(moment, 1, [this] { main()->close(); });
        const bool switched = main()->Switch_Database(second);
        const bool closedInside = main()->Closed();
        settle();
        EXPECT_TRUE(switched);
        EXPECT_FALSE(closedInside) << "closed in the middle of the switch";
        EXPECT_EQ(main()->Lotto()->Title.Str(), "Second Lotto");
        EXPECT_TRUE(main()->Closed()) << "closed once it was over";
        Stop();
        // The next start opens the default database again.
        QFile::remove(folder_.Path() + "/data/qov.ini");
    }
}
