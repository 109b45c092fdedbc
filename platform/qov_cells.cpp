/*
 * Keeps one registry of named shared cells per process. The table's address rides on a
 * QApplication property, so every copy of the layer that reads the property finds the same list.
 * Open walks the table's doubly linked node list for the name: a hit bumps the node's open count,
 * and a miss allocates a zero-filled block rounded up to whole pages. Close drops the count and
 * unlinks and frees the node when the count reaches zero. CreateSharedTable must run before any
 * Open, since Open fails while FindSharedTable finds nothing.
 */
#include "platform/qov_cells.h"

#include "platform/qov_window.h"
#include "platform/shared_table.h"

#include <QCoreApplication>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <new>

namespace qov_platform {

namespace {

// The table's address is stored under this property name as an unsigned 64-bit number; every copy
// of the layer must use the same text to find it.
constexpr const char* kTableProperty = "qov_platform_shared_table";

// Only the copy that created the table keeps this; it lives to the end of the
// process, like the host's cells.
SharedTable* g_ownTable = nullptr;

// The table carries this function's address, so whichever copy reads the table makes its message
// events with the function of the copy that created it.
MessageEvent* newHostMessageEvent()
{
    return new MessageEvent();
}

std::size_t roundToGranularity(std::size_t size)
{
    // Rounds up to whole pages: 1 becomes 4096, 4096 stays 4096, and 4097 becomes 8192.
    return (size + kCellGranularity - 1) / kCellGranularity * kCellGranularity;
}

} // namespace

SharedTable* FindSharedTable()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    const QVariant value = app->property(kTableProperty);
    if (!value.isValid())
        return nullptr;
    auto* table = reinterpret_cast<SharedTable*>(static_cast<std::uintptr_t>(value.toULongLong()));
    // A missing property, or an address whose magic or size field does not match this build's
    // SharedTable, reads as no table.
    if (!table || table->Magic != SharedTable::kMagic || table->Size != sizeof(SharedTable))
        return nullptr;
    return table;
}

bool CreateSharedTable()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // A table already hung on the application wins, whether or not this copy created it.
    if (FindSharedTable())
        return true;
    // Made at most once per copy and never freed, so the address stored in the property stays
    // valid for the life of the process.
    if (!g_ownTable) {
        g_ownTable = new SharedTable{SharedTable::kMagic, sizeof(SharedTable), nullptr, &newHostMessageEvent};
    }
    app->setProperty(kTableProperty,
                     QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(g_ownTable)));
    return true;
}

bool HasSharedTable()
{
    return FindSharedTable() != nullptr;
}

SharedCell& SharedCell::operator=(SharedCell&& other) noexcept
{
    // Without this guard, Close would release the very node that is being moved in.
    if (this != &other) {
        Close();
        node_ = other.node_;
        other.node_ = nullptr;
    }
    return *this;
}

bool SharedCell::Open(std::string_view name, std::size_t size)
{
    Close();
    SharedTable* table = FindSharedTable();
    if (!table || name.empty() || size == 0)
        return false;
    // Names compare byte for byte on length and content, so case and embedded zeros count.
    for (Node* node = table->Cells; node; node = node->Next) {
        if (node->NameLength == name.size() && std::memcmp(node->Name, name.data(), name.size()) == 0) {
            // An existing cell never grows: a request beyond its rounded capacity fails, while a
            // smaller request shares the whole block.
            if (node->Capacity < size)
                return false;
            ++node->Opens;
            node_ = node;
            return true;
        }
    }
    // Keeps the round-up in roundToGranularity from wrapping past the largest size_t.
    if (size > static_cast<std::size_t>(-1) - kCellGranularity)
        return false;
    const std::size_t capacity = roundToGranularity(size);
    // malloc and free only: any copy of the layer may free what another made.
    auto* node = static_cast<Node*>(std::calloc(1, sizeof(Node)));
    char* copy = static_cast<char*>(std::malloc(name.size() + 1));
    void* data = std::calloc(1, capacity);
    // A partial allocation frees all three blocks; free on a null pointer does nothing.
    if (!node || !copy || !data) {
        std::free(node);
        std::free(copy);
        std::free(data);
        return false;
    }
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    node->Name = copy;
    node->NameLength = name.size();
    node->Capacity = capacity;
    node->Opens = 1;
    node->Data = data;
    // Pushes the node at the head. Link points at whichever pointer refers to this node (the table
    // head or the previous node's Next), so Close can unlink it without walking the list.
    node->Next = table->Cells;
    node->Link = &table->Cells;
    if (node->Next)
        node->Next->Link = &node->Next;
    table->Cells = node;
    node_ = node;
    return true;
}

void SharedCell::Close() noexcept
{
    Node* node = node_;
    if (!node)
        return;
    node_ = nullptr;
    // Other handles still hold the cell, so it stays with its content.
    if (--node->Opens > 0)
        return;
    *node->Link = node->Next;
    // The successor's back pointer now points where this node's pointed.
    if (node->Next)
        node->Next->Link = node->Link;
    // The content release runs before the block is freed, so it can still read the record to find
    // the arrays it owns.
    if (node->Release_Content)
        node->Release_Content(node->Data);
    std::free(node->Data);
    std::free(node->Name);
    std::free(node);
}

void SharedCell::SetContentRelease(void (*Release)(void* Data)) noexcept
{
    if (node_)
        node_->Release_Content = Release;
}

void* SharedCell::Data() const noexcept
{
    return node_ ? node_->Data : nullptr;
}

std::size_t SharedCell::Size() const noexcept
{
    return node_ ? node_->Capacity : 0;
}

} // namespace qov_platform

namespace qov_cell {

bool Is_User_Database_Cell(std::string_view Name)
{
    // Exact, case-sensitive comparison against the five user-database cell names.
    return Name == qov_cell::QOV_Mem_Map_UDBase || Name == qov_cell::QOV_Mem_Map_Orbel_UDBase ||
           Name == qov_cell::QOV_Mem_Map_Vintrel || Name == qov_cell::QOV_Mem_Map_WinUDBase ||
           Name == qov_cell::QOV_Mem_Map_Ambrit;
}

const char* Store_Saved_File_Name(void* Page, std::size_t Page_Size, const std::string& Name)
{
    // 16 bytes in front keep the layout of every shared text: the count in the
    // four bytes before the first character.
    constexpr std::size_t header = 16;
    // Rejects a missing page, a page too small to reach past the header, and names whose length
    // plus terminator would not fit the signed 32-bit count.
    if (!Page || Page_Size <= Saved_Name_Offset + header || Name.size() > 0x7ffffffe)
        return nullptr;
    // The name and its zero must fit between the text start and the page end. With a 4096-byte
    // page the text starts at 2064, so a name may be at most 2031 bytes.
    if (Name.size() + 1 > Page_Size - Saved_Name_Offset - header)
        return nullptr;
    char* text = static_cast<char*>(Page) + Saved_Name_Offset + header;
    const int32_t length = static_cast<int32_t>(Name.size());
    // The count goes into the four bytes just before the text, inside the 16-byte header.
    std::memcpy(text - 4, &length, 4);
    std::memcpy(text, Name.data(), Name.size());
    text[Name.size()] = '\0';
    return text;
}

std::string Saved_File_Name(const char* Source_Name)
{
    // strnlen caps the read at one page, so a source with no zero in its first 4096 bytes yields
    // only those 4096 characters.
    return Source_Name ? std::string(Source_Name, strnlen(Source_Name, qov_platform::kCellGranularity)) : std::string();
}

} // namespace qov_cell
