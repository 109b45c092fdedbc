// The catalogue of the draw databases the user knows, by country and, within a
// country, by region: "data/dbFiles.ini" of the program folder. The host's
// file centre edits its structure and names; the download manager sets the
// download addresses. Both programs carry this code.
//
// Names are UTF-8 text; file names are the file system's bytes. Order is
// significant everywhere: it is the order of the tree, the lists and the
// "Lotto" menu.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qov_platform {
class IniFile;
}

struct Lotto_Database_File_Framework {
    std::string File_Name; // full path of the local ".qvx" file
    std::string Download;  // address of the archive; empty until set
};

struct Lotto_DBase_File_Region_Framework {
    std::string Name;
    std::vector<Lotto_Database_File_Framework> Files;
};

struct Lotto_DBase_File_Country_Framework {
    std::string Name;
    std::vector<Lotto_DBase_File_Region_Framework> Regions;
    std::vector<Lotto_Database_File_Framework> Files; // the country's own files, outside any region
};

using Lotto_DBase_Catalogue = std::vector<Lotto_DBase_File_Country_Framework>;

namespace qov_catalogue {

// Each program stores its own codes in its location string.
struct Location_Codes {
    const char* Read;
    const char* Erase;
    const char* Write;
};
inline constexpr Location_Codes Host_Codes{"QOV FileCentre 001015", "QOV FileCentre 001014",
                                           "QOV FileCentre 001013"};
inline constexpr Location_Codes Download_Codes{"QOV Database Download 001006", "QOV Database Download 001005",
                                               "QOV Database Download 001004"};

// What the callers report when Read or Save fails.
inline constexpr char Read_Failure_Text[] = "Error while Loading QOV DBase Lotto Files.";
inline constexpr char Write_Failure_Text[] = "Error while Saving QOV DBase Lotto Files.";

// A 0-based index with at least three digits: "000", "999", "1000".
std::string Index_Text(std::size_t Index);

// File names as the file spells them, by the full path they were read as:
// "./Databases/default.qvx" for "<program>/Databases/default.qvx".
using Stored_Names = std::map<std::string, std::string>;

// Replaces Catalogue with the file's content. A missing file gives an empty
// catalogue; false when the file exists but cannot be read. File names that
// begin with "." are taken against the program folder (Stored, when given,
// receives how the file spelled them). A list holds the entries whose keys
// the file has, in the order of their numbers (below its stored count); a
// missing key makes no entry, so a list is never longer than its file.
bool Read(const std::string& FileName, const std::string& ProgramFolder, Lotto_DBase_Catalogue& Catalogue,
          std::string& Location, const Location_Codes& Codes);
void Read(const qov_platform::IniFile& Ini, const std::string& ProgramFolder, Lotto_DBase_Catalogue& Catalogue,
          std::string& Location, const Location_Codes& Codes, Stored_Names* Stored = nullptr);

// Removes every section the file's present content names (in memory).
void Erase(qov_platform::IniFile& Ini, std::string& Location, const Location_Codes& Codes);

// Erase, then the catalogue, in memory. False when a value cannot be stored;
// the caller then must not put the file on disk. A file name found in Stored
// is written as it is spelled there.
bool Write(qov_platform::IniFile& Ini, const Lotto_DBase_Catalogue& Catalogue, std::string& Location,
           const Location_Codes& Codes, const Stored_Names* Stored = nullptr);

// What each program owns of the catalogue when it saves.
enum class Save_Side {
    Structure, // the host: countries, regions, files and names
    Addresses, // the download manager: the download addresses it changed
};

// Puts the catalogue on disk keeping the other program's edits: under a lock
// file ("<file>.lock") the file is read again, this side's changes since Base
// are applied to it, and the whole file is replaced at once. Base is the
// catalogue as this side last read or wrote it; on success it and Written
// hold what is now on disk. Files inside the program folder are written
// relative to it ("./Databases/..."), those outside by their full path. False when the lock, the read or the write
// failed; the file is unchanged then.
bool Save(const std::string& FileName, const std::string& ProgramFolder, const Lotto_DBase_Catalogue& Mine,
          Lotto_DBase_Catalogue& Base, Save_Side Side, std::string& Location, const Location_Codes& Codes,
          Lotto_DBase_Catalogue* Written = nullptr, int Lock_Wait_Ms = 5000);

// The merge Save applies. Files are matched by their File_Name and how many
// entries of that name come before them, so renames and moves keep the match.
Lotto_DBase_Catalogue Merge(const Lotto_DBase_Catalogue& Mine, const Lotto_DBase_Catalogue& Base,
                            const Lotto_DBase_Catalogue& Disk, Save_Side Side);

// ---------------------------------------------------------------------------
// Names. Sections are found by a country's name, compared as the INI file
// compares names (letters a to z without case), so two countries of one name
// would share their files; region names are kept unique within their country
// for the same reason of order.

enum class Name_Check {
    Good,
    Taken,      // another country (region of the country) has that name
    Unstorable, // the file cannot hold it: a line break, blanks at either end, or "]" in a country's name
};

Name_Check Check_Country_Name(const Lotto_DBase_Catalogue& Catalogue, std::string_view Name,
                              std::ptrdiff_t Except = -1);
Name_Check Check_Region_Name(const Lotto_DBase_File_Country_Framework& Country, std::string_view Name,
                             std::ptrdiff_t Except = -1);

// Base itself when free, otherwise Base + " 2", " 3", ...
std::string Unique_Country_Name(const Lotto_DBase_Catalogue& Catalogue, const std::string& Base);
std::string Unique_Region_Name(const Lotto_DBase_File_Country_Framework& Country, const std::string& Base);

// Sorts the countries, and the regions of each country, by name with Less;
// equal names keep their order.
void Organize(Lotto_DBase_Catalogue& Catalogue,
              const std::function<bool(const std::string&, const std::string&)>& Less);

} // namespace qov_catalogue
