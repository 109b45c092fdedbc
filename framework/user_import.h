// Importing an older number list (".qd4" or ".qd3") into a user database: one
// entry per record, its six numbers in the record's order.
#pragma once

#include "framework/user_dbase.h"

#include <cstdint>
#include <string>

// Appends one entry per record of FileName (sized by UserDB's sets, the six
// numbers in the first set, labelled with the file's name cut to 25) and returns
// how many were appended. A name whose extension is not exactly ".qd4" or
// ".qd3" imports nothing. Raises QD4_DBase_Builder_Tools::QDFileError when the
// file cannot be read or UserDB's first set does not take six numbers; nothing
// is appended then.
int32_t ImportOldListFile(TQOV_User_DBase& UserDB, const std::string& FileName, std::string& Location);
