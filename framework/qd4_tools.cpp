/*
 * Counts and reads the records of header-less ".qd3" and ".qd4" number files. A count is the file
 * size from stat divided by the record size. An import sizes Recs, reads the whole file, checks
 * that it holds Count records and then fills them: ".qd4" bytes are copied straight into the
 * packed 29-byte records, and ".qd3" values are converted number by number. Every public routine
 * except QD3RecordCount first sets Location to its own code. Any failure is thrown as QDFileError.
 */
#include "framework/qd4_tools.h"

#include "framework/file_io.h"
#include "framework/user_dbase.h"

#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace QD4_DBase_Builder_Tools {

namespace {

// Whole records only: a 100-byte file with 29-byte records counts 3, and the last 13 bytes are
// ignored. Anything that is not a regular file, such as a directory, is refused.
int32_t recordsIn(const std::string& FileName, int32_t RecSize)
{
    if (RecSize <= 0)
        throw QDFileError("invalid record size");
    struct stat st;
    if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw QDFileError("cannot open " + FileName);
    const int64_t n = static_cast<int64_t>(st.st_size) / RecSize;
    if (n > std::numeric_limits<int32_t>::max())
        throw QDFileError("file too large: " + FileName);
    return static_cast<int32_t>(n);
}

std::vector<unsigned char> readAll(const std::string& FileName)
{
    std::vector<unsigned char> bytes;
    if (!qov_file::ReadAll(FileName, bytes))
        throw QDFileError("cannot read " + FileName);
    return bytes;
}

// Recs only grows; elements past Count keep their earlier contents.
void makeRoom(std::vector<TQD4_Import_Record>& Recs, int32_t Count)
{
    if (Count < 0)
        throw QDFileError("negative record count");
    if (Recs.size() < static_cast<std::size_t>(Count))
        Recs.resize(static_cast<std::size_t>(Count));
}

} // namespace

void FileRecordCount(int32_t& Count, int32_t RecSize, const std::string& FileName, std::string& Location)
{
    Location = "QD4 SubMain 004003";
    // Count is zeroed first, so when recordsIn throws, the caller is left with 0.
    Count = 0;
    Count = recordsIn(FileName, RecSize);
}

void ImportQD4File(std::vector<TQD4_Import_Record>& Recs, const std::string& FileName, int32_t Count,
                   int32_t Unused, int32_t RecSize, std::string& Location)
{
    (void)Unused;
    Location = "QD4 SubMain 004004";
    makeRoom(Recs, Count);
    const std::string ext = qov_names::FileExtension(FileName);
    if (ext == ".qd4") {
        // RecSize is checked only on the ".qd4" path, where the copy relies on it.
        if (RecSize != kQD4RecordSize)
            throw QDFileError("invalid record size");
        const std::vector<unsigned char> bytes = readAll(FileName);
        const std::size_t need = static_cast<std::size_t>(Count) * kQD4RecordSize;
        if (bytes.size() < need)
            throw QDFileError("short read: " + FileName);
        // The guard skips memcpy for Count 0, where the vector's data pointer may be null. The
        // copy fills whole records, Name bytes included, which is why the loop below overwrites
        // every Name.
        if (need > 0)
            std::memcpy(static_cast<void*>(Recs.data()), bytes.data(), need);
    } else if (ext == ".qd3") {
        // Only Numbers is filled from a ".qd3" record; Name is set below and the unused bytes keep
        // their old values.
        ReadQD3File(Recs, FileName, Count, Location);
    }
    // Names are written for any extension, including one whose file was not read at all.
    const ShortString<20> name(qov_names::FileNameOnly(FileName));
    for (int32_t i = 0; i < Count; ++i)
        Recs[static_cast<std::size_t>(i)].Name = name;
}

void ReadQD3File(std::vector<TQD4_Import_Record>& Recs, const std::string& FileName, int32_t Count,
                 std::string& Location)
{
    Location = "QD4 SubMain 004006";
    makeRoom(Recs, Count);
    const std::vector<unsigned char> bytes = readAll(FileName);
    const std::size_t n = bytes.size() / kQD3RecordSize;
    if (static_cast<std::size_t>(Count) > n)
        throw QDFileError("short read: " + FileName);
    // Example: pairs that read 49, 40, 33, 20, 11, 3 fill Numbers as 3, 11, 20, 33, 40, 49.
    for (int32_t r = 0; r < Count; ++r) {
        const unsigned char* rec = bytes.data() + static_cast<std::size_t>(r) * kQD3RecordSize;
        // Value v (0-based) is the 16-bit little-endian pair at 2v; its low
        // byte goes to number 5 - v.
        for (int v = 0; v < 6; ++v)
            Recs[static_cast<std::size_t>(r)].Numbers[5 - v] = rec[2 * v];
    }
}

int32_t QD3RecordCount(const std::string& FileName)
{
    // Takes no location string: a count leaves the caller's code as it was.
    return recordsIn(FileName, kQD3RecordSize);
}

} // namespace QD4_DBase_Builder_Tools
