// A read of a .qvx file that, when it fails, says why.
#pragma once

#include "framework/lotto.h"

#include <string>

namespace qov_lotto {

// TQOV_Lotto_Files::LoadFromFile; when it fails, Reason names the record and
// what is wrong with it in one sentence ("Draw 17 of 120, its numbers: the
// file ends there (it is 1234 bytes long)."), and is empty when it worked.
bool Load_From_File(TQOV_Lotto_Files& Lotto, bool HeaderOnly, std::string& Location, std::string& Reason);

} // namespace qov_lotto
