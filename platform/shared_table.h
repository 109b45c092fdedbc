// The table every copy of this layer finds through the QApplication. Plain
// data and function pointers only: each library compiles its own copy of this
// declaration, and the host's copy fills it.
#pragma once

#include "platform/qov_cells.h"

#include <cstddef>
#include <cstdint>

namespace qov_platform {

class MessageEvent;

struct SharedCell::Node {
    Node* Next;
    Node** Link; // the pointer that points at this node, so a close unlinks it alone
    char* Name; // malloc'ed, zero-terminated
    std::size_t NameLength;
    std::size_t Capacity;
    int64_t Opens;
    void* Data; // calloc'ed, Capacity bytes
    // Frees what the content holds before the last close frees the block; set
    // by the host's code, which outlives every module.
    void (*Release_Content)(void* Data);
};

struct SharedTable {
    static constexpr uint32_t kMagic = 0x514F5654;
    uint32_t Magic;
    uint32_t Size; // sizeof(SharedTable) of the creating copy
    SharedCell::Node* Cells;
    // Queued messages are built by the host's code, which outlives every module.
    MessageEvent* (*NewMessageEvent)();
};

// The table, or null when the host has not created one (or there is no
// application).
SharedTable* FindSharedTable();

} // namespace qov_platform
