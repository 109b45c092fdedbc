// Files dropped from the desktop. A window registered here turns a drop of
// file URLs into a posted WM_DROPFILES message: the record names the window's
// top-level window and wParam is the drop handle, which the readers below take.
// The names live as long as the message.
#pragma once

#include "platform/qov_messages.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace qov_platform {

inline constexpr uint32_t kMaxDroppedName = 255;
inline constexpr uint32_t kDropCountQuery = 0xFFFFFFFFu;

struct DropFiles {
    static constexpr uint32_t kMagic = 0x51444630; // guards readers against a stray wParam
    uint32_t Magic = kMagic;
    DynArray<DynString> Names; // file-system bytes
};

// Lets the widget (and, for a scroll area, its viewport) take drops of local
// files. Other drags pass through to the widget untouched.
void AcceptDroppedFiles(QWidget* target);

// index kDropCountQuery: the number of names. A null buffer: the length of name
// index. Otherwise copies at most size - 1 characters and a terminating zero
// and returns the number copied. 0 for an unknown handle or index.
uint32_t DragQueryFile(WParam drop, uint32_t index, char* buffer, uint32_t size);

uint32_t DroppedFileCount(WParam drop);
// Name index as read with a buffer of kMaxDroppedName characters; a longer
// name is not handed out cut short.
std::optional<std::string> DroppedFileName(WParam drop, uint32_t index);

} // namespace qov_platform
