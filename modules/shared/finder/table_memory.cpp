#include "modules/shared/finder/table_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace qov_finder {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr int kSpareBlocks = 8;

struct Block {
    void* data = nullptr;
    std::size_t mapped = 0;
};

// The kept blocks, shared by every finder of this library's copy; blocks are
// given back on whichever thread frees a result.
struct Spares {
    std::mutex lock;
    Block blocks[kSpareBlocks];

    ~Spares() { Drop(); }

    void Drop()
    {
        Block gone[kSpareBlocks];
        {
            std::lock_guard<std::mutex> hold(lock);
            for (int i = 0; i < kSpareBlocks; ++i) {
                gone[i] = blocks[i];
                blocks[i] = {};
            }
        }
        for (const Block& b : gone)
            if (b.data)
                munmap(b.data, b.mapped);
    }

    std::size_t Bytes()
    {
        std::lock_guard<std::mutex> hold(lock);
        std::size_t total = 0;
        for (const Block& b : blocks)
            total += b.mapped;
        return total;
    }

    // The smallest kept block of at least `mapped` bytes and not much larger,
    // so a small table does not hold on to a large block; Exact: of just that
    // length.
    Block Take(std::size_t mapped, bool exact)
    {
        std::lock_guard<std::mutex> hold(lock);
        Block* best = nullptr;
        for (Block& b : blocks)
            if (b.data && b.mapped >= mapped && b.mapped <= (exact ? mapped : 2 * mapped) &&
                (!best || b.mapped < best->mapped))
                best = &b;
        if (!best)
            return {};
        const Block taken = *best;
        *best = {};
        return taken;
    }

    // Keeps the block while there is room, else gives it (or a smaller kept
    // one, so the largest stay) back to the system.
    void Give(Block given)
    {
        Block gone = given;
        {
            std::lock_guard<std::mutex> hold(lock);
            std::size_t total = 0;
            Block* empty = nullptr;
            Block* smallest = nullptr;
            for (Block& b : blocks) {
                total += b.mapped;
                if (!b.data)
                    empty = &b;
                else if (!smallest || b.mapped < smallest->mapped)
                    smallest = &b;
            }
            if (given.mapped <= kSpareLimit) {
                if (empty && total + given.mapped <= kSpareLimit) {
                    *empty = given;
                    gone = {};
                } else if (smallest && smallest->mapped < given.mapped &&
                           total - smallest->mapped + given.mapped <= kSpareLimit) {
                    gone = *smallest;
                    *smallest = given;
                }
            }
        }
        if (gone.data)
            munmap(gone.data, gone.mapped);
    }
};

Spares& spares()
{
    static Spares kept;
    return kept;
}

// A new mapping of `mapped` bytes (a multiple of 2 MB) starting on a 2 MB
// boundary, so that the system can back all of it with 2 MB pages.
void* mapBlock(std::size_t mapped)
{
    if (mapped > std::numeric_limits<std::size_t>::max() - kHugePage)
        return nullptr;
    void* raw = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto from = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (from + kHugePage - 1) & ~static_cast<std::uintptr_t>(kHugePage - 1);
    if (start > from)
        munmap(raw, start - from);
    if (const std::size_t tail = from + mapped + kHugePage - (start + mapped))
        munmap(reinterpret_cast<void*>(start + mapped), tail);
#ifdef MADV_HUGEPAGE
    // Only advice: where the system has no such pages, 4 KB pages serve.
    madvise(reinterpret_cast<void*>(start), mapped, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

std::size_t mappingFor(std::size_t bytes)
{
    return bytes > std::numeric_limits<std::size_t>::max() - kHugePage ? 0
                                                                        : (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

bool TableBlock::Allocate(std::size_t bytes, bool zeroed)
{
    Release();
    if (bytes == 0)
        return true;
    if (bytes < kMappedFrom) {
        data_ = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
        if (!data_)
            return false;
        bytes_ = bytes;
        return true;
    }
    const std::size_t mapped = mappingFor(bytes);
    if (mapped == 0)
        return false;
    Block block = spares().Take(mapped, false);
    if (block.data) {
        // A kept block holds the last table's bytes.
        if (zeroed)
            std::memset(block.data, 0, bytes);
    } else {
        // New pages are zero.
        block = {mapBlock(mapped), mapped};
        if (!block.data)
            return false;
    }
    data_ = block.data;
    mapped_ = block.mapped;
    bytes_ = bytes;
    return true;
}

bool TableBlock::Grow(std::size_t bytes)
{
    if (bytes <= bytes_)
        return true;
    if (!data_)
        return Allocate(bytes, false);
    if (!mapped_) {
        if (bytes < kMappedFrom) {
            void* larger = std::realloc(data_, bytes);
            if (!larger)
                return false;
            data_ = larger;
            bytes_ = bytes;
            return true;
        }
        const std::size_t mapped = mappingFor(bytes);
        void* block = mapped == 0 ? nullptr : mapBlock(mapped);
        if (!block)
            return false;
        std::memcpy(block, data_, bytes_);
        std::free(data_);
        data_ = block;
        mapped_ = mapped;
        bytes_ = bytes;
        return true;
    }
    const std::size_t mapped = mappingFor(bytes);
    if (mapped == 0)
        return false;
    if (mapped > mapped_) {
        void* moved = mremap(data_, mapped_, mapped, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            return false;
#ifdef MADV_HUGEPAGE
        madvise(moved, mapped, MADV_HUGEPAGE);
#endif
        data_ = moved;
        mapped_ = mapped;
    }
    bytes_ = bytes;
    return true;
}

void TableBlock::Shrink(std::size_t bytes)
{
    if (bytes >= bytes_)
        return;
    if (bytes == 0) {
        Release();
        return;
    }
    if (!mapped_) {
        if (void* smaller = std::realloc(data_, bytes)) {
            data_ = smaller;
            bytes_ = bytes;
        }
        return;
    }
    const std::size_t mapped = mappingFor(bytes);
    if (mapped < mapped_) {
        munmap(static_cast<char*>(data_) + mapped, mapped_ - mapped);
        mapped_ = mapped;
    }
    bytes_ = bytes;
}

void TableBlock::Release()
{
    if (!data_)
        return;
    if (mapped_)
        spares().Give({data_, mapped_});
    else
        std::free(data_);
    data_ = nullptr;
    bytes_ = 0;
    mapped_ = 0;
}

void* AllocateTable(std::size_t bytes)
{
    if (bytes < kMappedFrom)
        return std::malloc(bytes == 0 ? 1 : bytes);
    const std::size_t mapped = mappingFor(bytes);
    if (mapped == 0)
        return nullptr;
    // Of the very length FreeTable works out from the size.
    const Block block = spares().Take(mapped, true);
    return block.data ? block.data : mapBlock(mapped);
}

void FreeTable(void* data, std::size_t bytes) noexcept
{
    if (!data)
        return;
    if (bytes < kMappedFrom)
        std::free(data);
    else
        spares().Give({data, mappingFor(bytes)});
}

std::size_t SpareTableBytes()
{
    return spares().Bytes();
}

void DropSpareTables()
{
    spares().Drop();
}

} // namespace qov_finder
