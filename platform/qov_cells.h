// Named shared cells: small blocks of memory that the host and its modules find
// by name. They live in the host's process only; nothing outside it can reach
// them. Every separately built library reaches the one registry through the
// QApplication instance, which carries the address of a plain table created
// by the host before anything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qov_platform {

// Creates the shared table and hangs it on the QApplication. The host calls it
// right after constructing the application; a second call keeps the first
// table. False without an application.
bool CreateSharedTable();
bool HasSharedTable();

// Cells are handed out in whole pages, as named mappings are, so every opener
// of a name sees the same block even when they ask for different sizes.
inline constexpr std::size_t kCellGranularity = 4096;

// One open handle on a named cell. Opening a name that no one holds creates
// the cell zero-filled; closing releases this handle, and the last close
// frees the cell, so a later open starts from zeros again.
class SharedCell {
public:
    SharedCell() noexcept = default;
    ~SharedCell() { Close(); }
    SharedCell(SharedCell&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    SharedCell& operator=(SharedCell&& other) noexcept;
    SharedCell(const SharedCell&) = delete;
    SharedCell& operator=(const SharedCell&) = delete;

    // Opens (or creates) the cell with room for at least size bytes. False when
    // there is no shared table, the name is empty, size is 0, or the existing
    // cell is smaller than size. An open handle is closed first.
    bool Open(std::string_view name, std::size_t size);
    void Close() noexcept;

    bool IsOpen() const noexcept { return node_ != nullptr; }
    // What frees the content's own memory (arrays a record points at): run
    // once, by whichever handle closes the cell last, before the block goes.
    void SetContentRelease(void (*Release)(void* Data)) noexcept;
    void* Data() const noexcept;
    std::size_t Size() const noexcept;

    // The cell's memory as one record; zero bytes must be a valid T.
    template <typename T>
    T* As() const noexcept
    {
        return Size() >= sizeof(T) ? static_cast<T*>(Data()) : nullptr;
    }

    struct Node; // in the shared table; plain data

private:
    Node* node_ = nullptr;
};

} // namespace qov_platform

// The names of the cells.
namespace qov_cell {

// Created by the host, in this order.
inline constexpr std::string_view QOV_Mem_Map = "QOV_Mem_Map";
inline constexpr std::string_view Track_Plugin_Array = "Track_Plugin_Array";
inline constexpr std::string_view Track_BackGround_Plugins = "Track_BackGround_Plugins";
inline constexpr std::string_view Track_Addon_Buttons = "Track_Addon_Buttons";
inline constexpr std::string_view Track_Plugins_Menu = "Track_Plugins_Menu";
inline constexpr std::string_view Track_DragDrop = "Track_DragDrop";

// Each module that sends entries publishes its user database in its own cell.
inline constexpr std::string_view QOV_Mem_Map_UDBase = "QOV_Mem_Map_UDBase";
inline constexpr std::string_view QOV_Mem_Map_Orbel_UDBase = "QOV_Mem_Map_Orbel_UDBase";
inline constexpr std::string_view QOV_Mem_Map_Vintrel = "QOV_Mem_Map_Vintrel";
inline constexpr std::string_view QOV_Mem_Map_WinUDBase = "QOV_Mem_Map_WinUDBase";
inline constexpr std::string_view QOV_Mem_Map_Ambrit = "QOV_Mem_Map_Ambrit";

// Published by producers outside the suite.
inline constexpr std::string_view Static_QOV_Mem_Map = "Static_QOV_Mem_Map";
inline constexpr std::string_view Static_QOV_Version = "Static_QOV_Version";
inline constexpr std::string_view QOV_LottoList_Map = "QOV_LottoList_Map";

// The cells that may hold a user database another module sends entries from.
bool Is_User_Database_Cell(std::string_view Name);

// The file name a WM_FILE_SAVED notice hands on lives in the second half of the
// Track_DragDrop page: that page is the host's and stays mapped until the host
// has closed every module, so the name outlives the module that saved it.
inline constexpr std::size_t Saved_Name_Offset = 2048;
// Writes Name there (as a shared text: count in the four bytes before, a zero
// after) and returns its address; null when it does not fit the page.
const char* Store_Saved_File_Name(void* Page, std::size_t Page_Size, const std::string& Name);
// What a receiver of the notice reads through the record's Source_Name: at
// most one page of text, empty for none.
std::string Saved_File_Name(const char* Source_Name);

} // namespace qov_cell
