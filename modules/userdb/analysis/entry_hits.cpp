#include "modules/userdb/analysis/entry_hits.h"

#include <algorithm>
#include <numeric>

namespace qov_analysis {

namespace {

int32_t highestOf(const Lotto_Numbers_Framework& Set)
{
    return std::clamp(Set.Highest_Value, 0, qov_stats::kMaxNumber);
}

void countHit(Ball_Hit_Record& Hit, int32_t Entry)
{
    ++Hit.Count;
    Hit.Last = Entry;
    if (Hit.First == -1)
        Hit.First = Entry;
}

std::vector<Ball_Hit_Record> emptyHits(int32_t Highest)
{
    Ball_Hit_Record none;
    none.First = -1;
    none.Last = -1;
    return std::vector<Ball_Hit_Record>(static_cast<std::size_t>(Highest), none);
}

std::vector<uint8_t> hitOrder(const std::vector<Ball_Hit_Record>& Hits)
{
    std::vector<int32_t> counts(Hits.size());
    for (std::size_t i = 0; i < Hits.size(); ++i)
        counts[i] = Hits[i].Count;
    return Count_Order(counts);
}

} // namespace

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

std::vector<uint8_t> Count_Order(const std::vector<int32_t>& Counts)
{
    std::vector<uint8_t> order(Counts.size());
    std::iota(order.begin(), order.end(), uint8_t{1});
    std::stable_sort(order.begin(), order.end(),
                     [&](uint8_t a, uint8_t b) { return Counts[a - 1u] > Counts[b - 1u]; });
    return order;
}

void ComputeEntryStatistics(const TQOV_User_DBase& DB, UDBase_Ball_Hit_FrameWork& Stats)
{
    const int32_t sets = DB.Number_Sets.Length();
    const std::vector<int32_t> groupOf = Entry_Set_Groups(DB);
    const int32_t groups = sets == 0 ? 0 : groupOf.back() + 1;
    std::vector<int32_t> groupHighest(static_cast<std::size_t>(groups), 0);
    for (int32_t s = 0; s < sets; ++s) {
        int32_t& h = groupHighest[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(s)])];
        h = std::max(h, highestOf(DB.Number_Sets[s]));
    }

    UDBase_Ball_Hit_FrameWork out;
    for (int32_t g = 0; g < groups; ++g)
        out.Group_Hits.push_back(emptyHits(groupHighest[static_cast<std::size_t>(g)]));
    std::vector<int32_t> picks(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s) {
        const int32_t h = highestOf(DB.Number_Sets[s]);
        picks[static_cast<std::size_t>(s)] = std::clamp(DB.Number_Sets[s].Total_Selections, 0, qov_stats::kMaxNumber);
        out.Set_Hits.push_back(emptyHits(h));
        out.Position_Hits.emplace_back(static_cast<std::size_t>(picks[static_cast<std::size_t>(s)]),
                                       std::vector<int32_t>(static_cast<std::size_t>(h), 0));
    }

    // The last entry that counted each number, so repeats count once.
    std::vector<std::vector<int32_t>> setSeen(static_cast<std::size_t>(sets)), groupSeen(static_cast<std::size_t>(groups));
    for (int32_t s = 0; s < sets; ++s)
        setSeen[static_cast<std::size_t>(s)].assign(out.Set_Hits[static_cast<std::size_t>(s)].size(), -1);
    for (int32_t g = 0; g < groups; ++g)
        groupSeen[static_cast<std::size_t>(g)].assign(out.Group_Hits[static_cast<std::size_t>(g)].size(), -1);

    for (int32_t e = 0; e < DB.Entries.Length(); ++e) {
        const DynArray<DynArray<uint8_t>>& numbers = DB.Entries[e].Numbers;
        for (int32_t s = 0; s < sets && s < numbers.Length(); ++s) {
            const std::size_t si = static_cast<std::size_t>(s);
            const std::size_t gi = static_cast<std::size_t>(groupOf[si]);
            const int32_t h = static_cast<int32_t>(out.Set_Hits[si].size());
            for (int32_t p = 0; p < numbers[s].Length(); ++p) {
                const int32_t n = numbers[s][p];
                if (n < 1 || n > h)
                    continue;
                const std::size_t ni = static_cast<std::size_t>(n - 1);
                if (p < picks[si])
                    ++out.Position_Hits[si][static_cast<std::size_t>(p)][ni];
                if (setSeen[si][ni] != e) {
                    setSeen[si][ni] = e;
                    countHit(out.Set_Hits[si][ni], e);
                }
                if (groupSeen[gi][ni] != e) {
                    groupSeen[gi][ni] = e;
                    countHit(out.Group_Hits[gi][ni], e);
                }
            }
        }
    }

    for (const auto& hits : out.Group_Hits)
        out.Group_Order.push_back(hitOrder(hits));
    for (const auto& hits : out.Set_Hits)
        out.Set_Order.push_back(hitOrder(hits));
    for (const auto& positions : out.Position_Hits) {
        out.Position_Order.emplace_back();
        for (const auto& counts : positions)
            out.Position_Order.back().push_back(Count_Order(counts));
    }
    Stats = std::move(out);
}

} // namespace qov_analysis
