/*
 * Runs the host program as a child process under xcb on the given display, with its test channel
 * switched on, and reads its standard output line by line. Partial output waits in out_ until its
 * newline arrives. Every complete line read is appended to seen_ for the transcript, and the last
 * matched line is kept in last_ for Next_Line. Commands go to its standard input one per line. The
 * destructor kills a host still running.
 */
#include "tests/desktop/host_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace desktop_test {

Host_Run::Host_Run(const QString& Folder, const QString& Display, const QString& Scale, bool User_Boxes)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), Display);
    env.insert(QStringLiteral("QOV_TEST_CONTROL"), QStringLiteral("1"));
    if (User_Boxes)
        env.insert(QStringLiteral("QOV_TEST_BOXES"), QStringLiteral("user"));
    // An empty Scale leaves whatever QT_SCALE_FACTOR the test process itself inherited.
    if (!Scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), Scale);
    process_.setProcessEnvironment(env);
    process_.setProgram(Folder + QStringLiteral("/QOV"));
    process_.setWorkingDirectory(QDir::tempPath());
}

Host_Run::~Host_Run()
{
    // Killed, not asked to close, so a case that stopped midway leaves no host running on the
    // display.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }
}

bool Host_Run::Start_And_Wait()
{
    process_.start();
    if (!process_.waitForStarted(kWaitMs))
        return false;
    return Wait_For_Line("QOV-TEST ready");
}

bool Host_Run::Wait_For_Line(const QByteArray& Start, int Timeout_Ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < Timeout_Ms) {
        out_ += process_.readAllStandardOutput();
        errors_ += process_.readAllStandardError();
        // Takes complete lines only. Lines before the match are consumed and lost to later calls,
        // while lines after it stay in out_ for the next call.
        for (qsizetype end; (end = out_.indexOf('\n')) >= 0;) {
            const QByteArray line = out_.left(end);
            out_.remove(0, end + 1);
            seen_ += line + '\n';
            if (line.startsWith(Start)) {
                last_ = line;
                return true;
            }
        }
        // Checked only after draining, so a line written just before the exit is still seen.
        if (process_.state() == QProcess::NotRunning)
            return false;
        // Waits at most 100 ms, so the timeout is checked even when nothing arrives.
        process_.waitForReadyRead(100);
    }
    return false;
}

bool Host_Run::Next_Line(QByteArray* Line)
{
    if (!Wait_For_Line("QOV-TEST "))
        return false;
    *Line = last_;
    return true;
}

void Host_Run::Send(const QByteArray& Command)
{
    process_.write(Command + "\n");
    process_.waitForBytesWritten(kWaitMs);
}

QByteArray Host_Run::Ask(const QByteArray& Command)
{
    Send(Command);
    QByteArray line;
    // The answer is just the next channel line, so an unread channel line already buffered would
    // be taken for it.
    return Next_Line(&line) ? line : QByteArray("no answer to " + Command);
}

bool Host_Run::Show(const QString& Title)
{
    process_.write("show " + Title.toUtf8() + "\n");
    return process_.waitForBytesWritten(kWaitMs);
}

bool Host_Run::Press(const QString& Caption)
{
    process_.write("press " + Caption.toUtf8() + "\n");
    return process_.waitForBytesWritten(kWaitMs);
}

bool Host_Run::Close()
{
    process_.write("close\n");
    process_.waitForBytesWritten(kWaitMs);
    // True only for a normal exit within kWaitMs; a crash or a hang gives false.
    return process_.waitForFinished(kWaitMs) && process_.exitStatus() == QProcess::NormalExit;
}

int Host_Run::Finish()
{
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kWaitMs))
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QByteArray Host_Run::Errors()
{
    // Drains what arrived since the last read; errors_ only grows.
    errors_ += process_.readAllStandardError();
    return errors_;
}

QByteArray Host_Run::Transcript()
{
    errors_ += process_.readAllStandardError();
    return seen_ + errors_;
}

} // namespace desktop_test
