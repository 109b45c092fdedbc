// The memory of the finder's large tables: blocks kept for the next table
// come back as a new one would (zero-filled when asked), a block shrinks in
// place, and what is kept stays within its limit.
#include "modules/shared/finder/table_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace qov_finder;

namespace {

bool allZero(const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::all_of(p, p + bytes, [](unsigned char c) { return c == 0; });
}

} // namespace

TEST(TableMemory, AKeptBlockComesBackZeroFilledWhenAskedAndAsLeftWhenNot)
{
    DropSpareTables();
    constexpr std::size_t bytes = std::size_t{3} << 20;
    for (const std::size_t size : {kMappedFrom / 2, bytes}) {
        SCOPED_TRACE(size);
        TableBlock block;
        ASSERT_TRUE(block.Allocate(size, true));
        ASSERT_NE(block.Data(), nullptr);
        EXPECT_TRUE(allZero(block.Data(), size));
        std::memset(block.Data(), 0xAB, size);
        block.Release();
        EXPECT_EQ(block.Data(), nullptr);
        // A large block is kept for the next table; a small one goes to malloc.
        EXPECT_EQ(SpareTableBytes() > 0, size >= kMappedFrom);
        ASSERT_TRUE(block.Allocate(size, true));
        EXPECT_EQ(SpareTableBytes(), 0u) << "the kept block is taken";
        EXPECT_TRUE(allZero(block.Data(), size));
    }
    // Unzeroed: a kept block is handed out as it is, every byte writable.
    TableBlock first;
    ASSERT_TRUE(first.Allocate(bytes, false));
    std::memset(first.Data(), 0x5A, bytes);
    first.Release();
    TableBlock next;
    ASSERT_TRUE(next.Allocate(bytes - 100, false));
    EXPECT_EQ(SpareTableBytes(), 0u);
    std::memset(next.Data(), 1, bytes - 100);
    EXPECT_EQ(static_cast<unsigned char*>(next.Data())[bytes - 101], 1);
}

TEST(TableMemory, ShrinkingKeepsTheFirstBytes)
{
    DropSpareTables();
    for (const std::size_t size : {kMappedFrom / 2, std::size_t{9} << 20}) {
        SCOPED_TRACE(size);
        TableBlock block;
        ASSERT_TRUE(block.Allocate(size, false));
        auto* bytes = static_cast<unsigned char*>(block.Data());
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7);
        const std::size_t kept = size / 3 + 5;
        block.Shrink(kept);
        ASSERT_EQ(block.Bytes(), kept);
        bytes = static_cast<unsigned char*>(block.Data());
        bool same = true;
        for (std::size_t i = 0; i < kept; ++i)
            same = same && bytes[i] == static_cast<unsigned char>(i * 7);
        EXPECT_TRUE(same);
        block.Shrink(0);
        EXPECT_EQ(block.Data(), nullptr);
    }
}

TEST(TableMemory, WhatIsKeptStaysWithinItsLimit)
{
    DropSpareTables();
    {
        std::vector<TableBlock> blocks(8);
        for (TableBlock& b : blocks)
            ASSERT_TRUE(b.Allocate(std::size_t{6} << 20, true));
    } // all given back at once
    EXPECT_GT(SpareTableBytes(), 0u);
    EXPECT_LE(SpareTableBytes(), kSpareLimit);
    // Larger than the limit: given back to the system at once.
    DropSpareTables();
    {
        TableBlock huge;
        ASSERT_TRUE(huge.Allocate(kSpareLimit + 1, true));
    }
    EXPECT_EQ(SpareTableBytes(), 0u);
}

TEST(TableMemory, AnArrayGrowsThroughSmallAndLargeBlocksKeepingItsElements)
{
    DropSpareTables();
    std::vector<int32_t, TableAllocator<int32_t>> values;
    for (int32_t i = 0; i < 1'000'000; ++i)
        values.push_back(i * 3);
    bool same = true;
    for (int32_t i = 0; i < 1'000'000; ++i)
        same = same && values[static_cast<std::size_t>(i)] == i * 3;
    EXPECT_TRUE(same);
    const std::size_t capacity = values.capacity();
    decltype(values)().swap(values);
    EXPECT_GT(SpareTableBytes(), 0u) << "the large blocks are kept";
    // An array of the same room takes its block back.
    const std::size_t before = SpareTableBytes();
    values.reserve(capacity);
    EXPECT_LT(SpareTableBytes(), before);
}
