// The most recently used files of an editor frame: 15 names, slot 0 the
// newest, kept without gaps and stored as "Fast Load 1" .. "Fast Load 15".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qov_platform {
class IniFile;
}

namespace qov_userdb {

class Reopen_List {
public:
    static constexpr int32_t Slots = 15;

    const std::string& Slot(int32_t K) const { return slots_.at(static_cast<std::size_t>(K)); }
    int32_t Filled() const;

    // A file loaded or saved under a new name: from a reopen item its slot K
    // moves to the front; otherwise the slot holding FileName exactly does, or
    // FileName goes in front and the oldest name drops out.
    void Add(const std::string& FileName, bool FromReopen, int32_t K);

    void Load(const qov_platform::IniFile& Ini, std::string_view Section);
    void Save(qov_platform::IniFile& Ini, std::string_view Section) const;

private:
    void moveToFront(int32_t k);

    std::array<std::string, Slots> slots_;
};

} // namespace qov_userdb
