// Orbels opened in a real host on the sample game (6 of 49 and a separately
// drawn 1 of 10): wheel files added to its list, applied to the player's picks
// and refused when damaged; the per-database wheel list in its settings.
#include "tests/support/paint_watch.h"
#include "tests/host/host_fixture.h"
#include "platform/qov_ini.h"
#include "framework/ui/qt_text.h"
#include "generators/sample_db/sample_db.h"
#include "framework/user_dbase.h"
#include "modules/wheels/engine/wheel_generator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>

using namespace host_test;

namespace {

class Orbels : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        qov_sample::MakeSampleDatabase(game_, 5);
        game_.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(game_.SaveToFile(location));
        module_ = addModule(ORBELS_MODULE, "Orbels");
        folder_.Write_Module_List({module_});
    }

    void Open()
    {
        Start();
        cwdBefore_ = QDir::currentPath();
        ASSERT_EQ(plugins()->Menu_List().Length(), 1);
        manager()->Run_Entry(plugins()->Menu_List()[0]);
        pump();
        ASSERT_NE(window(), nullptr) << "the Plugins menu opens the wheel plug-in";
    }

    std::string wheelList() const { return folder_.File("modules/Orbels/Lotto_Orbels.ini"); }
    std::string section() const { return "Q.O.V Orbel Entries :: default.qvx :: " + game_.Title.Str(); }

    // A full wheel of the sample game for `main` numbers in the first set and
    // `bonus` in the second, saved as the generator saves it.
    std::string writeWheel(const std::string& name, int main, int bonus, void (*damage)(TQOV_User_DBase&) = nullptr)
    {
        std::string location;
        TQOV_User_Lotto_DBase wheel(game_.File_Name.Str(), location);
        const qov_wheel::WheelResult r = qov_wheel::GenerateWheelIntoDatabase(wheel, {main, bonus});
        EXPECT_EQ(r.Outcome, qov_wheel::WheelOutcome::Done);
        if (damage)
            damage(wheel);
        const std::string path = folder_.File(name);
        EXPECT_TRUE(wheel.SaveToFile(path, location));
        return path;
    }

    QOV_Plugin_Data_Framework* entry() { return entryOf(plugins()->Menu_List(), 0); }
    QWidget* window() { return entry() ? qov_platform::WidgetOf(entry()->Window) : nullptr; }
    QToolButton* button(int i) { return window()->findChild<QToolButton*>(QStringLiteral("ToolButton%1").arg(i)); }
    QAction* action(const char* name) { return window()->findChild<QAction*>(QString::fromLatin1(name)); }
    QTableView* entries() { return window()->findChild<QTableView*>(QStringLiteral("ListView1")); }
    QTreeWidget* wheels()
    {
        return window()->findChild<QWidget*>(QStringLiteral("Frame_Orbel_Wheels"))->findChild<QTreeWidget*>();
    }

    // The module on a one-set game of Lowest..Highest drawing Picks numbers on a
    // card of Columns x Rows, with an eight-number wheel listed and selected.
    void OpenWithEightWheel(int Lowest, int Highest, int Picks, int Columns, int Rows)
    {
        qov_sample::MakeSampleDatabase(game_, 0);
        for (auto* sets : {&game_.Main_Number_Sets, &game_.User_Number_Sets}) {
            Lotto_Numbers_Framework& set = (*sets)[0];
            set.Lowest_Value = Lowest;
            set.Highest_Value = Highest;
            set.Total_Selections = Picks;
            set.User_Selections = Picks;
            set.Grid.Columns.Count = Columns;
            set.Grid.Rows.Count = Rows;
        }
        game_.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(game_.SaveToFile(location));
        const std::string path = writeWheel("eight.qvw", 8, 1);
        Open();
        addWheel(path);
        ASSERT_EQ(wheels()->topLevelItemCount(), 1);
        selectWheel(0);
        ASSERT_TRUE(button(5)->isEnabled());
    }
    void addWheel(const std::string& path)
    {
        answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
        action("AddOrbels1")->trigger();
        pump();
    }
    void selectWheel(int row)
    {
        wheels()->setCurrentItem(wheels()->topLevelItem(row));
        pump();
    }

    QWidget* card(int s)
    {
        QWidget* frame = window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_Selections"));
        return frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(s);
    }
    void mark(int s, int n)
    {
        const int columns = game_.User_Number_Sets[s].Grid.Columns.Count;
        QTest::mouseClick(card(s), Qt::LeftButton, {},
                          QPoint(((n - 1) % columns) * 18 + 8, ((n - 1) / columns) * 18 + 8));
        pump();
    }

    // Whether the row carries the picture of a file that cannot be used.
    static bool marked(QTreeWidgetItem* item)
    {
        const QImage image = item->icon(0).pixmap(16, 16).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    }

    QString cell(int r, int c) { return entries()->model()->index(r, c).data().toString(); }

    TQOV_Lotto game_;
    std::string module_;
    QString cwdBefore_; // once the host has started
};

TEST_F(Orbels, AppliesAWheelOfEightNumbersToThePicks)
{
    const std::string path = writeWheel("eight.qvw", 8, 1);
    Open();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Lotto Orbels"));
    addWheel(path);
    ASSERT_EQ(wheels()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = wheels()->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("eight.qvw"));
    EXPECT_EQ(row->text(2), QStringLiteral("28"));
    EXPECT_EQ(row->text(3), QStringLiteral("8 %1 + 1 %2")
                                .arg(qov_text::FromShort(game_.User_Number_Sets[0].Title),
                                     qov_text::FromShort(game_.User_Number_Sets[1].Title)));
    EXPECT_EQ(row->text(4), QStringLiteral("28"));
    EXPECT_FALSE(marked(row));
    EXPECT_FALSE(button(2)->isEnabled()) << "no wheel applied yet";
    EXPECT_FALSE(button(5)->isEnabled());

    selectWheel(0);
    EXPECT_TRUE(button(5)->isEnabled()) << "random picks for the applied wheel";
    EXPECT_FALSE(button(2)->isEnabled()) << "no numbers marked";
    for (int n : {47, 3, 41, 9, 14, 38, 22, 31}) // in any order; the picks are ascending
        mark(0, n);
    mark(0, 5); // a ninth number is refused
    EXPECT_FALSE(button(2)->isEnabled());
    mark(1, 7);
    ASSERT_TRUE(button(2)->isEnabled());

    button(2)->click();
    pump();
    ASSERT_EQ(entries()->model()->rowCount(), 28);
    EXPECT_EQ(cell(0, 1), QStringLiteral("03 - 09 - 14 - 22 - 31 - 38"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("07"));
    EXPECT_EQ(cell(27, 1), QStringLiteral("14 - 22 - 31 - 38 - 41 - 47"));
    EXPECT_EQ(cell(27, 3), QStringLiteral("Orbel Generated"));
    EXPECT_TRUE(action("Save_QD5_DBase")->isEnabled()) << "Ctrl+S saves the generated entries at once";

    // The wheel, the cards and the picks stay: generating again appends.
    EXPECT_TRUE(button(2)->isEnabled());
    button(2)->click();
    pump();
    EXPECT_EQ(entries()->model()->rowCount(), 56);

    // Random picks fill the cards with exactly the numbers the wheel asks for.
    button(5)->click();
    pump();
    EXPECT_TRUE(button(2)->isEnabled());
    button(2)->click();
    pump();
    ASSERT_EQ(entries()->model()->rowCount(), 84);
    EXPECT_NE(cell(56, 1), QString());

    // Deselecting the wheel resets it and with it the required picks.
    wheels()->clearSelection();
    pump();
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_FALSE(button(5)->isEnabled());
}

// A game of 5 numbers from 5..40: random picks are numbers of its cards, so
// every press fills the cards and enables "Generate Numbers"; tool button 5
// is off while its pick runs; Delete follows the entry list's selection.
TEST_F(Orbels, RandomPicksOfAGameFromFiveToFortyEnableGenerate)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithEightWheel(5, 40, 5, 9, 4));
    for (int press = 0; press < 30; ++press) {
        SCOPED_TRACE(press);
        // The first painting after the press comes while the pick runs.
        int during = -1;
        {
            Paint_Watch watch(button(5), [&] {
                if (during < 0)
                    during = button(5)->isEnabled() ? 1 : 0;
            });
            button(5)->click();
        }
        pump();
        EXPECT_EQ(during, 0) << "painted off while the pick runs";
        EXPECT_TRUE(button(5)->isEnabled());
        ASSERT_TRUE(button(2)->isEnabled()) << "eight numbers of 5..40 on the cards";
    }
    EXPECT_FALSE(answers_.Saw(QStringLiteral("Unable to select"))) << "no refused pick";
    button(2)->click();
    pump();
    ASSERT_EQ(entries()->model()->rowCount(), 56) << "five of the eight picks, every way";
    for (int r = 0; r < 56; ++r) {
        const QStringList numbers = cell(r, 1).split(QStringLiteral(" - "));
        ASSERT_EQ(numbers.size(), 5);
        for (const QString& n : numbers) {
            EXPECT_GE(n.toInt(), 5) << cell(r, 1).toStdString();
            EXPECT_LE(n.toInt(), 40) << cell(r, 1).toStdString();
        }
    }
    EXPECT_FALSE(button(4)->isEnabled()) << "no entry selected";
    entries()->selectRow(3);
    pump();
    EXPECT_TRUE(button(4)->isEnabled());
    EXPECT_TRUE(button(2)->isEnabled());
    entries()->clearSelection();
    pump();
    EXPECT_FALSE(button(4)->isEnabled());
}

// A game of 3 numbers from 0..9: a pick holding 0 is marked on the card like
// any other, so every press fills the cards and "Generate Numbers" follows.
TEST_F(Orbels, RandomPicksOfAGameFromZeroStayOnTheCards)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithEightWheel(0, 9, 3, 10, 1));
    answers_.Clear();
    // Eight of ten numbers: 0 is among the picks four times in five.
    for (int press = 0; press < 30; ++press) {
        SCOPED_TRACE(press);
        button(5)->click();
        pump();
        ASSERT_TRUE(button(2)->isEnabled()) << "eight numbers of 0..9 on the cards";
    }
    EXPECT_TRUE(answers_.Dialogs().empty()) << "no box: every pick went on the cards";
    button(2)->click();
    pump();
    ASSERT_EQ(entries()->model()->rowCount(), 56) << "three of the eight picks, every way";
    for (int r = 0; r < 56; ++r)
        for (const QString& n : cell(r, 1).split(QStringLiteral(" - ")))
            EXPECT_LE(n.toInt(), 9) << cell(r, 1).toStdString();
}

TEST_F(Orbels, DamagedWheelsAreRefusedWithAMessage)
{
    struct Case {
        const char* name;
        void (*damage)(TQOV_User_DBase&);
    };
    const Case cases[] = {
        {"zero.qvw", [](TQOV_User_DBase& w) { w.Entries[3].Numbers[0][0] = 0; }},
        {"beyond.qvw", [](TQOV_User_DBase& w) { w.Entries[5].Numbers[1][0] = 11; }}, // the bonus set has 10
    };
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(writeWheel(c.name, 8, 1, c.damage));
    // A file cut short inside its entries.
    const std::string whole = writeWheel("whole.qvw", 8, 1);
    const std::string truncated = folder_.File("truncated.qvw");
    {
        std::ifstream in(whole, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() - 37);
    }
    Open();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        answers_.Clear();
        addWheel(path);
        EXPECT_TRUE(answers_.Saw(QStringLiteral("Damaged Orbel file(s)")));
    }
    answers_.Clear();
    addWheel(truncated);
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while loading database file(s):")));
    ASSERT_EQ(wheels()->topLevelItemCount(), 3) << "refused files stay in the list, not loaded";
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(wheels()->topLevelItem(r)->text(2), QStringLiteral("0"));
        EXPECT_TRUE(marked(wheels()->topLevelItem(r))) << "marked as unusable";
        selectWheel(r);
        EXPECT_FALSE(button(2)->isEnabled());
        EXPECT_FALSE(button(5)->isEnabled()) << "no random picks without a wheel";
    }
}

TEST_F(Orbels, AWheelDamagedAfterListingIsRefusedWhenApplied)
{
    const std::string path = writeWheel("changing.qvw", 8, 1);
    Open();
    addWheel(path);
    ASSERT_EQ(wheels()->topLevelItem(0)->text(2), QStringLiteral("28"));
    // Another program rewrites the file with a position 0 before it is applied.
    writeWheel("changing.qvw", 8, 1, [](TQOV_User_DBase& w) { w.Entries[0].Numbers[0][2] = 0; });
    answers_.Clear();
    selectWheel(0);
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Damaged Orbel file(s)")));
    EXPECT_EQ(wheels()->topLevelItem(0)->text(2), QStringLiteral("0"));
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_FALSE(button(5)->isEnabled());
    button(5)->click(); // a disabled button does nothing
    pump();
    EXPECT_EQ(entries()->model()->rowCount(), 0);
}

TEST_F(Orbels, RelativeWheelNamesAreFoundInTheProgramFolder)
{
    // The program file here is the test program: the wheel lies in a
    // sub-folder of its folder.
    QTemporaryDir sub(QCoreApplication::applicationDirPath() + QStringLiteral("/orbels_XXXXXX"));
    ASSERT_TRUE(sub.isValid());
    const std::string made = writeWheel("relative.qvw", 7, 1);
    const QString target = sub.path() + QStringLiteral("/relative.qvw");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(made), target));
    const std::string relative = ".\\" + QDir(sub.path()).dirName().toStdString() + "\\relative.qvw";
    {
        qov_platform::IniFile ini(wheelList());
        ini.WriteInteger(section(), "Orbels Total", 2);
        ini.WriteString(section(), "Orbel 1 :: FileName", relative);
        ini.WriteString(section(), "Orbel 2 :: FileName", folder_.File("missing.qvw"));
        // Another database's list is not this one's.
        ini.WriteInteger("Q.O.V Orbel Entries :: default.qvx :: Another Title", "Orbels Total", 1);
        ini.WriteString("Q.O.V Orbel Entries :: default.qvx :: Another Title", "Orbel 1 :: FileName", made);
        ASSERT_TRUE(ini.UpdateFile());
    }
    Open();
    EXPECT_EQ(QDir::currentPath(), cwdBefore_) << "the current folder is never changed";
    ASSERT_EQ(wheels()->topLevelItemCount(), 2);
    EXPECT_EQ(wheels()->topLevelItem(0)->text(1), QStringLiteral("relative.qvw"));
    EXPECT_EQ(wheels()->topLevelItem(0)->text(2), QStringLiteral("7"));
    EXPECT_EQ(wheels()->topLevelItem(1)->text(2), QStringLiteral("0")) << "a missing file is listed, not loaded";

    plugins()->UnloadPlugins();
    pump();
    const qov_platform::IniFile back(wheelList());
    EXPECT_EQ(back.ReadInteger(section(), "Orbels Total", 0), 2);
    EXPECT_EQ(back.ReadString(section(), "Orbel 1 :: FileName", ""), qov_text::ToPath(target))
        << "written back with its full path";
    EXPECT_EQ(back.ReadString(section(), "Orbel 2 :: FileName", ""), folder_.File("missing.qvw"));
    EXPECT_EQ(back.ReadInteger("Q.O.V Orbel Entries :: default.qvx :: Another Title", "Orbels Total", 0), 1);
}

// A huge "Orbels Total" costs no more than the names the list holds (it used
// to read two thousand million keys before the window showed); a gap makes
// no row, and the save numbers the rows without it.
TEST_F(Orbels, AHugeCountListsOnlyTheWheelsTheFileNames)
{
    const std::string made = writeWheel("far.qvw", 7, 1);
    {
        qov_platform::IniFile ini(wheelList());
        ini.WriteInteger(section(), "Orbels Total", 2147483647);
        ini.WriteString(section(), "Orbel 2000000000 :: FileName", made);
        ini.WriteString(section(), "Orbel 99999999999999999999 :: FileName", folder_.File("past.qvw"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    Open();
    ASSERT_EQ(wheels()->topLevelItemCount(), 1);
    EXPECT_EQ(wheels()->topLevelItem(0)->text(1), QStringLiteral("far.qvw"));

    plugins()->UnloadPlugins();
    pump();
    const qov_platform::IniFile back(wheelList());
    EXPECT_EQ(back.ReadInteger(section(), "Orbels Total", 0), 1);
    EXPECT_EQ(back.ReadString(section(), "Orbel 1 :: FileName", ""), made);
}

// A count past 32 bits (it used to read as 0): the wheels the list names are
// listed, and the close saves them under a count that reads again.
TEST_F(Orbels, ACountPast32BitsKeepsTheListedWheelsThroughAClose)
{
    const std::string first = writeWheel("first.qvw", 7, 1);
    const std::string second = writeWheel("second.qvw", 8, 1);
    {
        qov_platform::IniFile ini(wheelList());
        ini.WriteString(section(), "Orbels Total", "3000000000");
        ini.WriteString(section(), "Orbel 1 :: FileName", first);
        ini.WriteString(section(), "Orbel 2 :: FileName", second);
        ASSERT_TRUE(ini.UpdateFile());
    }
    Open();
    ASSERT_EQ(wheels()->topLevelItemCount(), 2);
    EXPECT_EQ(wheels()->topLevelItem(0)->text(1), QStringLiteral("first.qvw"));
    EXPECT_EQ(wheels()->topLevelItem(1)->text(1), QStringLiteral("second.qvw"));

    plugins()->UnloadPlugins();
    pump();
    const qov_platform::IniFile back(wheelList());
    EXPECT_EQ(back.ReadString(section(), "Orbels Total", ""), "2");
    EXPECT_EQ(back.ReadString(section(), "Orbel 1 :: FileName", ""), first);
    EXPECT_EQ(back.ReadString(section(), "Orbel 2 :: FileName", ""), second);
}

// The entry list's report and the summary lists' report give the selected
// wheel's row alike, its file named as its cell shows it; without a selected
// wheel both leave the five tags empty.
TEST_F(Orbels, BothReportsOfTheWindowGiveTheSelectedWheel)
{
    const std::string path = writeWheel("eight.qvw", 8, 1);
    const QByteArray wheelRow = "[<#Orbel_File_Entry>|<#orbel_file_name>|<#Orbel_File_Generates>|"
                                "<#Orbel_File_User_Selects>|<#Orbel_File_Possible_Combinations>]";
    QDir().mkpath(QString::fromStdString(folder_.File("Databases/html/default")));
    for (const char* name : {"Orbels_UDBase_List.html", "Orbels_UDBase_Stats_Summary_List_01.html"}) {
        QFile tmpl(QString::fromStdString(folder_.File(std::string("Databases/html/default/") + name)));
        ASSERT_TRUE(tmpl.open(QIODevice::WriteOnly));
        tmpl.write(wheelRow);
    }
    Open();
    addWheel(path);
    selectWheel(0);
    for (int n : {3, 9, 14, 22, 31, 38, 41, 47})
        mark(0, n);
    mark(1, 7);
    ASSERT_TRUE(button(2)->isEnabled());
    button(2)->click();
    pump();
    ASSERT_EQ(entries()->model()->rowCount(), 28);

    action("StatisticsSummary1")->trigger();
    pump();
    QWidget* summary = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TQOV_Tessaly_StatsSummary_Page"))
            summary = w;
    ASSERT_NE(summary, nullptr);
    // The first set's tab: the template of tab 01.
    QWidget* firstTab = summary->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->widget(0);
    auto* summaryRows = firstTab->findChild<QTableView*>(QStringLiteral("ListView1"));
    ASSERT_NE(summaryRows, nullptr);
    summaryRows->selectAll();
    pump();

    auto entryReport = [&](const std::string& out) {
        answers_.Queue(QStringLiteral("file:") + QString::fromStdString(folder_.File(out)));
        window()->findChild<QWidget*>(QStringLiteral("TMainFrame_UDBase_List"))
            ->findChild<QAction*>(QStringLiteral("SavetoHTMLFile2"))
            ->trigger();
        pump();
        return folder_.Read_Text(out);
    };
    auto summaryReport = [&](const std::string& out) {
        answers_.Queue(QStringLiteral("file:") + QString::fromStdString(folder_.File(out)));
        firstTab->findChild<QAction*>(QStringLiteral("SavetoHTMLFile2"))->trigger();
        pump();
        return folder_.Read_Text(out);
    };
    const std::string selected = "[1<BR>|eight.qvw<BR>|28<BR>|8 " + game_.User_Number_Sets[0].Title.Str() + " + 1 " +
                                 game_.User_Number_Sets[1].Title.Str() + "<BR>|28<BR>]";
    EXPECT_EQ(entryReport("entries.html"), selected);
    EXPECT_EQ(summaryReport("summary.html"), selected);

    wheels()->clearSelection();
    pump();
    EXPECT_EQ(entryReport("entries_none.html"), "[||||]");
    EXPECT_EQ(summaryReport("summary_none.html"), "[||||]");
}

TEST_F(Orbels, WheelFilesAreRefusedAsEntryFiles)
{
    const std::string path = writeWheel("entries.qvw", 8, 1);
    Open();
    answers_.Clear();
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(path));
    action("Load_QD5_DBase")->trigger();
    pump();
    EXPECT_EQ(entries()->model()->rowCount(), 0) << "the entry list reads no wheel file";
    EXPECT_TRUE(answers_.Saw(QStringLiteral("not suitable")));

    // Wheel files are added through the wheel list, where a ".QVW" in
    // capitals is not one.
    const std::string capitals = folder_.File("CAPITALS.QVW");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(path), QString::fromStdString(capitals)));
    answers_.Clear();
    addWheel(capitals);
    EXPECT_EQ(wheels()->topLevelItemCount(), 0) << "only unsuitable files: no row";
    EXPECT_TRUE(answers_.Saw(QStringLiteral("File(s) not suitable for current Lotto.")));
}

} // namespace
