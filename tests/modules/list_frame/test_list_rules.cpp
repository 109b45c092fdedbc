// Sorting and selection of the list frame, in-process.
#include "modules/list_frame/list_sort.h"
#include "tests/modules/list_frame/list_test_fixtures.h"
#include "tests/support/test_waits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <random>

using list_test::Numbered;
using list_test::Row;
using list_test::Rows_Model;
using list_test::Selected;
using list_test::Shown;
using qov_list::Compare_Integer_Texts;

namespace {

// A frame with default module and kind settings, which is enough for sorting and selection.
std::unique_ptr<TQOV_List_Frame> makeFrame(Rows_Model* model)
{
    return std::make_unique<TQOV_List_Frame>(QOV_List_Module{}, QOV_List_Kind{}, model);
}

// Sorts by the number (column 0) or the text's whole-number value (column 1)
// and checks the rows show the order of a stable sort by that value (a row
// without one ranks above every value).
void Expect_Stable_Sort(Rows_Model& model, int column, bool ascending)
{
    // Source rows 0 to n-1 in the module's order, which is also the order that ties keep.
    std::vector<int> expected(model.Rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    // The key is a pair, so all rows without a value compare by the flag alone and are equal to
    // each other.
    auto key = [&](int r) -> std::pair<bool, int64_t> {
        if (column == 0)
            return {false, model.Rows[static_cast<std::size_t>(r)].Number};
        const std::optional<int64_t> v = model.Integer_Value(r, 1);
        return {!v, v.value_or(0)};
    };
    // For descending order, the arguments to the key comparison are swapped rather than the result
    // reversed, so equal keys still keep the module's order in both directions.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return ascending ? key(a) < key(b) : key(b) < key(a); });
    // The display-to-source mapping after the model's own sort must match the reference order row
    // for row.
    model.Sort_Rows(column, ascending);
    std::vector<int> shown;
    for (int d = 0; d < model.rowCount(); ++d)
        shown.push_back(model.Source_Row(d));
    EXPECT_EQ(shown, expected) << "column " << column << (ascending ? " ascending" : " descending");
}

} // namespace

// The result is -1, 0 or 1. Separators between digit groups (comma, full stop, apostrophe and both
// kinds of non-breaking space) and leading zeros are ignored. Values beyond 64 bits still compare
// by size. Any text that is not an integer, including "", "1,2," and "-3", sorts after every
// integer and equals every other such text.
TEST(ListCompare, IntegerTextsCompareByValueWhateverTheirSeparators)
{
    const QString nbsp(QChar(0x00A0)), narrow(QChar(0x202F));
    struct Case {
        QString A, B;
        int Expected;
    } cases[] = {
        {"9,999", "10,000", -1},
        {"10,000", "9,999", 1},
        {"10,000", "10000", 0},
        {"007", "7", 0},
        {"4,294,967,296", "4,294,967,295", 1},                        // beyond 32 bits
        {"9,223,372,036,854,775,807", "10,000,000,000,000,000,000", -1}, // beyond 64 bits
        {"1" + nbsp + "000" + nbsp + "000", "999" + narrow + "999", 1},
        {"12.345", "9'999", 1},
        {"abc", "5", 1},  // non-integers after every integer
        {"5", "", -1},
        {"abc", "xyz", 0}, // and equal to each other
        {"", "1,2,", 0},
        {"-3", "2", 1}, // no value is negative: a sign makes no integer
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare_Integer_Texts(c.A, c.B), c.Expected) << c.A.toStdString() << " vs " << c.B.toStdString();
}

TEST(ListCompare, IntegerTextsAreAStrictWeakOrder)
{
    // std::sort is only defined for such an order: check it on a shuffled mix.
    std::vector<QString> texts = {"1", "10", "9,999", "10,000", "abc", "", "0", "7", "x", "4,294,967,296", "07"};
    // A fixed seed makes the shuffled orders repeat from run to run.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(texts.begin(), texts.end(), random);
        std::vector<QString> sorted = texts;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString& a, const QString& b) { return Compare_Integer_Texts(a, b) < 0; });
        // Neighbours in the sorted result must never be out of order, and every pair must compare
        // antisymmetrically, which a comparator that std::sort can use requires.
        for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
            EXPECT_LE(Compare_Integer_Texts(sorted[i], sorted[i + 1]), 0);
        for (const QString& a : texts)
            for (const QString& b : texts)
                EXPECT_EQ(Compare_Integer_Texts(a, b), -Compare_Integer_Texts(b, a));
    }
}

TEST(ListSort, NumberColumnsSortByValueAndTextsComeLast)
{
    auto* model = new Rows_Model();
    const QString nbsp(QChar(0x00A0));
    model->Rows = {
        Row{1, "10,000", "b", "x"}, Row{2, "", "a", "x"},           Row{3, "9,999", "C", "x"},
        Row{4, "n/a", "A", "x"},    Row{5, "5" + nbsp + "000" + nbsp + "000" + nbsp + "000", "c", "x"},
        Row{6, "9,999", "B", "x"},
    };
    auto frame = makeFrame(model);

    // Ascending by value gives 9,999 (rows 3 and 6, in module order), then 10,000, then five
    // billion written with non-breaking spaces. After those come "" and "n/a", equal to each other
    // and kept in module order.
    frame->ListView1ColumnClick(1); // keeps ascending
    EXPECT_EQ(Shown(*frame), (std::vector<int64_t>{3, 6, 1, 5, 2, 4}));
    frame->ListView1ColumnClick(1);
    EXPECT_FALSE(frame->Sort_Ascending());
    EXPECT_EQ(Shown(*frame), (std::vector<int64_t>{2, 4, 5, 1, 3, 6})) << "equal keys keep the module's order";

    // "Date" sorts as text without case; a new column keeps the direction.
    frame->ListView1ColumnClick(2);
    EXPECT_FALSE(frame->Sort_Ascending());
    EXPECT_EQ(Shown(*frame), (std::vector<int64_t>{3, 5, 1, 6, 2, 4}));

    // A second click on the same column does not flip it to ascending but returns the list to the
    // module's natural order.
    frame->ListView1ColumnClick(0);
    EXPECT_EQ(Shown(*frame), (std::vector<int64_t>{6, 5, 4, 3, 2, 1}));
    frame->ListView1ColumnClick(0);
    EXPECT_TRUE(frame->Is_Natural_Order());
    EXPECT_TRUE(frame->Model()->Natural_Order());
}

// Whole-number keys of every width, with cells that show none, give the
// order of a stable sort by value (ties in the module's order) both ways;
// captions too.
TEST(ListSort, IntegerKeysOfAnyRangeSortStably)
{
    struct Range {
        const char* name;
        int64_t low, high;
    };
    const Range ranges[] = {{"few values", 0, 3},
                            {"32-bit span", -2147483647LL, 2147483647LL},
                            {"beyond 32 bits", -5000000000LL, 5000000000LL},
                            {"whole 64-bit range", INT64_MIN, INT64_MAX}};
    std::mt19937_64 rnd(5);
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.name);
        Rows_Model model;
        std::uniform_int_distribution<int64_t> value(range.low, range.high);
        for (int i = 0; i < 3000; ++i) {
            const bool none = rnd() % 10 == 0;
            // Every seventh row takes the range's top and every eleventh its bottom, so the
            // extremes always appear. Roughly one row in ten shows "n/a" instead.
            const int64_t v = i % 7 == 0 ? range.high : (i % 11 == 0 ? range.low : value(rnd));
            // The Number is drawn at random from the same range, and it is what column 0 sorts on.
            model.Rows.push_back(Row{value(rnd), none ? QStringLiteral("n/a") : QString::number(v), "d", "l"});
        }
        for (int column : {0, 1}) {
            for (bool ascending : {true, false}) {
                Expect_Stable_Sort(model, column, ascending);
            }
        }
    }
}

// Key patterns the sort takes shortcuts on (equal keys, digits shared by every
// key, one digit or several), sorted again and again in the buffers of earlier
// sorts, also after rows went: always the order of a stable sort by value.
TEST(ListSort, KeyPatternsSortStablyInReusedBuffers)
{
    struct Pattern {
        const char* name;
        std::function<std::optional<int64_t>(int, std::mt19937_64&)> key;
    };
    const Pattern patterns[] = {
        {"every key equal", [](int, std::mt19937_64&) { return std::optional<int64_t>(42); }},
        {"no key at all", [](int, std::mt19937_64&) { return std::optional<int64_t>(); }},
        {"one key and cells without", [](int i, std::mt19937_64&) {
             return i % 3 ? std::optional<int64_t>(7) : std::nullopt; }},
        {"low digits shared", [](int, std::mt19937_64& r) {
             // Values 0 to 4 shifted left by 22, so the low 22 bits of every key are zero.
             return std::optional<int64_t>(static_cast<int64_t>(r() % 5) << 22); }},
        {"middle digit shared", [](int, std::mt19937_64& r) {
             // Bits 8 to 23 are zero in every key; the keys differ only in their lowest 8 bits and
             // in bits 24 and 25.
             return std::optional<int64_t>(static_cast<int64_t>((r() % 4) << 24 | (r() % 256))); }},
        {"one full digit", [](int, std::mt19937_64& r) {
             // 2048 values fit in 11 bits exactly, while the 2049 of the next pattern need a 12th
             // bit for the single value 2048.
             return std::optional<int64_t>(static_cast<int64_t>(r() % 2048)); }},
        {"just past one digit", [](int, std::mt19937_64& r) {
             return std::optional<int64_t>(static_cast<int64_t>(r() % 2049)); }},
        {"three digits and gaps", [](int i, std::mt19937_64& r) {
             // Values of about plus or minus two billion, and every fifth row has no value.
             return i % 5 ? std::optional<int64_t>(static_cast<int64_t>(r() % 4000000000u) - 2000000000) : std::nullopt; }},
        {"already ascending", [](int i, std::mt19937_64&) { return std::optional<int64_t>(i / 4); }},
    };
    std::mt19937_64 rnd(11);
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        Rows_Model model;
        for (int i = 0; i < 5000; ++i) {
            const std::optional<int64_t> v = pattern.key(i, rnd);
            model.Rows.push_back(Row{static_cast<int64_t>(rnd() % 100000), v ? QString::number(*v) : QStringLiteral("-"),
                                     "d", "l"});
        }
        auto check = [&model](int column, bool ascending) { Expect_Stable_Sort(model, column, ascending); };
        // The direction changes on each call and the column alternates, so each sort starts from
        // what the one before it left.
        for (bool ascending : {true, false, false, true}) {
            check(1, ascending);
            check(0, !ascending);
        }
        // Fewer rows than the buffers were made for.
        std::vector<int32_t> removed;
        // Rows 0, 3, 6 and so on up to 4998 go, which is 1667 of 5000, leaving 3333. They are
        // erased from the end so that earlier indices stay valid, and the model is then told which
        // source rows went.
        for (int32_t r = 0; r < 5000; r += 3)
            removed.push_back(r);
        for (auto r = removed.rbegin(); r != removed.rend(); ++r)
            model.Rows.erase(model.Rows.begin() + *r);
        model.Remove_Source_Rows(removed);
        check(1, false);
        check(1, true);
    }
}

// Keys crowded into a small part of their range (one key far from the rest),
// so that most rows share their highest digits, and keys that are in order
// up to a late row: always the order of a stable sort by value, both ways.
TEST(ListSort, CrowdedKeysAndLateDisorderSortStably)
{
    constexpr int kRows = 60000;
    struct Pattern {
        const char* name;
        std::function<std::optional<int64_t>(int, std::mt19937_64&)> key;
    };
    const Pattern patterns[] = {
        {"one far key above many close ones", [](int i, std::mt19937_64& r) {
             // Row 17 sits at 2^31-1 while every other key is below 1,000,000.
             return std::optional<int64_t>(i == 17 ? 2147483647LL : static_cast<int64_t>(r() % 1000000)); }},
        {"one far key above many equal ones", [](int i, std::mt19937_64& r) {
             // Row 17 sits at 2^30 while the rest fall in 0 to 39.
             return std::optional<int64_t>(i == 17 ? 1LL << 30 : static_cast<int64_t>(r() % 40)); }},
        {"one far key below, cells without", [](int i, std::mt19937_64& r) {
             // Rows 4, 13, 22 and so on have no value, and row 5 sits far below the others at
             // -2147483647.
             if (i % 9 == 4)
                 return std::optional<int64_t>();
             return std::optional<int64_t>(i == 5 ? -2147483647LL : static_cast<int64_t>(r() % 5000)); }},
        {"in order up to the last row", [](int i, std::mt19937_64&) {
             // Keys rise as i/3 until the last row, whose key 2 belongs near the very start.
             return std::optional<int64_t>(i < kRows - 1 ? i / 3 : 2); }},
        {"falling", [](int i, std::mt19937_64&) { return std::optional<int64_t>(kRows - i / 2); }},
        {"in order, then cells without", [](int i, std::mt19937_64&) {
             return i < kRows / 2 ? std::optional<int64_t>(i) : std::nullopt; }},
    };
    std::mt19937_64 rnd(23);
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        Rows_Model model;
        for (int i = 0; i < kRows; ++i) {
            const std::optional<int64_t> v = pattern.key(i, rnd);
            // Numbers 1 to kRows are unique, so column 0 needs no tie-breaking.
            model.Rows.push_back(Row{i + 1, v ? QString::number(*v) : QStringLiteral("-"), "d", "l"});
        }
        for (bool ascending : {true, false, true})
            Expect_Stable_Sort(model, 1, ascending);
    }
}

TEST(ListSort, NaturalOrderSwitchRestoresTheSortAndSelectionFollowsRows)
{
    auto frame = makeFrame(Numbered(6));
    frame->ListView1ColumnClick(1);
    frame->ListView1ColumnClick(1); // value descending: 6, 5, ... 1
    // In the descending list, display rows 1 and 4 hold numbers 5 and 2.
    frame->Select_List_Row(1);      // number 5
    frame->Select_List_Row(4);      // number 2
    EXPECT_EQ(Selected(*frame), (std::vector<int64_t>{5, 2}));

    frame->Use_Natural_Sort_Order(true);
    // The selection follows its rows into natural order, where number 2 now shows above number 5.
    EXPECT_EQ(Shown(*frame), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Selected(*frame), (std::vector<int64_t>{2, 5})) << "the selection moved with its rows";
    // Leaving natural order brings back the earlier column 1 descending sort, not a fresh default.
    frame->Use_Natural_Sort_Order(false);
    EXPECT_EQ(frame->Sort_Column(), 1);
    EXPECT_FALSE(frame->Sort_Ascending());
    EXPECT_EQ(Shown(*frame), (std::vector<int64_t>{6, 5, 4, 3, 2, 1}));

    // A reload of the rows keeps the sort.
    static_cast<Rows_Model*>(frame->Model())->Rows.push_back(Row{7, "70", "", ""});
    // The new row's value 70 is the largest, so it leads once the descending sort is applied again
    // after the reload.
    frame->Reload();
    EXPECT_EQ(Shown(*frame).front(), 7);

    // A row that does not exist selects nothing.
    frame->Clear_Selection();
    frame->Select_List_Row(-1);
    // With seven rows, 7 is one past the end, and -1 is before the start.
    frame->Select_List_Row(7);
    EXPECT_FALSE(frame->Has_Selection());
}

TEST(ListSelect, EvenAndOddGoByTheRowNumberInASortedList)
{
    auto frame = makeFrame(Numbered(7));
    frame->ListView1ColumnClick(0); // descending: 7, 6, ... 1
    ASSERT_EQ(Shown(*frame), (std::vector<int64_t>{7, 6, 5, 4, 3, 2, 1}));

    // Mode 2 selects the even numbers wherever they are shown; in the descending list they sit at
    // display rows 1, 3 and 5.
    frame->Select_Rows_By_Mode(2);
    EXPECT_EQ(Selected(*frame), (std::vector<int64_t>{6, 4, 2}));
    EXPECT_EQ(frame->Selected_Row_List(), (QList<int>{1, 3, 5}));

    // Mode 4 inverts the selection: from {6, 4, 2} it gives the odd numbers. Mode 3 selects the
    // odd numbers outright. Mode 1 selects all, and inverting all then leaves nothing.
    frame->Select_Rows_By_Mode(4);
    EXPECT_EQ(Selected(*frame), (std::vector<int64_t>{7, 5, 3, 1}));
    frame->Select_Rows_By_Mode(3);
    EXPECT_EQ(Selected(*frame), (std::vector<int64_t>{7, 5, 3, 1}));
    frame->Select_Rows_By_Mode(1);
    EXPECT_EQ(Selected(*frame).size(), 7u);
    frame->Select_Rows_By_Mode(4);
    EXPECT_FALSE(frame->Has_Selection());
}

TEST(ListSelect, ShortcutsReachTheFocusedListOfAWindow)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new TQOV_List_Frame(QOV_List_Module{}, QOV_List_Kind{}, Numbered(5), &window);
    auto* right = new TQOV_List_Frame(QOV_List_Module{}, QOV_List_Kind{}, Numbered(5), &window);
    layout->addWidget(left);
    layout->addWidget(right);
    window.show();
    // The window has to be exposed and active before focus and key events reach the list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qov_test::kWaitMs));
    window.activateWindow();

    QWidget* leftRows = left->findChild<QWidget*>(QStringLiteral("ListView1"));
    QWidget* rightRows = right->findChild<QWidget*>(QStringLiteral("ListView1"));
    right->Focus_List();
    // Lets the focus change land before the key is sent.
    QCoreApplication::processEvents();
    QTest::keyClick(rightRows, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Selected(*right), (std::vector<int64_t>{2, 4}));
    EXPECT_FALSE(left->Has_Selection());

    left->Focus_List();
    QCoreApplication::processEvents();
    QTest::keyClick(leftRows, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Selected(*left), (std::vector<int64_t>{1, 3, 5}));
    EXPECT_EQ(Selected(*right), (std::vector<int64_t>{2, 4}));

    QTest::keyClick(leftRows, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Selected(*left), (std::vector<int64_t>{2, 4}));
    QTest::keyClick(leftRows, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(*left).size(), 5u);
    EXPECT_EQ(Selected(*right), (std::vector<int64_t>{2, 4}));
}
