// The shared records' layout on 64-bit Linux. The host and every module compile
// the same declarations; any change to them must show up here as a build error.
// Addresses and handles are 8 bytes, so the records are larger than the 32-bit
// originals, with the fields in the same order.
#include "host/shared/qov_plugin_records.h"

#include <cstddef>
#include <type_traits>

// This is checked first, so a 32-bit build stops with this message rather than on the offset
// checks below.
static_assert(sizeof(void*) == 8, "the shared records are laid out for 64-bit builds");
// The one-byte flags at consecutive offsets below, such as 40, 41 and 42, depend on this size.
static_assert(sizeof(bool) == 1);

static_assert(offsetof(Plugin_Data_Description, Kind) == 0);
// Kind, with any padding after it, fills the first 8 bytes, so every field after it starts on an
// 8-byte boundary.
static_assert(offsetof(Plugin_Data_Description, Caption) == 8);
static_assert(offsetof(Plugin_Data_Description, Group) == 16);
static_assert(offsetof(Plugin_Data_Description, Has_Sub) == 24);
static_assert(offsetof(Plugin_Data_Description, Sub_Group) == 32);
static_assert(offsetof(Plugin_Data_Description, Auto_Open) == 40);
static_assert(offsetof(Plugin_Data_Description, Accepts_Draws) == 41);
static_assert(offsetof(Plugin_Data_Description, Accepts_Entries) == 42);
static_assert(offsetof(Plugin_Data_Description, Reserved) == 43);
// The whole record is 48 bytes, so in an array each record starts 48 bytes after the one before
// it.
static_assert(sizeof(Plugin_Data_Description) == 48);

static_assert(offsetof(QOV_Plugin_Data_Framework, File_Name) == 0);
static_assert(offsetof(QOV_Plugin_Data_Framework, Caption) == 8);
static_assert(offsetof(QOV_Plugin_Data_Framework, Enabled) == 16);
static_assert(offsetof(QOV_Plugin_Data_Framework, Auto_Open) == 17);
static_assert(offsetof(QOV_Plugin_Data_Framework, Accepts_Draws) == 18);
static_assert(offsetof(QOV_Plugin_Data_Framework, Accepts_Entries) == 19);
static_assert(offsetof(QOV_Plugin_Data_Framework, Reserved) == 20);
// The four one-byte flags and Reserved lie between offsets 16 and 24, so Module starts on the next
// 8-byte boundary.
static_assert(offsetof(QOV_Plugin_Data_Framework, Module) == 24);
static_assert(offsetof(QOV_Plugin_Data_Framework, Window) == 32);
static_assert(sizeof(QOV_Plugin_Data_Framework) == 40);

static_assert(offsetof(QOV_Addons_Set, Name) == 0);
static_assert(offsetof(QOV_Addons_Set, Items) == 8);
static_assert(sizeof(QOV_Addons_Set) == 16);

static_assert(offsetof(QOV_Sub_Addons, Name) == 0);
static_assert(offsetof(QOV_Sub_Addons, Sets) == 8);
static_assert(sizeof(QOV_Sub_Addons) == 16);

static_assert(offsetof(QOV_Plugin_Framework, Name) == 0);
static_assert(offsetof(QOV_Plugin_Framework, Addons) == 8);
static_assert(offsetof(QOV_Plugin_Framework, Has_Subs) == 16);
static_assert(offsetof(QOV_Plugin_Framework, Subs) == 24);
static_assert(sizeof(QOV_Plugin_Framework) == 32);

static_assert(offsetof(Plugin_Entry_Index, Group) == 0);
static_assert(offsetof(Plugin_Entry_Index, Sub) == 4);
static_assert(offsetof(Plugin_Entry_Index, Set) == 8);
static_assert(offsetof(Plugin_Entry_Index, Item) == 12);
static_assert(offsetof(Plugin_Entry_Index, In_Sub) == 16);
// There are five fields at 4-byte steps and no 8-byte member, so the record is 20 bytes and is not
// rounded up to 24.
static_assert(sizeof(Plugin_Entry_Index) == 20);

static_assert(offsetof(DragDrop_Framework, Host_Window) == 0);
static_assert(offsetof(DragDrop_Framework, Source_Window) == 8);
static_assert(offsetof(DragDrop_Framework, Target) == 16);
// Kind starts 20 bytes after Target, at 36, and Source_Name starts at the next 8-byte boundary,
// which is 40.
static_assert(offsetof(DragDrop_Framework, Kind) == 36);
static_assert(offsetof(DragDrop_Framework, Source_Name) == 40);
static_assert(offsetof(DragDrop_Framework, Indices) == 48);
static_assert(sizeof(DragDrop_Framework) == 56);

// They live in zero-filled cells and are read by address from other libraries.
static_assert(std::is_standard_layout_v<Plugin_Data_Description>);
static_assert(std::is_standard_layout_v<QOV_Plugin_Framework>);
static_assert(std::is_standard_layout_v<Plugin_Entry_Index>);
static_assert(std::is_standard_layout_v<DragDrop_Framework>);
// Because it is trivially copyable, an index can be copied byte for byte between libraries, for
// example with memcpy.
static_assert(std::is_trivially_copyable_v<Plugin_Entry_Index>);
