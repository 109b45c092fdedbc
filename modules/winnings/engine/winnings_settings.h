// The file groups in the module's settings file, one section per draw
// database (its file name without folder and its title).
#pragma once

#include "modules/winnings/engine/winnings_files.h"

#include "platform/qov_ini.h"

#include <string>

namespace qov_winnings {

// UserPrefix + "Q.O.V Winnings Files :: " + the file's name + " :: " + Title.
std::string File_Groups_Section(const std::string& UserPrefix, const TQOV_Lotto_DBase& db);

// The groups stored in Section; one "ALL" group when it holds none.
File_Groups Read_File_Groups(const qov_platform::IniFile& Ini, const std::string& Section);

// Erases Section and writes Groups into it (in memory; the caller updates the
// file). False when a value could not be stored.
bool Write_File_Groups(qov_platform::IniFile& Ini, const std::string& Section, const File_Groups& Groups);

} // namespace qov_winnings
