// The exported functions of one module, defined from its description and its
// Module class. In one source file of the module:
//
//   QOV_MODULE(Describe, Make)            Plugin_Data and Run_QOV_Addon
//   QOV_MODULE_ADDON_DATA(Describe)       Addon_Data (what it does: the description)
//   QOV_MODULE_CAN_CLOSE()                Addon_CanClose_QOV (Module::Can_Close)
//   QOV_MODULE_DROPPED_FILES()            DraggedDropped_Files (Module::Dropped_Files)
//
// Describe: const qov_kit::Module_Description& (const std::string& Folder);
// Make: std::unique_ptr<qov_kit::Module> (). A module lists exactly the
// further exports it has: the host treats a missing one as its own answer.
#pragma once

#include "modules/common/module_kit.h"

#define QOV_MODULE_PLUGIN_DATA(Describe)                                                                        \
    QOV_MODULE_EXPORT bool Plugin_Data(Plugin_Data_Description* Info, const char* Folder, const char* UserPrefix) \
    {                                                                                                            \
        return qov_kit::Plugin_Data(&Describe, Info, Folder, UserPrefix);                                        \
    }

#define QOV_MODULE_RUN(Describe, Make)                                                                           \
    QOV_MODULE_EXPORT bool Run_QOV_Addon(WindowHandle AppWindow, qov_platform::LibraryHandle, WindowHandle* Window, \
                                         const char* Folder, const char* UserPrefix, const char* Version)        \
    {                                                                                                            \
        return qov_kit::Run_QOV_Addon(&Describe, &Make, AppWindow, Window, Folder, UserPrefix, Version);         \
    }

#define QOV_MODULE(Describe, Make) QOV_MODULE_PLUGIN_DATA(Describe) QOV_MODULE_RUN(Describe, Make)

#define QOV_MODULE_ADDON_DATA(Describe)                                                                          \
    QOV_MODULE_EXPORT bool Addon_Data(const char* BitmapPath) { return qov_kit::Addon_Data(&Describe, BitmapPath); }

#define QOV_MODULE_CAN_CLOSE()                                                                                   \
    QOV_MODULE_EXPORT bool Addon_CanClose_QOV() { return qov_kit::Addon_CanClose_QOV(); }

#define QOV_MODULE_DROPPED_FILES()                                                                               \
    QOV_MODULE_EXPORT bool DraggedDropped_Files(const qov_platform::MessageRecord* Msg)                          \
    {                                                                                                            \
        return qov_kit::DraggedDropped_Files(Msg);                                                               \
    }
