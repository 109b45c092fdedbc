// The record in the cell QOV_LottoList_Map, through which modules and the
// host's draw-list window exchange draw indexes: the window names itself in
// List_Window; a module sizes Indices with WM_LOTTOLIST_RESIZE, fills it and
// sends WM_LOTTOLIST_HIGHLIGHT; the window writes its selection back into
// Indices and posts WM_LOTTOLIST_CHANGED. The host holds the cell for its
// whole life, so Indices is always the host's array.
#pragma once

#include "platform/qov_messages.h"
#include "framework/shared_layout.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct LottoList_Map_Framework {
    uintptr_t Unused_1;
    WindowHandle List_Window;  // the draw-list window while it exists, else 0
    uintptr_t Unused_2;
    DynArray<int32_t> Indices; // 0-based draw indexes of the host's database
};

// Every deliverable reads it by address; its 64-bit layout is fixed here.
static_assert(sizeof(void*) == 8, "the shared records are laid out for 64-bit builds");
static_assert(offsetof(LottoList_Map_Framework, Unused_1) == 0);
static_assert(offsetof(LottoList_Map_Framework, List_Window) == 8);
static_assert(offsetof(LottoList_Map_Framework, Unused_2) == 16);
static_assert(offsetof(LottoList_Map_Framework, Indices) == 24);
static_assert(sizeof(LottoList_Map_Framework) == 32);
static_assert(std::is_standard_layout_v<LottoList_Map_Framework>);
