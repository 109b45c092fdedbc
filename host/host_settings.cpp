#include "host/host_settings.h"

#include "platform/qov_ini.h"
#include "framework/ui/window_geometry.h"

#include <array>
#include <filesystem>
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

using S = Host_Settings;

// Every setting once, in the order of writing; the defaults are Host_Settings'.
// A window's fields go Visible, Top, Left, Width, Height.
const std::array<Setting, 8> kSettings = {
    Text_Setting{Section_Database, "File Name", &S::File_Name},
    Window_Setting{Section_Plugins, kPluginsKeys, &S::Plugins_Visible, &S::Plugins_Top, &S::Plugins_Left,
                   &S::Plugins_Width, &S::Plugins_Height},
    Window_Setting{Section_FileCentre, kCentreKeys, &S::FileCentre_Visible, &S::FileCentre_Top, &S::FileCentre_Left,
                   nullptr, &S::FileCentre_Height},
    Window_Setting{Section_News, kNewsKeys, nullptr, &S::News_Top, &S::News_Left},
    Text_Setting{Section_News, Key_News_Address, &S::News_Address},
    Number_Setting{Section_News, Key_News_Time_Out, &S::News_Time_Out},
    Text_Setting{Section_Help, Key_Help_Address, &S::Host_Help_Address},
    Window_Setting{Section_DrawList, kDrawListKeys, &S::DrawList_Visible, &S::DrawList_Top, &S::DrawList_Left,
                   &S::DrawList_Width, &S::DrawList_Height},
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

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

// Calls Visit with every setting and its section, in the order of writing.
template <class Visit>
void forEachSetting(const std::string& UserPrefix, const Visit& visit)
{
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
            store(qov_ui::Read_Window_Geometry(ini, section, e.Keys, geometryOf(defaults, e)), e, s);
        },
    });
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
    forEachSetting(UserPrefix, Overloaded{
        [&](const Text_Setting& e, const std::string& section) {
            ok = ini.WriteString(section, e.Key, s.*e.Field) && ok;
        },
        [&](const Number_Setting& e, const std::string& section) {
            ok = ini.WriteInteger(section, e.Key, s.*e.Field) && ok;
        },
        [&](const Window_Setting& e, const std::string& section) {
            ok = qov_ui::Write_Window_Geometry(ini, section, e.Keys, geometryOf(s, e)) && ok;
        },
    });
    return ini.UpdateFile() && ok;
}

} // namespace qov_host
