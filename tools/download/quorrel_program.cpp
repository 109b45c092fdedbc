#include "tools/download/quorrel_main.h"

#include "platform/qov_window_manager.h"

#include "platform/qov_shell.h"
#include "platform/qov_single_instance.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// QOV_TEST_CONTROL=1: the program tells its tests on stdout when it is up and
// when a later start reached it. Without the variable nothing is written.
bool testTrace()
{
    const char* value = std::getenv("QOV_TEST_CONTROL");
    return value && value[0] == '1' && value[1] == '\0';
}

void trace(const char* Line)
{
    if (!testTrace())
        return;
    std::printf("%s\n", Line);
    std::fflush(stdout);
}

} // namespace

int Quorrel_Program(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    const QString user = QString::fromLocal8Bit(qov_platform::UserName().value_or(std::string()).c_str());
    qov_platform::SingleInstance instance(user, program);
    TForm1* running = nullptr;
    if (!instance.Claim([&running] {
            if (running)
                running->Restore_From_Second_Start();
            trace("restored");
        })) {
        // A later start shows nothing: it asks the first and ends.
        instance.AskFirstToRestore();
        return 0;
    }

    QCoreApplication::setApplicationName(QStringLiteral("Q.O.V Download Manager (Beta)"));
    qov_platform::Watch_Modal_Windows();
    TForm1 form(QFileInfo(program).absolutePath());
    running = &form;
    form.show();
    trace("ready");
    return app.exec();
}
