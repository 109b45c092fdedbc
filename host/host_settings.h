// The host's settings file "data/qov.ini": the open draw database and the
// geometry and visibility of the host's other windows, in sections that begin
// with the user prefix.
#pragma once

#include "host/shared/news_keys.h"
#include "framework/ui/window_geometry.h"

#include <cstdint>
#include <string>

namespace qov_host {

struct Host_Settings {
    std::string File_Name; // the open draw database; "" until read

    // The windows' frames and whether they were open. A window keeps only
    // some of the keys: the file centre no width (it is fixed), the news
    // window its corner alone; the others stay 0, the window's own size.
    qov_ui::Window_Geometry Plugins{{70, 70, 400, 266}, false};
    qov_ui::Window_Geometry File_Centre{{80, 80, 307, 0}, false};
    qov_ui::Window_Geometry News{{185, 190, 0, 0}, false};
    qov_ui::Window_Geometry Draw_List{{100, 100, 420, 520}, false};

    // Addresses of the maker's web site; empty ones are never opened.
    std::string Host_Help_Address;
    std::string News_Address;
    // Seconds without data after which a news download gives up.
    int32_t News_Time_Out = Default_News_Time_Out;
};

// Section names without the user prefix.
inline constexpr char Section_Database[] = "Lotto Database File";
inline constexpr char Section_Plugins[] = "Q.O.V Plugins";
inline constexpr char Section_FileCentre[] = "Lotto Database FileCentre";
inline constexpr char Section_Help[] = "Q.O.V Help";
inline constexpr char Section_DrawList[] = "Q.O.V Draw List";

inline constexpr char Key_Help_Address[] = "Help Address";

// The database every start falls back to: "<program>/Databases/default.qvx".
std::string Default_Database(const std::string& ProgramFolder);

// Reads every key with its default. A "File Name" that begins with "." is
// taken against the program folder. False when the file exists but cannot be
// read; the defaults stand then.
bool Read_Host_Settings(const std::string& FileName, const std::string& UserPrefix,
                        const std::string& ProgramFolder, Host_Settings& Settings);
// Writes every key; other content of the file stays. False when the file could
// not be written.
bool Write_Host_Settings(const std::string& FileName, const std::string& UserPrefix, const Host_Settings& Settings);

} // namespace qov_host
