// The search pages, the summary window, the combination finder and its
// "Range Limits" window in the add-on opened by the real host (offscreen).
#include "tests/support/selected_rows.h"
#include "tests/host/host_fixture.h"
#include "tests/modules/statistics/stats_fixtures.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QRegularExpression>
#include <QThread>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>

using namespace host_test;
using stats_test::Draw_Def;

namespace {

// The windows open as wide as their lists need where the screen allows it:
// the tests get a desktop's screen instead of the offscreen 800 x 600.
const bool kDesktopScreen = [] {
    // When a platform other than offscreen is set, it is left alone and the value is false.
    // Otherwise a one-screen 1600 x 1000 layout is written to a file and handed to the offscreen
    // plugin through QT_QPA_PLATFORM. This runs during static initialisation, so it takes effect
    // before the application object is created.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" && !qgetenv("QT_QPA_PLATFORM").isEmpty())
        return false;
    // The file name holds the process id, so test processes running side by side each write their
    // own layout. Because the instance is a function-local static, its destructor removes the file
    // at program exit.
    struct Config {
        std::string Path = (std::filesystem::temp_directory_path() /
                            ("statistics_tests_screen_" + std::to_string(::getpid()) + ".json"))
                               .string();
        ~Config() { std::remove(Path.c_str()); }
    };
    static const Config config;
    std::ofstream(config.Path) << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1600, "height": 1000}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config.Path));
    return true;
}();

// Each test writes a database, opens the module through the host and drives the search pages
// through widgets found by object name. expected_ keeps the written database so that tests can
// compute their own answers from it.
class Searches : public HostFixture {
protected:
    // The optional hook changes the database before it is saved, for example its offsets, machines
    // or lowest values. Calling this again after open replaces the file before a change message is
    // posted. expected_ takes the database only after a successful save.
    void writeDb(const std::string& title, const std::vector<stats_test::Set_Def>& sets,
                 const std::vector<Draw_Def>& draws, const std::function<void(TQOV_Lotto&)>& more = {})
    {
        TQOV_Lotto db;
        stats_test::Make(db, title, sets, draws);
        if (more)
            more(db);
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        expected_ = std::move(db);
    }
    void writeSameBonus(const std::vector<Draw_Def>& draws, const std::function<void(TQOV_Lotto&)>& more = {})
    {
        // Both sets pass false as the last flag. Tests with separately drawn sets, such as Extra
        // and Bonus Ball, pass true there.
        writeDb("Same Pool", {{"Main", 6, 49, false}, {"Bonus", 1, 49, false}}, draws, more);
    }

    // Runs the Statistics button entry as a click on it would and takes the window it made. The
    // loop does not stop at a match, so the last entry captioned "Statistics" is the one kept.
    void open()
    {
        folder_.Write_Module_List({addModule(QOV_STATISTICS_MODULE, "Statistics")});
        Start();
        qov_host::Plugin_Entry_List& buttons = plugins()->Button_List();
        for (int32_t i = 0; i < buttons.Length(); ++i) {
            QOV_Plugin_Data_Framework* entry = entryOf(buttons, i);
            if (entry && entry->Caption.Str() == "Statistics") {
                manager()->Run_Entry(buttons[i]);
                pump();
                window_ = qov_platform::WidgetOf(entry->Window);
            }
        }
        ASSERT_NE(window_, nullptr);
        pages_ = window_->findChild<QFrame*>(QStringLiteral("Frame_Stats_SearchPages"));
        ASSERT_NE(pages_, nullptr);
        ASSERT_TRUE(pages_->isVisible());
        searchTabs_ = pages_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        view_ = window_->findChild<QTableView*>(QStringLiteral("ListView1"));
        ASSERT_NE(searchTabs_, nullptr);
        ASSERT_NE(view_, nullptr);
    }

    // Combination counts run on a worker: a tab counts while its Cancel shows.
    bool counting() const
    {
        // Cancel buttons are named with the CancelButton prefix, and a count runs exactly while
        // its button is shown.
        for (QPushButton* b : pages_->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^CancelButton"))))
            if (!b->isHidden())
                return true;
        return false;
    }
    void pump()
    {
        HostFixture::pump();
        // Waits at most qov_test::kWaitMs for every count to end, then pumps again so the finished
        // count's list is filled in.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pages_ || !counting(); }, qov_test::kWaitMs))
            << "a count never ended";
        HostFixture::pump();
    }

    template <typename T>
    T* child(const char* name) const
    {
        // EXPECT rather than ASSERT: a missing widget is reported by name and null is returned to
        // the caller.
        T* w = pages_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QStringList items(const char* combo) const
    {
        QStringList v;
        auto* c = child<QComboBox>(combo);
        for (int i = 0; c && i < c->count(); ++i)
            v << c->itemText(i);
        return v;
    }
    void choose(const char* combo, const QString& text)
    {
        auto* c = child<QComboBox>(combo);
        // findText gives -1 for an absent item, which fails the assertion with the text. activated
        // is emitted by hand because setCurrentIndex does not emit it.
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
        pump();
    }
    void search(const char* start, const QString& from, const char* end, const QString& to, const char* button)
    {
        // The text goes in unchanged, so tests can feed empty, malformed or hexadecimal input and
        // check how the page reads it.
        child<QLineEdit>(start)->setText(from);
        child<QLineEdit>(end)->setText(to);
        child<QPushButton>(button)->click();
        pump();
    }
    std::vector<int> listedDraws() const
    {
        std::vector<int> v;
        // Column 0 of the draw list holds the draw's 1-based number, the same numbering drawsWhere
        // produces.
        for (int r = 0; r < view_->model()->rowCount(); ++r)
            v.push_back(view_->model()->index(r, 0).data().toInt());
        return v;
    }
    QString label(const char* name) const
    {
        auto* l = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Clicks a row of a combinations list as the user does, with its tab in front.
    void clickRow(const char* box, int row)
    {
        auto* list = child<QAbstractItemView>(box);
        ASSERT_NE(list, nullptr);
        // Brings forward the page that holds the list. A list on a hidden tab has no on-screen
        // rectangle to click.
        for (QWidget* w = list; w; w = w->parentWidget())
            if (searchTabs_->indexOf(w) >= 0)
                searchTabs_->setCurrentWidget(w);
        // Lets the newly shown page lay out, so visualRect gives the row's real place.
        QApplication::processEvents();
        const QModelIndex index = list->model()->index(row, 0);
        // scrollTo brings the row inside the viewport, so that the click at its centre lands on
        // it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        pump();
    }
    QStringList boxTexts(const char* name) const
    {
        QStringList v;
        auto* box = child<QAbstractItemView>(name);
        for (int i = 0; box && i < box->model()->rowCount(); ++i)
            v << box->model()->index(i, 0).data().toString();
        return v;
    }
    // Draws (1-based) for which the rule holds, counted here.
    std::vector<int> drawsWhere(const std::function<bool(const TQOV_Database_Structure&)>& rule) const
    {
        std::vector<int> v;
        for (int32_t d = 0; d < expected_.Draws.Length(); ++d)
            if (rule(expected_.Draws[d]))
                v.push_back(d + 1);
        return v;
    }
    static int sumOf(const TQOV_Database_Structure& d, int set)
    {
        int s = 0;
        for (uint8_t n : d.Numbers[set])
            s += n;
        return s;
    }
    // Range Limits and the summary open as separate top-level windows, so they are found by object
    // name rather than as children.
    QWidget* topLevel(const char* name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    QWidget* rangeLimits() const { return topLevel("TQOV_Statistics_Search_Sensitivity_Page"); }
    // "Set Range Limits" from the combination list's menu.
    QWidget* openRangeLimits()
    {
        // Unlike the version in the key tests, this one triggers the action without emitting
        // aboutToShow first.
        auto* menu = child<QAbstractItemView>("ListBox1")->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        if (!menu)
            return nullptr;
        menu->findChild<QAction*>(QStringLiteral("SetRangeLimits1"))->trigger();
        pump();
        return rangeLimits();
    }
    QString rangeLabel(const char* name) const
    {
        QWidget* w = rangeLimits();
        auto* l = w ? w->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }
    QWidget* showSummary()
    {
        // The summary action is looked up among the children of the draw list's parent widget.
        auto* item = view_->parentWidget()->findChild<QAction*>(QStringLiteral("N2"));
        EXPECT_NE(item, nullptr);
        if (item)
            item->trigger();
        pump();
        return topLevel("TQOV_Statistics_StatsSummary_Page");
    }

    TQOV_Lotto expected_;
    QWidget* window_ = nullptr;
    QFrame* pages_ = nullptr;
    QTabWidget* searchTabs_ = nullptr;
    QTableView* view_ = nullptr;
};

std::vector<Draw_Def> sampleDraws()
{
    // Main is 6 of 49 plus one bonus number. The comments give each draw's main sum and its even /
    // odd split, which the sum and even/odd tests below rely on.
    return {
        {{3, 12, 19, 25, 40, 47}, {8}},  // sum 146, 2 even 4 odd
        {{1, 2, 3, 4, 5, 6}, {7}},       // 21, 3 / 3
        {{10, 20, 30, 40, 41, 49}, {2}}, // 190, 4 / 2
        {{5, 15, 25, 35, 45, 21}, {44}}, // 146, 0 / 6
        {{2, 4, 7, 9, 11, 13}, {20}},    // 46, 2 / 4
    };
}

} // namespace

TEST_F(Searches, ABonusFromTheSamePoolSharesTheSumAndTheSecondEvenOddList)
{
    writeSameBonus(sampleDraws());
    open();
    // Tab 0, the machine page, is hidden because the draws carry no machine data.
    EXPECT_FALSE(searchTabs_->isTabVisible(0)) << "no machine data, no machine page";
    EXPECT_TRUE(searchTabs_->isTabVisible(2));
    EXPECT_FALSE(searchTabs_->isTabVisible(3));
    EXPECT_TRUE(searchTabs_->isTabVisible(5));
    EXPECT_FALSE(searchTabs_->isTabVisible(6));
    EXPECT_EQ(child<QCheckBox>("CheckBox1")->text(), "Incl. Bonus");
    EXPECT_EQ(child<QLabel>("Label14")->text(), "Without Bonus");
    EXPECT_EQ(child<QLabel>("Label15")->text(), "With Bonus");
    // Six main numbers plus one bonus give seven numbers, so the second even/odd list runs from 0
    // / 7 to 7 / 0, eight entries.
    const QStringList second = items("ComboBox4");
    ASSERT_EQ(second.size(), 8);
    EXPECT_EQ(second.front(), "0 / 7");
    EXPECT_EQ(second.back(), "7 / 0");
    EXPECT_EQ(items("ComboBox13").front(), "0 / 6");
    EXPECT_EQ(child<QLineEdit>("SpinEdit1")->text(), "1");
    // The end edit opens at 343, which is 7 × 49: 294 is 6 × 49 for the main set, plus 49 for the
    // bonus.
    EXPECT_EQ(child<QLineEdit>("SpinEdit2")->text(), "343") << "294 + 49";

    // 343 is the top; one more is refused.
    search("SpinEdit1", "1", "SpinEdit2", "343", "Button2");
    EXPECT_EQ(listedDraws().size(), 5u);
    answers_.Clear();
    // 344 lies past the top. The search is refused with a warning, the earlier five rows stay, and
    // only the end edit is emptied.
    search("SpinEdit1", "1", "SpinEdit2", "344", "Button2");
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Value entered not within limits, Please Recheck Values")));
    EXPECT_EQ(listedDraws().size(), 5u) << "the list keeps its rows";
    EXPECT_TRUE(child<QLineEdit>("SpinEdit2")->text().isEmpty()) << "the offending edit is cleared";
}

TEST_F(Searches, SumSearchesReadTypedNumbersAndRefuseWhatDoesNotFit)
{
    writeSameBonus(sampleDraws());
    open();
    search("SpinEdit1", "146", "SpinEdit2", "146", "Button2");
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 4}));
    EXPECT_EQ(label("Label1"), "Sum Limits");
    EXPECT_EQ(label("Label4"), "2 Times");

    // Surrounding spaces are ignored, and both the $ and 0x hexadecimal forms are read, each as
    // 146 here.
    search("SpinEdit1", " $92", "SpinEdit2", "0x92", "Button2"); // 146 both
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 4}));

    // With the bonus: 146 + 8 and 146 + 44.
    child<QCheckBox>("CheckBox1")->setChecked(true);
    // With the bonus, the sums are 154, 28, 192, 190 and 66, so 150 - 190 keeps draws 1 and 4, and
    // draw 3 at 192 falls out.
    search("SpinEdit1", "150", "SpinEdit2", "190", "Button2");
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 4}));
    child<QCheckBox>("CheckBox1")->setChecked(false);

    struct Refusal {
        QString From, To, Text;
    };
    // A start above the end and a negative start are out of limits. An empty start and "1x" are
    // not numbers.
    const Refusal refusals[] = {
        {"101", "100", "Value entered not within limits, Please Recheck Values"},
        {"", "100", "Value entered is not Valid, Please Recheck Values"},
        {"1x", "100", "Value entered is not Valid, Please Recheck Values"},
        {"-1", "100", "Value entered not within limits, Please Recheck Values"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.From.toStdString());
        answers_.Clear();
        search("SpinEdit1", r.From, "SpinEdit2", r.To, "Button2");
        EXPECT_TRUE(answers_.Saw(r.Text));
        // Exactly one dialog appears per refusal: once the start edit fails, the end edit is not
        // checked.
        EXPECT_EQ(answers_.Dialogs().size(), 1u) << "one warning, the End edit not checked after a failed Start";
        EXPECT_EQ(listedDraws(), (std::vector<int>{1, 4})) << "nothing new listed";
    }
}

TEST_F(Searches, OffsetAndEvenOddSearchesListExactlyTheirDraws)
{
    writeSameBonus(sampleDraws(), [](TQOV_Lotto& db) {
        // Offsets 1000 to 5000. Draw five gets 13983816, which is C(49, 6), the number of 6-of-49
        // combinations. The end edit opens at that value.
        for (int32_t d = 0; d < db.Draws.Length(); ++d)
            db.Draws[d].Matrix_Offset = 1000 * (d + 1);
        db.Draws[4].Matrix_Offset = 13983816;
    });
    open();
    EXPECT_EQ(child<QLineEdit>("SpinEdit4")->text(), "13983816");
    // 2000 - 4000 lists draws 2, 3 and 4. One past C(49, 6) is refused.
    search("SpinEdit3", "2000", "SpinEdit4", "4000", "Button1");
    EXPECT_EQ(listedDraws(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(label("Label1"), "Offset Limits");
    answers_.Clear();
    search("SpinEdit3", "1", "SpinEdit4", "13983817", "Button1");
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Value entered not within limits, Please Recheck Values")));

    choose("ComboBox13", "2 / 4");
    // Only draws 1 (12 and 40) and 5 (2 and 4) have exactly two even main numbers.
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 5}));
    EXPECT_EQ(label("Label1"), "Even/Odd");
    EXPECT_EQ(label("Label2").trimmed(), "2 / 4");
    // With the bonus: 8 and 20 (even) make draws 1 and 5 three even; 1..6 and 7 is 3 / 4 too.
    choose("ComboBox4", "3 / 4");
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 2, 5}));
    // Adding the bonus gives 1 / 6 for draw 4 and 5 / 2 for draw 3, so no draw is 2 / 5. The
    // result is an empty list with "Never Occured" in the panel.
    choose("ComboBox4", "2 / 5");
    EXPECT_TRUE(listedDraws().empty()) << "no draw: a valid, empty result";
    EXPECT_EQ(label("Label4"), "Never Occured");
}

// 20 of 80: the offsets such files hold have wrapped, so there is nothing to
// search by and nothing to show.
TEST_F(Searches, AGamePastTheOffsetsExactRangeOffersNoOffsetSearchAndShowsNoOffsets)
{
    std::vector<Draw_Def> draws;
    // The draws hold 1 - 20, 61 - 80 and 21 - 40.
    for (int first : {1, 61, 21}) {
        std::vector<int> numbers(20);
        std::iota(numbers.begin(), numbers.end(), first);
        draws.push_back({numbers});
    }
    writeDb("Keno", {{"Main", 20, 80, false}}, draws, [](TQOV_Lotto& db) {
        // C(80, 20) is about 3.5 × 10^18, far beyond what a 32-bit offset holds, so the stored
        // values mean nothing. The edits and button are disabled, and a hint explains why.
        db.Draws[0].Matrix_Offset = -635151291;
        db.Draws[1].Matrix_Offset = 17481634;
        db.Draws[2].Matrix_Offset = -65;
    });
    open();
    for (const char* name : {"SpinEdit3", "SpinEdit4", "Button1"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    auto* hint = window_->findChild<QLabel*>(QStringLiteral("OffsetHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("too many combinations"))) << hint->text().toStdString();

    QWidget* summary = showSummary();
    ASSERT_NE(summary, nullptr);
    // 1600 is 20 × 80, so 1 - 1600 covers every possible sum and lists all three draws.
    search("SpinEdit1", "1", "SpinEdit2", "1600", "Button2");
    ASSERT_EQ(listedDraws().size(), 3u);
    auto* tabs = summary->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    for (int t = 0; t < tabs->count(); ++t) {
        QAbstractItemModel* model = tabs->widget(t)->findChild<QTableView*>(QStringLiteral("ListView1"))->model();
        // The offset column comes last in every summary tab. Its cells must be empty for every
        // row.
        const int offset = model->columnCount() - 1;
        ASSERT_EQ(model->headerData(offset, Qt::Horizontal).toString(), QStringLiteral("Matrix Offset "));
        ASSERT_EQ(model->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(model->index(r, offset).data().toString(), QString()) << "tab " << t << " row " << r;
    }
}

// 20 of 80: the list and the shipped report show every band, up to 80 - 89
// (the first draw holds 60, 69 and 70).
TEST_F(Searches, TheSummaryListAndItsReportShowEveryBand)
{
    std::vector<int> first(17), second(20);
    std::iota(first.begin(), first.end(), 1);
    // Draw 1 holds 1 - 17 plus 60, 69 and 70; draw 2 holds 61 - 80. These fill the bands up to 80
    // - 89.
    first.insert(first.end(), {60, 69, 70});
    std::iota(second.begin(), second.end(), 61);
    writeDb("Keno", {{"Main", 20, 80, false}}, {{first}, {second}});
    QDir().mkpath(QString::fromStdString(folder_.File("html")));
    // The HTML save reads its template from the html folder, so the shipped template is copied
    // there first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_SUMMARY_TEMPLATE),
                            QString::fromStdString(folder_.File("html/Lotto_Stats_Summary_List_01.html"))));
    open();
    QWidget* summary = showSummary();
    ASSERT_NE(summary, nullptr);
    search("SpinEdit1", "1", "SpinEdit2", "1600", "Button2");
    auto* tabs = summary->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_EQ(tabs->count(), 1);
    auto* view = tabs->widget(0)->findChild<QTableView*>(QStringLiteral("ListView1"));
    QStringList headers;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        headers << view->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Seq.", "01 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49", "50 - 59", "60 - 69",
                                    "70 - 79", "80 - 89", "Sum", "Even", "Odd", "Matrix Offset "}));
    ASSERT_EQ(view->model()->rowCount(), 2);
    // Column 7 is 60 - 69: draw 1 has 60 and 69, giving "2". Column 9 is 80 - 89: draw 2 has 80,
    // giving "1".
    EXPECT_EQ(view->model()->index(0, 7).data().toString(), "2");
    EXPECT_EQ(view->model()->index(1, 9).data().toString(), "1");

    view->selectAll();
    auto* save = tabs->widget(0)->findChild<QAction*>(QStringLiteral("SavetoHTMLFile2"));
    ASSERT_NE(save, nullptr);
    const std::string out = folder_.File("summary.html");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(out));
    save->trigger();
    pump();
    const std::string html = folder_.Read_Text("summary.html");
    EXPECT_NE(html.find("<th>Main</th><th>01 - 09</th>"), std::string::npos) << html;
    EXPECT_NE(html.find("<th>50 - 59</th><th>60 - 69</th><th>70 - 79</th><th>80 - 89</th><th>Sum</th>"),
              std::string::npos)
        << html;
    // The cells from 50 - 59 to 80 - 89 give each band's count for draw 1 above draw 2: 0 / 0, 2 /
    // 9, 1 / 10 and 0 / 1.
    EXPECT_NE(html.find("<td>0<BR>0<BR></td><td>2<BR>9<BR></td><td>1<BR>10<BR></td><td>0<BR>1<BR></td>"),
              std::string::npos)
        << html;
    // No template marker beginning with "<#" may be left in the report.
    EXPECT_EQ(html.find("<#"), std::string::npos);
}

TEST_F(Searches, MachinesAndBallSetsCompareExactly)
{
    writeSameBonus(sampleDraws(), [](TQOV_Lotto& db) {
        db.Has_Machine_BallSet = true;
        // "arthur" differs from "Arthur" only in case and must stay a machine of its own.
        const char* machines[] = {"Arthur", "Merlin", "arthur", "Arthur", "Merlin"};
        const char* sets[] = {"1", "2", "1", "3", "1"};
        for (int32_t d = 0; d < db.Draws.Length(); ++d) {
            db.Draws[d].Machine = machines[d];
            db.Draws[d].BallSet = sets[d];
        }
    });
    open();
    ASSERT_TRUE(searchTabs_->isTabVisible(0));
    EXPECT_EQ(items("ComboBox2"), (QStringList{"Arthur", "Merlin", "arthur"}));
    choose("ComboBox2", "Arthur");
    // "Arthur" matches draws 1 and 4 but not draw 3, whose machine is "arthur".
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 4}));
    EXPECT_EQ(label("Label1"), "Draw Machine");
    EXPECT_EQ(label("Label3"), "Total Times Used");
    choose("ComboBox1", "Merlin:1");
    // Merlin with ball set 1 is draw 5 alone, because draw 2 is Merlin with set 2.
    EXPECT_EQ(listedDraws(), (std::vector<int>{5}));
    choose("ComboBox3", "1");
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 3, 5}));
}

TEST_F(Searches, TheSummaryWindowMirrorsTheDrawListAndExports)
{
    writeSameBonus(sampleDraws(), [](TQOV_Lotto& db) { db.Draws[0].Matrix_Offset = 13983816; });
    open();
    QWidget* summary = showSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->windowTitle(), "Lotto Statistics Summary");
    auto* tabs = summary->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // Three tabs: the sets together, Main, and a third one.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "All (Main, Bonus)");
    EXPECT_EQ(tabs->tabText(1), "Main");
    auto list = [&](int tab) { return tabs->widget(tab)->findChild<QTableView*>(QStringLiteral("ListView1")); };
    QAbstractItemModel* main = list(1)->model();
    QStringList headers;
    for (int c = 0; c < main->columnCount(); ++c)
        headers << main->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Seq.", "01 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49", "Sum", "Even", "Odd",
                                    "Matrix Offset "}));
    EXPECT_EQ(main->rowCount(), 0);

    search("SpinEdit1", "146", "SpinEdit2", "146", "Button2");
    ASSERT_EQ(main->rowCount(), 2) << "the same draws as the draw list";
    QStringList row;
    for (int c = 0; c < main->columnCount(); ++c)
        row << main->index(0, c).data().toString();
    // Draw 1 (3, 12, 19, 25, 40, 47) gives bands 1, 2, 1, 0, 2, sum 146, 2 even and 4 odd, with
    // the offset written with thousands separators.
    EXPECT_EQ(row, (QStringList{"1", "1", "2", "1", "0", "2", "146", "2", "4", "13,983,816"}));
    QAbstractItemModel* all = list(0)->model();
    // The combined tab counts the bonus 8, so the sum is 154 and the 01 - 09 band holds 3 and 8.
    EXPECT_EQ(all->index(0, 6).data().toString(), "154") << "the bonus 8 counted in the group list";
    EXPECT_EQ(all->index(0, 1).data().toString(), "2");

    // Sorted by Sum descending, the second row selected and highlighted.
    tabs->setCurrentIndex(1);
    search("SpinEdit1", "1", "SpinEdit2", "343", "Button2");
    // Two clicks on the Sum header leave the list sorted high to low: 190, 146, 146, 46, 21. Draw
    // 3 therefore comes first.
    emit list(1)->horizontalHeader()->sectionClicked(6);
    emit list(1)->horizontalHeader()->sectionClicked(6);
    ASSERT_EQ(main->index(0, 0).data().toString(), "3") << "190 first";
    // The draws at rows 1 and 3 are read back from the model below instead of being assumed,
    // because two draws share the sum 146.
    Select_View_Rows(list(1), {1, 3});
    auto* popup = tabs->widget(1)->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    // aboutToShow updates which actions are enabled from the current selection, as a real popup
    // would.
    emit popup->aboutToShow();
    auto* highlight = tabs->widget(1)->findChild<QAction*>(QStringLiteral("HighlightEntries1"));
    auto* exportCsv = tabs->widget(1)->findChild<QAction*>(QStringLiteral("ExportTo1"));
    ASSERT_TRUE(highlight->isEnabled());
    ASSERT_TRUE(exportCsv->isEnabled());
    highlight->trigger();
    pump();
    std::set<int> selected;
    for (int row : Selected_View_Rows(view_))
        selected.insert(view_->model()->index(row, 0).data().toInt());
    const std::set<int> wanted{main->index(1, 0).data().toInt(), main->index(3, 0).data().toInt()};
    EXPECT_EQ(selected, wanted);

    const std::string out = folder_.File("summary.csv");
    answers_.Queue(QStringLiteral("file:") + QString::fromStdString(out));
    exportCsv->trigger();
    pump();
    const std::string csv = folder_.Read_Text("summary.csv");
    const std::string header = "\"Seq.\";\"Main_1\";\"Main_2\";\"Main_3\";\"Main_4\";\"Main_5\";\"Main_6\";\"Bonus\";"
                               "\"01 - 09\";\"10 - 19\";\"20 - 29\";\"30 - 39\";\"40 - 49\";\"Sum\";\"Even\";\"Odd\";"
                               "\"Matrix Offset \";\"Summary Type\"\r\n";
    EXPECT_EQ(csv.substr(0, header.size()), header);
    // Draw 1 (146) is second by sum, draw 2 (21) last: the file follows the sorted list.
    EXPECT_NE(csv.find("\"1\";03;12;19;25;40;47;08;\"1\";\"2\";\"1\";\"0\";\"2\";\"146\";\"2\";\"4\";\"13,983,816\";\"Main\"\r\n"),
              std::string::npos)
        << csv;
    EXPECT_LT(csv.find("\"1\";03"), csv.find("\"5\";02"));

    // After the selection is cleared, aboutToShow runs again so the actions are disabled again.
    emit popup->aboutToShow();
    list(1)->clearSelection();
    emit popup->aboutToShow();
    EXPECT_FALSE(exportCsv->isEnabled()) << "nothing selected";
    EXPECT_FALSE(highlight->isEnabled());
}

TEST_F(Searches, TwoDrawsShareOnlyOnePairAndItsClickListsBoth)
{
    writeDb("One set", {{"Main", 6, 49, false}}, {{{1, 2, 3, 4, 5, 6}}, {{13, 12, 11, 10, 2, 1}}, {{7, 8, 9, 20, 21, 22}}});
    open();
    // ComboBox5 offers five sizes for a 6-number set, starting at pairs.
    EXPECT_EQ(items("ComboBox5").front(), "2 Main");
    EXPECT_EQ(items("ComboBox5").size(), 5);
    choose("ComboBox5", "2 Main");
    // By default only pairs held by at least two draws are listed. Here that is 1 - 2 alone, which
    // draws 1 and 2 hold in different orders.
    EXPECT_EQ(boxTexts("ListBox1"), QStringList{"01 - 02"}) << "numbers in any order";
    auto* box = child<QAbstractItemView>("ListBox1");
    clickRow("ListBox1", 0);
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 2}));
    EXPECT_EQ(label("Label1"), "Combinations");
    EXPECT_EQ(label("Label4"), "2 Times");

    // The range limits of pairs of 49.
    auto* menu = box->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    emit menu->aboutToShow();
    menu->findChild<QAction*>(QStringLiteral("SetRangeLimits1"))->trigger();
    pump();
    ASSERT_NE(rangeLimits(), nullptr);
    EXPECT_TRUE(rangeLimits()->isVisible());
    EXPECT_EQ(rangeLimits()->windowTitle(), "Combinations Range Limits");
    // Label11 shows 1,176, which is C(49, 2), the number of pairs of 49. Label5 and Label6 hold 1
    // and 2, the lowest and highest count any pair has here.
    EXPECT_EQ(rangeLabel("Label11"), "1,176");
    EXPECT_EQ(rangeLabel("Label9"), "1");
    EXPECT_EQ(rangeLabel("Label5"), "1");
    EXPECT_EQ(rangeLabel("Label6"), "2");

    // Threshold 1 lists every pair: 15 + 15 + 15 less the one shared.
    auto* value = rangeLimits()->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"));
    auto* apply = rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* relist = rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button2"));
    // The buttons stay disabled while the value is not a number, and while it exceeds the highest
    // count, 2.
    value->setText(QStringLiteral("x"));
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(relist->isEnabled());
    value->setText(QStringLiteral("3"));
    EXPECT_FALSE(apply->isEnabled()) << "above the maximum";
    value->setText(QStringLiteral("1"));
    ASSERT_TRUE(apply->isEnabled());
    apply->click();
    pump();
    // Threshold 1, inclusive: each draw has C(6, 2) = 15 pairs, 45 in all, less the one pair
    // counted twice, giving 44.
    EXPECT_EQ(boxTexts("ListBox1").size(), 44);
    EXPECT_EQ(rangeLabel("Label9"), "44");

    // Equal to 1, not including: above 1 is the pair alone.
    value->setText(QStringLiteral("1"));
    // With the check box cleared, only counts above the value qualify: above 1 is 1 - 2 alone, and
    // above 2 is nothing.
    rangeLimits()->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    relist->click();
    pump();
    EXPECT_EQ(boxTexts("ListBox1"), QStringList{"01 - 02"});
    EXPECT_EQ(rangeLabel("Label9"), "1");
    value->setText(QStringLiteral("2"));
    relist->click();
    pump();
    // An empty result lists no placeholder item, unlike the "No Combinations Found" of a count
    // with no draws.
    EXPECT_TRUE(boxTexts("ListBox1").isEmpty()) << "no item for nothing found here";
    EXPECT_EQ(rangeLabel("Label9"), "0");
}

// What is highlighted is what is listed: the keys that move through the
// combinations list the draws and the panel's figures of the row they reach.
TEST_F(Searches, TheKeysListTheDrawsOfTheHighlightedCombination)
{
    writeDb("One set", {{"Main", 6, 49, false}},
            {{{1, 2, 3, 4, 5, 6}}, {{1, 2, 10, 11, 12, 13}}, {{2, 3, 20, 21, 22, 23}}, {{5, 6, 30, 31, 32, 33}},
             {{5, 6, 40, 41, 42, 43}}});
    open();
    choose("ComboBox5", "2 Main");
    // Pairs held by two or more draws: 1 - 2 (draws 1 and 2), 2 - 3 (draws 1 and 3) and 5 - 6
    // (draws 1, 4 and 5).
    ASSERT_EQ(boxTexts("ListBox1"), (QStringList{"01 - 02", "02 - 03", "05 - 06"}));
    auto* box = child<QAbstractItemView>("ListBox1");
    clickRow("ListBox1", 0);
    ASSERT_EQ(listedDraws(), (std::vector<int>{1, 2}));
    box->setFocus();
    struct Step {
        Qt::Key key;       // a key pressed, or
        const char* typed; // text typed after a pause, as one search
        QString shown;
        std::vector<int> draws;
        const char* times;
    };
    // With three rows, Page Down and Page Up reach the last and first rows. Typing "05" reaches 05
    // - 06, and a lone "0" typed as a new search returns to the first match, 01 - 02.
    const Step steps[] = {
        {Qt::Key_Down, "", "02 - 03", {1, 3}, "2 Times"},        {Qt::Key_End, "", "05 - 06", {1, 4, 5}, "3 Times"},
        {Qt::Key_Up, "", "02 - 03", {1, 3}, "2 Times"},          {Qt::Key_Home, "", "01 - 02", {1, 2}, "2 Times"},
        {Qt::Key_PageDown, "", "05 - 06", {1, 4, 5}, "3 Times"}, {Qt::Key_PageUp, "", "01 - 02", {1, 2}, "2 Times"},
        {Qt::Key_unknown, "05", "05 - 06", {1, 4, 5}, "3 Times"}, {Qt::Key_unknown, "0", "01 - 02", {1, 2}, "2 Times"},
    };
    for (const Step& s : steps) {
        // Names the step in failure messages, by its key or by the text typed.
        const std::string what = s.key == Qt::Key_unknown ? std::string("typed ") + s.typed
                                                          : QKeySequence(s.key).toString().toStdString();
        if (s.key != Qt::Key_unknown) {
            QTest::keyClick(box, s.key);
        } else {
            qov_test::Type_New_Search(box, QString::fromLatin1(s.typed));
        }
        pump();
        EXPECT_EQ(box->currentIndex().data().toString(), s.shown) << what;
        EXPECT_EQ(listedDraws(), s.draws) << what;
        EXPECT_EQ(label("Label1"), "Combinations") << what;
        EXPECT_EQ(label("Label2").trimmed(), s.shown) << what;
        EXPECT_EQ(label("Label4"), s.times) << what;
    }
}

TEST_F(Searches, NoDrawsFindNoCombinationsAndTheCountOfSevenOf80IsExact)
{
    // A game with no draws at all.
    writeDb("Keno", {{"Main", 20, 80, false}}, {});
    open();
    choose("ComboBox5", "7 Main");
    EXPECT_EQ(boxTexts("ListBox1"), QStringList{"No Combinations Found"});
    auto* box = child<QAbstractItemView>("ListBox1");
    clickRow("ListBox1", 0);
    EXPECT_TRUE(listedDraws().empty());
    auto* menu = box->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    menu->findChild<QAction*>(QStringLiteral("SetRangeLimits1"))->trigger();
    pump();
    // Even with nothing found, Label11 gives the full count of 7 of 80: C(80, 7) = 3,176,716,400.
    EXPECT_EQ(rangeLabel("Label11"), "3,176,716,400");
    EXPECT_EQ(rangeLabel("Label9"), "0");
    EXPECT_EQ(rangeLabel("Label5"), "0");
    EXPECT_EQ(rangeLabel("Label6"), "0");
}

// "Combo's" counts the combinations of the set's own numbers, shown beside
// what the count found: 3 of 0..9 has C(10, 2) pairs, 5 of 5..40 C(36, k).
TEST_F(Searches, CombosCountTheCombinationsOfTheGamesOwnNumbers)
{
    // The lowest value is raised to 5, so the game's numbers are 5 - 40, thirty-six of them.
    writeDb("From 5", {{"Main", 5, 40, false}},
            {{{5, 6, 7, 8, 9}}, {{5, 6, 7, 8, 40}}, {{36, 37, 38, 39, 40}}},
            [](TQOV_Lotto& db) { db.Main_Number_Sets[0].Lowest_Value = 5; });
    open();
    choose("ComboBox5", "2 Main");
    ASSERT_NE(openRangeLimits(), nullptr);
    // C(36, 2) = 630, C(36, 3) = 7,140, C(36, 4) = 58,905 and C(36, 5) = 376,992. This shows the
    // count of combinations follows the set's own numbers, not 1 - 40.
    const std::pair<const char*, const char*> sizes[] = {
        {"2 Main", "630"}, {"3 Main", "7,140"}, {"4 Main", "58,905"}, {"5 Main", "376,992"}};
    for (const auto& [size, combos] : sizes) {
        SCOPED_TRACE(size);
        choose("ComboBox5", size);
        EXPECT_EQ(rangeLabel("Label11"), combos);
    }
    choose("ComboBox5", "4 Main");
    // Draws 1 and 2 share 5, 6, 7 and 8, the only set of four held twice.
    EXPECT_EQ(boxTexts("ListBox1"), (QStringList{"05 - 06 - 07 - 08"}));
    EXPECT_EQ(rangeLabel("Label9"), "1");
}

TEST_F(Searches, CombosOfAGameFromZeroCountZeroAsANumber)
{
    // Every pair of 0..9 is held by some draw.
    std::vector<Draw_Def> draws;
    // Each pair a < b gets a third number unlike both: 9, or when b is 9, 0 (or 1 when a is 0).
    // For example, 2,5 gives 2,5,9; 3,9 gives 3,9,0; and 0,9 gives 0,9,1.
    for (int a = 0; a <= 9; ++a)
        for (int b = a + 1; b <= 9; ++b)
            draws.push_back({{a, b, b == 9 ? (a == 0 ? 1 : 0) : 9}});
    writeDb("Digits", {{"Main", 3, 9, false}}, draws,
            [](TQOV_Lotto& db) { db.Main_Number_Sets[0].Lowest_Value = 0; });
    open();
    choose("ComboBox5", "2 Main");
    ASSERT_NE(openRangeLimits(), nullptr);
    // Ten numbers, 0 - 9, make C(10, 2) = 45 pairs and C(10, 3) = 120 sets of three.
    EXPECT_EQ(rangeLabel("Label11"), "45");
    // Listed from one draw on, the count finds them all.
    auto* value = rangeLimits()->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"));
    value->setText(QStringLiteral("1"));
    rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    pump();
    EXPECT_EQ(rangeLabel("Label9"), "45");
    EXPECT_EQ(rangeLabel("Label11"), "45");
    choose("ComboBox5", "3 Main");
    EXPECT_EQ(rangeLabel("Label11"), "120");
}

// Three separately drawn digits of 0..9: a digit of 0 sums to 0, and the sum
// searches start there.
TEST_F(Searches, ASumSearchOfAGameFromZeroFindsTheDrawsSummingToZero)
{
    std::vector<Draw_Def> draws;
    for (int d = 0; d < 30; ++d)
        draws.push_back({{d % 10}, {(d * 7) % 10}, {(d * 3) % 10}});
    writeDb("Pick 3", {{"First", 1, 9, false}, {"Second", 1, 9, true}, {"Third", 1, 9, true}}, draws,
            [](TQOV_Lotto& db) {
                for (Lotto_Numbers_Framework& set : db.Main_Number_Sets)
                    set.Lowest_Value = 0;
            });
    open();
    // With the lowest value 0, both sum searches open at 0 - 9.
    EXPECT_EQ(child<QLineEdit>("SpinEdit1")->text(), "0");
    EXPECT_EQ(child<QLineEdit>("SpinEdit2")->text(), "9");
    EXPECT_EQ(child<QLineEdit>("SpinEdit5")->text(), "0");
    EXPECT_EQ(child<QLineEdit>("SpinEdit6")->text(), "9");

    // The search as it opens lists every draw.
    child<QPushButton>("Button2")->click();
    pump();
    EXPECT_EQ(listedDraws().size(), draws.size());

    answers_.Clear();
    search("SpinEdit1", "0", "SpinEdit2", "0", "Button2");
    EXPECT_FALSE(answers_.Saw(QStringLiteral("Value entered not within limits, Please Recheck Values")));
    EXPECT_EQ(listedDraws(), drawsWhere([](const TQOV_Database_Structure& d) { return sumOf(d, 0) == 0; }));
    // The first set sums to 0 only where d mod 10 is 0, so d is 0, 10 and 20, which are draws 1,
    // 11 and 21. 7d mod 10 is 0 for exactly the same d, so the second search (edits 5 and 6,
    // Button3) gives the same list.
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 11, 21}));
    search("SpinEdit5", "0", "SpinEdit6", "0", "Button3");
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 11, 21}));

    answers_.Clear();
    // 10 lies past the top of one number of 0 - 9 and is refused.
    search("SpinEdit1", "0", "SpinEdit2", "10", "Button2");
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Value entered not within limits, Please Recheck Values")));
}

TEST_F(Searches, TwentyOf80ListsWhatABruteForceCountFindsAndRefusesWhatMemoryCannotHold)
{
    // A fixed seed makes the 300 draws the same on every run.
    std::mt19937 rng(20080);
    std::vector<Draw_Def> draws;
    std::vector<int> pool(80);
    std::iota(pool.begin(), pool.end(), 1);
    for (int d = 0; d < 300; ++d) {
        std::shuffle(pool.begin(), pool.end(), rng);
        draws.push_back({std::vector<int>(pool.begin(), pool.begin() + 20)});
    }
    writeDb("Keno", {{"Main", 20, 80, false}}, draws);
    open();
    choose("ComboBox5", "3 Main");
    std::map<std::vector<int>, int> counts;
    for (const Draw_Def& d : draws) {
        // Each sorted draw gives C(20, 3) = 1,140 sets of three, counted in the map.
        std::vector<int> n = d[0];
        std::sort(n.begin(), n.end());
        for (std::size_t a = 0; a < n.size(); ++a)
            for (std::size_t b = a + 1; b < n.size(); ++b)
                for (std::size_t c = b + 1; c < n.size(); ++c)
                    ++counts[{n[a], n[b], n[c]}];
    }
    // Only sets of three held by at least two draws, written as zero-padded two-digit numbers.
    // Sorting these strings puts them in numeric order.
    QStringList wanted;
    for (const auto& [combo, count] : counts)
        if (count >= 2)
            wanted << QStringLiteral("%1 - %2 - %3")
                          .arg(combo[0], 2, 10, QLatin1Char('0'))
                          .arg(combo[1], 2, 10, QLatin1Char('0'))
                          .arg(combo[2], 2, 10, QLatin1Char('0'));
    wanted.sort();
    EXPECT_EQ(boxTexts("ListBox1"), wanted);

    // Tens: a few are shared by two draws. Listing the singles too needs every
    // ten of every draw in memory: refused, and the size keeps its listing.
    choose("ComboBox5", "10 Main");
    const QStringList tens = boxTexts("ListBox1");
    ASSERT_FALSE(tens.isEmpty());
    ASSERT_NE(openRangeLimits(), nullptr);
    // Label11 gives C(80, 10) = 1,646,492,110,120. Label5 shows 1, the lowest count.
    EXPECT_EQ(rangeLabel("Label11"), "1,646,492,110,120");
    EXPECT_EQ(rangeLabel("Label5"), "1");
    auto* value = rangeLimits()->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"));
    auto* apply = rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button1"));
    value->setText(QStringLiteral("1"));
    ASSERT_TRUE(apply->isEnabled());
    answers_.Clear();
    apply->click();
    pump();
    // Threshold 1 would keep every ten of every draw. The apply is refused with a memory estimate,
    // the listing stays as it was, and the edit goes back to 2.
    EXPECT_TRUE(answers_.Saw(QStringLiteral("would need about"))) << "refused with its message";
    EXPECT_TRUE(answers_.Saw(QStringLiteral("more than the 1,024 MB it may use"))) << "the limit named";
    EXPECT_EQ(boxTexts("ListBox1"), tens);
    EXPECT_EQ(rangeLimits()->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"))->text(), "2");
}

TEST_F(Searches, AReloadRunsTheActiveSearchAgain)
{
    writeSameBonus(sampleDraws());
    open();
    search("SpinEdit1", "146", "SpinEdit2", "146", "Button2");
    ASSERT_EQ(listedDraws(), (std::vector<int>{1, 4}));
    std::vector<Draw_Def> more = sampleDraws();
    // The new draws sum to 96 and 146, so after the reload the 146 search also finds draw 7.
    more.push_back({{1, 2, 3, 4, 40, 96 - 50}, {9}}); // 96
    more.push_back({{40, 41, 42, 10, 6, 7}, {1}});    // 146
    writeSameBonus(more);
    // The change message makes the module read the file again and run the search that is active.
    qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
    pump();
    EXPECT_EQ(listedDraws(), (std::vector<int>{1, 4, 7}));
}

namespace {

// Count random 20-of-80 draws from a fixed seed, the same on every run.
std::vector<Draw_Def> twentyOf80(int Count, unsigned Seed)
{
    std::mt19937 rng(Seed);
    std::vector<int> pool(80);
    std::iota(pool.begin(), pool.end(), 1);
    std::vector<Draw_Def> draws;
    for (int d = 0; d < Count; ++d) {
        std::shuffle(pool.begin(), pool.end(), rng);
        draws.push_back({std::vector<int>(pool.begin(), pool.begin() + 20)});
    }
    return draws;
}

} // namespace

TEST_F(Searches, ALongCountKeepsTheWindowAnsweringAndCancelShowsNothing)
{
    writeDb("Keno", {{"Main", 20, 80, false}}, twentyOf80(3000, 5));
    open();
    auto* sizes = child<QComboBox>("ComboBox5");
    auto* cancel = child<QPushButton>("CancelButton1");
    const int five = sizes->findText(QStringLiteral("5 Main"));
    ASSERT_GE(five, 0);
    sizes->setCurrentIndex(five);
    emit sizes->activated(five);
    // The fixture's own pump would wait for the count to end. The host's pump only delivers events
    // and leaves the count running.
    HostFixture::pump();
    ASSERT_FALSE(cancel->isHidden()) << "five of 3,000 draws of twenty is a long count";
    // Other searches answer meanwhile.
    child<QLineEdit>("SpinEdit1")->setText(QStringLiteral("1"));
    child<QLineEdit>("SpinEdit2")->setText(QStringLiteral("1600"));
    child<QPushButton>("Button2")->click();
    HostFixture::pump();
    // The sum search answers at once, while the five-number count is still running.
    EXPECT_EQ(listedDraws().size(), 3000u) << "the sum search ran during the count";
    EXPECT_FALSE(cancel->isHidden()) << "the other search did not wait for the count";
    cancel->click();
    // Cancel hides its button right away, and no count remains running.
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_FALSE(counting());
    EXPECT_TRUE(boxTexts("ListBox1").isEmpty()) << "nothing of a stopped count";
    // Nothing arrives later either.
    for (int i = 0; i < 10; ++i)
        HostFixture::pump();
    EXPECT_TRUE(boxTexts("ListBox1").isEmpty());
}

// "Range Limits" shows nothing of a count that was cancelled, not the figures
// of the count before it.
TEST_F(Searches, ACancelClearsRangeLimits)
{
    writeDb("Keno", {{"Main", 20, 80, false}}, twentyOf80(3000, 7));
    open();
    choose("ComboBox5", "2 Main");
    ASSERT_NE(openRangeLimits(), nullptr);
    ASSERT_TRUE(rangeLimits() && rangeLimits()->isVisible());
    // 3,160 is C(80, 2). Every pair is held at least twice in 3,000 draws.
    ASSERT_EQ(rangeLabel("Label4"), "3,160") << "every pair of 80 is held twice or more";
    auto* sizes = child<QComboBox>("ComboBox5");
    const int five = sizes->findText(QStringLiteral("5 Main"));
    sizes->setCurrentIndex(five);
    emit sizes->activated(five);
    HostFixture::pump();
    ASSERT_TRUE(counting());
    child<QPushButton>("CancelButton1")->click();
    HostFixture::pump();
    // After the cancel, every figure shows "---" and both buttons are disabled, so nothing from
    // the earlier pair count remains.
    for (const char* label : {"Label4", "Label5", "Label6", "Label9", "Label11"})
        EXPECT_EQ(rangeLabel(label), "---") << label;
    EXPECT_FALSE(rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
    EXPECT_FALSE(rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button2"))->isEnabled());
    // The next count fills it again.
    choose("ComboBox5", "2 Main");
    EXPECT_EQ(rangeLabel("Label4"), "3,160");
}

TEST_F(Searches, ADatabaseChangeDuringACountShowsTheNewDrawsOnly)
{
    writeDb("Keno", {{"Main", 20, 80, false}}, twentyOf80(3000, 6));
    open();
    auto* sizes = child<QComboBox>("ComboBox5");
    const int five = sizes->findText(QStringLiteral("5 Main"));
    sizes->setCurrentIndex(five);
    emit sizes->activated(five);
    HostFixture::pump();
    ASSERT_TRUE(counting());
    // Two draws that share exactly the five numbers 1 to 5.
    std::vector<int> first(20), second(20);
    std::iota(first.begin(), first.end(), 1);
    // Draw 2 holds 1 - 5 and 41 - 55, so the two draws share exactly 1 - 5.
    std::iota(second.begin() + 5, second.end(), 41);
    std::iota(second.begin(), second.begin() + 5, 1);
    writeDb("Keno", {{"Main", 20, 80, false}}, {{first}, {second}});
    qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
    pump();
    // Only that single five is listed, so nothing from the 3,000 old draws arrived.
    EXPECT_EQ(boxTexts("ListBox1"), QStringList{"01 - 02 - 03 - 04 - 05"});
}

TEST_F(Searches, ReListRunsAtOnceWhenEveryCountIsAboveTheDefaultThreshold)
{
    // Every pair of these three equal draws is held three times: minimum 3.
    writeDb("One set", {{"Main", 6, 49, false}}, {{{1, 2, 3, 4, 5, 6}}, {{1, 2, 3, 4, 5, 6}}, {{6, 5, 4, 3, 2, 1}}});
    open();
    choose("ComboBox5", "2 Main");
    ASSERT_EQ(boxTexts("ListBox1").size(), 15);
    ASSERT_NE(openRangeLimits(), nullptr);
    ASSERT_NE(rangeLimits(), nullptr);
    EXPECT_EQ(rangeLabel("Label5"), "3");
    // The lowest count, 3, is put in the value edit, which enables Re-List without any typing.
    EXPECT_EQ(rangeLimits()->findChild<QLineEdit*>(QStringLiteral("SpinEdit1"))->text(), "3");
    auto* relist = rangeLimits()->findChild<QPushButton*>(QStringLiteral("Button2"));
    ASSERT_TRUE(relist->isEnabled()) << "no typing needed";
    rangeLimits()->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
    relist->click();
    pump();
    EXPECT_EQ(boxTexts("ListBox1").size(), 15);
    EXPECT_EQ(rangeLabel("Label9"), "15");
}

TEST_F(Searches, EveryTabIsInReachOnTheLinesItWrapsTo)
{
    writeDb("Own Pools", {{"Main Numbers", 6, 49, false}, {"Bonus Ball", 2, 10, true}},
            {{{1, 2, 3, 4, 5, 6}, {7, 8}}}, [](TQOV_Lotto& db) {
                // One machine, one ball set and their pairing are enough to show the machine page,
                // so every search tab appears.
                db.Has_Machine_BallSet = true;
                db.Machines.SetLength(1);
                db.Machines[0].Name = "M1";
                db.BallSets.SetLength(1);
                db.BallSets[0].Name = "S1";
                db.Machine_BallSets.SetLength(1);
                db.Machine_BallSets[0].Name = "M1:S1";
            });
    open();
    auto* rows = pages_->findChild<QWidget*>(QStringLiteral("TabRows"));
    ASSERT_NE(rows, nullptr) << "the tabs wrap";
    EXPECT_FALSE(searchTabs_->tabBar()->isVisible()) << "no single scrolling row";
    // The tab lines must fit inside the search frame.
    EXPECT_TRUE(pages_->rect().contains(QRect(rows->mapTo(pages_, QPoint(0, 0)), rows->size())))
        << "the lines fit the frame";
    // Where a click lands on each tab, found as a user would, point by point.
    std::vector<int> shown;
    for (int i = 0; i < searchTabs_->count(); ++i)
        if (searchTabs_->isTabVisible(i))
            shown.push_back(i);
    ASSERT_GE(shown.size(), 2u);
    std::map<int, int> hits;
    // Clicks on a 4 × 3 pixel grid. Each point is tried from two different starting tabs, so a
    // click landing on the current tab still counts when started from the other one. A tab that
    // gains no hits cannot be reached.
    for (int y = 1; y < rows->height(); y += 3) {
        for (int x = 1; x < rows->width(); x += 4) {
            for (int before : {shown[0], shown[1]}) {
                searchTabs_->setCurrentIndex(before);
                QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                if (searchTabs_->currentIndex() != before)
                    ++hits[searchTabs_->currentIndex()];
            }
        }
    }
    QStringList visible;
    for (int i = 0; i < searchTabs_->count(); ++i) {
        if (!searchTabs_->isTabVisible(i))
            continue;
        visible << searchTabs_->tabText(i);
        EXPECT_GT(hits[i], 0) << searchTabs_->tabText(i).toStdString() << " cannot be clicked";
    }
    EXPECT_GT(rows->height(), searchTabs_->tabBar()->sizeHint().height()) << "on more than one line";
    // "&&" is how a tab text shows a literal "&".
    EXPECT_EQ(visible, (QStringList{"Machines && Sets", "Even / Odd", "Sum Limits (Main Numbers)", "Sum Limits (Bonus Ball)",
                                    "Offset Limits", "Combo's (Main Numbers)", "Combo's (Bonus Ball)"}));
}

namespace {

// Every cell and caption of a list is shown whole, without scrolling.
void expectWhole(QTableView* view, const std::string& what)
{
    SCOPED_TRACE(what);
    QHeaderView* header = view->horizontalHeader();
    // The header's total width must fit the viewport, so no column needs horizontal scrolling.
    EXPECT_LE(header->length(), view->viewport()->width()) << "every column in sight";
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        // The margins of 8 pixels for a caption and 6 for a cell leave room for padding beside the
        // text.
        EXPECT_LE(header->fontMetrics().horizontalAdvance(caption) + 8, header->sectionSize(c)) << caption.toStdString();
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QString text = view->model()->index(r, c).data().toString();
            EXPECT_LE(view->fontMetrics().horizontalAdvance(text) + 6, header->sectionSize(c))
                << caption.toStdString() << ": " << text.toStdString();
        }
    }
}

bool shownWhole(const QLabel* label)
{
    const QRect room = label->contentsRect();
    // A word-wrapped label needs the height for its width. Any other label needs the full width of
    // its single line.
    if (label->wordWrap())
        return label->heightForWidth(room.width()) <= room.height();
    return label->fontMetrics().horizontalAdvance(label->text()) <= room.width();
}

} // namespace

TEST_F(Searches, NothingIsCutAtTheSizesTheWindowsOpenWith)
{
    writeDb("Own Pools", {{"Main Numbers", 6, 49, false}, {"Bonus Ball", 1, 10, true}},
            {{{44, 45, 46, 47, 48, 49}, {10}}, {{1, 2, 3, 4, 5, 6}, {7}}}, [](TQOV_Lotto& db) {
                // 131,771,234 is the widest offset, and it must fit the offset column.
                db.Draws[0].Matrix_Offset = 131771234;
                db.Draws[1].Matrix_Offset = 13983816;
            });
    open();
    search("SpinEdit1", "100", "SpinEdit2", "290", "Button2");
    // 100 - 290 keeps draw 1 (sum 279) and drops draw 2 (sum 21).
    ASSERT_EQ(listedDraws(), std::vector<int>{1});
    expectWhole(view_, "draw list");
    auto* value = window_->findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), "100 - 290 (Main Numbers)");
    EXPECT_TRUE(shownWhole(value)) << "the panel's value";

    QWidget* summary = showSummary();
    ASSERT_NE(summary, nullptr);
    auto* tabs = summary->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_EQ(tabs->count(), 2);
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        pump();
        auto* list = tabs->widget(t)->findChild<QTableView*>(QStringLiteral("ListView1"));
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->model()->index(0, list->model()->columnCount() - 1).data().toString(), "131,771,234");
        expectWhole(list, tabs->tabText(t).toStdString());
    }
}

namespace {

// Two separately drawn sets, machines and offsets: every kind of search has
// its page. Draws 1 and 3 share the pair 40 - 47 and the pair 1 - 2 of Extra.
std::vector<Draw_Def> everyKindDraws()
{
    // Extra is a separately drawn 2 of 10. The comments give each draw's Main and Extra sums, then
    // the even / odd splits of both sets.
    return {
        {{3, 12, 19, 25, 40, 47}, {1, 2}},  // sum 146 / 3, 2 even 4 odd, extra 1 / 1
        {{1, 2, 3, 4, 5, 6}, {3, 4}},       // 21 / 7, 3 / 3, 1 / 1
        {{10, 20, 30, 40, 47, 49}, {1, 2}}, // 196 / 3, 4 / 2, 1 / 1
        {{5, 15, 25, 35, 45, 21}, {5, 6}},  // 146 / 11, 0 / 6, 1 / 1
        {{2, 4, 7, 9, 11, 13}, {1, 3}},     // 46 / 4, 2 / 4, 0 / 2
    };
}

// The machine, ball set and offset that writeEveryKind gives one draw.
struct Machine_Def {
    const char* Machine;
    const char* BallSet;
    int32_t Offset;
};

} // namespace

class EveryKindOfSearch : public Searches {
protected:
    void writeEveryKind(std::vector<Draw_Def> draws, std::vector<Machine_Def> machines)
    {
        // Machines are read by draw index, so the list must have at least as many entries as there
        // are draws.
        writeDb("Two Draws", {{"Main", 6, 49, false}, {"Extra", 2, 10, true}}, draws, [&](TQOV_Lotto& db) {
            db.Has_Machine_BallSet = true;
            for (int32_t d = 0; d < db.Draws.Length(); ++d) {
                db.Draws[d].Machine = machines[static_cast<std::size_t>(d)].Machine;
                db.Draws[d].BallSet = machines[static_cast<std::size_t>(d)].BallSet;
                db.Draws[d].Matrix_Offset = machines[static_cast<std::size_t>(d)].Offset;
            }
        });
    }
    static std::vector<Machine_Def> everyKindMachines()
    {
        return {{"A", "1", 1000}, {"B", "2", 2000}, {"A", "2", 3000}, {"A", "1", 4000}, {"B", "1", 5000}};
    }
    // The title of the first set's graph: it names the search the graphs are filtered by.
    QString mainGraphTitle() const
    {
        // The first chart named Chart1 whose title starts with "Main".
        for (QChartView* v : window_->findChildren<QChartView*>(QStringLiteral("Chart1")))
            if (v->chart()->title().startsWith(QStringLiteral("Main")))
                return v->chart()->title();
        return QStringLiteral("<none>");
    }
    void clickCombination(const char* box, const QString& text)
    {
        auto* list = child<QAbstractItemView>(box);
        const QStringList texts = boxTexts(box);
        // The row is found by its text, so the test does not depend on the list's order.
        const int row = static_cast<int>(texts.indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString() << " in " << texts.join('|').toStdString();
        clickRow(box, row);
    }
    // Pixels of the marked-number blue in a cell of the draw list.
    int bluePixels(int row, int column) const
    {
        // grab renders the viewport, so the cell's colours can be read even offscreen.
        const QImage image = view_->viewport()->grab().toImage();
        const QRect cell = view_->visualRect(view_->model()->index(row, column));
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts pixels whose blue exceeds both red and green by more than 100.
                n += c.blue() - c.red() > 100 && c.blue() - c.green() > 100;
            }
        return n;
    }
};

// Each kind keeps its own inputs, says what it searched for in the graph
// titles and runs again on the new draws after a reload. The reload adds a
// copy of draw 1, which every search below holds.
TEST_F(EveryKindOfSearch, RunsAgainOnAReloadAndNamesItselfInTheGraphTitles)
{
    struct Case {
        const char* Name;
        std::function<void()> Run;
        const char* Title; // the panel's
        QString Description;
        std::vector<int> Draws;
    };
    // Each case gives the page's panel title and the text its graph title must end with. Both
    // combination cases and the second sum find draws 1 and 3.
    const std::vector<Case> cases = {
        {"machine and set", [this] { choose("ComboBox1", "A:1"); }, "Machine/Set",
         "(Machine/Ball Set: A:1)", {1, 4}},
        {"machine", [this] { choose("ComboBox2", "A"); }, "Draw Machine", "(Draw Machine: A)",
         {1, 3, 4}},
        {"ball set", [this] { choose("ComboBox3", "1"); }, "Ball Set", "(Ball Set: 1)",
         {1, 4, 5}},
        {"sum", [this] { search("SpinEdit1", "146", "SpinEdit2", "146", "Button2"); },
         "Sum Limits", "(Sum Limits: 146 - 146) [Main]", {1, 4}},
        {"second sum", [this] { search("SpinEdit5", "3", "SpinEdit6", "3", "Button3"); },
         "Sum Limits", "(Sum Limits: 3 - 3) [Extra]", {1, 3}},
        {"offset", [this] { search("SpinEdit3", "1000", "SpinEdit4", "1000", "Button1"); },
         "Offset Limits", "(Offset Limits: 1000 - 1000)", {1}},
        {"even/odd", [this] { choose("ComboBox13", "2 / 4"); }, "Even/Odd",
         "(Even/Odd: 2 / 4) [Main]", {1, 5}},
        {"second even/odd", [this] { choose("ComboBox4", "1 / 1"); }, "Even/Odd",
         "(Even/Odd: 1 / 1) [Extra]", {1, 2, 3, 4}},
        {"combination",
         [this] {
             choose("ComboBox5", "2 Main");
             clickCombination("ListBox1", "40 - 47");
         },
         "Combinations", "(Combinations: 40 - 47) [Main]", {1, 3}},
        {"second combination",
         [this] {
             choose("ComboBox6", "2 Extra");
             clickCombination("ListBox2", "01 - 02");
         },
         "Combinations", "(Combinations: 01 - 02) [Extra]", {1, 3}},
    };
    writeEveryKind(everyKindDraws(), everyKindMachines());
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reloads the original five draws first, so the copy appended by the previous case is
        // gone.
        writeEveryKind(everyKindDraws(), everyKindMachines());
        qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
        pump();
        c.Run();
        EXPECT_EQ(listedDraws(), c.Draws);
        EXPECT_EQ(label("Label1"), c.Title);
        EXPECT_TRUE(mainGraphTitle().endsWith(QStringLiteral(" ") + c.Description)) << mainGraphTitle().toStdString();

        std::vector<Draw_Def> more = everyKindDraws();
        // Draw 6 copies draw 1 along with its machine, set and offset, so every case must list it
        // after the reload.
        more.push_back(more.front());
        std::vector<Machine_Def> machines = everyKindMachines();
        machines.push_back(machines.front());
        writeEveryKind(more, machines);
        qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
        pump();
        std::vector<int> again = c.Draws;
        again.push_back(6);
        EXPECT_EQ(listedDraws(), again);
        EXPECT_EQ(label("Label1"), c.Title);
        EXPECT_TRUE(mainGraphTitle().endsWith(QStringLiteral(" ") + c.Description)) << mainGraphTitle().toStdString();
    }
}

// A combination's draws show its numbers in the mark colour, in its set only;
// the draws of another search show none.
TEST_F(EveryKindOfSearch, ACombinationMarksItsNumbersAndOtherSearchesMarkNone)
{
    writeEveryKind(everyKindDraws(), everyKindMachines());
    open();
    // Shown, so the draw list paints and its cells can be grabbed.
    window_->show();
    pump();
    // Columns 2 and 3 of the draw list hold the Main and Extra numbers.
    const int mainColumn = 2, extraColumn = 3;
    choose("ComboBox5", "2 Main");
    clickCombination("ListBox1", "40 - 47");
    ASSERT_EQ(listedDraws(), (std::vector<int>{1, 3}));
    EXPECT_GT(bluePixels(0, mainColumn), 0);
    EXPECT_GT(bluePixels(1, mainColumn), 0);
    EXPECT_EQ(bluePixels(0, extraColumn), 0);

    choose("ComboBox6", "2 Extra");
    clickCombination("ListBox2", "01 - 02");
    ASSERT_EQ(listedDraws(), (std::vector<int>{1, 3}));
    EXPECT_EQ(bluePixels(0, mainColumn), 0);
    EXPECT_GT(bluePixels(0, extraColumn), 0);

    search("SpinEdit1", "146", "SpinEdit2", "146", "Button2");
    ASSERT_EQ(listedDraws(), (std::vector<int>{1, 4}));
    // A sum search marks no numbers in either set.
    EXPECT_EQ(bluePixels(0, mainColumn) + bluePixels(0, extraColumn), 0);
}

namespace {

// Two separately drawn sets of twenty of 80, so both combinations tabs count.
std::vector<Draw_Def> twoSetsOf80(int Count, unsigned Seed)
{
    std::mt19937 rng(Seed);
    std::vector<int> pool(80);
    std::iota(pool.begin(), pool.end(), 1);
    std::vector<Draw_Def> draws;
    for (int d = 0; d < Count; ++d) {
        Draw_Def draw;
        for (int s = 0; s < 2; ++s) {
            // Each set is shuffled separately, so the two sets of a draw are drawn independently.
            std::shuffle(pool.begin(), pool.end(), rng);
            draw.push_back(std::vector<int>(pool.begin(), pool.begin() + 20));
        }
        draws.push_back(draw);
    }
    return draws;
}

} // namespace

// The end of a count, a database switch or reload and the module's close may
// come in any order: from the host's loop at any moment of a count, and from
// inside the window's own work at the end of one (here: when its list is
// reset, while the "Range Limits" window is shown). Nothing may crash, and a
// count started afterwards lists as it should.
TEST_F(Searches, ASwitchReloadOrCloseAtAnyMomentOfACountIsSafe)
{
    const std::vector<Draw_Def> draws = twoSetsOf80(250, 31);
    const std::vector<stats_test::Set_Def> sets{{"Main", 20, 80, false}, {"Extra", 20, 80, true}};
    {
        // A second file with the same sets and draws, so a switch always has somewhere to go.
        TQOV_Lotto other;
        stats_test::Make(other, "Keno Two", sets, draws);
        other.File_Name = folder_.File("Databases/other.qvx");
        std::string location;
        ASSERT_TRUE(other.SaveToFile(location));
    }
    writeDb("Keno", sets, draws);
    open();
    const std::string files[2] = {folder_.File("Databases/default.qvx"), folder_.File("Databases/other.qvx")};
    // Which of the two files is open: 0 for default.qvx, 1 for other.qvx.
    int shown = 0;

    // Opens the module again when an act closed it, and shows "Range Limits".
    auto reopen = [this] {
        // Clears the old pointers, because after a close they point to a window that is gone.
        // Returns false unless Range Limits ends up visible.
        window_ = nullptr;
        pages_ = nullptr;
        qov_host::Plugin_Entry_List& buttons = plugins()->Button_List();
        for (int32_t i = 0; i < buttons.Length(); ++i) {
            QOV_Plugin_Data_Framework* entry = entryOf(buttons, i);
            if (entry && entry->Caption.Str() == "Statistics") {
                manager()->Run_Entry(buttons[i]);
                HostFixture::pump();
                window_ = qov_platform::WidgetOf(entry->Window);
            }
        }
        if (!window_)
            return false;
        pages_ = window_->findChild<QFrame*>(QStringLiteral("Frame_Stats_SearchPages"));
        searchTabs_ = pages_ ? pages_->findChild<QTabWidget*>(QStringLiteral("PageControl1")) : nullptr;
        view_ = window_->findChild<QTableView*>(QStringLiteral("ListView1"));
        auto* box = pages_ ? pages_->findChild<QAbstractItemView*>(QStringLiteral("ListBox1")) : nullptr;
        auto* menu = box ? box->findChild<QMenu*>(QStringLiteral("PopupMenu1")) : nullptr;
        if (!menu)
            return false;
        menu->findChild<QAction*>(QStringLiteral("SetRangeLimits1"))->trigger();
        HostFixture::pump();
        return rangeLimits() && rangeLimits()->isVisible();
    };
    enum class Act { Switch, Restart, Changed, Close };
    auto act = [this, &files, &shown](Act What) {
        switch (What) {
        case Act::Switch:
            // Alternates between the two files.
            shown = 1 - shown;
            main()->Switch_Database(files[shown]);
            break;
        case Act::Restart:
            qov_platform::PostMessage(appWindow(), WM_RESTART_DATABASE, 0, 0);
            break;
        case Act::Changed:
            qov_platform::PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
            break;
        case Act::Close:
            // Every module closed, and the lists read again.
            plugins()->RestartPlugins();
            break;
        }
    };
    // Pumps without waiting for the counts: the module may be gone meanwhile.
    auto settle = [this](const QPointer<QWidget>& Window) {
        HostFixture::pump();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Window || !counting(); }, qov_test::kWaitMs))
            << "a count never ended";
        HostFixture::pump();
    };

    constexpr int kInside = -1; // from inside the window, as its count ends
    for (const Act what : {Act::Switch, Act::Restart, Act::Changed, Act::Close}) {
        for (const char* sizes : {"ComboBox5", "ComboBox6"}) {
            // 0, 2 and 6 pumps of 3 ms before the act hit a count near its start and part way
            // through. kInside runs the act at the end of the count.
            for (const int moment : {0, 2, 6, kInside}) {
                SCOPED_TRACE(::testing::Message() << "act " << static_cast<int>(what) << " " << sizes << " moment "
                                                  << moment);
                if (!window_ || !rangeLimits() || !rangeLimits()->isVisible())
                    ASSERT_TRUE(reopen());
                const QPointer<QWidget> window = window_;
                auto* combo = child<QComboBox>(sizes);
                auto* box = child<QAbstractItemView>(sizes == std::string("ComboBox5") ? "ListBox1" : "ListBox2");
                ASSERT_TRUE(combo && box);
                const int four = combo->findText(QStringLiteral("4 "), Qt::MatchStartsWith);
                ASSERT_GE(four, 0);
                combo->setCurrentIndex(four);
                emit combo->activated(four);
                if (moment == kInside) {
                    auto armed = std::make_shared<bool>(false);
                    // The connection never goes away, since main() is its context. armed makes it
                    // act on the first model reset only, and later resets in other rounds do
                    // nothing.
                    QObject::connect(box->model(), &QAbstractItemModel::modelReset, main(), [&act, what, armed] {
                        if (*armed)
                            return;
                        *armed = true;
                        // Deferred to the next turn of the loop, so the act runs just after the
                        // list's reset, while Range Limits is still shown.
                        QTimer::singleShot(0, [&act, what] { act(what); });
                    });
                } else {
                    for (int i = 0; i < moment; ++i) {
                        HostFixture::pump();
                        QThread::msleep(3);
                    }
                    act(what);
                }
                settle(window);
                // Only a plain reload keeps the module open.
                EXPECT_EQ(window.isNull(), what != Act::Changed);
                if (!window)
                    window_ = nullptr;
            }
        }
    }
    // The host still counts right afterwards.
    if (!window_)
        ASSERT_TRUE(reopen());
    // A pair count after all the rounds still finds pairs of the 250 draws.
    choose("ComboBox5", "2 Main");
    EXPECT_FALSE(boxTexts("ListBox1").isEmpty());
    EXPECT_NE(boxTexts("ListBox1").front(), "No Combinations Found");
}
