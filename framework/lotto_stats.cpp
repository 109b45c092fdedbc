// Distinct machines, ball sets and machine:ball-set pairs of the draws, each
// with its first and last draw and its number of draws, in order of first use.
#include "framework/lotto.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Walks the draws in order and keys each one with keyOf. The map holds each key's index in list. A
// new key appends an entry; a repeat key moves that entry's Last_Draw and adds to its Count.
// Because draws are visited in ascending order, entries stay in order of first use. For example,
// machine keys A, B, A give A (first 0, last 2, count 2) and then B (first 1, last 1, count 1).
template <typename KeyOf>
void buildList(const DynArray<TQOV_Database_Structure>& draws,
               DynArray<Draw_Machines_BallSet_Framework>& list, KeyOf keyOf)
{
    // The list is emptied first, so a rebuild replaces the old entries and does not add to them.
    list.SetLength(0);
    std::unordered_map<std::string, int32_t> seen;
    seen.reserve(64);
    std::string key;
    for (int32_t i = 0; i < draws.Length(); ++i) {
        keyOf(draws[i], key);
        // The pair list's key always contains ':', so it is never exactly "-". A draw with a "-"
        // machine is still listed there under its joined key.
        if (key == "-") // reserved: such draws are not listed
            continue;
        // try_emplace stores list.Length() only for a key not yet seen, which is the index the
        // appended entry is about to get.
        auto [it, fresh] = seen.try_emplace(key, list.Length());
        if (fresh) {
            Draw_Machines_BallSet_Framework& e = list.Append(Draw_Machines_BallSet_Framework());
            e.Name = key;
            e.First_Draw = i;
            e.Last_Draw = i;
            e.Count = 1;
        } else {
            Draw_Machines_BallSet_Framework& e = list[it->second];
            e.Last_Draw = i;
            ++e.Count;
        }
    }
}

} // namespace

// Without Has_Machine_BallSet nothing is rebuilt, and the three lists keep whatever they held.
void TQOV_Lotto_Stats::BuildMachineStats(std::string& Location)
{
    Location = "QOV SubMain-Stats 001001";
    if (Has_Machine_BallSet)
        RebuildAllLists(Location);
}

void TQOV_Lotto_Stats::RebuildAllLists(std::string& Location)
{
    Location = "QOV SubMain-Stats 001002";
    // Each builder overwrites Location on entry, so if one throws, Location names the list that
    // was being built.
    BuildMachines(Location);
    BuildBallSets(Location);
    BuildMachineBallSets(Location);
}

void TQOV_Lotto_Stats::BuildMachines(std::string& Location)
{
    Location = "QOV SubMain-Stats 001003";
    buildList(Draws, Machines, [](const TQOV_Database_Structure& d, std::string& k) { k = d.Machine.View(); });
}

void TQOV_Lotto_Stats::BuildBallSets(std::string& Location)
{
    Location = "QOV SubMain-Stats 001004";
    buildList(Draws, BallSets, [](const TQOV_Database_Structure& d, std::string& k) { k = d.BallSet.View(); });
}

void TQOV_Lotto_Stats::BuildMachineBallSets(std::string& Location)
{
    Location = "QOV SubMain-Stats 001005";
    buildList(Draws, Machine_BallSets, [](const TQOV_Database_Structure& d, std::string& k) {
        k.assign(d.Machine.View());
        k += ':';
        k.append(d.BallSet.View());
    });
}
