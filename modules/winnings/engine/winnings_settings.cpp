/*
 * Keeps the file groups of one draw database in a section of the settings file. Each group is
 * stored as numbered keys: "Dates Total", then per group n "Date n :: Caption", "Checked" and
 * "FilesTotal", and per file m "Date n :: FileName m" and "FileChecked m". Write_File_Groups
 * erases the section and numbers groups and files from 1. Read_File_Groups reads every key once,
 * groups the keys by date number and keeps the numbers within the stated counts. It then builds
 * the groups in numeric order.
 */
#include "modules/winnings/engine/winnings_settings.h"

#include "framework/user_dbase.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qov_winnings {

namespace {

// For example, dateKey(3, "Caption") gives "Date 3 :: Caption".
std::string dateKey(std::size_t n, const char* what)
{
    return "Date " + std::to_string(n) + " :: " + what;
}

// For example, fileKey(3, "FileName", 2) gives "Date 3 :: FileName 2".
std::string fileKey(std::size_t n, const char* what, std::size_t m)
{
    return dateKey(n, what) + " " + std::to_string(m);
}

} // namespace

std::string File_Groups_Section(const std::string& UserPrefix, const TQOV_Lotto_DBase& db)
{
    return UserPrefix + "Q.O.V Winnings Files :: " + qov_names::FileNameOnly(db.File_Name.Str()) + " :: " +
           db.Title.Str();
}

File_Groups Read_File_Groups(const qov_platform::IniFile& Ini, const std::string& Section)
{
    // The groups and files the section holds keys for, in the order of their
    // numbers up to the stated counts; a missing number makes no entry. One
    // pass over the section sorts its keys by date: a daily game checked for
    // years holds tens of thousands of dates.
    struct File_Key {
        uint64_t Number;
        std::string_view Value;
        bool Name; // FileName, else FileChecked
    };
    struct Date_Keys {
        std::optional<std::string_view> Caption, Checked, FilesTotal; // the first line of each
        std::vector<File_Key> Files;                                  // in the order of the file
    };
    // The date keys by their number as the file spells it ("007").
    std::unordered_map<std::string_view, Date_Keys> spelled;
    // A date's keys are those spelled as the first line of its caption, or
    // else of its Checked, or else of its FilesTotal.
    struct Spelling {
        std::string_view Digits;
        int Rank;
    };
    // Maps each date's numeric value to one spelling, because "7" and "007" are the same date. The
    // spelling taken is the one seen with the lowest rank (Caption 0, Checked 1, FilesTotal 2); on
    // a tie the first one met is kept.
    std::unordered_map<uint64_t, Spelling> numbered;
    const auto digitsAt = [](std::string_view text) {
        // find_first_not_of gives npos when the text is all digits; min clamps it to the size, so
        // the whole text is returned.
        return text.substr(0, std::min(text.find_first_not_of("0123456789"), text.size()));
    };
    const auto numberOf = [](std::string_view digits) {
        uint64_t n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // Gives UINT64_MAX when the digits overflow or are not all consumed, including empty text;
        // within() then rejects that number.
        return error == std::errc() && end == digits.data() + digits.size() ? n : UINT64_MAX;
    };
    const auto startsWith = [](std::string_view text, std::string_view head) {
        return text.size() >= head.size() && qov_platform::SameName(text.substr(0, head.size()), head);
    };
    for (const auto& [key, value] : Ini.Keys(Section)) {
        if (!startsWith(key, "Date "))
            continue;
        // After "Date ", for example "Date 012 :: Caption" gives digits "012" and leaves " ::
        // Caption" in what.
        const std::string_view digits = digitsAt(key.substr(5));
        std::string_view what = key.substr(5 + digits.size());
        // Keys without a number, or without the exact " :: " right after it, belong to no date.
        if (digits.empty() || what.substr(0, 4) != " :: ")
            continue;
        what.remove_prefix(4);
        int rank = -1;
        std::optional<std::string_view>* single = nullptr;
        Date_Keys& keys = spelled[digits];
        if (qov_platform::SameName(what, "Caption")) {
            rank = 0;
            single = &keys.Caption;
        } else if (qov_platform::SameName(what, "Checked")) {
            rank = 1;
            single = &keys.Checked;
        } else if (qov_platform::SameName(what, "FilesTotal")) {
            rank = 2;
            single = &keys.FilesTotal;
        }
        if (single) {
            // Only the first line of a repeated key counts; a later value is ignored.
            if (!*single)
                *single = value;
            const uint64_t n = numberOf(digits);
            const auto [at, added] = numbered.try_emplace(n, Spelling{digits, rank});
            // Rank 0 beats 1 beats 2, so a Caption spelling replaces a Checked or FilesTotal
            // spelling of the same number.
            if (!added && rank < at->second.Rank)
                at->second = Spelling{digits, rank};
            continue;
        }
        // The first head that matches decides the key; break stops the search even when its suffix
        // is rejected.
        for (const auto& [head, name] :
             {std::pair{std::string_view("FileName "), true}, std::pair{std::string_view("FileChecked "), false}}) {
            if (!startsWith(what, head))
                continue;
            const std::string_view file = what.substr(head.size());
            // The file number must be all digits, so "FileName 3x" and "FileName " are dropped.
            if (!file.empty() && digitsAt(file).size() == file.size())
                keys.Files.push_back(File_Key{numberOf(file), value, name});
            break;
        }
    }

    const uint64_t total = Ini.ReadCount(Section, "Dates Total");
    // True only for 1..count. Writing n - 1 < count means the test needs no n <= count form, and
    // UINT64_MAX is excluded on its own; with count 3, numbers 1, 2 and 3 pass and 0 and 4 fail.
    const auto within = [](uint64_t n, uint64_t count) { return n != UINT64_MAX && n >= 1 && n - 1 < count; };
    std::vector<std::pair<uint64_t, std::string_view>> dates;
    for (const auto& [n, spelling] : numbered) {
        if (within(n, total))
            dates.emplace_back(n, spelling.Digits);
    }
    // Sorting by number gives the groups in numeric order, whatever order the keys have in the
    // section.
    std::sort(dates.begin(), dates.end());
    File_Groups groups;
    groups.reserve(dates.size());
    for (const auto& [number, digits] : dates) {
        // at() cannot fail here: every entry of numbered was made from a key that created its
        // spelled entry.
        const Date_Keys& keys = spelled.at(digits);
        QD5_DBase_Array_FrameWork g;
        g.Date = std::string(keys.Caption.value_or(""));
        // A date without a Checked line counts as checked, as does any value IntegerValue reads as
        // nonzero (1 is its fallback).
        g.Checked = !keys.Checked || qov_platform::IniFile::IntegerValue(*keys.Checked, 1) != 0;
        // Without FilesTotal the count is 0, so within() rejects every file of that date.
        const uint64_t files = keys.FilesTotal ? qov_platform::IniFile::CountValue(*keys.FilesTotal) : 0;
        // Of a file number given twice only its first line counts.
        std::map<uint64_t, QD5_DBase_FileArray_FrameWork> found;
        // The name and the check flag are tracked apart, so a second FileName line of a number is
        // skipped while its first FileChecked line still applies.
        std::map<uint64_t, std::pair<bool, bool>> seen; // number -> name seen, checked seen
        for (const File_Key& f : keys.Files) {
            if (!within(f.Number, files))
                continue;
            auto& [nameSeen, checkedSeen] = seen[f.Number];
            bool& done = f.Name ? nameSeen : checkedSeen;
            if (done)
                continue;
            done = true;
            // A number with only a FileChecked line still makes a file, with an empty File_Name;
            // the map orders the files by number.
            QD5_DBase_FileArray_FrameWork& file = found[f.Number];
            if (f.Name)
                file.File_Name = std::string(f.Value);
            else
                file.Checked = qov_platform::IniFile::IntegerValue(f.Value, 1) != 0;
        }
        for (auto& [m, f] : found)
            g.Files.push_back(std::move(f));
        groups.push_back(std::move(g));
    }
    // A section with no usable date yields the single default "ALL" group.
    if (groups.empty())
        return Default_File_Groups();
    return groups;
}

bool Write_File_Groups(qov_platform::IniFile& Ini, const std::string& Section, const File_Groups& Groups)
{
    // Erasing first drops the keys of groups or files beyond the new counts.
    Ini.EraseSection(Section);
    // Each write is placed before "&& ok", so every value is still written after a failure, and ok
    // stays false once any write failed.
    bool ok = Ini.WriteInteger(Section, "Dates Total", static_cast<int32_t>(Groups.size()));
    for (std::size_t n = 1; n <= Groups.size(); ++n) {
        const QD5_DBase_Array_FrameWork& g = Groups[n - 1];
        ok = Ini.WriteString(Section, dateKey(n, "Caption"), g.Date) && ok;
        ok = Ini.WriteBool(Section, dateKey(n, "Checked"), g.Checked) && ok;
        ok = Ini.WriteInteger(Section, dateKey(n, "FilesTotal"), static_cast<int32_t>(g.Files.size())) && ok;
        for (std::size_t m = 1; m <= g.Files.size(); ++m) {
            ok = Ini.WriteString(Section, fileKey(n, "FileName", m), g.Files[m - 1].File_Name) && ok;
            ok = Ini.WriteBool(Section, fileKey(n, "FileChecked", m), g.Files[m - 1].Checked) && ok;
        }
    }
    return ok;
}

} // namespace qov_winnings
