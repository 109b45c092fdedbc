#include "framework/stats_record.h"

#include "framework/combinatorics.h"

#include <algorithm>
#include <limits>
#include <string>

namespace qov_stats {

namespace {

int32_t clampCount(int32_t value)
{
    return std::clamp(value, 0, kMaxNumber);
}

int32_t saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int64_t sumRange(const Lotto_Numbers_Framework& set)
{
    return static_cast<int64_t>(set.Highest_Value) * set.Total_Selections;
}

void emptyHits(DynArray<Ball_Hit_Record>& hits, int32_t numbers)
{
    hits.SetLength(numbers);
    for (Ball_Hit_Record& hit : hits) {
        hit.First = -1;
        hit.Last = -1;
    }
}

void countHit(Ball_Hit_Record& hit, int32_t draw)
{
    ++hit.Count;
    if (hit.First < 0 || draw < hit.First)
        hit.First = draw;
    if (draw > hit.Last)
        hit.Last = draw;
}

// All numbers 1..n, most counted first, equal counts smaller number first.
template <typename CountOf>
void fillOrder(DynArray<uint8_t>& order, int32_t n, CountOf countOf)
{
    order.SetLength(n);
    uint8_t* numbers = order.Data();
    for (int32_t i = 0; i < n; ++i)
        numbers[i] = static_cast<uint8_t>(i + 1);
    std::sort(numbers, numbers + n, [&countOf](uint8_t a, uint8_t b) {
        const int32_t ca = countOf(a - 1), cb = countOf(b - 1);
        return ca != cb ? ca > cb : a < b;
    });
}

void fillHitOrder(DynArray<uint8_t>& order, const DynArray<Ball_Hit_Record>& hits)
{
    const Ball_Hit_Record* h = hits.Data();
    fillOrder(order, hits.Length(), [h](int32_t i) { return h[i].Count; });
}

} // namespace

std::vector<int32_t> Set_Groups(const TQOV_Lotto_DBase& Lotto)
{
    std::vector<int32_t> groups;
    int32_t group = 0;
    for (int32_t s = 0; s < Lotto.Main_Number_Sets.Length(); ++s) {
        if (s > 0 && Lotto.Main_Number_Sets[s].Separate_Draw)
            ++group;
        groups.push_back(group);
    }
    return groups;
}

Ball_Hit_Counter::Ball_Hit_Counter(const TQOV_Lotto_DBase& Lotto) : lotto_(Lotto), groupOf_(Set_Groups(Lotto))
{
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    const int32_t groups = groupOf_.empty() ? 0 : groupOf_.back() + 1;
    groupHighest_.assign(static_cast<std::size_t>(groups), 0);
    for (int32_t s = 0; s < sets; ++s) {
        const Lotto_Numbers_Framework& set = Lotto.Main_Number_Sets[s];
        setHighest_.push_back(clampCount(set.Highest_Value));
        setPositions_.push_back(clampCount(set.Total_Selections));
        int32_t& groupHighest = groupHighest_[static_cast<std::size_t>(groupOf_[s])];
        groupHighest = std::max(groupHighest, setHighest_.back());
    }

    setHits_.SetLength(sets);
    positionHits_.SetLength(sets);
    setSeen_.resize(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s) {
        emptyHits(setHits_[s], setHighest_[s]);
        positionHits_[s].SetLength(setPositions_[s]);
        for (DynArray<int32_t>& counts : positionHits_[s])
            counts.SetLength(setHighest_[s]);
        setSeen_[s].assign(static_cast<std::size_t>(setHighest_[s]), -1);
    }
    groupHits_.SetLength(groups);
    groupSeen_.resize(static_cast<std::size_t>(groups));
    for (int32_t g = 0; g < groups; ++g) {
        emptyHits(groupHits_[g], groupHighest_[g]);
        groupSeen_[g].assign(static_cast<std::size_t>(groupHighest_[g]), -1);
    }
}

void Ball_Hit_Counter::Add_Draw(int32_t Index)
{
    if (!lotto_.Draws.InRange(Index))
        return;
    const TQOV_Database_Structure& draw = lotto_.Draws[Index];
    const int32_t serial = added_++;
    const int32_t sets = std::min<int32_t>(draw.Numbers.Length(), static_cast<int32_t>(setHighest_.size()));
    for (int32_t s = 0; s < sets; ++s) {
        const DynArray<uint8_t>& numbers = draw.Numbers[s];
        const int32_t g = groupOf_[s];
        const int32_t highest = setHighest_[s];
        const int32_t positions = std::min(numbers.Length(), setPositions_[s]);
        Ball_Hit_Record* setHits = setHits_[s].Data();
        Ball_Hit_Record* groupHits = groupHits_[g].Data();
        int32_t* setSeen = setSeen_[s].data();
        int32_t* groupSeen = groupSeen_[g].data();
        for (int32_t p = 0; p < positions; ++p) {
            const int32_t n = numbers[p];
            if (n < 1 || n > highest)
                continue;
            ++positionHits_[s][p][n - 1];
            if (setSeen[n - 1] != serial) {
                setSeen[n - 1] = serial;
                countHit(setHits[n - 1], Index);
            }
            if (groupSeen[n - 1] != serial) {
                groupSeen[n - 1] = serial;
                countHit(groupHits[n - 1], Index);
            }
        }
    }
}

void Ball_Hit_Counter::Finish(Static_Stats_Framework& Stats)
{
    const int32_t groups = groupHits_.Length();
    const int32_t sets = setHits_.Length();
    Stats.Group_Order.SetLength(0);
    Stats.Group_Order.SetLength(groups);
    for (int32_t g = 0; g < groups; ++g)
        fillHitOrder(Stats.Group_Order[g], groupHits_[g]);
    Stats.Set_Order.SetLength(0);
    Stats.Set_Order.SetLength(sets);
    Stats.Position_Order.SetLength(0);
    Stats.Position_Order.SetLength(sets);
    for (int32_t s = 0; s < sets; ++s) {
        fillHitOrder(Stats.Set_Order[s], setHits_[s]);
        const int32_t positions = positionHits_[s].Length();
        Stats.Position_Order[s].SetLength(positions);
        for (int32_t p = 0; p < positions; ++p) {
            const int32_t* counts = positionHits_[s][p].Data();
            fillOrder(Stats.Position_Order[s][p], positionHits_[s][p].Length(),
                      [counts](int32_t i) { return counts[i]; });
        }
    }
    Stats.Group_Hits = std::move(groupHits_);
    Stats.Set_Hits = std::move(setHits_);
    Stats.Position_Hits = std::move(positionHits_);
}

void Count_Ball_Hits(const TQOV_Lotto_DBase& Lotto, int32_t First, int32_t Last, Static_Stats_Framework& Stats)
{
    Ball_Hit_Counter counter(Lotto);
    const int32_t from = std::max(First, 0);
    const int32_t to = std::min(Last, Lotto.Draws.Length() - 1);
    for (int32_t d = from; d <= to; ++d)
        counter.Add_Draw(d);
    counter.Finish(Stats);
}

void Summarize_Draw(const TQOV_Lotto_DBase& Lotto, const TQOV_Database_Structure& Draw,
                    Draw_Summary_Record& Summary)
{
    const int32_t sets = Lotto.Main_Number_Sets.Length();
    Summary.Odd_Counts.SetLength(sets);
    Summary.Even_Counts.SetLength(sets);
    Summary.Sums.SetLength(sets);
    for (int32_t s = 0; s < sets; ++s) {
        int32_t odd = 0, even = 0, sum = 0;
        if (Draw.Numbers.InRange(s)) {
            for (uint8_t n : Draw.Numbers[s]) {
                if (n % 2 != 0)
                    ++odd;
                else
                    ++even;
                sum += n;
            }
        }
        Summary.Odd_Counts[s] = odd;
        Summary.Even_Counts[s] = even;
        Summary.Sums[s] = sum;
    }
}

int32_t Game_Combination_Total(const TQOV_Lotto_DBase& Lotto)
{
    const DynArray<Lotto_Numbers_Framework>& sets = Lotto.Main_Number_Sets;
    if (sets.Empty())
        return 0;
    // A game past the offsets' exact range has no offset to search up to: 0,
    // never a wrapped count.
    std::string location;
    int64_t total = 0;
    for (int32_t s = 0; s < sets.Length(); ++s) {
        if (s > 0 && (!sets[s].Separate_Draw || sets[s].Multiplier))
            continue;
        if (!CombinationOffsetsExact(sets[s].Highest_Value, sets[s].Total_Selections))
            return 0;
        const int64_t count = CombinationTotal(sets[s].Highest_Value, sets[s].Total_Selections, location);
        total = s == 0 ? count : total * count;
        if (total > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(total);
}

void Build_Static_Stats(const TQOV_Lotto_DBase& Lotto, Static_Stats_Framework& Stats)
{
    Static_Stats_Framework record;
    const int32_t draws = Lotto.Draws.Length();
    Count_Ball_Hits(Lotto, 0, draws - 1, record);

    // Three small arrays per draw are most of a rebuild's work: the summaries
    // Stats held keep their blocks, each rewritten in full (a draw's arrays are
    // resized only when the number of sets changed).
    record.Draw_Summaries = std::move(Stats.Draw_Summaries);
    record.Draw_Summaries.SetLength(draws);
    for (int32_t d = 0; d < draws; ++d)
        Summarize_Draw(Lotto, Lotto.Draws[d], record.Draw_Summaries[d]);

    // The sum searches start on their whole range; a second set drawn from the
    // first set's pool is searched together with it.
    const DynArray<Lotto_Numbers_Framework>& sets = Lotto.Main_Number_Sets;
    record.Sum_Defaults.SetLength(10);
    if (sets.Length() >= 1) {
        record.Sum_Defaults[1] = 1;
        record.Sum_Defaults[0] = saturate(sumRange(sets[0]));
    }
    if (sets.Length() >= 2) {
        record.Sum_Defaults[9] = 1;
        record.Sum_Defaults[8] =
            saturate(sets[1].Separate_Draw ? sumRange(sets[1]) : sumRange(sets[0]) + sumRange(sets[1]));
    }
    record.Offset_Start_Default = 1;
    record.Offset_End_Default = Game_Combination_Total(Lotto);

    Stats = std::move(record);
}

} // namespace qov_stats
