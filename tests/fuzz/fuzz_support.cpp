/*
 * Gives the fuzz targets their shared helpers: a check that aborts on failure, one temporary
 * folder per process made on first use, and whole-file writing and reading. Write_File builds its
 * paths from Scratch(), so all targets of a process use one folder and a name reused by a later
 * input overwrites the earlier file.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace qov_fuzz {

void Check(bool Held, const char* What)
{
    if (Held)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    // Aborting makes libFuzzer treat the failed check as a crash and keep the input.
    std::abort();
}

namespace {

struct Scratch_Folder {
    std::string Path;
    Scratch_Folder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // mkdtemp fills the six trailing X in place, so the pattern must be a writable string
        // ending in them; /tmp is used when no temporary directory is found.
        std::string pattern = (error ? std::filesystem::path("/tmp") : base).string() + "/qov_fuzz_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        Path = pattern;
    }
    ~Scratch_Folder()
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(Path, error);
    }
};

} // namespace

const std::string& Scratch()
{
    // A function-local static is made once, on the first call, and destroyed at exit, which
    // removes the folder.
    static const Scratch_Folder folder;
    return folder.Path;
}

std::string Write_File(const std::string& Name, const void* Data, std::size_t Size)
{
    const std::string path = Scratch() + "/" + Name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    Check(static_cast<bool>(out), "the input could not be written to the scratch folder");
    return path;
}

std::string Read_File(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace qov_fuzz
