/*
 * Turns the host's lotto database and statistics record into plain data for the statistics
 * windows: the per-set shape, the number groups that sets share, the hit counts a graph reads, and
 * the rows of draws that hold a chosen ball. Build_Groups, Record_Fits, Graph_Counts, Numbers_Of
 * and Hit_Of all follow the group numbering of qov_stats::Set_Groups and hit arrays that begin at
 * qov_stats::Hit_Base of the lowest number. A Draw_Rows is laid out by Reset from the database and
 * is then filled by List_Draws_With_Ball. Count_Listed_Draws passes the listed draws to the
 * record's own hit counter.
 */
#include "modules/statistics/stats_data.h"

#include <algorithm>
#include <numeric>

namespace qov_statistics {

Database_Shape Shape_Of(const TQOV_Lotto_DBase& Lotto)
{
    // Sets stay in database order, so two shapes are equal only when the same sets appear in the
    // same order.
    Database_Shape shape;
    for (const Lotto_Numbers_Framework& set : Lotto.Main_Number_Sets)
        shape.push_back(Set_Shape{set.Title.Str(), set.Total_Selections, set.Highest_Value, set.Separate_Draw});
    return shape;
}

namespace {

// How long the record's hit arrays of numbers First..Highest are.
int32_t hitLength(int32_t Lowest, int32_t Highest)
{
    // The array starts at the base, not at Lowest, so its length counts from there; a base of 1
    // and Highest 49 would give 49, and a Highest below the base gives 0 rather than a negative
    // size.
    return std::max(Highest - qov_stats::Hit_Base(Lowest) + 1, 0);
}

} // namespace

std::vector<Number_Group> Build_Groups(const TQOV_Lotto_DBase& Lotto)
{
    std::vector<Number_Group> groups;
    // Indexed by set, giving each set's group; a group index can first appear after a higher one,
    // so the vector grows to the largest index seen so far.
    const std::vector<int32_t> groupOf = qov_stats::Set_Groups(Lotto);
    for (std::size_t s = 0; s < groupOf.size(); ++s) {
        // Any group skipped over by this resize keeps its defaults: no sets, no names, Lowest and
        // Numbers 0.
        if (groupOf[s] >= static_cast<int32_t>(groups.size()))
            groups.resize(static_cast<std::size_t>(groupOf[s]) + 1);
        Number_Group& g = groups[static_cast<std::size_t>(groupOf[s])];
        const Lotto_Numbers_Framework& set = Lotto.Main_Number_Sets[static_cast<int32_t>(s)];
        // The separator goes in only from a group's second set on, so sets titled Main then Bonus
        // give "Main, Bonus".
        if (!g.Sets.empty())
            g.Names += ", ";
        g.Names += set.Title.Str();
        g.Sets.push_back(static_cast<int32_t>(s));
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
        // The first set takes Lowest outright, because the default 0 would otherwise win every
        // min; Numbers starts at 0, so max alone is enough. Sets of 1..49 and 0..10 give Lowest 0
        // and Numbers 49.
        g.Lowest = g.Sets.size() == 1 ? numbers.Lowest : std::min(g.Lowest, numbers.Lowest);
        g.Numbers = std::max(g.Numbers, numbers.Highest);
    }
    return groups;
}

bool Record_Fits(const Static_Stats_Framework& Stats, const TQOV_Lotto_DBase& Lotto)
{
    const std::vector<Number_Group> groups = Build_Groups(Lotto);
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    // The outer counts are checked first, so the loops below can index every group and set of the
    // record without range checks.
    if (Stats.Group_Hits.Length() != static_cast<int32_t>(groups.size()) || Stats.Set_Hits.Length() != sets ||
        Stats.Position_Hits.Length() != sets)
        return false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (Stats.Group_Hits[static_cast<int32_t>(g)].Length() != hitLength(groups[g].Lowest, groups[g].Numbers))
            return false;
    }
    for (int32_t s = 0; s < sets; ++s) {
        const Lotto_Numbers_Framework& set = Lotto.Main_Number_Sets[s];
        const qov_numbers::Set_Numbers own = qov_numbers::NumbersOf(set);
        // A set's hit array and each of its position arrays share one length, taken from the set's
        // own numbers rather than from its group's.
        const int32_t numbers = hitLength(own.Lowest, own.Highest);
        if (Stats.Set_Hits[s].Length() != numbers || Stats.Position_Hits[s].Length() != qov_numbers::SelectionsOf(set))
            return false;
        for (const DynArray<int32_t>& counts : Stats.Position_Hits[s]) {
            if (counts.Length() != numbers)
                return false;
        }
    }
    return true;
}

std::vector<int32_t> Graph_Counts(const Static_Stats_Framework& Stats, const Graph_Target& Target)
{
    std::vector<int32_t> counts;
    // Group and set records hold Ball_Hit_Record entries of which only Count is taken; position
    // records are plain counts and are copied whole.
    auto fromHits = [&counts](const DynArray<Ball_Hit_Record>& hits) {
        counts.reserve(static_cast<std::size_t>(hits.Length()));
        for (const Ball_Hit_Record& hit : hits)
            counts.push_back(hit.Count);
    };
    if (Target.Is_Group) {
        if (Stats.Group_Hits.InRange(Target.Index))
            fromHits(Stats.Group_Hits[Target.Index]);
    } else if (Target.Position > 0) {
        // Position is 1-based, so position 1 is element 0; an index outside the record in any
        // branch leaves counts empty.
        if (Stats.Position_Hits.InRange(Target.Index) &&
            Stats.Position_Hits[Target.Index].InRange(Target.Position - 1)) {
            const DynArray<int32_t>& hits = Stats.Position_Hits[Target.Index][Target.Position - 1];
            counts.assign(hits.begin(), hits.end());
        }
    } else if (Stats.Set_Hits.InRange(Target.Index)) {
        fromHits(Stats.Set_Hits[Target.Index]);
    }
    return counts;
}

Graph_Numbers Numbers_Of(const TQOV_Lotto_DBase& Lotto, const Graph_Target& Target)
{
    // Used when the group or set does not exist, so a graph still gets a usable first number.
    int32_t lowest = 1;
    if (Target.Is_Group) {
        // Groups are rebuilt on every call, since only the database is at hand here.
        const std::vector<Number_Group> groups = Build_Groups(Lotto);
        if (Target.Index >= 0 && Target.Index < static_cast<int32_t>(groups.size()))
            lowest = groups[static_cast<std::size_t>(Target.Index)].Lowest;
    } else if (Lotto.Main_Number_Sets.InRange(Target.Index)) {
        lowest = qov_numbers::NumbersOf(Lotto.Main_Number_Sets[Target.Index]).Lowest;
    }
    return Graph_Numbers{qov_stats::Hit_Base(lowest), lowest};
}

const Ball_Hit_Record* Hit_Of(const Static_Stats_Framework& Stats, const Graph_Target& Target, int32_t Number,
                              int32_t First)
{
    // Position records are bare counts with no hit record to point at.
    if (Target.Position > 0)
        return nullptr;
    const auto& all = Target.Is_Group ? Stats.Group_Hits : Stats.Set_Hits;
    // Number - First turns the number into an index: First 0 and Number 5 give element 5, First 1
    // and Number 5 give element 4.
    if (!all.InRange(Target.Index) || !all[Target.Index].InRange(Number - First))
        return nullptr;
    return &all[Target.Index][Number - First];
}

std::vector<int32_t> Organised_Order(const std::vector<int32_t>& Counts, Graph_Numbers Numbers)
{
    // Numbers below Lowest are left out even when the counts begin earlier: First 0, Lowest 1 and
    // 50 counts give last 49 and the numbers 1..49.
    const int32_t lowest = std::max(Numbers.First, Numbers.Lowest);
    const int32_t last = Numbers.First + static_cast<int32_t>(Counts.size()) - 1;
    std::vector<int32_t> numbers(static_cast<std::size_t>(std::max(last - lowest + 1, 0)));
    std::iota(numbers.begin(), numbers.end(), lowest);
    // n - First is never negative, since lowest is at least First and last is the number of the
    // final count.
    const auto countOf = [&](int32_t n) { return Counts[static_cast<std::size_t>(n - Numbers.First)]; };
    // Ties fall back to the number, so the order is total and repeats run to run: counts 3, 5, 5
    // for numbers 1, 2, 3 give 2, 3, 1.
    std::sort(numbers.begin(), numbers.end(), [&countOf](int32_t a, int32_t b) {
        const int32_t ca = countOf(a), cb = countOf(b);
        return ca != cb ? ca > cb : a < b;
    });
    return numbers;
}

int32_t Label_Set(const TQOV_Lotto_DBase& Lotto, const Graph_Target& Target)
{
    if (!Target.Is_Group)
        return Target.Index;
    // The lowest-numbered set of the group wins; -1 means no set belongs to it. A set target's
    // index is returned unchecked.
    const std::vector<int32_t> groupOf = qov_stats::Set_Groups(Lotto);
    for (std::size_t s = 0; s < groupOf.size(); ++s) {
        if (groupOf[s] == Target.Index)
            return static_cast<int32_t>(s);
    }
    return -1;
}

void Draw_Rows::Reset(const TQOV_Lotto_DBase& Lotto)
{
    // Every row is dropped, because the byte layout of a row depends on the sets being laid out
    // again below.
    draws_.clear();
    marks_.clear();
    offsets_.clear();
    positions_.clear();
    stride_ = 0;
    // Offsets are running totals of the selections: sets of 6 and 1 selections give offsets 0 and
    // 6 and a stride of 7 bytes per row.
    for (const Lotto_Numbers_Framework& set : Lotto.Main_Number_Sets) {
        offsets_.push_back(stride_);
        positions_.push_back(qov_numbers::SelectionsOf(set));
        stride_ += positions_.back();
    }
}

int32_t Draw_Rows::Position_Offset(int32_t Set) const
{
    return Set >= 0 && Set < static_cast<int32_t>(offsets_.size()) ? offsets_[static_cast<std::size_t>(Set)] : -1;
}

uint8_t Draw_Rows::Mark(int32_t Row, int32_t Set, int32_t Position) const
{
    // Row r, set s, position p lives at r * stride + offset[s] + p; each index is checked first so
    // a bad one reads 0 rather than a neighbouring set's byte.
    if (Row < 0 || Row >= Count() || Set < 0 || Set >= static_cast<int32_t>(offsets_.size()) || Position < 0 ||
        Position >= positions_[static_cast<std::size_t>(Set)])
        return 0;
    return marks_[static_cast<std::size_t>(Row) * static_cast<std::size_t>(stride_) +
                  static_cast<std::size_t>(offsets_[static_cast<std::size_t>(Set)] + Position)];
}

void Draw_Rows::Add(int32_t Draw, const uint8_t* Marks)
{
    draws_.push_back(Draw);
    // draws_ and marks_ grow together, so marks_ always holds Count() * stride_ bytes; given marks
    // must cover stride_ bytes, and without them the row is all zeros.
    if (Marks)
        marks_.insert(marks_.end(), Marks, Marks + stride_);
    else
        marks_.resize(marks_.size() + static_cast<std::size_t>(stride_), 0);
}

int32_t Draw_Rows::Lowest_Draw() const
{
    // Rows need not be in draw order, so the whole list is scanned; -1 when there are none.
    return draws_.empty() ? -1 : *std::min_element(draws_.begin(), draws_.end());
}

int32_t Draw_Rows::Highest_Draw() const
{
    return draws_.empty() ? -1 : *std::max_element(draws_.begin(), draws_.end());
}

void List_Draws_With_Ball(const TQOV_Lotto_DBase& Lotto, int32_t Ball, const Graph_Target& Target, Draw_Rows& Rows,
                          const std::function<bool(int32_t Draw)>& Passes)
{
    // Reset comes first so Stride and Position_Offset match this database before any marks are
    // laid out, and earlier rows never mix with these.
    Rows.Reset(Lotto);
    struct Scan {
        int32_t Set, First, Last; // positions First..Last (0-based, both included)
    };
    std::vector<Scan> scans;
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    if (Target.Is_Group) {
        const std::vector<int32_t> groupOf = qov_stats::Set_Groups(Lotto);
        for (int32_t s = 0; s < sets; ++s) {
            if (groupOf[static_cast<std::size_t>(s)] == Target.Index)
                scans.push_back({s, 0, qov_numbers::SelectionsOf(Lotto.Main_Number_Sets[s]) - 1});
        }
    } else if (Target.Index >= 0 && Target.Index < sets) {
        const int32_t positions = qov_numbers::SelectionsOf(Lotto.Main_Number_Sets[Target.Index]);
        // A position past the set's selections adds no scan, so no draw is listed.
        if (Target.Position > 0) {
            if (Target.Position <= positions)
                scans.push_back({Target.Index, Target.Position - 1, Target.Position - 1});
        } else {
            scans.push_back({Target.Index, 0, positions - 1});
        }
    }
    // Only numbers a set can hold are looked for in it.
    std::erase_if(scans, [&](const Scan& scan) { return !Valid_Number(Lotto.Main_Number_Sets[scan.Set], Ball); });
    // Rows was already reset, so nothing to scan leaves it empty.
    if (scans.empty())
        return;

    // One buffer serves every draw and is copied into Rows by Add.
    std::vector<uint8_t> marks(static_cast<std::size_t>(Rows.Stride()));
    const int32_t draws = Lotto.Draws.Length();
    for (int32_t d = 0; d < draws; ++d) {
        const TQOV_Database_Structure& draw = Lotto.Draws[d];
        bool found = false;
        for (const Scan& scan : scans) {
            if (!draw.Numbers.InRange(scan.Set))
                continue;
            const DynArray<uint8_t>& numbers = draw.Numbers[scan.Set];
            // A draw with fewer numbers than the set's selections is scanned only as far as it
            // goes.
            const int32_t last = std::min(scan.Last, numbers.Length() - 1);
            for (int32_t p = scan.First; p <= last; ++p) {
                if (numbers[p] != Ball)
                    continue;
                // Cleared only at a draw's first match, so draws without the ball cost no fill and
                // marks of the previous listed draw never carry over.
                if (!found)
                    std::fill(marks.begin(), marks.end(), 0);
                found = true;
                marks[static_cast<std::size_t>(Rows.Position_Offset(scan.Set) + p)] = 1;
            }
        }
        // Passes is asked only about draws that hold the ball; an empty function lets every one
        // through.
        if (found && (!Passes || Passes(d)))
            Rows.Add(d, marks.data());
    }
}

void Count_Listed_Draws(const TQOV_Lotto_DBase& Lotto, const Draw_Rows& Rows, Static_Stats_Framework& Stats)
{
    // Rows may repeat a draw or list draws out of order; sorting and unique hand each draw to the
    // counter once, in ascending order.
    std::vector<int32_t> draws;
    draws.reserve(static_cast<std::size_t>(Rows.Count()));
    for (int32_t r = 0; r < Rows.Count(); ++r)
        draws.push_back(Rows.Draw(r));
    std::sort(draws.begin(), draws.end());
    draws.erase(std::unique(draws.begin(), draws.end()), draws.end());
    // The counter sees only these draws, and Finish writes its totals into Stats.
    qov_stats::Ball_Hit_Counter counter(Lotto);
    for (int32_t d : draws)
        counter.Add_Draw(d);
    counter.Finish(Stats);
}

} // namespace qov_statistics
