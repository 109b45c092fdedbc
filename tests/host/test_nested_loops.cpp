// Module code that shows progress lets the windows repaint and nothing else;
// a switch or reload asked for while an event loop runs inside another (a
// module's dialog, with the module's code below it) waits for that loop; and
// what reaches the host during its own switch (a module's command, another
// switch, the close) waits for the switch's end. Nothing frees a module's
// library while its code is below: not the close, a switch, a restart or the
// plug-in manager's add and delete asked for under its box, nor a restart the
// module sends itself.
#include "tests/host/host_fixture.h"
#include "tests/host/modules/test_module_messages.h"
#include "host/splash_screen.h"
#include "platform/qov_ini.h"
#include "platform/qov_pending_paint.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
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

namespace {

// Runs Act once from a pass of the event loop at which Ready holds.
class When_Ready : public QObject {
public:
    When_Ready(std::function<bool()> Ready, std::function<void()> Act) : ready_(std::move(Ready)), act_(std::move(Act))
    {
        timer_ = startTimer(0);
    }
    bool Done() const { return !act_; }

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (!act_ || !ready_())
            return;
        killTimer(timer_);
        std::exchange(act_, nullptr)();
    }

private:
    std::function<bool()> ready_;
    std::function<void()> act_;
    int timer_ = 0;
};

// Runs Step inside an event loop, as the application's own loop runs what
// the user does.
void insideTheLoop(const std::function<void()>& Step)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        Step();
        loop.quit();
    });
    loop.exec();
}

// Runs Act once from the loop of the dialog of that title, once it is shown,
// before the answer the test's answerer queued at the same showing (this
// filter was installed after it, so it sees the showing first).
class In_Dialog : public QObject {
public:
    In_Dialog(QString Title, std::function<void(QDialog&)> Act) : title_(std::move(Title)), act_(std::move(Act))
    {
        qApp->installEventFilter(this);
    }
    ~In_Dialog() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && act_ && dialog->windowTitle() == title_) {
            QPointer<QDialog> guard(dialog);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard && act_)
                    std::exchange(act_, nullptr)(*guard);
            });
        }
        return false;
    }

private:
    QString title_;
    std::function<void(QDialog&)> act_;
};

} // namespace

// A module whose command shows its own box, and another module beside it.
class ModuleCodeBelow : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(folder_.Write_Database("Databases/second.qvx", "Second Lotto"));
        boxed_ = addModule(QOV_TEST_MODULE_GOOD, "Boxed");
        other_ = addModule(QOV_TEST_MODULE_GOOD, "Other");
        added_ = addModule(QOV_TEST_MODULE_GOOD, "Added");
        folder_.Write_Module_List({boxed_, other_});
        Start();
        main()->Reporter().End_Process = [] {
            std::fprintf(stderr, "A fatal report ended the host.\n");
            std::fflush(nullptr);
            std::_Exit(1);
        };
        ASSERT_GT(plugins()->Button_List().Length(), 0);
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
        const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
        ASSERT_TRUE(entry && entry->Module != 0 && qov_platform::IsWindow(entry->Window));
        window_ = entry->Window;
        ASSERT_TRUE(loaded(boxed_));
    }

    void settle()
    {
        for (int i = 0; i < 60; ++i) {
            pump();
            QThread::msleep(5);
        }
    }

    // The position of the event that is text in the module's log, or -1.
    int eventAt(const std::string& Caption, const std::string& Text) const
    {
        return Find_Event(events(Caption), Text);
    }

    std::string boxed_, other_, added_;
    WindowHandle window_ = 0;
};

namespace {

struct Under_A_Box {
    const char* Name;
    // What reaches the host while the module's box is up.
    void (*Act)(TQOV_Host& Host, Dialog_Answerer& Answers, const Program_Folder& Folder);
    // What holds once the box is answered and the host's loop has run.
    void (*Done)(TQOV_Host& Host, const Program_Folder& Folder);
};

void PrintTo(const Under_A_Box& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

QTreeWidgetItem* treeNode(QTreeWidget* Tree, const QString& Text)
{
    const QList<QTreeWidgetItem*> found = Tree->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class ModuleBoxes : public ModuleCodeBelow, public ::testing::WithParamInterface<Under_A_Box> {};

} // namespace

// The user's close of the strip from outside, a switch, a posted restart and
// the plug-in manager's add and delete, asked for while a module's box is up
// (the module's code waits below the box's loop): the module stays loaded
// under it, and what was asked is done once the box has returned.
TEST_P(ModuleBoxes, WaitsUntilTheModulesCodeHasReturned)
{
    const Under_A_Box& c = GetParam();
    bool acted = false, boxUp = false, nested = false, loadedUnder = false, closedUnder = true;
    const In_Dialog act(QStringLiteral("Module Box"), [&](QDialog& box) {
        acted = true;
        boxUp = box.isVisible();
        nested = TQOV_Module_Manager::Module_Code_Below();
        c.Act(*host_, answers_, folder_);
        loadedUnder = loaded(boxed_);
        closedUnder = main()->Closed();
    });
    insideTheLoop([&] { qov_platform::SendMessage(window_, host_test::Test_Show_Box, 0, 0); });
    settle();

    ASSERT_TRUE(acted) << "the box was shown";
    EXPECT_TRUE(boxUp && nested) << "done under the box's loop";
    EXPECT_TRUE(loadedUnder) << "the module stays loaded while its code is below";
    EXPECT_FALSE(closedUnder);
    const int answered = eventAt("Boxed", "box answered 1");
    ASSERT_GE(answered, 0) << "the module's code ran on after its box";
    EXPECT_GT(Find_Event(events("Boxed"), "close", answered), answered) << "closed only after its box";
    EXPECT_FALSE(loaded(boxed_));
    c.Done(*host_, folder_);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayToFreeIt, ModuleBoxes,
    ::testing::Values(
        Under_A_Box{"TheClose",
                    [](TQOV_Host& Host, Dialog_Answerer&, const Program_Folder&) { Host.Main()->close(); },
                    [](TQOV_Host& Host, const Program_Folder& Folder) {
                        EXPECT_TRUE(Host.Main()->Closed());
                        EXPECT_TRUE(QFile::exists(Folder.Path() + "/data/qov.ini")) << "closed and saved as usual";
                    }},
        Under_A_Box{"ASwitch",
                    [](TQOV_Host& Host, Dialog_Answerer&, const Program_Folder& Folder) {
                        EXPECT_FALSE(Host.Main()->Switch_Database(Folder.File("Databases/second.qvx")));
                    },
                    [](TQOV_Host& Host, const Program_Folder&) {
                        EXPECT_EQ(Host.Main()->Lotto()->Title.Str(), "Second Lotto");
                    }},
        Under_A_Box{"APostedRestart",
                    [](TQOV_Host&, Dialog_Answerer&, const Program_Folder&) {
                        qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_RESTART_DATABASE, 0, 0);
                    },
                    [](TQOV_Host& Host, const Program_Folder&) {
                        EXPECT_TRUE(Host.Main()->Database_Ready);
                        EXPECT_EQ(Host.Plugins()->Button_List().Length(), 2);
                    }},
        Under_A_Box{"DeletingAnotherModule",
                    [](TQOV_Host& Host, Dialog_Answerer&, const Program_Folder&) {
                        QTreeWidgetItem* node = treeNode(Host.Plugins()->Tree, QStringLiteral("Other"));
                        ASSERT_NE(node, nullptr);
                        Host.Plugins()->Tree->setCurrentItem(node);
                        // "&Yes", the first button, answers its confirmation.
                        Host.Plugins()->DeleteClicked();
                    },
                    [](TQOV_Host& Host, const Program_Folder& Folder) {
                        qov_platform::IniFile list(Folder.File("data/qov_plugin.ini"));
                        EXPECT_EQ(list.ReadInteger("Total Plugins", "Total", 0), 1);
                        EXPECT_EQ(list.ReadString("Plugins", "Path 1", ""), "./modules/Boxed/Boxed.so");
                        EXPECT_EQ(treeNode(Host.Plugins()->Tree, QStringLiteral("Other")), nullptr);
                    }},
        Under_A_Box{"AddingAModule",
                    [](TQOV_Host& Host, Dialog_Answerer& Answers, const Program_Folder& Folder) {
                        // The box's answer comes first, then the file dialog's.
                        Answers.Queue(QStringLiteral("&OK"));
                        Answers.Queue(QStringLiteral("file:") + Folder.Path() + "/modules/Added/Added.so");
                        Host.Plugins()->AddClicked();
                    },
                    [](TQOV_Host& Host, const Program_Folder& Folder) {
                        qov_platform::IniFile list(Folder.File("data/qov_plugin.ini"));
                        EXPECT_EQ(list.ReadInteger("Total Plugins", "Total", 0), 3);
                        EXPECT_NE(treeNode(Host.Plugins()->Tree, QStringLiteral("Added")), nullptr);
                    }}),
    [](const ::testing::TestParamInfo<Under_A_Box>& info) { return std::string(info.param.Name); });

// A module that sends the host a reload or restart itself waits for the
// answer with its code below: the host answers at once and does it from its
// own loop, after the module's code has returned.
TEST_F(ModuleCodeBelow, AReloadAModuleSendsIsDoneAfterItsCodeHasReturned)
{
    const struct {
        uint32_t Message;
        bool Restarts;
    } cases[] = {{WM_RESTART_DATABASE, true}, {WM_RELOAD_DATABASE, false}, {WM_DATABASE_CHANGED_1, false}};
    char title[] = "Reloaded 0";
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.Message);
        ++title[sizeof title - 2];
        const std::string before = main()->Lotto()->Title.Str();
        ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", title));
        folder_.Clear_Events();
        char number[16];
        std::snprintf(number, sizeof number, "0x%X", c.Message);
        qov_platform::PostMessage(window_, host_test::Test_Send_To_Host, c.Message, 0);
        settle();
        const std::vector<std::string> got = events("Boxed");
        const int sent = Find_Event(got, std::string("sent ") + number + " db=" + before);
        EXPECT_GE(sent, 0) << "the module's draws stay as they were while its code runs";
        EXPECT_EQ(main()->Lotto()->Title.Str(), title) << "reloaded afterwards";
        if (c.Restarts) {
            EXPECT_GT(Find_Event(got, "close", sent), sent) << "closed only after its code returned";
            EXPECT_FALSE(loaded(boxed_));
            manager()->Run_Entry(plugins()->Button_List()[0]);
            pump();
            const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
            ASSERT_TRUE(entry && entry->Module != 0);
            window_ = entry->Window;
        } else {
            EXPECT_EQ(Find_Event(got, "close"), -1);
        }
    }
}

// A module's button pressed while a switch has closed the modules and emptied
// the lists (its button still shows) is kept, and the module opens once the
// switch is over, on the new database.
TEST_F(SwitchMoments, AModulePressedWhileTheSwitchHasEmptiedTheListsOpensAfterIt)
{
    const QString caption = manager()->Buttons().front().Caption;
    const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
    ASSERT_NE(entry, nullptr);
    const std::string module = entry->File_Name.Str();
    bool pressed = false;
    When_Ready press_([this] { return main()->Splash() && main()->Splash()->isVisible() &&
                                      manager()->Host_Working() && manager()->Button_List().Length() == 0; },
                      [&] { pressed = press(caption); });
    EXPECT_TRUE(main()->Switch_Database(folder_.File("Databases/second.qvx")));
    settle();
    ASSERT_TRUE(pressed) << "pressed while the lists were empty";
    EXPECT_EQ(main()->Lotto()->Title.Str(), "Second Lotto");
    EXPECT_TRUE(loaded(module)) << caption.toStdString() << " was pressed and did not open";
}

// A module's button pressed while the plug-in manager deletes the module
// before it (the lists are empty, the tables already rebuilt without it, so
// the button's old position names the next module) opens the module pressed.
TEST_F(ModuleCodeBelow, AModulePressedWhileAnotherIsDeletedOpensThePressedOne)
{
    const std::string third = addModule(QOV_TEST_MODULE_GOOD, "Third");
    folder_.Write_Module_List({boxed_, other_, third});
    plugins()->UnloadPlugins();
    plugins()->ReloadPlugins();
    ASSERT_EQ(plugins()->Button_List().Length(), 3);
    const Plugin_Entry_Index deleted = plugins()->Button_List()[0];
    bool pressed = false;
    When_Ready press([this] { return manager()->Host_Working() && plugins()->Button_List().Length() == 0; },
                     [&] {
                         TQOV_Tool_Button* button = main()->Tool_Bar->Button(QStringLiteral("Other"));
                         pressed = button && button->isVisible();
                         if (button)
                             button->click();
                     });
    EXPECT_TRUE(manager()->Delete_Module(deleted));
    settle();
    ASSERT_TRUE(pressed) << "pressed while the lists were empty";
    EXPECT_TRUE(loaded(other_)) << "the module pressed opened";
    EXPECT_FALSE(loaded(third)) << "not the module that took its place in the list";
}
