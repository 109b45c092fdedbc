// Played-entry files grouped by draw date, and the files loaded for a check.
//
// A group is named by a draw date (the exact text of the draws' Date field) or
// "ALL" for files played in every draw. Loading makes one record per distinct
// file of the checked groups, remembers under which dates it is listed and
// reads its entries into a user database of its own; record 0 always is the
// "Drag & Drop" set that collects what other modules drop or send.
//
// Every file is read on its own: one that is missing, unsuitable or unreadable
// is reported and leaves its record empty, and the others are still read.
#pragma once

#include "framework/entry_numbers.h"
#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qov_winnings {

inline constexpr char kAllDates[] = "ALL";
inline constexpr char kDragDropDate[] = "Drag & Drop";
inline constexpr char kDragDropFileName[] = "DragDrop";
// Price of one ".qd4" / ".qd3" entry when a file is listed.
inline constexpr double kLegacyEntryPrice = 2.5;

// Percent done, 0..100 (TQOV_Lotto_Misc.Percent of the work so far).
using Progress = std::function<void(int32_t)>;

// One file of a group.
struct QD5_DBase_FileArray_FrameWork {
    std::string File_Name; // full path
    bool Checked = true;
    int32_t Entry_Count = 0; // entries when the file was listed
};

// One file group.
struct QD5_DBase_Array_FrameWork {
    std::string Date; // a date text or "ALL"
    bool Checked = true;
    std::vector<QD5_DBase_FileArray_FrameWork> Files;
};

using File_Groups = std::vector<QD5_DBase_Array_FrameWork>;

struct QD5_DBase_File_LoadData {
    std::string Date;
    int32_t Count = 0; // checked groups of that date that list the file
};

// One loaded file; it owns its entries.
struct QD5_DBase_File_Array_FrameWork {
    std::unique_ptr<TQOV_User_Lotto_DBase> User_Database;
    std::vector<QD5_DBase_File_LoadData> Dates;
    std::string File_Name;
    int32_t Entry_Count = 0;
};

using Loaded_Files = std::vector<QD5_DBase_File_Array_FrameWork>;

// Files that could not be used, each name followed by "\r", and the entries
// left out of the files that were read.
struct File_Problems {
    std::string Unsuitable;
    int32_t Unsuitable_Count = 0;
    std::string Unreadable; // missing or unreadable
    int32_t Unreadable_Count = 0;
    // Per file: its name and the lines of qov_entries::Left_Out, files apart
    // by an empty line.
    std::string Left_Out;
    int32_t Left_Out_Count = 0;

    bool Empty() const { return Unsuitable_Count == 0 && Unreadable_Count == 0 && Left_Out_Count == 0; }
    void Add_Unsuitable(const std::string& FileName);
    void Add_Unreadable(const std::string& FileName);
    void Add_Left_Out(const std::string& FileName, const qov_entries::Left_Out& Entries);
};

// The text of the problem message ("" when there is no problem).
std::string File_Problems_Message(const File_Problems& Problems);

// "ALL" sorts before every other date; the others compare as text without
// regard to the case of a to z. A strict weak order.
bool Dates_Less(std::string_view a, std::string_view b);

// A user database with the draw database's user sets and no entries.
std::unique_ptr<TQOV_User_Lotto_DBase> New_User_Database(const TQOV_Lotto_DBase& db);

// --- groups -------------------------------------------------------------

// Index of the group whose Date is exactly Date, -1 when none.
int32_t Find_Group(const File_Groups& Groups, std::string_view Date);
// The groups of a first start: one "ALL", checked, without files.
File_Groups Default_File_Groups();
// Appends a checked group without files unless Date is empty or a group has
// exactly that Date; true when it was appended (the date picker).
bool Add_Date_Group(File_Groups& Groups, const std::string& Date);
// One new group (checked, no files) per draw index of Source that exists,
// with that draw's Date, also when a group has that date already; the
// indexes beyond Source's draws are skipped. Returns how many were added.
int32_t Add_Dropped_Draw_Dates(File_Groups& Groups, const TQOV_Lotto_DBase& Source, const int32_t* Indexes,
                               int32_t Count);
// Sets Entry_Count of every file of Group named FileName.
void Set_Entry_Count(QD5_DBase_Array_FrameWork& Group, const std::string& FileName, int32_t Count);

// --- listing files --------------------------------------------------------

enum class Suitability { Suitable, Unsuitable, Unreadable };

// Whether FileName (extension ".qd5", ".qd4" or ".qd3", compared exactly) fits
// db; Unreadable for a ".qd5" file whose header cannot be read.
Suitability File_Is_Suitable(const TQOV_Lotto_DBase& db, const std::string& FileName);

// Entries of a ".qd5", ".qd4" or ".qd3" file without reading them; false when
// the file cannot be read.
bool File_Entry_Count(const std::string& FileName, int32_t& Count);

// Price of one entry of the file: the first game's first play cost for ".qd5"
// (0 when the game has none), 2.5 for the older lists.
double File_Entry_Price(const TQOV_Lotto_DBase& db, const std::string& FileName);

// One row of the entry-file list.
struct File_Row {
    int32_t Position = 0; // index of the file in the queue (and so in a shown group)
    std::string File_Name;
    bool Problem = false; // missing, unsuitable or unreadable: "---" in its cells
    int32_t Entry_Count = 0;
    double Cost = 0.0;
    bool Checked = true;
};

struct File_List_Result {
    std::vector<File_Row> Rows; // in queue order
    File_Problems Problems;
};

// AddToGroup false shows Group's files: Queue holds them in group order and
// every one gets a row (a problem row when it cannot be used) carrying its
// Checked flag, so row i stands for file i. AddToGroup true adds the usable
// queued files to Group (checked, with their entry counts) and gives rows to
// those only. Group may be null when AddToGroup is false.
File_List_Result Process_File_List(const TQOV_Lotto_DBase& db, const std::vector<std::string>& Queue,
                                   bool AddToGroup, QD5_DBase_Array_FrameWork* Group,
                                   const Progress& OnProgress = {});

// --- loading ----------------------------------------------------------------

// What the winnings display shows after a load or a check.
struct QOV_Winnings_Display_FrameWork {
    int32_t Files_Counted = 0;
    std::string Last_File;
    int64_t Entry_Total = 0;
    double Total_Winnings = 0.0;
    // Per game, one counter per division of that game.
    std::vector<std::vector<int64_t>> Division_Hits;

    // Everything 0 and Division_Hits shaped by db's games.
    void Reset(const TQOV_Lotto_DBase& db);
};

// The Drag & Drop set, then one record per distinct checked file of the
// checked groups in the order first met, each with an empty user database.
Loaded_Files Load_Checked_Files(const TQOV_Lotto_DBase& db, const File_Groups& Groups);

// Reads every record's file from record 1 on, each on its own, and sets the
// totals of a load (files read, the last of them and its entries). Files that
// cannot be read are named in the result and keep no entries.
File_Problems Read_Loaded_Files(const TQOV_Lotto_DBase& db, Loaded_Files& Files,
                                QOV_Winnings_Display_FrameWork& Totals, const Progress& OnProgress = {});

// Reads one file into Record's user database, replacing its entries; false
// (and no entries) when it cannot be used, with the reason in Problems.
// Entries with numbers the game cannot play (outside their set, or one twice)
// are left out by the editor's rule and named in Problems.
bool Read_Entry_File(const TQOV_Lotto_DBase& db, const std::string& FileName, TQOV_User_DBase_Files& Record,
                     File_Problems& Problems);

// Reads again every loaded record of FileName (a file another module saved).
// Count receives the new entry count of the last one read; false when no
// record was read again.
bool Reload_Saved_File(const TQOV_Lotto_DBase& db, Loaded_Files& Files, const std::string& FileName,
                       int32_t& Count, File_Problems& Problems);

// Appends to the Drag & Drop set one entry per existing draw of Source named
// in Indexes (set s of the entry from main set s of the draw, labelled with
// Source's Title); indexes beyond Source's draws are skipped. Returns how many
// were appended.
int32_t Append_Dropped_Draws(TQOV_User_DBase& DragDrop, const TQOV_Lotto_DBase& Source, const int32_t* Indexes,
                             int32_t Count);
// The same for entries of a source user database, each keeping its Label.
int32_t Append_Dropped_Entries(TQOV_User_DBase& DragDrop, const TQOV_User_DBase& Source, const int32_t* Indexes,
                               int32_t Count);

} // namespace qov_winnings
