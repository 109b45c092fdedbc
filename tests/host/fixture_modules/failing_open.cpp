// A module whose opening fails after it has handed out its window: it writes
// the handle, destroys the window and returns false, as a module does when a
// late step of its start-up goes wrong.
#include "host/shared/qov_plugin_records.h"
#include "platform/qov_window.h"

#include <QImage>
#include <QWidget>

QOV_MODULE_EXPORT bool Plugin_Data(Plugin_Data_Description* Info, const char*, const char*)
{
    Info->Kind = Plugin_Kind_Addon;
    Info->Caption = "Failing";
    Info->Group = "Lotto";
    Info->Has_Sub = 0;
    Info->Sub_Group = "";
    Info->Auto_Open = 0;
    Info->Accepts_Draws = 0;
    Info->Accepts_Entries = 0;
    Info->Reserved = 0;
    return false;
}

QOV_MODULE_EXPORT bool Addon_Data(const char* BitmapPath)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    image.save(QString::fromLocal8Bit(BitmapPath), "BMP");
    return false;
}

QOV_MODULE_EXPORT bool Run_QOV_Addon(WindowHandle, qov_platform::LibraryHandle, WindowHandle* Window, const char*,
                                     const char*, const char*)
{
    auto* window = new QWidget();
    *Window = qov_platform::HandleOf(window);
    delete window;
    return false;
}
