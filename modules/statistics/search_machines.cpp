/*
 * Builds the "Machines && Sets" tab with three lists: machine with ball set, machine, and ball
 * set. Setup fills them sorted from the database and hides the tab when the database keeps no
 * machines. A choice stores its text and tag in members and hands the host an Active_Search.
 * matches later builds each draw's text in the same form and compares it with the stored text, so
 * an item matches only draws whose text equals it exactly.
 */
#include "host/shared/qov_error_report.h"
#include "platform/qov_pending_paint.h"
#include "modules/statistics/search_machines.h"

#include "framework/lotto.h"
#include "framework/ui/qt_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

TQOV_Machine_Search::TQOV_Machine_Search(QOV_Search_Host& Host, QTabWidget& Tabs) : TQOV_Search_Kind(Host, Tabs)
{
    auto* tab = page_ = new QWidget();
    tab->setObjectName(QStringLiteral("tsMachines"));
    auto* grid = new QGridLayout(tab);
    auto* label16 = new QLabel(QStringLiteral("Machines && Sets"), tab);
    label16->setObjectName(QStringLiteral("Label16"));
    label16->setTextFormat(Qt::PlainText);
    // The label's text is set again with a single ampersand; the tab caption keeps "&&", since a
    // lone & in a tab text marks a keyboard shortcut.
    label16->setText(QStringLiteral("Machines & Sets"));
    auto* label17 = new QLabel(QStringLiteral("Machines / Sets"), tab);
    label17->setObjectName(QStringLiteral("Label17"));
    ComboBox1 = new QComboBox(tab);
    ComboBox2 = new QComboBox(tab);
    ComboBox3 = new QComboBox(tab);
    // Tags start at 1, so the first list compares a draw's machine and ball set joined by a colon.
    int tag = 1;
    for (QComboBox* combo : {ComboBox1, ComboBox2, ComboBox3}) {
        combo->setObjectName(QStringLiteral("ComboBox%1").arg(tag));
        combo->setProperty("Tag", tag++);
        connect(combo, &QComboBox::activated, this, [this, combo] { change(combo); });
    }
    // Captions beside their lists: the page lies under wrapped tabs.
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(label16, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(label17, 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(ComboBox3, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    tabs_.addTab(tab, QStringLiteral("Machines && Sets"));
}

void TQOV_Machine_Search::Setup(const qov_statistics::Search_Setup& Setup)
{
    const TQOV_Lotto& l = Setup.Lotto;
    ComboBox1->clear();
    ComboBox2->clear();
    ComboBox3->clear();
    // Both the flag and a non-empty list are needed; otherwise the lists stay empty and the tab is
    // hidden.
    const bool machines = l.Has_Machine_BallSet && !l.Machine_BallSets.Empty();
    if (machines) {
        auto fill = [](QComboBox* combo, const DynArray<Draw_Machines_BallSet_Framework>& names) {
            QStringList items;
            for (const Draw_Machines_BallSet_Framework& e : names)
                items << qov_text::FromLatin1(e.Name.View());
            // Items are sorted by text, so their order does not follow the database's order.
            items.sort();
            combo->addItems(items);
            combo->setCurrentIndex(-1);
        };
        fill(ComboBox1, l.Machine_BallSets);
        fill(ComboBox2, l.Machines);
        fill(ComboBox3, l.BallSets);
    }
    showTab(page_, machines);
}

void TQOV_Machine_Search::change(QComboBox* Combo)
{
    host_.Location("QOV Statistics 008004");
    qov_platform::Paint_Pending();
    if (Combo->currentText().isEmpty() || !lotto())
        return;
    try {
        QOV_Busy_Cursor busy;
        host_.Location("QOV Statistics 008005");
        text_ = Combo->currentText();
        tag_ = Combo->property("Tag").toInt();
        // The three lists by their tags 1, 2, 3.
        static const char* const prefixes[] = {"", "(Machine/Ball Set: ", "(Draw Machine: ", "(Ball Set: "};
        static const char* const titles[] = {"", "Machine/Set", "Draw Machine", "Ball Set"};
        // The clamp keeps any tag inside the tables: a tag of 0 reads as 1 and a tag of 5 reads as
        // 3.
        const int list = std::clamp(tag_, 1, 3);
        description_ = QString::fromLatin1(prefixes[list]) + text_ + QStringLiteral(")");
        Active_Search search;
        search.Title = QString::fromLatin1(titles[list]);
        search.Match = [this](int32_t d) { return matches(d); };
        search.Description = [this] { return description_; };
        // If a later Setup dropped the stored text, reselect clears the choice and no search runs.
        search.Repeat = [this, Combo] {
            if (reselect(Combo, text_))
                change(Combo);
        };
        Search_Shown shown;
        shown.Subject = text_;
        shown.Machine_Captions = true;
        shown.Listed_Location = "QOV Statistics 008020";
        host_.Run_Search(std::move(search), shown);
    } catch (const std::exception&) {
        showSearchError();
    }
}

bool TQOV_Machine_Search::matches(int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    if (!l || !l->Draws.InRange(Draw))
        return false;
    const TQOV_Database_Structure& d = l->Draws[Draw];
    const QString machine = qov_text::FromShort(d.Machine), ballSet = qov_text::FromShort(d.BallSet);
    // The stored tag is not clamped here: any tag other than 1 or 2 compares the ball set alone.
    const QString value = tag_ == 1 ? machine + QStringLiteral(":") + ballSet : tag_ == 2 ? machine : ballSet;
    return value == text_;
}
