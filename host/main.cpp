// The host program: one instance per user and program file, then the windows
// and the message loop.
#include "host/host_program.h"
#include "platform/qov_cells.h"
#include "platform/qov_shell.h"
#include "platform/qov_single_instance.h"
#include "platform/qov_window.h"
#include "host/test_control.h"
#include "platform/qov_window_manager.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Before anything else: every module finds the cells and messages through it.
    qov_platform::CreateSharedTable();

    const QString program = QCoreApplication::applicationFilePath();
    const QString user = QString::fromLocal8Bit(qov_platform::UserName().value_or(std::string()).c_str());
    qov_platform::SingleInstance instance(user, program);
    TQOV_Host* running = nullptr;
    if (!instance.Claim([&running] {
            if (running)
                running->Restore_From_Second_Start();
            if (qov_host::Test_Control_Wanted())
                qov_host::Test_Trace("restored");
        })) {
        // A later start never shows anything: it asks the first and ends.
        instance.AskFirstToRestore();
        return 0;
    }

    QCoreApplication::setApplicationName(QStringLiteral("Q.O.V"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The host's boxes and every module's, which share this application.
    qov_platform::Watch_Modal_Windows();
    const bool testControl = qov_host::Test_Control_Wanted();
    if (testControl)
        qov_host::Install_Test_Control();

    qov_host::Host_Options options;
    options.Program_Folder = QFileInfo(program).absolutePath();
    TQOV_Host host(options);
    running = &host;
    QObject::connect(host.Main(), &TQOV_Main_Page::Closed_For_Good, host.Main(), [testControl] {
        if (testControl)
            qov_host::Test_Trace("closed");
        QCoreApplication::quit();
    });
    if (testControl)
        qov_host::Attach_Test_Control(host);
    host.Start();
    return app.exec();
}
