// Module libraries: loaded with every symbol bound at once and kept to
// themselves, so two modules exporting the same names never mix.
#pragma once

#include <cstdint>
#include <string>

namespace qov_platform {

using LibraryHandle = std::uintptr_t; // 0 for none

// A relative path is taken against the current folder; the system's library
// folders are never searched. 0 when the file cannot be loaded.
LibraryHandle LoadLibrary(const std::string& path);
// Null when the library or the name is missing.
void* GetProcAddress(LibraryHandle library, const char* name);
bool FreeLibrary(LibraryHandle library);
// The loader's text for the last failure of this thread, for diagnostics.
std::string LastLibraryError();

} // namespace qov_platform
