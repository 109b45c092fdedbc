/*
 * Reads and writes a settings section made of a count key and numbered file-name keys. Reading
 * walks only the numbered keys that are present, skips empty names and stops at the stated count.
 * Writing erases the section and renumbers the names from 1.
 */
#include "modules/wheels/engine/orbel_list.h"

#include <cstdint>

namespace qov_wheel {

namespace {

constexpr char kTotal[] = "Orbels Total";
constexpr char kPrefix[] = "Orbel ";
constexpr char kSuffix[] = " :: FileName";

} // namespace

std::vector<std::string> Read_Orbel_List(const qov_platform::IniFile& Ini, const std::string& Section)
{
    // Read from the keys present: a huge count costs nothing.
    const uint64_t total = Ini.ReadCount(Section, kTotal);
    std::vector<std::string> names;
    for (qov_platform::IniFile::NumberedKey& key : Ini.NumberedKeys(Section, kPrefix, kSuffix)) {
        if (key.Index() < 1)
            continue;
        // A number beyond the stated count ends the reading, and no later key is taken.
        if (!key.Within(total, 1))
            break;
        if (!key.Value.empty())
            names.push_back(std::move(key.Value));
    }
    return names;
}

bool Write_Orbel_List(qov_platform::IniFile& Ini, const std::string& Section, const std::vector<std::string>& Names)
{
    Ini.EraseSection(Section);
    bool ok = Ini.WriteInteger(Section, kTotal, static_cast<int32_t>(Names.size()));
    for (std::size_t j = 0; j < Names.size(); ++j)
        ok = Ini.WriteString(Section, kPrefix + std::to_string(j + 1) + kSuffix, Names[j]) && ok;
    return ok;
}

} // namespace qov_wheel
