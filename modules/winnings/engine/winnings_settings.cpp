#include "modules/winnings/engine/winnings_settings.h"

#include "framework/user_dbase.h"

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
    const int32_t total = Ini.ReadInteger(Section, "Dates Total", 0);
    if (total <= 0)
        return Default_File_Groups();
    File_Groups groups(static_cast<std::size_t>(total));
    for (std::size_t n = 1; n <= groups.size(); ++n) {
        QD5_DBase_Array_FrameWork& g = groups[n - 1];
        g.Date = Ini.ReadString(Section, dateKey(n, "Caption"), "");
        g.Checked = Ini.ReadBool(Section, dateKey(n, "Checked"), true);
        const int32_t files = Ini.ReadInteger(Section, dateKey(n, "FilesTotal"), 0);
        for (int32_t m = 1; m <= files; ++m) {
            QD5_DBase_FileArray_FrameWork f;
            f.File_Name = Ini.ReadString(Section, fileKey(n, "FileName", static_cast<std::size_t>(m)), "");
            f.Checked = Ini.ReadBool(Section, fileKey(n, "FileChecked", static_cast<std::size_t>(m)), true);
            g.Files.push_back(std::move(f));
        }
    }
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
