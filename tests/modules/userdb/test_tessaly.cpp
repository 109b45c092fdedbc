// Tessaly opened in a real host, driven as a user would: its cards, tool
// buttons, list and menus, the files it writes, the host's close it may stop
// and the draws another module sends it.
#include "tests/support/paint_watch.h"
#include "tests/support/selected_rows.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_cells.h"
#include "platform/qov_messages.h"
#include "framework/ui/qt_text.h"
#include "framework/user_dbase.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace host_test;

namespace {

// SetUp builds a 6 of 49 database, registers Tessaly as the only module and opens its editor
// through its single tool button, so each test begins with the editor up and an empty list. The
// tests show the buttons as ToolButton2 Add, 3 Apply and 4 Delete (the three states() reports), 5
// Quick Pick, and 6 clearing the cards.
class Tessaly : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // 6 of 49 on a 7 x 7 card; three draws kept in drawn order.
        TQOV_Lotto db;
        Program_Folder::Make_Database(db, "Test Lotto 6/49", "Lotto", "", 3);
        // The 7 x 7 card is what mark() assumes when it turns a number into a click position.
        db.User_Number_Sets[0].Grid.Columns.Count = 7;
        db.User_Number_Sets[0].Grid.Rows.Count = 7;
        // Kept unsorted, so the drop test can show that the editor sorts each received draw: the
        // first, 40 3 17 8 25 1, arrives as 01 - 03 - 08 - 17 - 25 - 40.
        const int drawn[3][6] = {{40, 3, 17, 8, 25, 1}, {49, 48, 2, 30, 31, 7}, {6, 5, 4, 3, 2, 1}};
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < 6; ++i)
                db.Draws[d].Numbers[0][i] = static_cast<uint8_t>(drawn[d][i]);
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));

        path_ = addModule(TESSALY_MODULE, "Tessaly");
        folder_.Write_Module_List({path_});
        Start();
        // Tessaly registers as one tool button, so entry 0 of Button_List is its editor.
        ASSERT_EQ(plugins()->Button_List().Length(), 1);
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
        ASSERT_NE(window(), nullptr) << "the Builder button opens the editor";
    }

    QOV_Plugin_Data_Framework* entry() { return entryOf(plugins()->Button_List(), 0); }
    QWidget* window() { return entry() ? qov_platform::WidgetOf(entry()->Window) : nullptr; }
    QToolButton* button(int i) { return window()->findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(i)); }
    QAction* action(const char* name) { return window()->findChild<QAction*>(QString::fromLatin1(name)); }
    QTableView* view() { return window()->findChild<QTableView*>(QStringLiteral("ListView1")); }
    // File_Label shows the path of the list's file, or "---" while the list belongs to no file.
    QString fileLabel() { return window()->findChild<QLabel*>(QStringLiteral("File_Label"))->text(); }

    QWidget* card(int s)
    {
        QWidget* frame = window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Selections"));
        // Card s is the s-th direct child of the selections frame; card 0 is the main card.
        return frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(s);
    }
    void mark(int n)
    {
        // Cells are 18 px apart, seven to a row, and the click lands 8 px into the cell. Example:
        // 17 is column 16 % 7 = 2, row 16 / 7 = 2, clicked at (44, 44); 41 is column 5, row 5,
        // clicked at (98, 98).
        QTest::mouseClick(card(0), Qt::LeftButton, {}, QPoint(((n - 1) % 7) * 18 + 8, ((n - 1) / 7) * 18 + 8));
        pump();
    }
    void markAll(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            mark(n);
    }

    // Reads column c top to bottom as displayed, so results follow any sort. Column 0 holds the
    // entry number, 1 the numbers joined by " - ", and 2 where the entry came from.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < view()->model()->rowCount(); ++r)
            out << view()->model()->index(r, c).data().toString();
        return out;
    }
    void selectRows(std::initializer_list<int> rows)
    {
        // An empty list clears the selection, which the step table uses for "selection cleared".
        Select_View_Rows(view(), rows);
        pump();
    }
    void clickHeader(int section)
    {
        QHeaderView* header = view()->horizontalHeader();
        // Clicks 10 px inside the section's left edge at half the header's height, as a user
        // sorting by that column would.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
        pump();
    }
    // A .qd5 of entries {11 - i, 20, 21, 22, 23, 24 + i}, i = 1..Count.
    std::string writeEntries(const std::string& relative, int Count)
    {
        TQOV_User_Lotto_DBase db(folder_.File("Databases/default.qvx"), location_);
        for (int i = 1; i <= Count; ++i) {
            const int32_t e = db.Entries.Length();
            db.Entries.SetLength(e + 1);
            db.Entries[e].Numbers.SetLength(1);
            db.Entries[e].Numbers[0].SetLength(6);
            const int numbers[6] = {11 - i, 20, 21, 22, 23, 24 + i};
            for (int j = 0; j < 6; ++j)
                db.Entries[e].Numbers[0][j] = static_cast<uint8_t>(numbers[j]);
        }
        const std::string path = folder_.File(relative);
        // The parent folder is made first, since callers pass paths such as lists/three.qd5 and
        // gone/list.qd5.
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        EXPECT_TRUE(db.SaveToFile(path, location_));
        return path;
    }
    void load(const std::string& path)
    {
        // The queued "file:" answer is what the load prompt receives, so the Load action opens
        // path without a user picking it.
        answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
        action("Load_QD5_DBase")->trigger();
        pump();
    }
    // The enabled state of the three buttons that follow the rules.
    std::string states() { return std::string{state(2), state(3), state(4)}; }
    // '1' for enabled, so states() reads like "100" when only Add is on.
    char state(int i) { return button(i)->isEnabled() ? '1' : '0'; }

    std::string path_;
    // Shared by writeEntries and the read-back in the Ctrl+S test.
    std::string location_;
};

TEST_F(Tessaly, MarkingTheCardsEnablesAddAtTheSixthAndIgnoresASeventh)
{
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("User Database Builder"));
    EXPECT_EQ(states(), "000");
    // A diagonal of the card: 1, 9, 17, 25, 33, and then 41 completes the six.
    markAll({1, 9, 17, 25, 33});
    EXPECT_EQ(states(), "000");
    mark(41);
    EXPECT_EQ(states(), "100") << "Add Numbers once every card is complete";
    // The card already holds six, so this click is not taken: the entry added below has only the
    // first six.
    mark(49); // a seventh mark
    button(2)->click();
    pump();
    EXPECT_EQ(column(1), QStringList{"01 - 09 - 17 - 25 - 33 - 41"});
    // No file is involved yet, so the label still shows "---".
    EXPECT_EQ(fileLabel(), QStringLiteral("---"));
}

// "Quick Pick" keeps its button off while it runs (pending messages run in
// between) and gives it back when it is done.
TEST_F(Tessaly, TheQuickPickButtonIsOffWhileItsPickRuns)
{
    ASSERT_TRUE(button(5)->isEnabled());
    // The first painting after the press comes while the pick runs.
    int seen = -1;
    {
        // The watch lives only inside this block, so paints during the later pump() are not
        // recorded.
        Paint_Watch watch(button(5), [&] {
            if (seen < 0)
                seen = button(5)->isEnabled() ? 1 : 0;
        });
        // click() runs the pick before returning, so the paint seen here comes from pending
        // messages the pick lets run.
        button(5)->click();
    }
    pump();
    EXPECT_EQ(seen, 0) << "painted off while the pick runs";
    EXPECT_TRUE(button(5)->isEnabled());
    EXPECT_TRUE(action("Quick_Pick")->isEnabled());
    // The pick adds exactly one entry.
    EXPECT_EQ(view()->model()->rowCount(), 1);
    EXPECT_EQ(states(), "000") << "the other buttons still follow the cards and the selection";
}

TEST_F(Tessaly, CommandButtonsFollowCardsAndSelectionAsATable)
{
    load(writeEntries("lists/three.qd5", 3));
    ASSERT_EQ(view()->model()->rowCount(), 3);
    struct Step {
        const char* What;
        std::function<void()> Do;
        const char* Expected; // Add, Apply, Delete
    };
    // The steps run in order on the same editor, so each expected state depends on all earlier
    // steps. For example, after the cards are cleared with a row still selected, only Delete stays
    // on, since Add and Apply need a complete card.
    const Step steps[] = {
        {"loaded, nothing selected", [] {}, "000"},
        {"one row selected: its entry fills the cards", [this] { selectRows({1}); }, "111"},
        {"cards cleared with the row still selected", [this] { button(6)->click(); pump(); }, "001"},
        {"five marks", [this] { markAll({2, 4, 6, 8, 10}); }, "001"},
        {"the sixth mark", [this] { mark(12); }, "111"},
        {"selection cleared", [this] { selectRows({}); }, "100"},
        {"two rows selected", [this] { selectRows({0, 2}); }, "111"},
    };
    for (const Step& s : steps) {
        s.Do();
        EXPECT_EQ(states(), s.Expected) << s.What;
    }
}

TEST_F(Tessaly, AddApplyAndDeleteInASortedListKeepTheSort)
{
    // Entry i starts with 11 - i, so entry 10 starts with 01 and entry 1 with 10.
    load(writeEntries("lists/ten.qd5", 10));
    ASSERT_EQ(view()->model()->rowCount(), 10);
    // Sorting by the numbers column puts entry 10 first, so row r holds entry 10 - r.
    clickHeader(1);
    ASSERT_EQ(column(0).first(), QStringLiteral("10"));

    // Delete the rows of entries 2 and 5.
    selectRows({8, 5});
    // Under this sort, row 8 holds entry 2 and row 5 holds entry 5.
    ASSERT_EQ(view()->model()->index(8, 0).data().toString(), QStringLiteral("2"));
    answers_.Queue(QStringLiteral("&Yes"));
    action("Delete_DBase_Entry")->trigger();
    pump();
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Are you Sure you want to delete all selected Entries?")));
    // The eight left are renumbered 8 down to 1 and keep the numbers sort, with the former entry
    // 10 still first.
    EXPECT_EQ(column(0), (QStringList{"8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(column(1).first(), QStringLiteral("01 - 20 - 21 - 22 - 23 - 34"));
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorSection(), 1);

    // Apply: the third row's entry takes 02 in place of its first number.
    selectRows({2});
    // The row's entry number is kept so the row can be found again after the apply re-sorts the
    // list.
    const QString seq = view()->model()->index(2, 0).data().toString();
    // After the delete, the sorted first numbers are 01 02 03 04 05 07 08 10, so row 2 is the
    // former entry 8, 03 - 20 - 21 - 22 - 23 - 32.
    mark(3); // row 2 shows 03 - 20 ...: unmark 03
    mark(9);
    button(3)->click();
    pump();
    const int row = column(0).indexOf(seq);
    ASSERT_GE(row, 0);
    EXPECT_EQ(view()->model()->index(row, 1).data().toString(), QStringLiteral("09 - 20 - 21 - 22 - 23 - 32"));
    // With 09 in place of 03, the first numbers become 01 02 04 05 07 08 09 10, so the edited
    // entry lands at row 6.
    EXPECT_EQ(row, 6) << "re-sorted by the new first number";

    // Add: a new entry takes its place in the sort.
    button(6)->click();
    // The cards are cleared first because they still hold the applied entry. With first number 06,
    // the new entry falls between 05 and 07.
    markAll({6, 11, 12, 13, 14, 15});
    button(2)->click();
    pump();
    EXPECT_EQ(view()->model()->rowCount(), 9);
    EXPECT_EQ(view()->model()->index(4, 1).data().toString(), QStringLiteral("06 - 11 - 12 - 13 - 14 - 15"));
    // As the ninth entry it gets number 9, shown at row 4 of the sort.
    EXPECT_EQ(view()->model()->index(4, 0).data().toString(), QStringLiteral("9"));
}

TEST_F(Tessaly, CtrlSSavesAnEditBeforeTheFileMenuWasEverOpened)
{
    const std::string path = writeEntries("ctrl_s.qd5", 2);
    load(path);
    ASSERT_EQ(fileLabel(), QString::fromStdString(path));
    // Right after a load there are no edits, so Save is off while Save As is on.
    EXPECT_FALSE(action("Save_QD5_DBase")->isEnabled()) << "nothing to save yet";
    EXPECT_TRUE(action("Save_QD5_DBase_As")->isEnabled());

    markAll({1, 2, 3, 4, 5, 6});
    button(2)->click();
    pump();
    EXPECT_TRUE(action("Save_QD5_DBase")->isEnabled());
    // The shortcut is sent only once the window is active, hence the wait before the key click.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window(), qov_test::kWaitMs));
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    pump();
    // Reads the file back through a fresh object on the same database: two loaded entries plus the
    // added one make three.
    TQOV_User_Lotto_DBase back(folder_.File("Databases/default.qvx"), location_);
    ASSERT_TRUE(back.LoadFromFile(false, path, location_));
    EXPECT_EQ(back.Entries.Length(), 3) << "Ctrl+S wrote the new entry";
    EXPECT_FALSE(action("Save_QD5_DBase")->isEnabled()) << "saved: nothing left to save";
}

TEST_F(Tessaly, SaveAsThenNewThenReopenGivesTheEntriesBack)
{
    // One entry comes from the cards and one from the pick. The Add click has no pump() of its
    // own; the one after the pick settles both, giving two rows.
    markAll({1, 2, 3, 4, 5, 6});
    button(2)->click();
    action("Quick_Pick")->trigger();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 2);
    const QStringList before = column(1);
    const std::string saved = folder_.File("mine.qd5");
    QMenu* fileMenu = window()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    fileMenu->aboutToShow(); // the menu enables its items as it opens
    ASSERT_TRUE(action("Save_QD5_DBase_As")->isEnabled());
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(saved));
    action("Save_QD5_DBase_As")->trigger();
    pump();
    EXPECT_EQ(fileLabel(), QString::fromStdString(saved));
    // Once saved, column 2 shows the file's name for each entry.
    EXPECT_EQ(column(2), (QStringList{"mine.qd5", "mine.qd5"}));
    fileMenu->aboutToShow();
    EXPECT_FALSE(action("Save_QD5_DBase")->isEnabled()) << "nothing to save after Save As";
    EXPECT_TRUE(action("Save_QD5_DBase_As")->isEnabled());

    action("New_QD5_File")->trigger();
    pump();
    EXPECT_EQ(view()->model()->rowCount(), 0);
    EXPECT_EQ(fileLabel(), QStringLiteral("---"));

    fileMenu->aboutToShow();
    // Fast1, the first Reopen item, now names the file just saved.
    QAction* fast = action("Fast1");
    ASSERT_TRUE(fast->isVisible());
    EXPECT_EQ(fast->text(), QStringLiteral("mine.qd5"));
    fast->trigger();
    pump();
    // Reopening gives the same rows in the same order as before the save.
    EXPECT_EQ(column(1), before);
    EXPECT_EQ(fileLabel(), QString::fromStdString(saved));
}

TEST_F(Tessaly, AFailingSaveInTheGuardStopsTheHostsClose)
{
    // The list lives in a folder of its own, so removing that folder later makes the save fail.
    const std::string file = writeEntries("gone/list.qd5", 3);
    load(file);
    ASSERT_EQ(fileLabel(), QString::fromStdString(file));
    action("Quick_Pick")->trigger();
    pump();
    // Removing the folder after the load and the pick leaves unsaved edits whose file can no
    // longer be written.
    ASSERT_TRUE(QDir(folder_.Path() + "/gone").removeRecursively());

    // Earlier answers and dialogs are cleared, so the Saw checks below see only what this close
    // asked.
    answers_.Clear();
    answers_.Queue(QStringLiteral("&Yes")); // save it now
    main()->close();
    pump();
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Your Database have not been saved, Save it Now?")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while saving QD5 File: ")));
    EXPECT_FALSE(main()->Closed()) << "the edits are not on disk";
    ASSERT_NE(window(), nullptr);
    // The editor still holds the 3 loaded entries plus the pick.
    EXPECT_EQ(view()->model()->rowCount(), 4);

    // Discarding lets the same close go through.
    answers_.Queue(QStringLiteral("&No")); // discard
    main()->close();
    pump();
    EXPECT_TRUE(main()->Closed());
}

TEST_F(Tessaly, ThreeDrawsSentFromAnotherModuleArriveAsThreeAscendingEntries)
{
    // The sending side as a module's list does it: record, sizing, target, post.
    static const char kSource[] = "QOV_Mem_Map";
    // The record lives in the shared cell opened under Track_DragDrop, sized for one
    // DragDrop_Framework.
    qov_platform::SharedCell cell;
    ASSERT_TRUE(cell.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)));
    auto* record = cell.As<DragDrop_Framework>();
    ASSERT_NE(record, nullptr);
    QWidget sender;
    record->Kind = DragDrop_Kind_Draws;
    record->Source_Name = kSource;
    record->Source_Window = qov_platform::HandleOf(&sender);
    // Sent to the record's Host_Window, which this test does not set itself; the reply of 1 and
    // the three-slot Indices below show the host sized the record.
    ASSERT_EQ(qov_platform::SendMessage(record->Host_Window, WM_DRAGDROP_RESIZE, 3, 0), 1);
    ASSERT_EQ(record->Indices.Length(), 3);
    // Each index picks a draw: draw 2, then draw 0, then draw 1.
    record->Indices[0] = 2;
    record->Indices[1] = 0;
    record->Indices[2] = 1;
    // Target names the Tessaly button entry, so the drop is handed to the editor.
    record->Target = plugins()->Button_List()[0];
    // Posted rather than sent, so the drop is handled by the pump() that follows.
    ASSERT_TRUE(qov_platform::PostMessage(appWindow(), WM_DROP_DATA, 0, 0));
    pump();

    // Entries follow the index order, and each draw's numbers are sorted: draw 2, 6 5 4 3 2 1,
    // becomes 01 - 02 - 03 - 04 - 05 - 06.
    EXPECT_EQ(column(1), (QStringList{"01 - 02 - 03 - 04 - 05 - 06", "01 - 03 - 08 - 17 - 25 - 40",
                                      "02 - 07 - 30 - 31 - 48 - 49"}));
    // Column 2 shows the database's name, not the record's Source_Name.
    EXPECT_EQ(column(2), (QStringList{"Test Lotto 6/49", "Test Lotto 6/49", "Test Lotto 6/49"}));
    QMenu* fileMenu = window()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    fileMenu->aboutToShow();
    EXPECT_TRUE(action("Save_QD5_DBase")->isEnabled()) << "received entries are unsaved";
}

} // namespace

namespace {

// A 10-column main card beside a second card of 5 columns.
class Tessaly_Wide_Cards : public HostFixture {
protected:
    // SetUp writes a database with the cards side by side: a 10 x 5 main card and a second set of
    // 1 of 10 on a 5 x 2 card. The host is not started here, because the test starts and stops it
    // itself.
    void SetUp() override
    {
        HostFixture::SetUp();
        TQOV_Lotto db;
        Program_Folder::Make_Database(db, "Test Lotto 6/49 + 1/10", "Lotto", "", 3);
        db.User_Grid_Horizontal = true;
        db.User_Number_Sets.SetLength(2);
        db.User_Number_Sets[0].Grid.Columns.Count = 10;
        db.User_Number_Sets[0].Grid.Rows.Count = 5;
        Lotto_Numbers_Framework& bonus = db.User_Number_Sets[1];
        // Copying the whole main set first keeps its other fields; only the fields set below
        // differ.
        bonus = db.User_Number_Sets[0];
        bonus.Title = "Bonus";
        bonus.Total_Selections = 1;
        bonus.User_Selections = 1;
        bonus.Highest_Value = 10;
        bonus.Grid.Columns.Count = 5;
        bonus.Grid.Rows.Count = 2;
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        folder_.Write_Module_List({addModule(TESSALY_MODULE, "Tessaly")});
    }

    // Starts the host and opens the editor, then waits for the window to be shown and pumps once
    // more so its layout is done before it is measured. Returns null if the editor did not open.
    QWidget* open()
    {
        Start();
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
        QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
        QWidget* window = entry ? qov_platform::WidgetOf(entry->Window) : nullptr;
        if (window && QTest::qWaitForWindowExposed(window, qov_test::kWaitMs))
            pump();
        return window;
    }
};

} // namespace

TEST_F(Tessaly_Wide_Cards, BothCardsShowWholeAtEveryStart)
{
    // Two starts in a row on the same folder, with Stop() between them, each checked the same way.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        QWidget* window = open();
        ASSERT_NE(window, nullptr);
        auto* area = window->findChild<QScrollArea*>(QStringLiteral("Card_Area"));
        QWidget* cards = window->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Selections"));
        ASSERT_TRUE(area && cards);
        QWidget* second = cards->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(1);
        // The second card's rectangle in viewport coordinates; all of it must lie inside the
        // viewport.
        const QRect shown = QRect(second->mapTo(area->viewport(), QPoint()), second->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown))
            << "the second card " << shown.x() << "+" << shown.width() << " in a view of "
            << area->viewport()->width();
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "nothing left to scroll to";
        // Ends this host so the next pass starts a fresh one.
        Stop();
    }
}
