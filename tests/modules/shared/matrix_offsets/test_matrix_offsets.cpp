/*
 * Checks the matrix offsets routines against fixed answers. It covers which K of H the exact
 * offsets reach, what kind of game a whole database is and how many combinations it has, and how a
 * combination's position splits into a plane.
 */
#include "tests/modules/charts/chart_games.h"
#include "modules/shared/matrix_offsets/matrix_offsets.h"
#include "generators/sample_db/sample_db.h"

#include <gtest/gtest.h>

using namespace qov_offsets;

TEST(MatrixOffsets, ExactRangeFollowsTheNumberRoutinesWidths)
{
    struct Case {
        int H, K;
        bool exact;
    };
    // Neighbours sit on each side of the edge: 9 of 47 is exact and 9 of 48 not, 10 of 40 and 10
    // of 41, 1 of 127 and 1 of 128. Picking none, or more than the pool holds, is never exact.
    const Case cases[] = {
        {49, 6, true},  {49, 1, true},   {100, 5, true},  {50, 8, true},   {47, 9, true},
        {48, 9, false}, {40, 10, true},  {41, 10, false}, {80, 20, false}, {100, 8, false},
        {5, 0, false},  {4, 5, false},   {127, 1, true},  {128, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetOffsetsExact(c.H, c.K), c.exact) << c.K << " of " << c.H;
}

TEST(MatrixOffsets, GameKindAndCombinationsOfWholeGames)
{
    TQOV_Lotto single;
    qov_test::MakeSingleSetGame(single, 6, 49);
    EXPECT_EQ(ExactGameKind(single), 1);
    EXPECT_EQ(GameCombinations(single), 13983816);

    TQOV_Lotto sample;
    qov_sample::MakeSampleDatabase(sample, 1);
    EXPECT_EQ(ExactGameKind(sample), 2);
    // 139,838,160 is ten times the 13,983,816 of the single 6 of 49 game.
    EXPECT_EQ(GameCombinations(sample), 139838160);

    TQOV_Lotto keno;
    qov_test::MakeSingleSetGame(keno, 20, 80);
    EXPECT_EQ(ExactGameKind(keno), 3);

    // Two user sets with a second main set from the same pool: no offsets.
    TQOV_Lotto samePool;
    qov_sample::MakeSampleDatabase(samePool, 1);
    samePool.Main_Number_Sets[1].Separate_Draw = false;
    EXPECT_EQ(ExactGameKind(samePool), 3);

    // Each set exact, their pairs beyond 32 bits.
    TQOV_Lotto pairs;
    qov_sample::MakeSampleDatabase(pairs, 1);
    qov_test::SetNumbers(pairs.Main_Number_Sets[1], "Stars", 3, 50, true);
    EXPECT_EQ(ExactGameKind(pairs), 3);
}

TEST(MatrixOffsets, PlanePositionSplitsAtOneMillion)
{
    // The position splits at one million, so 13,983,816 gives 983,816 across and 13 down.
    EXPECT_EQ(PlaneX(13983816), 983816);
    EXPECT_EQ(PlaneY(13983816), 13);
    EXPECT_EQ(PlaneX(999999), 999999);
    EXPECT_EQ(PlaneY(1000000), 1);
    EXPECT_EQ(PlaneX(1000000), 0);
}
