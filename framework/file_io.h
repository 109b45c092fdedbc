// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qov_file {

bool Exists(const std::string& path);

// Reads the whole regular file; false when it cannot be opened or read.
bool ReadAll(const std::string& path, std::vector<unsigned char>& out);

// Reads at most n bytes from the start of the file; false when it cannot be read.
bool ReadPrefix(const std::string& path, std::size_t n, std::vector<unsigned char>& out);

// Writes data to a new file in the same folder, flushes it to disk and only then
// renames it over path, so a failed write never leaves a damaged or shortened
// file where the old one was. An existing file's permissions are kept.
bool WriteAtomically(const std::string& path, const void* data, std::size_t size);

} // namespace qov_file
