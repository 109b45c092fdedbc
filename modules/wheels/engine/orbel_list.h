// The wheel plug-in's list of wheel files in its settings file, one section
// per draw database: "Orbels Total" and "Orbel N :: FileName", N from 1.
#pragma once

#include "platform/qov_ini.h"

#include <string>
#include <vector>

namespace qov_wheel {

// The names the section holds, in the order of their numbers up to the
// stated count; a number that is not there makes no entry, nor does an empty
// name. Names are as the file gives them.
std::vector<std::string> Read_Orbel_List(const qov_platform::IniFile& Ini, const std::string& Section);

// Erases the section and writes the names numbered from 1 (in memory; the
// caller updates the file). False when a name could not be stored.
bool Write_Orbel_List(qov_platform::IniFile& Ini, const std::string& Section, const std::vector<std::string>& Names);

} // namespace qov_wheel
