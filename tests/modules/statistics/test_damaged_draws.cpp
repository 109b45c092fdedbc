// The combination count of the statistics add-on on draws that hold numbers
// their set cannot hold: it counts what "Combo's" counts, and no more.
#include "tests/host/host_fixture.h"
#include "tests/modules/statistics/stats_fixtures.h"
#include "tests/support/test_waits.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace host_test;
using stats_test::Draw_Def;

namespace {

// Opens the Statistics module on a one-set game whose numbers run from 5 to 40, then reads its
// search pages, list and range limits page as a user would see them.
class DamagedDraws : public HostFixture {
protected:
    // Saves the draws as the host's default database and lists only the Statistics module before
    // starting, so the window opened counts these draws. A failed ASSERT ends open early, leaving
    // pages_ null.
    void open(const std::vector<Draw_Def>& draws)
    {
        TQOV_Lotto db;
        stats_test::Make(db, "From 5", {{"Main", 5, 40, false}}, draws);
        db.Main_Number_Sets[0].Lowest_Value = 5;
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        folder_.Write_Module_List({addModule(QOV_STATISTICS_MODULE, "Statistics")});
        Start();
        window_ = openButtonModule("Statistics");
        ASSERT_NE(window_, nullptr);
        pages_ = window_->findChild<QFrame*>(QStringLiteral("Frame_Stats_SearchPages"));
        ASSERT_NE(pages_, nullptr);
    }
    // A count is running while any button whose object name begins with CancelButton is shown on
    // the search pages.
    bool counting() const
    {
        for (QPushButton* b : pages_->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^CancelButton"))))
            if (!b->isHidden())
                return true;
        return false;
    }
    // Pumps once so a count can start, waits until none runs, then pumps again so that what the
    // finished count posts reaches the widgets before the test reads them.
    void pump()
    {
        HostFixture::pump();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pages_ || !counting(); }, qov_test::kWaitMs));
        HostFixture::pump();
    }
    template <typename T>
    T* child(QWidget* in, const char* name) const
    {
        T* w = in ? in->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's choice
    // would send it, and the count it starts is waited out.
    void choose(const char* combo, const QString& text)
    {
        auto* c = child<QComboBox>(pages_, combo);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
        pump();
    }
    QStringList listed() const
    {
        QStringList v;
        auto* box = child<QAbstractItemView>(pages_, "ListBox1");
        for (int i = 0; box && i < box->model()->rowCount(); ++i)
            v << box->model()->index(i, 0).data().toString();
        return v;
    }
    // The range limits page is a top-level window of its own, so it is looked up by object name
    // there rather than under pages_.
    QWidget* rangeLimits() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TQOV_Statistics_Search_Sensitivity_Page"))
                return w;
        return nullptr;
    }
    QString rangeLabel(const char* name) const
    {
        auto* l = rangeLimits() ? rangeLimits()->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }

    QWidget* window_ = nullptr;
    QFrame* pages_ = nullptr;
};

} // namespace

// 5 of 5..40 has C(36, 2) = 630 pairs. Draws holding 1, 2 and 3 (no numbers of
// the game) and one number twice count only the numbers the game has.
TEST_F(DamagedDraws, TheCountFindsOnlyCombinationsOfTheGamesOwnNumbers)
{
    open({{{1, 2, 5, 6, 7}}, {{1, 2, 8, 10, 11}}, {{3, 9, 27, 28, 37}}, {{9, 27, 28, 37, 40}}, {{12, 12, 13, 14, 15}}});
    choose("ComboBox5", "2 Main");
    EXPECT_EQ(listed(), (QStringList{"09 - 27", "09 - 28", "09 - 37", "27 - 28", "27 - 37", "28 - 37"}))
        << "pairs of two draws; 01 - 02 is none of the game's";

    auto* menu = child<QAbstractItemView>(pages_, "ListBox1")->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("SetRangeLimits1"))->trigger();
    pump();
    ASSERT_NE(rangeLimits(), nullptr);
    EXPECT_EQ(rangeLabel("Label11"), "630");
    // Listed from one draw on: every pair found.
    child<QLineEdit>(rangeLimits(), "SpinEdit1")->setText(QStringLiteral("1"));
    child<QPushButton>(rangeLimits(), "Button1")->click();
    pump();
    // 3 + 3 + 6 + 4 new + 6 (12, 13, 14, 15 once each).
    EXPECT_EQ(rangeLabel("Label9"), "22");
    // 12 drawn twice yields no pair of a number with itself, while its pairs with the other
    // numbers still count.
    EXPECT_FALSE(listed().contains(QStringLiteral("01 - 02")));
    EXPECT_FALSE(listed().contains(QStringLiteral("12 - 12")));
    EXPECT_TRUE(listed().contains(QStringLiteral("12 - 13")));
}
