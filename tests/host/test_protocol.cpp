// The module protocol with real module libraries loaded into the host:
// registration, the lists, opening, showing and closing, message routing,
// "Send To", dropped files and the plug-in manager.
#include "tests/host/host_fixture.h"
#include "platform/qov_dropfiles.h"
#include "platform/qov_ini.h"
#include "platform/qov_shell.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <fstream>

using namespace host_test;
using qov_platform::HandleOf;
using qov_platform::PostMessage;
using qov_platform::SendMessage;

namespace {

// Collects the tool bar's captions in the order Buttons() returns them, so a test can compare the
// whole bar at once: the built-in buttons first, then one per module button.
std::vector<QString> buttonCaptions(TQOV_Main_Page* main)
{
    std::vector<QString> out;
    for (const TQOV_Tool_Button* b : main->Tool_Bar->Buttons())
        out.push_back(b->text());
    return out;
}

// The lookup is by caption. Because ASSERT_NE sits in a void helper, a missing button records a
// fatal failure and returns from this helper only, so the calling test goes on to its next check.
void clickButton(TQOV_Main_Page* main, const char* caption)
{
    TQOV_Tool_Button* button = main->Tool_Bar->Button(QString::fromLatin1(caption));
    ASSERT_NE(button, nullptr) << caption;
    button->click();
}

// Keeps the events that contain the prefix anywhere, not only at their start. For example,
// "refused" keeps "refused 0.39" and drops "plugin_data ...".
std::vector<std::string> only(const std::vector<std::string>& events, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& e : events) {
        if (e.find(prefix) != std::string::npos)
            out.push_back(e);
    }
    return out;
}

// Searches every depth of the tree for an exact caption and returns the first hit, or nullptr when
// there is none, so a test can check that a node was removed.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Delivers a drag-enter event and then the drop, as a real drag would, both synchronously through
// sendEvent. The mime data lives on this frame, which is enough because neither event outlives the
// call.
void dropFiles(QWidget* on, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &drop);
}

// The source name that sendTo writes into the drag-and-drop record; the module's drop event echoes
// it back as "source=".
const char kUserDbCell[] = "QOV_Mem_Map_UDBase";

} // namespace

// Adds nothing to HostFixture. Each test writes the module list into the program folder and then
// calls Start, which loads the host with that list.
class Protocol : public HostFixture {};

TEST_F(Protocol, RegistrationFilesEveryListedModuleAndReportsTheOnesThatCannotBe)
{
    const std::string alpha = addModule(QOV_TEST_MODULE_GOOD, "Alpha");
    const std::string beta = addModule(QOV_TEST_MODULE_GOOD, "Beta", {.Kind = "Plugin", .Group = "lotto"});
    const std::string gamma = addModule(QOV_TEST_MODULE_GOOD, "Gamma", {.Group = "Other", .Sub_Group = "Fenwo5"});
    const std::string nodata = addModule(QOV_TEST_MODULE_NODATA, "NoData");
    // A file that exists but is no library; it must be reported. gone.so in the list below is
    // never created, so it must be skipped without a report.
    const std::string junk = folder_.File("modules/junk.so");
    std::ofstream(junk) << "not a library";
    folder_.Write_Module_List({alpha, beta, gamma, nodata, junk, folder_.File("modules/gone.so")});
    Start();

    qov_host::Plugin_Groups& groups = plugins()->Groups();
    // Two groups: Lotto, holding Alpha and Beta in separate kinds, and Other, holding Gamma.
    // NoData, the junk file and the missing file are filed nowhere.
    ASSERT_EQ(groups.Length(), 2);
    EXPECT_EQ(groups[0].Name.View(), "Lotto") << "the first registration's spelling";
    ASSERT_EQ(groups[0].Addons.Length(), 2);
    EXPECT_EQ(groups[0].Addons[0].Items[0].Caption.View(), "Alpha");
    EXPECT_EQ(groups[0].Addons[0].Items[0].File_Name.View(), alpha);
    EXPECT_EQ(groups[0].Addons[0].Items[0].Reserved, 0x5A);
    EXPECT_EQ(groups[0].Addons[1].Name.View(), "Plugin");
    EXPECT_EQ(groups[0].Addons[1].Items[0].Caption.View(), "Beta");
    // Gamma gave a Sub_Group, so Other keeps it under a sub-group with its own sets rather than in
    // the group's own kinds.
    EXPECT_TRUE(groups[1].Has_Subs);
    EXPECT_EQ(groups[1].Subs[0].Name.View(), "Fenwo5");
    EXPECT_EQ(groups[1].Subs[0].Sets[0].Items[0].Caption.View(), "Gamma");
    // Visits every filed entry. A zero Module means no library handle is kept after registration.
    qov_host::For_Each_Plugin(groups, [](QOV_Plugin_Data_Framework& e, const Plugin_Entry_Index&) {
        EXPECT_EQ(e.Module, 0u) << "registration never opens a module";
    });

    EXPECT_TRUE(answers_.Saw(QStringLiteral("Function not found in Q.O.V Plugin: ") + QString::fromStdString(nodata)));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Q.O.V Plugin not found: ") + QString::fromStdString(junk)));
    // Exactly the NoData and junk reports; the missing file adds none.
    EXPECT_EQ(answers_.Dialogs().size(), 2u) << "a listed file that is gone is skipped silently";
    // Index 0 means the very first thing Alpha logged was the plugin_data call, carrying the
    // user's prefix.
    EXPECT_EQ(Find_Event(events("Alpha"), "plugin_data prefix=" + User_Prefix()), 0);

    // The four built-in buttons come first, then only the Addon-kind module of the current group.
    // Beta, of kind Plugin, goes to the menu instead, and Gamma, in another group, gets no button.
    const std::vector<QString> want{"Lotto", "Plugins", "Help", "Exit", "Alpha"};
    EXPECT_EQ(buttonCaptions(main()), want);
    for (const TQOV_Tool_Button* b : main()->Tool_Bar->Buttons())
        EXPECT_EQ(b->Tag, b->text() == "Alpha" ? 0 : 777);
    QMenu menu;
    plugins()->BuildPluginsMenu(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Beta");
    EXPECT_EQ(menu.actions()[0]->data().toInt(), TQOV_Plugins_Page::Tag_Group_Entry);
}

TEST_F(Protocol, ASubKindBringsTheModulesOfItsSubGroupFirst)
{
    // The database names game "Lotto" and sub-group "Fenwo5". Modules whose Sub_Group matches are
    // brought in whatever group they name.
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Fenwo Lotto", "Lotto", "Fenwo5"));
    const std::string alpha = addModule(QOV_TEST_MODULE_GOOD, "Alpha");
    const std::string gamma = addModule(QOV_TEST_MODULE_GOOD, "Gamma", {.Group = "Other", .Sub_Group = "fenwo5"});
    const std::string delta = addModule(QOV_TEST_MODULE_GOOD, "Delta", {.Kind = "Plugin", .Group = "Keno", .Sub_Group = "Fenwo5"});
    folder_.Write_Module_List({alpha, gamma, delta});
    Start();
    const std::vector<QString> want{"Lotto", "Plugins", "Help", "Exit", "Gamma", "Alpha"};
    EXPECT_EQ(buttonCaptions(main()), want);
    QMenu menu;
    plugins()->BuildPluginsMenu(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    // Delta, a Plugin of group Keno, reaches the menu through its sub-group, so its action carries
    // the sub-entry tag.
    EXPECT_EQ(menu.actions()[0]->data().toInt(), TQOV_Plugins_Page::Tag_Sub_Entry);
    menu.actions()[0]->trigger();
    EXPECT_GE(Find_Event(events("Delta"), "run 0.39"), 0) << "a sub-group's menu entry opens";
}

TEST_F(Protocol, OpeningShowsTheModuleAndAFurtherClickOnlyBringsItBack)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Alpha")});
    Start();
    clickButton(main(), "Alpha");
    pump();

    // The first button entry; a non-zero Module shows that the click loaded the library.
    QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->Module, 0u);
    QWidget* window = qov_platform::WidgetOf(entry->Window);
    ASSERT_NE(window, nullptr) << "the module wrote its window's handle";
    EXPECT_TRUE(window->isVisible());
    // The busy cursor shown while a module opens is switched back off.
    EXPECT_FALSE(qov_platform::IsBusyCursor());

    std::vector<std::string> got = events("Alpha");
    // The run line records what the module read through the shared cells: the user prefix, the
    // database title and a button count of 1.
    const int run = Find_Event(got, "run 0.39 prefix=" + User_Prefix() + " db=Test Lotto 6/49 buttons=1");
    ASSERT_GE(run, 0) << "the module reads the host's database and lists through the cells";
    // Posted to its own window with wParam 0: the forwarded copy first, then the message itself.
    const int forwarded = Find_Event(got, "msg 0x5F5 w=1", run);
    EXPECT_GE(forwarded, 0);
    EXPECT_GT(Find_Event(got, "msg 0x5F5 w=0", run), forwarded);

    window->close(); // the user's close only hides a module
    EXPECT_FALSE(window->isVisible());
    clickButton(main(), "Alpha");
    got = events("Alpha");
    // Searching only after the first run shows the second click did not call the module's run
    // again, only its show.
    EXPECT_EQ(Find_Event(got, "run", run + 1), -1) << "opened once";
    EXPECT_GE(Find_Event(got, "show", run), 0);
    EXPECT_TRUE(window->isVisible());

    // Closing the host asks each open module, tells it the host is closing, closes it, and then
    // closes the cells.
    main()->close();
    ASSERT_TRUE(main()->Closed());
    got = events("Alpha");
    const int canClose = Find_Event(got, "canclose", run);
    const int closing = Find_Event(got, "msg 0x5F6 w=1", run);
    // Searched from just after canclose, so the match is the close that follows it.
    const int closed = Find_Event(got, "close", canClose + 1);
    EXPECT_GE(canClose, 0);
    EXPECT_GT(closing, canClose) << "WM_HOST_CLOSING reaches the module before it is closed";
    EXPECT_GT(closed, closing);
    // Once the widget is destroyed, WidgetOf can no longer resolve its old handle.
    EXPECT_EQ(qov_platform::WidgetOf(qov_platform::HandleOf(window)), nullptr) << "the module freed its window";
    EXPECT_EQ(plugins()->Groups().Length(), 0) << "the cells are closed";
}

TEST_F(Protocol, AModuleThatRefusesTheVersionStaysLoadedWithoutAWindowUntilTheRestart)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_OLDVERSION, "Old")});
    Start();
    clickButton(main(), "Old");
    // These are all of Old's events. Its run refused the version, so nothing else was ever called.
    EXPECT_EQ(events("Old"), (std::vector<std::string>{"plugin_data prefix=" + User_Prefix(), "addon_data",
                                                       "refused 0.39"}));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("QOV Version does not match")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error While sending data to:  Old.so")));
    QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->Module, 0u);
    EXPECT_EQ(entry->Window, 0u);

    const std::size_t dialogs = answers_.Dialogs().size();
    clickButton(main(), "Old");
    EXPECT_EQ(events("Old").size(), 3u) << "nothing opens until the modules are restarted";
    EXPECT_EQ(answers_.Dialogs().size(), dialogs);

    // Restarting unloads every library (Module returns to 0), so the next click loads Old again
    // and it refuses a second time.
    plugins()->RestartPlugins();
    entry = entryOf(plugins()->Button_List(), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Module, 0u);
    clickButton(main(), "Old");
    EXPECT_EQ(only(events("Old"), "refused").size(), 2u);
}

TEST_F(Protocol, AModuleThatFailsAfterHandingOutItsWindowLeavesNoHandleBehind)
{
    // The module wrote its window's handle and destroyed that window before
    // it returned false: the host must not keep the handle, or a later
    // widget at the same address would get the module's messages.
    const std::string path = folder_.File("modules/Failing.so");
    // The failing library is copied into the modules folder under a name the test can click by.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_TEST_MODULE_FAILING), QString::fromStdString(path)));
    folder_.Write_Module_List({path});
    Start();
    clickButton(main(), "Failing");
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error While sending data to:  Failing.so")));
    QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->Module, 0u) << "the library stays loaded until the modules are closed";
    EXPECT_EQ(entry->Window, 0u);
    // Looking up window 0 finds no module, so no entry still holds the destroyed window's handle.
    EXPECT_EQ(plugins()->FindPluginModule(0), 0u);
}

TEST_F(Protocol, AModuleFileThatWentAwayIsReportedWhenOpened)
{
    const std::string alpha = addModule(QOV_TEST_MODULE_GOOD, "Alpha");
    folder_.Write_Module_List({alpha});
    Start();
    // Removed after registration, so the failure only shows when the button is clicked.
    QFile::remove(QString::fromStdString(alpha));
    clickButton(main(), "Alpha");
    ASSERT_FALSE(answers_.Dialogs().empty());
    EXPECT_EQ(answers_.Dialogs().back().Title, QStringLiteral("Information"));
    EXPECT_TRUE(answers_.Dialogs().back().Text.contains(QStringLiteral("Error with Calling  Alpha.so")));
    // The failed load leaves no library handle in the entry and no busy cursor.
    EXPECT_EQ(entryOf(plugins()->Button_List(), 0)->Module, 0u);
    EXPECT_FALSE(qov_platform::IsBusyCursor());
}

TEST_F(Protocol, AutoOpenWaitsForTheFirstShowingOfTheMainWindow)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Auto", {.Kind = "BackGround", .Auto_Open = true}),
                               addModule(QOV_TEST_MODULE_GOOD, "Manual")});
    // Start(false) loads the host without showing its main window.
    Start(false);
    EXPECT_EQ(Find_Event(events("Auto"), "run"), -1) << "not while the database is first loaded";
    main()->show();
    pump();
    // The first show opens the auto-open background module. Manual, which has no Auto_Open, stays
    // closed.
    EXPECT_GE(Find_Event(events("Auto"), "run 0.39"), 0);
    EXPECT_EQ(Find_Event(events("Manual"), "run"), -1);
    EXPECT_NE(entryOf(plugins()->Background_List(), 0)->Module, 0u);
}

TEST_F(Protocol, OneRefusalKeepsTheHostAndEveryModuleOpen)
{
    // Keep lacks the canclose export; Refuse answers it with false.
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_NOCANCLOSE, "Keep"),
                               addModule(QOV_TEST_MODULE_REFUSECLOSE, "Refuse")});
    Start();
    clickButton(main(), "Keep");
    clickButton(main(), "Refuse");
    pump();
    // Clearing the events lets the checks below see only what the close attempt caused.
    folder_.Clear_Events();

    main()->close();
    EXPECT_FALSE(main()->Closed());
    EXPECT_FALSE(main()->Last_Close_Answer);
    // A refused close also skips saving the host's settings, so the settings file is never
    // created.
    EXPECT_FALSE(QFile::exists(folder_.Path() + "/data/qov.ini")) << "nothing is saved";
    EXPECT_EQ(events("Refuse"), std::vector<std::string>{"canclose"});
    EXPECT_TRUE(events("Keep").empty()) << "a module without the export may always close";

    // A reload with restart is abandoned the same way; the notice still goes round.
    PostMessage(appWindow(), WM_RESTART_DATABASE, 0, 0);
    pump();
    EXPECT_EQ(Find_Event(events("Refuse"), "close"), -1);
    // The restart stops at the refusal, yet the notice is still forwarded with wParam 1, and both
    // libraries stay loaded.
    EXPECT_GE(Find_Event(events("Refuse"), "msg 0x62B w=1"), 0);
    EXPECT_NE(entryOf(plugins()->Button_List(), 0)->Module, 0u);
    EXPECT_NE(entryOf(plugins()->Button_List(), 1)->Module, 0u);

    // Once it agrees, the restart closes and reopens nothing but the database.
    qov_platform::IniFile ini(folder_.File("modules/Refuse/test_module.ini"));
    ini.WriteBool("Module", "CanClose", true);
    ASSERT_TRUE(ini.UpdateFile());
    folder_.Clear_Events();
    PostMessage(appWindow(), WM_RESTART_DATABASE, 0, 0);
    pump();
    EXPECT_GE(Find_Event(events("Refuse"), "close"), 0);
    EXPECT_EQ(entryOf(plugins()->Button_List(), 1)->Module, 0u);
    // Four built-in buttons plus the two module buttons, rebuilt after the restart.
    EXPECT_EQ(buttonCaptions(main()).size(), 6u) << "the buttons are rebuilt";
}

TEST_F(Protocol, BroadcastsReloadFirstAndReachOpenModulesInBackgroundButtonMenuOrder)
{
    // Menu is opened from the Plugins menu, Btn by its button and Bg automatically. Closed is
    // never opened, so it must receive no broadcast.
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Menu", {.Kind = "Plugin"}),
                               addModule(QOV_TEST_MODULE_GOOD, "Btn"),
                               addModule(QOV_TEST_MODULE_GOOD, "Bg", {.Kind = "BackGround", .Auto_Open = true}),
                               addModule(QOV_TEST_MODULE_GOOD, "Closed")});
    Start();
    clickButton(main(), "Btn");
    QMenu menu;
    plugins()->BuildPluginsMenu(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    menu.actions()[0]->trigger();
    pump();
    folder_.Clear_Events();

    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Changed Title"));
    PostMessage(appWindow(), WM_DATABASE_CHANGED_2, 0, 0);
    pump();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Changed Title")) << "the host reloads first";
    // The host applies the change first (the new title), then forwards it with wParam 1 to the
    // open modules only, background list first, then buttons, then menu.
    EXPECT_EQ(folder_.Events(), (std::vector<std::string>{"Bg: msg 0x627 w=1", "Btn: msg 0x627 w=1",
                                                          "Menu: msg 0x627 w=1"}));

    folder_.Clear_Events();
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Again"));
    PostMessage(appWindow(), WM_DATABASE_CHANGED_2, 1, 0);
    pump();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Again"));
    // A wParam of 1 marks an already forwarded copy. Without this rule a module re-posting it
    // would loop.
    EXPECT_TRUE(folder_.Events().empty()) << "wParam 1 is never forwarded";

    // The cursor messages are taken from any window and never reach it.
    const WindowHandle btn = entryOf(plugins()->Button_List(), 0)->Window;
    PostMessage(btn, WM_BUSY_CURSOR, 0, 0);
    pump();
    EXPECT_TRUE(qov_platform::IsBusyCursor());
    PostMessage(btn, WM_NORMAL_CURSOR, 0, 0);
    pump();
    EXPECT_FALSE(qov_platform::IsBusyCursor());
    EXPECT_TRUE(folder_.Events().empty());

    // Sent straight to the plug-in manager: handled there once.
    const WindowHandle manager = HandleOf(plugins());
    // A sent message is answered by the manager with 1 and forwarded once to each of the three
    // open modules.
    EXPECT_EQ(SendMessage(manager, WM_PLUGINS_RELOADED, 0, 0), 1);
    EXPECT_EQ(folder_.Events(), (std::vector<std::string>{"Bg: msg 0x629 w=1", "Btn: msg 0x629 w=1",
                                                          "Menu: msg 0x629 w=1"}));
    folder_.Clear_Events();
    PostMessage(manager, WM_PLUGINS_RELOADED, 0, 0);
    pump();
    // Three again, not six: a posted message is forwarded by the message hook, and the manager
    // does not forward it a second time.
    EXPECT_EQ(folder_.Events().size(), 3u) << "a posted one passes the hook only, not the manager again";
}

TEST_F(Protocol, EveryNotificationIsForwardedButTheManagerWindowAnswersOnlyTheOnesItKnows)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Btn")});
    Start();
    clickButton(main(), "Btn");
    pump();
    folder_.Clear_Events();

    // Posted anywhere, a notification the host has no use for still reaches the modules.
    PostMessage(appWindow(), WM_CURSOR_RESET, 0, 0);
    PostMessage(appWindow(), WM_FILE_SAVED, 0, 0);
    pump();
    // Both notifications reach Btn as forwarded copies, in the order they were posted.
    EXPECT_EQ(folder_.Events(), (std::vector<std::string>{"Btn: msg 0x62A w=1", "Btn: msg 0x63A w=1"}));

    folder_.Clear_Events();
    const WindowHandle manager = HandleOf(plugins());
    // Sent to the manager, a notification it does not handle is answered with 0 and not forwarded.
    EXPECT_EQ(SendMessage(manager, WM_FILE_SAVED, 0, 0), 0);
    EXPECT_TRUE(folder_.Events().empty()) << "sent to the manager, only the notifications it knows are forwarded";
    // Sent to the manager, WM_LOTTOLIST_CHANGED is answered with 1 and reaches Btn, which logs it
    // as 0x5F5.
    EXPECT_EQ(SendMessage(manager, WM_LOTTOLIST_CHANGED, 0, 0), 1);
    EXPECT_EQ(folder_.Events(), (std::vector<std::string>{"Btn: msg 0x5F5 w=1"}));

    // The host's own commands, sent to the manager, are carried out there.
    EXPECT_EQ(SendMessage(manager, WM_BUSY_CURSOR, 0, 0), 1);
    EXPECT_TRUE(qov_platform::IsBusyCursor());
    EXPECT_EQ(SendMessage(manager, WM_NORMAL_CURSOR, 0, 0), 1);
    EXPECT_FALSE(qov_platform::IsBusyCursor());
}

TEST_F(Protocol, TheManagerSizesTheDragAndDropIndexArray)
{
    Start();
    DragDrop_Framework& record = host_->Cells().DragDrop_Record();
    const WindowHandle manager = HandleOf(plugins());
    // The record and the Lotto page name the same manager window, so a module may send the resize
    // to either.
    EXPECT_EQ(record.Host_Window, manager);
    EXPECT_EQ(main()->Lotto()->Plugins_Window, manager);
    // The index array starts with one slot.
    EXPECT_EQ(record.Indices.Length(), 1);

    // Resizing keeps the existing values and zero-fills new slots: {4, 9} grown to 5 becomes {4,
    // 9, 0, 0, 0}.
    EXPECT_EQ(SendMessage(manager, WM_DRAGDROP_RESIZE, 2, 0), 1);
    ASSERT_EQ(record.Indices.Length(), 2);
    record.Indices[0] = 4;
    record.Indices[1] = 9;
    EXPECT_EQ(SendMessage(main()->Lotto()->Plugins_Window, WM_DRAGDROP_RESIZE, 5, 0), 1);
    ASSERT_EQ(record.Indices.Length(), 5);
    EXPECT_EQ(std::vector<int32_t>(record.Indices.begin(), record.Indices.end()),
              (std::vector<int32_t>{4, 9, 0, 0, 0}));
    // A count of 0 is allowed and empties the array.
    EXPECT_EQ(SendMessage(manager, WM_DRAGDROP_RESIZE, 0, 0), 1);
    EXPECT_EQ(record.Indices.Length(), 0);
    // A count that cannot be an array length is refused and changes nothing.
    EXPECT_EQ(SendMessage(manager, WM_DRAGDROP_RESIZE, ~qov_platform::WParam(0), 0), 0);
    EXPECT_EQ(SendMessage(manager, WM_DRAGDROP_RESIZE, qov_platform::WParam(1) << 40, 0), 0);
    EXPECT_EQ(record.Indices.Length(), 0);

    // With wParam 1, each of these is answered with 1 by the manager.
    for (uint32_t m : {WM_PLUGIN_SHOW, WM_PLUGIN_CLOSE, WM_LOTTOLIST_CHANGED, WM_HOST_CLOSING})
        EXPECT_EQ(SendMessage(manager, m, 1, 0), 1) << m;
}

TEST_F(Protocol, SendToOpensAClosedTargetAndThenDeliversTheDrop)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Target"), addModule(QOV_TEST_MODULE_OLDVERSION, "Old")});
    Start();
    DragDrop_Framework& record = host_->Cells().DragDrop_Record();
    const WindowHandle manager = record.Host_Window;

    // What a sending module does.
    auto sendTo = [&](int button, std::vector<int32_t> rows) {
        record.Source_Window = 0;
        record.Kind = DragDrop_Kind_Entries;
        record.Source_Name = kUserDbCell;
        ASSERT_EQ(SendMessage(manager, WM_DRAGDROP_RESIZE, rows.size(), 0), 1);
        for (std::size_t i = 0; i < rows.size(); ++i)
            record.Indices[static_cast<int32_t>(i)] = rows[i];
        if (button >= 0)
            record.Target = plugins()->Button_List()[button];
        ASSERT_TRUE(PostMessage(appWindow(), WM_DROP_DATA, 0, 0));
        pump();
    };

    // Target is still closed, so it must log run before the drop with rows 3 and 8.
    sendTo(0, {3, 8});
    std::vector<std::string> got = events("Target");
    const int run = Find_Event(got, "run 0.39");
    ASSERT_GE(run, 0) << "the closed target is opened first";
    EXPECT_GT(Find_Event(got, "drop kind=2 source=QOV_Mem_Map_UDBase indices=3,8"), run);

    folder_.Clear_Events();
    // Target is now open: it is shown, not run again, and then receives the drop.
    sendTo(0, {1});
    got = events("Target");
    EXPECT_EQ(Find_Event(got, "run"), -1);
    const int show = Find_Event(got, "show");
    EXPECT_GE(show, 0);
    EXPECT_GT(Find_Event(got, "drop kind=2 source=QOV_Mem_Map_UDBase indices=1"), show);

    // Sent straight to the manager: the same.
    folder_.Clear_Events();
    // A direct send returns 1 and delivers the record as it stands, here still holding row 1.
    EXPECT_EQ(SendMessage(manager, WM_DROP_DATA, 0, 0), 1);
    EXPECT_GE(Find_Event(events("Target"), "drop kind=2"), 0);

    // A target that refuses to open gets nothing; one that names no module does nothing.
    folder_.Clear_Events();
    const std::size_t dialogs = answers_.Dialogs().size();
    // The first send opens Old, which refuses and raises two dialogs. The second finds Old loaded
    // without a window and does nothing, so "refused" appears only once.
    sendTo(1, {2});
    sendTo(1, {2});
    EXPECT_EQ(only(events("Old"), "drop").size(), 0u);
    EXPECT_EQ(only(events("Old"), "refused").size(), 1u);
    // Targets that match no filed entry; neither opens anything nor raises a dialog.
    record.Target = Plugin_Entry_Index{42, -1, 0, 0, false};
    sendTo(-1, {0});
    record.Target = Plugin_Entry_Index{0, 7, 0, 0, true};
    sendTo(-1, {0});
    EXPECT_TRUE(only(events("Target"), "drop").empty());
    EXPECT_EQ(answers_.Dialogs().size(), dialogs + 2) << "only the refusal's two messages";
}

TEST_F(Protocol, FilesDroppedOnAModulesWindowReachItsExport)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Drop")});
    Start();
    clickButton(main(), "Drop");
    pump();
    QWidget* window = qov_platform::WidgetOf(entryOf(plugins()->Button_List(), 0)->Window);
    ASSERT_NE(window, nullptr);
    folder_.Clear_Events();

    dropFiles(window, {QUrl::fromLocalFile("/tmp/a b.qd5"), QUrl::fromLocalFile("/tmp/c.qd4")});
    pump();
    // One event: the window's own handle and the dropped paths in order, joined by commas, with
    // the space kept.
    EXPECT_EQ(events("Drop"), std::vector<std::string>{"dropfiles window=own /tmp/a b.qd5,/tmp/c.qd4"});

    // A window that is no module's main window: nothing happens.
    QWidget other;
    // This widget accepts drops but belongs to no module, so the drop reaches no export and Drop's
    // event count stays at 1.
    qov_platform::AcceptDroppedFiles(&other);
    dropFiles(&other, {QUrl::fromLocalFile("/tmp/x.qd5")});
    pump();
    EXPECT_EQ(events("Drop").size(), 1u);
}

// Button pictures pass through no file of the program folder: with
// data/addon.bmp impossible to write (here a folder of that name) every
// button still has its picture, and no report comes.
TEST_F(Protocol, ButtonPicturesNeedNoFileInTheProgramFolder)
{
    // A folder in place of the file, so any attempt to write data/addon.bmp would fail.
    ASSERT_TRUE(QDir(folder_.Path()).mkpath(QStringLiteral("data/addon.bmp")));
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "One"), addModule(QOV_TEST_MODULE_GOOD, "Two")});
    Start();
    EXPECT_FALSE(answers_.Saw(QStringLiteral("Error while implementing Q.O.V Addons.")));
    for (const char* name : {"One", "Two"}) {
        const QImage pic = main()->Tool_Bar->Button(name)->icon().pixmap(32, 32).toImage();
        ASSERT_FALSE(pic.isNull()) << name;
        // The centre pixel carries the test module's picture colour, so each button got its own
        // picture.
        EXPECT_EQ(pic.pixelColor(16, 16), QColor(20, 120, 200)) << name;
    }
    // The folder is still empty: nothing was written into it.
    EXPECT_TRUE(QDir(folder_.Path() + QStringLiteral("/data/addon.bmp")).isEmpty());
}

TEST_F(Protocol, AMissingToolButtonPictureLeavesTheButtonBlankAndTheToolBarShown)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "NoPic", {.Picture = false}),
                               addModule(QOV_TEST_MODULE_GOOD, "Pic")});
    Start();
    // A module without a picture is reported, yet its button is still made and the tool bar stays
    // shown.
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while implementing Q.O.V Addons.")));
    EXPECT_TRUE(main()->Tool_Bar->isVisible());
    const std::vector<QString> want{"Lotto", "Plugins", "Help", "Exit", "NoPic", "Pic"};
    EXPECT_EQ(buttonCaptions(main()), want);
    // One image per module button, the blank one included, so the images stay lined up with the
    // buttons.
    EXPECT_EQ(main()->Image_List.size(), main()->Builtin_Image_Count + 2);
    EXPECT_FALSE(QFile::exists(folder_.Path() + "/data/addon.bmp")) << "the picture file is deleted";

    const QImage blank = main()->Tool_Bar->Button("NoPic")->icon().pixmap(32, 32).toImage();
    // A transparent centre shows the button got an empty image rather than the next module's
    // picture.
    EXPECT_EQ(qAlpha(blank.pixel(16, 16)), 0) << "an empty picture, not another module's";
    const QImage pic = main()->Tool_Bar->Button("Pic")->icon().pixmap(32, 32).toImage();
    ASSERT_FALSE(pic.isNull());
    // Both corners are transparent because the picture's top-left colour is used as its mask.
    EXPECT_EQ(qAlpha(pic.pixel(0, 0)), 0) << "masked by its top-left colour";
    EXPECT_EQ(qAlpha(pic.pixel(31, 31)), 0);
    EXPECT_EQ(pic.pixelColor(16, 16), QColor(20, 120, 200));

    // The row below "Exit".
    const TQOV_Tool_Button* exit = main()->Tool_Bar->Button("Exit");
    const TQOV_Tool_Button* first = main()->Tool_Bar->Button("NoPic");
    // Module buttons start on the row below Exit, at the left edge.
    EXPECT_EQ(first->y(), exit->y() + TQOV_Tool_Bar::Button_Height);
    EXPECT_EQ(first->x(), 0);
}

TEST_F(Protocol, TheManagersTreeShowsGroupsSetsWithCountsAndModules)
{
    const std::string b = addModule(QOV_TEST_MODULE_GOOD, "B");
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "A"), b,
                               addModule(QOV_TEST_MODULE_GOOD, "C", {.Kind = "Plugin", .Group = "Other", .Sub_Group = "Fenwo5"})});
    Start();
    QTreeWidget* tree = plugins()->Tree;
    // Two top-level nodes: Lotto, with its Addon set directly under it, and Other, whose module
    // sits one level deeper under its sub-group.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* lotto = tree->topLevelItem(0);
    EXPECT_EQ(lotto->text(0), "Lotto");
    ASSERT_EQ(lotto->childCount(), 1);
    // A set's caption carries its module count: 2 for A and B.
    EXPECT_EQ(lotto->child(0)->text(0), "Addon (2)");
    EXPECT_EQ(lotto->child(0)->child(1)->text(0), "B");
    QTreeWidgetItem* other = tree->topLevelItem(1);
    EXPECT_EQ(other->child(0)->text(0), "Fenwo5");
    EXPECT_EQ(other->child(0)->child(0)->text(0), "Plugin (1)");
    EXPECT_EQ(other->child(0)->child(0)->child(0)->text(0), "C");
    // The picture kind of each node is kept in UserRole + 1.
    EXPECT_EQ(lotto->child(0)->child(1)->data(0, Qt::UserRole + 1).toInt(), TQOV_Plugins_Page::Picture_Module);

    tree->setCurrentItem(lotto);
    // Delete is enabled only when a module node is selected, not a group or set node.
    EXPECT_FALSE(plugins()->Delete_Button->isEnabled());
    tree->setCurrentItem(other->child(0));
    EXPECT_TRUE(other->child(0)->isExpanded()) << "a selected node expands";
    tree->setCurrentItem(findNode(tree, "C"));
    EXPECT_TRUE(plugins()->Delete_Button->isEnabled());

    QFile::remove(QString::fromStdString(b));
    plugins()->BuildPluginTree();
    // Rebuilding checks each file on disk, so B now shows the missing-module picture.
    EXPECT_EQ(findNode(tree, "B")->data(0, Qt::UserRole + 1).toInt(), TQOV_Plugins_Page::Picture_Module_Missing);
    EXPECT_FALSE(plugins()->Delete_Button->isEnabled()) << "nothing selected after a rebuild";

    // Counts use the user's thousands separator; an empty set shows none.
    qov_host::Plugin_Groups& groups = plugins()->Groups();
    groups[1].Subs[0].Sets[0].Items.Clear();
    Plugin_Data_Description info{};
    info.Kind = "Addon";
    info.Caption = "many";
    info.Group = "Lotto";
    // 1232 entries plus the 2 already in Lotto's Addon set give 1234, shown with the user's
    // separator as "1,234".
    for (int i = 0; i < 1232; ++i)
        qov_host::File_Plugin(groups, "/nowhere.so", info);
    plugins()->BuildPluginTree();
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Addon (1,234)");
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->child(0)->text(0), "Plugin");
    groups[0].Addons[0].Items.SetLength(2); // back to what the test added
}

TEST_F(Protocol, AddingAsksTheOpenModulesFirstAndAbandonsOnARefusal)
{
    const std::string open = addModule(QOV_TEST_MODULE_GOOD, "Open", {.Can_Close = 0});
    const std::string added = addModule(QOV_TEST_MODULE_GOOD, "Added");
    folder_.Write_Module_List({open});
    Start();
    clickButton(main(), "Open");
    const std::string before = folder_.Read_Text("data/qov_plugin.ini");

    // Answers the next file dialog with the added module's path.
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(added));
    plugins()->AddClicked();
    // Open refuses to close, so adding stops before the module list file is written.
    EXPECT_EQ(folder_.Read_Text("data/qov_plugin.ini"), before);
    EXPECT_EQ(Find_Event(events("Open"), "close"), -1) << "unsaved work is not lost";
    EXPECT_NE(entryOf(plugins()->Button_List(), 0)->Module, 0u);

    qov_platform::IniFile ini(folder_.File("modules/Open/test_module.ini"));
    ini.WriteBool("Module", "CanClose", true);
    ASSERT_TRUE(ini.UpdateFile());
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(added));
    plugins()->AddClicked();
    pump();
    EXPECT_GE(Find_Event(events("Open"), "close"), 0);
    qov_platform::IniFile list(folder_.File("data/qov_plugin.ini"));
    // Both paths are written relative to the program folder with "./", in list order.
    EXPECT_EQ(list.ReadInteger("Total Plugins", "Total", 0), 2);
    // Inside the program folder, written from it: the added file too.
    EXPECT_EQ(list.ReadString("Plugins", "Path 1", ""), "./modules/Open/Open.so");
    EXPECT_EQ(list.ReadString("Plugins", "Path 2", ""), "./modules/Added/Added.so");
    ASSERT_EQ(open, folder_.File("modules/Open/Open.so"));
    ASSERT_EQ(added, folder_.File("modules/Added/Added.so"));
    const std::vector<QString> want{"Lotto", "Plugins", "Help", "Exit", "Open", "Added"};
    EXPECT_EQ(buttonCaptions(main()), want);
    EXPECT_NE(findNode(plugins()->Tree, "Added"), nullptr);

    // A cancelled dialog changes nothing.
    plugins()->AddClicked();
    // No answer is queued, so the dialog is cancelled and the tool bar keeps its six buttons.
    EXPECT_EQ(buttonCaptions(main()).size(), 6u);
}

TEST_F(Protocol, DeletingAsksTheUserThenTheModulesAndRemovesTheModuleFromTheList)
{
    const std::string a = addModule(QOV_TEST_MODULE_GOOD, "A");
    const std::string b = addModule(QOV_TEST_MODULE_GOOD, "B", {.Can_Close = 0});
    folder_.Write_Module_List({a, b});
    Start();
    clickButton(main(), "B");
    QTreeWidget* tree = plugins()->Tree;

    tree->setCurrentItem(findNode(tree, "A"));
    // Answers the confirmation with No, which leaves A in the tree.
    answers_.Queue(QStringLiteral("&No"));
    plugins()->DeleteClicked();
    ASSERT_FALSE(answers_.Dialogs().empty());
    EXPECT_EQ(answers_.Dialogs().back().Title, QStringLiteral("Confirmation"));
    EXPECT_TRUE(answers_.Dialogs().back().Text.contains(QStringLiteral("Are you sure you want to delete: A")));
    EXPECT_NE(findNode(tree, "A"), nullptr);

    answers_.Queue(QStringLiteral("&Yes"));
    // Yes is given, but B refuses to close, so nothing is deleted and B stays open.
    plugins()->DeleteClicked();
    EXPECT_NE(findNode(tree, "A"), nullptr) << "B refuses to close: nothing is deleted";
    EXPECT_EQ(Find_Event(events("B"), "close"), -1);

    qov_platform::IniFile ini(folder_.File("modules/B/test_module.ini"));
    ini.WriteBool("Module", "CanClose", true);
    ASSERT_TRUE(ini.UpdateFile());
    // A is selected again before the retry.
    tree->setCurrentItem(findNode(tree, "A"));
    answers_.Queue(QStringLiteral("&Yes"));
    plugins()->DeleteClicked();
    pump();
    EXPECT_EQ(findNode(tree, "A"), nullptr);
    EXPECT_GE(Find_Event(events("B"), "close"), 0);
    qov_platform::IniFile list(folder_.File("data/qov_plugin.ini"));
    EXPECT_EQ(list.ReadInteger("Total Plugins", "Total", 0), 1);
    // Only B is left in the list file, written relative to the program folder.
    EXPECT_EQ(list.ReadString("Plugins", "Path 1", ""), "./modules/B/B.so");
    ASSERT_EQ(b, folder_.File("modules/B/B.so"));
    const std::vector<QString> want{"Lotto", "Plugins", "Help", "Exit", "B"};
    EXPECT_EQ(buttonCaptions(main()), want);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(a))) << "the module file stays on disk";
}

TEST_F(Protocol, AModuleOpenedByASendToThatNoListNamesIsClosedWithTheOthers)
{
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Keno", {.Group = "Keno"})});
    Start();
    // The module's group is not the database's game, so it gets no button.
    ASSERT_EQ(plugins()->Button_List().Length(), 0) << "no button for another game's module";
    DragDrop_Framework& record = host_->Cells().DragDrop_Record();
    record.Kind = DragDrop_Kind_File;
    record.Source_Name = "/tmp/list.qd5";
    // A resize to 0 leaves the index list empty; the drop below logs "indices=" with nothing after
    // it.
    ASSERT_EQ(SendMessage(record.Host_Window, WM_DRAGDROP_RESIZE, 0, 0), 1);
    // Names the first entry of the first group, which is Keno's module although no list shows it.
    record.Target = Plugin_Entry_Index{0, -1, 0, 0, false};
    PostMessage(appWindow(), WM_DROP_DATA, 0, 0);
    pump();
    EXPECT_GE(Find_Event(events("Keno"), "drop kind=3 source=/tmp/list.qd5 indices="), 0);

    plugins()->UnloadPlugins();
    // Unloading closes this module too and clears its library handle.
    EXPECT_GE(Find_Event(events("Keno"), "close"), 0);
    EXPECT_EQ(plugins()->Groups()[0].Addons[0].Items[0].Module, 0u);
}
