/*
 * Builds and fills the winning-division tables of the hit-rank view. Build_Division_Rows makes,
 * for each of three rank bands, one row per pair of main and bonus hit counts, together with the
 * band limits per set. File_Division_Hits then counts each draw's marked ranks inside the band and
 * files the draw under the row whose counts match, remembering the row of each draw. File only
 * clears and refills the rows Build made, so Build must run first. Range, Division_Of_Draw and
 * Band_Text read the result by a 1-based range number.
 */
#include "modules/charts/division_hits.h"

#include "framework/combinatorics.h"

#include <algorithm>

namespace qov_hit_rank {

namespace {

// Rounds up for non-negative a and truncates toward zero for negative a; callers pass b of 2 or 4.
// For example, ceilDiv(45, 2) = 46 / 2 = 23 and ceilDiv(45, 4) = 48 / 4 = 12.
int32_t ceilDiv(int32_t a, int32_t b)
{
    return a >= 0 ? (a + b - 1) / b : a / b;
}

// Marked rank cells of row Row among ranks From .. To (bounded to the ranks
// that exist); Mark kNoMark counts any mark.
int32_t marksInBand(const Set_Hit_Ranks& list, int32_t Row, int32_t From, int32_t To, int8_t Mark)
{
    int32_t n = 0;
    // Ranks below 1 and above the last rank are skipped, which matters when the middle band starts
    // at 0.
    for (int32_t rank = std::max(From, 1); rank <= std::min(To, list.Rank_Count()); ++rank) {
        const int8_t m = list.Mark_At(Row, rank);
        // Mark kNoMark accepts any mark, but an unmarked cell never counts.
        if (m != kNoMark && (Mark == kNoMark || m == Mark))
            ++n;
    }
    return n;
}

} // namespace

void Division_Range_Bounds(int32_t Range, int32_t N, int32_t& From, int32_t& To)
{
    // For N = 45: b = 23 and c = 12, so Top is 1..23, Middle 11..35 and Bottom 24..45. For N = 1,
    // Middle is 0..2.
    const int32_t b = ceilDiv(N, 2);
    const int32_t c = ceilDiv(N, 4);
    switch (Range) {
    case kTopRange:
        From = 1;
        To = b;
        break;
    case kMiddleRange:
        From = c - 1;
        To = b + c;
        break;
    case kBottomRange:
        From = b + 1;
        To = N;
        break;
    default:
        // Any other range number gives the empty band 0..0.
        From = 0;
        To = 0;
        break;
    }
}

void Division_Ranges::Build_Division_Rows(const TQOV_Lotto_DBase& Lotto)
{
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    for (int32_t r = 0; r < 3; ++r) {
        Division_Range& range = Ranges[static_cast<std::size_t>(r)];
        range = Division_Range();
        rowOfDraw_[static_cast<std::size_t>(r)].clear();
        // With no main set, every range is left empty.
        if (sets < 1)
            continue;
        const Lotto_Numbers_Framework& s0 = Lotto.Main_Number_Sets[0];
        const std::string t0 = s0.Title.Str();
        const int32_t k0 = s0.Total_Selections;
        // The range number is r + 1 because the loop counts from 0 while kTopRange is 1.
        Division_Range_Bounds(r + 1, qov_numbers::NumbersOf(s0).Count(), range.Range_From[0], range.Range_To[0]);
        if (sets == 1) {
            // With one set, the rows run from K0 hits down to 0 with no bonus. K0 = 6 gives seven
            // rows, "6 T" down to "0 T".
            for (int32_t k = k0; k >= 0; --k)
                range.Rows.push_back({std::to_string(k) + " " + t0, {}, k, 0, 0});
            continue;
        }
        // Sets beyond the second play no part.
        const Lotto_Numbers_Framework& s1 = Lotto.Main_Number_Sets[1];
        const std::string t1 = s1.Title.Str();
        // Rows go by set-0 hits first, then set-1 hits. With K0 = 6 and K1 = 1 there are 14 rows:
        // "6 A + 1 B", "6 A", "5 A + 1 B" and so on. The set-1 part is left out of the name when m
        // is 0.
        for (int32_t k = k0; k >= 0; --k)
            for (int32_t m = s1.Total_Selections; m >= 0; --m) {
                std::string name = std::to_string(k) + " " + t0;
                if (m > 0)
                    name += " + " + std::to_string(m) + " " + t1;
                range.Rows.push_back({std::move(name), {}, k, m, 0});
            }
        Division_Range_Bounds(r + 1, qov_numbers::NumbersOf(s1).Count(), range.Range_From[1], range.Range_To[1]);
    }
}

void Division_Ranges::File_Division_Hits(const Hit_Rank_Tracking& Tracking)
{
    const Set_Hit_Ranks* list1 = Tracking.List(0);
    const Set_Hit_Ranks* list2 = Tracking.List(1);
    for (int32_t r = 0; r < 3; ++r) {
        Division_Range& range = Ranges[static_cast<std::size_t>(r)];
        std::vector<int32_t>& rowOf = rowOfDraw_[static_cast<std::size_t>(r)];
        for (Winning_Division_Hits_Framework& row : range.Rows) {
            row.Draw_Indices.clear();
            row.Count = 0;
        }
        rowOf.clear();
        if (!list1)
            continue;
        const int32_t draws = list1->Draw_Count();
        // Every draw starts at -1, so a draw whose counts match no row stays unfiled.
        rowOf.assign(static_cast<std::size_t>(draws), -1);
        for (int32_t d = 0; d < draws; ++d) {
            int32_t main = 0;
            int32_t bonus = 0;
            // With a set-1 list, main counts any mark in set 0's band of list 0 and bonus counts
            // any mark in set 1's band of list 1. Without it, both come from list 0's set-0 band,
            // split by mark kind.
            if (list2) {
                main = marksInBand(*list1, d, range.Range_From[0], range.Range_To[0], kNoMark);
                bonus = marksInBand(*list2, d, range.Range_From[1], range.Range_To[1], kNoMark);
            } else {
                main = marksInBand(*list1, d, range.Range_From[0], range.Range_To[0], kMainHit);
                bonus = marksInBand(*list1, d, range.Range_From[0], range.Range_To[0], kBonusHit);
            }
            // The first row whose counts match wins, and the draw is then filed in no other row of
            // this range.
            for (std::size_t i = 0; i < range.Rows.size(); ++i) {
                Winning_Division_Hits_Framework& row = range.Rows[i];
                if (row.Main_Hits == main && row.Bonus_Hits == bonus) {
                    row.Draw_Indices.push_back(d);
                    ++row.Count;
                    rowOf[static_cast<std::size_t>(d)] = static_cast<int32_t>(i);
                    break;
                }
            }
        }
    }
}

const Division_Range* Division_Ranges::Range(int32_t Range) const
{
    // Range is 1-based, so 0, 4 and negative numbers give null.
    if (Range < 1 || Range > 3)
        return nullptr;
    return &Ranges[static_cast<std::size_t>(Range - 1)];
}

int32_t Division_Ranges::Division_Of_Draw(int32_t Range, int32_t Draw) const
{
    if (Range < 1 || Range > 3)
        return -1;
    const std::vector<int32_t>& rowOf = rowOfDraw_[static_cast<std::size_t>(Range - 1)];
    if (Draw < 0 || Draw >= static_cast<int32_t>(rowOf.size()))
        return -1;
    return rowOf[static_cast<std::size_t>(Draw)];
}

std::string Division_Ranges::Band_Text(int32_t Range, int32_t SetTab) const
{
    const Division_Range* range = this->Range(Range);
    // Out-of-range arguments give "(00 - 00)".
    if (!range || SetTab < 0 || SetTab > 1)
        return "(00 - 00)";
    std::string text = "(";
    text += qov_numbers::TwoDigitText(range->Range_From[static_cast<std::size_t>(SetTab)]);
    text += " - ";
    text += qov_numbers::TwoDigitText(range->Range_To[static_cast<std::size_t>(SetTab)]);
    text += ")";
    return text;
}

} // namespace qov_hit_rank
