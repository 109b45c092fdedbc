// Waits that hold on a busy machine: a test waits for what it checks, however
// slowly a sanitized build answers while other work keeps every core busy.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

namespace qov_test {

// The most a test waits for what it expects before it calls it missing. A
// wait ends as soon as its condition holds, so a generous limit costs a
// passing test nothing.
inline constexpr int kWaitMs = 60000;

// Runs the event loop until Test holds; false when it did not within kWaitMs.
inline bool Wait_Until(const std::function<bool()>& Test)
{
    QElapsedTimer timer;
    timer.start();
    while (!Test()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Types Text into a list's type-ahead as one search of its own, as a user
// types after a pause. Qt joins keys that come within the keyboard input
// interval; a busy machine may deliver two keys of one text further apart than
// that, so the interval is short for the pause and long for the text.
inline void Type_New_Search(QWidget* Widget, const QString& Text)
{
    const int interval = QApplication::keyboardInputInterval();
    if (!Text.isEmpty()) {
        QApplication::setKeyboardInputInterval(1);
        QTest::qWait(2); // longer than that interval since the last key
        QTest::keyClick(Widget, Text.front().toLatin1());
        QApplication::setKeyboardInputInterval(60 * 60 * 1000);
        QTest::keyClicks(Widget, Text.mid(1));
    }
    QApplication::setKeyboardInputInterval(interval);
}

} // namespace qov_test
