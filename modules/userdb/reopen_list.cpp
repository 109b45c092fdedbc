/*
 * Keeps recently used file names in a fixed array with slot 0 as the newest. Add rotates a name it
 * finds to the front, or pushes a new name in and drops the last slot. Load packs the stored names
 * forward, so empty keys leave no gaps.
 */
#include "modules/userdb/reopen_list.h"

#include "platform/qov_ini.h"

#include <algorithm>

namespace qov_userdb {

namespace {

std::string keyOf(int32_t k)
{
    // Keys count from 1, so slot 0 is stored as "Fast Load 1".
    return "Fast Load " + std::to_string(k + 1);
}

} // namespace

int32_t Reopen_List::Filled() const
{
    return static_cast<int32_t>(std::count_if(slots_.begin(), slots_.end(),
                                              [](const std::string& s) { return !s.empty(); }));
}

void Reopen_List::moveToFront(int32_t k)
{
    // Rotating [0, k] moves slot k to slot 0 and shifts the slots before it down by one: A B C D
    // with k 2 becomes C A B D.
    std::rotate(slots_.begin(), slots_.begin() + k, slots_.begin() + k + 1);
}

void Reopen_List::Add(const std::string& FileName, bool FromReopen, int32_t K)
{
    if (FileName.empty())
        return;
    // A reopen item names its slot; one that no longer holds this file (the
    // list changed meanwhile) is looked up like any other name.
    if (FromReopen && K >= 0 && K < Slots && slots_[static_cast<std::size_t>(K)] == FileName) {
        moveToFront(K);
        return;
    }
    for (int32_t s = 0; s < Slots; ++s) {
        if (slots_[static_cast<std::size_t>(s)] == FileName) {
            moveToFront(s);
            return;
        }
    }
    // A right rotation by one wraps the last slot, the oldest or an empty one, to the front, where
    // it is overwritten.
    std::rotate(slots_.begin(), slots_.end() - 1, slots_.end());
    slots_[0] = FileName;
}

void Reopen_List::Load(const qov_platform::IniFile& Ini, std::string_view Section)
{
    slots_.fill(std::string());
    int32_t next = 0;
    for (int32_t k = 0; k < Slots; ++k) {
        std::string name = Ini.ReadString(Section, keyOf(k), "");
        if (!name.empty())
            slots_[static_cast<std::size_t>(next++)] = std::move(name);
    }
}

void Reopen_List::Save(qov_platform::IniFile& Ini, std::string_view Section) const
{
    // Every slot is written, empty ones as empty strings, so no key left over from a longer list
    // keeps a stale name.
    for (int32_t k = 0; k < Slots; ++k)
        Ini.WriteString(Section, keyOf(k), slots_[static_cast<std::size_t>(k)]);
}

} // namespace qov_userdb
