/*
 * Reads and writes the host's settings from one table whose rows pair an ini section and key with
 * a pointer to a Host_Settings member. forEachSetting walks the table in order and prefixes each
 * section with the user prefix. Read and write each pass one set of three lambdas, one per row
 * kind, so adding a setting takes a single table row.
 */
#include "host/host_settings.h"

#include "platform/qov_ini.h"

#include <array>
#include <filesystem>
#include <variant>

namespace qov_host {

namespace {

using qov_ui::Geometry_Key;

struct Text_Setting {
    const char* Section;
    const char* Key;
    // Applied as s.*Field, so one row serves for both reading and writing.
    std::string Host_Settings::*Field;
};

struct Number_Setting {
    const char* Section;
    const char* Key;
    int32_t Host_Settings::*Field;
};

// A window's keys in the order a new file shows them, and the field that
// holds them.
struct Window_Setting {
    const char* Section;
    // Points into one of the static key arrays below.
    std::span<const Geometry_Key> Keys;
    qov_ui::Window_Geometry Host_Settings::*Field;
};

using Setting = std::variant<Text_Setting, Number_Setting, Window_Setting>;

constexpr Geometry_Key kPluginsKeys[] = {Geometry_Key::Visible, Geometry_Key::Height, Geometry_Key::Width,
                                         Geometry_Key::Top, Geometry_Key::Left};
// No Width for the file centre, because its width is fixed; the news window keeps only Top and
// Left.
constexpr Geometry_Key kCentreKeys[] = {Geometry_Key::Visible, Geometry_Key::Top, Geometry_Key::Left,
                                        Geometry_Key::Height};
constexpr Geometry_Key kNewsKeys[] = {Geometry_Key::Top, Geometry_Key::Left};
constexpr Geometry_Key kDrawListKeys[] = {Geometry_Key::Visible, Geometry_Key::Top, Geometry_Key::Left,
                                          Geometry_Key::Width, Geometry_Key::Height};

using S = Host_Settings;

// Every setting once, in the order of writing; the defaults are Host_Settings'.
const std::array<Setting, 8> kSettings = {
    Text_Setting{Section_Database, "File Name", &S::File_Name},
    Window_Setting{Section_Plugins, kPluginsKeys, &S::Plugins},
    Window_Setting{Section_FileCentre, kCentreKeys, &S::File_Centre},
    Window_Setting{Section_News, kNewsKeys, &S::News},
    Text_Setting{Section_News, Key_News_Address, &S::News_Address},
    Number_Setting{Section_News, Key_News_Time_Out, &S::News_Time_Out},
    Text_Setting{Section_Help, Key_Help_Address, &S::Host_Help_Address},
    Window_Setting{Section_DrawList, kDrawListKeys, &S::Draw_List},
};

// Merges the lambdas into one callable, so std::visit picks the lambda by the row's type.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

// Calls Visit with every setting and its section, in the order of writing.
template <class Visit>
void forEachSetting(const std::string& UserPrefix, const Visit& visit)
{
    // kSettings' declared size must equal its number of rows. The section is the prefix plus the
    // row's section, e.g. prefix "p_" with "Q.O.V Plugins" gives "p_Q.O.V Plugins".
    for (const Setting& setting : kSettings)
        std::visit([&](const auto& e) { visit(e, UserPrefix + e.Section); }, setting);
}

} // namespace

std::string Default_Database(const std::string& ProgramFolder)
{
    return ProgramFolder + "/Databases/default.qvx";
}

bool Read_Host_Settings(const std::string& FileName, const std::string& UserPrefix,
                        const std::string& ProgramFolder, Host_Settings& s)
{
    // Only File_Name differs from a fresh Host_Settings, so a missing key falls back to the
    // program's default database.
    Host_Settings defaults;
    defaults.File_Name = Default_Database(ProgramFolder);
    const qov_platform::IniFile ini(FileName);
    forEachSetting(UserPrefix, Overloaded{
        [&](const Text_Setting& e, const std::string& section) {
            s.*e.Field = ini.ReadString(section, e.Key, defaults.*e.Field);
        },
        [&](const Number_Setting& e, const std::string& section) {
            s.*e.Field = ini.ReadInteger(section, e.Key, defaults.*e.Field);
        },
        [&](const Window_Setting& e, const std::string& section) {
            s.*e.Field = qov_ui::Read_Window_Geometry(ini, section, e.Keys, defaults.*e.Field);
        },
    });
    // For example, folder "/opt/qov" with "../x.qvx" gives "/opt/x.qvx". A name such as
    // "Databases/a.qvx" is kept unchanged.
    if (!s.File_Name.empty() && s.File_Name.front() == '.')
        s.File_Name = (std::filesystem::path(ProgramFolder) / s.File_Name).lexically_normal().string();
    // Every field has been filled by this point, whatever the file's state.
    return ini.Readable();
}

bool Write_Host_Settings(const std::string& FileName, const std::string& UserPrefix, const Host_Settings& s)
{
    qov_platform::IniFile ini(FileName);
    // An unreadable file is never written, and no key is attempted.
    if (!ini.Readable())
        return false;
    bool ok = true;
    forEachSetting(UserPrefix, Overloaded{
        [&](const Text_Setting& e, const std::string& section) {
            // ok is placed last, so the later keys are still written after one write has failed.
            ok = ini.WriteString(section, e.Key, s.*e.Field) && ok;
        },
        [&](const Number_Setting& e, const std::string& section) {
            ok = ini.WriteInteger(section, e.Key, s.*e.Field) && ok;
        },
        [&](const Window_Setting& e, const std::string& section) {
            ok = qov_ui::Write_Window_Geometry(ini, section, e.Keys, s.*e.Field) && ok;
        },
    });
    // The file is updated even when a key failed; both results must hold for success.
    return ini.UpdateFile() && ok;
}

} // namespace qov_host
