// The cells the host creates and what lives in them: the address of the
// host's draw-database object, the module tables, the three lists built from
// them, the drag-and-drop record, and the draw-list record. The tables and
// lists are kept in the cells' own memory, so a module that opens a cell
// always sees the present arrays.
#pragma once

#include "host/shared/plugin_tables.h"
#include "platform/qov_cells.h"
#include "host/stats_producer.h"
#include "host/shared/qov_lottolist_map.h"

class TQOV_Lotto;

struct QOV_Host_Cells {
    qov_platform::SharedCell Mem_Map;        // QOV_Mem_Map
    qov_platform::SharedCell Plugin_Array;   // Track_Plugin_Array
    qov_platform::SharedCell BackGround;     // Track_BackGround_Plugins
    qov_platform::SharedCell Addon_Buttons;  // Track_Addon_Buttons
    qov_platform::SharedCell Plugins_Menu;   // Track_Plugins_Menu
    qov_platform::SharedCell DragDrop;       // Track_DragDrop
    TQOV_Stats_Producer Stats;               // Static_QOV_Version, Static_QOV_Mem_Map
    qov_platform::SharedCell LottoList;      // QOV_LottoList_Map, held by the host for the draw-list window

    QOV_Host_Cells() = default;
    QOV_Host_Cells(const QOV_Host_Cells&) = delete;
    QOV_Host_Cells& operator=(const QOV_Host_Cells&) = delete;
    // A host that ends without its regular close still frees the arrays.
    ~QOV_Host_Cells()
    {
        Release<LottoList_Map_Framework>(LottoList);
        Release<DragDrop_Framework>(DragDrop);
        Release<qov_host::Plugin_Entry_List>(Plugins_Menu);
        Release<qov_host::Plugin_Entry_List>(Addon_Buttons);
        Release<qov_host::Plugin_Groups>(Plugin_Array);
        Release<qov_host::Plugin_Entry_List>(BackGround);
    }

    // Until the cells exist (and after they are closed) these are empty
    // stand-ins owned here, so no caller ever meets a null table.
    qov_host::Plugin_Groups& Groups() { return pick(Plugin_Array, groups_); }
    qov_host::Plugin_Entry_List& Background_List() { return pick(BackGround, background_); }
    qov_host::Plugin_Entry_List& Button_List() { return pick(Addon_Buttons, buttons_); }
    qov_host::Plugin_Entry_List& Menu_List() { return pick(Plugins_Menu, menu_); }
    DragDrop_Framework& DragDrop_Record() { return pick(DragDrop, dragDrop_); }
    LottoList_Map_Framework& LottoList_Record() { return pick(LottoList, lottoList_); }

    void Publish_Lotto(TQOV_Lotto* Lotto)
    {
        if (auto* slot = Mem_Map.As<TQOV_Lotto*>())
            *slot = Lotto;
    }

    // Closes this handle on a cell whose record the host filled. What the
    // arrays in it hold is freed when the cell goes, by whichever handle
    // closes last: another holder (a second host in the same process, or a
    // reader that outlives the host) still finds them whole until then.
    template <typename T>
    static void Release(qov_platform::SharedCell& cell)
    {
        if (cell.As<T>())
            cell.SetContentRelease([](void* Data) { static_cast<T*>(Data)->~T(); });
        cell.Close();
    }

private:
    template <typename T>
    static T& pick(qov_platform::SharedCell& cell, T& fallback)
    {
        T* content = cell.As<T>();
        return content ? *content : fallback;
    }

    qov_host::Plugin_Groups groups_;
    qov_host::Plugin_Entry_List background_, buttons_, menu_;
    DragDrop_Framework dragDrop_{};
    LottoList_Map_Framework lottoList_{};
};
