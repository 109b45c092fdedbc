// The entry list over the working database (texts, sorting, delete in a sorted
// list, Apply Sort, the exports) and the command enabling rules.
#include "modules/list_frame/csv_writer.h"
#include "modules/userdb/udbase_buttons.h"
#include "modules/userdb/udbase_list.h"
#include "tests/modules/userdb/userdb_fixture.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QDir>
#include <QToolButton>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <iterator>
#include <utility>
#include <vector>

using namespace userdb_test;
using qov_userdb::TMainFrame_UDBase_List;
using qov_userdb::TQOV_UDBase_List_Model;

namespace {

// The list frame and its model sit over the fixture's working database W. Writable_Database lets
// the list's commands change W in place.
class Entry_List : public Protocols_Test {
protected:
    void SetUp() override
    {
        Protocols_Test::SetUp();
        model = new TQOV_UDBase_List_Model();
        QOV_List_Module m;
        // Template names given by the list resolve inside templateFolder, which the HTML test
        // creates itself.
        m.Template_Path = [this](const QString& name) { return templateFolder + QLatin1Char('/') + name; };
        list = std::make_unique<TMainFrame_UDBase_List>(m, TMainFrame_UDBase_List::Editor_Kind(), model);
        list->Writable_Database = [this] { return &W(); };
        // The model gets the database before BuildColumns runs, because the headers come from the
        // database's number sets.
        model->Set_Database(&W(), &lotto);
        list->BuildColumns();
    }

    // Texts of column c for every row in display order, so they follow the current sort.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, c).data().toString();
        return out;
    }

    void selectDisplayRows(std::initializer_list<int> rows)
    {
        // The rows are added to the current selection, not in place of it. They are display rows,
        // not entry indices.
        QList<int> selected = list->Selected_Row_List();
        selected.append(QList<int>(rows));
        list->Select_Row_List(selected);
    }

    // Ten entries whose first number falls as the entry number rises.
    void tenEntries()
    {
        // Entry i has first number 11 - i and last number 24 + i. Entry 1 is 10 20 21 22 23 25,
        // and entry 10 is 01 20 21 22 23 34.
        for (int i = 1; i <= 10; ++i)
            AddEntries({{11 - i, 20, 21, 22, 23, 24 + i}}, "f.qd5");
        // Reset_Rows is called after adding, so the model sees the new entries.
        list->Reset_Rows();
    }

    QString templateFolder = QString::fromStdString(qov_test::TempPath("entry_list_html"));
    TQOV_UDBase_List_Model* model = nullptr;
    std::unique_ptr<TMainFrame_UDBase_List> list;
};

TEST_F(Entry_List, ColumnsAndCellsComeFromTheDatabase)
{
    AddEntries({{3, 11, 17, 28, 36, 44}}, "mine.qd5");
    list->Reset_Rows();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Seq."));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), qov_text::FromShort(W().Number_Sets[0].Title));
    // The file column's header is padded on the left with 24 spaces.
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QString(24, QLatin1Char(' ')) + "Q.O.V File");
    EXPECT_EQ(column(0), QStringList{"1"});
    // Numbers are shown with two digits and joined by " - ".
    EXPECT_EQ(column(1), QStringList{"03 - 11 - 17 - 28 - 36 - 44"});
    EXPECT_EQ(column(2), QStringList{"mine.qd5"});
}

TEST_F(Entry_List, NumberColumnsAreAtLeastAsWideAsTheirWidestValue)
{
    auto* view = list->findChild<QTableView*>(QStringLiteral("ListView1"));
    QHeaderView* header = view->horizontalHeader();
    // What the view needs around a cell's text before it cuts it short.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    auto needs = [&](const QString& text) { return view->fontMetrics().horizontalAdvance(text) + margin; };

    EXPECT_GE(header->sectionSize(0), 50) << "never narrower than it was";
    std::string location;
    // The count is well past what the column was sized for, so its longest sequence number,
    // 200000, must widen it.
    const int32_t first = qov_userdb::Append_User_Entries(W(), &lotto, 200000, location);
    for (int32_t e = first; e < W().Entries.Length(); ++e)
        for (int j = 0; j < 6; ++j)
            W().Entries[e].Numbers[0][j] = static_cast<uint8_t>(j + 1);
    list->Reset_Rows();
    ASSERT_EQ(column(0).last(), QStringLiteral("200000"));
    EXPECT_GE(header->sectionSize(0), needs(QStringLiteral("200000")));

    // Three-digit numbers of a set of 6 out of 249.
    struct Case {
        int32_t highest;
        const char* widest;
    };
    for (const Case& c : {Case{49, "48 - 48 - 48 - 48 - 48 - 48"}, Case{249, "248 - 248 - 248 - 248 - 248 - 248"}}) {
        SCOPED_TRACE(c.highest);
        // Raising the highest value and rebuilding the columns must widen the number column to fit
        // three-digit values.
        W().Number_Sets[0].Highest_Value = c.highest;
        list->BuildColumns();
        EXPECT_GE(header->sectionSize(1), needs(QString::fromLatin1(c.widest)));
    }
}

// No cell of the list is edited, so Tab and Shift+Tab go on to the
// window's other controls instead of stepping through the cells.
TEST_F(Entry_List, TabLeavesTheListForTheNextControl)
{
    tenEntries();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    layout->addWidget(before);
    layout->addWidget(list.get());
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, qov_test::kWaitMs));
    auto* view = list->findChild<QTableView*>(QStringLiteral("ListView1"));
    // The list sits between the two buttons in the tab order, so Tab and Backtab each have a known
    // next control.
    QWidget::setTabOrder(before, view);
    QWidget::setTabOrder(view, after);
    view->setFocus();
    view->setCurrentIndex(model->index(0, 0));
    ASSERT_TRUE(view->hasFocus());

    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "focus is on " << (QApplication::focusWidget()
                                                              ? QApplication::focusWidget()->metaObject()->className()
                                                              : "nothing");
    EXPECT_EQ(view->currentIndex(), model->index(0, 0)) << "the list's current cell stays";
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(view->currentIndex(), model->index(0, 0));

    // The fixture's unique_ptr owns the list. Taking it out of the window's layout and parent
    // keeps the window from deleting it a second time.
    layout->removeWidget(list.get());
    list->setParent(nullptr); // the fixture owns it
}

TEST_F(Entry_List, SeveralNewRowsTakeTheirPlacesInTheSortAtOnce)
{
    AddEntries({{5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 49}});
    list->Reset_Rows();
    list->ListView1ColumnClick(1);
    AddEntries({{1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 41, 42}, {2, 3, 4, 5, 6, 7}});
    // These are the indices of the three new entries. Sorted by numbers, element by element, the
    // order is 1..6 (Seq 3), 1..5 49 (Seq 2), 2..7 (Seq 5), 5..10 (Seq 1), 10..42 (Seq 4).
    list->AddEntryRows({2, 3, 4});
    EXPECT_EQ(column(0), (QStringList{"3", "2", "5", "1", "4"}));
    EXPECT_EQ(list->Sort_Column(), 1);
}

TEST_F(Entry_List, SortingByANumberColumnGoesByTheNumbersAndTheDirectionCarriesOver)
{
    AddEntries({{5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 49}, {1, 2, 3, 4, 5, 6}, {10, 20, 30, 40, 41, 42}});
    list->Reset_Rows();
    list->ListView1ColumnClick(1);
    // 1 2 3 4 5 6 sorts before 1 2 3 4 5 49 because the numbers are compared as numbers, and 6 is
    // less than 49.
    EXPECT_EQ(column(0), (QStringList{"3", "2", "1", "4"}));
    list->ListView1ColumnClick(0); // a new column keeps ascending; Seq. ascending is natural
    list->ListView1ColumnClick(0);
    EXPECT_EQ(column(0), (QStringList{"4", "3", "2", "1"}));
    list->ListView1ColumnClick(1); // descending carries over to the set column
    // Descending by numbers puts 10 20 30 40 41 42 (Seq 4) first and 1 2 3 4 5 6 (Seq 3) last.
    EXPECT_EQ(column(0), (QStringList{"4", "1", "2", "3"}));
}

TEST_F(Entry_List, DeletingEntriesTwoAndFiveOfTenInASortedListKeepsTheSort)
{
    tenEntries();
    list->ListView1ColumnClick(1);
    // Ascending by numbers gives Seq 10, 9 … 1, so entry 10, which starts with 1, comes first.
    ASSERT_EQ(column(0).first(), QStringLiteral("10"));
    // Rows showing "Seq." 2 and 5 (display rows 8 and 5).
    selectDisplayRows({8, 5});
    ASSERT_EQ(column(0)[8], QStringLiteral("2"));
    ASSERT_EQ(column(0)[5], QStringLiteral("5"));
    std::vector<int32_t> entries = list->Selected_Entries();
    // The list is told which entries will go before the database removes them, so it can keep its
    // sort over the changed rows.
    list->Expect_Removal(entries);
    EXPECT_EQ(protocols->DeleteSelectedEntries(entries), 2);
    list->Reset_Rows();

    ASSERT_EQ(model->rowCount(), 8);
    EXPECT_EQ(list->Sort_Column(), 1);
    // Seq numbers are recounted after the delete. The sort still runs by the number column, so the
    // eight rows show 8 down to 1.
    EXPECT_EQ(column(0), (QStringList{"8", "7", "6", "5", "4", "3", "2", "1"}));
    // The survivors in their old relative order: old 1, 3, 4, 6, 7, 8, 9, 10.
    std::vector<int> first;
    for (int e = 0; e < 8; ++e)
        first.push_back(NumbersOf(e)[0]);
    EXPECT_EQ(first, (std::vector<int>{10, 8, 7, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(protocols->Modified());
}

TEST_F(Entry_List, ApplySortRewritesTheDatabaseInDisplayOrderAndLeavesModifiedAlone)
{
    tenEntries();
    protocols->Set_Modified(false);
    list->ListView1ColumnClick(1);
    list->ApplySort1Click();
    EXPECT_TRUE(list->Is_Natural_Order());
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    for (int e = 0; e < 10; ++e)
        EXPECT_EQ(NumbersOf(e)[0], e + 1);
    // Entry 0 now ends in 34, which was old entry 10, so whole entries moved rather than only
    // their first numbers.
    EXPECT_EQ(NumbersOf(0)[5], 34) << "whole entries moved, not only their first numbers";
    // Reordering the stored entries leaves the modified flag as it was.
    EXPECT_FALSE(protocols->Modified());
}

TEST_F(Entry_List, ThePopupOffersApplySortOnlyWhileSortedAndHtmlOnlyWithItsTemplate)
{
    // The menu is updated when aboutToShow is sent, so calling it here runs the same enabling
    // code.
    list->PopupMenu1->aboutToShow();
    EXPECT_FALSE(list->SelectAll1->isEnabled());
    EXPECT_FALSE(list->ApplySort1->isVisible());
    EXPECT_FALSE(list->SavetoHTMLFile2->isEnabled());
    tenEntries();
    list->ListView1ColumnClick(1);
    list->PopupMenu1->aboutToShow();
    EXPECT_TRUE(list->SelectAll1->isEnabled());
    EXPECT_TRUE(list->ApplySort1->isVisible());
    EXPECT_TRUE(list->ApplySort1->isEnabled());
    // The HTML command stays off until its template exists in templateFolder.
    EXPECT_FALSE(list->SavetoHTMLFile2->isEnabled()) << "no template yet";
    EXPECT_FALSE(list->SendTo1->menuAction()->isEnabled());
}

TEST_F(Entry_List, CsvExportWritesEveryEntryInStoredOrderWhateverTheSort)
{
    tenEntries();
    list->ListView1ColumnClick(1);
    const std::string path = Path("out.csv");
    // The export follows the stored order, not the sort set just before it.
    ASSERT_TRUE(list->Export_Csv(QString::fromStdString(path)));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end in CRLF. Eleven lines are one header plus ten entries.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11);
    const QString title = qov_text::FromShort(W().Number_Sets[0].Title);
    // The header texts are quoted and separated by semicolons. The number columns are named after
    // the set title with the suffixes _1 to _6.
    EXPECT_EQ(lines[0], QStringLiteral("\"Seq.\";\"%1_1\";\"%1_2\";\"%1_3\";\"%1_4\";\"%1_5\";\"%1_6\"").arg(title));
    // The Seq value is quoted but the numbers are not. Numbers keep their two-digit form, as in 01
    // on entry 10's line.
    EXPECT_EQ(lines[1], QStringLiteral("\"1\";10;20;21;22;23;25"));
    EXPECT_EQ(lines[10], QStringLiteral("\"10\";01;20;21;22;23;34"));
}

TEST_F(Entry_List, HtmlTagsListEveryRowInDisplayOrderAndRefuseALevelThatIsNoNumber)
{
    // The file name holds < and >, so the test can check that names are escaped in the output.
    AddEntries({{5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6}}, "a<b>.qd5");
    list->Reset_Rows();
    list->ListView1ColumnClick(1);
    ASSERT_TRUE(QDir().mkpath(templateFolder));
    const QString tmpl = templateFolder + "/Tessaly_List.html";
    QFile out(tmpl);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("<#Lotto_DBase_Caption>|<#DBase_Numbers_Caption Level=2>|<#dbase_seq>|<#DBase_Numbers>|"
              "<#DBase_Numbers Level=0>|<#DBase_File_Name>");
    out.close();
    const QString html = QString::fromStdString(Path("out.html"));
    ASSERT_TRUE(list->SaveHtmlFile(tmpl, html));
    QFile result(html);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // Rows follow the display order, so Seq 2 comes before Seq 1. Each row's value ends in <BR>,
    // and file names come out as &lt; and &gt;.
    EXPECT_EQ(QString::fromUtf8(result.readAll()),
              QStringLiteral("Six Of 49||2<BR>1<BR>|01 - 02 - 03 - 04 - 05 - 06<BR>05 - 06 - 07 - 08 - 09 - 10<BR>|"
                             "<BR>|a&lt;b&gt;.qd5<BR>a&lt;b&gt;.qd5<BR>"));

    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("<#DBase_Numbers Level=x>");
    out.close();
    // A Level value that is not a number makes SaveHtmlFile return false.
    EXPECT_FALSE(list->SaveHtmlFile(tmpl, html));
}

// ---------------------------------------------------------------- the rules

struct Rule_Case {
    const char* Name;
    qov_userdb::UDBase_Command_Inputs In;
    // The states Command_States should give, in the same order as the table header below.
    bool Add, Apply, Delete, Save, Save_As, Export_Csv, Save_Html, Reopen;
    // These default to false, so the first table rows, without the plays and analysis windows,
    // leave them out.
    bool Plays = false, Decoder = false, Summary = false;
};

class Command_Rules : public ::testing::TestWithParam<Rule_Case> {};

TEST_P(Command_Rules, EnableExactlyTheCommandsTheStateAllows)
{
    const Rule_Case& c = GetParam();
    // The table fixes these rules. Add needs complete cards, Apply needs them and a selection, and
    // Delete needs a selection. Save needs the modified flag and either rows or a file. Save As,
    // CSV and HTML need rows or a file, and HTML also needs its template. Reopen needs a filled
    // slot. Plays need a selection and Plays_Available. Decoder and summary need
    // Windows_Available.
    const qov_userdb::UDBase_Command_States s = qov_userdb::Command_States(c.In);
    EXPECT_EQ(s.Add, c.Add);
    EXPECT_EQ(s.Apply, c.Apply);
    EXPECT_EQ(s.Delete, c.Delete);
    EXPECT_EQ(s.Save, c.Save);
    EXPECT_EQ(s.Save_As, c.Save_As);
    EXPECT_EQ(s.Export_Csv, c.Export_Csv);
    EXPECT_EQ(s.Save_Html, c.Save_Html);
    EXPECT_EQ(s.Reopen, c.Reopen);
    EXPECT_EQ(s.Plays, c.Plays);
    EXPECT_EQ(s.Decoder, c.Decoder);
    EXPECT_EQ(s.Statistics_Summary, c.Summary);
}

// The parameters come in the same order as the table's column comments, so each row reads straight
// across.
qov_userdb::UDBase_Command_Inputs in(bool complete, int selected, int rows, bool file, bool modified, bool html,
                                     int reopen)
{
    qov_userdb::UDBase_Command_Inputs i;
    i.Cards_Complete = complete;
    i.Selected_Rows = selected;
    i.List_Rows = rows;
    i.Current_File = file;
    i.Modified = modified;
    i.Template_Exists = html;
    i.Reopen_Filled = reopen;
    return i;
}

// The same in a module that has the plays and the analysis windows.
qov_userdb::UDBase_Command_Inputs editor(qov_userdb::UDBase_Command_Inputs i)
{
    i.Plays_Available = true;
    i.Windows_Available = true;
    return i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Command_Rules, ::testing::Values(
    //                                     complete sel rows file  mod   html reopen   Add    Apply  Del    Save   SaveAs Csv    Html   Reopen
    Rule_Case{"EmptyStart",           in(false, 0, 0,  false, false, true, 0),  false, false, false, false, false, false, false, false},
    Rule_Case{"CardsComplete",        in(true,  0, 0,  false, false, true, 0),  true,  false, false, false, false, false, false, false},
    Rule_Case{"RowSelectedCardsShort",in(false, 1, 5,  false, true,  true, 0),  false, false, true,  true,  true,  true,  true,  false},
    Rule_Case{"RowSelectedComplete",  in(true,  2, 5,  false, true,  false,1),  true,  true,  true,  true,  true,  true,  false, true},
    Rule_Case{"SavedFileUnmodified",  in(false, 0, 5,  true,  false, true, 1),  false, false, false, false, true,  true,  true,  true},
    Rule_Case{"EmptiedButHasFile",    in(false, 0, 0,  true,  true,  true, 2),  false, false, false, true,  true,  true,  true,  true},
    //                                                                                                                                    Plays  Decoder Summary
    Rule_Case{"EditorEmptyStart",     editor(in(false, 0, 0,  false, false, true, 0)), false, false, false, false, false, false, false, false, false, true, true},
    Rule_Case{"EditorRowsNoSelection",editor(in(true,  0, 5,  false, true,  true, 0)), true,  false, false, true,  true,  true,  true,  false, false, true, true},
    Rule_Case{"EditorOneRowSelected", editor(in(false, 1, 5,  true,  false, false,1)), false, false, true,  false, true,  true,  false, true,  true,  true, true},
    Rule_Case{"EditorManySelected",   editor(in(true,  3, 5,  true,  true,  true, 1)), true,  true,  true,  true,  true,  true,  true,  true,  true,  true, true},
    Rule_Case{"PlaysWithoutWindows",  [] { auto i = in(false, 2, 5, false, true, true, 0); i.Plays_Available = true; return i; }(),
                                                                                     false, false, true,  true,  true,  true,  true,  false, true,  false, false}),
    [](const ::testing::TestParamInfo<Rule_Case>& info) { return std::string(info.param.Name); });
// clang-format on

// The wheel modules' own conditions go through the same rule: adding needs
// complete cards and the module's leave, tool button 5 something to work on
// and no run of its own under way.
TEST(Command_Buttons, TheModulesConditionsEnableAddAndTheFifthButton)
{
    struct Case {
        const char* name;
        bool complete, addAllowed, ready, running;
        int selected;
        bool add, apply, quickPick;
    };
    const Case cases[] = {
        {"editor", true, true, true, false, 1, true, true, true},
        {"no wheel applied", false, true, false, false, 0, false, false, false},
        {"wheel too large for the list", true, false, true, false, 1, false, false, true},
        {"pick under way", true, true, true, true, 0, true, false, false},
        {"cards short, wheel ready", false, true, true, false, 2, false, false, true},
    };
    // Set_Inputs takes a callback that reads now by reference, so each UpdateCommandButtons call
    // sees whatever now holds at that moment.
    qov_userdb::TMainFrame_UDBase_Buttons buttons;
    qov_userdb::UDBase_Command_Inputs now;
    buttons.Set_Inputs([&now] { return now; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = in(c.complete, c.selected, 5, false, false, false, 0);
        // Add also needs the module's leave. The "wheel too large" case keeps complete cards and
        // still gets Add switched off.
        now.Add_Allowed = c.addAllowed;
        now.Quick_Pick_Ready = c.ready;
        now.Quick_Pick_Running = c.running;
        const qov_userdb::UDBase_Command_States s = qov_userdb::Command_States(now);
        EXPECT_EQ(s.Add, c.add);
        EXPECT_EQ(s.Apply, c.apply);
        EXPECT_EQ(s.Quick_Pick, c.quickPick);
        buttons.UpdateCommandButtons();
        EXPECT_EQ(buttons.Buttons[1]->isEnabled(), c.add);
        EXPECT_EQ(buttons.Buttons[2]->isEnabled(), c.apply);
        // Button 3 depends on the selection alone.
        EXPECT_EQ(buttons.Buttons[3]->isEnabled(), c.selected > 0);
        EXPECT_EQ(buttons.Buttons[4]->isEnabled(), c.quickPick);
        // Quick Pick follows readiness and whether a run is under way, not the cards. The "cards
        // short" case still allows it.
        EXPECT_EQ(buttons.Quick_Pick->isEnabled(), c.quickPick);
    }
}

TEST(Command_Buttons, TheToolBarFollowsTheRulesAndDelReachesItsActionWhenDisabled)
{
    qov_userdb::TMainFrame_UDBase_Buttons buttons;
    qov_userdb::UDBase_Command_Inputs now;
    buttons.Set_Inputs([&now] { return now; });
    int deletes = 0;
    QObject::connect(&buttons, &qov_userdb::TMainFrame_UDBase_Buttons::Delete_Requested, [&deletes] { ++deletes; });
    // The inputs are still default here, and only the first button is enabled.
    buttons.UpdateCommandButtons();
    EXPECT_TRUE(buttons.Buttons[0]->isEnabled());
    EXPECT_FALSE(buttons.Buttons[1]->isEnabled());
    EXPECT_FALSE(buttons.Buttons[3]->isEnabled());
    // The delete action is triggered while button 3 is disabled. The count shows that
    // Delete_Requested still fires, which leaves checking the selection to the action's handler.
    buttons.Delete_DBase_Entry->trigger();
    EXPECT_EQ(deletes, 1) << "the action checks the selection itself";
    now = in(true, 1, 3, false, true, false, 0);
    buttons.UpdateCommandButtons();
    EXPECT_TRUE(buttons.Buttons[1]->isEnabled());
    EXPECT_TRUE(buttons.Buttons[2]->isEnabled());
    EXPECT_TRUE(buttons.Buttons[3]->isEnabled());
    buttons.FileMenuOpening();
    EXPECT_TRUE(buttons.Save_QD5_DBase->isEnabled());
    // No template exists in these inputs, so the HTML save is disabled while Save is enabled.
    EXPECT_FALSE(buttons.SaveToHTMLFile1->isEnabled());
    buttons.PlayMenuOpening();
    // Plays_Available is false here, so the first play is disabled.
    EXPECT_FALSE(buttons.Plays[0]->isEnabled());
    EXPECT_FALSE(buttons.Plays[1]->isVisible()) << "the inverse plays are hidden";
    EXPECT_EQ(buttons.Delete_DBase_Entry->shortcut(), QKeySequence(Qt::Key_Delete));
}

TEST(Command_Buttons, ReopenItemsShowNamesInSlotOrderAndMarkMissingFiles)
{
    qov_userdb::TMainFrame_UDBase_Buttons buttons;
    const std::string there = qov_test::TempPath("reopen_there.qd5");
    WriteBytes(there, {1, 2, 3});
    qov_userdb::Reopen_List reopen;
    reopen.Add("/nowhere/gone.qd5", false, -1);
    reopen.Add(there, false, -1);
    // The rule decides which names count as existing. Only the file written above passes it.
    buttons.Set_Reopen_Rule([&](const std::string& f) { return f == there; });
    buttons.RefreshReopenMenu(reopen);
    EXPECT_TRUE(buttons.Reopen1->menuAction()->isEnabled());
    // The item text is the file name without its folder. The most recently added name is in slot
    // 0, which is Fast[0].
    EXPECT_EQ(buttons.Fast[0]->text(), QStringLiteral("reopen_there.qd5"));
    EXPECT_TRUE(buttons.Fast[0]->isEnabled());
    EXPECT_TRUE(buttons.Fast[0]->icon().isNull());
    EXPECT_EQ(buttons.Fast[1]->text(), QStringLiteral("gone.qd5"));
    EXPECT_FALSE(buttons.Fast[1]->isEnabled());
    EXPECT_FALSE(buttons.Fast[1]->icon().isNull()) << "the missing-file picture";
    // Only two slots are filled, so the third item is hidden.
    EXPECT_FALSE(buttons.Fast[2]->isVisible());
}

} // namespace

TEST(Command_Buttons, EachCommandTellsTheOwnerItsOwnRequest)
{
    using B = qov_userdb::TMainFrame_UDBase_Buttons;
    struct Command_Case {
        const char* Action;
        void (B::*Request)();
    };
    const Command_Case cases[] = {
        {"Add_DBase_Entry", &B::Add_Requested},
        {"Clear_Selected_Numbers", &B::Clear_Requested},
        {"Apply_DBase_Entry_Changes", &B::Apply_Requested},
        {"Delete_DBase_Entry", &B::Delete_Requested},
        {"Quick_Pick", &B::Quick_Pick_Requested},
        {"New_QD5_File", &B::New_Requested},
        {"Load_QD5_DBase", &B::Load_Requested},
        {"Save_QD5_DBase", &B::Save_Requested},
        {"Save_QD5_DBase_As", &B::Save_As_Requested},
        {"SaveToHTMLFile1", &B::Save_Html_Requested},
        {"Exporttocsv1", &B::Export_Csv_Requested},
        {"MatrixDecoder1", &B::Decoder_Requested},
        {"StatisticsSummary1", &B::Statistics_Summary_Requested},
    };
    B buttons;
    // heard[i] counts the signals heard for case i.
    std::vector<int> heard(std::size(cases), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        QObject::connect(&buttons, cases[i].Request, [&heard, i] { ++heard[i]; });
    std::vector<std::pair<bool, int>> plays;
    QObject::connect(&buttons, &B::Play_Requested,
                     [&plays](bool Inverse, int Mode) { plays.emplace_back(Inverse, Mode); });
    std::vector<int> reopened;
    QObject::connect(&buttons, &B::Reopen_Requested, [&reopened](int K) { reopened.push_back(K); });

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Action);
        // Actions are found by object name, so renaming one breaks this lookup and the assertion
        // below.
        auto* action = buttons.findChild<QAction*>(QString::fromLatin1(cases[i].Action));
        ASSERT_NE(action, nullptr);
        // Each action is enabled first, so the trigger is not lost to a disabled state.
        action->setEnabled(true);
        action->trigger();
        // Every earlier action has already fired once. After step i exactly the first i + 1
        // counters are 1.
        std::vector<int> expected(std::size(cases), 0);
        for (std::size_t j = 0; j <= i; ++j)
            expected[j] = 1;
        EXPECT_EQ(heard, expected) << "one request, and only its own";
    }
    for (QAction* play : buttons.Plays) {
        play->setEnabled(true);
        play->trigger();
    }
    // The six play actions give modes 1 to 3, each as a normal play and then an inverse one.
    EXPECT_EQ(plays, (std::vector<std::pair<bool, int>>{{false, 1}, {true, 1}, {false, 2}, {true, 2}, {false, 3},
                                                        {true, 3}}));
    buttons.Fast[2]->trigger();
    buttons.Fast[0]->trigger();
    // Reopen_Requested carries the item's slot index, and the requests arrive in trigger order.
    EXPECT_EQ(reopened, (std::vector<int>{2, 0}));
}
