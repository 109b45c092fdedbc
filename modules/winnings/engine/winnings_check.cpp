#include "winnings_check.h"

#include "combinatorics.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace qov_winnings {

namespace {

// Entries are scanned in blocks against every draw, so a block's masks stay
// in the cache while the draws go by.
constexpr int32_t kBlockEntries = 8192;

// A required match that no count meets (a division without a value for a set).
constexpr int32_t kUnmeetable = INT_MIN;

struct Division_Need {
    int32_t Division = 0;
    std::vector<int32_t> Matches; // one per main set
};

struct Game_Info {
    std::vector<Division_Need> Assigned;   // assigned and winnable, in division order
    std::vector<std::vector<int32_t>> All; // every division's matches, for the same-pool rule
    int32_t Min_Main = INT_MAX;            // fewest set-0 hits any assigned division asks for
};

struct Set_Rule {
    int32_t Entry_Set = 0;    // the entry's set that this main set is compared with
    bool Always = false;      // set 0 or drawn from its own pool
    uint8_t Mark = kMarkMain; // how its hits are marked
};

struct Check_Plan {
    int32_t Main_Sets = 0;
    std::vector<Set_Rule> Sets;
    std::vector<Game_Info> Games;
    int32_t Min_Main = INT_MAX; // over all games
};

Check_Plan makePlan(const TQOV_Lotto_DBase& db)
{
    Check_Plan plan;
    plan.Main_Sets = db.Main_Number_Sets.Length();
    const int32_t groups = Draw_Groups(db);
    for (int32_t i = 0; i < plan.Main_Sets; ++i) {
        Set_Rule r;
        r.Entry_Set = groups > 1 ? i : 0;
        r.Always = i == 0 || db.Main_Number_Sets[i].Separate_Draw;
        r.Mark = r.Always ? kMarkMain : kMarkBonus;
        plan.Sets.push_back(r);
    }
    for (const Game_Plays_Framework& game : db.Games) {
        Game_Info info;
        for (int32_t m = 0; m < game.Divisions.Length(); ++m) {
            const Devision_Framework& d = game.Divisions[m];
            std::vector<int32_t> need(static_cast<std::size_t>(plan.Main_Sets), kUnmeetable);
            for (int32_t i = 0; i < plan.Main_Sets && i < d.Matches.Length(); ++i)
                need[static_cast<std::size_t>(i)] = d.Matches[i];
            info.All.push_back(need);
            if (d.Assigned == 0 || plan.Main_Sets == 0)
                continue;
            if (std::any_of(need.begin(), need.end(), [](int32_t v) { return v < 0; }))
                continue; // asks for a negative count: never met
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
    for (const std::vector<int32_t>& need : game.All)
        if (need[0] == MainHits && need[static_cast<std::size_t>(Set)] > 0)
            return true;
    return false;
}

const DynArray<uint8_t>* numbersOf(const DynArray<DynArray<uint8_t>>& sets, int32_t s)
{
    return sets.InRange(s) ? &sets[s] : nullptr;
}

// How many of the drawn numbers are among the entry's.
int32_t countHits(const DynArray<uint8_t>* drawn, const DynArray<uint8_t>* picked)
{
    if (!drawn || !picked)
        return 0;
    int32_t hits = 0;
    for (uint8_t v : *drawn)
        for (uint8_t u : *picked)
            if (u == v) {
                ++hits;
                break;
            }
    return hits;
}

// Hits of every main set for one entry, draw and game, the set-0 hits given.
void countSets(const Check_Plan& plan, const Game_Info& game, const TQOV_Database_Structure& draw,
               const TQOV_User_Database_Structure& entry, int32_t MainHits, std::vector<int32_t>& hits)
{
    hits[0] = MainHits;
    for (int32_t i = 1; i < plan.Main_Sets; ++i) {
        const Set_Rule& r = plan.Sets[static_cast<std::size_t>(i)];
        // A main set without a set of the entry to compare with has no hits.
        const DynArray<uint8_t>* picked = numbersOf(entry.Numbers, r.Entry_Set);
        if (!picked || (!r.Always && !samePoolCounts(game, i, MainHits))) {
            hits[static_cast<std::size_t>(i)] = 0;
            continue;
        }
        hits[static_cast<std::size_t>(i)] = countHits(numbersOf(draw.Numbers, i), picked);
    }
}

struct Mask128 {
    uint64_t Lo = 0, Hi = 0;
};

// Bits of the numbers below 128; larger ones can only match a draw that is
// checked number by number.
Mask128 maskOf(const DynArray<uint8_t>* numbers, bool* duplicate = nullptr)
{
    Mask128 m;
    if (!numbers)
        return m;
    for (uint8_t v : *numbers) {
        uint64_t& word = v < 64 ? m.Lo : m.Hi;
        const uint64_t bit = uint64_t{1} << (v & 63);
        if (v >= 128 || (word & bit)) {
            if (duplicate)
                *duplicate = true;
            if (v >= 128)
                continue;
        }
        word |= bit;
    }
    return m;
}

struct Candidate {
    int32_t Entry;
    int32_t Main_Hits;
};

// The entries of a block with at least Threshold set-0 hits.
__attribute__((target_clones("popcnt", "default"))) void scanNarrow(const uint64_t* masks, int32_t first, int32_t last,
                                                                   uint64_t draw, int32_t threshold,
                                                                   std::vector<Candidate>& out)
{
    for (int32_t k = first; k < last; ++k) {
        const int32_t hits = std::popcount(masks[k] & draw);
        if (hits >= threshold)
            out.push_back({k, hits});
    }
}

__attribute__((target_clones("popcnt", "default"))) void scanWide(const Mask128* masks, int32_t first, int32_t last,
                                                                 Mask128 draw, int32_t threshold,
                                                                 std::vector<Candidate>& out)
{
    for (int32_t k = first; k < last; ++k) {
        const int32_t hits = std::popcount(masks[k].Lo & draw.Lo) + std::popcount(masks[k].Hi & draw.Hi);
        if (hits >= threshold)
            out.push_back({k, hits});
    }
}

struct Win {
    int32_t Entry;
    int32_t Game;
    int32_t Division;
};

struct Selected_Draw {
    int32_t Index = 0;
    Mask128 Main;
    bool Exact = false; // numbers the masks cannot hold: compared one by one
};

void markHits(const Check_Plan& plan, const Game_Info& game, const TQOV_Database_Structure& draw,
              const TQOV_User_Database_Structure& entry, int32_t MainHits, const Check_Result& shape, uint8_t* marks)
{
    for (int32_t i = 0; i < plan.Main_Sets; ++i) {
        const Set_Rule& r = plan.Sets[static_cast<std::size_t>(i)];
        const DynArray<uint8_t>* picked = numbersOf(entry.Numbers, r.Entry_Set);
        const DynArray<uint8_t>* drawn = numbersOf(draw.Numbers, i);
        if (!picked || !drawn || r.Entry_Set >= static_cast<int32_t>(shape.Mark_Offsets.size()))
            continue;
        if (!r.Always && !samePoolCounts(game, i, MainHits))
            continue;
        uint8_t* set = marks + shape.Mark_Offsets[static_cast<std::size_t>(r.Entry_Set)];
        const int32_t n = std::min(picked->Length(), shape.Mark_Lengths[static_cast<std::size_t>(r.Entry_Set)]);
        for (uint8_t v : *drawn)
            for (int32_t j = 0; j < n; ++j)
                if ((*picked)[j] == v)
                    set[j] = r.Mark;
    }
}

} // namespace

int32_t Draw_Groups(const TQOV_Lotto_DBase& db)
{
    int32_t groups = 1;
    for (const Lotto_Numbers_Framework& s : db.Main_Number_Sets)
        if (s.Separate_Draw && !s.Multiplier)
            ++groups;
    return groups;
}

bool File_Applies_To_Draw(const QD5_DBase_File_Array_FrameWork& File, std::string_view DrawDate, int32_t& Count)
{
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

Check_Result Check_Winnings(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const int32_t* Indexes,
                            int32_t Count, TQOV_User_DBase* ResultDB, const Progress& OnProgress)
{
    Check_Result result;
    result.Totals.Reset(db);
    if (ResultDB)
        ResultDB->Entries.Clear();
    if (OnProgress)
        OnProgress(0);

    for (const Lotto_Numbers_Framework& s : db.User_Number_Sets) {
        result.Mark_Offsets.push_back(result.Mark_Width);
        result.Mark_Lengths.push_back(std::max(s.Total_Selections, 0));
        result.Mark_Width += std::max(s.Total_Selections, 0);
    }

    const Check_Plan plan = makePlan(db);

    std::vector<Selected_Draw> draws;
    bool wide = false;
    for (int32_t i = 0; Indexes && i < Count; ++i) {
        if (!db.Draws.InRange(Indexes[i])) {
            ++result.Skipped_Indexes;
            continue;
        }
        Selected_Draw d;
        d.Index = Indexes[i];
        bool odd = false;
        d.Main = maskOf(plan.Main_Sets > 0 ? numbersOf(db.Draws[d.Index].Numbers, 0) : nullptr, &odd);
        d.Exact = odd;
        wide = wide || (!d.Exact && d.Main.Hi != 0);
        draws.push_back(d);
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

    // The wins of each draw and file, in entry order.
    std::vector<std::vector<Win>> wins(nDraws * nFiles);
    const bool winnable = plan.Min_Main != INT_MAX;
    std::vector<uint64_t> narrow;
    std::vector<Mask128> masks;
    std::vector<Candidate> candidates;
    std::vector<int32_t> hits(static_cast<std::size_t>(std::max(plan.Main_Sets, 1)), 0);

    for (std::size_t f = 0; f < nFiles && winnable; ++f) {
        const TQOV_User_DBase* udb = Files[f].User_Database.get();
        const int32_t nEntries = udb ? udb->Entries.Length() : 0;
        bool anyDraw = false;
        for (std::size_t p = 0; p < nDraws; ++p)
            anyDraw = anyDraw || times[p * nFiles + f] > 0;
        if (nEntries == 0 || !anyDraw)
            continue;

        narrow.clear();
        masks.clear();
        for (int32_t k = 0; k < nEntries; ++k) {
            const Mask128 m = maskOf(numbersOf(udb->Entries[k].Numbers, plan.Sets[0].Entry_Set));
            if (wide)
                masks.push_back(m);
            else
                narrow.push_back(m.Lo);
        }

        for (int32_t first = 0; first < nEntries; first += kBlockEntries) {
            const int32_t last = std::min(nEntries, first + kBlockEntries);
            for (std::size_t p = 0; p < nDraws; ++p) {
                if (times[p * nFiles + f] == 0)
                    continue;
                const Selected_Draw& sd = draws[p];
                const TQOV_Database_Structure& draw = db.Draws[sd.Index];
                candidates.clear();
                if (sd.Exact) {
                    const DynArray<uint8_t>* drawn = numbersOf(draw.Numbers, 0);
                    for (int32_t k = first; k < last; ++k) {
                        const int32_t h = countHits(drawn, numbersOf(udb->Entries[k].Numbers, plan.Sets[0].Entry_Set));
                        if (h >= plan.Min_Main)
                            candidates.push_back({k, h});
                    }
                } else if (wide) {
                    scanWide(masks.data(), first, last, sd.Main, plan.Min_Main, candidates);
                } else {
                    scanNarrow(narrow.data(), first, last, sd.Main.Lo, plan.Min_Main, candidates);
                }

                std::vector<Win>& out = wins[p * nFiles + f];
                for (const Candidate& c : candidates) {
                    const TQOV_User_Database_Structure& entry = udb->Entries[c.Entry];
                    for (std::size_t g = 0; g < plan.Games.size(); ++g) {
                        const Game_Info& game = plan.Games[g];
                        if (c.Main_Hits < game.Min_Main)
                            continue;
                        countSets(plan, game, draw, entry, c.Main_Hits, hits);
                        for (const Division_Need& d : game.Assigned)
                            if (std::equal(d.Matches.begin(), d.Matches.end(), hits.begin()))
                                out.push_back({c.Entry, static_cast<int32_t>(g), d.Division});
                    }
                }
            }
            if (OnProgress)
                OnProgress(Progress_Percent(static_cast<int64_t>(f) * nEntries + last,
                                            static_cast<int64_t>(nFiles) * std::max(nEntries, 1)));
        }
    }

    // The rows in the order of the check: draw by draw, file by file, each
    // listing of a file once, entry by entry.
    std::size_t nRows = 0;
    for (std::size_t p = 0; p < nDraws; ++p)
        for (std::size_t f = 0; f < nFiles; ++f)
            nRows += wins[p * nFiles + f].size() * static_cast<std::size_t>(times[p * nFiles + f]);
    result.Rows.reserve(nRows);
    result.Marks.assign(nRows * static_cast<std::size_t>(result.Mark_Width), kMarkNone);

    QOV_Winnings_Display_FrameWork& totals = result.Totals;
    for (std::size_t p = 0; p < nDraws; ++p) {
        const int32_t a = draws[p].Index;
        const TQOV_Database_Structure& draw = db.Draws[a];
        for (std::size_t f = 0; f < nFiles; ++f) {
            const int32_t reps = times[p * nFiles + f];
            if (reps == 0)
                continue;
            const TQOV_User_DBase* udb = Files[f].User_Database.get();
            const int32_t nEntries = udb ? udb->Entries.Length() : 0;
            totals.Files_Counted += reps;
            totals.Last_File = Files[f].File_Name;
            totals.Entry_Total += static_cast<int64_t>(nEntries) * reps;

            const std::vector<Win>& list = wins[p * nFiles + f];
            const std::size_t firstRow = result.Rows.size();
            for (int32_t rep = 0; rep < reps; ++rep) {
                for (std::size_t w = 0; w < list.size(); ++w) {
                    const Win& win = list[w];
                    Winning_Row row;
                    row.Draw_Index = a;
                    row.File_Index = static_cast<int32_t>(f);
                    row.Entry_Index = win.Entry;
                    row.Game = win.Game;
                    row.Division = win.Division;
                    row.Result_Index = static_cast<int32_t>(result.Rows.size());
                    row.Payout = Draw_Payout(db, a, win.Game, win.Division);
                    uint8_t* marks = result.Marks.data() + result.Rows.size() * static_cast<std::size_t>(result.Mark_Width);
                    if (rep == 0) {
                        const TQOV_User_Database_Structure& entry = udb->Entries[win.Entry];
                        const int32_t mainHits =
                            countHits(numbersOf(draw.Numbers, 0), numbersOf(entry.Numbers, plan.Sets[0].Entry_Set));
                        markHits(plan, plan.Games[static_cast<std::size_t>(win.Game)], draw, entry, mainHits, result,
                                 marks);
                    } else {
                        std::copy_n(result.Marks.data() + (firstRow + w) * static_cast<std::size_t>(result.Mark_Width),
                                    result.Mark_Width, marks);
                    }
                    totals.Total_Winnings += row.Payout;
                    ++totals.Division_Hits[static_cast<std::size_t>(win.Game)][static_cast<std::size_t>(win.Division)];
                    result.Rows.push_back(row);
                }
            }
        }
    }

    if (ResultDB && nRows > 0) {
        ResultDB->Entries.SetLength(static_cast<int32_t>(nRows));
        for (std::size_t r = 0; r < nRows; ++r) {
            const Winning_Row& row = result.Rows[r];
            ResultDB->Entries[static_cast<int32_t>(r)] =
                Files[static_cast<std::size_t>(row.File_Index)].User_Database->Entries[row.Entry_Index];
        }
    }
    if (OnProgress)
        OnProgress(0);
    return result;
}

Row_Texts Result_Row_Texts(const TQOV_Lotto_DBase& db, const Loaded_Files& Files, const Winning_Row& Row)
{
    Row_Texts t;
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
    for (int32_t s = 0; s < udb->Number_Sets.Length(); ++s)
        t.Numbers.push_back(entry.Numbers.InRange(s) ? qov_numbers::NumbersTextOf(udb->Number_Sets[s], entry.Numbers[s])
                                                     : std::string());
    t.File = Row.File_Index == 0 ? "DragDrop: " + entry.Label.Str() : qov_names::FileNameOnly(file.File_Name);
    return t;
}

} // namespace qov_winnings
