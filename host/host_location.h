// The host's location string: the code of the working routine that started
// last, written into every error report.
#pragma once

#include <string>

namespace qov_host {
extern std::string QOV_Location;
}
