/*
 * Builds the sample Lotto database in memory: a 6-of-49 main set with a separately drawn bonus
 * ball of 1 to 10, one game of eight divisions at one cost, and the requested number of draws.
 * Every random value comes from one splitmix64 generator seeded by the caller, so equal seeds and
 * counts give identical databases.
 */
#include "generators/sample_db/sample_db.h"

#include "framework/combinatorics.h"

#include <algorithm>
#include <array>
#include <string>

namespace qov_sample {

namespace {

// splitmix64: tiny, fast and the same on every machine.
struct Random {
    uint64_t state;
    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The result is the remainder modulo n, so n must be positive and the value lies in 0..n-1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

void setNumbers(Lotto_Numbers_Framework& s, const char* title, int total, int highest, bool separate,
                int columns)
{
    s.Title = title;
    s.Total_Selections = total;
    s.Highest_Value = highest;
    s.Lowest_Value = 1;
    s.Separate_Draw = separate;
    s.Grid.Columns.Count = columns;
    // Rows round up: 49 numbers in 7 columns give 7 rows, 10 numbers in 5 columns give 2.
    s.Grid.Rows.Count = (highest + columns - 1) / columns;
}

// Civil date from a day number (days since 1970-01-01).
void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    // Shifts the epoch to 1 March of year 0 so each leap day ends a shifted year; era counts
    // 400-year blocks of 146097 days, flooring for negative days.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0..9 become March to December, 10 and 11 January and February,
    // which belong to the following calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::string twoDigits(int v)
{
    // Only the last two decimal digits are kept, with a leading zero: 7 gives "07".
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

struct DivisionDef {
    const char* title;
    int main, bonus;
    double payout;
};

constexpr DivisionDef kDivisions[] = {
    {"Jackpot", 6, 1, 5000000.0}, {"Match 6", 6, 0, 500000.0}, {"Match 5 + Bonus", 5, 1, 25000.0},
    {"Match 5", 5, 0, 2500.0},    {"Match 4 + Bonus", 4, 1, 500.0}, {"Match 4", 4, 0, 50.0},
    {"Match 3 + Bonus", 3, 1, 20.0}, {"Match 3", 3, 0, 5.0},
};

constexpr const char* kMachines[] = {"Arthur", "Guinevere", "Lancelot", "Merlin"};

} // namespace

void MakeSampleDatabase(TQOV_Lotto_DBase& db, int draws, uint64_t seed)
{
    std::string loc;
    db.Title = "Sample Lotto 6/49 (sample data)";
    db.Kind = "Lotto";
    // The sub-kind of the games the ticket checker serves, so a fresh program
    // folder offers every module.
    db.Has_Sub_Kind = true;
    db.Sub_Kind = "Fenwo5";
    db.Main_Grid_Horizontal = true;
    db.Main_Number_Sets.SetLength(2);
    setNumbers(db.Main_Number_Sets[0], "Main Numbers", 6, 49, false, 7);
    setNumbers(db.Main_Number_Sets[1], "Bonus Ball", 1, 10, true, 5);
    db.User_Grid_Horizontal = true;
    db.User_Number_Sets.SetLength(2);
    setNumbers(db.User_Number_Sets[0], "Main Numbers", 6, 49, false, 7);
    setNumbers(db.User_Number_Sets[1], "Bonus Ball", 1, 10, true, 5);
    for (Lotto_Numbers_Framework& s : db.User_Number_Sets)
        s.User_Selections = s.Total_Selections;
    db.Draw_Days[4] = true; // Wednesday
    db.Draw_Days[7] = true; // Saturday

    constexpr int divisions = static_cast<int>(std::size(kDivisions));
    db.Games.SetLength(1);
    Game_Plays_Framework& game = db.Games[0];
    game.Title = "Lotto 6/49";
    game.Divisions.SetLength(divisions);
    game.Costs.SetLength(1);
    game.Costs[0].Cost = 2.0;
    game.Costs[0].Payouts.SetLength(divisions);
    for (int i = 0; i < divisions; ++i) {
        game.Divisions[i].Title = kDivisions[i].title;
        game.Divisions[i].Matches.SetLength(2);
        game.Divisions[i].Matches[0] = kDivisions[i].main;
        game.Divisions[i].Matches[1] = kDivisions[i].bonus;
        game.Divisions[i].Assigned = 1;
        game.Costs[0].Payouts[i].Amount = kDivisions[i].payout;
    }
    db.No_Payout_Data = false;
    db.Has_Machine_BallSet = true;
    db.Has_Text_Grids = false;

    Random rnd{seed};
    const int32_t bonusCount = Binomial(10, 1, loc);
    db.Draws.SetLength(draws);
    int64_t day = 9862; // Wednesday 1 January 1997
    for (int n = 0; n < draws; ++n) {
        TQOV_Database_Structure& d = db.Draws[n];
        int y, m, dd;
        civilFromDays(day, y, m, dd);
        d.Date = twoDigits(dd) + "/" + twoDigits(m) + "/" + std::to_string(y);
        // Even draws fall on Wednesdays, so three days on is Saturday and four more the next
        // Wednesday.
        day += (n % 2 == 0) ? 3 : 4; // Wednesday, Saturday, Wednesday ...

        std::array<int, 49> pool;
        for (int i = 0; i < 49; ++i)
            pool[i] = i + 1;
        d.Numbers.SetLength(2);
        d.Numbers[0].SetLength(6);
        // Partial Fisher-Yates shuffle: each step swaps a random remaining number into slot k, so
        // the six main numbers are distinct and kept in draw order.
        for (int k = 0; k < 6; ++k) {
            const int pick = k + rnd.below(49 - k);
            std::swap(pool[k], pool[pick]);
            d.Numbers[0][k] = static_cast<uint8_t>(pool[k]);
        }
        d.Numbers[1].SetLength(1);
        d.Numbers[1][0] = static_cast<uint8_t>(1 + rnd.below(10));

        std::array<int32_t, 6> sorted;
        for (int k = 0; k < 6; ++k)
            sorted[k] = pool[k];
        std::sort(sorted.begin(), sorted.end());
        const int32_t bonus = d.Numbers[1][0];
        // The sorted main numbers' one-based rank r and the bonus rank b combine into one index,
        // (r - 1) * 10 + b, since bonusCount is 10.
        d.Matrix_Offset = (CombinationRank(49, 6, sorted.data(), loc) - 1) * bonusCount +
                          CombinationRank(10, 1, &bonus, loc);

        d.Payouts.SetLength(1);
        d.Payouts[0].Divisions.SetLength(divisions);
        d.Payouts[0].Costs.SetLength(1);
        d.Payouts[0].Costs[0].Payouts.SetLength(divisions);
        for (int i = 0; i < divisions; ++i) {
            Game_Play_Payout& cell = d.Payouts[0].Costs[0].Payouts[i];
            // A paid amount near the standard one, rounded to cents.
            const double spread = 0.5 + rnd.below(1001) / 1000.0;
            cell.Amount = static_cast<int64_t>(kDivisions[i].payout * spread * 100.0) / 100.0;
            // The two top divisions get 0 to 2; division i below them gets a multiple of i + 1 up
            // to 4999 * (i + 1).
            cell.Cell_Data = i < 2 ? rnd.below(3) : rnd.below(5000) * (i + 1);
        }
        d.Draw_Amount_1 = 10000000.0 + rnd.below(5000000);
        d.Draw_Amount_2 = 1000000.0 * (1 + rnd.below(20));

        // Machines move on every 25 draws, sometimes one ahead: draw 30 uses the second or third
        // name.
        d.Machine = kMachines[(n / 25 + rnd.below(2)) % 4];
        d.BallSet = std::to_string(1 + rnd.below(8));
    }
}

} // namespace qov_sample
