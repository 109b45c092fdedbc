// Memory for the finder's large tables. A table's pages are new to the process
// the first time it is written, and each fresh page costs a fault, which on a
// busy or virtual machine can take longer than the counting itself. So blocks
// from kMappedFrom up come straight from the system, aligned to and marked
// for 2 MB pages where the system offers them (one fault then maps 2 MB, not
// 4 KB), and a few blocks given back are kept for the next search instead of
// going back to the system, so a repeated search finds its pages in place.
// Smaller blocks come from malloc.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace qov_finder {

inline constexpr std::size_t kMappedFrom = std::size_t{128} << 10;
// What the kept blocks may hold at most, all together.
inline constexpr std::size_t kSpareLimit = std::size_t{32} << 20;

class TableBlock {
public:
    TableBlock() = default;
    ~TableBlock() { Release(); }
    TableBlock(const TableBlock&) = delete;
    TableBlock& operator=(const TableBlock&) = delete;

    // At least `bytes`, zero-filled when asked; the block held before is given
    // back first. False when the memory cannot be had (the block is then empty).
    bool Allocate(std::size_t bytes, bool zeroed);
    // At least `bytes`, keeping what the block holds; a mapped block grows in
    // place or moves without a copy. False when the memory cannot be had (the
    // block is then as it was).
    bool Grow(std::size_t bytes);
    // Keeps the first `bytes` and gives back what lies beyond (at 2 MB steps
    // for a mapped block); 0 gives the whole block back.
    void Shrink(std::size_t bytes);
    // Gives the block back: kept for the next table when there is room.
    void Release();

    void* Data() const { return data_; }
    std::size_t Bytes() const { return bytes_; }
    bool Mapped() const { return mapped_ != 0; }

private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;  // asked for
    std::size_t mapped_ = 0; // length of the mapping; 0 for a malloc'ed block
};

// The same memory, unzeroed, for arrays that know their size when they give
// it back (TableAllocator).
void* AllocateTable(std::size_t bytes);
void FreeTable(void* data, std::size_t bytes) noexcept;

// For the finder's own growing arrays.
template <class T>
struct TableAllocator {
    using value_type = T;

    TableAllocator() noexcept = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void* data = AllocateTable(n * sizeof(T));
        if (!data)
            throw std::bad_alloc();
        return static_cast<T*>(data);
    }
    void deallocate(T* data, std::size_t n) noexcept { FreeTable(data, n * sizeof(T)); }

    friend bool operator==(const TableAllocator&, const TableAllocator&) noexcept { return true; }
};

// The bytes of the blocks kept for reuse; and giving them back to the system
// now (they also go when the library is unloaded or the program ends).
std::size_t SpareTableBytes();
void DropSpareTables();

} // namespace qov_finder
