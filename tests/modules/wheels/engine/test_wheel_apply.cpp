/*
 * Covers wheel files from end to end: a full wheel is saved by the generator, listed with
 * LoadOrbelRows, and one row is applied with ApplySelectedOrbel, which fills a TOrbel_Current and
 * a wheel database. GenerateOrbelNumbers then turns each wheel line of positions into numbers
 * taken from the current picks and appends them to a target database. Damaged, unsuitable or
 * missing files must be refused with a message naming them, and a refusal on apply must leave the
 * current state and the wheel empty, as expectNoWheel checks. SelectRandomPicks is tested for
 * distinct ascending picks drawn within each set's range.
 */
#include "modules/wheels/engine/wheel_apply.h"

#include "framework/file_io.h"
#include "tests/modules/wheels/engine/wheel_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace qov_wheel;

namespace {

using Bytes = std::vector<unsigned char>;

// A full wheel for the picks, saved by the generator's own route.
std::string saveWheel(const TQOV_Lotto& game, const std::vector<int32_t>& picks, const std::string& name)
{
    std::string loc;
    // The same loc string goes to the constructor and later to SaveToFile.
    TQOV_User_Lotto_DBase db(game.File_Name.Str(), loc);
    // EXPECT rather than ASSERT, so the helper can still return the path.
    EXPECT_EQ(GenerateWheelIntoDatabase(db, picks).Outcome, WheelOutcome::Done);
    const std::string path = qov_test::TempPath(name);
    EXPECT_TRUE(db.SaveToFile(path, loc));
    return path;
}

Bytes readBytes(const std::string& path)
{
    Bytes b;
    EXPECT_TRUE(qov_file::ReadAll(path, b));
    return b;
}

void writeBytes(const std::string& path, const Bytes& b)
{
    // Truncating lets a shorter damaged copy fully replace a longer good file.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Header of a one-set 6-of-49 file: S, the set, E.
constexpr std::size_t kOneSetHeader = 4 + 18 + 4;

std::vector<int> numbersOf(const TQOV_User_Database_Structure& e, int32_t set)
{
    // Copies one set's numbers as ints for comparison with vector literals.
    return std::vector<int>(e.Numbers[set].begin(), e.Numbers[set].end());
}

// The state a reset or refusal must leave: no flags set, zero counts, no file name, one zero
// select and one empty pick list for each of the given number of sets, and no wheel entries.
void expectNoWheel(const TOrbel_Current& current, const TQOV_User_DBase& wheel, int32_t sets)
{
    EXPECT_FALSE(current.Is_Current);
    EXPECT_FALSE(current.Loaded);
    EXPECT_EQ(current.Generates, 0);
    EXPECT_EQ(current.Combinations, 0);
    EXPECT_TRUE(current.File_Name.empty());
    EXPECT_EQ(current.User_Selects, std::vector<int32_t>(static_cast<std::size_t>(sets), 0));
    ASSERT_EQ(current.Picks.size(), static_cast<std::size_t>(sets));
    for (const auto& p : current.Picks)
        EXPECT_TRUE(p.empty());
    EXPECT_EQ(wheel.Entries.Length(), 0);
}

} // namespace

TEST(OrbelApply, TheTwentyEightLineExample)
{
    const TQOV_Lotto& game = wheel_test::OneSetGame();
    // A full wheel of 8 picks in a 6-number game has C(8,6) = 28 lines, which is the 28 expected
    // for both Generates and Combinations.
    const std::string path = saveWheel(game, {8}, "eight.qvw");

    OrbelRows list = LoadOrbelRows(game, {path}, true);
    EXPECT_EQ(list.Message, "");
    ASSERT_EQ(list.Rows.size(), 1u);
    const Orbel_Wheels_FrameWork& row = list.Rows[0];
    EXPECT_TRUE(row.Loaded);
    EXPECT_EQ(row.Generates, 28);
    EXPECT_EQ(row.User_Selects, std::vector<int32_t>{8});
    EXPECT_EQ(row.Combinations, 28);

    std::string loc;
    TQOV_User_Lotto_DBase wheel(game.File_Name.Str(), loc);
    TOrbel_Current current;
    // Sizes the per-set vectors for a game with one user set.
    current.Reset(1);
    EXPECT_EQ(ApplySelectedOrbel(game, list.Rows, 0, current, wheel).Outcome, ApplyOutcome::Applied);
    EXPECT_TRUE(current.Is_Current);
    EXPECT_TRUE(list.Rows[0].Current);
    EXPECT_EQ(wheel.Entries.Length(), 28);
    ASSERT_EQ(current.Picks.size(), 1u);
    EXPECT_EQ(current.Picks[0].size(), 8u);
    // Selecting the row again changes nothing.
    EXPECT_EQ(ApplySelectedOrbel(game, list.Rows, 0, current, wheel).Outcome, ApplyOutcome::Unchanged);

    // Wheel lines hold positions 1..8, and position p becomes Picks[0][p - 1].
    current.Picks[0] = {3, 9, 14, 22, 31, 38, 41, 47};
    TQOV_User_Lotto_DBase target(game.File_Name.Str(), loc);
    // The target is never cleared, so the second round brings it to 56 entries.
    for (int round = 1; round <= 2; ++round) { // the same wheel applies again, appending
        const WheelResult r = GenerateOrbelNumbers(current, wheel, target);
        ASSERT_EQ(r.Outcome, WheelOutcome::Done) << r.Message;
        EXPECT_EQ(r.Lines, 28);
        ASSERT_EQ(target.Entries.Length(), 28 * round);
    }
    // The first line holds positions 1..6, the first six picks. The last line, entry 27, holds
    // positions 3..8, giving 14, 22, 31, 38, 41, 47.
    EXPECT_EQ(numbersOf(target.Entries[0], 0), (std::vector<int>{3, 9, 14, 22, 31, 38}));
    EXPECT_EQ(numbersOf(target.Entries[27], 0), (std::vector<int>{14, 22, 31, 38, 41, 47}));
    std::set<std::vector<int>> distinct;
    std::set<int32_t> offsets;
    for (int32_t e = 0; e < 28; ++e) {
        EXPECT_EQ(target.Entries[e].Label.Str(), "Orbel Generated");
        distinct.insert(numbersOf(target.Entries[e], 0));
        // Each generated entry carries the offset an added entry would get.
        EXPECT_EQ(target.Entries[e].Matrix_Offset, target.EntryMatrixOffset(e, loc)) << "entry " << e;
        offsets.insert(target.Entries[e].Matrix_Offset);
    }
    // Only the first round's 28 entries are checked: their numbers and offsets must all differ,
    // and none of the offsets may be 0.
    EXPECT_EQ(distinct.size(), 28u);
    EXPECT_EQ(offsets.size(), 28u);
    EXPECT_EQ(offsets.count(0), 0u);
}

TEST(OrbelApply, TwoSetWheelMapsEachSetOntoItsOwnPicks)
{
    const TQOV_Lotto& game = wheel_test::SampleGame();
    const std::string path = saveWheel(game, {8, 3}, "sample_8_3.qvw");
    OrbelRows list = LoadOrbelRows(game, {path}, true);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].User_Selects, (std::vector<int32_t>{8, 3}));
    // Both sets' picks shape the wheel, which gives 84 lines for picks of 8 and 3.
    EXPECT_EQ(list.Rows[0].Combinations, 84);

    std::string loc;
    TQOV_User_Lotto_DBase wheel(game.File_Name.Str(), loc);
    TOrbel_Current current;
    current.Reset(2);
    ASSERT_EQ(ApplySelectedOrbel(game, list.Rows, 0, current, wheel).Outcome, ApplyOutcome::Applied);
    current.Picks = {{2, 4, 6, 8, 10, 12, 14, 16}, {3, 5, 9}};
    TQOV_User_Lotto_DBase target(game.File_Name.Str(), loc);
    ASSERT_EQ(GenerateOrbelNumbers(current, wheel, target).Outcome, WheelOutcome::Done);
    ASSERT_EQ(target.Entries.Length(), 84);
    // An independent listing of the same wheel, as positions for each line and set, against which
    // every generated number is checked.
    const auto lines = wheel_test::BruteForceWheel(game.User_Number_Sets, {8, 3});
    for (int32_t e = 0; e < 84; ++e)
        for (int32_t s = 0; s < 2; ++s) {
            std::vector<int> expected;
            for (int p : lines[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)])
                expected.push_back(current.Picks[static_cast<std::size_t>(s)][static_cast<std::size_t>(p - 1)]);
            EXPECT_EQ(numbersOf(target.Entries[e], s), expected) << "entry " << e << " set " << s;
        }
}

TEST(OrbelApply, DamagedFilesAreRefusedWithAMessage)
{
    const TQOV_Lotto& game = wheel_test::OneSetGame();
    const Bytes good = readBytes(saveWheel(game, {8}, "good.qvw"));
    // 26 header bytes followed by 28 lines of 6 bytes makes 194, so line k begins at byte 26 + 6(k
    // - 1).
    ASSERT_EQ(good.size(), kOneSetHeader + 28 * 6);

    struct Case {
        const char* name;
        Bytes bytes;
        OrbelRead read;
        const char* heading;
    };
    Bytes zero = good;
    zero[kOneSetHeader + 6 * 5 + 2] = 0; // a position 0 in line 6
    Bytes beyond = good;
    beyond.back() = 50; // more numbers than the set has
    Bytes twice = good;
    twice[kOneSetHeader + 4] = 4; // line 1 reads 1, 2, 3, 4, 4, 6
    Bytes truncated(good.begin(), good.end() - 1);
    // Only 10 bytes remain, so the file ends inside the header.
    Bytes header(good.begin(), good.begin() + 10);
    Bytes shape = good;
    // Byte 12 falls in the set's part of the header. Changing the highest value makes the file's
    // shape differ from the game's, so it is refused as not suitable rather than as damaged.
    shape[4 + 8] = 48; // Highest_Value of the set
    // Each case gives the result ReadOrbelFile must return and the heading the list message must
    // start with. The last case keeps the good bytes under an upper-case extension, so the file
    // name is judged as well as the content.
    const Case cases[] = {
        {"zero.qvw", zero, OrbelRead::Damaged, "Damaged Orbel file(s)"},
        {"beyond.qvw", beyond, OrbelRead::Damaged, "Damaged Orbel file(s)"},
        {"twice.qvw", twice, OrbelRead::Damaged, "Damaged Orbel file(s)"},
        {"truncated.qvw", truncated, OrbelRead::ReadFailed, "Error while loading database file(s):\r"},
        {"header.qvw", header, OrbelRead::ReadFailed, "File(s) not suitable for current Lotto.\r"},
        {"shape.qvw", shape, OrbelRead::NotSuitable, "Unable to load file(s):\r"},
        {"capitals.QVW", good, OrbelRead::NotSuitable, "Unable to load file(s):\r"},
    };
    // The same temporary path saveWheel wrote to above, still holding the good wheel.
    const std::string goodPath = qov_test::TempPath("good.qvw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = qov_test::TempPath(c.name);
        writeBytes(path, c.bytes);

        std::string loc;
        TQOV_User_Lotto_DBase wheel(game.File_Name.Str(), loc);
        Orbel_Wheels_FrameWork row;
        // A failed read leaves the row unloaded, with a zero count and one zero select, and adds
        // nothing to the wheel.
        EXPECT_EQ(ReadOrbelFile(game, path, wheel, row), c.read);
        EXPECT_FALSE(row.Loaded);
        EXPECT_EQ(row.Generates, 0);
        EXPECT_EQ(row.User_Selects, std::vector<int32_t>{0});
        EXPECT_EQ(wheel.Entries.Length(), 0);

        // Added beside a good file: listed, not loaded, and named in the message.
        const OrbelRows list = LoadOrbelRows(game, {goodPath, path}, true);
        ASSERT_EQ(list.Rows.size(), 2u);
        EXPECT_TRUE(list.Rows[0].Loaded);
        EXPECT_FALSE(list.Rows[1].Loaded);
        // rfind with a start of 0 only tests whether the message begins with the heading.
        EXPECT_EQ(list.Message.rfind(c.heading, 0), 0u) << list.Message;
        EXPECT_NE(list.Message.find(path + "\r"), std::string::npos);

        if (c.bytes == good)
            continue; // only its name is wrong
        // A listed wheel whose file has since been damaged is refused when applied.
        writeBytes(path, good);
        // The second row is first loaded from good bytes, and another row is applied so that there
        // is a current wheel for the refusal to clear. The file is damaged only after that, so the
        // refusal shows the file is read again when the row is applied.
        std::vector<Orbel_Wheels_FrameWork> rows = {list.Rows[0], Orbel_Wheels_FrameWork()};
        ASSERT_EQ(ReadOrbelFile(game, path, wheel, rows[1]), OrbelRead::Loaded);
        TOrbel_Current current;
        current.Reset(1);
        ASSERT_EQ(ApplySelectedOrbel(game, rows, 0, current, wheel).Outcome, ApplyOutcome::Applied);
        writeBytes(path, c.bytes);
        const ApplyResult applied = ApplySelectedOrbel(game, rows, 1, current, wheel);
        EXPECT_EQ(applied.Outcome, ApplyOutcome::Refused);
        EXPECT_NE(applied.Message.find(path), std::string::npos);
        expectNoWheel(current, wheel, 1);
        // The refusal also clears the Current mark on the row that was applied before.
        EXPECT_FALSE(rows[0].Current);
        EXPECT_FALSE(rows[1].Current);
        EXPECT_FALSE(rows[1].Loaded);

        TQOV_User_Lotto_DBase target(game.File_Name.Str(), loc);
        // With no wheel loaded, generating is refused and the target stays empty.
        EXPECT_EQ(GenerateOrbelNumbers(current, wheel, target).Outcome, WheelOutcome::Refused);
        EXPECT_EQ(target.Entries.Length(), 0);
    }
}

TEST(OrbelApply, AWheelWhoseFileWentAwayResetsEverything)
{
    const TQOV_Lotto& game = wheel_test::OneSetGame();
    const std::string a = saveWheel(game, {8}, "a.qvw");
    const std::string b = saveWheel(game, {7}, "b.qvw");
    OrbelRows list = LoadOrbelRows(game, {a, b}, true);
    ASSERT_EQ(list.Rows.size(), 2u);
    std::string loc;
    TQOV_User_Lotto_DBase wheel(game.File_Name.Str(), loc);
    TOrbel_Current current;
    current.Reset(1);
    ASSERT_EQ(ApplySelectedOrbel(game, list.Rows, 0, current, wheel).Outcome, ApplyOutcome::Applied);
    ASSERT_EQ(current.User_Selects, std::vector<int32_t>{8});

    // Removed after listing, so only the apply step can find it missing.
    std::remove(b.c_str());
    const ApplyResult r = ApplySelectedOrbel(game, list.Rows, 1, current, wheel);
    EXPECT_EQ(r.Outcome, ApplyOutcome::Refused);
    // The exact message: the read-error heading, then the file name, each ending in "\r".
    EXPECT_EQ(r.Message, "Error while loading database file(s):\r" + b + "\r");
    expectNoWheel(current, wheel, 1);
    EXPECT_FALSE(list.Rows[0].Current);
    EXPECT_FALSE(list.Rows[1].Loaded);

    // Deselecting resets as well.
    ASSERT_EQ(ApplySelectedOrbel(game, list.Rows, 0, current, wheel).Outcome, ApplyOutcome::Applied);
    // Index -1 selects no row, which is reported as Reset and clears the state just as a refusal
    // does.
    EXPECT_EQ(ApplySelectedOrbel(game, list.Rows, -1, current, wheel).Outcome, ApplyOutcome::Reset);
    expectNoWheel(current, wheel, 1);
}

TEST(OrbelApply, PicksFewerThanThePositionsAreRefused)
{
    const TQOV_Lotto& game = wheel_test::OneSetGame();
    OrbelRows list = LoadOrbelRows(game, {saveWheel(game, {8}, "short_picks.qvw")}, true);
    std::string loc;
    TQOV_User_Lotto_DBase wheel(game.File_Name.Str(), loc);
    TOrbel_Current current;
    current.Reset(1);
    ASSERT_EQ(ApplySelectedOrbel(game, list.Rows, 0, current, wheel).Outcome, ApplyOutcome::Applied);
    // Seven picks for a wheel that uses position 8, so position 8 has no number to map to.
    current.Picks[0] = {1, 2, 3, 4, 5, 6, 7};
    TQOV_User_Lotto_DBase target(game.File_Name.Str(), loc);
    const WheelResult r = GenerateOrbelNumbers(current, wheel, target);
    EXPECT_EQ(r.Outcome, WheelOutcome::Refused);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(target.Entries.Length(), 0);
}

TEST(OrbelRows, UnsuitableFilesInTheListAndTheMessage)
{
    const TQOV_Lotto& game = wheel_test::OneSetGame();
    const std::string a = saveWheel(game, {7}, "rows_a.qvw");
    const std::string b = saveWheel(game, {9}, "rows_b.qvw");
    const std::string other = saveWheel(wheel_test::SampleGame(), {8, 3}, "rows_other.qvw");

    // The empty name yields no row, which turns four names into three rows. The wheel made for the
    // two-set game is listed but not loaded. Nine picks give C(9,6) = 84 lines.
    const OrbelRows three = LoadOrbelRows(game, {a, other, "", b}, true);
    ASSERT_EQ(three.Rows.size(), 3u);
    EXPECT_TRUE(three.Rows[0].Loaded);
    EXPECT_FALSE(three.Rows[1].Loaded);
    EXPECT_EQ(three.Rows[1].File_Name, other);
    EXPECT_TRUE(three.Rows[2].Loaded);
    EXPECT_EQ(three.Rows[2].Generates, 84);
    EXPECT_EQ(three.Message, "Unable to load file(s):\r" + other + "\r\rFile(s) not suitable for current Lotto.");

    // A list made only of unsuitable files keeps no rows but still reports them.
    const OrbelRows none = LoadOrbelRows(game, {other}, true);
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_FALSE(none.Message.empty());

    // The saved list keeps every row, without a message for unsuitable files.
    const OrbelRows saved = LoadOrbelRows(game, {other, a}, false);
    ASSERT_EQ(saved.Rows.size(), 2u);
    EXPECT_FALSE(saved.Rows[0].Loaded);
    EXPECT_TRUE(saved.Rows[1].Loaded);
    EXPECT_EQ(saved.Message, "");
}

TEST(OrbelRows, MessagesForEachKindOfRefusal)
{
    EXPECT_EQ(OrbelLoadMessage("", "", ""), "");
    // Each list argument ends in "\r" and is put under its own heading, and the blocks are joined
    // by two more "\r", so "a\r" is followed by "\r\r" before the next heading.
    EXPECT_EQ(OrbelLoadMessage("a\r", "b\r", ""),
              "File(s) not suitable for current Lotto.\ra\r\r\rError while loading database file(s):\rb\r");
    EXPECT_EQ(OrbelLoadMessage("", "b\r", ""), "Error while loading database file(s):\rb\r");
    const std::string damaged = OrbelLoadMessage("", "b\r", "c\r");
    EXPECT_EQ(damaged.rfind("Error while loading database file(s):\rb\r\r\r", 0), 0u);
    EXPECT_NE(damaged.find("c\r"), std::string::npos);
}

TEST(OrbelRandomPicks, DistinctAscendingWithinThePool)
{
    const TQOV_Lotto& game = wheel_test::SampleGame();
    TOrbel_Current current;
    current.Reset(2);
    current.User_Selects = {8, 3};
    std::mt19937 random(7);
    std::set<std::vector<int32_t>> seen;
    // Two hundred draws with seed 7. Each draw must have the selected size, stay within
    // 1..Highest_Value and rise strictly, which also makes its picks distinct.
    for (int round = 0; round < 200; ++round) {
        std::string message;
        ASSERT_TRUE(SelectRandomPicks(game.User_Number_Sets, current, random, message));
        ASSERT_EQ(current.Picks.size(), 2u);
        for (std::size_t s = 0; s < 2; ++s) {
            const auto& p = current.Picks[s];
            ASSERT_EQ(p.size(), static_cast<std::size_t>(current.User_Selects[s]));
            for (std::size_t i = 0; i < p.size(); ++i) {
                EXPECT_GE(p[i], 1);
                EXPECT_LE(p[i], game.User_Number_Sets[static_cast<int32_t>(s)].Highest_Value);
                if (i > 0) {
                    EXPECT_LT(p[i - 1], p[i]);
                }
            }
        }
        seen.insert(current.Picks[0]);
    }
    EXPECT_GT(seen.size(), 190u); // not the same few draws again and again

    // The whole pool, and more than the pool, which is refused at once.
    current.User_Selects = {49, 10};
    std::string message;
    // Selecting all 49 numbers must give every number from 1 to 49.
    ASSERT_TRUE(SelectRandomPicks(game.User_Number_Sets, current, random, message));
    EXPECT_EQ(current.Picks[0].front(), 1);
    EXPECT_EQ(current.Picks[0].back(), 49);
    current.User_Selects = {8, 11};
    const auto before = current.Picks;
    // A count the set cannot supply is refused, the message names it, and the earlier picks are
    // left untouched.
    EXPECT_FALSE(SelectRandomPicks(game.User_Number_Sets, current, random, message));
    EXPECT_NE(message.find("11"), std::string::npos);
    EXPECT_EQ(current.Picks, before);
}

// A game whose numbers start above 1: the picks are numbers of its card.
TEST(OrbelRandomPicks, DrawTheNumbersFromLowestToHighest)
{
    DynArray<Lotto_Numbers_Framework> sets;
    sets.SetLength(1);
    qov_test::SetNumbers(sets[0], "Numbers", 5, 40, true);
    // The pool is 5..40, which holds 36 numbers.
    sets[0].Lowest_Value = 5;
    TOrbel_Current current;
    current.Reset(1);
    std::mt19937 random(11);
    std::string message;
    current.User_Selects = {12};
    std::set<int32_t> seen;
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(SelectRandomPicks(sets, current, random, message));
        ASSERT_EQ(current.Picks[0].size(), 12u);
        EXPECT_GE(current.Picks[0].front(), 5);
        EXPECT_LE(current.Picks[0].back(), 40);
        seen.insert(current.Picks[0].begin(), current.Picks[0].end());
    }
    // Over 300 draws of 12, every number in 5..40 must turn up at least once; the bounds checks
    // above keep out any number outside that range.
    EXPECT_EQ(seen.size(), 36u);
    // The whole pool is the 36 numbers 5..40; one more is refused.
    current.User_Selects = {36};
    ASSERT_TRUE(SelectRandomPicks(sets, current, random, message));
    EXPECT_EQ(current.Picks[0].front(), 5);
    EXPECT_EQ(current.Picks[0].back(), 40);
    current.User_Selects = {37};
    EXPECT_FALSE(SelectRandomPicks(sets, current, random, message));
    // The refusal message gives the size of the pool, 36.
    EXPECT_NE(message.find("from the 36 numbers"), std::string::npos) << message;
}
