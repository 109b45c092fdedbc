/*
 * Holds what every search kind shares. Search_Setup sorts the second set into a kind, the tab
 * helpers find a page by its current index in the shared tab widget, rangePage builds a start/end
 * page, and the checks of typed limits end in one warning. validatePair runs validate on both
 * edits with a single Validation. Once one edit fails, later edits are skipped, so the first
 * failure decides the warning's kind.
 */
#include "modules/statistics/search_kind.h"
#include "platform/qov_pending_paint.h"

#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/qt_text.h"
#include "modules/statistics/search_values.h"
#include "modules/statistics/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace qov_statistics {

Search_Setup::Second_Kind Search_Setup::Kind() const
{
    // With no second set the kind is None, whatever the record holds.
    if (!Second)
        return Second_Kind::None;
    // A second set drawn on its own is a multiplier or a separate set; a second set drawn with the
    // first counts as a bonus.
    if (Second->Separate_Draw)
        return Second->Multiplier ? Second_Kind::Multiplier : Second_Kind::Separate;
    return Second_Kind::Bonus;
}

int32_t Search_Setup::Sum_Default(int32_t Element, int32_t Fallback) const
{
    // The defaults only when the record holds them.
    return Record && Sum_Defaults_Fit(*Record) ? Record->Sum_Defaults[Element] : Fallback;
}

} // namespace qov_statistics

TQOV_Search_Kind::TQOV_Search_Kind(QOV_Search_Host& Host, QTabWidget& Tabs) : host_(Host), tabs_(Tabs)
{
}

QString TQOV_Search_Kind::setTitle(int Set) const
{
    const TQOV_Lotto* l = lotto();
    // The title is empty when no database is open or the set index is out of range.
    return l && l->Main_Number_Sets.InRange(Set) ? qov_text::FromShort(l->Main_Number_Sets[Set].Title) : QString();
}

bool TQOV_Search_Kind::tabShown(QWidget* Page) const
{
    // The page's index is looked up on every call, so a page is still found after other tabs are
    // added or moved.
    return tabs_.isTabVisible(tabs_.indexOf(Page));
}

void TQOV_Search_Kind::showTab(QWidget* Page, bool Shown)
{
    tabs_.setTabVisible(tabs_.indexOf(Page), Shown);
}

void TQOV_Search_Kind::setTabCaption(QWidget* Page, const QString& Caption)
{
    tabs_.setTabText(tabs_.indexOf(Page), qov_text::Caption_Text(Caption));
}

QWidget* TQOV_Search_Kind::rangePage(const QString& Name, const QString& Caption, TQOV_Spin_Edit*& Start,
                                     TQOV_Spin_Edit*& End, QPushButton*& Search, QCheckBox** Include)
{
    auto* tab = new QWidget();
    tab->setObjectName(Name);
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Start"), tab), 0, 0);
    Start = new TQOV_Spin_Edit(tab);
    grid->addWidget(Start, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End"), tab), 1, 0);
    End = new TQOV_Spin_Edit(tab);
    grid->addWidget(End, 1, 1);
    int row = 2;
    if (Include) {
        *Include = new QCheckBox(QStringLiteral("Incl. Bonus Balls"), tab);
        (*Include)->setObjectName(QStringLiteral("CheckBox1"));
        // The bonus-ball box takes its own row across both columns, which moves the button down
        // one row.
        grid->addWidget(*Include, row++, 0, 1, 2);
    }
    Search = new QPushButton(QStringLiteral("&Search"), tab);
    grid->addWidget(Search, row++, 1);
    // The stretch on the row under the button keeps the controls at the top of the page.
    grid->setRowStretch(row, 1);
    tabs_.addTab(tab, Caption);
    return tab;
}

bool TQOV_Search_Kind::validate(TQOV_Spin_Edit* Edit, Validation& State)
{
    host_.Location("QOV Statistics 008010");
    // A state that is already invalid is left alone, so the first failing edit keeps its error
    // kind and the focus.
    if (!State.Valid)
        return false;
    int32_t v = 0;
    if (!qov_statistics::Text_To_Integer(Edit->text().toStdString(), v)) {
        // Error kind 1 is text that is not an integer; kind 2 is a value outside the limits.
        State = {false, 1};
    } else {
        // Limits of 0 and 0 mean no limits except against negatives: with limits 1 to 49 the value
        // 50 gives kind 2, while with 0 and 0 it passes.
        const bool unlimited = Edit->MinValue() == 0 && Edit->MaxValue() == 0;
        if (v < 0 || (!unlimited && (v < Edit->MinValue() || v > Edit->MaxValue())))
            State = {false, 2};
    }
    if (!State.Valid) {
        host_.Location("QOV Statistics 008012");
        // The bad value is cleared and its edit focused, so the user types it again.
        Edit->setText(QString());
        Edit->setFocus();
        qov_platform::Paint_Pending();
    }
    return State.Valid;
}

void TQOV_Search_Kind::warn(int ErrorKind)
{
    host_.Location("QOV Statistics 008013");
    const QString text = ErrorKind == 1 ? QStringLiteral("Value entered is not Valid, Please Recheck Values")
                                        : QStringLiteral("Value entered not within limits, Please Recheck Values");
    if (TQOV_Message_Page* messages = host_.Message_Page())
        messages->ShowPage(text, QStringLiteral("Warning"), 0, {1}, {QStringLiteral("&OK")});
}

bool TQOV_Search_Kind::validatePair(TQOV_Spin_Edit* Start, TQOV_Spin_Edit* End, int32_t& From, int32_t& To)
{
    Validation state;
    validate(Start, state);
    validate(End, state);
    if (state.Valid) {
        // These conversions follow a passing validate of both texts.
        qov_statistics::Text_To_Integer(Start->text().toStdString(), From);
        qov_statistics::Text_To_Integer(End->text().toStdString(), To);
        // Limits in the wrong order count as out of limits, kind 2: a start of 30 and an end of 10
        // are refused.
        if (From > To)
            state = {false, 2};
    }
    if (!state.Valid) {
        warn(state.Error_Kind);
        return false;
    }
    return true;
}

bool TQOV_Search_Kind::reselect(QComboBox* Combo, const QString& Text)
{
    const int index = Combo->findText(Text);
    // When the text is not found, index -1 leaves the list with no current item.
    Combo->setCurrentIndex(index);
    return index >= 0;
}

void TQOV_Search_Kind::showSearchError() const
{
    host_.Report(QStringLiteral("Error while displaying Statistics."));
}
