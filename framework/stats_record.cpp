/*
 * Builds the precomputed statistics record from the draw database. Ball_Hit_Counter is made from
 * the game's sets and takes draws one at a time through Add_Draw. It counts each number per set,
 * per group of sets and per drawn position. Finish then turns those counts into the record's hit
 * arrays and count-ordered number lists, and empties the counter. Count_Ball_Hits drives the
 * counter over a range of draws. Build_Static_Stats adds the per-draw summaries, the sum-search
 * defaults and the offset defaults, and replaces the caller's record only once all of it is built.
 */
#include "framework/stats_record.h"

#include "framework/combinatorics.h"
#include "framework/set_numbers.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <span>
#include <string>

namespace qov_stats {

namespace {

// Clamps to the int32 range rather than wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A First below 0 marks a number not yet seen, so the first draw counted sets it whatever its
// index. Last starts at -1, so any index replaces it. Draws 5 then 2 give Count 2, First 2 and
// Last 5, since draws may be added in any order.
void countHit(Ball_Hit_Record& hit, int32_t draw)
{
    ++hit.Count;
    if (hit.First < 0 || draw < hit.First)
        hit.First = draw;
    if (draw > hit.Last)
        hit.Last = draw;
}

// The numbers Lowest..Highest, most counted first, equal counts smaller number
// first; CountOf takes the number itself.
template <typename CountOf>
void fillOrder(DynArray<uint8_t>& order, int32_t lowest, int32_t highest, CountOf countOf)
{
    // An empty or inverted range gives an empty order instead of a negative length.
    const int32_t n = std::max(highest - lowest + 1, 0);
    order.SetLength(n);
    uint8_t* numbers = order.Data();
    for (int32_t i = 0; i < n; ++i)
        numbers[i] = static_cast<uint8_t>(lowest + i);
    // Example: counts 3, 5, 3 for numbers 1, 2, 3 give the order 2, 1, 3.
    std::sort(numbers, numbers + n, [&countOf](uint8_t a, uint8_t b) {
        const int32_t ca = countOf(a), cb = countOf(b);
        return ca != cb ? ca > cb : a < b;
    });
}

// The record's hit array of a pool: numbers base..Highest, element n - base.
template <typename T>
void publishHits(DynArray<T>& hits, const std::vector<T>& counts, int32_t lowest, int32_t highest)
{
    // Example: a pool of 1..40 gives 40 elements, with element 0 holding counts[1]; a pool of 0..9
    // gives 10 elements, with element 0 holding counts[0]. For a pool of 5..40, numbers 1..4 are
    // copied too, with the zero counts Add_Draw leaves them.
    const int32_t base = Hit_Base(lowest);
    hits.SetLength(std::max(highest - base + 1, 0));
    for (int32_t n = base; n <= highest; ++n)
        hits[n - base] = counts[static_cast<std::size_t>(n)];
}

} // namespace

// Example: sets A, then B with Separate_Draw, then C without it give groups 0, 1, 1. The
// Separate_Draw of set 0 is never looked at.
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
    // Groups are numbered from 0 without gaps, so the last set's group plus one is their count.
    const int32_t groups = groupOf_.empty() ? 0 : groupOf_.back() + 1;
    sets_.resize(static_cast<std::size_t>(sets));
    groups_.resize(static_cast<std::size_t>(groups));
    std::vector<bool> opened(static_cast<std::size_t>(groups));
    positions_.resize(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s) {
        const Lotto_Numbers_Framework& set = Lotto.Main_Number_Sets[s];
        Pool& pool = sets_[static_cast<std::size_t>(s)];
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
        pool.Lowest = numbers.Lowest;
        pool.Highest = numbers.Highest;
        const std::size_t g = static_cast<std::size_t>(groupOf_[static_cast<std::size_t>(s)]);
        Pool& group = groups_[g];
        // The opened flag tells whether the group already holds a set; without it the default
        // Lowest of 0 would win every min. Highest needs no flag, because max against the default
        // 0 keeps the set's own value.
        group.Lowest = opened[g] ? std::min(group.Lowest, pool.Lowest) : pool.Lowest;
        group.Highest = std::max(group.Highest, pool.Highest);
        opened[g] = true;
        // One count vector per selection of the set, each indexed by the number itself up to
        // Highest.
        positions_[static_cast<std::size_t>(s)].assign(static_cast<std::size_t>(qov_numbers::SelectionsOf(set)),
                                                       std::vector<int32_t>(static_cast<std::size_t>(pool.Highest) + 1));
    }
    for (std::vector<Pool>* pools : {&sets_, &groups_})
        for (Pool& pool : *pools) {
            // Sized Highest+1 so each number indexes its own element. Seen starts at -1, which no
            // draw serial equals.
            pool.Hits.assign(static_cast<std::size_t>(pool.Highest) + 1, Ball_Hit_Record{0, -1, -1, 0, 0, 0});
            pool.Seen.assign(static_cast<std::size_t>(pool.Highest) + 1, -1);
        }
}

void Ball_Hit_Counter::Add_Draw(int32_t Index)
{
    if (!lotto_.Draws.InRange(Index))
        return;
    const TQOV_Database_Structure& draw = lotto_.Draws[Index];
    // Serials number the draws in the order they are added (0, 1, 2 ...), so Seen tells one
    // Add_Draw call from the next. The hit records get the database Index itself.
    const int32_t serial = added_++;
    // A draw holding fewer sets than the game counts only those it has; extra sets in the draw are
    // ignored.
    const int32_t sets = std::min<int32_t>(draw.Numbers.Length(), static_cast<int32_t>(sets_.size()));
    for (int32_t s = 0; s < sets; ++s) {
        const DynArray<uint8_t>& numbers = draw.Numbers[s];
        Pool& set = sets_[static_cast<std::size_t>(s)];
        Pool& group = groups_[static_cast<std::size_t>(groupOf_[static_cast<std::size_t>(s)])];
        std::vector<std::vector<int32_t>>& positions = positions_[static_cast<std::size_t>(s)];
        // Drawn positions past the set's selection count are not counted.
        const int32_t count = std::min(numbers.Length(), static_cast<int32_t>(positions.size()));
        // The draws' one rule (qov_numbers::Counted_Numbers): a number outside
        // its set, or again in the same set, is left out.
        std::bitset<256> drawn;
        for (int32_t p = 0; p < count; ++p) {
            const int32_t n = numbers[p];
            // The bitset has room for every byte value; checking against set.Highest keeps n
            // inside the Hits, Seen and position vectors.
            if (n < set.Lowest || n > set.Highest || drawn[static_cast<std::size_t>(n)])
                continue;
            drawn[static_cast<std::size_t>(n)] = true;
            const std::size_t i = static_cast<std::size_t>(n);
            // p is the position in the order the numbers were drawn, as stored in the draw.
            ++positions[static_cast<std::size_t>(p)][i];
            // The group check matters when two sets of one group both draw a number: the group
            // counts it once for the draw, while each set counts it once.
            for (Pool* pool : {&set, &group}) {
                if (pool->Seen[i] != serial) {
                    pool->Seen[i] = serial;
                    countHit(pool->Hits[i], Index);
                }
            }
        }
    }
}

void Ball_Hit_Counter::Finish(Static_Stats_Framework& Stats)
{
    const int32_t groups = static_cast<int32_t>(groups_.size());
    const int32_t sets = static_cast<int32_t>(sets_.size());
    DynArray<DynArray<Ball_Hit_Record>> groupHits, setHits;
    DynArray<DynArray<DynArray<int32_t>>> positionHits;
    groupHits.SetLength(groups);
    Stats.Group_Order.SetLength(0);
    Stats.Group_Order.SetLength(groups);
    for (int32_t g = 0; g < groups; ++g) {
        const Pool& pool = groups_[static_cast<std::size_t>(g)];
        publishHits(groupHits[g], pool.Hits, pool.Lowest, pool.Highest);
        // Orders read the full 0..Highest counts, so they list Lowest..Highest even where number 0
        // has no element in the hit array.
        fillOrder(Stats.Group_Order[g], pool.Lowest, pool.Highest, [&pool](int32_t n) { return pool.Hits[static_cast<std::size_t>(n)].Count; });
    }
    setHits.SetLength(sets);
    positionHits.SetLength(sets);
    Stats.Set_Order.SetLength(0);
    Stats.Set_Order.SetLength(sets);
    Stats.Position_Order.SetLength(0);
    Stats.Position_Order.SetLength(sets);
    for (int32_t s = 0; s < sets; ++s) {
        const Pool& pool = sets_[static_cast<std::size_t>(s)];
        publishHits(setHits[s], pool.Hits, pool.Lowest, pool.Highest);
        fillOrder(Stats.Set_Order[s], pool.Lowest, pool.Highest, [&pool](int32_t n) { return pool.Hits[static_cast<std::size_t>(n)].Count; });
        const std::vector<std::vector<int32_t>>& positions = positions_[static_cast<std::size_t>(s)];
        const int32_t count = static_cast<int32_t>(positions.size());
        positionHits[s].SetLength(count);
        Stats.Position_Order[s].SetLength(count);
        // Each position gets its own hit array and order, using the same bounds as its set.
        for (int32_t p = 0; p < count; ++p) {
            const std::vector<int32_t>& counts = positions[static_cast<std::size_t>(p)];
            DynArray<int32_t>& hits = positionHits[s][p];
            publishHits(hits, counts, pool.Lowest, pool.Highest);
            fillOrder(Stats.Position_Order[s][p], pool.Lowest, pool.Highest,
                      [&counts](int32_t n) { return counts[static_cast<std::size_t>(n)]; });
        }
    }
    // The record's hit arrays are moved in only after all of them are built.
    Stats.Group_Hits = std::move(groupHits);
    Stats.Set_Hits = std::move(setHits);
    Stats.Position_Hits = std::move(positionHits);
    // Emptying the pools leaves the counter with no sets, so a later Add_Draw counts nothing and a
    // second Finish publishes empty arrays.
    sets_.clear();
    groups_.clear();
    positions_.clear();
}

void Count_Ball_Hits(const TQOV_Lotto_DBase& Lotto, int32_t First, int32_t Last, Static_Stats_Framework& Stats)
{
    Ball_Hit_Counter counter(Lotto);
    // The range is cut to the existing draws. When nothing is left (First past Last, or no draws),
    // the loop runs zero times and Finish publishes zero counts with First and Last at -1.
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
    uint8_t counted[256];
    for (int32_t s = 0; s < sets; ++s) {
        int32_t odd = 0, even = 0, sum = 0;
        // A set the draw lacks gets 0, 0, 0, so every summary has one element per game set.
        if (Draw.Numbers.InRange(s)) {
            const DynArray<uint8_t>& drawn = Draw.Numbers[s];
            const int32_t kept = qov_numbers::Counted_Numbers(
                qov_numbers::NumbersOf(Lotto.Main_Number_Sets[s]),
                std::span<const uint8_t>(drawn.Data(), static_cast<std::size_t>(drawn.Length())), counted);
            // Only the first kept entries were written by Counted_Numbers. Example: kept numbers
            // 3, 8, 11 give odd 2, even 1, sum 22.
            for (const uint8_t n : std::span<const uint8_t>(counted, static_cast<std::size_t>(kept))) {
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
    // A game past the offsets' exact range, or numbered from 0, has no offset
    // to search up to: 0, never a wrapped or meaningless count.
    std::string location;
    int64_t total = 0;
    for (int32_t s = 0; s < sets.Length(); ++s) {
        // Only set 0, and later sets drawn separately that are not multipliers, enter the product.
        if (s > 0 && (!sets[s].Separate_Draw || sets[s].Multiplier))
            continue;
        if (!SetOffsetsExact(sets[s]))
            return 0;
        const int64_t count = CombinationTotal(sets[s].Highest_Value, sets[s].Total_Selections, location);
        // Example: set 0 with 1,000 combinations and a separate set with 20 give 20,000.
        total = s == 0 ? count : total * count;
        // Checked after every step, so any value returned fits an int32; a larger game reports 0.
        if (total > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(total);
}

void Build_Static_Stats(const TQOV_Lotto_DBase& Lotto, Static_Stats_Framework& Stats)
{
    // Built in a local record and moved into Stats only at the end, so Stats keeps its other words
    // until everything has succeeded.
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
        const qov_numbers::Sum_Range first = qov_numbers::SumSearchRange(sets[0]);
        // Start goes in element 1 and End in element 0; elements 9 and 8 hold the second set's
        // pair the same way.
        record.Sum_Defaults[1] = saturate(first.Start);
        record.Sum_Defaults[0] = saturate(first.End);
    }
    if (sets.Length() >= 2) {
        // A second set drawn separately is searched alone; otherwise its sums are searched
        // together with the first set's.
        const qov_numbers::Sum_Range second = sets[1].Separate_Draw ? qov_numbers::SumSearchRange(sets[1])
                                                                    : qov_numbers::SumSearchRange(sets[0], sets[1]);
        record.Sum_Defaults[9] = saturate(second.Start);
        record.Sum_Defaults[8] = saturate(second.End);
    }
    record.Offset_Start_Default = 1;
    // This is 0 where the game has no exact combination count within range, as
    // Game_Combination_Total decides.
    record.Offset_End_Default = Game_Combination_Total(Lotto);

    Stats = std::move(record);
}

} // namespace qov_stats
