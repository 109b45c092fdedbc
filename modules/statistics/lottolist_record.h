// The record in the cell QOV_LottoList_Map, through which the add-on asks the
// host's draw-list window to highlight draws: the window names itself in
// List_Window and owns Indices; a sender has it sized with
// WM_LOTTOLIST_RESIZE and only writes the elements it holds.
#pragma once

#include "qov_messages.h"
#include "shared_layout.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct LottoList_Map_Framework {
    std::uintptr_t Unused_1;
    WindowHandle List_Window;  // the draw-list window while it exists, else 0
    std::uintptr_t Unused_2;
    DynArray<int32_t> Indices; // 0-based draw indexes of the host's database
};

static_assert(sizeof(void*) == 8, "the shared records are laid out for 64-bit builds");
static_assert(offsetof(LottoList_Map_Framework, List_Window) == 8);
static_assert(offsetof(LottoList_Map_Framework, Indices) == 24);
static_assert(sizeof(LottoList_Map_Framework) == 32);
static_assert(std::is_standard_layout_v<LottoList_Map_Framework>);
