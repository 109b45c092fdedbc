// What every fuzz target shares: the libFuzzer entry, a check that ends the
// run when a reader breaks its promise, and a scratch folder of the process
// for the readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size);

namespace qov_fuzz {

// Prints what and aborts when Held is false, so the fuzzer keeps the input.
void Check(bool Held, const char* What);

// A folder of this process, removed at its end.
const std::string& Scratch();

// Writes the bytes to Scratch()/name and gives the full path.
std::string Write_File(const std::string& Name, const void* Data, std::size_t Size);
std::string Read_File(const std::string& Path);

// The input as text.
inline std::string_view Text(const uint8_t* Data, std::size_t Size)
{
    return std::string_view(reinterpret_cast<const char*>(Data), Size);
}

} // namespace qov_fuzz
