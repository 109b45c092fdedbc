// The news keys of the host's settings file "data/qov.ini", in the user's
// section "<user> QOV News": the host reads its news page from them and the
// download manager its own news address and time-out.
#pragma once

#include <cstdint>

namespace qov_host {

// The section name without the user prefix.
inline constexpr char Section_News[] = "QOV News";

inline constexpr char Key_News_Address[] = "News Address";
inline constexpr char Key_News_Time_Out[] = "Time Out";
// Read by the download manager only.
inline constexpr char Key_Download_News_Address[] = "Download News Address";

// Seconds without data after which a news download gives up.
inline constexpr int32_t Default_News_Time_Out = 20;

} // namespace qov_host
