/*
 * Two range searches over the sums of a draw. The first page tests the first main set's sum,
 * adding the second set's when that set is a bonus set and the checkbox is ticked. The second page
 * tests a separately drawn second set. Setup runs after Reset for each database: it sets each
 * field's limits and defaults from the sets' sum ranges and hides what the game lacks. A click
 * stores the validated pair in sum_ or sum2_ and gives the host an Active_Search whose Match,
 * Description and Repeat closures read those stored limits rather than the fields.
 */
#include "framework/ui/qt_text.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_pending_paint.h"
#include "modules/statistics/search_sums.h"

#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "modules/statistics/search_values.h"
#include "modules/statistics/spin_edit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>

TQOV_Sum_Search::TQOV_Sum_Search(QOV_Search_Host& Host, QTabWidget& Tabs) : TQOV_Search_Kind(Host, Tabs)
{
    // rangePage creates each page's fields through the member pointers passed in, which are used
    // right after. Only the first page gets the checkbox, so the second passes null.
    first_ = rangePage(QStringLiteral("tsSumLimits"), QStringLiteral("Sum Limits"), SpinEdit1, SpinEdit2, Button2,
                       &CheckBox1);
    second_ = rangePage(QStringLiteral("tsSumLimits2"), QStringLiteral("Sum Limits 2"), SpinEdit5, SpinEdit6, Button3,
                        nullptr);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
    SpinEdit6->setObjectName(QStringLiteral("SpinEdit6"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    // Until Setup runs, the fields span 1 to 343 and hold those two ends.
    for (TQOV_Spin_Edit* e : {SpinEdit1, SpinEdit2, SpinEdit5, SpinEdit6})
        e->Set_Limits(1, 343);
    SpinEdit1->Set_Value(1);
    SpinEdit2->Set_Value(343);
    SpinEdit5->Set_Value(1);
    SpinEdit6->Set_Value(343);
    connect(Button2, &QPushButton::clicked, this, [this] { firstClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { secondClick(); });
}

void TQOV_Sum_Search::Reset()
{
    // Reset undoes what Setup changes here: the checkbox is shown and unchecked again, and both
    // captions get their plain text back.
    CheckBox1->show();
    CheckBox1->setChecked(false);
    setTabCaption(first_, QStringLiteral("Sum Limits"));
    setTabCaption(second_, QStringLiteral("Sum Limits 2"));
}

void TQOV_Sum_Search::Setup(const qov_statistics::Search_Setup& Setup)
{
    using Kind = qov_statistics::Search_Setup::Second_Kind;
    using qov_statistics::Sum_Limits_Of;
    qov_statistics::Sum_Limits first = Sum_Limits_Of(qov_numbers::SumSearchRange(Setup.First));
    // This end default serves the None, Multiplier and Separate cases; the Bonus case replaces it
    // after widening the range.
    int32_t endDefault = Setup.Sum_Default(0, first.End);
    switch (Setup.Kind()) {
    // Without a second set, or when it is a multiplier, there is no second page and no checkbox.
    case Kind::None:
    case Kind::Multiplier:
        CheckBox1->hide();
        showTab(second_, false);
        break;
    // A separately drawn second set gets its own limits and defaults, and both captions name their
    // set.
    case Kind::Separate: {
        const qov_statistics::Sum_Limits second = Sum_Limits_Of(qov_numbers::SumSearchRange(*Setup.Second));
        SpinEdit5->Set_Limits(second.Start, second.End);
        SpinEdit6->Set_Limits(second.Start, second.End);
        SpinEdit5->Set_Value(Setup.Sum_Default(9, second.Start));
        SpinEdit6->Set_Value(Setup.Sum_Default(8, second.End));
        CheckBox1->hide();
        setTabCaption(first_, QStringLiteral("Sum Limits (") + setTitle(0) + QStringLiteral(")"));
        setTabCaption(second_, QStringLiteral("Sum Limits (") + setTitle(1) + QStringLiteral(")"));
        break;
    }
    // For a bonus set the first fields must hold both the first set's sums and the combined ones.
    // For example, a first range of 21..279 and a combined range of 22..309 become 21..309.
    case Kind::Bonus: {
        CheckBox1->setText(qov_text::Caption_Text(QStringLiteral("Incl. ") + setTitle(1)));
        showTab(second_, false);
        // The fields hold the first set's sums and those of both together.
        const qov_statistics::Sum_Limits both =
            Sum_Limits_Of(qov_numbers::SumSearchRange(Setup.First, *Setup.Second));
        first = {std::min(first.Start, both.Start), std::max(first.End, both.End)};
        endDefault = Setup.Sum_Default(8, first.End);
        break;
    }
    }
    // Limits are set before values because Set_Value clamps to the limits in force.
    SpinEdit1->Set_Limits(first.Start, first.End);
    SpinEdit2->Set_Limits(first.Start, first.End);
    SpinEdit1->Set_Value(Setup.Sum_Default(1, first.Start));
    SpinEdit2->Set_Value(endDefault);
}

void TQOV_Sum_Search::firstClick()
{
    host_.Location("QOV Statistics 008015");
    qov_platform::Paint_Pending();
    try {
        int32_t from = 0, to = 0;
        // When the pair is rejected nothing is stored and no search runs.
        if (!validatePair(SpinEdit1, SpinEdit2, from, to))
            return;
        host_.Location("QOV Statistics 008016");
        QOV_Busy_Cursor busy;
        sum_.Start = from;
        sum_.End = to;
        // A hidden checkbox counts as off, whatever its checked state.
        sum_.Include = !CheckBox1->isHidden() && CheckBox1->isChecked();
        sum_.Description = QStringLiteral("(Sum Limits: %1 - %2)").arg(from).arg(to);
        Active_Search search;
        search.Title = QStringLiteral("Sum Limits");
        // The closures read sum_ when they are called, so a later click on this page changes what
        // they test.
        search.Match = [this](int32_t d) { return matches(false, d); };
        search.Description = [this] { return describe(false); };
        // Repeat writes the stored limits back into the fields and reruns the click, so the values
        // pass validation again.
        search.Repeat = [this] {
            SpinEdit1->setText(QString::number(sum_.Start));
            SpinEdit2->setText(QString::number(sum_.End));
            CheckBox1->setChecked(sum_.Include);
            firstClick();
        };
        Search_Shown shown;
        shown.Subject = QStringLiteral("%1 - %2").arg(from).arg(to);
        // The first set is named only when the second page is shown, where the two sets need
        // telling apart.
        shown.Sub_Caption = tabShown(second_) ? QStringLiteral("(") + setTitle(0) + QStringLiteral(")") : QString();
        shown.Listed_Location = "QOV Statistics 008020";
        host_.Run_Search(std::move(search), shown);
    } catch (const std::exception&) {
        showSearchError();
    }
}

void TQOV_Sum_Search::secondClick()
{
    host_.Location("QOV Statistics 008017");
    qov_platform::Paint_Pending();
    try {
        int32_t from = 0, to = 0;
        if (!validatePair(SpinEdit5, SpinEdit6, from, to))
            return;
        QOV_Busy_Cursor busy;
        sum2_.Start = from;
        sum2_.End = to;
        sum2_.Description = QStringLiteral("(Sum Limits: %1 - %2)").arg(from).arg(to);
        Active_Search search;
        search.Title = QStringLiteral("Sum Limits");
        search.Match = [this](int32_t d) { return matches(true, d); };
        search.Description = [this] { return describe(true); };
        search.Repeat = [this] {
            SpinEdit5->setText(QString::number(sum2_.Start));
            SpinEdit6->setText(QString::number(sum2_.End));
            secondClick();
        };
        Search_Shown shown;
        shown.Subject = QStringLiteral("%1 - %2").arg(from).arg(to);
        shown.Sub_Caption = QStringLiteral("(") + setTitle(1) + QStringLiteral(")");
        shown.Listed_Location = "QOV Statistics 008020";
        host_.Run_Search(std::move(search), shown);
    } catch (const std::exception&) {
        showSearchError();
    }
}

bool TQOV_Sum_Search::matches(bool Second, int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    // A draw outside the database, or no database, never matches.
    if (!l || !l->Draws.InRange(Draw))
        return false;
    const DynArray<Lotto_Numbers_Framework>& sets = l->Main_Number_Sets;
    if (!Second) {
        if (sets.Empty())
            return false;
        // Split_Of takes the sums from the statistics record when it fits the database, and
        // otherwise counts them from the draw.
        const qov_statistics::Draw_Split s = qov_statistics::Split_Of(host_.Record(), *l, Draw);
        int64_t sum = s.Sum[0];
        // The bounds are inclusive. For example, with Include set and sums of 120 and 15, 135 is
        // tested against Start..End.
        if (sum_.Include && sets.Length() >= 2)
            sum += s.Sum[1];
        return sum >= sum_.Start && sum <= sum_.End;
    }
    // The second page's search needs a second set; without one no draw matches.
    if (sets.Length() < 2)
        return false;
    const int64_t sum = qov_statistics::Split_Of(host_.Record(), *l, Draw).Sum[1];
    return sum >= sum2_.Start && sum <= sum2_.End;
}

QString TQOV_Sum_Search::describe(bool Second) const
{
    // A set title is added in brackets only when the second page is shown. Otherwise the first
    // search notes the included bonus set.
    const bool secondShown = tabShown(second_);
    if (Second)
        return sum2_.Description + (secondShown ? QStringLiteral(" [") + setTitle(1) + QStringLiteral("]") : QString());
    if (secondShown)
        return sum_.Description + QStringLiteral(" [") + setTitle(0) + QStringLiteral("]");
    if (sum_.Include)
        return sum_.Description + QStringLiteral(" incl. ") + setTitle(1);
    return sum_.Description;
}
