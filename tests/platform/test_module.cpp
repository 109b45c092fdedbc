// A stand-in module: its own copy of the platform layer behind a few exports.
#include "platform/qov_cells.h"
#include "platform/qov_window.h"

#include <cstddef>

// The exports get C names and default visibility, so the host can look them up by name in the
// loaded library.
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The one cell of this module's copy: Open, Size and Close all act on it, and Module_Open_Cell
// returns its data or null when opening fails.
qov_platform::SharedCell g_cell;
}

MODULE_EXPORT const char* Module_Name()
{
    return QOV_TEST_MODULE_NAME;
}

// Tells the host whether this module's own copy of the platform layer sees the shared table.
MODULE_EXPORT bool Module_Has_Table()
{
    return qov_platform::HasSharedTable();
}

MODULE_EXPORT void* Module_Open_Cell(const char* name, std::size_t size)
{
    return g_cell.Open(name, size) ? g_cell.Data() : nullptr;
}

MODULE_EXPORT std::size_t Module_Cell_Size()
{
    return g_cell.Size();
}

MODULE_EXPORT void Module_Close_Cell()
{
    g_cell.Close();
}

// Both exports always pass lParam 0.
MODULE_EXPORT bool Module_Post(WindowHandle window, uint32_t message, qov_platform::WParam wParam)
{
    return qov_platform::PostMessage(window, message, wParam, 0);
}

MODULE_EXPORT qov_platform::LResult Module_Send(WindowHandle window, uint32_t message, qov_platform::WParam wParam)
{
    return qov_platform::SendMessage(window, message, wParam, 0);
}
