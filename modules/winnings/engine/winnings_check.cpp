/*
 * Checks user entry files against selected lottery draws, records every game division each entry
 * wins, then totals payouts and division hits. makePlan turns the lottery definition into per-set
 * comparison rules and per-game division needs. Check_Winnings counts each draw once, builds draw
 * and entry bitmasks, scans each file's entries for enough set-0 hits, then compares the remaining
 * main sets and records one row per exactly matched assigned division, repeated as often as the
 * file is listed for that draw. Row_Marks and Result_Row_Texts reread one row with the same plan
 * and counted draw to mark and describe its numbers, and Fill_Result_Database copies the winning
 * entries out.
 */
#include "modules/winnings/engine/winnings_check.h"

#include "framework/combinatorics.h"
#include "framework/set_numbers.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace qov_winnings {

namespace {

// A required match that no count meets (a division without a value for a set).
constexpr int32_t kUnmeetable = INT_MIN;

// An assigned division's required hits, indexed like the main sets; it wins only when every set's
// hit count equals its value.
struct Division_Need {
    int32_t Division = 0;
    std::vector<int32_t> Matches; // one per main set
};

struct Game_Info {
    std::vector<Division_Need> Assigned;   // assigned and winnable, in division order
    std::vector<std::vector<int32_t>> All; // every division's matches, for the same-pool rule
    // Stays INT_MAX for a game with no winnable division, so every candidate skips that game.
    int32_t Min_Main = INT_MAX;            // fewest set-0 hits any assigned division asks for
};

struct Set_Rule {
    int32_t Entry_Set = 0;    // the entry's set that this main set is compared with
    bool Always = false;      // set 0 or drawn from its own pool
    uint8_t Mark = kMarkMain; // how its hits are marked
};

// Built from the lottery definition alone, so Check_Winnings and Row_Marks each rebuild the same
// plan.
struct Check_Plan {
    int32_t Main_Sets = 0;
    std::vector<Set_Rule> Sets;
    std::vector<Game_Info> Games;
    // INT_MAX here means no game has a winnable division, which Check_Winnings treats as nothing
    // to compare.
    int32_t Min_Main = INT_MAX; // over all games
};

Check_Plan makePlan(const TQOV_Lotto_DBase& db)
{
    Check_Plan plan;
    plan.Main_Sets = db.Main_Number_Sets.Length();
    const int32_t groups = Draw_Groups(db);
    for (int32_t i = 0; i < plan.Main_Sets; ++i) {
        Set_Rule r;
        // With one draw group every main set meets the entry's set 0, so a bonus ball drawn from
        // the main pool is looked for among the entry's main numbers; with several groups main set
        // i meets entry set i.
        r.Entry_Set = groups > 1 ? i : 0;
        r.Always = i == 0 || db.Main_Number_Sets[i].Separate_Draw;
        r.Mark = r.Always ? kMarkMain : kMarkBonus;
        plan.Sets.push_back(r);
    }
    for (const Game_Plays_Framework& game : db.Games) {
        Game_Info info;
        for (int32_t m = 0; m < game.Divisions.Length(); ++m) {
            const Devision_Framework& d = game.Divisions[m];
            // Sets the division gives no value for stay kUnmeetable, which no hit count equals and
            // which keeps an assigned division out of Assigned.
            std::vector<int32_t> need(static_cast<std::size_t>(plan.Main_Sets), kUnmeetable);
            for (int32_t i = 0; i < plan.Main_Sets && i < d.Matches.Length(); ++i)
                need[static_cast<std::size_t>(i)] = d.Matches[i];
            // Every division, assigned or not, goes into All so samePoolCounts can consider it.
            info.All.push_back(need);
            if (d.Assigned == 0 || plan.Main_Sets == 0)
                continue;
            if (std::any_of(need.begin(), need.end(), [](int32_t v) { return v < 0; }))
                continue; // asks for a negative count: never met
            // Divisions asking 3, 4 and 5 set-0 hits give Min_Main 3.
            info.Min_Main = std::min(info.Min_Main, need[0]);
            info.Assigned.push_back({m, std::move(need)});
        }
        plan.Min_Main = std::min(plan.Min_Main, info.Min_Main);
        plan.Games.push_back(std::move(info));
    }
    return plan;
}

// A number of the same pool as the set before it is looked at only when a
// division of the game asks for exactly the set-0 hits found and for some of it.
bool samePoolCounts(const Game_Info& game, int32_t Set, int32_t MainHits)
{
    // With divisions {5, 1} and {4, 0}, 5 main hits make set 1 count, while 4 main hits leave it
    // at 0 hits; kUnmeetable is never above 0.
    for (const std::vector<int32_t>& need : game.All)
        if (need[0] == MainHits && need[static_cast<std::size_t>(Set)] > 0)
            return true;
    return false;
}

const DynArray<uint8_t>* numbersOf(const DynArray<DynArray<uint8_t>>& sets, int32_t s)
{
    return sets.InRange(s) ? &sets[s] : nullptr;
}

// Numbers of one set; no address when the set is absent (or empty).
struct Span {
    const uint8_t* P = nullptr;
    int32_t N = 0;
};

Span spanOf(const DynArray<uint8_t>* a)
{
    return a ? Span{a->Data(), a->Length()} : Span{};
}

// The sets of one entry or one draw.
struct Sets_View {
    std::vector<Span> Sets;
    Span At(int32_t s) const { return s >= 0 && static_cast<std::size_t>(s) < Sets.size() ? Sets[static_cast<std::size_t>(s)] : Span{}; }
};

// How many of the drawn numbers are among the entry's.
int32_t countHits(Span drawn, Span picked)
{
    if (!drawn.P || !picked.P)
        return 0;
    int32_t hits = 0;
    // Each drawn number counts at most once, the break stopping at its first equal entry number,
    // so a number the entry holds twice still scores one hit.
    for (int32_t a = 0; a < drawn.N; ++a)
        for (int32_t b = 0; b < picked.N; ++b)
            if (picked.P[b] == drawn.P[a]) {
                ++hits;
                break;
            }
    return hits;
}

struct Mask128 {
    uint64_t Lo = 0, Hi = 0;
};

// Bits of the numbers below 128. A number twice or one of 128 or more sets
// `irregular`: such a draw is compared number by number.
Mask128 maskOf(Span numbers, bool* irregular = nullptr)
{
    Mask128 m;
    for (int32_t j = 0; j < numbers.N; ++j) {
        const uint8_t v = numbers.P[j];
        // Numbers of 128 or more get no bit; with no flag to set they are simply ignored.
        if (v >= 128) {
            if (irregular)
                *irregular = true;
            continue;
        }
        uint64_t& word = v < 64 ? m.Lo : m.Hi;
        // 5 sets bit 5 of Lo; 70 sets bit 6 of Hi, since 70 & 63 is 6.
        const uint64_t bit = uint64_t{1} << (v & 63);
        // Entry masks pass no flag, so a repeated entry number just lands on the same bit.
        if ((word & bit) && irregular)
            *irregular = true;
        word |= bit;
    }
    return m;
}

struct Candidate {
    int32_t Entry;
    int32_t Main_Hits;
};

// The entries with at least Threshold set-0 hits; masks hold `stride` words
// per entry, the one compared with set 0 at `offset`.
__attribute__((target_clones("popcnt", "default"))) void scanNarrow(const uint64_t* masks, int32_t count, int32_t stride,
                                                                   int32_t offset, uint64_t draw, int32_t threshold,
                                                                   std::vector<Candidate>& out)
{
    // Entry k's word for the set compared with set 0 sits at k * stride + offset; with stride 2
    // and offset 0 the entries use words 0, 2, 4. The popcount of the AND is the count of shared
    // numbers, and target_clones lets a popcnt build be picked on processors that have the
    // instruction.
    const uint64_t* m = masks + offset;
    for (int32_t k = 0; k < count; ++k, m += stride) {
        const int32_t hits = std::popcount(*m & draw);
        if (hits >= threshold)
            out.push_back({k, hits});
    }
}

__attribute__((target_clones("popcnt", "default"))) void scanWide(const Mask128* masks, int32_t count, int32_t stride,
                                                                 int32_t offset, Mask128 draw, int32_t threshold,
                                                                 std::vector<Candidate>& out)
{
    const Mask128* m = masks + offset;
    for (int32_t k = 0; k < count; ++k, m += stride) {
        // Hits are summed over both halves, numbers below 64 and numbers 64 to 127.
        const int32_t hits = std::popcount(m->Lo & draw.Lo) + std::popcount(m->Hi & draw.Hi);
        if (hits >= threshold)
            out.push_back({k, hits});
    }
}

// A draw's main sets by the rule every window follows: a number its set
// lacks, or one drawn twice, is no hit.
struct Counted_Draw {
    std::vector<std::vector<uint8_t>> Numbers; // per main set
    Sets_View Sets;                             // over Numbers

    Counted_Draw(const TQOV_Lotto_DBase& db, int32_t Draw, int32_t Main_Sets)
    {
        const DynArray<DynArray<uint8_t>>& drawn = db.Draws[Draw].Numbers;
        for (int32_t m = 0; m < Main_Sets; ++m) {
            const DynArray<uint8_t>* set = numbersOf(drawn, m);
            // A set the draw lacks, or one the lottery doesn't define, gets an empty vector so
            // later positions still line up with the main sets.
            if (!set || !db.Main_Number_Sets.InRange(m)) {
                Numbers.emplace_back();
                continue;
            }
            Numbers.push_back(qov_numbers::Counted_Numbers(
                qov_numbers::NumbersOf(db.Main_Number_Sets[m]),
                std::span<const uint8_t>(set->Data(), static_cast<std::size_t>(set->Length()))));
        }
        for (const std::vector<uint8_t>& n : Numbers)
            Sets.Sets.push_back(n.empty() ? Span{} : Span{n.data(), static_cast<int32_t>(n.size())});
    }
};

struct Selected_Draw {
    int32_t Index = 0;
    // Moving the counted vectors here keeps their inner buffers, so the spans in Sets stay valid
    // while this draw lives.
    std::vector<std::vector<uint8_t>> Counted; // what Sets points into
    Sets_View Sets;
    std::vector<Mask128> Masks; // per main set
    // Set when any main set of the draw has a repeat or a number of 128 or more; such a draw skips
    // both mask scans.
    bool Exact = false;         // compared number by number
};

Sets_View viewOfEntry(const TQOV_User_Database_Structure& e)
{
    // The spans point into the entry itself, so the entry must outlive the view.
    Sets_View v;
    for (int32_t s = 0; s < e.Numbers.Length(); ++s)
        v.Sets.push_back(spanOf(&e.Numbers[s]));
    return v;
}

// Marks of the entry's numbers that the counted sets hit in game `game`.
void markHits(const Check_Plan& plan, const Game_Info& game, const Sets_View& draw, const Sets_View& entry,
              const std::vector<int32_t>& offsets, const std::vector<int32_t>& lengths, uint8_t* marks)
{
    // plan.Sets[0].Entry_Set is 0 under both grouping rules, and this main count decides
    // samePoolCounts exactly as in Check_Winnings.
    const int32_t mainHits = countHits(draw.At(0), entry.At(plan.Main_Sets > 0 ? plan.Sets[0].Entry_Set : 0));
    for (int32_t i = 0; i < plan.Main_Sets; ++i) {
        const Set_Rule& r = plan.Sets[static_cast<std::size_t>(i)];
        const Span picked = entry.At(r.Entry_Set);
        const Span drawn = draw.At(i);
        // A set beyond the user sets described by offsets is skipped, so marks never leave the
        // buffer.
        if (!picked.P || !drawn.P || r.Entry_Set >= static_cast<int32_t>(offsets.size()))
            continue;
        if (!r.Always && !samePoolCounts(game, i, mainHits))
            continue;
        uint8_t* set = marks + offsets[static_cast<std::size_t>(r.Entry_Set)];
        // n caps the scan at the set's slice, so a line holding more numbers than Total_Selections
        // can't write into the next set's marks.
        const int32_t n = std::min(picked.N, lengths[static_cast<std::size_t>(r.Entry_Set)]);
        for (int32_t a = 0; a < drawn.N; ++a)
            for (int32_t j = 0; j < n; ++j)
                if (picked.P[j] == drawn.P[a])
                    set[j] = r.Mark;
    }
}

} // namespace

int32_t Draw_Groups(const TQOV_Lotto_DBase& db)
{
    // A main set plus a separately drawn bonus pool gives 2; a separately drawn multiplier set
    // adds nothing.
    int32_t groups = 1;
    for (const Lotto_Numbers_Framework& s : db.Main_Number_Sets)
        if (s.Separate_Draw && !s.Multiplier)
            ++groups;
    return groups;
}

bool File_Applies_To_Draw(const QD5_DBase_File_Array_FrameWork& File, std::string_view DrawDate, int32_t& Count)
{
    // Count sums every matching date record, drag-drop and all-dates records included: an
    // all-dates record of 1 plus the draw's own date of 2 give 3; with no match it stays 0.
    Count = 0;
    bool applies = false;
    for (const QD5_DBase_File_LoadData& d : File.Dates) {
        if (d.Date == kDragDropDate || d.Date == kAllDates || d.Date == DrawDate) {
            Count += d.Count;
            applies = true;
        }
    }
    return applies;
}

double Draw_Payout(const TQOV_Lotto_DBase& db, int32_t DrawIndex, int32_t Game, int32_t Division)
{
    // Only the first cost tier's payout is read; any missing level, or a lottery without payout
    // data, gives 0.
    if (db.No_Payout_Data || !db.Draws.InRange(DrawIndex))
        return 0.0;
    const TQOV_Database_Structure& draw = db.Draws[DrawIndex];
    if (!draw.Payouts.InRange(Game))
        return 0.0;
    const Game_Plays_Framework& cells = draw.Payouts[Game];
    if (cells.Costs.Length() == 0 || !cells.Costs[0].Payouts.InRange(Division))
        return 0.0;
    return cells.Costs[0].Payouts[Division].Amount;
}

void Check_Winnings(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const int32_t* Indexes, int32_t Count,
                    Check_Result& Result, TQOV_User_DBase* ResultDB, const Progress& OnProgress)
{
    // All outputs are reset first, so a call with no valid draws leaves no rows and freshly reset
    // totals.
    Result.Rows.clear();
    Result.Totals.Reset(db);
    Result.Skipped_Indexes = 0;
    if (ResultDB)
        ResultDB->Entries.Clear();
    if (OnProgress)
        OnProgress(0);

    const Check_Plan plan = makePlan(db);
    // With nothing winnable, files are still counted in the totals, but no masks are built and no
    // rows produced.
    const bool winnable = plan.Min_Main != INT_MAX;
    QOV_Winnings_Display_FrameWork& totals = Result.Totals;

    std::vector<Selected_Draw> draws;
    bool wide = false;
    // Indexes may be null, selecting no draws; each index outside db.Draws is counted in
    // Skipped_Indexes instead.
    for (int32_t i = 0; Indexes && i < Count; ++i) {
        if (!db.Draws.InRange(Indexes[i])) {
            ++Result.Skipped_Indexes;
            continue;
        }
        Selected_Draw& d = draws.emplace_back();
        d.Index = Indexes[i];
        Counted_Draw counted(db, d.Index, plan.Main_Sets);
        d.Counted = std::move(counted.Numbers);
        d.Sets = std::move(counted.Sets);
        for (const Span& set : d.Sets.Sets)
            d.Masks.push_back(maskOf(set, &d.Exact));
        for (const Mask128& m : d.Masks)
            wide = wide || (!d.Exact && m.Hi != 0);
    }

    const std::size_t nFiles = Files.size();
    const std::size_t nDraws = draws.size();
    // How often each file takes part in each draw.
    std::vector<int32_t> times(nDraws * nFiles, 0);
    for (std::size_t p = 0; p < nDraws; ++p) {
        const std::string_view date = db.Draws[draws[p].Index].Date.View();
        for (std::size_t f = 0; f < nFiles; ++f)
            File_Applies_To_Draw(Files[f], date, times[p * nFiles + f]);
    }

    // Per file one mask per entry and user set, side by side, so that an
    // entry's hits in every set come from one cache line.
    const int32_t userSets = std::max<int32_t>(db.User_Number_Sets.Length(), 1);
    // Only one of narrow and masks is filled for a file, chosen by wide; entryMask reads that one.
    std::vector<std::vector<uint64_t>> narrow(nFiles);
    std::vector<std::vector<Mask128>> masks(nFiles);
    for (std::size_t f = 0; f < nFiles && winnable; ++f) {
        const TQOV_User_DBase* udb = Files[f].User_Database.get();
        const int32_t nEntries = udb ? udb->Entries.Length() : 0;
        (wide ? masks[f].reserve(static_cast<std::size_t>(nEntries * userSets))
              : narrow[f].reserve(static_cast<std::size_t>(nEntries * userSets)));
        for (int32_t k = 0; k < nEntries; ++k) {
            const TQOV_User_Database_Structure& e = udb->Entries[k];
            for (int32_t s = 0; s < userSets; ++s) {
                // A set the entry lacks gets no bits and so no hits.
                const Mask128 m = maskOf(spanOf(numbersOf(e.Numbers, s)));
                if (wide)
                    masks[f].push_back(m);
                else
                    narrow[f].push_back(m.Lo);
            }
        }
    }
    // With 2 user sets, entry 3's set 1 is at index 3 * 2 + 1 = 7; a set beyond the user sets
    // gives an empty mask and so no hits.
    auto entryMask = [&](std::size_t f, int32_t k, int32_t s) {
        if (s >= userSets)
            return Mask128{};
        const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(userSets) + static_cast<std::size_t>(s);
        return wide ? masks[f][at] : Mask128{narrow[f][at], 0};
    };

    std::vector<Candidate> candidates;
    std::vector<int32_t> hits(static_cast<std::size_t>(std::max(plan.Main_Sets, 1)), 0);

    // Draw by draw, file by file, each listing of a file once, entry by entry.
    for (std::size_t p = 0; p < nDraws; ++p) {
        const Selected_Draw& sd = draws[p];
        const int32_t a = sd.Index;
        for (std::size_t f = 0; f < nFiles; ++f) {
            const int32_t reps = times[p * nFiles + f];
            if (reps == 0)
                continue;
            const TQOV_User_DBase* udb = Files[f].User_Database.get();
            const int32_t nEntries = udb ? udb->Entries.Length() : 0;
            // Totals count each listing, even when nothing can win or the file has no entries.
            totals.Files_Counted += reps;
            totals.Last_File = Files[f].File_Name;
            totals.Entry_Total += static_cast<int64_t>(nEntries) * reps;
            if (!winnable || nEntries == 0)
                continue;

            // Candidates are gathered against the smallest set-0 need over all games, so no entry
            // that could win any division is dropped here.
            const int32_t s0 = plan.Sets[0].Entry_Set;
            candidates.clear();
            if (sd.Exact) {
                for (int32_t k = 0; k < nEntries; ++k) {
                    const int32_t h = countHits(sd.Sets.At(0), spanOf(numbersOf(udb->Entries[k].Numbers, s0)));
                    if (h >= plan.Min_Main)
                        candidates.push_back({k, h});
                }
            } else if (wide) {
                scanWide(masks[f].data(), nEntries, userSets, s0, sd.Masks[0], plan.Min_Main, candidates);
            } else {
                scanNarrow(narrow[f].data(), nEntries, userSets, s0, sd.Masks[0].Lo, plan.Min_Main, candidates);
            }

            const std::size_t firstRow = Result.Rows.size();
            for (const Candidate& c : candidates) {
                for (std::size_t g = 0; g < plan.Games.size(); ++g) {
                    const Game_Info& game = plan.Games[g];
                    // An entry below this game's own minimum can't win any of its divisions.
                    if (c.Main_Hits < game.Min_Main)
                        continue;
                    hits[0] = c.Main_Hits;
                    for (int32_t i = 1; i < plan.Main_Sets; ++i) {
                        const Set_Rule& r = plan.Sets[static_cast<std::size_t>(i)];
                        int32_t h = 0;
                        // A set drawn from its own pool is always counted; a same-pool set only
                        // when a division with these main hits wants it, otherwise its hits stay
                        // 0, so 4 main hits with divisions {5, 1} and {4, 0} can match {4, 0}.
                        if (r.Always || samePoolCounts(game, i, c.Main_Hits)) {
                            if (sd.Exact) {
                                h = countHits(sd.Sets.At(i), spanOf(numbersOf(udb->Entries[c.Entry].Numbers, r.Entry_Set)));
                            } else {
                                const Mask128 e = entryMask(f, c.Entry, r.Entry_Set);
                                const Mask128& d = sd.Masks[static_cast<std::size_t>(i)];
                                h = std::popcount(e.Lo & d.Lo) + std::popcount(e.Hi & d.Hi);
                            }
                        }
                        hits[static_cast<std::size_t>(i)] = h;
                    }
                    for (const Division_Need& d : game.Assigned) {
                        bool same = true;
                        // Equality on every set is required, so hits {5, 1} match a division
                        // asking {5, 1} but not one asking {5, 0}.
                        for (int32_t i = 0; same && i < plan.Main_Sets; ++i)
                            same = d.Matches[static_cast<std::size_t>(i)] == hits[static_cast<std::size_t>(i)];
                        if (same)
                            Result.Rows.push_back({a, static_cast<int32_t>(f), c.Entry, static_cast<int32_t>(g), d.Division});
                    }
                }
            }
            // A file listed again for this draw gives its rows again.
            const std::size_t lastRow = Result.Rows.size();
            // A file listed 3 times for this draw has its rows copied twice more, so the payouts
            // and division counts below count all three.
            for (int32_t rep = 1; rep < reps; ++rep)
                for (std::size_t r = firstRow; r < lastRow; ++r)
                    Result.Rows.push_back(Result.Rows[r]);
        }
        if (OnProgress)
            OnProgress(Progress_Percent(static_cast<int64_t>(p), static_cast<int64_t>(nDraws) - 1));
    }

    // Totals come from the final rows, repeated listings included.
    for (const Winning_Row& row : Result.Rows) {
        totals.Total_Winnings += Draw_Payout(db, row.Draw_Index, row.Game, row.Division);
        ++totals.Division_Hits[static_cast<std::size_t>(row.Game)][static_cast<std::size_t>(row.Division)];
    }
    if (ResultDB)
        Fill_Result_Database(Files, Result, *ResultDB);
    if (OnProgress)
        OnProgress(0);
}

void Fill_Result_Database(const Loaded_Files& Files, const Check_Result& Result, TQOV_User_DBase& ResultDB)
{
    // Copies one entry per row in row order, so ResultDB's entry k is the line behind
    // Result.Rows[k]; the rows' file and entry indexes are not checked and must come from
    // Check_Winnings with the same Files.
    const std::size_t nRows = Result.Rows.size();
    ResultDB.Entries.Clear();
    ResultDB.Entries.SetLength(static_cast<int32_t>(nRows));
    for (std::size_t r = 0; r < nRows; ++r) {
        const Winning_Row& row = Result.Rows[r];
        ResultDB.Entries[static_cast<int32_t>(r)] =
            Files[static_cast<std::size_t>(row.File_Index)].User_Database->Entries[row.Entry_Index];
    }
}

std::vector<std::vector<uint8_t>> Row_Marks(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const Winning_Row& Row)
{
    std::vector<std::vector<uint8_t>> marks;
    std::vector<int32_t> offsets, lengths;
    int32_t width = 0;
    // Each user set gets a slice of Total_Selections marks, a negative count giving none; sets of
    // 6 and 1 give offsets 0 and 6 and a width of 7.
    for (const Lotto_Numbers_Framework& s : db.User_Number_Sets) {
        offsets.push_back(width);
        lengths.push_back(std::max(s.Total_Selections, 0));
        width += lengths.back();
    }
    std::vector<uint8_t> flat(static_cast<std::size_t>(width), kMarkNone);
    const Check_Plan plan = makePlan(db);
    // Only a row whose draw, file, entry and game all exist is marked; otherwise every mark stays
    // kMarkNone.
    if (db.Draws.InRange(Row.Draw_Index) && Row.File_Index >= 0 && static_cast<std::size_t>(Row.File_Index) < Files.size() &&
        Files[static_cast<std::size_t>(Row.File_Index)].User_Database &&
        Files[static_cast<std::size_t>(Row.File_Index)].User_Database->Entries.InRange(Row.Entry_Index) &&
        Row.Game >= 0 && static_cast<std::size_t>(Row.Game) < plan.Games.size()) {
        // The draw is counted the same way as in Check_Winnings, so the marks follow the hits that
        // won.
        const Counted_Draw counted(db, Row.Draw_Index, plan.Main_Sets);
        const Sets_View& draw = counted.Sets;
        const Sets_View entry =
            viewOfEntry(Files[static_cast<std::size_t>(Row.File_Index)].User_Database->Entries[Row.Entry_Index]);
        markHits(plan, plan.Games[static_cast<std::size_t>(Row.Game)], draw, entry, offsets, lengths, flat.data());
    }
    for (std::size_t s = 0; s < offsets.size(); ++s)
        marks.emplace_back(flat.begin() + offsets[s], flat.begin() + offsets[s] + lengths[s]);
    return marks;
}

Row_Texts Result_Row_Texts(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const Winning_Row& Row)
{
    Row_Texts t;
    // The caption is the entry's 1-based number; date and division title are filled only when
    // their indexes exist.
    t.Caption = std::to_string(Row.Entry_Index + 1);
    if (db.Draws.InRange(Row.Draw_Index))
        t.Date = db.Draws[Row.Draw_Index].Date.Str();
    if (db.Games.InRange(Row.Game) && db.Games[Row.Game].Divisions.InRange(Row.Division))
        t.Winning_Type = db.Games[Row.Game].Divisions[Row.Division].Title.Str();
    if (Row.File_Index < 0 || static_cast<std::size_t>(Row.File_Index) >= Files.size())
        return t;
    const QD5_DBase_File_Array_FrameWork& file = Files[static_cast<std::size_t>(Row.File_Index)];
    const TQOV_User_Lotto_DBase* udb = file.User_Database.get();
    if (!udb || !udb->Entries.InRange(Row.Entry_Index))
        return t;
    const TQOV_User_Database_Structure& entry = udb->Entries[Row.Entry_Index];
    // Numbers are formatted with the file database's own set definitions, an empty string for a
    // set the entry lacks.
    for (int32_t s = 0; s < udb->Number_Sets.Length(); ++s)
        t.Numbers.push_back(entry.Numbers.InRange(s) ? qov_numbers::NumbersTextOf(udb->Number_Sets[s], entry.Numbers[s])
                                                     : std::string());
    // File 0 is shown as the drag-drop source with the entry's label; other files show their name
    // alone.
    t.File = Row.File_Index == 0 ? "DragDrop: " + entry.Label.Str() : qov_names::FileNameOnly(file.File_Name);
    return t;
}

} // namespace qov_winnings
