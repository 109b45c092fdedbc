// The module tables, the lists built from them and the module list file.
#include "tests/host/host_test_support.h"
#include "host/shared/plugin_tables.h"
#include "platform/qov_ini.h"
#include "platform/qov_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

using namespace qov_host;

namespace {

// Each fake module is described by four texts, and file() copies them into a
// Plugin_Data_Description; a null Sub files the module in its group's own sets instead of a
// sub-group.
struct Fake {
    const char* Kind;
    const char* Caption;
    const char* Group;
    const char* Sub; // null: none
};

// Has_Sub is 1 exactly when Sub is non-null. The default path lets tests that check only the
// tables skip naming a real file; the list-file tests pass real module paths.
Plugin_Entry_Index file(Plugin_Groups& groups, const Fake& f, const std::string& path = "/nowhere/x.so")
{
    // Value-initialised, so every field not set below is zero, including the flags, Reserved and
    // the unused bytes.
    Plugin_Data_Description info{};
    info.Kind = f.Kind;
    info.Caption = f.Caption;
    info.Group = f.Group;
    info.Has_Sub = f.Sub ? 1 : 0;
    info.Sub_Group = f.Sub;
    return File_Plugin(groups, path, info);
}

std::vector<std::string> captions(Plugin_Groups& groups, const Plugin_Entry_List& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Length(); ++i) {
        const QOV_Plugin_Data_Framework* entry = Find_Entry(groups, list[i]);
        out.push_back(entry ? entry->Caption.Str() : "<none>");
    }
    return out;
}

void writeFile(const std::string& path, const std::string& content)
{
    // The temporary stream opens in binary mode, so "\r\n" line ends reach the file unchanged. It
    // is flushed and closed at the end of the statement, before the next line reads the file.
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file byte for byte; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Trace: "Lotto" creates group 0, and "lOTTO" folds to the same letters and returns 0 again.
// "Other" is new and gets 1. Group 0 keeps the spelling it was first added with.
TEST(PluginTables, FindOrAddMatchesLettersAToZInUpperCaseAndKeepsTheFirstSpelling)
{
    Plugin_Groups groups;
    EXPECT_EQ(FindOrAddGroup(groups, "Lotto"), 0);
    EXPECT_EQ(FindOrAddGroup(groups, "lOTTO"), 0);
    EXPECT_EQ(FindOrAddGroup(groups, "Other"), 1);
    // Only a to z are folded: Latin-1 letters stay distinct.
    EXPECT_EQ(FindOrAddGroup(groups, "Lott\xF6"), 2);
    // The two names differ only outside a to z, so they are not folded together and each gets its
    // own group, 2 and 3.
    EXPECT_EQ(FindOrAddGroup(groups, "LOTT\xD6"), 3);
    ASSERT_EQ(groups.Length(), 4);
    EXPECT_EQ(groups[0].Name.View(), "Lotto");

    // Sub-groups are looked up inside group 1, and sets inside that sub-group, with the same
    // folding. Each level numbers its own children from 0.
    EXPECT_EQ(FindOrAddSub(groups, 1, "Fenwo5"), 0);
    EXPECT_EQ(FindOrAddSub(groups, 1, "FENWO5"), 0);
    EXPECT_EQ(FindOrAddSubSet(groups, 1, 0, "plugin"), 0);
    EXPECT_EQ(FindOrAddSubSet(groups, 1, 0, "Plugin"), 0);
    // A group's own sets are a separate list from its sub-groups' sets, so "Addon" is index 0 here
    // too, and "BackGround" follows as 1.
    EXPECT_EQ(FindOrAddGroupSet(groups, 0, "Addon"), 0);
    EXPECT_EQ(FindOrAddGroupSet(groups, 0, "BackGround"), 1);
    EXPECT_EQ(groups[1].Subs[0].Sets[0].Name.View(), "plugin");
    // A group index past the end (9, with four groups) throws instead of growing the tables.
    EXPECT_THROW(FindOrAddSub(groups, 9, "x"), std::out_of_range);
}

TEST(PluginTables, FilingCopiesTheRecordAndStartsUnloaded)
{
    Plugin_Groups groups;
    Plugin_Data_Description info{};
    info.Kind = "Addon";
    info.Caption = "Winnings";
    info.Group = "Other";
    info.Has_Sub = 1;
    info.Has_Sub_Unused[0] = 0xEE; // only the first byte counts
    info.Sub_Group = "Fenwo5";
    info.Auto_Open = 1;
    info.Accepts_Draws = 0;
    info.Accepts_Entries = 7; // any non-zero byte is set
    info.Reserved = 0x5A;
    // The tables are empty, so this filing creates group 0, sub-group 0, set 0 and item 0.
    const Plugin_Entry_Index at = File_Plugin(groups, "/m/prellis.so", info);
    EXPECT_EQ(at.Group, 0);
    EXPECT_EQ(at.Sub, 0);
    EXPECT_EQ(at.Set, 0);
    EXPECT_EQ(at.Item, 0);
    EXPECT_TRUE(at.In_Sub);
    ASSERT_TRUE(groups[0].Has_Subs);
    const QOV_Plugin_Data_Framework* e = Find_Entry(groups, at);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->File_Name.View(), "/m/prellis.so");
    EXPECT_EQ(e->Caption.View(), "Winnings");
    EXPECT_TRUE(e->Enabled);
    EXPECT_TRUE(e->Auto_Open);
    EXPECT_FALSE(e->Accepts_Draws);
    EXPECT_TRUE(e->Accepts_Entries);
    EXPECT_EQ(e->Reserved, 0x5A);
    // Module and Window stay zero until the module is loaded. Saving the list posts a close only
    // to an entry with a window, as the save test below shows.
    EXPECT_EQ(e->Module, 0u);
    EXPECT_EQ(e->Window, 0u);

    // A module that leaves texts unset files under empty names instead of crashing.
    Plugin_Data_Description empty{};
    // With no sub-group the index has In_Sub false and Sub -1, and the empty group name makes a
    // new group 1, since no existing name matches it.
    const Plugin_Entry_Index blank = File_Plugin(groups, "/m/blank.so", empty);
    EXPECT_EQ(blank.Group, 1);
    EXPECT_FALSE(blank.In_Sub);
    EXPECT_EQ(blank.Sub, -1);
    EXPECT_EQ(groups[1].Name.View(), "");
    // The same file twice: two entries.
    EXPECT_EQ(File_Plugin(groups, "/m/prellis.so", info).Item, 1);
}

TEST(PluginTables, FindEntryRefusesEveryPositionOutsideTheTables)
{
    Plugin_Groups groups;
    const Plugin_Entry_Index plain = file(groups, {"Addon", "A", "Lotto", nullptr});
    const Plugin_Entry_Index sub = file(groups, {"Plugin", "S", "Lotto", "Euro"});
    struct Case {
        Plugin_Entry_Index Index;
        const char* Want; // caption or null
    } cases[] = {
        {plain, "A"},
        {sub, "S"},
        {{0, 5, 0, 0, false}, "A"}, // the sub index is not read for a group entry
        {{1, -1, 0, 0, false}, nullptr},
        {{-1, -1, 0, 0, false}, nullptr},
        {{0, -1, 1, 0, false}, nullptr},
        {{0, -1, 0, 1, false}, nullptr},
        {{0, 1, 0, 0, true}, nullptr},
        {{0, -1, 0, 0, true}, nullptr},
        {{0, 0, 0, 2, true}, nullptr},
    };
    // Each failing case is off the tables at a different level (group, set, item, or a sub-group
    // that does not exist), and Find_Entry must return null for each rather than read past a
    // table.
    for (const Case& c : cases) {
        const QOV_Plugin_Data_Framework* e = Find_Entry(groups, c.Index);
        if (c.Want) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Caption.View(), c.Want);
        } else {
            EXPECT_EQ(e, nullptr) << c.Index.Group << "," << c.Index.Sub << "," << c.Index.Set << "," << c.Index.Item;
        }
    }
    // A module may leave any byte in the flag of a "Send To" target.
    Plugin_Entry_Index odd = sub;
    std::memset(&odd.In_Sub, 2, 1);
    const QOV_Plugin_Data_Framework* e = Find_Entry(groups, odd);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption.View(), "S");
}

namespace {

// A database's kind and sub-kind, with the captions expected in order in the button list, the
// Plugin-kind menu list and the BackGround list.
struct ListCase {
    const char* Kind;
    const char* Sub_Kind;
    std::vector<std::string> Buttons, Menu, Background;
};

// Ten modules are filed in a fixed order. The expected lists below show that entries in group All,
// or in a sub-group named all, appear for every kind, and that kinds, groups and sub-groups match
// without regard to case.
class ListTest : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override
    {
        // Group order: Lotto, Other, All, Keno.
        for (const Fake& f : std::initializer_list<Fake>{
                 {"Addon", "A1", "Lotto", nullptr},
                 {"Addon", "B1", "Other", "Fenwo5"},
                 {"Addon", "C1", "All", nullptr},
                 {"addon", "D1", "Keno", "all"},
                 {"Plugin", "E1", "lotto", nullptr},
                 {"Plugin", "F1", "Other", "fenwo5"},
                 {"BackGround", "G1", "ALL", nullptr},
                 {"Addon", "H1", "Keno", nullptr},
                 {"BackGround", "I1", "Other", "Fenwo5"},
                 {"Addon", "A2", "Lotto", nullptr},
             })
            file(groups_, f);
    }
    Plugin_Groups groups_;
};

} // namespace

TEST_P(ListTest, ListsShowModulesOfTheDatabasesKindSubKindOrAll)
{
    const ListCase& c = GetParam();
    Plugin_Entry_List buttons, menu, background;
    Build_Button_List(groups_, c.Kind, c.Sub_Kind, buttons);
    // The button list takes only Addon-kind modules, "addon" D1 included. Trace for
    // "LOTTO"/"Fenwo5": the sub-group entries B1 and D1 come first, then A1 and A2 of Lotto, then
    // C1 of All.
    Build_Kind_List(groups_, Plugin_Kind_Plugin, c.Kind, c.Sub_Kind, menu);
    Build_Kind_List(groups_, Plugin_Kind_BackGround, c.Kind, c.Sub_Kind, background);
    EXPECT_EQ(captions(groups_, buttons), c.Buttons);
    EXPECT_EQ(captions(groups_, menu), c.Menu);
    EXPECT_EQ(captions(groups_, background), c.Background);
    // Each button's In_Sub flag agrees with whether it carries a sub-group index, so a position
    // taken from the list resolves through Find_Entry.
    for (int32_t i = 0; i < buttons.Length(); ++i)
        EXPECT_EQ(buttons[i].In_Sub, buttons[i].Sub >= 0);
}

// Buttons: sub-groups first; menu and background: groups first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ListTest,
    ::testing::Values(ListCase{"Lotto", "", {"D1", "A1", "A2", "C1"}, {"E1"}, {"G1"}},
                      ListCase{"LOTTO", "Fenwo5", {"B1", "D1", "A1", "A2", "C1"}, {"E1", "F1"}, {"G1", "I1"}},
                      ListCase{"Keno", "", {"D1", "C1", "H1"}, {}, {"G1"}},
                      ListCase{"Other", "", {"D1", "C1"}, {}, {"G1"}},
                      ListCase{"Bingo", "Fenwo5", {"B1", "D1", "C1"}, {"F1"}, {"G1", "I1"}}));

// Each test runs with the program folder as the current directory, because relative entries in the
// list, such as "./modules/a.so", are expanded against it. Three module files exist, and the list
// file exists only once a test writes it.
class PluginListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QDir::currentPath();
        // TearDown switches back to the saved directory, so later tests see the directory they
        // started in.
        QDir::setCurrent(folder_.Path());
        list_ = folder_.File("data/qov_plugin.ini");
        QDir(folder_.Path()).mkpath("modules");
        for (const char* name : {"modules/a.so", "modules/b.so", "modules/c.so"})
            writeFile(folder_.File(name), "x");
    }
    void TearDown() override { QDir::setCurrent(saved_); }

    host_test::Program_Folder folder_;
    QString saved_;
    std::string list_;
};

// Trace: Total=5, so keys 1 to 5 are read. Path 2 names a missing file and Path 4 is empty, and
// both are dropped. The key " path 3 " still matches despite its case and spaces, and its relative
// path is expanded to the full a.so. The result is b, a, c.
TEST_F(PluginListFile, ReadingKeepsExistingFilesInKeyOrderAndExpandsRelativePaths)
{
    writeFile(list_, "[Total Plugins]\r\nTotal=5\r\n\r\n[plugins]\r\n"
                     "Path 1=" + folder_.File("modules/b.so") + "\r\n"
                     "Path 2=" + folder_.File("modules/gone.so") + "\r\n"
                     "  path 3  =./modules/../modules/a.so\r\n"
                     "Path 4=\r\n"
                     "Path 5=" + folder_.File("modules/c.so") + "\r\n"
                     "Path 6=" + folder_.File("modules/a.so") + "\r\n");
    Plugin_Groups groups;
    file(groups, {"Addon", "stale", "Lotto", nullptr});
    std::vector<std::string> paths{"stale"};
    std::string location;
    // The stale group and the stale path must both be gone afterwards, since loading starts from
    // empty tables.
    ASSERT_TRUE(Load_Plugin_Paths(groups, paths, list_, location));
    EXPECT_EQ(location, "QOV SubMain-Plugins 001001");
    EXPECT_EQ(groups.Length(), 0) << "the tables are emptied first";
    const std::vector<std::string> want{folder_.File("modules/b.so"), folder_.File("modules/a.so"),
                                        folder_.File("modules/c.so")};
    EXPECT_EQ(paths, want) << "Path 6 lies beyond Total";
}

// The count is bounded by the keys present: the largest ones end at once
// (the host used to spin before any window, or for ever at the largest).
TEST_F(PluginListFile, AHugeTotalReadsOnlyThePathsTheFileHolds)
{
    const std::string a = folder_.File("modules/a.so");
    const std::string b = folder_.File("modules/b.so");
    struct Case {
        const char* Total;
        std::vector<std::string> Want;
    };
    // 2147483647 still fits 32 bits and is bounded by the keys present. 3000000000 and the
    // 20-digit count do not fit, and like -4 and "some" they count as unreadable, so every key in
    // the file is read.
    const Case cases[] = {
        {"2000000000", {a, b}},
        {"2147483647", {a, b}},
        {"3", {a, b}},  // a gap at 2 is skipped, Path 3 read
        {"2", {a}},     // Path 3 lies beyond
        // A count that cannot be read drops no path (they used to be lost at the next save).
        {"3000000000", {a, b}},
        {"99999999999999999999", {a, b}},
        {"-4", {a, b}},
        {"some", {a, b}},
    };
    for (const Case& c : cases) {
        writeFile(list_, std::string("[Total Plugins]\nTotal=") + c.Total + "\n[Plugins]\nPath 1=" + a +
                             "\nPath 3=" + b + "\n");
        Plugin_Groups groups;
        std::vector<std::string> paths;
        std::string location;
        ASSERT_TRUE(Load_Plugin_Paths(groups, paths, list_, location)) << c.Total;
        EXPECT_EQ(paths, c.Want) << c.Total;
    }

    // One far key under a huge count is read at once, in number order; a
    // number past 64 bits lies beyond any count.
    writeFile(list_, "[Total Plugins]\nTotal=2000000000\n[Plugins]\nPath 2000000000=" + a + "\nPath 1=" + b +
                         "\nPath 99999999999999999999=" + a + "\nPath 0=" + a + "\n");
    Plugin_Groups groups;
    std::vector<std::string> paths;
    std::string location;
    ASSERT_TRUE(Load_Plugin_Paths(groups, paths, list_, location));
    EXPECT_EQ(paths, (std::vector<std::string>{b, a}));
}

TEST_F(PluginListFile, AMissingListGivesNoModules)
{
    Plugin_Groups groups;
    std::vector<std::string> paths{"stale"};
    std::string location;
    // With no list file, loading still succeeds and clears the stale path, so a first start has no
    // modules.
    EXPECT_TRUE(Load_Plugin_Paths(groups, paths, list_, location));
    EXPECT_TRUE(paths.empty());
}

TEST_F(PluginListFile, WritingFollowsTheTablesWithoutGapsAndDropsFilesThatHaveGone)
{
    // The old file has a comment line, a Total of 9, a stale Path 7 and another section. Saving
    // must replace only the count and the Plugins keys.
    writeFile(list_, "; kept\r\n[Total Plugins]\r\nTotal=9\r\n[Plugins]\r\nPath 7=/old.so\r\n[Other]\r\nKey=1\r\n");
    Plugin_Groups groups;
    // Added in this order; written group by group, own sets before sub-groups.
    file(groups, {"Addon", "c", "Lotto", "Euro"}, folder_.File("modules/c.so"));
    file(groups, {"Plugin", "gone", "Other", nullptr}, folder_.File("modules/gone.so"));
    file(groups, {"Addon", "b", "Other", nullptr}, folder_.File("modules/b.so"));
    file(groups, {"Plugin", "a", "Lotto", nullptr}, folder_.File("modules/a.so"));
    file(groups, {"Addon", "a again", "Lotto", nullptr}, folder_.File("modules/a.so"));

    // A loaded module is told to close.
    QWidget window;
    int closes = 0;
    auto* dispatch = new qov_platform::MessageDispatcher(&window);
    dispatch->On(WM_PLUGIN_CLOSE, [&](const qov_platform::MessageRecord&) {
        ++closes;
        return qov_platform::LResult(1);
    });
    // Group 1 is Other, where gone went into set 0 (Plugin) and b into set 1 (Addon).
    QOV_Plugin_Data_Framework* b = Find_Entry(groups, 1, -1, 1, 0, false);
    ASSERT_NE(b, nullptr);
    b->Module = 1;
    b->Window = qov_platform::HandleOf(&window);

    std::string location;
    ASSERT_TRUE(Save_Plugin_Paths(groups, list_, location));
    EXPECT_EQ(location, "QOV SubMain-Plugins 001002");
    qov_platform::IniFile ini(list_);
    EXPECT_EQ(ini.ReadInteger("Total Plugins", "Total", -1), 4);
    // Inside the program folder, named from it.
    EXPECT_EQ(ini.ReadString("Plugins", "Path 1", ""), "./modules/a.so"); // Lotto: Plugin set
    EXPECT_EQ(ini.ReadString("Plugins", "Path 2", ""), "./modules/a.so"); // Lotto: Addon set
    EXPECT_EQ(ini.ReadString("Plugins", "Path 3", ""), "./modules/c.so"); // Lotto / Euro
    EXPECT_EQ(ini.ReadString("Plugins", "Path 4", ""), "./modules/b.so"); // Other: Addon
    EXPECT_FALSE(ini.ValueExists("Plugins", "Path 5"));
    EXPECT_FALSE(ini.ValueExists("Plugins", "Path 7"));
    EXPECT_EQ(ini.ReadString("Other", "Key", ""), "1");
    // The leading comment line survives the rewrite, checked on the raw bytes rather than through
    // the ini reader.
    EXPECT_EQ(readFile(list_).rfind("; kept\r\n", 0), 0u);

    EXPECT_EQ(closes, 0) << "posted, not sent";
    QCoreApplication::sendPostedEvents();
    // Delivering the posted events runs the handler once, for the single entry with a window.
    EXPECT_EQ(closes, 1);

    // Read back: the same files in the file's order.
    Plugin_Groups again;
    std::vector<std::string> paths;
    ASSERT_TRUE(Load_Plugin_Paths(again, paths, list_, location));
    // Four paths come back, a.so twice, since duplicates are kept in both directions.
    EXPECT_EQ(paths.size(), 4u);
}

// The module list names the modules of the program folder from it, as the
// shipped list does ("./Plugins/..."), so a folder moved elsewhere keeps its
// modules; a module elsewhere keeps its full path.
TEST_F(PluginListFile, ModulesInsideTheProgramFolderAreWrittenFromItAndFollowAMovedFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const std::string outside = elsewhere.path().toStdString() + "/x.so";
    writeFile(outside, "x");
    QDir(folder_.Path()).mkpath("Plugins/deep");
    writeFile(folder_.File("Plugins/deep/d.so"), "x");
    // The program folder reached through a link to it.
    const std::string link = elsewhere.path().toStdString() + "/link";
    // The link lets a path reach the program folder under another name. The saved entry is still
    // "./modules/b.so", so saving compares folders after resolving links.
    ASSERT_TRUE(QFile::link(folder_.Path(), QString::fromStdString(link)));
    struct Case {
        std::string given; // the path the tables hold
        std::string written;
    };
    // Trace: "deep/../deep" is normalised away, the relative "modules/c.so" is expanded from the
    // current program folder and written from it, and the module outside the folder keeps its
    // absolute path.
    const Case cases[] = {
        {folder_.File("modules/a.so"), "./modules/a.so"},
        {folder_.File("Plugins/deep/../deep/d.so"), "./Plugins/deep/d.so"},
        {link + "/modules/b.so", "./modules/b.so"},
        {"modules/c.so", "./modules/c.so"},
        {outside, outside},
    };
    Plugin_Groups groups;
    for (const Case& c : cases)
        file(groups, {"Addon", c.given.c_str(), "Lotto", nullptr}, c.given);
    std::string location;
    ASSERT_TRUE(Save_Plugin_Paths(groups, list_, location));
    {
        qov_platform::IniFile ini(list_);
        int n = 0;
        for (const Case& c : cases)
            EXPECT_EQ(ini.ReadString("Plugins", "Path " + std::to_string(++n), ""), c.written) << c.given;
    }

    // The whole folder moved: the list finds the modules in their new place.
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString moved = parent.path() + QStringLiteral("/moved");
    // The whole program folder is renamed and made current. Loading then expands each "./" entry
    // from the new place, while the outside path stays as written.
    ASSERT_TRUE(QDir().rename(folder_.Path(), moved));
    ASSERT_TRUE(QDir::setCurrent(moved));
    const std::string to = QDir::currentPath().toStdString();
    std::vector<std::string> paths;
    // The groups from the save are reused here; loading empties them first.
    ASSERT_TRUE(Load_Plugin_Paths(groups, paths, to + "/data/qov_plugin.ini", location));
    EXPECT_EQ(paths, (std::vector<std::string>{to + "/modules/a.so", to + "/Plugins/deep/d.so", to + "/modules/b.so",
                                               to + "/modules/c.so", outside}));
    // The current directory is restored before the rename back, so it never points into a folder
    // that is being moved.
    QDir::setCurrent(saved_);
    ASSERT_TRUE(QDir().rename(moved, folder_.Path())); // for the folder's own clean-up
}

TEST(PluginPaths, FileNameAndFolder)
{
    // File_Name_Only and Folder_Of split at the last slash. A file at the root has "/" as its
    // folder, and a bare name has an empty folder.
    EXPECT_EQ(File_Name_Only("/a/b/c.so"), "c.so");
    EXPECT_EQ(File_Name_Only("c.so"), "c.so");
    EXPECT_EQ(Folder_Of("/a/b/c.so"), "/a/b");
    EXPECT_EQ(Folder_Of("/c.so"), "/");
    EXPECT_EQ(Folder_Of("c.so"), "");
}
