#include "host_settings.h"

#include "qov_ini.h"
#include "window_geometry.h"

#include <array>
#include <filesystem>
#include <type_traits>
#include <variant>

namespace qov_host {

namespace {

using qov_ui::Geometry_Key;

struct Text_Setting {
    const char* Section;
    const char* Key;
    std::string Host_Settings::*Field;
};

struct Number_Setting {
    const char* Section;
    const char* Key;
    int32_t Host_Settings::*Field;
};

// A window's keys in the order a new file shows them, and the fields that
// hold them (none for a key the window does not keep).
struct Window_Setting {
    const char* Section;
    std::span<const Geometry_Key> Keys;
    bool Host_Settings::*Visible = nullptr;
    int32_t Host_Settings::*Top = nullptr;
    int32_t Host_Settings::*Left = nullptr;
    int32_t Host_Settings::*Width = nullptr;
    int32_t Host_Settings::*Height = nullptr;
};

using Setting = std::variant<Text_Setting, Number_Setting, Window_Setting>;

constexpr Geometry_Key kPluginsKeys[] = {Geometry_Key::Visible, Geometry_Key::Height, Geometry_Key::Width,
                                         Geometry_Key::Top, Geometry_Key::Left};
constexpr Geometry_Key kCentreKeys[] = {Geometry_Key::Visible, Geometry_Key::Top, Geometry_Key::Left,
                                        Geometry_Key::Height};
constexpr Geometry_Key kNewsKeys[] = {Geometry_Key::Top, Geometry_Key::Left};
constexpr Geometry_Key kDrawListKeys[] = {Geometry_Key::Visible, Geometry_Key::Top, Geometry_Key::Left,
                                          Geometry_Key::Width, Geometry_Key::Height};

// Every setting once, in the order of writing; the defaults are Host_Settings'.
const std::array<Setting, 8> kSettings = {
    Text_Setting{Section_Database, "File Name", &Host_Settings::File_Name},
    Window_Setting{.Section = Section_Plugins,
                   .Keys = kPluginsKeys,
                   .Visible = &Host_Settings::Plugins_Visible,
                   .Top = &Host_Settings::Plugins_Top,
                   .Left = &Host_Settings::Plugins_Left,
                   .Width = &Host_Settings::Plugins_Width,
                   .Height = &Host_Settings::Plugins_Height},
    Window_Setting{.Section = Section_FileCentre,
                   .Keys = kCentreKeys,
                   .Visible = &Host_Settings::FileCentre_Visible,
                   .Top = &Host_Settings::FileCentre_Top,
                   .Left = &Host_Settings::FileCentre_Left,
                   .Height = &Host_Settings::FileCentre_Height},
    Window_Setting{.Section = Section_News,
                   .Keys = kNewsKeys,
                   .Top = &Host_Settings::News_Top,
                   .Left = &Host_Settings::News_Left},
    Text_Setting{Section_News, Key_News_Address, &Host_Settings::News_Address},
    Number_Setting{Section_News, Key_News_Time_Out, &Host_Settings::News_Time_Out},
    Text_Setting{Section_Help, Key_Help_Address, &Host_Settings::Host_Help_Address},
    Window_Setting{.Section = Section_DrawList,
                   .Keys = kDrawListKeys,
                   .Visible = &Host_Settings::DrawList_Visible,
                   .Top = &Host_Settings::DrawList_Top,
                   .Left = &Host_Settings::DrawList_Left,
                   .Width = &Host_Settings::DrawList_Width,
                   .Height = &Host_Settings::DrawList_Height},
};

qov_ui::Window_Geometry geometryOf(const Host_Settings& s, const Window_Setting& w)
{
    qov_ui::Window_Geometry g;
    if (w.Visible)
        g.Visible = s.*w.Visible;
    for (auto [field, value] : {std::pair{w.Top, &g.Frame.Top}, std::pair{w.Left, &g.Frame.Left},
                                std::pair{w.Width, &g.Frame.Width}, std::pair{w.Height, &g.Frame.Height}}) {
        if (field)
            *value = s.*field;
    }
    return g;
}

void store(const qov_ui::Window_Geometry& g, const Window_Setting& w, Host_Settings& s)
{
    if (w.Visible)
        s.*w.Visible = g.Visible;
    for (auto [field, value] : {std::pair{w.Top, g.Frame.Top}, std::pair{w.Left, g.Frame.Left},
                                std::pair{w.Width, g.Frame.Width}, std::pair{w.Height, g.Frame.Height}}) {
        if (field)
            s.*field = value;
    }
}

} // namespace

std::string Default_Database(const std::string& ProgramFolder)
{
    return ProgramFolder + "/Databases/default.qvx";
}

bool Read_Host_Settings(const std::string& FileName, const std::string& UserPrefix,
                        const std::string& ProgramFolder, Host_Settings& s)
{
    Host_Settings defaults;
    defaults.File_Name = Default_Database(ProgramFolder);
    const qov_platform::IniFile ini(FileName);
    for (const Setting& setting : kSettings) {
        std::visit(
            [&](const auto& e) {
                using Entry = std::decay_t<decltype(e)>;
                const std::string section = UserPrefix + e.Section;
                if constexpr (std::is_same_v<Entry, Text_Setting>)
                    s.*e.Field = ini.ReadString(section, e.Key, defaults.*e.Field);
                else if constexpr (std::is_same_v<Entry, Number_Setting>)
                    s.*e.Field = ini.ReadInteger(section, e.Key, defaults.*e.Field);
                else
                    store(qov_ui::Read_Window_Geometry(ini, section, e.Keys, geometryOf(defaults, e)), e, s);
            },
            setting);
    }
    if (!s.File_Name.empty() && s.File_Name.front() == '.')
        s.File_Name = (std::filesystem::path(ProgramFolder) / s.File_Name).lexically_normal().string();
    return ini.Readable();
}

bool Write_Host_Settings(const std::string& FileName, const std::string& UserPrefix, const Host_Settings& s)
{
    qov_platform::IniFile ini(FileName);
    if (!ini.Readable())
        return false;
    bool ok = true;
    for (const Setting& setting : kSettings) {
        std::visit(
            [&](const auto& e) {
                using Entry = std::decay_t<decltype(e)>;
                const std::string section = UserPrefix + e.Section;
                if constexpr (std::is_same_v<Entry, Text_Setting>)
                    ok = ini.WriteString(section, e.Key, s.*e.Field) && ok;
                else if constexpr (std::is_same_v<Entry, Number_Setting>)
                    ok = ini.WriteInteger(section, e.Key, s.*e.Field) && ok;
                else
                    ok = qov_ui::Write_Window_Geometry(ini, section, e.Keys, geometryOf(s, e)) && ok;
            },
            setting);
    }
    return ini.UpdateFile() && ok;
}

} // namespace qov_host
