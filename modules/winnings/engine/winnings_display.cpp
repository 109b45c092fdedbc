/*
 * Derives the numbers of the winnings display from a lotto database and the running totals. The
 * play price is the first game's first cost, and the cost of every counted entry is set against
 * the winnings in whole cents. Division_Lines lists each game's divisions, and Display_Values
 * fills in their hits from Totals as far as its table reaches.
 */
#include "modules/winnings/engine/winnings_display.h"

#include "framework/user_dbase.h"

#include <cmath>

namespace qov_winnings {

namespace {

int64_t toCents(double value)
{
    // llround takes halves away from zero, so 12.5 cents becomes 13 and -12.5 becomes -13.
    return std::llround(value * 100.0);
}

} // namespace

double Play_Price(const TQOV_Lotto_DBase& db)
{
    if (db.Games.Length() == 0 || db.Games[0].Costs.Length() == 0)
        return 0.0;
    return db.Games[0].Costs[0].Cost;
}

Winnings_Balance Balance_Of(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals)
{
    Winnings_Balance b;
    // Example: an Entry_Total of 40 at a play price of 2.5 gives a Cost of 100.0.
    b.Cost = static_cast<double>(Totals.Entry_Total) * Play_Price(db);
    b.Winnings = Totals.Total_Winnings;
    // Compared in cents, so sums of amounts never show "Lost 0.00".
    b.Balance_Cents = toCents(b.Winnings) - toCents(b.Cost);
    return b;
}

std::vector<Division_Line> Division_Lines(const TQOV_Lotto_DBase& db)
{
    std::vector<Division_Line> lines;
    for (int32_t g = 0; g < db.Games.Length(); ++g)
        for (int32_t m = 0; m < db.Games[g].Divisions.Length(); ++m)
            lines.push_back({g, m, db.Games[g].Divisions[m].Title.Str(), 0});
    return lines;
}

Winnings_Display_Values Display_Values(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals)
{
    Winnings_Display_Values v;
    v.Divisions = Division_Lines(db);
    for (Division_Line& line : v.Divisions) {
        const std::size_t g = static_cast<std::size_t>(line.Game), m = static_cast<std::size_t>(line.Division);
        // Totals may have been sized for other games, so a line outside its table keeps 0 hits
        // rather than reading past the end.
        if (g < Totals.Division_Hits.size() && m < Totals.Division_Hits[g].size())
            line.Hits = Totals.Division_Hits[g][m];
    }
    // Nothing is shown with fewer than two files counted and no entries; one file with entries, or
    // two or more files, shows the values.
    if (Totals.Files_Counted < 2 && Totals.Entry_Total == 0)
        return v;
    v.Shown = true;
    // Two counted files still show the last file's name; only three or more show kMultipleFiles.
    v.File = Totals.Files_Counted >= 3 ? std::string(kMultipleFiles) : qov_names::FileNameOnly(Totals.Last_File);
    v.Entries = Totals.Entry_Total;
    v.Money = Balance_Of(db, Totals);
    return v;
}

} // namespace qov_winnings
