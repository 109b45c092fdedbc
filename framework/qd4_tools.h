// Counting and reading the older number lists: ".qd4" files of 29-byte records
// and ".qd3" files of 12-byte records (six 16-bit numbers, highest first).
// Neither format has a header. The routines raise QDFileError to the caller for
// a missing, unreadable or short file; they never hand back half-read records.
#pragma once

#include "framework/shared_layout.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A ".qd4" record, and the form ".qd3" records are converted into.
struct TQD4_Import_Record {
    ShortString<20> Name;    // bytes 0-20: the imported file's name after the import
    uint8_t Unused_1 = 0;    // byte 21
    uint8_t Numbers[6] = {}; // bytes 22-27
    uint8_t Unused_2 = 0;    // byte 28
};
static_assert(sizeof(TQD4_Import_Record) == 29 && alignof(TQD4_Import_Record) == 1);

namespace QD4_DBase_Builder_Tools {

inline constexpr int32_t kQD4RecordSize = 29;
inline constexpr int32_t kQD3RecordSize = 12;

class QDFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Count := the number of whole RecSize-byte records in the file (0 until known).
void FileRecordCount(int32_t& Count, int32_t RecSize, const std::string& FileName, std::string& Location);

// Reads the first Count records of a ".qd4" or ".qd3" file (by its lower-case
// extension; any other reads nothing) into Recs[0..Count-1], growing Recs if
// needed, and writes the file's name (cut to 20) into each of them. Unused is
// not looked at; RecSize must be 29.
void ImportQD4File(std::vector<TQD4_Import_Record>& Recs, const std::string& FileName, int32_t Count,
                   int32_t Unused, int32_t RecSize, std::string& Location);

// Fills the numbers of Recs[0..Count-1] from a ".qd3" file, sixth value first.
void ReadQD3File(std::vector<TQD4_Import_Record>& Recs, const std::string& FileName, int32_t Count,
                 std::string& Location);

// The number of 12-byte records of a ".qd3" file.
int32_t QD3RecordCount(const std::string& FileName);

} // namespace QD4_DBase_Builder_Tools
