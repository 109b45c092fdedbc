// The host's module tables (groups, sub-groups, sets of one kind, modules), the
// module list file that names the modules, and the three lists built from the
// tables for the open database: tool buttons, the "Plugins" menu and the
// background modules. Plain C++ over the shared records, so the rules can be
// checked without windows.
#pragma once

#include "host/shared/qov_plugin_records.h"

#include <string>
#include <string_view>
#include <vector>

namespace qov_host {

using Plugin_Groups = DynArray<QOV_Plugin_Framework>;
using Plugin_Entry_List = DynArray<Plugin_Entry_Index>;

// Names compared with the letters a to z in upper case, nothing else folded.
bool Same_Name(std::string_view a, std::string_view b);
// A group or sub-group shows for the wanted kind when it names it or is "All".
bool Group_Matches(std::string_view name, std::string_view wanted);

// Index of the first element whose name matches in upper case; otherwise a
// new element carrying the name as given.
int32_t FindOrAddGroup(Plugin_Groups& Groups, std::string_view Name);
int32_t FindOrAddSub(Plugin_Groups& Groups, int32_t Group, std::string_view Name);
int32_t FindOrAddGroupSet(Plugin_Groups& Groups, int32_t Group, std::string_view Kind);
int32_t FindOrAddSubSet(Plugin_Groups& Groups, int32_t Group, int32_t Sub, std::string_view Kind);

// Files one module by its registration record (texts copied; null texts are
// empty) and returns its position.
Plugin_Entry_Index File_Plugin(Plugin_Groups& Groups, const std::string& FileName,
                               const Plugin_Data_Description& Info);

// The entry at a position, or null when any index is out of range. A position
// may come from a module (the target of a "Send To"), so it is never trusted.
QOV_Plugin_Data_Framework* Find_Entry(Plugin_Groups& Groups, int32_t Group, int32_t Sub, int32_t Set,
                                      int32_t Item, bool InSub);
QOV_Plugin_Data_Framework* Find_Entry(Plugin_Groups& Groups, const Plugin_Entry_Index& Index);

// Button list: the "Addon" modules of matching sub-groups first, then those of
// matching groups.
void Build_Button_List(const Plugin_Groups& Groups, std::string_view Kind, std::string_view SubKind,
                       Plugin_Entry_List& List);
// Menu list ("Plugin") and background list ("BackGround"): groups first, then
// sub-groups.
void Build_Kind_List(const Plugin_Groups& Groups, std::string_view SetKind, std::string_view Kind,
                     std::string_view SubKind, Plugin_Entry_List& List);

// Every module of the tables in file order: for each group its own sets, then,
// when it has sub-groups, each sub-group's sets.
template <typename Visit>
void For_Each_Plugin(Plugin_Groups& Groups, Visit visit)
{
    for (int32_t g = 0; g < Groups.Length(); ++g) {
        QOV_Plugin_Framework& group = Groups[g];
        for (int32_t s = 0; s < group.Addons.Length(); ++s)
            for (int32_t i = 0; i < group.Addons[s].Items.Length(); ++i)
                visit(group.Addons[s].Items[i], Plugin_Entry_Index{g, -1, s, i, false});
        if (!group.Has_Subs)
            continue;
        for (int32_t u = 0; u < group.Subs.Length(); ++u) {
            QOV_Sub_Addons& sub = group.Subs[u];
            for (int32_t s = 0; s < sub.Sets.Length(); ++s)
                for (int32_t i = 0; i < sub.Sets[s].Items.Length(); ++i)
                    visit(sub.Sets[s].Items[i], Plugin_Entry_Index{g, u, s, i, true});
        }
    }
}

// Module list file "data/qov_plugin.ini". Loading empties the tables and the
// path list first and keeps only paths whose file exists ("." at the start is
// taken against the current folder). Saving rewrites the paths in table order
// with no gaps, dropping files that have gone, and posts WM_PLUGIN_CLOSE to
// every module still loaded; a module inside the current folder (the program
// folder) is written from it, "./Plugins/...", so a moved folder keeps its
// modules. Both return false on any failure.
bool Load_Plugin_Paths(Plugin_Groups& Groups, std::vector<std::string>& Paths, const std::string& FileName,
                       std::string& Location);
bool Save_Plugin_Paths(Plugin_Groups& Groups, const std::string& FileName, std::string& Location);

// The tables free their texts and arrays; nothing of a loaded module is touched.
void Clear_Tables(Plugin_Groups& Groups);

// The file's name without its folder.
std::string File_Name_Only(const std::string& path);
// The folder of a file, without a trailing '/'.
std::string Folder_Of(const std::string& path);

} // namespace qov_host
