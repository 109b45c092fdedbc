/*
 * Manages the entry files of the winnings check: it orders dates, keeps files in date groups,
 * tests each file against the current lotto, counts and reads its entries, and builds the Drag &
 * Drop set from dropped draws or entries. Process_File_List vets a queue of names into rows and
 * can add them to a group. Load_Checked_Files turns the checked groups into one record per file
 * name, with slot 0 always the Drag & Drop set. Read_Loaded_Files then reads every other record's
 * entries and restarts Totals. Problems pile up in a File_Problems, and File_Problems_Message
 * turns them into one text.
 */
#include "modules/winnings/engine/winnings_files.h"

#include "framework/combinatorics.h"
#include "framework/file_io.h"
#include "framework/qd4_tools.h"
#include "framework/user_import.h"

#include <algorithm>
#include <exception>

namespace qov_winnings {

namespace {

char foldCase(char c)
{
    // Only ASCII a-z are folded; every other byte, non-ASCII ones too, compares by its own value.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Sizes a new last entry of UserDB by its sets and returns it.
TQOV_User_Database_Structure& appendEntry(TQOV_User_DBase& UserDB)
{
    // The new entry gets one number array per user set, each sized to that set's Total_Selections.
    const int32_t sets = UserDB.Number_Sets.Length();
    std::vector<int32_t> lengths(static_cast<std::size_t>(sets));
    for (int32_t s = 0; s < sets; ++s)
        lengths[static_cast<std::size_t>(s)] = UserDB.Number_Sets[s].Total_Selections;
    const int32_t e = UserDB.Entries.Length();
    // The slot is added first so AllocEntry can fill index e. On a throw the length is put back,
    // so no half-built entry is left, and the exception passes on.
    UserDB.Entries.SetLength(e + 1);
    std::string loc;
    try {
        UserDB.AllocEntry(e, sets, lengths.data(), loc);
    } catch (...) {
        UserDB.Entries.SetLength(e);
        throw;
    }
    return UserDB.Entries[e];
}

// Copies as many numbers as both arrays hold; the rest of `to` stays 0.
void copyNumbers(const DynArray<uint8_t>& from, DynArray<uint8_t>& to)
{
    const int32_t n = std::min(from.Length(), to.Length());
    for (int32_t j = 0; j < n; ++j)
        to[j] = from[j];
}

} // namespace

void File_Problems::Add_Unsuitable(const std::string& FileName)
{
    // Every name ends with "\r", so the list can go straight into a message.
    Unsuitable += FileName + "\r";
    ++Unsuitable_Count;
}

void File_Problems::Add_Unreadable(const std::string& FileName)
{
    Unreadable += FileName + "\r";
    ++Unreadable_Count;
}

void File_Problems::Add_Left_Out(const std::string& FileName, const qov_entries::Left_Out& Entries)
{
    // A file with nothing left out adds neither text nor a separator.
    if (Entries.Count == 0)
        return;
    // From the second file on, an extra "\r" comes before the file's name.
    if (!Left_Out.empty())
        Left_Out += "\r";
    Left_Out += FileName + "\r" + Entries.Lines();
    Left_Out_Count += Entries.Count;
}

namespace {

std::string filesMessage(const File_Problems& Problems)
{
    const bool unsuitable = Problems.Unsuitable_Count > 0;
    const bool unreadable = Problems.Unreadable_Count > 0;
    // With both kinds the unsuitable list comes first. Its final "\r" plus "\r\r" leaves a gap
    // before the unreadable list.
    if (unsuitable && unreadable)
        return "File(s) not suitable for current Lotto.\r" + Problems.Unsuitable + "\r\rError while loading database file(s):\r" +
               Problems.Unreadable;
    if (unsuitable)
        return "Unable to load file(s):\r" + Problems.Unsuitable + "\rFile(s) not suitable for current Lotto.";
    if (unreadable)
        return "Error while loading database file(s):\r" + Problems.Unreadable;
    // With no file problems the text is empty; left-out entries are added only by
    // File_Problems_Message.
    return std::string();
}

} // namespace

std::string File_Problems_Message(const File_Problems& Problems)
{
    std::string text = filesMessage(Problems);
    if (Problems.Left_Out_Count > 0) {
        // The gap appears only after file text, so a message about left-out entries alone starts
        // with its heading.
        if (!text.empty())
            text += "\r\r";
        text += std::string(qov_entries::kLeftOutHeading) + "\r\r" + Problems.Left_Out;
    }
    return text;
}

bool Dates_Less(std::string_view a, std::string_view b)
{
    const bool aAll = a == kAllDates;
    const bool bAll = b == kAllDates;
    // kAllDates sorts before every other date and is not less than itself, so
    // Dates_Less(kAllDates, "x") is true and Dates_Less("x", kAllDates) is false.
    if (aAll || bAll)
        return aAll && !bAll;
    // Other dates compare byte by byte as unsigned values with ASCII letters folded, so "ab" sorts
    // before "AC", and dates that differ only in case are equal.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(foldCase(x)) < static_cast<unsigned char>(foldCase(y));
    });
}

std::unique_ptr<TQOV_User_Lotto_DBase> New_User_Database(const TQOV_Lotto_DBase& db)
{
    // The host's object in memory is what the draws are checked against, so
    // its sets are taken from there rather than from its file's header.
    auto udb = std::make_unique<TQOV_User_Lotto_DBase>();
    udb->Grid_Horizontal = db.User_Grid_Horizontal;
    udb->Number_Sets = db.User_Number_Sets;
    return udb;
}

int32_t Find_Group(const File_Groups& Groups, std::string_view Date)
{
    // An exact, case-sensitive match, unlike Dates_Less; the first group with the date wins, and
    // -1 means none.
    for (std::size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i].Date == Date)
            return static_cast<int32_t>(i);
    return -1;
}

File_Groups Default_File_Groups()
{
    // One group, kAllDates, checked and holding no files.
    File_Groups groups(1);
    groups[0].Date = kAllDates;
    groups[0].Checked = true;
    return groups;
}

bool Add_Date_Group(File_Groups& Groups, const std::string& Date)
{
    // An empty date or one already grouped (exact match) is refused, so this path never makes a
    // second group for a date.
    if (Date.empty() || Find_Group(Groups, Date) >= 0)
        return false;
    QD5_DBase_Array_FrameWork& g = Groups.emplace_back();
    g.Date = Date;
    return true;
}

int32_t Add_Dropped_Draw_Dates(File_Groups& Groups, const TQOV_Lotto_DBase& Source, const int32_t* Indexes,
                               int32_t Count)
{
    int32_t added = 0;
    // A null Indexes adds nothing, and indexes outside Source's draws are skipped. There is no
    // duplicate test here: the same draw dropped twice, or a draw whose date is already a group,
    // appends another group.
    for (int32_t i = 0; Indexes && i < Count; ++i) {
        if (!Source.Draws.InRange(Indexes[i]))
            continue;
        QD5_DBase_Array_FrameWork& g = Groups.emplace_back();
        g.Date = Source.Draws[Indexes[i]].Date.Str();
        ++added;
    }
    return added;
}

void Set_Entry_Count(QD5_DBase_Array_FrameWork& Group, const std::string& FileName, int32_t Count)
{
    // Every file of that name in the group gets the count; with no match nothing changes.
    for (QD5_DBase_FileArray_FrameWork& f : Group.Files)
        if (f.File_Name == FileName)
            f.Entry_Count = Count;
}

Suitability File_Is_Suitable(const TQOV_Lotto_DBase& db, const std::string& FileName)
{
    std::string loc;
    // Only a .qd5 file is loaded once first, and a failed load makes it Unreadable before
    // UserFileSuits is asked; other extensions go straight to UserFileSuits.
    if (qov_names::FileExtension(FileName) == ".qd5") {
        TQOV_User_Lotto_DBase probe;
        if (!probe.LoadFromFile(true, FileName, loc))
            return Suitability::Unreadable;
    }
    return UserFileSuits(db, FileName, loc) ? Suitability::Suitable : Suitability::Unsuitable;
}

bool File_Entry_Count(const std::string& FileName, int32_t& Count)
{
    using namespace QD4_DBase_Builder_Tools;
    // Count stays 0 on every failing path: an unknown extension or a caught exception.
    Count = 0;
    std::string loc;
    const std::string ext = qov_names::FileExtension(FileName);
    try {
        if (ext == ".qd5") {
            TQOV_User_Lotto_DBase probe;
            // For .qd5 the answer is ReadHeader's own; only the header is read, not the entries.
            return probe.ReadHeader(FileName, Count, loc);
        }
        if (ext == ".qd4") {
            FileRecordCount(Count, kQD4RecordSize, FileName, loc);
            return true;
        }
        if (ext == ".qd3") {
            Count = QD3RecordCount(FileName);
            return true;
        }
    } catch (const std::exception&) {
        Count = 0;
    }
    return false;
}

double File_Entry_Price(const TQOV_Lotto_DBase& db, const std::string& FileName)
{
    // A file other than .qd5 costs the fixed kLegacyEntryPrice per entry; a .qd5 file costs the
    // play price of db.
    if (qov_names::FileExtension(FileName) != ".qd5")
        return kLegacyEntryPrice;
    if (db.Games.Length() == 0 || db.Games[0].Costs.Length() == 0)
        return 0.0;
    return db.Games[0].Costs[0].Cost;
}

File_List_Result Process_File_List(const TQOV_Lotto_DBase& db, const std::vector<std::string>& Queue,
                                   bool AddToGroup, QD5_DBase_Array_FrameWork* Group, const Progress& OnProgress)
{
    File_List_Result result;
    const std::size_t n = Queue.size();
    if (OnProgress)
        OnProgress(0);

    // Row i takes the checked flag of the group's file i when there is one, else true, so the
    // queue's order must match Group->Files.
    auto checkedAt = [&](std::size_t i) {
        return Group && i < Group->Files.size() ? Group->Files[i].Checked : true;
    };
    auto problemRow = [&](std::size_t i) {
        File_Row& row = result.Rows.emplace_back();
        row.Position = static_cast<int32_t>(i);
        row.File_Name = Queue[i];
        row.Problem = true;
        row.Checked = checkedAt(i);
    };

    // First pass: what cannot be used at all. A shown group keeps a row for
    // every one of its files (an empty name too), so row i stays file i.
    std::vector<char> usable(n, 0);
    // refused counts the empty, missing, unsuitable and unreadable names of the first pass.
    std::size_t refused = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = Queue[i];
        // Empty or missing names are refused without any problem text.
        if (name.empty() || !qov_file::Exists(name)) {
            ++refused;
            continue;
        }
        switch (File_Is_Suitable(db, name)) {
        case Suitability::Suitable:
            usable[i] = 1;
            break;
        case Suitability::Unsuitable:
            result.Problems.Add_Unsuitable(name);
            ++refused;
            break;
        case Suitability::Unreadable:
            result.Problems.Add_Unreadable(name);
            ++refused;
            break;
        }
    }

    // Second pass: the rows, in queue order.
    for (std::size_t i = 0; i < n; ++i) {
        if (usable[i]) {
            int32_t count = 0;
            // A file that passed the suitability test can still fail to be counted. It is then
            // reported unreadable, and while adding it gets no row and stays out of the group.
            if (!File_Entry_Count(Queue[i], count)) {
                result.Problems.Add_Unreadable(Queue[i]);
                if (!AddToGroup)
                    problemRow(i);
            } else {
                File_Row& row = result.Rows.emplace_back();
                row.Position = static_cast<int32_t>(i);
                row.File_Name = Queue[i];
                row.Entry_Count = count;
                // Example: 10 entries in a .qd4 file cost 10 * kLegacyEntryPrice.
                row.Cost = count * File_Entry_Price(db, Queue[i]);
                // A file being added is always checked and is appended to the group with its
                // count; a shown group's row keeps the group's own flag.
                if (AddToGroup) {
                    row.Checked = true;
                    if (Group)
                        Group->Files.push_back({Queue[i], true, count});
                } else {
                    row.Checked = checkedAt(i);
                }
            }
        } else if (!AddToGroup) {
            problemRow(i);
        }
        // When every file was refused, only the 0 at the start and at the end is reported.
        if (OnProgress && refused < n)
            OnProgress(Progress_Percent(static_cast<int64_t>(i + 1), static_cast<int64_t>(n)));
    }
    if (OnProgress)
        OnProgress(0);
    return result;
}

void QOV_Winnings_Display_FrameWork::Reset(const TQOV_Lotto_DBase& db)
{
    Files_Counted = 0;
    Last_File.clear();
    Entry_Total = 0;
    Total_Winnings = 0.0;
    // The hit table is reshaped to db's games and divisions, all zero, so Display_Values finds
    // matching sizes.
    Division_Hits.assign(static_cast<std::size_t>(db.Games.Length()), {});
    for (int32_t g = 0; g < db.Games.Length(); ++g)
        Division_Hits[static_cast<std::size_t>(g)].assign(static_cast<std::size_t>(db.Games[g].Divisions.Length()), 0);
}

Loaded_Files Load_Checked_Files(const TQOV_Lotto_DBase& db, const File_Groups& Groups)
{
    Loaded_Files files;
    // Slot 0 is always the Drag & Drop set, with its own new user database and the single date
    // kDragDropDate.
    QD5_DBase_File_Array_FrameWork& dragDrop = files.emplace_back();
    dragDrop.User_Database = New_User_Database(db);
    dragDrop.Dates.push_back({kDragDropDate, 1});
    dragDrop.File_Name = kDragDropFileName;

    for (const QD5_DBase_Array_FrameWork& group : Groups) {
        // Unchecked groups, and unchecked files in checked groups, take no part.
        if (!group.Checked)
            continue;
        for (const QD5_DBase_FileArray_FrameWork& file : group.Files) {
            if (!file.Checked)
                continue;
            // The search starts at slot 1, so a file can never merge with the Drag & Drop set;
            // records match by file name only.
            auto same = std::find_if(files.begin() + 1, files.end(),
                                     [&](const QD5_DBase_File_Array_FrameWork& r) { return r.File_Name == file.File_Name; });
            if (same == files.end()) {
                QD5_DBase_File_Array_FrameWork& r = files.emplace_back();
                // The record starts with an empty user database; Read_Loaded_Files reads its
                // entries later.
                r.User_Database = New_User_Database(db);
                r.Dates.push_back({group.Date, 1});
                r.File_Name = file.File_Name;
                r.Entry_Count = file.Entry_Count;
                continue;
            }
            auto date = std::find_if(same->Dates.begin(), same->Dates.end(),
                                     [&](const QD5_DBase_File_LoadData& d) { return d.Date == group.Date; });
            // A new date joins with count 1; the same date again raises its count, e.g. a file
            // listed twice under "ALL" gets Count 2.
            if (date == same->Dates.end())
                same->Dates.push_back({group.Date, 1});
            else
                ++date->Count;
        }
    }
    return files;
}

bool Read_Entry_File(const TQOV_Lotto_DBase& db, const std::string& FileName, TQOV_User_DBase_Files& Record,
                     File_Problems& Problems)
{
    // Clearing first leaves the record empty after every failure below.
    Record.Entries.Clear();
    // A missing file is reported unreadable here, while Process_File_List refuses it without text.
    if (FileName.empty() || !qov_file::Exists(FileName)) {
        Problems.Add_Unreadable(FileName);
        return false;
    }
    switch (File_Is_Suitable(db, FileName)) {
    case Suitability::Suitable:
        break;
    case Suitability::Unsuitable:
        Problems.Add_Unsuitable(FileName);
        return false;
    case Suitability::Unreadable:
        Problems.Add_Unreadable(FileName);
        return false;
    }
    std::string loc;
    bool read = false;
    try {
        if (qov_names::FileExtension(FileName) == ".qd5") {
            read = Record.LoadFromFile(false, FileName, loc);
        } else {
            // Files that are not .qd5 go through ImportOldListFile; getting past it without a
            // throw counts as read.
            ImportOldListFile(Record, FileName, loc);
            read = true;
        }
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        Record.Entries.Clear();
        Problems.Add_Unreadable(FileName);
        return false;
    }
    // Unusable entries leave the record and are listed under the file's name.
    Problems.Add_Left_Out(FileName, qov_entries::LeaveOutUnusableEntries(Record));
    return true;
}

File_Problems Read_Loaded_Files(const TQOV_Lotto_DBase& db, Loaded_Files& Files,
                                QOV_Winnings_Display_FrameWork& Totals, const Progress& OnProgress)
{
    File_Problems problems;
    Totals.Reset(db);
    if (OnProgress)
        OnProgress(0);
    // Slot 0, the Drag & Drop set, is never read from disk and keeps its entries.
    for (std::size_t i = 1; i < Files.size(); ++i) {
        QD5_DBase_File_Array_FrameWork& r = Files[i];
        if (!r.User_Database)
            r.User_Database = New_User_Database(db);
        if (Read_Entry_File(db, r.File_Name, *r.User_Database, problems)) {
            // A file counts only when its name differs from Last_File, e.g. reading A then B gives
            // Files_Counted 2 and Last_File B.
            if (r.File_Name != Totals.Last_File) {
                ++Totals.Files_Counted;
                Totals.Last_File = r.File_Name;
            }
            Totals.Entry_Total = r.User_Database->Entries.Length();
        }
        if (OnProgress)
            OnProgress(Progress_Percent(static_cast<int64_t>(i), static_cast<int64_t>(Files.size())));
    }
    if (OnProgress)
        OnProgress(0);
    return problems;
}

bool Reload_Saved_File(const TQOV_Lotto_DBase& db, Loaded_Files& Files, const std::string& FileName,
                       int32_t& Count, File_Problems& Problems)
{
    bool reread = false;
    // Every record with the name is read again, not only the first; Count ends with the last read
    // that worked.
    for (std::size_t i = 1; i < Files.size(); ++i) {
        QD5_DBase_File_Array_FrameWork& r = Files[i];
        if (r.File_Name != FileName)
            continue;
        if (!r.User_Database)
            r.User_Database = New_User_Database(db);
        // A failed reread leaves that record empty, as Read_Entry_File clears it first, while
        // Count and Entry_Count keep their old values.
        if (Read_Entry_File(db, FileName, *r.User_Database, Problems)) {
            Count = r.User_Database->Entries.Length();
            r.Entry_Count = Count;
            reread = true;
        }
    }
    return reread;
}

int32_t Append_Dropped_Draws(TQOV_User_DBase& DragDrop, const TQOV_Lotto_DBase& Source, const int32_t* Indexes,
                             int32_t Count)
{
    // The source database's title is the label of every entry appended here.
    const ShortString<25> label(Source.Title.View());
    int32_t added = 0;
    for (int32_t i = 0; Indexes && i < Count; ++i) {
        if (!Source.Draws.InRange(Indexes[i]))
            continue;
        const TQOV_Database_Structure& draw = Source.Draws[Indexes[i]];
        TQOV_User_Database_Structure& entry = appendEntry(DragDrop);
        // Sets pair by index; a set that only the entry has stays all zero.
        for (int32_t s = 0; s < entry.Numbers.Length() && s < draw.Numbers.Length(); ++s)
            copyNumbers(draw.Numbers[s], entry.Numbers[s]);
        entry.Label = label;
        ++added;
    }
    return added;
}

int32_t Append_Dropped_Entries(TQOV_User_DBase& DragDrop, const TQOV_User_DBase& Source, const int32_t* Indexes,
                               int32_t Count)
{
    int32_t added = 0;
    for (int32_t i = 0; Indexes && i < Count; ++i) {
        if (!Source.Entries.InRange(Indexes[i]))
            continue;
        const TQOV_User_Database_Structure& from = Source.Entries[Indexes[i]];
        TQOV_User_Database_Structure& entry = appendEntry(DragDrop);
        for (int32_t s = 0; s < entry.Numbers.Length() && s < from.Numbers.Length(); ++s)
            copyNumbers(from.Numbers[s], entry.Numbers[s]);
        // Dropped entries keep their own labels rather than taking the source's title.
        entry.Label = from.Label;
        ++added;
    }
    return added;
}

} // namespace qov_winnings
