// Vintrel opened in a real host on the sample game (6 of 49 and a separately
// drawn 1 of 10), driven through its cards, tool buttons and menus.
#include "tests/host/host_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/selected_rows.h"
#include "framework/ui/qt_text.h"
#include "generators/sample_db/sample_db.h"
#include "framework/user_dbase.h"
#include "platform/qov_shell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <vector>

using namespace host_test;

namespace {

// Each test starts with the Vintrel window already open in a started host: the sample game saved
// as default.qvx and the Vintrel module as the only listed module. On its cards a click marks how
// many numbers of that set the wheel covers, not a number to play.
class Vintrel : public HostFixture {
protected:
    // The game file and the module list are written before Start so both are in place when the
    // host starts; a failed assertion here stops the test before any window helper is used.
    void SetUp() override
    {
        HostFixture::SetUp();
        qov_sample::MakeSampleDatabase(game_, 5);
        game_.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(game_.SaveToFile(location));
        folder_.Write_Module_List({addModule(VINTREL_MODULE, "Vintrel")});
        Start();
        // With one module listed, the menu has one entry and index 0 is the generator.
        ASSERT_EQ(plugins()->Menu_List().Length(), 1);
        manager()->Run_Entry(plugins()->Menu_List()[0]);
        pump();
        ASSERT_NE(window(), nullptr) << "the Plugins menu opens the generator";
    }

    QOV_Plugin_Data_Framework* entry() { return entryOf(plugins()->Menu_List(), 0); }
    // This gives null while the entry is missing, but the helpers below dereference window()
    // unchecked, so they rely on SetUp having passed.
    QWidget* window() { return entry() ? qov_platform::WidgetOf(entry()->Window) : nullptr; }
    // Tool buttons are found by object name: button(2) looks up "ToolButton2", button(5)
    // "ToolButton5".
    QToolButton* button(int i) { return window()->findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(i)); }
    QAction* action(const char* name) { return window()->findChild<QAction*>(QString::fromLatin1(name)); }
    QTableView* view() { return window()->findChild<QTableView*>(QStringLiteral("ListView1")); }
    QLabel* label(const char* name) { return window()->findChild<QLabel*>(QString::fromLatin1(name)); }

    QWidget* card(int s)
    {
        QWidget* frame = window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Selections"));
        // The cards are the frame's direct children in set order: 0 is the main set, 1 the bonus
        // set; s must be below their count.
        return frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(s);
    }
    // Clicks number n on card s (cells of 18 pixels, row by row from 1).
    void mark(int s, int n)
    {
        // Cells are 18 pixels square and the click lands 8 pixels into the cell. With 7 columns, n
        // = 8 gives column (7 % 7) = 0 and row 7 / 7 = 1, so the click is at (8, 26). Clicking a
        // marked cell again unmarks it, as the count test relies on.
        const int columns = game_.User_Number_Sets[s].Grid.Columns.Count;
        QTest::mouseClick(card(s), Qt::LeftButton, {},
                          QPoint(((n - 1) % columns) * 18 + 8, ((n - 1) / columns) * 18 + 8));
        pump();
    }
    void play(int main, int bonus)
    {
        // A wheel of main numbers from the first set combined with bonus numbers from the second.
        mark(0, main);
        mark(1, bonus);
    }

    QStringList column(QTableView* v, int c)
    {
        QStringList out;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            out << v->model()->index(r, c).data().toString();
        return out;
    }

    TQOV_Lotto game_;
};

TEST_F(Vintrel, CountsSizesAndTheListLimitFollowTheCards)
{
    // Label4 is the combination count and Label6 the size of the wheel file it would make.
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Lotto Orbels Generator"));
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_FALSE(button(3)->isVisible()) << "no apply button in the generator";
    EXPECT_EQ(label("Label4")->text(), QStringLiteral("0"));

    // Five is below the six the set draws, so no combination exists and the count stays 0.
    mark(0, 5); // fewer than the six the set draws
    mark(1, 3);
    EXPECT_EQ(label("Label4")->text(), QStringLiteral("0"));
    EXPECT_EQ(label("Label6")->text(), QStringLiteral("0 Bytes"));
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_FALSE(button(5)->isEnabled());

    mark(0, 5); // unmark, then play eight
    mark(0, 8);
    // C(8,6) × C(3,1) = 28 × 3 = 84 combinations; the size label shows 84 × 39 = 3,276 bytes.
    EXPECT_EQ(label("Label4")->text(), QStringLiteral("84"));
    EXPECT_EQ(label("Label6")->text(), QStringLiteral("3,276 Bytes (3 KB)"));
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_TRUE(button(5)->isEnabled());
    mark(0, 9); // a second mark in a set is refused
    EXPECT_EQ(label("Label4")->text(), QStringLiteral("84"));

    struct Case {
        int main, bonus;
        const char* count;
        bool into_list;
        bool count_red;
    };
    // C(15,6) = 5,005 still fits the list, while C(16,6) = 8,008 is over its limit: Generate turns
    // off and the count turns bold. C(6,6) = 1 is the smallest wheel.
    const Case cases[] = {{15, 1, "5,005", true, false}, {16, 1, "8,008", false, true}, {6, 1, "1", true, false}};
    for (const Case& c : cases) {
        // Clearing both cards first keeps each case from toggling the previous case's marks.
        button(6)->click(); // Clear Card/Selections
        pump();
        play(c.main, c.bonus);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(label("Label4")->text(), QString::fromLatin1(c.count));
        EXPECT_EQ(button(2)->isEnabled(), c.into_list);
        EXPECT_TRUE(button(5)->isEnabled()) << "the text file has no limit";
        EXPECT_EQ(label("Label4")->font().bold(), c.count_red);
    }
}

TEST_F(Vintrel, GeneratesIntoTheListAndSavesAWheelFileTheEditorReads)
{
    play(8, 3);
    button(2)->click();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 84);
    // Row 0 is the lowest main combination with bonus 01; row 83 ends on 03 - 08 with bonus 03.
    EXPECT_EQ(view()->model()->index(0, 1).data().toString(), QStringLiteral("01 - 02 - 03 - 04 - 05 - 06"));
    EXPECT_EQ(view()->model()->index(0, 2).data().toString(), QStringLiteral("01"));
    EXPECT_EQ(view()->model()->index(83, 1).data().toString(), QStringLiteral("03 - 04 - 05 - 06 - 07 - 08"));
    EXPECT_EQ(view()->model()->index(83, 2).data().toString(), QStringLiteral("03"));

    const std::string path = folder_.File("wheel_8_3.qvw");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
    QMenu* fileMenu = window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Buttons"))
                          ->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    // Ctrl+S works at once: the rules ran when the entries came.
    EXPECT_TRUE(action("Save_QD5_DBase")->isEnabled()) << "enabled before the menu ever opened";
    // Emitting aboutToShow runs the menu's enabling rules without showing the menu.
    emit fileMenu->aboutToShow(); // the menu's rules, as when it opens
    ASSERT_TRUE(action("Save_QD5_DBase")->isEnabled());
    action("Save_QD5_DBase")->trigger();
    pump();
    // After a save the file label names the saved wheel file.
    EXPECT_EQ(label("File_Label")->text(), QString::fromStdString(path));

    std::string location;
    TQOV_User_Lotto_DBase back(folder_.File("Databases/default.qvx"), location);
    // Reading the file back through the game's user database shows the wheel is stored in the
    // entry-file form.
    ASSERT_TRUE(back.LoadFromFile(false, path, location));
    ASSERT_EQ(back.Entries.Length(), 84);
    EXPECT_EQ(back.Entries[0].Numbers[0][5], 6);
    EXPECT_EQ(back.Entries[83].Numbers[0][0], 3);
    EXPECT_EQ(back.Entries[83].Numbers[1][0], 3);

    // Generating again appends the wheel once more.
    button(2)->click();
    pump();
    EXPECT_EQ(view()->model()->rowCount(), 168);
}

TEST_F(Vintrel, GenerateToFileWritesTheListing)
{
    play(7, 2);
    const std::string path = folder_.File("wheel.txt");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
    button(5)->click();
    pump();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // C(7,6) × C(2,1) = 14 lines. Each ends in "\r\n", so splitting on '\n' gives 15 parts with an
    // empty last one.
    ASSERT_EQ(lines.size(), 7 * 2 + 1); // the last break leaves an empty tail
    // The '\r' stays on each part because only '\n' was split on.
    EXPECT_EQ(lines[0], QByteArray("01 - 02 - 03 - 04 - 05 - 06   ::   01\r"));
    EXPECT_EQ(view()->model()->rowCount(), 0) << "the list is not touched";
}

// On a disk that takes no more, the wheel file and the listing say why in the
// user's message, and the old files stay.
TEST_F(Vintrel, AFailedSaveOrListingSaysWhyTheSystemRefusedIt)
{
    play(8, 3);
    button(2)->click();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 84);
    {
        QFile old(QString::fromStdString(folder_.File("listing.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old listing");
    }
    const std::string wheel = folder_.File("wheel.qvw");
    answers_.Clear();
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(wheel));
    // Answers are consumed in the order the dialogs appear: the save path, OK for its error, the
    // listing path, and Yes to replace the existing listing.
    answers_.Queue(QStringLiteral("&OK"));
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(folder_.File("listing.txt")));
    answers_.Queue(QStringLiteral("&Yes")); // it exists: replace it
    {
        // The size limit lasts only for this block, so the checks after it run without it.
        const qov_test::File_Size_Limit limit(200); // a few lines of either
        action("Save_QD5_DBase_As")->trigger();
        pump();
        button(5)->click();
        pump();
    }
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while saving QD5 File: ") + QString::fromStdString(wheel) +
                             QStringLiteral(" File too large")));
    EXPECT_TRUE(
        answers_.Saw(QStringLiteral("Error while generating/saving Lotto Combinations to file. File too large")));
    // A save that fails part way leaves no wheel file behind, and the listing keeps its old text.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(wheel)));
    EXPECT_EQ(folder_.Read_Text("listing.txt"), "old listing");
}

// The busy cursor is up while a wheel is made and gone after it, also after
// a failed write, whose message shows the normal cursor; Delete follows the
// entry list's selection through the one enabling rule.
TEST_F(Vintrel, TheBusyCursorLastsAsLongAsTheGenerationAndDeleteFollowsTheSelection)
{
    play(8, 3);
    auto* bar = window()->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    std::vector<bool> busy;
    // Each progress step records whether the busy cursor is up at that moment.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] { busy.push_back(qov_platform::IsBusyCursor()); });
    button(2)->click();
    pump();
    ASSERT_EQ(view()->model()->rowCount(), 84);
    ASSERT_FALSE(busy.empty());
    EXPECT_EQ(std::count(busy.begin(), busy.end(), false), 0) << "busy while the wheel is made";
    // A cursor override left on the stack would keep the busy cursor after generation.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "nothing left on the cursor stack";

    EXPECT_FALSE(button(4)->isEnabled());
    view()->selectRow(2);
    pump();
    EXPECT_TRUE(button(4)->isEnabled());
    // Row 5 is added while row 2 stays selected, as the next check expects.
    Select_View_Rows(view(), {5}, true);
    pump();
    EXPECT_TRUE(button(4)->isEnabled()) << "two rows selected";
    view()->clearSelection();
    pump();
    EXPECT_FALSE(button(4)->isEnabled());

    // A listing into a folder that does not exist fails inside the command.
    struct Cursor_At_Pages : QObject {
        std::vector<bool> Busy;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                Busy.push_back(qov_platform::IsBusyCursor());
            return false;
        }
    } pages;
    // Qt calls application event filters in reverse order of installation, so this one runs before
    // the answerer closes the window.
    qApp->installEventFilter(&pages); // after the answerer: sees each window first
    // A path inside a missing folder makes the listing's write fail inside the generate command.
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(folder_.File("no/such/folder/wheel.txt")));
    button(5)->click();
    pump();
    qApp->removeEventFilter(&pages);
    EXPECT_TRUE(answers_.Saw(
        QStringLiteral("Error while generating/saving Lotto Combinations to file. No such file or directory")));
    EXPECT_EQ(std::count(pages.Busy.begin(), pages.Busy.end(), true), 0) << "every page with the normal cursor";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Vintrel, VisualisationShowsEveryPositionOfASixOfTenWheel)
{
    play(10, 1);
    button(2)->click();
    pump();
    // C(10,6) × C(1,1) = 210 rows.
    ASSERT_EQ(view()->model()->rowCount(), 210);
    action("Visualize1")->trigger();
    pump();
    QWidget* visual = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TQOV_Visual_Orbel_Page"))
            visual = w;
    ASSERT_NE(visual, nullptr);
    EXPECT_TRUE(visual->isVisible());
    EXPECT_EQ(visual->windowTitle(), QStringLiteral("QOV Orbel Visualized"));
    auto* tabs = visual->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    EXPECT_TRUE(tabs->isTabVisible(1)) << "the bonus set is drawn separately";
    QTableView* grid = tabs->widget(0)->findChild<QTableView*>(QStringLiteral("ListView1"));
    QAbstractItemModel* m = grid->model();
    // Three fixed columns and one per number 1..10 of the main set.
    ASSERT_EQ(m->columnCount(), 3 + 10);
    QStringList captions;
    for (int c = 3; c < m->columnCount(); ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
    ASSERT_EQ(m->rowCount(), 210);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("1")) << "matrix ID of 1..6";
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("01 - 02 - 03 - 04 - 05 - 06"));
    EXPECT_EQ(m->index(209, 2).data().toString(), QStringLiteral("05 - 06 - 07 - 08 - 09 - 10"));

    // Deleting lines in the list shows at once in the open window.
    view()->selectRow(0);
    pump();
    // Yes answers the confirmation that Delete asks for.
    answers_.Queue(QStringLiteral("&Yes"));
    action("Delete_DBase_Entry")->trigger();
    pump();
    // The open visualisation drops the deleted row at once, with no refresh step.
    EXPECT_EQ(m->rowCount(), 209);
}

} // namespace
