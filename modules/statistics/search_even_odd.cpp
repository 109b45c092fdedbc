/*
 * Builds the "Even / Odd" tab with two lists of even/odd splits, fills them for the open database,
 * and starts a search when the user picks a split. Setup adds the items of Even_Odd_Items for each
 * set's selection count without clearing the lists, which is left to Reset. change stores the
 * chosen split in members and hands the host an Active_Search. Its Match, Description and Repeat
 * closures read those members when they run, so they always answer for the last stored split.
 */
#include "modules/statistics/search_even_odd.h"
#include "platform/qov_pending_paint.h"

#include "framework/lotto.h"
#include "modules/statistics/search_values.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

TQOV_Even_Odd_Search::TQOV_Even_Odd_Search(QOV_Search_Host& Host, QTabWidget& Tabs) : TQOV_Search_Kind(Host, Tabs)
{
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tsEvenOdd"));
    auto* grid = new QGridLayout(tab);
    Label14 = new QLabel(QStringLiteral("Without Bonus Ball"), tab);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setTextFormat(Qt::PlainText);
    Label15 = new QLabel(QStringLiteral("With Bonus Ball"), tab);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setTextFormat(Qt::PlainText);
    ComboBox13 = new QComboBox(tab);
    ComboBox13->setObjectName(QStringLiteral("ComboBox13"));
    // The Tag property tells change and matches which list the choice came from: 0 for the first
    // set, 1 for the second set or both sets together.
    ComboBox13->setProperty("Tag", 0);
    ComboBox4 = new QComboBox(tab);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->setProperty("Tag", 1);
    for (QComboBox* combo : {ComboBox13, ComboBox4})
        connect(combo, &QComboBox::activated, this, [this, combo] { change(combo); });
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(Label14, 0, 0);
    grid->addWidget(ComboBox13, 0, 1);
    grid->addWidget(Label15, 1, 0);
    grid->addWidget(ComboBox4, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    tabs_.addTab(tab, QStringLiteral("Even / Odd"));
}

// Setup hides the second row for a game without a separate second list, so Reset shows it again
// before the next database is laid out.
void TQOV_Even_Odd_Search::Reset()
{
    ComboBox13->clear();
    ComboBox4->clear();
    Label14->show();
    Label15->show();
    ComboBox4->show();
}

void TQOV_Even_Odd_Search::Setup(const qov_statistics::Search_Setup& Setup)
{
    using Kind = qov_statistics::Search_Setup::Second_Kind;
    // No item is current after filling, so the list stays blank until the user picks a split.
    auto fill = [](QComboBox* combo, int32_t n) {
        for (const std::string& item : qov_statistics::Even_Odd_Items(n))
            combo->addItem(QString::fromStdString(item));
        combo->setCurrentIndex(-1);
    };
    const int32_t first = Setup.First.Total_Selections;
    switch (Setup.Kind()) {
    // With no second set, or a multiplier as the second set, only the first set's split can be
    // searched, so the second row is hidden.
    case Kind::None:
    case Kind::Multiplier:
        Label14->setText(setTitle(0));
        Label15->hide();
        ComboBox4->hide();
        fill(ComboBox13, first);
        break;
    case Kind::Separate:
        Label14->setText(setTitle(0));
        Label15->setText(setTitle(1));
        fill(ComboBox13, first);
        fill(ComboBox4, Setup.Second->Total_Selections);
        break;
    case Kind::Bonus:
        Label14->setText(QStringLiteral("Without ") + setTitle(1));
        Label15->setText(QStringLiteral("With ") + setTitle(1));
        fill(ComboBox13, first);
        // A bonus set is counted together with the first set: 6 selections plus 1 bonus gives
        // splits of 7 numbers.
        fill(ComboBox4, first + Setup.Second->Total_Selections);
        break;
    }
}

void TQOV_Even_Odd_Search::change(QComboBox* Combo)
{
    host_.Location("QOV Statistics 008007");
    qov_platform::Paint_Pending();
    const TQOV_Lotto* l = lotto();
    // An empty text or index -1 means nothing is chosen, as right after Setup.
    if (Combo->currentText().isEmpty() || !l || Combo->currentIndex() < 0)
        return;
    try {
        host_.Location("QOV Statistics 008008");
        const int tag = Combo->property("Tag").toInt();
        const int32_t i = Combo->currentIndex();
        // The index is read as the even count and the rest of the list as the odd count: in a list
        // of 7 items, index 2 gives 2 even and 7 - 1 - 2 = 4 odd.
        const int32_t j = Combo->count() - 1 - i;
        const DynArray<Lotto_Numbers_Framework>& sets = l->Main_Number_Sets;
        if (tag == 1) {
            if (sets.Length() < 2)
                return;
            if (sets[1].Multiplier) {
                // Nothing to search: the panel shows the last result again.
                host_.Show_Again(text_);
                return;
            }
        }
        // The inputs are stored only after the early returns, so a refused choice keeps the
        // previous search's split for Repeat and Description.
        text_ = Combo->currentText();
        tag_ = tag;
        even_ = i;
        odd_ = j;
        // The split is compared against the sum of both sets only for the second list when that
        // set is not drawn on its own.
        combined_ = tag == 1 && !sets[1].Separate_Draw;
        description_ = QStringLiteral("(Even/Odd: %1 / %2)").arg(i).arg(j);
        Active_Search search;
        search.Title = QStringLiteral("Even/Odd");
        QLabel* caption = tag == 0 ? Label14 : Label15;
        // Which set is compared is fixed when the closure is made; the even and odd counts are
        // read from the members on each call.
        search.Match = [this, second = tag != 0](int32_t d) { return matches(second, d); };
        search.Description = [this, caption] {
            return description_ + QStringLiteral(" [") + caption->text() + QStringLiteral("]");
        };
        // If the list no longer holds the stored text after a new Setup, reselect clears the
        // choice and no search runs.
        search.Repeat = [this, Combo] {
            if (reselect(Combo, text_))
                change(Combo);
        };
        Search_Shown shown;
        shown.Subject = QStringLiteral("%1 / %2").arg(i).arg(j);
        shown.Listed_Location = "QOV Statistics 008020";
        host_.Run_Search(std::move(search), shown);
    } catch (const std::exception&) {
        showSearchError();
    }
}

bool TQOV_Even_Odd_Search::matches(bool Second, int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    if (!l || !l->Draws.InRange(Draw) || l->Main_Number_Sets.Empty())
        return false;
    const qov_statistics::Draw_Split s = qov_statistics::Split_Of(host_.Record(), *l, Draw);
    // A first-list search compares the first set only, and so does any call made after the stored
    // tag became 0.
    if (!Second || tag_ == 0)
        return s.Even[0] == even_ && s.Odd[0] == odd_;
    if (l->Main_Number_Sets.Length() < 2)
        return false;
    // For example, 4 even and 2 odd in the first set plus 1 odd bonus ball match a stored split of
    // 4 / 3.
    if (combined_)
        return s.Even[0] + s.Even[1] == even_ && s.Odd[0] + s.Odd[1] == odd_;
    return s.Even[1] == even_ && s.Odd[1] == odd_;
}
