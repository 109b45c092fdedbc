// Entry files whose entries hold numbers the game cannot play: the checker
// reads them by the editor's rule, checks the rest and names what it left out.
#include "modules/winnings/engine/winnings_check.h"
#include "tests/modules/winnings/winnings_test_support.h"

#include <gtest/gtest.h>

using namespace qov_winnings;
using namespace winnings_test;

namespace {

// GameWithDraw adds one draw on "01/02/2020" to the bonus game. The draw has main numbers 5, 1, 6,
// 3, 2, 4, bonus 7 and six prize amounts, so every check in this file runs against draw index 0.
TQOV_Lotto GameWithDraw()
{
    TQOV_Lotto db = MakeBonusGame();
    AddDraw(db, "01/02/2020", {{5, 1, 6, 3, 2, 4}, {7}}, {{1000000, 48000.5, 1450.25, 48.75, 9.5, 77}});
    return db;
}

// winningTypes checks all loaded files against draw 0 alone and returns each result row's
// Winning_Type in row order. An entry that wins nothing produces no row, so the list holds only
// the winners.
std::vector<std::string> winningTypes(const TQOV_Lotto& db, const Loaded_Files& files)
{
    const int32_t indexes[] = {0};
    Check_Result r;
    Check_Winnings(db, files, indexes, 1, r);
    std::vector<std::string> types;
    for (const Winning_Row& row : r.Rows)
        types.push_back(Result_Row_Texts(db, files, row).Winning_Type);
    return types;
}

} // namespace

TEST(WinningsDamagedEntries, NumbersOutsideTheSetOrTwiceAreLeftOutAndNamed)
{
    const TQOV_Lotto db = GameWithDraw();
    // Each bad entry would win "Match 5" or more on its good numbers.
    const std::string qd5 = SaveEntries(db, "bad_numbers.qd5",
                                        {{{1, 2, 3, 4, 5, 7}},
                                         {{1, 2, 3, 4, 5, 65}},
                                         {{130, 1, 2, 3, 4, 5}},
                                         {{1, 2, 3, 4, 5, 5}},
                                         {{1, 2, 3, 4, 5, 8}}});
    // File_Entry_Count reports what the file lists, 5, before any entry is judged; the left-out
    // entries only disappear once the file is read.
    int32_t listed = 0;
    ASSERT_TRUE(File_Entry_Count(qd5, listed));
    ASSERT_EQ(listed, 5) << "the file holds all five";
    // The 20..25 records match nothing in the draw. Record 2 holds a 0, so it is the one the qd3
    // file loses.
    std::vector<Numbers> records(3, Numbers{20, 21, 22, 23, 24, 25});
    records[1] = {1, 2, 3, 4, 6, 0};
    const std::string qd3 = WriteQD3("bad_numbers.qd3", records);

    // Record 0 of the loaded files is the drag-and-drop one, so the qd5 is files[1] and the qd3 is
    // files[2].
    Loaded_Files files = Load_Checked_Files(db, {Group("ALL", {qd5, qd3})});
    QOV_Winnings_Display_FrameWork totals;
    const File_Problems problems = Read_Loaded_Files(db, files, totals);
    EXPECT_FALSE(problems.Empty());
    // The total is 4: three left out of the qd5 and one out of the qd3.
    EXPECT_EQ(problems.Left_Out_Count, 4);
    EXPECT_EQ(File_Problems_Message(problems), "Entries with unusable numbers were left out:\r\r" + qd5 +
                                                   "\r"
                                                   "Entry 2, Pick: 65 is not a number from 1 to 49.\r"
                                                   "Entry 3, Pick: 130 is not a number from 1 to 49.\r"
                                                   "Entry 4, Pick: 5 is there twice.\r"
                                                   "\r" +
                                                   qd3 + "\rEntry 2, Pick: 0 is not a number from 1 to 49.\r");
    // Each file keeps only its good entries: 2 of 5 in the qd5, and 2 of 3 in the qd3.
    ASSERT_EQ(files[1].User_Database->Entries.Length(), 2);
    EXPECT_EQ(files[2].User_Database->Entries.Length(), 2);
    // Entry_Total follows the last file read, here the qd3 with its two kept entries, not the sum
    // over both files.
    EXPECT_EQ(totals.Entry_Total, 2);
    EXPECT_EQ(winningTypes(db, files), (std::vector<std::string>{"Match 5 + Bonus", "Match 5"}))
        << "only the good entries are checked";

    // A saved file read again is held to the same rule.
    int32_t count = 0;
    File_Problems again;
    // Reloading the qd5 alone counts only its own problems: 2 entries kept and 3 left out. The
    // qd3's entry is not counted again.
    ASSERT_TRUE(Reload_Saved_File(db, files, qd5, count, again));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(again.Left_Out_Count, 3);
}

TEST(WinningsDamagedEntries, TenAreNamedTheRestCountedBesideTheFilesThatFailed)
{
    const TQOV_Lotto db = GameWithDraw();
    std::vector<std::vector<Numbers>> entries;
    for (int e = 0; e < 14; ++e)
        entries.push_back({{1, 2, 3, 4, 5, 50 + e}});
    // Fourteen entries end in 50..63, which are all out of range, and a fifteenth good entry
    // follows them.
    entries.push_back({{10, 11, 12, 13, 14, 15}});
    const std::string qd5 = SaveEntries(db, "many_bad.qd5", entries);
    // Nothing is ever written to this path, so reading it fails.
    const std::string missing = qov_test::TempPath("missing_entries.qd5");

    Loaded_Files files = Load_Checked_Files(db, {Group("ALL", {missing, qd5})});
    QOV_Winnings_Display_FrameWork totals;
    const File_Problems problems = Read_Loaded_Files(db, files, totals);
    const std::string message = File_Problems_Message(problems);
    // An rfind from position 0 that returns 0 checks a prefix. Unreadable files are named first,
    // then three "\r" separate them from the left-out entries.
    EXPECT_EQ(message.rfind("Error while loading database file(s):\r" + missing +
                                "\r\r\r"
                                "Entries with unusable numbers were left out:\r\r" +
                                qd5 +
                                "\r"
                                "Entry 1, Pick: 50 is not a number from 1 to 49.\r",
                            0),
              0u)
        << message;
    // Entry 10 ends in 50 + 9 = 59. After ten named entries, the remaining 14 - 10 = 4 are only
    // counted.
    EXPECT_NE(message.find("Entry 10, Pick: 59 is not a number from 1 to 49.\rand 4 more.\r"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("Entry 11,"), std::string::npos);
    // The count still covers all fourteen, although only ten are named.
    EXPECT_EQ(problems.Left_Out_Count, 14);
    // The missing file takes index 1, so the qd5 is files[2]; only its entry starting with 10
    // remains.
    ASSERT_EQ(files[2].User_Database->Entries.Length(), 1);
    EXPECT_EQ(files[2].User_Database->Entries[0].Numbers[0][0], 10);
}
