/*
 * Builds the "Offset Limits" page from rangePage plus a hint, and lists the draws whose stored
 * matrix offset lies between two typed limits. Setup sets both edits' limits from Offset_Limit and
 * takes the default limits from the record when there is one. When GameOffsetsInRange says a
 * game's offsets are not exact, Setup turns the controls off and shows the reason. click validates
 * the pair, stores it, and hands the host a search whose closures read the stored limits.
 */
#include "host/shared/qov_error_report.h"
#include "platform/qov_pending_paint.h"
#include "modules/statistics/search_offset.h"

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "modules/statistics/search_values.h"
#include "modules/statistics/spin_edit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TQOV_Offset_Search::TQOV_Offset_Search(QOV_Search_Host& Host, QTabWidget& Tabs) : TQOV_Search_Kind(Host, Tabs)
{
    // A null Include means the page has no bonus-ball box.
    QWidget* page = rangePage(QStringLiteral("tsOffsetLimits"), QStringLiteral("Offset Limits"), SpinEdit3,
                              SpinEdit4, Button1, nullptr);
    Hint = new QLabel(QStringLiteral("This game has too many combinations for exact matrix offsets, "
                                     "so its draws cannot be searched by offset."),
                      page);
    Hint->setObjectName(QStringLiteral("OffsetHint"));
    Hint->setWordWrap(true);
    Hint->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(page->layout()))
        grid->addWidget(Hint, grid->rowCount(), 0, 1, 2, Qt::AlignTop);
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit4->setObjectName(QStringLiteral("SpinEdit4"));
    Button1->setObjectName(QStringLiteral("Button1"));
    // These limits hold only until Setup replaces them for the open game.
    for (TQOV_Spin_Edit* e : {SpinEdit3, SpinEdit4})
        e->Set_Limits(1, 13983816);
    SpinEdit3->Set_Value(1);
    SpinEdit4->Set_Value(13983816);
    connect(Button1, &QPushButton::clicked, this, [this] { click(); });
}

void TQOV_Offset_Search::Setup(const qov_statistics::Search_Setup& Setup)
{
    // The stored offsets are 32-bit: a larger game's total is cut to the largest of them.
    const int32_t total = qov_statistics::Offset_Limit(Setup.Lotto);
    // Past the exact range the stored offsets have wrapped: a search by them
    // would list draws that lie nowhere near the limits.
    searchable_ = GameOffsetsInRange(Setup.Lotto);
    // The edits and the button are turned off together, so no search can be started from the page.
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEdit3, SpinEdit4, Button1})
        w->setEnabled(searchable_);
    if (!searchable_)
        Hint->setText(QString::fromStdString(NoOffsetsReason(Setup.Lotto)) +
                      QStringLiteral(", so its draws cannot be searched by offset."));
    Hint->setVisible(!searchable_);
    SpinEdit3->Set_Limits(1, total);
    SpinEdit4->Set_Limits(1, total);
    SpinEdit3->Set_Value(Setup.Record ? Setup.Record->Offset_Start_Default : 1);
    // Without a record the defaults cover the whole range, from 1 to the total.
    SpinEdit4->Set_Value(Setup.Record ? Setup.Record->Offset_End_Default : total);
}

void TQOV_Offset_Search::click()
{
    host_.Location("QOV Statistics 008009");
    // Repeat calls click directly, past a disabled button, so the flag is checked here as well.
    if (!searchable_)
        return;
    qov_platform::Paint_Pending();
    try {
        int32_t from = 0, to = 0;
        if (!validatePair(SpinEdit3, SpinEdit4, from, to))
            return;
        host_.Location("QOV Statistics 008014");
        QOV_Busy_Cursor busy;
        start_ = from;
        end_ = to;
        description_ = QStringLiteral("(Offset Limits: %1 - %2)").arg(from).arg(to);
        Active_Search search;
        search.Title = QStringLiteral("Offset Limits");
        search.Match = [this](int32_t d) { return matches(d); };
        search.Description = [this] { return description_; };
        // The stored limits are written back into the edits first, because click reads and
        // validates them again from there.
        search.Repeat = [this] {
            SpinEdit3->setText(QString::number(start_));
            SpinEdit4->setText(QString::number(end_));
            click();
        };
        Search_Shown shown;
        shown.Subject = QStringLiteral("%1 - %2").arg(from).arg(to);
        shown.Listed_Location = "QOV Statistics 008020";
        host_.Run_Search(std::move(search), shown);
    } catch (const std::exception&) {
        showSearchError();
    }
}

bool TQOV_Offset_Search::matches(int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    if (!l || !l->Draws.InRange(Draw))
        return false;
    const TQOV_Database_Structure& d = l->Draws[Draw];
    // Both limits are inclusive: limits 10 to 20 match offsets 10 and 20.
    return d.Matrix_Offset >= start_ && d.Matrix_Offset <= end_;
}
