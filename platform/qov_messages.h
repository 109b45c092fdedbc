// The window messages that pass between the host and its modules, and the
// record a message travels in. The numbers are part of the binary interface
// between all deliverables of a build.
#pragma once

#include "framework/shared_layout.h"

#include <cstdint>

namespace qov_platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// One message as a window receives it. Plain data, so a module can be handed
// its address (the dropped-files export takes one).
struct MessageRecord {
    WindowHandle Window = 0; // the receiver
    uint32_t Message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    uint32_t Time = 0; // milliseconds of a monotonic clock when the message was queued
    int32_t X = 0;     // pointer position on the screen when the message was queued
    int32_t Y = 0;
};

} // namespace qov_platform

// Restores the running host; a second start posts it to the main window.
inline constexpr uint32_t WM_USER = 0x400;

// Host to a module's main window (sent).
inline constexpr uint32_t WM_PLUGIN_SHOW = 0x590;
inline constexpr uint32_t WM_PLUGIN_CLOSE = 0x591;

inline constexpr uint32_t WM_RELOAD_DATABASE = 0x593;
inline constexpr uint32_t WM_DROP_DATA = 0x594;
inline constexpr uint32_t WM_DRAGDROP_RESIZE = 0x595; // wParam = number of selected rows

// To the draw-list window that the shared draw-list cell names.
inline constexpr uint32_t WM_LOTTOLIST_RESIZE = 0x597;
inline constexpr uint32_t WM_LOTTOLIST_HIGHLIGHT = 0x598;
inline constexpr uint32_t WM_LOTTOLIST_RECHECK = 0x599;

inline constexpr uint32_t WM_BUSY_CURSOR = 0x59C;
inline constexpr uint32_t WM_NORMAL_CURSOR = 0x59D;

// Notifications: posted with wParam 0, forwarded by the host with wParam 1.
inline constexpr uint32_t WM_BROADCAST_FIRST = 0x5F4;
inline constexpr uint32_t WM_LOTTOLIST_CHANGED = 0x5F5;
inline constexpr uint32_t WM_HOST_CLOSING = 0x5F6;
inline constexpr uint32_t WM_DATABASE_CHANGED_1 = 0x626;
inline constexpr uint32_t WM_DATABASE_CHANGED_2 = 0x627;
inline constexpr uint32_t WM_DATABASE_CHANGED_3 = 0x628;
inline constexpr uint32_t WM_PLUGINS_RELOADED = 0x629;
inline constexpr uint32_t WM_CURSOR_RESET = 0x62A;
inline constexpr uint32_t WM_RESTART_DATABASE = 0x62B;
inline constexpr uint32_t WM_FILE_SAVED = 0x63A;
inline constexpr uint32_t WM_BROADCAST_LAST = 0x7E7;

// Files dropped from the desktop; wParam is the drop handle (qov_dropfiles.h).
inline constexpr uint32_t WM_DROPFILES = 0x233;

namespace qov_platform {

inline constexpr bool IsBroadcastMessage(uint32_t message) noexcept
{
    return message >= WM_BROADCAST_FIRST && message <= WM_BROADCAST_LAST;
}

} // namespace qov_platform
