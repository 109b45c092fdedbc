// The user database: a player's own combinations for one game. Modules publish
// these objects by address and copy entries out of each other's, so, like the
// draw database, the field order, widths and alignment are a binary interface
// between deliverables (layout_checks.cpp pins them). No virtual functions.
#pragma once

#include "framework/lotto.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry: one inner array per number set, that set's Total_Selections bytes.
struct TQOV_User_Database_Structure {
    int32_t Matrix_Offset = 0; // not stored in files; lists recompute it
    DynArray<DynArray<uint8_t>> Numbers;
    ShortString<25> Label;
};

class TUser_Lotto {
};

class TQOV_User_DBase : public TUser_Lotto {
public:
    DynString Spare_Name;
    bool Grid_Horizontal = false;
    DynArray<Lotto_Numbers_Framework> Number_Sets;
    int32_t Spare_Flag = 0;
    DynArray<Selection_Grid_Framework> Spare_Grids;
    DynArray<TQOV_User_Database_Structure> Entries;

    // Gives the existing entry EntryIndex SetCount zeroed arrays of Lengths[i]
    // bytes. Throws std::out_of_range for an entry that does not exist and
    // std::invalid_argument for a negative count or length.
    void AllocEntry(int32_t EntryIndex, int32_t SetCount, const int32_t* Lengths, std::string& Location);
};

class TQOV_User_DBase_Stats : public TQOV_User_DBase {
};

// The .qd5 / .qvw file: set shapes, then the entries' numbers. The routines
// return false on any failure and never throw.
class TQOV_User_DBase_Files : public TQOV_User_DBase_Stats {
public:
    // Replaces FileName only once the whole new content is on disk. Refuses
    // (false, file untouched) entries whose arrays do not match the sets'
    // Total_Selections, since the file could not be read back.
    bool SaveToFile(const std::string& FileName, std::string& Location) const;
    // The same; when the system refused the write, Reason says why in its
    // words ("No space left on device"), else it is empty.
    bool SaveToFile(const std::string& FileName, std::string& Location, std::string& Reason) const;
    // Reads the set shapes (keeping the sets' titles and cards) and, unless
    // HeaderOnly, the entries, labelled with the file's name. A file that
    // cannot be read completely leaves the object unchanged.
    bool LoadFromFile(bool HeaderOnly, const std::string& FileName, std::string& Location);
    // The set shapes and the entry count, without the entries.
    bool ReadHeader(const std::string& FileName, int32_t& Count, std::string& Location);
};

class TQOV_User_DBase_Misc : public TQOV_User_DBase_Files {
public:
    TQOV_User_DBase_Misc() = default;
    // Copies the user sets of the draw-database file's header; a missing or
    // unreadable file gives a user database without sets.
    TQOV_User_DBase_Misc(const std::string& DrawDBFileName, std::string& Location);

    // Index errors (entry, set or position) throw std::out_of_range.
    void EntryNumbersText(int32_t EntryIndex, int32_t SetIndex, std::string& Location, std::string& Text) const;
    int32_t GridPosition(int32_t First, int32_t PerRow, int32_t Value, bool WantRow, std::string& Location) const;
    void EntryNumberText(int32_t EntryIndex, int32_t SetIndex, int32_t Pos, std::string& Location,
                         std::string& Text) const;
    // False for a game of kind 1 or 2 whose combinations pass the range where
    // offsets are exact (CombinationOffsetsExact): its entries get offset 0, as
    // a game without offsets does, and lists show none.
    bool OffsetsInRange() const;
    // The entry's offset by the game kind, 0 outside the exact range; not
    // stored in the entry.
    int32_t EntryMatrixOffset(int32_t EntryIndex, std::string& Location) const;
    int32_t GameKind() const;
    int32_t CombinationCount(int32_t SetIndex, std::string& Location) const;
    int32_t SetRank(int32_t EntryIndex, int32_t SetIndex, std::string& Location) const;
    // Decodes the entry's stored Matrix_Offset into one array per set of that
    // set's Total_Selections numbers (Numbers is sized to fit). An offset that
    // cannot be decoded leaves zeros.
    void EntryFromMatrixOffset(int32_t EntryIndex, std::vector<std::vector<int32_t>>& Numbers,
                               std::string& Location) const;
};

class TQOV_User_Lotto_DBase : public TQOV_User_DBase_Misc {
public:
    int32_t Spare_Value = 0;

    TQOV_User_Lotto_DBase() = default;
    TQOV_User_Lotto_DBase(const std::string& DrawDBFileName, std::string& Location)
        : TQOV_User_DBase_Misc(DrawDBFileName, Location)
    {
    }
};

// How the header of a file in the user-database format (".qd5", ".qvw"; the
// extension is not looked at) fits the draw database db: as many sets as db
// has user sets, each alike in the six values a file stores (selections,
// user selections, highest and lowest value, separate draw, multiplier).
// The one test behind every "suits the current game" of the suite.
enum class User_File_Fit { Suits, Other_Game, Unreadable };
User_File_Fit UserFileHeaderFit(const TQOV_Lotto_DBase& db, const std::string& FileName, std::string& Location);

// Whether the user-database or old-list file FileName fits the draw database db
// (extension ".qd5", ".qd3" or ".qd4", compared exactly).
bool UserFileSuits(const TQOV_Lotto_DBase& db, const std::string& FileName, std::string& Location);

namespace qov_names {
// The extension of FileName's last component from its last "." on ("" if none).
std::string FileExtension(const std::string& FileName);
// FileName without its folder.
std::string FileNameOnly(const std::string& FileName);
} // namespace qov_names
