/*
 * Counts, over every entry of a user database, how many entries hold each number, per number
 * group, per set and per set position, then sorts each count table into a number order by count.
 * ComputeEntryStatistics groups the sets with Entry_Set_Groups and sizes every table from its
 * set's or group's lowest and highest numbers. It then walks the entries once and finally builds
 * the orders with Count_Order. A table stores number n at n minus Hit_Base of its own lowest, so a
 * group's tables and its sets' tables can start at different numbers. The result is built locally
 * and moved into Stats only at the end.
 */
#include "modules/userdb/analysis/entry_hits.h"

#include "framework/set_numbers.h"

#include <algorithm>
#include <numeric>

namespace qov_analysis {

namespace {

int32_t highestOf(const Lotto_Numbers_Framework& Set)
{
    return qov_numbers::NumbersOf(Set).Highest;
}

// Adds one entry holding the number. First is written only while it is still -1, so it keeps the
// first entry seen. Last follows the latest entry, because entries are visited in increasing
// order.
void countHit(Ball_Hit_Record& Hit, int32_t Entry)
{
    ++Hit.Count;
    Hit.Last = Entry;
    if (Hit.First == -1)
        Hit.First = Entry;
}

int32_t lowestOf(const Lotto_Numbers_Framework& Set)
{
    return qov_numbers::NumbersOf(Set).Lowest;
}

// Numbers Hit_Base(Lowest)..Highest.
int32_t lengthOf(int32_t Lowest, int32_t Highest)
{
    // Clamped at 0 so that an inverted range gives an empty table rather than a negative size. For
    // example, if Hit_Base(Lowest) is 1 and Highest is 49, the length is 49.
    return std::max(Highest - qov_stats::Hit_Base(Lowest) + 1, 0);
}

std::vector<Ball_Hit_Record> emptyHits(int32_t Lowest, int32_t Highest)
{
    Ball_Hit_Record none;
    // -1 in First and Last marks a number that no entry has held yet; countHit depends on this to
    // set First once.
    none.First = -1;
    none.Last = -1;
    return std::vector<Ball_Hit_Record>(static_cast<std::size_t>(lengthOf(Lowest, Highest)), none);
}

std::vector<uint8_t> hitOrder(const std::vector<Ball_Hit_Record>& Hits, int32_t Lowest)
{
    std::vector<int32_t> counts(Hits.size());
    for (std::size_t i = 0; i < Hits.size(); ++i)
        counts[i] = Hits[i].Count;
    // The counts are copied out of the records so that the same ordering routine also serves the
    // position tables, which already hold plain counts.
    return Count_Order(counts, Lowest);
}

} // namespace

// Set 0's own Separate_Draw flag is never read. For example, flags false, true, false give groups
// 0, 1, 1.
std::vector<int32_t> Entry_Set_Groups(const TQOV_User_DBase& DB)
{
    std::vector<int32_t> groups(static_cast<std::size_t>(DB.Number_Sets.Length()));
    int32_t group = 0;
    for (int32_t s = 0; s < DB.Number_Sets.Length(); ++s) {
        if (s > 0 && DB.Number_Sets[s].Separate_Draw)
            ++group;
        groups[static_cast<std::size_t>(s)] = group;
    }
    return groups;
}

// Numbers start at the larger of the base and Lowest and end at base + Counts.size() - 1.
// stable_sort keeps the ascending start order among equal counts, which puts the smaller number
// first. For example, with Lowest 1, base 1 and Counts {3, 5, 3}, the order is 2, 1, 3.
std::vector<uint8_t> Count_Order(const std::vector<int32_t>& Counts, int32_t Lowest)
{
    const int32_t first = qov_stats::Hit_Base(Lowest);
    const int32_t lowest = std::max(first, Lowest);
    const int32_t last = first + static_cast<int32_t>(Counts.size()) - 1;
    std::vector<uint8_t> order(static_cast<std::size_t>(std::max(last - lowest + 1, 0)));
    std::iota(order.begin(), order.end(), static_cast<uint8_t>(lowest));
    std::stable_sort(order.begin(), order.end(), [&](uint8_t a, uint8_t b) {
        return Counts[static_cast<std::size_t>(a - first)] > Counts[static_cast<std::size_t>(b - first)];
    });
    return order;
}

void ComputeEntryStatistics(const TQOV_User_DBase& DB, UDBase_Ball_Hit_FrameWork& Stats)
{
    const int32_t sets = DB.Number_Sets.Length();
    const std::vector<int32_t> groupOf = Entry_Set_Groups(DB);
    // Group numbers never decrease, so the last element is the highest group. With no sets there
    // are no groups.
    const int32_t groups = sets == 0 ? 0 : groupOf.back() + 1;
    std::vector<int32_t> groupHighest(static_cast<std::size_t>(groups), 0);
    UDBase_Ball_Hit_FrameWork out;
    // -1 means the group has no lowest yet: the group's first set replaces it, and later sets take
    // the minimum.
    out.Group_Lowest.assign(static_cast<std::size_t>(groups), -1);
    for (int32_t s = 0; s < sets; ++s) {
        const std::size_t g = static_cast<std::size_t>(groupOf[static_cast<std::size_t>(s)]);
        groupHighest[g] = std::max(groupHighest[g], highestOf(DB.Number_Sets[s]));
        const int32_t lowest = lowestOf(DB.Number_Sets[s]);
        out.Group_Lowest[g] = out.Group_Lowest[g] < 0 ? lowest : std::min(out.Group_Lowest[g], lowest);
    }

    // A group's tables run from the smallest lowest to the greatest highest of its sets, so they
    // cover each of its sets' ranges.
    for (int32_t g = 0; g < groups; ++g)
        out.Group_Hits.push_back(
            emptyHits(out.Group_Lowest[static_cast<std::size_t>(g)], groupHighest[static_cast<std::size_t>(g)]));
    std::vector<int32_t> picks(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s) {
        const int32_t h = highestOf(DB.Number_Sets[s]);
        const int32_t lowest = lowestOf(DB.Number_Sets[s]);
        out.Set_Lowest.push_back(lowest);
        picks[static_cast<std::size_t>(s)] = qov_numbers::SelectionsOf(DB.Number_Sets[s]);
        out.Set_Hits.push_back(emptyHits(lowest, h));
        // One count vector per pick position, each as long as the set's own table.
        out.Position_Hits.emplace_back(static_cast<std::size_t>(picks[static_cast<std::size_t>(s)]),
                                       std::vector<int32_t>(static_cast<std::size_t>(lengthOf(lowest, h)), 0));
    }

    // The last entry that counted each number, so repeats count once.
    std::vector<std::vector<int32_t>> setSeen(static_cast<std::size_t>(sets)), groupSeen(static_cast<std::size_t>(groups));
    // -1 never equals an entry index, so the first entry holding a number always counts it.
    for (int32_t s = 0; s < sets; ++s)
        setSeen[static_cast<std::size_t>(s)].assign(out.Set_Hits[static_cast<std::size_t>(s)].size(), -1);
    for (int32_t g = 0; g < groups; ++g)
        groupSeen[static_cast<std::size_t>(g)].assign(out.Group_Hits[static_cast<std::size_t>(g)].size(), -1);

    for (int32_t e = 0; e < DB.Entries.Length(); ++e) {
        const DynArray<DynArray<uint8_t>>& numbers = DB.Entries[e].Numbers;
        // Sets beyond those the entry stores, or beyond the database's sets, are skipped.
        for (int32_t s = 0; s < sets && s < numbers.Length(); ++s) {
            const std::size_t si = static_cast<std::size_t>(s);
            const std::size_t gi = static_cast<std::size_t>(groupOf[si]);
            const int32_t lowest = out.Set_Lowest[si];
            const int32_t h = highestOf(DB.Number_Sets[s]);
            // The group's arrays begin at its own first number.
            const int32_t setFirst = qov_stats::Hit_Base(lowest), groupFirst = qov_stats::Hit_Base(out.Group_Lowest[gi]);
            for (int32_t p = 0; p < numbers[s].Length(); ++p) {
                const int32_t n = numbers[s][p];
                // Numbers outside the set's own range are dropped before any index is formed.
                // Because the group's range covers the set's, a number kept here also has a slot
                // in the group's table.
                if (n < lowest || n > h)
                    continue;
                const std::size_t ni = static_cast<std::size_t>(n - setFirst);
                const std::size_t gni = static_cast<std::size_t>(n - groupFirst);
                // Positions past the set's selection count have no table; their numbers still
                // count toward the set and group totals.
                if (p < picks[si])
                    ++out.Position_Hits[si][static_cast<std::size_t>(p)][ni];
                if (setSeen[si][ni] != e) {
                    setSeen[si][ni] = e;
                    countHit(out.Set_Hits[si][ni], e);
                }
                // Because the group check is shared by all sets of the group, a number held in two
                // sets of one entry counts once for the group.
                if (groupSeen[gi][gni] != e) {
                    groupSeen[gi][gni] = e;
                    countHit(out.Group_Hits[gi][gni], e);
                }
            }
        }
    }

    // The orders are built only after every entry is counted. Position orders use their set's
    // lowest.
    for (std::size_t g = 0; g < out.Group_Hits.size(); ++g)
        out.Group_Order.push_back(hitOrder(out.Group_Hits[g], out.Group_Lowest[g]));
    for (std::size_t s = 0; s < out.Set_Hits.size(); ++s)
        out.Set_Order.push_back(hitOrder(out.Set_Hits[s], out.Set_Lowest[s]));
    for (std::size_t s = 0; s < out.Position_Hits.size(); ++s) {
        out.Position_Order.emplace_back();
        for (const auto& counts : out.Position_Hits[s])
            out.Position_Order.back().push_back(Count_Order(counts, out.Set_Lowest[s]));
    }
    Stats = std::move(out);
}

} // namespace qov_analysis
