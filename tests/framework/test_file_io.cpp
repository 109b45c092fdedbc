// The crash-safe writers say why a write failed, in the system's words, and
// keep the old file whatever the reason.
#include "framework/file_io.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// One way to make a write fail. what names the case for SCOPED_TRACE, and target prepares the trap
// and returns the path to write. size_limit caps the process's file size, with 0 for no cap.
// reason is the exact system message the writers must report.
struct Failing_Write {
    const char* what;
    std::function<std::string()> target; // makes the trap, gives the file's name
    std::size_t size_limit;              // 0: none
    const char* reason;
};

// Builds a fresh list on each call, so each test sets up its own traps. The third case fills the
// file with three bytes first, so keeping the old file is visible. Its 64-byte limit is far below
// the 4096 bytes written.
std::vector<Failing_Write> failingWrites()
{
    return {
        {"a folder that does not exist", [] { return qov_test::TempPath("file_io_no_folder/out.bin"); }, 0,
         "No such file or directory"},
        {"a folder where the file should be",
         [] {
             const std::string path = qov_test::TempPath("file_io_folder.bin");
             // Puts a folder, with something inside it, at the file's own path, so the path cannot
             // be replaced by a file.
             std::filesystem::create_directories(path + "/inside");
             return path;
         },
         0, "Is a directory"},
        {"a disk that takes no more",
         [] {
             const std::string path = qov_test::TempPath("file_io_full.bin");
             std::ofstream(path, std::ios::binary) << "old";
             return path;
         },
         64, "File too large"},
    };
}

// 4096 bytes: a whole multiple of the 512-byte pieces, and well over the 64-byte limit.
Bytes content()
{
    return Bytes(4096, 0x5a);
}

Bytes readBack(const std::string& path)
{
    Bytes b;
    qov_file::ReadAll(path, b);
    return b;
}

TEST(FileIo, AFailedWholeWriteSaysWhyAndKeepsTheOldFile)
{
    for (const Failing_Write& c : failingWrites()) {
        SCOPED_TRACE(c.what);
        const std::string path = c.target();
        const Bytes before = readBack(path);
        const Bytes data = content();
        // Filled beforehand so the test shows that a failure replaces the text rather than leaving
        // it.
        std::string reason = "left from before";
        bool written;
        {
            // A zero cap becomes RLIM_INFINITY. The braces end the limit object before the file is
            // read back.
            const qov_test::File_Size_Limit limit(c.size_limit ? c.size_limit : RLIM_INFINITY);
            written = qov_file::WriteAtomically(path, data.data(), data.size(), reason);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(readBack(path), before);
    }
}

TEST(FileIo, AFailedPieceByPieceWriteSaysWhyAndKeepsTheOldFile)
{
    for (const Failing_Write& c : failingWrites()) {
        SCOPED_TRACE(c.what);
        const std::string path = c.target();
        const Bytes before = readBack(path);
        const Bytes data = content();
        bool committed;
        std::string reason;
        {
            const qov_test::File_Size_Limit limit(c.size_limit ? c.size_limit : RLIM_INFINITY);
            qov_file::AtomicWriter writer(path);
            // Eight pieces of 512 bytes. Only Commit's result is checked for the failure, and
            // Error gives its reason afterwards.
            for (std::size_t at = 0; at < data.size(); at += 512)
                writer.Write(data.data() + at, 512);
            committed = writer.Commit();
            reason = writer.Error();
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(readBack(path), before);
    }
}

TEST(FileIo, AWriteThatWorkedHasNoReason)
{
    const std::string path = qov_test::TempPath("file_io_good.bin");
    const Bytes data = content();
    std::string reason = "left from before";
    ASSERT_TRUE(qov_file::WriteAtomically(path, data.data(), data.size(), reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(readBack(path), data);

    // Rewriting the same 4096-byte file with 10 bytes checks that a commit replaces the file
    // whole: its size must drop to 10.
    qov_file::AtomicWriter writer(path);
    writer.Write(data.data(), 10);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(writer.Error(), "");
    EXPECT_EQ(readBack(path).size(), 10u);
}

} // namespace
