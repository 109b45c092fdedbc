// A draw database that cannot be read says which record and what is wrong.
#include "framework/file_io.h"
#include "framework/lotto_load.h"
#include "tests/support/lotto_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The builder's 6-of-49 game (no payouts) with machines and ball sets and
// `draws` draws, as bytes; HeaderSize is what the header takes.
Bytes databaseBytes(int draws, std::size_t& HeaderSize)
{
    TQOV_Lotto db;
    qov_test::MakeBuilderDatabase(db);
    db.Has_Machine_BallSet = true;
    const std::string path = qov_test::TempPath("reason_source.qvx");
    std::string location;
    db.File_Name = path;
    EXPECT_TRUE(db.SaveToFile(location));
    Bytes empty;
    EXPECT_TRUE(qov_file::ReadAll(path, empty));
    // The first save has no draws, so its size less the 4-byte draw count is the header: for the
    // builder's game, 382 − 4 = 378.
    HeaderSize = empty.size() - 4;
    for (int d = 0; d < draws; ++d)
        qov_test::AppendDraw(db, d + 1);
    // The second save rewrites the same path with the draws added.
    EXPECT_TRUE(db.SaveToFile(location));
    Bytes b;
    EXPECT_TRUE(qov_file::ReadAll(path, b));
    return b;
}

std::string readReason(const Bytes& b, bool HeaderOnly, bool& Ok)
{
    const std::string path = qov_test::TempPath("reason.qvx");
    {
        // Scoped so the stream is closed and flushed before the loader opens the file.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    TQOV_Lotto db;
    db.File_Name = path;
    // reason starts non-empty to show that a good read clears it.
    std::string location, reason = "left from before";
    Ok = qov_lotto::Load_From_File(db, HeaderOnly, location, reason);
    return reason;
}

} // namespace

TEST(DrawDatabaseReason, AFailedReadNamesTheRecordAndWhatIsWrong)
{
    std::size_t header = 0;
    const Bytes whole = databaseBytes(5, header);
    ASSERT_EQ(header, 378u) << "the builder's game";
    // Five draws of 11 + 4 + 6 bytes each follow the 4-byte count before the machines: 378 + 4 +
    // 105 = 487.
    const std::size_t machines = header + 4 + 5 * (11 + 4 + 6); // where the machines begin
    ASSERT_EQ(whole.size(), machines + 5 * 32) << "no payouts or text cells";
    // Traced through the header: the title and kind take 41 bytes each, then one sub-kind byte,
    // the 4-byte main-set count, one grid byte, the 67-byte main set, the text-grid byte, seven
    // weekday bytes, the game count and the 21-byte game title, giving 188.
    constexpr std::size_t kDivisions = 41 + 41 + 1 + 4 + 1 + 67 + 1 + 7 + 4 + 21; // of game 1
    int32_t divisions = 0;
    std::memcpy(&divisions, whole.data() + kDivisions, 4);
    ASSERT_EQ(divisions, 2);

    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Damage;
        bool Header_Only;
        std::string Reason;
    };
    auto cut = [](std::size_t size) { return [size](Bytes& b) { b.resize(size); }; };
    auto count = [](std::size_t at, int32_t value) {
        return [at, value](Bytes& b) { std::memcpy(b.data() + at, &value, 4); };
    };
    const std::string size = std::to_string(whole.size());
    const std::string more = "its count is more than the rest of the file can hold (it is ";
    // A cut in the numbers is reported at the draw count, because the count is checked against
    // what remains before any draw is read. A cut at machines + 32 × 2 + 20 lands 20 bytes into
    // the third 32-byte machine block, leaving machines + 84 bytes.
    const Case cases[] = {
        {"cut in the title", cut(20), false, "The title or kind: the file ends there (it is 20 bytes long)."},
        {"too many main sets", count(41 + 41 + 1, 1000), true,
         "The number of main sets: " + more + size + " bytes long)."},
        {"too many divisions", count(kDivisions, 1000), true, "Game 1 of 1: " + more + size + " bytes long)."},
        {"cut in the draw count", cut(header + 2), false,
         "The number of draws: the file ends there (it is 380 bytes long)."},
        {"a negative draw count", count(header, -3), false, "The number of draws: its count is negative."},
        {"cut in the numbers", cut(machines - 3), false,
         "The number of draws: " + more + std::to_string(machines - 3) + " bytes long)."},
        {"cut in the machines of draw 3", cut(machines + 32 * 2 + 20), false,
         "Draw 3 of 5, its machine and ball set: the file ends there (it is " + std::to_string(machines + 84) +
             " bytes long)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes b = whole;
        c.Damage(b);
        bool ok = true;
        EXPECT_EQ(readReason(b, c.Header_Only, ok), c.Reason);
        EXPECT_FALSE(ok);
    }

    bool ok = false;
    EXPECT_EQ(readReason(whole, false, ok), "") << "a good read leaves no reason";
    EXPECT_TRUE(ok);
    // The header alone, without even the draw count, is enough for a header-only read.
    EXPECT_EQ(readReason(Bytes(whole.begin(), whole.begin() + static_cast<long>(header)), true, ok), "");
    EXPECT_TRUE(ok) << "a header-only read needs no draws";
}

TEST(DrawDatabaseReason, AMissingOrUnreadableFileSaysSo)
{
    TQOV_Lotto db;
    db.File_Name = qov_test::TempPath("reason_never_written.qvx");
    // Removed first so the path surely does not exist.
    std::remove(db.File_Name.Str().c_str());
    std::string location, reason;
    EXPECT_FALSE(qov_lotto::Load_From_File(db, false, location, reason));
    EXPECT_EQ(reason, "The file does not exist.");

    // A folder is no file to read.
    const std::string folder = qov_test::TempPath("reason_folder.qvx");
    ::mkdir(folder.c_str(), 0700);
    db.File_Name = folder;
    EXPECT_FALSE(qov_lotto::Load_From_File(db, false, location, reason));
    // Only the start of the message is compared.
    EXPECT_EQ(reason.rfind("The file cannot be read", 0), 0u) << reason;
    ::rmdir(folder.c_str());
}
