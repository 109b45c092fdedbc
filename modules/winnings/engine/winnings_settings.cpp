#include "modules/winnings/engine/winnings_settings.h"

#include "framework/user_dbase.h"

#include <map>

namespace qov_winnings {

namespace {

std::string dateKey(std::size_t n, const char* what)
{
    return "Date " + std::to_string(n) + " :: " + what;
}

std::string fileKey(std::size_t n, const char* what, std::size_t m)
{
    return dateKey(n, what) + " " + std::to_string(m);
}

} // namespace

std::string File_Groups_Section(const std::string& UserPrefix, const TQOV_Lotto_DBase& db)
{
    return UserPrefix + "Q.O.V Winnings Files :: " + qov_names::FileNameOnly(db.File_Name.Str()) + " :: " +
           db.Title.Str();
}

File_Groups Read_File_Groups(const qov_platform::IniFile& Ini, const std::string& Section)
{
    using Key = qov_platform::IniFile::NumberedKey;
    // The groups and files the section holds keys for, in the order of their
    // numbers up to the stated counts; a missing number makes no entry.
    const uint64_t total = Ini.ReadCount(Section, "Dates Total");
    const auto within = [](const Key& key, uint64_t count) { return key.Within(count, 1); };
    std::map<uint64_t, std::string> dates; // number -> its digits as the file spells them
    for (const char* what : {" :: Caption", " :: Checked", " :: FilesTotal"}) {
        for (const Key& key : Ini.NumberedKeys(Section, "Date ", what)) {
            if (within(key, total))
                dates.emplace(key.Index(), key.Digits);
        }
    }
    File_Groups groups;
    for (const auto& [number, digits] : dates) {
        QD5_DBase_Array_FrameWork g;
        const std::string date = "Date " + digits + " :: ";
        g.Date = Ini.ReadString(Section, date + "Caption", "");
        g.Checked = Ini.ReadBool(Section, date + "Checked", true);
        const uint64_t files = Ini.ReadCount(Section, date + "FilesTotal");
        std::map<uint64_t, QD5_DBase_FileArray_FrameWork> found;
        for (Key& key : Ini.NumberedKeys(Section, date + "FileName ")) {
            if (within(key, files))
                found[key.Index()].File_Name = std::move(key.Value);
        }
        for (const Key& key : Ini.NumberedKeys(Section, date + "FileChecked ")) {
            if (within(key, files))
                found[key.Index()].Checked = Ini.ReadBool(Section, date + "FileChecked " + key.Digits, true);
        }
        for (auto& [m, f] : found)
            g.Files.push_back(std::move(f));
        groups.push_back(std::move(g));
    }
    if (groups.empty())
        return Default_File_Groups();
    return groups;
}

bool Write_File_Groups(qov_platform::IniFile& Ini, const std::string& Section, const File_Groups& Groups)
{
    Ini.EraseSection(Section);
    bool ok = Ini.WriteInteger(Section, "Dates Total", static_cast<int32_t>(Groups.size()));
    for (std::size_t n = 1; n <= Groups.size(); ++n) {
        const QD5_DBase_Array_FrameWork& g = Groups[n - 1];
        ok = Ini.WriteString(Section, dateKey(n, "Caption"), g.Date) && ok;
        ok = Ini.WriteBool(Section, dateKey(n, "Checked"), g.Checked) && ok;
        ok = Ini.WriteInteger(Section, dateKey(n, "FilesTotal"), static_cast<int32_t>(g.Files.size())) && ok;
        for (std::size_t m = 1; m <= g.Files.size(); ++m) {
            ok = Ini.WriteString(Section, fileKey(n, "FileName", m), g.Files[m - 1].File_Name) && ok;
            ok = Ini.WriteBool(Section, fileKey(n, "FileChecked", m), g.Files[m - 1].Checked) && ok;
        }
    }
    return ok;
}

} // namespace qov_winnings
