/*
 * Reads the download manager's news settings and builds its built-in news page. Read_News_Settings
 * looks up three keys in one section of the settings file, falling back to the values of a
 * default-constructed News_Settings. Default_News_Page joins a fixed list of HTML lines into one
 * byte array. The two functions are independent and keep no state between calls.
 */
#include "tools/download/quorrel_news.h"

#include "platform/qov_ini.h"

#include <QStringList>

namespace quorrel {

News_Settings Read_News_Settings(const std::string& SettingsFile, const std::string& UserPrefix)
{
    // Only a source of fallbacks: each key read below falls back to its member initializer from
    // the header when the key is missing.
    const News_Settings defaults;
    News_Settings s;
    const qov_platform::IniFile ini(SettingsFile);
    // The user prefix is glued in front of the host's section name, so each prefix reads its own
    // section; an empty prefix reads the bare section.
    const std::string section = UserPrefix + qov_host::Section_News;
    s.Address = ini.ReadString(section, qov_host::Key_Download_News_Address, defaults.Address);
    s.Time_Out_Seconds = ini.ReadInteger(section, qov_host::Key_News_Time_Out, defaults.Time_Out_Seconds);
    // Unlike the two keys above, this key belongs to the manager itself, though it is read from
    // the same section.
    s.Time_Limit_Seconds = ini.ReadInteger(section, Key_Download_Time_Limit, defaults.Time_Limit_Seconds);
    // None or a negative one is not a limit the user meant: the default holds.
    if (s.Time_Limit_Seconds <= 0)
        s.Time_Limit_Seconds = defaults.Time_Limit_Seconds;
    return s;
}

QByteArray Default_News_Page()
{
    // The literals live in a static table, and every call builds a fresh byte array from it.
    static const char* const lines[] = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">",
        "<html>",
        "<head>",
        "<title>Q.O.V News</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<meta name=\"description\" content=\"Q.O.V is an international Lotto database application.\">",
        "<meta name=\"keywords\" content=\"Q.O.V,lotto,lottery,lotto software,national lottery\">",
        "<style type=\"text/css\">",
        "body { background-color: #EEEEEE; margin: 0px; }",
        "a { color: #30A0A0; text-decoration: underline; }",
        "a:hover { color: #0033AA; }",
        "table, pre { font-family: Tahoma; font-size: 0.7em; color: #666666; }",
        ".orange_text { color: #FF7700; }",
        ".panel { border: 1px solid #000000; background-color: #EEEEEE; margin: 10px; padding: 10px; "
        "width: 550px; }",
        ".bodytext { font-family: Tahoma; font-size: 0.7em; color: #666666; }",
        ".orangetitle { font-size: 24px; font-weight: bold; color: #FF7700; }",
        "#linksmenu a { float: right; display: block; width: 183px; height: 20px; background-color: #BBBBBB; "
        "border-left: 1px solid #FFFFFF; border-bottom: 1px solid #FFFFFF; font-size: 11px; font-weight: bold; "
        "color: #FFFFFF; text-decoration: none; }",
        "#linksmenu a:hover { color: #0033AA; }",
        "</style>",
        "</head>",
        "<body>",
        "<!-- Start :: Body -->",
        "<div align=\"center\">",
        "<!-- Start :: Main Section -->",
        "<!-- Start :: Q.O.V News Section -->",
        "<div class=\"panel\" align=\"justify\">",
        "<span class=\"orangetitle\">Thank You for using Q.O.V</span>",
        "<div class=\"bodytext\">",
        "<br>",
        "Regards<br>",
        "The Q.O.V Developer<br>",
        "<a href=\"http://www.example.com/\" target=\"_blank\" title=\"Visit Q.O.V Website\" "
        "onmouseover=\"window.status='Visit Q.O.V Website'; return true;\" "
        "onmouseout=\"window.status=''; return true;\">www.example.com</a>",
        "</div>",
        "</div>",
        "<!-- END :: Q.O.V News Section -->",
        "<!-- END :: Main Section -->",
        "</div>",
        "<!-- END :: Body -->",
        "</body>",
        "</html>",
    };
    QByteArray page;
    // Each line gets its own CRLF, "</html>" included, so the page ends with a line break. The
    // bytes are copied unchanged, which keeps the page in ISO-8859-1 as its meta tag declares.
    for (const char* line : lines) {
        page += line;
        page += "\r\n";
    }
    return page;
}

} // namespace quorrel
