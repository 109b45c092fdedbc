// Named cells and messages across separately built libraries, each carrying its
// own copy of the platform layer, and the library loader itself.
#include "platform/qov_cells.h"
#include "platform/qov_library.h"
#include "platform/qov_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace qov_platform;

namespace {

// Holds one loaded test library and the addresses of its exported functions, which load binds by
// name.
struct Module {
    LibraryHandle Library = 0;
    const char* (*Name)() = nullptr;
    bool (*HasTable)() = nullptr;
    void* (*OpenCell)(const char*, std::size_t) = nullptr;
    std::size_t (*CellSize)() = nullptr;
    void (*CloseCell)() = nullptr;
    bool (*Post)(WindowHandle, uint32_t, WParam) = nullptr;
    LResult (*Send)(WindowHandle, uint32_t, WParam) = nullptr;

    // ASSERT_NE inside this void helper returns only from bind, so load goes on binding the rest;
    // SetUp wraps load in ASSERT_NO_FATAL_FAILURE to stop the test.
    template <typename F>
    void bind(F& f, const char* name)
    {
        f = reinterpret_cast<F>(GetProcAddress(Library, name));
        ASSERT_NE(f, nullptr) << name;
    }
    void load(const char* path)
    {
        // A zero handle means the load failed, and the assert stops load before any lookup,
        // showing the loader's error text.
        Library = LoadLibrary(path);
        ASSERT_NE(Library, 0u) << LastLibraryError();
        bind(Name, "Module_Name");
        bind(HasTable, "Module_Has_Table");
        bind(OpenCell, "Module_Open_Cell");
        bind(CellSize, "Module_Cell_Size");
        bind(CloseCell, "Module_Close_Cell");
        bind(Post, "Module_Post");
        bind(Send, "Module_Send");
    }
    // CloseCell runs while the library is still loaded. Resetting Library makes a second unload do
    // nothing, as when a test unloads a module and TearDown runs afterwards.
    void unload()
    {
        if (Library) {
            CloseCell();
            EXPECT_TRUE(FreeLibrary(Library));
            Library = 0;
        }
    }
};

// Checks byte by byte and returns true when size is 0.
bool allZero(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

class TwoModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If A fails to load, SetUp stops before loading B; TearDown still unloads both, and
        // unload skips any module without a handle.
        ASSERT_NO_FATAL_FAILURE(a_.load(QOV_TEST_MODULE_A));
        ASSERT_NO_FATAL_FAILURE(b_.load(QOV_TEST_MODULE_B));
    }
    void TearDown() override
    {
        a_.unload();
        b_.unload();
    }
    Module a_;
    Module b_;
};

TEST_F(TwoModules, EachLibraryKeepsItsOwnSymbols)
{
    EXPECT_STREQ(a_.Name(), "a");
    EXPECT_STREQ(b_.Name(), "b");
    // Different addresses for the same export show that each library carries its own copy of the
    // layer's code.
    EXPECT_NE(reinterpret_cast<void*>(a_.OpenCell), reinterpret_cast<void*>(b_.OpenCell));
    EXPECT_TRUE(a_.HasTable()) << "a module finds the host's table through the application";
    EXPECT_TRUE(b_.HasTable());
}

TEST_F(TwoModules, ACellOpenedByNameIsTheSameZeroFilledMemoryInEveryLibrary)
{
    // Eighty bytes are ten 8-byte values, so the write at offset 72 below falls in the last slot
    // and reads back as element 9 of uint64_t[10].
    constexpr std::size_t kSize = 80; // a record of the 64-bit layout, not four bytes
    void* inA = a_.OpenCell("Test_Shared_Cell", kSize);
    ASSERT_NE(inA, nullptr);
    // The cell may be larger than requested, so the zero check covers the whole reported size.
    EXPECT_GE(a_.CellSize(), kSize);
    EXPECT_TRUE(allZero(inA, a_.CellSize()));

    void* inB = b_.OpenCell("Test_Shared_Cell", kSize);
    EXPECT_EQ(inB, inA);
    SharedCell here; // the host's own copy
    // Opening with fewer bytes than the cell holds still maps the same memory.
    ASSERT_TRUE(here.Open("Test_Shared_Cell", sizeof(uint64_t)));
    EXPECT_EQ(here.Data(), inA);

    const uint64_t written = 0x1122334455667788u;
    std::memcpy(static_cast<char*>(inA) + 72, &written, sizeof written);
    uint64_t read = 0;
    std::memcpy(&read, static_cast<char*>(inB) + 72, sizeof read);
    EXPECT_EQ(read, written);
    ASSERT_NE(here.As<uint64_t[10]>(), nullptr);
    EXPECT_EQ((*here.As<uint64_t[10]>())[9], written);

    // Each module holds a single cell handle, so this open moves b off the shared cell while a
    // keeps holding it.
    void* other = b_.OpenCell("Test_Other_Cell", kSize); // b's handle moves to another cell
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, inA);
    EXPECT_TRUE(allZero(other, kSize));
}

TEST_F(TwoModules, TheLastCloseFreesTheCell)
{
    void* inA = a_.OpenCell("Test_Freed_Cell", 40);
    ASSERT_NE(b_.OpenCell("Test_Freed_Cell", 40), nullptr);
    std::memset(inA, 0xAB, 40);

    // After a closes, b and the probe still hold the cell, so the 0xAB bytes survive.
    a_.CloseCell();
    SharedCell probe;
    ASSERT_TRUE(probe.Open("Test_Freed_Cell", 40));
    EXPECT_EQ(static_cast<unsigned char*>(probe.Data())[39], 0xAB) << "still held by b and by the probe";
    probe.Close();
    b_.CloseCell();

    // By now a, b and the probe have all closed, so this open gets a fresh cell.
    void* again = a_.OpenCell("Test_Freed_Cell", 40);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(allZero(again, 40)) << "a cell no one holds starts from zeros";
}

TEST(SharedCells, OpeningFailsForBadRequests)
{
    SharedCell cell;
    // An empty name and a zero size are both refused and leave the handle closed, with null data.
    EXPECT_FALSE(cell.Open("", 8));
    EXPECT_FALSE(cell.Open("Test_Zero_Size", 0));
    EXPECT_FALSE(cell.IsOpen());
    EXPECT_EQ(cell.Data(), nullptr);

    ASSERT_TRUE(cell.Open("Test_Sized_Cell", 40));
    SharedCell same;
    // Opening at exactly the cell's size succeeds and one byte more fails; As likewise returns
    // null for a type larger than one granule.
    EXPECT_TRUE(same.Open("Test_Sized_Cell", cell.Size())) << "any size up to the cell's own";
    SharedCell larger;
    EXPECT_FALSE(larger.Open("Test_Sized_Cell", cell.Size() + 1));
    EXPECT_EQ(same.As<char[kCellGranularity + 1]>(), nullptr);

    SharedCell otherCase; // names are exact
    ASSERT_TRUE(otherCase.Open("test_sized_cell", 40));
    EXPECT_NE(otherCase.Data(), cell.Data());
}

TEST(SharedCells, AMovedHandleKeepsTheCellOpen)
{
    SharedCell first;
    ASSERT_TRUE(first.Open("Test_Moved_Cell", 8));
    *first.As<uint64_t>() = 77;
    // Moving empties first, but the cell stays alive in moved, so a new open still reads 77.
    SharedCell moved(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    SharedCell check;
    ASSERT_TRUE(check.Open("Test_Moved_Cell", 8));
    EXPECT_EQ(*check.As<uint64_t>(), 77u);
}

TEST_F(TwoModules, MessagesCrossLibraries)
{
    QWidget window;
    std::vector<MessageRecord> got;
    auto* dispatch = new MessageDispatcher(&window);
    // The handler records every message from 0 to 0xFFFF and returns wParam + 1, so a Send with 4
    // yields 5.
    dispatch->OnRange(0, 0xFFFF, [&](const MessageRecord& r) {
        got.push_back(r);
        return LResult(r.wParam + 1);
    });
    EXPECT_EQ(a_.Send(HandleOf(&window), WM_DRAGDROP_RESIZE, 4), 5);
    // Send is handled at once and becomes got[0]; the Post waits in the queue until
    // sendPostedEvents and becomes got[1]. Posting to handle 0 fails and adds nothing.
    EXPECT_TRUE(b_.Post(HandleOf(&window), WM_DROP_DATA, 0));
    EXPECT_FALSE(b_.Post(0, WM_DROP_DATA, 0));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].Message, WM_DROP_DATA);
}

// A module may post and then be freed before the loop takes the message; the
// queued event must not depend on the freed library's code.
TEST_F(TwoModules, AMessageQueuedByAFreedModuleIsStillDelivered)
{
    QWidget window;
    int got = 0;
    auto* dispatch = new MessageDispatcher(&window);
    dispatch->On(WM_NORMAL_CURSOR, [&](const MessageRecord&) {
        ++got;
        return LResult(1);
    });
    ASSERT_TRUE(a_.Post(HandleOf(&window), WM_NORMAL_CURSOR, 0));
    a_.unload();
    // RTLD_NOLOAD returns a handle only if the library is still mapped; that handle adds a
    // reference, so it is closed right away.
    void* still = ::dlopen(QOV_TEST_MODULE_A, RTLD_NOW | RTLD_NOLOAD);
    if (still)
        ::dlclose(still);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(got, 1);
    // Delivery is checked first, so the count is verified even when the library stayed mapped.
    EXPECT_EQ(still, nullptr) << "the module stayed mapped, so this run proved less than it should";
}

TEST(Libraries, FailuresGiveNoHandle)
{
    // Every failure gives a zero handle or false, and a failed load leaves error text.
    EXPECT_EQ(LoadLibrary(""), 0u);
    EXPECT_EQ(LoadLibrary("/nonexistent/folder/module.so"), 0u);
    EXPECT_FALSE(LastLibraryError().empty());
    EXPECT_EQ(GetProcAddress(0, "Module_Name"), nullptr);
    EXPECT_FALSE(FreeLibrary(0));

    const LibraryHandle a = LoadLibrary(QOV_TEST_MODULE_A);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(GetProcAddress(a, "Plugin_Data"), nullptr);
    // A exports its Module_ functions, but neither of these names can be looked up.
    EXPECT_EQ(GetProcAddress(a, "FindSharedTable"), nullptr) << "the layer's own symbols stay hidden";
    EXPECT_TRUE(FreeLibrary(a));
}

TEST(Libraries, ARelativePathIsTakenAgainstTheCurrentFolderOnly)
{
    const QString saved = QDir::currentPath();
    const QFileInfo module(QStringLiteral(QOV_TEST_MODULE_A));
    // Moving into the module's folder lets a bare file name resolve; the old folder is restored
    // before any check runs.
    ASSERT_TRUE(QDir::setCurrent(module.absolutePath()));
    const LibraryHandle byName = LoadLibrary(module.fileName().toStdString());
    // A system library by bare name is not searched for.
    const LibraryHandle system = LoadLibrary("libc.so.6");
    QDir::setCurrent(saved);
    EXPECT_NE(byName, 0u) << LastLibraryError();
    EXPECT_EQ(system, 0u);
    // Handles are freed only when nonzero, since FreeLibrary(0) returns false.
    if (byName)
        FreeLibrary(byName);
    if (system)
        FreeLibrary(system);
}

} // namespace
