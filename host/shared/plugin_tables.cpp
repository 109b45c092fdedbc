/*
 * Keeps the host's module tables, in which each group has its own sets plus optional sub-groups
 * with sets, and each set holds the module entries. File_Plugin files a registration into them
 * through the case-folded find-or-add helpers. Find_Entry checks every index of a position before
 * returning an entry. The list builders turn matching groups and sub-groups into flat position
 * lists. Load_Plugin_Paths reads the module list file into an ordered path list after emptying the
 * tables, and Save_Plugin_Paths writes the tables' paths back, stored relative to the current
 * folder where possible.
 */
#include "host/shared/plugin_tables.h"

#include "framework/file_io.h"
#include "platform/qov_ini.h"
#include "platform/qov_window.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace qov_host {

namespace {

constexpr std::string_view kSectionTotal = "Total Plugins";
constexpr std::string_view kKeyTotal = "Total";
constexpr std::string_view kSectionPlugins = "Plugins";

// A null registration text becomes an empty view, so copying it never dereferences null.
std::string_view text(const char* s)
{
    return s ? std::string_view(s) : std::string_view();
}

// A linear search where the first name equal under Same_Name wins. Otherwise a new element is
// appended with the name exactly as given, so "addon" finds an existing "Addon" and creates
// nothing.
template <typename T>
int32_t findOrAdd(DynArray<T>& items, std::string_view name)
{
    for (int32_t i = 0; i < items.Length(); ++i) {
        if (Same_Name(items[i].Name.View(), name))
            return i;
    }
    const int32_t n = items.Length();
    items.SetLength(n + 1);
    items[n].Name = name;
    return n;
}

// Gives "Path 1", "Path 2" and so on for n = 1, 2.
std::string pathKey(int64_t n)
{
    return "Path " + std::to_string(n);
}

// Appends one position per entry of the set, in item order.
void appendSet(const QOV_Addons_Set& set, int32_t group, int32_t sub, int32_t setIndex, bool inSub,
               Plugin_Entry_List& list)
{
    for (int32_t i = 0; i < set.Items.Length(); ++i)
        list.Append(Plugin_Entry_Index{group, sub, setIndex, i, inSub});
}

void appendGroups(const Plugin_Groups& groups, std::string_view setKind, std::string_view kind,
                  Plugin_Entry_List& list)
{
    for (int32_t g = 0; g < groups.Length(); ++g) {
        const QOV_Plugin_Framework& group = groups[g];
        // A group counts when it names the wanted kind or is the catch-all group. Within it, only
        // sets named setKind contribute.
        if (!Group_Matches(group.Name.View(), kind))
            continue;
        for (int32_t s = 0; s < group.Addons.Length(); ++s) {
            if (Same_Name(group.Addons[s].Name.View(), setKind))
                appendSet(group.Addons[s], g, -1, s, false, list);
        }
    }
}

void appendSubs(const Plugin_Groups& groups, std::string_view setKind, std::string_view subKind,
                Plugin_Entry_List& list)
{
    for (int32_t g = 0; g < groups.Length(); ++g) {
        const QOV_Plugin_Framework& group = groups[g];
        // Groups with Has_Subs false are skipped whatever their Subs array holds.
        if (!group.Has_Subs)
            continue;
        for (int32_t u = 0; u < group.Subs.Length(); ++u) {
            const QOV_Sub_Addons& sub = group.Subs[u];
            if (!Group_Matches(sub.Name.View(), subKind))
                continue;
            for (int32_t s = 0; s < sub.Sets.Length(); ++s) {
                if (Same_Name(sub.Sets[s].Name.View(), setKind))
                    appendSet(sub.Sets[s], g, u, s, true, list);
            }
        }
    }
}

std::string expandAgainstCurrentFolder(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // If the current folder cannot be read, the path is kept unchanged rather than failing the
    // load.
    if (error)
        return path;
    // For example, "./Plugins/x.so" with current folder /opt/qov gives "/opt/qov/Plugins/x.so".
    return (current / path).lexically_normal().string();
}

// A module inside the program folder (the current one) is written as a path
// from it, "./Plugins/Statistics.so", so the list still holds when the folder
// is moved; any other module keeps its full path.
std::string storedPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error || path.empty())
        return path;
    auto from = [&current](const fs::path& file) {
        const fs::path relative = file.lexically_normal().lexically_relative(current);
        // Gives an empty path for a file outside the folder (a first part of ".."), for the folder
        // itself, or where no relative form exists.
        return relative.empty() || *relative.begin() == ".." || relative == "." ? fs::path() : relative;
    };
    const fs::path file(path);
    // A relative name skips the first attempt and goes straight to the resolved-folder form.
    fs::path relative = file.is_absolute() ? from(file) : fs::path();
    if (relative.empty()) {
        // The folder named through a link, or from the current one.
        const fs::path folder = fs::weakly_canonical(fs::absolute(file, error).parent_path(), error);
        if (!error)
            relative = from(folder / file.filename());
    }
    // For example, "/opt/qov/Plugins/Statistics.so" under /opt/qov is stored as
    // "./Plugins/Statistics.so".
    return relative.empty() ? path : "./" + relative.generic_string();
}

} // namespace

bool Same_Name(std::string_view a, std::string_view b)
{
    // Plug-in names come from INI files and compare as the file's names do.
    return qov_platform::SameName(a, b);
}

bool Group_Matches(std::string_view name, std::string_view wanted)
{
    return Same_Name(name, wanted) || Same_Name(name, Plugin_Group_All);
}

int32_t FindOrAddGroup(Plugin_Groups& Groups, std::string_view Name)
{
    return findOrAdd(Groups, Name);
}

int32_t FindOrAddSub(Plugin_Groups& Groups, int32_t Group, std::string_view Name)
{
    return findOrAdd(Groups.At(Group).Subs, Name);
}

int32_t FindOrAddGroupSet(Plugin_Groups& Groups, int32_t Group, std::string_view Kind)
{
    return findOrAdd(Groups.At(Group).Addons, Kind);
}

int32_t FindOrAddSubSet(Plugin_Groups& Groups, int32_t Group, int32_t Sub, std::string_view Kind)
{
    return findOrAdd(Groups.At(Group).Subs.At(Sub).Sets, Kind);
}

Plugin_Entry_Index File_Plugin(Plugin_Groups& Groups, const std::string& FileName,
                               const Plugin_Data_Description& Info)
{
    QOV_Plugin_Data_Framework entry{};
    entry.File_Name = FileName;
    entry.Caption = text(Info.Caption);
    entry.Enabled = true;
    entry.Auto_Open = Info.Auto_Open != 0;
    entry.Accepts_Draws = Info.Accepts_Draws != 0;
    entry.Accepts_Entries = Info.Accepts_Entries != 0;
    entry.Reserved = Info.Reserved;
    entry.Module = 0;
    entry.Window = 0;

    Plugin_Entry_Index index{};
    index.Group = FindOrAddGroup(Groups, text(Info.Group));
    // The reference is taken after the group exists. The later steps grow only this group's own
    // arrays, never Groups itself.
    QOV_Plugin_Framework& group = Groups[index.Group];
    DynArray<QOV_Addons_Set>* sets = nullptr;
    if (Info.Has_Sub != 0) {
        index.Sub = FindOrAddSub(Groups, index.Group, text(Info.Sub_Group));
        group.Has_Subs = true;
        index.Set = FindOrAddSubSet(Groups, index.Group, index.Sub, text(Info.Kind));
        index.In_Sub = true;
        // The sets pointer is taken after the set was found or added, so it sees the final array.
        sets = &group.Subs[index.Sub].Sets;
    } else {
        index.Sub = -1;
        index.Set = FindOrAddGroupSet(Groups, index.Group, text(Info.Kind));
        index.In_Sub = false;
        sets = &group.Addons;
    }
    DynArray<QOV_Plugin_Data_Framework>& items = (*sets)[index.Set].Items;
    // The new entry's index is the set's length before the append, so a first module gets Item 0.
    index.Item = items.Length();
    items.Append(entry);
    return index;
}

QOV_Plugin_Data_Framework* Find_Entry(Plugin_Groups& Groups, int32_t Group, int32_t Sub, int32_t Set,
                                      int32_t Item, bool InSub)
{
    if (!Groups.InRange(Group))
        return nullptr;
    QOV_Plugin_Framework& group = Groups[Group];
    DynArray<QOV_Addons_Set>* sets = &group.Addons;
    if (InSub) {
        if (!group.Subs.InRange(Sub))
            return nullptr;
        sets = &group.Subs[Sub].Sets;
    }
    if (!sets->InRange(Set) || !(*sets)[Set].Items.InRange(Item))
        return nullptr;
    return &(*sets)[Set].Items[Item];
}

QOV_Plugin_Data_Framework* Find_Entry(Plugin_Groups& Groups, const Plugin_Entry_Index& Index)
{
    // The flag byte may have been written by a module: any non-zero value is set.
    uint8_t inSub = 0;
    // The byte is read as raw storage, not as a bool value, so any non-zero pattern counts as
    // true.
    std::memcpy(&inSub, &Index.In_Sub, 1);
    return Find_Entry(Groups, Index.Group, Index.Sub, Index.Set, Index.Item, inSub != 0);
}

void Build_Button_List(const Plugin_Groups& Groups, std::string_view Kind, std::string_view SubKind,
                       Plugin_Entry_List& List)
{
    List.Clear();
    // Sub-groups come first here, the reverse of Build_Kind_List, and the set kind is always the
    // Addon kind.
    appendSubs(Groups, Plugin_Kind_Addon, SubKind, List);
    appendGroups(Groups, Plugin_Kind_Addon, Kind, List);
}

void Build_Kind_List(const Plugin_Groups& Groups, std::string_view SetKind, std::string_view Kind,
                     std::string_view SubKind, Plugin_Entry_List& List)
{
    // Clearing first makes each call replace the list instead of adding to it.
    List.Clear();
    appendGroups(Groups, SetKind, Kind, List);
    appendSubs(Groups, SetKind, SubKind, List);
}

void Clear_Tables(Plugin_Groups& Groups)
{
    Groups.Clear();
}

bool Load_Plugin_Paths(Plugin_Groups& Groups, std::vector<std::string>& Paths, const std::string& FileName,
                       std::string& Location)
{
    Location = "QOV SubMain-Plugins 001001";
    try {
        // The tables and paths are emptied even when the file then proves unreadable and false is
        // returned.
        Clear_Tables(Groups);
        Paths.clear();
        qov_platform::IniFile ini(FileName);
        if (!ini.Readable())
            return false;
        // The paths the file holds, in the order of their numbers from 1 to
        // the stated count: a huge count costs nothing.
        const uint64_t total = ini.ReadCount(kSectionTotal, kKeyTotal);
        for (qov_platform::IniFile::NumberedKey& key : ini.NumberedKeys(kSectionPlugins, "Path ")) {
            // A key numbered 0 or below, such as "Path 0", is skipped.
            if (key.Index() < 1)
                continue;
            // Keys arrive in number order, so the first key past the count ends the loop.
            if (!key.Within(total, 1))
                break;
            std::string path = std::move(key.Value);
            // Only a path starting with "." is taken against the current folder. Full paths are
            // kept as they are.
            if (!path.empty() && path.front() == '.')
                path = expandAgainstCurrentFolder(path);
            if (qov_file::Exists(path))
                Paths.push_back(std::move(path));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool Save_Plugin_Paths(Plugin_Groups& Groups, const std::string& FileName, std::string& Location)
{
    Location = "QOV SubMain-Plugins 001002";
    try {
        qov_platform::IniFile ini(FileName);
        if (!ini.Readable())
            return false;
        // The old section goes first, so entries left from an earlier, longer list do not survive.
        ini.EraseSection(kSectionPlugins);
        int32_t n = 0;
        bool written = true;
        For_Each_Plugin(Groups, [&](QOV_Plugin_Data_Framework& entry, const Plugin_Entry_Index&) {
            const std::string path = entry.File_Name.Str();
            if (!qov_file::Exists(path))
                return;
            // A name that cannot stand on one line is left out rather than leave a gap.
            if (!ini.WriteString(kSectionPlugins, pathKey(n + 1), storedPath(path))) {
                written = false;
                return;
            }
            ++n;
            if (entry.Module != 0)
                qov_platform::PostMessage(entry.Window, WM_PLUGIN_CLOSE, 0, 0);
        });
        // The count is written first, and "&& written" comes after it, so the total is stored even
        // when a path failed.
        written = ini.WriteInteger(kSectionTotal, kKeyTotal, n) && written;
        // UpdateFile comes before "&& written", so the file is updated even when some write
        // failed, and false is still returned.
        return ini.UpdateFile() && written;
    } catch (...) {
        return false;
    }
}

std::string File_Name_Only(const std::string& path)
{
    // Only '/' separates folders. A name without one comes back whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder_Of(const std::string& path)
{
    // For example, "a.so" gives "", "/a.so" gives "/", and "/opt/x/a.so" gives "/opt/x".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace qov_host
