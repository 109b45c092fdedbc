#include "host_settings.h"

#include "qov_ini.h"

#include <filesystem>

namespace qov_host {

std::string Default_Database(const std::string& ProgramFolder)
{
    return ProgramFolder + "/Databases/default.qvx";
}

bool Read_Host_Settings(const std::string& FileName, const std::string& UserPrefix,
                        const std::string& ProgramFolder, Host_Settings& s)
{
    const Host_Settings defaults;
    const qov_platform::IniFile ini(FileName);
    const std::string database = UserPrefix + Section_Database;
    const std::string plugins = UserPrefix + Section_Plugins;
    const std::string centre = UserPrefix + Section_FileCentre;
    const std::string news = UserPrefix + Section_News;
    const std::string help = UserPrefix + Section_Help;
    const std::string drawList = UserPrefix + Section_DrawList;

    s.File_Name = ini.ReadString(database, "File Name", Default_Database(ProgramFolder));
    if (!s.File_Name.empty() && s.File_Name.front() == '.')
        s.File_Name = (std::filesystem::path(ProgramFolder) / s.File_Name).lexically_normal().string();

    s.Plugins_Visible = ini.ReadBool(plugins, "Visible", defaults.Plugins_Visible);
    s.Plugins_Height = ini.ReadInteger(plugins, "Height", defaults.Plugins_Height);
    s.Plugins_Width = ini.ReadInteger(plugins, "Width", defaults.Plugins_Width);
    s.Plugins_Top = ini.ReadInteger(plugins, "Top", defaults.Plugins_Top);
    s.Plugins_Left = ini.ReadInteger(plugins, "Left", defaults.Plugins_Left);

    s.FileCentre_Visible = ini.ReadBool(centre, "Visible", defaults.FileCentre_Visible);
    s.FileCentre_Top = ini.ReadInteger(centre, "Top", defaults.FileCentre_Top);
    s.FileCentre_Left = ini.ReadInteger(centre, "Left", defaults.FileCentre_Left);
    s.FileCentre_Height = ini.ReadInteger(centre, "Height", defaults.FileCentre_Height);

    s.News_Top = ini.ReadInteger(news, "Top", defaults.News_Top);
    s.News_Left = ini.ReadInteger(news, "Left", defaults.News_Left);
    s.News_Address = ini.ReadString(news, Key_News_Address, "");
    s.News_Time_Out = ini.ReadInteger(news, Key_News_Time_Out, defaults.News_Time_Out);
    s.Host_Help_Address = ini.ReadString(help, Key_Help_Address, "");

    s.DrawList_Visible = ini.ReadBool(drawList, "Visible", defaults.DrawList_Visible);
    s.DrawList_Top = ini.ReadInteger(drawList, "Top", defaults.DrawList_Top);
    s.DrawList_Left = ini.ReadInteger(drawList, "Left", defaults.DrawList_Left);
    s.DrawList_Width = ini.ReadInteger(drawList, "Width", defaults.DrawList_Width);
    s.DrawList_Height = ini.ReadInteger(drawList, "Height", defaults.DrawList_Height);
    return ini.Readable();
}

bool Write_Host_Settings(const std::string& FileName, const std::string& UserPrefix, const Host_Settings& s)
{
    qov_platform::IniFile ini(FileName);
    if (!ini.Readable())
        return false;
    const std::string database = UserPrefix + Section_Database;
    const std::string plugins = UserPrefix + Section_Plugins;
    const std::string centre = UserPrefix + Section_FileCentre;
    const std::string news = UserPrefix + Section_News;
    const std::string help = UserPrefix + Section_Help;
    const std::string drawList = UserPrefix + Section_DrawList;

    bool ok = ini.WriteString(database, "File Name", s.File_Name);
    ok = ini.WriteBool(plugins, "Visible", s.Plugins_Visible) && ok;
    ok = ini.WriteInteger(plugins, "Height", s.Plugins_Height) && ok;
    ok = ini.WriteInteger(plugins, "Width", s.Plugins_Width) && ok;
    ok = ini.WriteInteger(plugins, "Top", s.Plugins_Top) && ok;
    ok = ini.WriteInteger(plugins, "Left", s.Plugins_Left) && ok;
    ok = ini.WriteBool(centre, "Visible", s.FileCentre_Visible) && ok;
    ok = ini.WriteInteger(centre, "Top", s.FileCentre_Top) && ok;
    ok = ini.WriteInteger(centre, "Left", s.FileCentre_Left) && ok;
    ok = ini.WriteInteger(centre, "Height", s.FileCentre_Height) && ok;
    ok = ini.WriteInteger(news, "Top", s.News_Top) && ok;
    ok = ini.WriteInteger(news, "Left", s.News_Left) && ok;
    ok = ini.WriteString(news, Key_News_Address, s.News_Address) && ok;
    ok = ini.WriteInteger(news, Key_News_Time_Out, s.News_Time_Out) && ok;
    ok = ini.WriteString(help, Key_Help_Address, s.Host_Help_Address) && ok;
    ok = ini.WriteBool(drawList, "Visible", s.DrawList_Visible) && ok;
    ok = ini.WriteInteger(drawList, "Top", s.DrawList_Top) && ok;
    ok = ini.WriteInteger(drawList, "Left", s.DrawList_Left) && ok;
    ok = ini.WriteInteger(drawList, "Width", s.DrawList_Width) && ok;
    ok = ini.WriteInteger(drawList, "Height", s.DrawList_Height) && ok;
    return ini.UpdateFile() && ok;
}

} // namespace qov_host
