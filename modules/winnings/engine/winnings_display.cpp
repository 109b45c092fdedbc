#include "winnings_display.h"

#include "user_dbase.h"

#include <cmath>
#include <cstdlib>

namespace qov_winnings {

namespace {

std::string groupDigits(uint64_t value, std::string_view Thousands)
{
    const std::string digits = std::to_string(value);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += Thousands;
        out += digits[i];
    }
    return out;
}

int64_t toCents(double value)
{
    return std::llround(value * 100.0);
}

} // namespace

std::string Format_Whole(int64_t Value, std::string_view Thousands)
{
    const uint64_t magnitude = Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    return (Value < 0 ? "-" : "") + groupDigits(magnitude, Thousands);
}

std::string Format_Money(double Value, std::string_view Thousands, std::string_view Decimal)
{
    const int64_t cents = toCents(Value);
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    const uint64_t fraction = magnitude % 100;
    std::string out = cents < 0 ? "-" : "";
    out += groupDigits(magnitude / 100, Thousands);
    out += Decimal;
    out += static_cast<char>('0' + fraction / 10);
    out += static_cast<char>('0' + fraction % 10);
    return out;
}

double Play_Price(const TQOV_Lotto_DBase& db)
{
    if (db.Games.Length() == 0 || db.Games[0].Costs.Length() == 0)
        return 0.0;
    return db.Games[0].Costs[0].Cost;
}

Winnings_Balance Balance_Of(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals)
{
    Winnings_Balance b;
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

Winnings_Display_Texts Display_Texts(const TQOV_Lotto_DBase& db, const QOV_Winnings_Display_FrameWork& Totals,
                                     std::string_view Thousands, std::string_view Decimal)
{
    Winnings_Display_Texts t;
    t.Divisions = Division_Lines(db);
    for (Division_Line& line : t.Divisions) {
        const std::size_t g = static_cast<std::size_t>(line.Game), m = static_cast<std::size_t>(line.Division);
        if (g < Totals.Division_Hits.size() && m < Totals.Division_Hits[g].size())
            line.Hits = Totals.Division_Hits[g][m];
        t.Hits.push_back(Format_Whole(line.Hits, Thousands));
    }

    if (Totals.Files_Counted < 2 && Totals.Entry_Total == 0)
        return t;
    if (Totals.Files_Counted >= 3)
        t.File = kMultipleFiles;
    else
        t.File = qov_names::FileNameOnly(Totals.Last_File);

    const Winnings_Balance b = Balance_Of(db, Totals);
    t.Entries = Format_Whole(Totals.Entry_Total, Thousands);
    t.Cost = Format_Money(b.Cost, Thousands, Decimal);
    t.Winnings = Format_Money(b.Winnings, Thousands, Decimal);
    if (b.Balance_Cents < 0)
        t.Balance = "Lost " + Format_Money(static_cast<double>(-b.Balance_Cents) / 100.0, Thousands, Decimal);
    else if (b.Balance_Cents > 0)
        t.Balance = "Won " + Format_Money(static_cast<double>(b.Balance_Cents) / 100.0, Thousands, Decimal);
    else
        t.Balance = "Equal Win.";
    return t;
}

} // namespace qov_winnings
