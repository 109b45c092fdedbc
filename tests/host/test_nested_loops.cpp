// Module code that shows progress lets the windows repaint and nothing else;
// a switch or reload asked for while an event loop runs inside another (a
// module's dialog, with the module's code below it) waits for that loop.
#include "tests/host/host_fixture.h"
#include "modules/common/pending_paint.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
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

    qov_kit::Paint_Pending();
    EXPECT_GT(w.Paints, 0) << "the window was painted";
    EXPECT_FALSE(timer) << "no timer";
    EXPECT_FALSE(queued) << "no queued call";
    EXPECT_FALSE(w.Message) << "no posted message";
    EXPECT_FALSE(w.Key) << "no input";
    EXPECT_FALSE(deleted) << "no deferred deletion";

    // Nothing was lost: the event loop delivers it all afterwards.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    EXPECT_TRUE(timer && queued && w.Message && w.Key && deleted);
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
