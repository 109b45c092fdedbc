/*
 * Provides two pages that edit the first game of the bound database. The first page holds the game
 * title and its first cost and resizes the division list. For each division it chooses, for every
 * main number set, how many matches are needed, using one drop-down per set. The second page shows
 * the payout amounts in a grid with costs as columns and divisions as rows. Both pages act only
 * after Bind, and game() returns null while there is no database or no game. MainSetsChanged
 * rebuilds the drop-downs after the main sets change. EnterPage rebuilds the grid after
 * KeepPayoutsInStep, and every store emits Changed.
 */
#include "tools/builder/windiv_frames.h"

#include "tools/builder/builder_common.h"
#include "framework/ui/qt_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace dunmora;

TMainFrame_WinDiv_Check_Winnings::TMainFrame_WinDiv_Check_Winnings(QWidget* parent) : QWidget(parent)
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    auto* gamePanel = new QHBoxLayout;
    GameTitle = new QLineEdit(this);
    GameTitle->setMaxLength(20);
    CostEdit = new QLineEdit(this);
    CostEdit->setMaxLength(20);
    ApplyButton = new QPushButton(QStringLiteral("Apply"), this);
    gamePanel->addWidget(new QLabel(QStringLiteral("Title"), this));
    gamePanel->addWidget(GameTitle, 2);
    gamePanel->addWidget(new QLabel(QStringLiteral("Cost"), this));
    gamePanel->addWidget(CostEdit, 1);
    gamePanel->addWidget(ApplyButton);
    top->addLayout(gamePanel);

    auto* countPanel = new QHBoxLayout;
    DivisionCount = new QSpinBox(this);
    DivisionCount->setRange(1, 100);
    DivisionCount->setValue(1);
    CreateButton = new QPushButton(QStringLiteral("&Create"), this);
    countPanel->addWidget(new QLabel(QStringLiteral("Total Divisions"), this));
    countPanel->addWidget(DivisionCount);
    countPanel->addWidget(CreateButton);
    countPanel->addStretch();
    top->addLayout(countPanel);

    auto* body = new QHBoxLayout;
    DivisionList = new QListWidget(this);
    body->addWidget(DivisionList, 1);

    DivisionEditor = new QWidget(this);
    auto* editor = new QVBoxLayout(DivisionEditor);
    auto* titleRow = new QHBoxLayout;
    DivisionTitle = new QLineEdit(DivisionEditor);
    DivisionTitle->setMaxLength(20);
    AssignButton = new QPushButton(QStringLiteral("&Assign"), DivisionEditor);
    titleRow->addWidget(new QLabel(QStringLiteral("Title"), DivisionEditor));
    titleRow->addWidget(DivisionTitle, 1);
    titleRow->addWidget(AssignButton);
    editor->addLayout(titleRow);
    // The drop-downs are placed by hand, one under the other.
    MatchArea = new QWidget(DivisionEditor);
    editor->addWidget(MatchArea, 1);
    // The editor stays closed until a division row is clicked.
    DivisionEditor->setEnabled(false);
    body->addWidget(DivisionEditor, 1);
    top->addLayout(body, 1);

    connect(ApplyButton, &QPushButton::clicked, this, &TMainFrame_WinDiv_Check_Winnings::ApplyClick);
    connect(CreateButton, &QPushButton::clicked, this, &TMainFrame_WinDiv_Check_Winnings::CreateClick);
    connect(DivisionList, &QListWidget::currentRowChanged, this, &TMainFrame_WinDiv_Check_Winnings::DivisionListClick);
    connect(DivisionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { DivisionListClick(DivisionList->row(item)); });
    connect(AssignButton, &QPushButton::clicked, this, &TMainFrame_WinDiv_Check_Winnings::AssignClick);
}

Game_Plays_Framework* TMainFrame_WinDiv_Check_Winnings::game()
{
    // Only Games[0] is ever edited; every caller checks for the null returned when no database is
    // bound or no game exists.
    if (!db_ || db_->Games.Length() == 0)
        return nullptr;
    return &db_->Games[0];
}

void TMainFrame_WinDiv_Check_Winnings::refillList()
{
    // The blocker keeps the rebuild from firing DivisionListClick for passing rows.
    const QSignalBlocker block(DivisionList);
    DivisionList->clear();
    if (Game_Plays_Framework* g = game()) {
        for (int32_t i = 0; i < g->Divisions.Length(); ++i)
            DivisionList->addItem(ListLine(i + 1, qov_text::FromShort(g->Divisions[i].Title)));
    }
    // The rebuilt rows may stand for other divisions, so any open division editor closes.
    DivisionEditor->setEnabled(false);
}

void TMainFrame_WinDiv_Check_Winnings::rebuildMatchBoxes()
{
    // The old boxes are deleted, not only hidden, so MatchArea holds exactly one box per current
    // main set.
    qDeleteAll(MatchBoxes);
    MatchBoxes.clear();
    if (!db_)
        return;
    // top is the y position of the next box; it starts 8 px down and grows by each box's hint
    // height.
    int top = 8;
    for (const Lotto_Numbers_Framework& set : db_->Main_Number_Sets) {
        auto* box = new QComboBox(MatchArea);
        box->setEditable(false);
        box->setAutoFillBackground(true);
        box->setBackgroundRole(QPalette::Button);
        const QString title = qov_text::FromShort(set.Title);
        // Items run from 0 to Total_Selections inclusive, so the item index equals the match
        // count. A set of 6 selections titled "Main" gives 7 items, "0 Main" to "6 Main"; a set
        // with 0 selections gives only "0 Main".
        for (int k = 0; k <= std::max(0, set.Total_Selections); ++k)
            box->addItem(QString::number(k) + QLatin1Char(' ') + title);
        // No item is chosen until a division is loaded into the boxes.
        box->setCurrentIndex(-1);
        const int height = box->sizeHint().height();
        box->setGeometry(8, top, 137, height);
        top += height;
        // A child added to a parent that is already visible stays hidden until it is shown.
        box->show();
        MatchBoxes.append(box);
    }
    // For example, two boxes 24 px high end with top at 56, so the minimum height becomes 64 and
    // the last box is not clipped.
    MatchArea->setMinimumHeight(top + 8);
}

bool TMainFrame_WinDiv_Check_Winnings::FillFromDatabase()
{
    Game_Plays_Framework* g = game();
    // Nothing is filled when there is no game or the game has no cost.
    if (!g || g->Costs.Length() == 0)
        return false;
    GameTitle->setText(qov_text::FromShort(g->Title));
    CostEdit->setText(FormatAmount(g->Costs[0].Cost));
    // An empty division array shows as 1, because the spin box range starts at 1.
    DivisionCount->setValue(g->Divisions.Length());
    refillList();
    rebuildMatchBoxes();
    if (DivisionList->count() > 0) {
        const QSignalBlocker block(DivisionList);
        // The first row is marked with its signal blocked, so the editor stays closed.
        DivisionList->setCurrentRow(0);
    }
    return true;
}

void TMainFrame_WinDiv_Check_Winnings::ApplyClick()
{
    Game_Plays_Framework* g = game();
    if (!g || g->Costs.Length() == 0)
        return;
    g->Title = qov_text::ToLatin1(GameTitle->text());
    double cost = 0.0;
    // Text that does not parse is stored as 0, and the field is rewritten from the stored value,
    // so the field and the database agree.
    if (!ParseAmount(CostEdit->text(), cost))
        cost = 0.0;
    g->Costs[0].Cost = cost;
    CostEdit->setText(FormatAmount(cost));
    emit Changed();
}

void TMainFrame_WinDiv_Check_Winnings::CreateClick()
{
    Game_Plays_Framework* g = game();
    if (!g)
        return;
    g->Divisions.SetLength(DivisionCount->value());
    // db_ is non-null here, because game() returned a game.
    KeepMatchesInStep(*db_);
    refillList();
    // The boxes are rebuilt as well, so they show no choice until a division is clicked.
    rebuildMatchBoxes();
    emit Changed();
}

void TMainFrame_WinDiv_Check_Winnings::MainSetsChanged()
{
    // The choices are kept by position. Box i keeps its index only while set i still exists and
    // has that many items. For example, a box showing "5" whose set shrank to 4 selections has
    // items 0..4, a count of 5, so index 5 falls back to -1.
    QList<int> shown;
    for (const QComboBox* box : MatchBoxes)
        shown << box->currentIndex();
    rebuildMatchBoxes();
    for (int i = 0; i < MatchBoxes.size() && i < shown.size(); ++i)
        MatchBoxes[i]->setCurrentIndex(shown[i] < MatchBoxes[i]->count() ? shown[i] : -1);
}

void TMainFrame_WinDiv_Check_Winnings::DivisionListClick(int row)
{
    Game_Plays_Framework* g = game();
    if (!g || row < 0 || row >= g->Divisions.Length()) {
        DivisionEditor->setEnabled(false);
        return;
    }
    const Devision_Framework& division = g->Divisions[row];
    DivisionTitle->setText(qov_text::FromShort(division.Title));
    for (int i = 0; i < MatchBoxes.size(); ++i) {
        // Stored matches fewer than the boxes leave the extra boxes blank; a stored -1 or a count
        // beyond the box's items shows no choice either.
        const int wanted = i < division.Matches.Length() ? division.Matches[i] : -1;
        MatchBoxes[i]->setCurrentIndex(wanted >= 0 && wanted < MatchBoxes[i]->count() ? wanted : -1);
    }
    DivisionEditor->setEnabled(true);
}

void TMainFrame_WinDiv_Check_Winnings::AssignClick()
{
    Game_Plays_Framework* g = game();
    const int row = DivisionList->currentRow();
    // Requires an open editor, so a row that is current only because a refill marked it stores
    // nothing.
    if (!g || row < 0 || row >= g->Divisions.Length() || !DivisionEditor->isEnabled())
        return;
    Devision_Framework& division = g->Divisions[row];
    division.Title = qov_text::ToLatin1(DivisionTitle->text());
    DivisionList->item(row)->setText(ListLine(row + 1, qov_text::FromShort(division.Title)));
    // Only the first min(boxes, stored matches) entries are written; extra boxes are ignored and
    // extra stored entries keep their values.
    const int sets = std::min<int>(MatchBoxes.size(), division.Matches.Length());
    for (int i = 0; i < sets; ++i)
        division.Matches[i] = MatchBoxes[i]->currentIndex(); // -1 when left without a choice
    // Assigned is set on every Assign, even when some boxes were left without a choice.
    division.Assigned = 1;
    emit Changed();
}

TMainFrame_WinDiv_Game_Payouts::TMainFrame_WinDiv_Game_Payouts(QWidget* parent) : QWidget(parent)
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    PayoutGrid = new QTableWidget(this);
    PayoutGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The grid and the button stay disabled until EnterPage has filled the grid from the database.
    PayoutGrid->setEnabled(false);
    top->addWidget(PayoutGrid, 1);
    AssignButton = new QPushButton(QStringLiteral("&Assign"), this);
    AssignButton->setEnabled(false);
    top->addWidget(AssignButton, 0, Qt::AlignLeft);
    connect(AssignButton, &QPushButton::clicked, this, &TMainFrame_WinDiv_Game_Payouts::AssignClick);
}

void TMainFrame_WinDiv_Game_Payouts::EnterPage()
{
    if (!db_)
        return;
    // The payout arrays are sized first, because the loop below reads Payouts[r] for every
    // division row of every cost.
    KeepPayoutsInStep(*db_);
    // Items, headers and counts are all reset, so without a game the grid is empty rather than
    // left over from an earlier visit.
    PayoutGrid->clear();
    PayoutGrid->setColumnCount(0);
    PayoutGrid->setRowCount(0);
    if (db_->Games.Length() > 0) {
        const Game_Plays_Framework& game = db_->Games[0];
        PayoutGrid->setColumnCount(game.Costs.Length());
        PayoutGrid->setRowCount(game.Divisions.Length());
        QStringList costs;
        for (const Game_Play_Cost& cost : game.Costs)
            costs << FormatAmount(cost.Cost);
        PayoutGrid->setHorizontalHeaderLabels(costs);
        QStringList titles;
        for (const Devision_Framework& division : game.Divisions)
            titles << qov_text::FromShort(division.Title);
        PayoutGrid->setVerticalHeaderLabels(titles);
        for (int32_t c = 0; c < game.Costs.Length(); ++c) {
            for (int32_t r = 0; r < game.Divisions.Length(); ++r)
                PayoutGrid->setItem(r, c, new QTableWidgetItem(FormatAmount(game.Costs[c].Payouts[r].Amount)));
        }
    }
    // The grid and the button are enabled even when there is no game, leaving an empty grid.
    PayoutGrid->setEnabled(true);
    AssignButton->setEnabled(true);
}

void TMainFrame_WinDiv_Game_Payouts::AssignClick()
{
    if (!db_ || db_->Games.Length() == 0)
        return;
    Game_Plays_Framework& game = db_->Games[0];
    // columns bounds the writes to costs that exist; the check below still covers every grid
    // column.
    const int columns = std::min<int>(PayoutGrid->columnCount(), game.Costs.Length());
    const int rows = PayoutGrid->rowCount();
    int valid = 0;
    // Every cell of the grid must hold a parseable amount of at least 0. With 1 cost and 4
    // divisions, valid must reach 4; one empty or missing cell leaves 3, and nothing is stored.
    for (int c = 0; c < PayoutGrid->columnCount(); ++c) {
        for (int r = 0; r < rows; ++r) {
            const QTableWidgetItem* item = PayoutGrid->item(r, c);
            double amount = 0.0;
            if (item && ParseAmount(item->text(), amount) && amount >= 0)
                ++valid;
        }
    }
    if (valid != PayoutGrid->columnCount() * rows) {
        ShowMessage(this, kPayoutRule);
        return;
    }
    // The flag is cleared only after the whole grid has passed the check.
    db_->No_Payout_Data = false;
    for (int c = 0; c < columns; ++c) {
        Game_Play_Cost& cost = game.Costs[c];
        // Rows are bounded by this cost's payout count as well as by the grid.
        for (int r = 0; r < rows && r < cost.Payouts.Length(); ++r) {
            double amount = 0.0;
            // The cell passed the check above, so the parse fills amount here.
            ParseAmount(PayoutGrid->item(r, c)->text(), amount);
            cost.Payouts[r].Amount = amount;
        }
    }
    emit Changed();
}
