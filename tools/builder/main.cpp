#include "tools/builder/builder_common.h"
#include "tools/builder/dunmora_main.h"
#include "platform/qov_window_manager.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program title; a display name would be appended to every window caption.
    QApplication::setApplicationName(dunmora::kProgramTitle);
    qov_platform::Watch_Modal_Windows();
    TDunmora_Main window;
    window.show();
    return app.exec();
}
