// The download manager's news page: its address, a setting of the host's
// "data/qov.ini" (the manager keeps no settings of its own), and the built-in
// page written when the local page is missing.
#pragma once

#include "host/shared/news_keys.h"
#include "host/shared/qov_download.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace quorrel {

// The manager's own key in the same section: seconds a whole transfer may take.
inline constexpr char Key_Download_Time_Limit[] = "Download Time Limit";

struct News_Settings {
    // Empty: nothing is fetched.
    std::string Address;
    // Seconds without data after which a transfer gives up; the host's "Time Out".
    int Time_Out_Seconds = qov_host::Default_News_Time_Out;
    // Seconds after which a transfer gives up however steadily data comes.
    int Time_Limit_Seconds = qov_download::Default_Total_Limit_Ms / 1000;
};

// The settings in SettingsFile; the defaults when it or a key is missing.
News_Settings Read_News_Settings(const std::string& SettingsFile, const std::string& UserPrefix);

// The built-in page as it is written, line by line with CRLF, in ISO-8859-1.
QByteArray Default_News_Page();

} // namespace quorrel
