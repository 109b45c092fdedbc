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
// The same; when it fails, Reason is the system's word for why ("No space
// left on device"), which the user needs to put it right.
bool WriteAtomically(const std::string& path, const void* data, std::size_t size, std::string& Reason);

// The same crash-safe write for content made piece by piece (a listing of
// millions of lines): pieces are buffered, the temporary file is renamed over
// path only by Commit, and a writer dropped without Commit leaves the old file
// as it was and no temporary file behind.
class AtomicWriter {
public:
    explicit AtomicWriter(const std::string& path);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    // False once the file could not be created or a write failed.
    bool Ok() const { return fd_ >= 0 && ok_; }
    void Write(const void* data, std::size_t size);
    bool Commit();
    // Why the first step failed, in the system's words; empty while none has.
    std::string Error() const;

private:
    static constexpr std::size_t Buffer_Size = 1 << 20;
    void flush();
    void drop();
    void fail(int Errno);

    std::string target_, folder_, tmp_;
    int fd_ = -1;
    bool ok_ = true;
    int error_ = 0; // errno of the first failure
    std::vector<unsigned char> buf_;
};

} // namespace qov_file
