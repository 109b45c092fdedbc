// The host's parts: the order in which the main window calls their steps,
// the "Lotto" button and drop-down, and switching the database.
#include "host/draw_list_page.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_cells.h"
#include "platform/qov_ini.h"
#include "host/splash_screen.h"

#include <QFile>
#include <QMenu>
#include <QTableView>

#include <fstream>

using namespace host_test;
using qov_platform::HandleOf;

namespace {

// Maps each load reason to the word written into the log, so expected lines read like "Loaded
// Switch Euro Lotto"; any value outside the four cases gives "?".
const char* reasonName(TQOV_Host_Part::Load_Reason reason)
{
    switch (reason) {
    case TQOV_Host_Part::Load_Reason::Start_Up:
        return "Start_Up";
    case TQOV_Host_Part::Load_Reason::Reload:
        return "Reload";
    case TQOV_Host_Part::Load_Reason::Restart:
        return "Restart";
    case TQOV_Host_Part::Load_Reason::Switch:
        return "Switch";
    }
    return "?";
}

// Writes every step it is given into a shared log.
class Recording_Part : public TQOV_Host_Part {
public:
    // Log is kept by reference and shared by all parts of one test. Takes_Click is what
    // Lotto_Clicked returns, and that decides whether the host goes on to ask the parts after this
    // one.
    Recording_Part(std::string Name, std::vector<std::string>& Log, bool Takes_Click = false)
        : name_(std::move(Name)), log_(Log), takesClick_(Takes_Click)
    {
    }

    // Keeps the main page so Database_Loaded can read its Lotto. Until this runs, main_ is null,
    // which is why the Start_Up load logs "-" for every part.
    void Create(TQOV_Main_Page& Main) override
    {
        main_ = &Main;
        note("Create");
    }
    void Load_Settings(const qov_host::Host_Settings& Settings) override
    {
        // Logs the News frame's Top so a test can check that each part got the value read from
        // qov.ini (33 in the first test).
        note("Load_Settings News_Top=" + std::to_string(Settings.News.Frame.Top));
    }
    void Save_Settings(qov_host::Host_Settings& Settings) override
    {
        note("Save_Settings");
        // Only part A changes a value. The first test reads 321 back from qov.ini after close.
        if (name_ == "A")
            Settings.News.Frame.Left = 321; // written with the settings that follow
    }
    void First_Show() override { note("First_Show"); }
    void Database_Loaded(Load_Reason Reason) override
    {
        // What a part sees of the database when it hears of the load.
        std::string title = main_ && main_->Lotto() ? main_->Lotto()->Title.Str() : "-";
        // The title is "-" when Create has not yet run or the page has no Lotto; otherwise it is
        // the open database's title, so reloads and switches show which file the part saw.
        note(std::string("Loaded ") + reasonName(Reason) + " " + title);
    }
    void Add_Lotto_Menu_Entries(QMenu& Menu) override
    {
        note("Menu");
        // Each part adds "Entry <name>"; the menu test reads these texts back in order.
        Menu.addAction(QString::fromStdString("Entry " + name_));
    }
    bool Lotto_Clicked() override
    {
        note("Clicked");
        // True claims the click. In the click test, A returns false and B returns true, and C is
        // never asked.
        return takesClick_;
    }
    void Close() override { note("Close"); }

private:
    // Every line has the form "<name>: <step>", which the exact-order expectations and matching()
    // rely on.
    void note(const std::string& what) { log_.push_back(name_ + ": " + what); }

    std::string name_;
    std::vector<std::string>& log_;
    bool takesClick_;
    TQOV_Main_Page* main_ = nullptr;
};

// Keeps, in their original order, the log lines that contain part anywhere in them. Tests use it
// to pick out the "Loaded" lines when other steps may be logged as well.
std::vector<std::string> matching(const std::vector<std::string>& log, const std::string& part)
{
    std::vector<std::string> out;
    for (const std::string& line : log) {
        if (line.find(part) != std::string::npos)
            out.push_back(line);
    }
    return out;
}

} // namespace

class HostParts : public HostFixture {
protected:
    // A never takes the click, B takes it only when bTakesClick is true, and C always does. By
    // default the host asks A and B; with false it asks all three. The parts are moved into Start.
    void StartWithParts(bool bTakesClick = true)
    {
        std::vector<std::unique_ptr<TQOV_Host_Part>> parts;
        parts.push_back(std::make_unique<Recording_Part>("A", log_));
        parts.push_back(std::make_unique<Recording_Part>("B", log_, bTakesClick));
        parts.push_back(std::make_unique<Recording_Part>("C", log_, true));
        Start(true, std::move(parts));
    }

    // Shared by the three parts of a test. It is cleared before each step under test so that an
    // expectation sees only that step's lines.
    std::vector<std::string> log_;
};

TEST_F(HostParts, EveryStepRunsOnEveryPartInListOrderAndCloseInReverse)
{
    const std::string prefix = User_Prefix();
    // The section name carries the user prefix, as the host reads it. Top=33 must reach every
    // part's Load_Settings.
    std::ofstream(folder_.File("data/qov.ini"), std::ios::binary) << "[" << prefix << "QOV News]\r\nTop=33\r\n";
    StartWithParts();
    // Settings and the first load come within the main window's creation,
    // before the parts' own creation.
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "A: Load_Settings News_Top=33", "B: Load_Settings News_Top=33", "C: Load_Settings News_Top=33",
                        "A: Loaded Start_Up -", "B: Loaded Start_Up -", "C: Loaded Start_Up -",
                        "A: Create", "B: Create", "C: Create",
                        "A: First_Show", "B: First_Show", "C: First_Show"}));

    log_.clear();
    // Gives the default database a new title so the parts' "Loaded" lines show that the file was
    // read again.
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Reloaded"));
    // The message is posted, not sent, so it is handled only once pump() runs the event loop.
    qov_platform::PostMessage(appWindow(), WM_RELOAD_DATABASE, 0, 0);
    pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"A: Loaded Reload Reloaded", "B: Loaded Reload Reloaded",
                                              "C: Loaded Reload Reloaded"}));
    log_.clear();
    // Reads the same file again, so the title stays "Reloaded" and only the reason word changes.
    main()->Reload_Database_With_Restart();
    pump();
    EXPECT_EQ(log_, (std::vector<std::string>{"A: Loaded Restart Reloaded", "B: Loaded Restart Reloaded",
                                              "C: Loaded Restart Reloaded"}));

    log_.clear();
    // Closing saves every part's settings in list order and then closes the parts in reverse order
    // (C, B, A).
    main()->close();
    ASSERT_TRUE(main()->Closed());
    EXPECT_EQ(log_, (std::vector<std::string>{"A: Save_Settings", "B: Save_Settings", "C: Save_Settings", "C: Close",
                                              "B: Close", "A: Close"}));
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    // The 321 comes from part A's Save_Settings, so part changes are written with the host's
    // settings.
    EXPECT_EQ(ini.ReadInteger(prefix + "QOV News", "Left", 0), 321) << "a part's settings are written with the host's";
}

TEST_F(HostParts, TheLottoButtonGoesToTheFirstPartThatTakesItAndTheMenuHoldsEveryPartsEntries)
{
    StartWithParts();
    TQOV_Tool_Button* lotto = main()->Tool_Bar->Button("Lotto");
    ASSERT_NE(lotto, nullptr);
    log_.clear();
    // A declines and B accepts, so the log stops after B.
    lotto->click();
    EXPECT_EQ(log_, (std::vector<std::string>{"A: Clicked", "B: Clicked"})) << "C is not asked";

    QMenu* menu = main()->Lotto_Menu();
    // Two rounds: the second showing must list the same four entries. This shows the menu is
    // cleared and rebuilt each time rather than appended to, with "Draw List" after the parts'
    // entries.
    for (int round = 0; round < 2; ++round) {
        log_.clear();
        emit menu->aboutToShow();
        EXPECT_EQ(log_, (std::vector<std::string>{"A: Menu", "B: Menu", "C: Menu"}));
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // Separators are skipped so only captions are compared.
            if (!action->isSeparator())
                texts << action->text();
        }
        EXPECT_EQ(texts, (QStringList{"Entry A", "Entry B", "Entry C", "Draw List"})) << "rebuilt, not added to";
    }
}

TEST_F(HostParts, WhenNoPartTakesTheClickNothingHappens)
{
    // No part claims the click, so each one is asked in turn and nothing else is logged.
    StartWithParts(false);
    log_.clear();
    main()->Tool_Bar->Button("Lotto")->click();
    EXPECT_EQ(log_, (std::vector<std::string>{"A: Clicked", "B: Clicked", "C: Clicked"}));
}

// ---------------------------------------------------------------------------
// Switching the database

class SwitchDatabase : public HostParts {
protected:
    // Reads the TQOV_Lotto pointer held in the QOV_Mem_Map shared cell, which is the object
    // modules find. It returns nullptr when the cell cannot be opened or As gives no record.
    TQOV_Lotto* published()
    {
        qov_platform::SharedCell cell;
        if (!cell.Open(qov_cell::QOV_Mem_Map, 4))
            return nullptr;
        TQOV_Lotto** slot = cell.As<TQOV_Lotto*>();
        return slot ? *slot : nullptr;
    }
};

TEST_F(SwitchDatabase, AGoodFileReplacesTheOpenOneAndRestartsTheModules)
{
    // The last argument matches the six rows the draw list must show after the switch.
    ASSERT_TRUE(folder_.Write_Database("Databases/euro.qvx", "Euro Lotto", "Lotto", "", 6));
    // Opened automatically, so the restart opens it again.
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Watcher", {.Auto_Open = true})});
    StartWithParts();
    // The module must be loaded before the switch so its close and restart can be observed.
    ASSERT_NE(entryOf(plugins()->Button_List(), 0)->Module, 0u);
    host_->Draw_List()->Show_Window();
    pump();
    TQOV_Lotto* before = main()->Lotto();
    // Before the switch, the shared cell points at the current Lotto.
    ASSERT_EQ(published(), before);
    // Events and the log are cleared so that only what the switch causes is checked.
    folder_.Clear_Events();
    log_.clear();

    const std::string euro = folder_.File("Databases/euro.qvx");
    ASSERT_TRUE(main()->Switch_Database(euro));
    pump();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Euro Lotto"));
    EXPECT_EQ(main()->Lotto()->Title.Str(), "Euro Lotto");
    EXPECT_EQ(main()->Lotto()->File_Name.Str(), euro);
    EXPECT_EQ(published(), main()->Lotto()) << "the new object is the one modules find";
    EXPECT_EQ(main()->Lotto()->Plugins_Window, HandleOf(plugins()));
    EXPECT_EQ(main()->Settings.File_Name, euro);
    EXPECT_TRUE(main()->Database_Ready);
    EXPECT_FALSE(main()->Splash()->isVisible());

    const std::vector<std::string> seen = events("Watcher");
    // Each search starts after the previous hit, so the three indexes prove the order: asked,
    // closed, then run again.
    const int asked = Find_Event(seen, "canclose");
    const int closed = Find_Event(seen, "close", asked + 1);
    const int reopened = Find_Event(seen, "run 0.39", closed + 1);
    ASSERT_GE(asked, 0);
    ASSERT_GT(closed, asked);
    ASSERT_GT(reopened, closed) << "the module restarted";
    EXPECT_NE(seen[reopened].find("db=Euro Lotto"), std::string::npos) << seen[reopened];
    EXPECT_GE(Find_Event(seen, "msg 0x629 w=1", reopened), 0) << "the restarted module hears WM_PLUGINS_RELOADED";

    // Filtered to the "Loaded" lines because the switch may also log other steps.
    EXPECT_EQ(matching(log_, "Loaded"), (std::vector<std::string>{"A: Loaded Switch Euro Lotto",
                                                                  "B: Loaded Switch Euro Lotto",
                                                                  "C: Loaded Switch Euro Lotto"}));
    EXPECT_EQ(host_->Draw_List()->Page()->List->model()->rowCount(), 6) << "the draw list shows the new draws";

    // The same file again: the modules are asked, nothing else happens.
    folder_.Clear_Events();
    // Switching to the file already open still asks the modules and returns true, but nothing is
    // closed or reloaded.
    EXPECT_TRUE(main()->Switch_Database(euro));
    EXPECT_EQ(events("Watcher"), (std::vector<std::string>{"canclose"}));

    main()->close();
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    // The switched-to file is what is saved as the database at close.
    EXPECT_EQ(ini.ReadString(User_Prefix() + "Lotto Database File", "File Name", ""), euro);
}

TEST_F(SwitchDatabase, AModuleThatRefusesToCloseStopsTheSwitch)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/euro.qvx", "Euro Lotto"));
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_REFUSECLOSE, "Busy")});
    StartWithParts();
    // Clicking the button opens the module, so there is a running module to ask.
    main()->Tool_Bar->Button("Busy")->click();
    pump();
    TQOV_Lotto* before = main()->Lotto();
    folder_.Clear_Events();
    log_.clear();

    // The refusal makes the switch return false, and the module is asked only once.
    EXPECT_FALSE(main()->Switch_Database(folder_.File("Databases/euro.qvx")));
    EXPECT_EQ(events("Busy"), (std::vector<std::string>{"canclose"}));
    EXPECT_EQ(main()->Lotto(), before);
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Test Lotto 6/49"));
    // No part heard of any load.
    EXPECT_TRUE(log_.empty());
    EXPECT_NE(entryOf(plugins()->Button_List(), 0)->Module, 0u);
}

TEST_F(SwitchDatabase, AFileThatCannotBeLoadedIsReportedAndEverythingStaysAsItWas)
{
    {
        // A file whose content is not a draw database.
        std::ofstream bad(folder_.File("Databases/bad.qvx"), std::ios::binary);
        bad << "not a draw database at all";
    }
    ASSERT_TRUE(folder_.Write_Database("Databases/cut.qvx", "Cut Short", "Lotto", "", 5));
    {
        // A file whose end is missing: its header reads, its draws do not.
        const std::string whole = folder_.Read_Text("Databases/cut.qvx");
        std::ofstream cut(folder_.File("Databases/cut.qvx"), std::ios::binary | std::ios::trunc);
        // The last 20 bytes are dropped.
        cut << whole.substr(0, whole.size() - 20);
    }
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Watcher")});
    StartWithParts();
    main()->Tool_Bar->Button("Watcher")->click();
    host_->Draw_List()->Show_Window();
    pump();
    TQOV_Draw_List_Page* page = host_->Draw_List()->Page();
    ASSERT_NE(page, nullptr);
    TQOV_Lotto* before = main()->Lotto();
    const std::string openFile = before->File_Name.Str();

    // Three kinds of failure: bad content, a cut-short file, and gone.qvx, which is never written.
    // Every check in the loop must hold for each of them.
    for (const char* name : {"bad.qvx", "cut.qvx", "gone.qvx"}) {
        SCOPED_TRACE(name);
        folder_.Clear_Events();
        // The recorded answers are cleared so Saw sees only this round's message box.
        answers_.Clear();
        log_.clear();
        EXPECT_FALSE(main()->Switch_Database(folder_.File(std::string("Databases/") + name)));
        pump();
        EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while loading database file: ") + name)) << "reported";
        EXPECT_FALSE(main()->Closed()) << "and not fatal";
        EXPECT_EQ(main()->Lotto(), before);
        EXPECT_EQ(published(), before);
        EXPECT_EQ(before->File_Name.Str(), openFile);
        EXPECT_EQ(before->Title.Str(), "Test Lotto 6/49");
        // The open database still has the two draws it had before the attempt.
        EXPECT_EQ(before->Draws.Length(), 2);
        EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Test Lotto 6/49"));
        EXPECT_EQ(main()->Settings.File_Name, openFile);
        EXPECT_TRUE(main()->Database_Ready);
        EXPECT_FALSE(main()->Splash()->isVisible());
        EXPECT_TRUE(matching(log_, "Loaded").empty());
        // Only asked whether it can close; a failed load must not close or restart it.
        EXPECT_EQ(events("Watcher"), (std::vector<std::string>{"canclose"})) << "the module stays open";
        EXPECT_NE(entryOf(plugins()->Button_List(), 0)->Module, 0u);
        EXPECT_EQ(page->List->model()->rowCount(), 2);
    }
    // The error is also written to qov.log.
    EXPECT_NE(folder_.Read_Text("data/qov.log").find("Error while loading database file: bad.qvx"), std::string::npos);

    main()->close();
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    // After the failures, close still saves the file that stayed open.
    EXPECT_EQ(ini.ReadString(User_Prefix() + "Lotto Database File", "File Name", ""), openFile);
}
