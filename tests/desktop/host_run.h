// The real host program started on a test display with its test channel
// (QOV_TEST_CONTROL=1), read line by line as the desktop tests drive it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace desktop_test {

class Host_Run {
public:
    static constexpr int kWaitMs = 30000;

    // Folder: the program folder holding QOV. Scale: QT_SCALE_FACTOR, as a
    // user with a larger desktop scaling has it. User_Boxes: the test answers
    // the program's boxes, which are otherwise answered at once.
    Host_Run(const QString& Folder, const QString& Display, const QString& Scale = QString(), bool User_Boxes = false);
    ~Host_Run();
    Host_Run(const Host_Run&) = delete;
    Host_Run& operator=(const Host_Run&) = delete;

    // Starts it and waits for "QOV-TEST ready".
    bool Start_And_Wait();
    // Reads the channel's lines until one starts with Start; false when none
    // comes in time or the program ended.
    bool Wait_For_Line(const QByteArray& Start, int Timeout_Ms = kWaitMs);
    // The next line the test channel writes ("QOV-TEST ...").
    bool Next_Line(QByteArray* Line);
    void Send(const QByteArray& Command);
    // A command of the test channel and the line it answers with.
    QByteArray Ask(const QByteArray& Command);
    // Shows the program's windows of that title, as their menu commands do.
    bool Show(const QString& Title);
    // Clicks the button or menu item of that caption, as the user does.
    bool Press(const QString& Caption);
    // The channel's "close", and the program's clean end.
    bool Close();
    // Waits for the program's end; its exit code, or -1 when it did not end
    // by itself.
    int Finish();
    bool Running() const { return process_.state() != QProcess::NotRunning; }

    // Everything it wrote to its error output so far.
    QByteArray Errors();
    // The channel's lines read so far and the error output.
    QByteArray Transcript();

private:
    QProcess process_;
    QByteArray out_, errors_, seen_, last_;
};

} // namespace desktop_test
