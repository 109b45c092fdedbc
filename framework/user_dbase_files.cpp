// The user-database file (.qd5, and .qvw for wheels): the number of sets, six
// values per set, the number of entries, then every entry's numbers set by set.
// No magic number or version; counts are checked against the data before
// anything is sized by them.
#include "framework/user_dbase.h"

#include "framework/byte_io.h"
#include "framework/file_io.h"

#include <cstring>
#include <vector>

namespace {

constexpr int64_t kStoredSetSize = 4 * 4 + 2;

struct StoredSet {
    int32_t Total_Selections = 0;
    int32_t User_Selections = 0;
    int32_t Highest_Value = 0;
    int32_t Lowest_Value = 0;
    bool Separate_Draw = false;
    bool Multiplier = false;
};

struct StoredFile {
    std::vector<StoredSet> sets;
    int64_t entryBytes = 0; // bytes of one entry: the sum of the sets' Total_Selections
    int32_t entries = 0;
    std::size_t entriesAt = 0; // offset of the first entry's numbers
};

enum class Extent { Sets, SetsAndCount };

// Throws ByteFormatError when the data is short or a count is impossible.
void parse(const std::vector<unsigned char>& bytes, Extent part, StoredFile& out)
{
    ByteReader in(bytes.data(), bytes.size());
    const int32_t S = in.Count(kStoredSetSize);
    out.sets.resize(static_cast<std::size_t>(S));
    for (StoredSet& s : out.sets) {
        s.Total_Selections = in.I32();
        s.User_Selections = in.I32();
        s.Highest_Value = in.I32();
        s.Lowest_Value = in.I32();
        s.Separate_Draw = in.Bool();
        s.Multiplier = in.Bool();
        if (s.Total_Selections < 0)
            throw ByteFormatError("negative set size");
        out.entryBytes += s.Total_Selections;
    }
    if (part == Extent::Sets)
        return;
    out.entries = in.I32();
    // Entries of sets that hold no numbers take no bytes, yet the writer keeps
    // their count; the memory check below bounds what such a count may cost.
    in.CheckFits(out.entries, out.entryBytes);
    // Every entry gets one array per set, also for the sets that hold no numbers.
    AllocationTally entry;
    entry.Add(sizeof(TQOV_User_Database_Structure));
    entry.Array(S, sizeof(DynArray<uint8_t>));
    for (const StoredSet& s : out.sets)
        entry.Array(s.Total_Selections, 1);
    in.CheckRecordMemory(out.entries, entry.Bytes());
    out.entriesAt = in.Offset(bytes.data());
}

void commitSets(const StoredFile& file, DynArray<Lotto_Numbers_Framework>& sets)
{
    // Titles, cards and labels of existing sets stay: they come from the draw database.
    sets.SetLength(static_cast<int32_t>(file.sets.size()));
    for (int32_t i = 0; i < sets.Length(); ++i) {
        const StoredSet& from = file.sets[static_cast<std::size_t>(i)];
        Lotto_Numbers_Framework& to = sets[i];
        to.Total_Selections = from.Total_Selections;
        to.User_Selections = from.User_Selections;
        to.Highest_Value = from.Highest_Value;
        to.Lowest_Value = from.Lowest_Value;
        to.Separate_Draw = from.Separate_Draw;
        to.Multiplier = from.Multiplier;
    }
}

bool readFile(const std::string& FileName, std::vector<unsigned char>& bytes)
{
    return qov_file::Exists(FileName) && qov_file::ReadAll(FileName, bytes);
}

} // namespace

namespace qov_names {

std::string FileNameOnly(const std::string& FileName)
{
    const auto slash = FileName.find_last_of('/');
    return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

std::string FileExtension(const std::string& FileName)
{
    const std::string name = FileNameOnly(FileName);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace qov_names

bool TQOV_User_DBase_Files::SaveToFile(const std::string& FileName, std::string& Location) const
{
    std::string reason;
    return SaveToFile(FileName, Location, reason);
}

bool TQOV_User_DBase_Files::SaveToFile(const std::string& FileName, std::string& Location, std::string& Reason) const
{
    Location = "QOV Builder SubMain-Files 001001";
    Reason.clear();
    try {
        const int32_t S = Number_Sets.Length();
        int64_t entryBytes = 0;
        for (const Lotto_Numbers_Framework& set : Number_Sets) {
            if (set.Total_Selections < 0)
                return false;
            entryBytes += set.Total_Selections;
        }
        // The reader takes Total_Selections bytes per set: an entry of another
        // shape would shift every later number, so such a list is not saved.
        for (const TQOV_User_Database_Structure& entry : Entries) {
            if (entry.Numbers.Length() != S)
                return false;
            for (int32_t s = 0; s < S; ++s)
                if (entry.Numbers[s].Length() != Number_Sets[s].Total_Selections)
                    return false;
        }
        ByteWriter out;
        out.Reserve(static_cast<std::size_t>(8 + kStoredSetSize * S + entryBytes * Entries.Length()));
        out.I32(S);
        for (const Lotto_Numbers_Framework& set : Number_Sets) {
            out.I32(set.Total_Selections);
            out.I32(set.User_Selections);
            out.I32(set.Highest_Value);
            out.I32(set.Lowest_Value);
            out.Bool(set.Separate_Draw);
            out.Bool(set.Multiplier);
        }
        out.I32(Entries.Length());
        for (const TQOV_User_Database_Structure& entry : Entries)
            for (const DynArray<uint8_t>& numbers : entry.Numbers)
                out.Bytes(numbers.Data(), static_cast<std::size_t>(numbers.Length()));
        return qov_file::WriteAtomically(FileName, out.Buffer().data(), out.Buffer().size(), Reason);
    } catch (...) {
        return false;
    }
}

bool TQOV_User_DBase_Files::LoadFromFile(bool HeaderOnly, const std::string& FileName, std::string& Location)
{
    Location = "QOV Builder SubMain-Files 001002";
    try {
        std::vector<unsigned char> bytes;
        if (!readFile(FileName, bytes))
            return false;
        StoredFile file;
        parse(bytes, HeaderOnly ? Extent::Sets : Extent::SetsAndCount, file);

        // Everything is checked; only now is the object changed.
        if (!HeaderOnly) {
            DynArray<TQOV_User_Database_Structure> entries;
            entries.Swap(Entries);
            try {
                const int32_t S = static_cast<int32_t>(file.sets.size());
                std::vector<int32_t> lengths(file.sets.size());
                for (std::size_t s = 0; s < file.sets.size(); ++s)
                    lengths[s] = file.sets[s].Total_Selections;
                ShortString<25> label(qov_names::FileNameOnly(FileName));
                Entries.SetLength(file.entries);
                const unsigned char* p = bytes.data() + file.entriesAt;
                for (int32_t e = 0; e < file.entries; ++e) {
                    AllocEntry(e, S, lengths.data(), Location);
                    TQOV_User_Database_Structure& entry = Entries[e];
                    for (int32_t s = 0; s < S; ++s) {
                        DynArray<uint8_t>& numbers = entry.Numbers[s];
                        if (numbers.Length() == 0)
                            continue; // a set of no numbers has no array to copy into
                        std::memcpy(numbers.Data(), p, static_cast<std::size_t>(numbers.Length()));
                        p += numbers.Length();
                    }
                    entry.Label = label;
                }
            } catch (...) {
                Entries.Swap(entries); // memory ran out: put the old entries back
                throw;
            }
        }
        commitSets(file, Number_Sets);
        return true;
    } catch (...) {
        return false;
    }
}

bool TQOV_User_DBase_Files::ReadHeader(const std::string& FileName, int32_t& Count, std::string& Location)
{
    Location = "QOV Builder SubMain-Files 001003";
    Count = 0;
    try {
        std::vector<unsigned char> bytes;
        if (!readFile(FileName, bytes))
            return false;
        StoredFile file;
        parse(bytes, Extent::SetsAndCount, file);
        commitSets(file, Number_Sets);
        Count = file.entries;
        return true;
    } catch (...) {
        return false;
    }
}

User_File_Fit UserFileHeaderFit(const TQOV_Lotto_DBase& db, const std::string& FileName, std::string& Location)
{
    // Only the six stored values are compared and a header read sets all of
    // them, so a plain object serves as well as one made from db's file.
    TQOV_User_Lotto_DBase probe;
    if (!probe.LoadFromFile(true, FileName, Location))
        return User_File_Fit::Unreadable;
    if (probe.Number_Sets.Length() != db.User_Number_Sets.Length())
        return User_File_Fit::Other_Game;
    for (int32_t i = 0; i < probe.Number_Sets.Length(); ++i) {
        const Lotto_Numbers_Framework& a = probe.Number_Sets[i];
        const Lotto_Numbers_Framework& b = db.User_Number_Sets[i];
        if (a.Total_Selections != b.Total_Selections || a.User_Selections != b.User_Selections ||
            a.Highest_Value != b.Highest_Value || a.Lowest_Value != b.Lowest_Value ||
            a.Separate_Draw != b.Separate_Draw || a.Multiplier != b.Multiplier)
            return User_File_Fit::Other_Game;
    }
    return User_File_Fit::Suits;
}

bool UserFileSuits(const TQOV_Lotto_DBase& db, const std::string& FileName, std::string& Location)
{
    const std::string ext = qov_names::FileExtension(FileName);
    if (ext == ".qd5")
        return UserFileHeaderFit(db, FileName, Location) == User_File_Fit::Suits;
    if (ext == ".qd3" || ext == ".qd4") {
        auto plain = [](const Lotto_Numbers_Framework& s, int32_t total, int32_t highest) {
            return s.Total_Selections == total && s.Highest_Value == highest && s.Lowest_Value == 1 &&
                   !s.Separate_Draw && !s.Multiplier;
        };
        return db.Main_Number_Sets.Length() == 2 && plain(db.Main_Number_Sets[0], 6, 49) &&
               plain(db.Main_Number_Sets[1], 1, 49) && db.User_Number_Sets.Length() == 1 &&
               plain(db.User_Number_Sets[0], 6, 49) && db.User_Number_Sets[0].User_Selections == 6;
    }
    return false;
}
