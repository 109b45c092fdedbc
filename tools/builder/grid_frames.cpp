/*
 * Shows each number set's card as a grid preview and lets the user set its columns, its rows and
 * how the cards are arranged, writing straight into the bound database. TBuilder_Grids_Frame uses
 * user_ to choose between the main and the user sets and their horizontal flag. EnterPage fills
 * the list, a selection loads that set's size into the spin boxes while filling_ is set, and
 * SizeChange stores the size and arrangement and then rebuilds every preview. Each
 * TBuilder_Preview_Grid copies its set's counts and range when it is built, so previews are
 * recreated, never updated.
 */
#include "tools/builder/grid_frames.h"

#include "tools/builder/builder_common.h"
#include "framework/ui/qt_text.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace dunmora;

// Negative counts are clamped to 0, which gives an empty widget of zero size.
TBuilder_Preview_Grid::TBuilder_Preview_Grid(const Lotto_Numbers_Framework& set, QWidget* parent)
    : QWidget(parent),
      columns_(std::max(0, set.Grid.Columns.Count)),
      rows_(std::max(0, set.Grid.Rows.Count)),
      lowest_(set.Lowest_Value),
      highest_(set.Highest_Value)
{
    resize(columns_ * kPitch, rows_ * kPitch);
    setAutoFillBackground(false);
}

QString TBuilder_Preview_Grid::CellText(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return {};
    // Numbers run along rows. For example, with lowest 1 and 10 columns, cell (3, 2) shows 1 + 3 +
    // 20 = 24, and it is blank if highest is 20. The 64-bit arithmetic keeps row * columns from
    // overflowing.
    const int64_t number = static_cast<int64_t>(lowest_) + column + static_cast<int64_t>(row) * columns_;
    if (number > highest_)
        return {};
    return QString::number(number);
}

void TBuilder_Preview_Grid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Button));

    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);

    // Only the cells in the damaged area: a card may be 1000 x 1000 cells.
    const int c0 = std::max(0, area.left() / kPitch);
    const int c1 = std::min(columns_ - 1, area.right() / kPitch);
    const int r0 = std::max(0, area.top() / kPitch);
    const int r1 = std::min(rows_ - 1, area.bottom() / kPitch);
    const QColor line = palette().color(QPalette::Dark);
    const QColor text = palette().color(QPalette::ButtonText);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int x = c * kPitch;
            const int y = r * kPitch;
            // Each cell draws only its own right and bottom lines, so the card has no line along
            // its left and top edges.
            painter.fillRect(x + kCellSize, y, 1, kPitch, line);
            painter.fillRect(x, y + kCellSize, kPitch, 1, line);
            const QString number = CellText(c, r);
            if (number.isEmpty())
                continue;
            painter.setPen(text);
            painter.drawText(QRect(x + 1, y, kCellSize - 1, kCellSize), Qt::AlignLeft | Qt::AlignTop, number);
        }
    }
}

// Defaults are 1 column and 9 rows, and the size panel stays disabled until a set is selected.
TBuilder_Grids_Frame::TBuilder_Grids_Frame(bool userSets, QWidget* parent) : QWidget(parent), user_(userSets)
{
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    auto* side = new QVBoxLayout;
    SetList = new QListWidget(this);
    side->addWidget(SetList, 1);
    Horizontal = new QRadioButton(QStringLiteral("Horizontal"), this);
    Vertical = new QRadioButton(QStringLiteral("Vertical"), this);
    auto* arrangement = new QButtonGroup(this);
    arrangement->addButton(Horizontal);
    arrangement->addButton(Vertical);
    Horizontal->setChecked(true);
    side->addWidget(Horizontal);
    side->addWidget(Vertical);

    SizePanel = new QWidget(this);
    auto* form = new QFormLayout(SizePanel);
    Columns = new QSpinBox(SizePanel);
    SetEntryRange(Columns, 1, 1000);
    Columns->setValue(1);
    form->addRow(new QLabel(QStringLiteral("Coloumns (X)"), SizePanel), Columns);
    Rows = new QSpinBox(SizePanel);
    SetEntryRange(Rows, 1, 1000);
    Rows->setValue(9);
    form->addRow(new QLabel(QStringLiteral("Rows (Y)"), SizePanel), Rows);
    // A typed count is stored once it is complete: typing "10" must not pass
    // through a one-column card, which would cut the loaded labels.
    Columns->setKeyboardTracking(false);
    Rows->setKeyboardTracking(false);
    SizePanel->setEnabled(false);
    side->addWidget(SizePanel);
    top->addLayout(side);

    PreviewScroll = new QScrollArea(this);
    PreviewArea = new QWidget;
    PreviewScroll->setWidget(PreviewArea);
    PreviewScroll->setWidgetResizable(false);
    top->addWidget(PreviewScroll, 1);

    // itemClicked also handles a click on the row that is already current, which emits no
    // currentRowChanged.
    connect(SetList, &QListWidget::currentRowChanged, this, &TBuilder_Grids_Frame::SetListClick);
    connect(SetList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SetListClick(SetList->row(item)); });
    connect(Columns, &QSpinBox::valueChanged, this, &TBuilder_Grids_Frame::SizeChange);
    connect(Rows, &QSpinBox::valueChanged, this, &TBuilder_Grids_Frame::SizeChange);
    // A radio click goes through SizeChange, which stores both counts together with the
    // arrangement.
    connect(Horizontal, &QRadioButton::clicked, this, &TBuilder_Grids_Frame::SizeChange);
    connect(Vertical, &QRadioButton::clicked, this, &TBuilder_Grids_Frame::SizeChange);
}

DynArray<Lotto_Numbers_Framework>& TBuilder_Grids_Frame::sets()
{
    return user_ ? db_->User_Number_Sets : db_->Main_Number_Sets;
}

bool& TBuilder_Grids_Frame::horizontalFlag()
{
    return user_ ? db_->User_Grid_Horizontal : db_->Main_Grid_Horizontal;
}

void TBuilder_Grids_Frame::EnterPage()
{
    if (!db_)
        return;
    {
        // The blocker keeps SetListClick from running while the list is being rebuilt.
        const QSignalBlocker block(SetList);
        SetList->clear();
        auto& all = sets();
        for (int32_t i = 0; i < all.Length(); ++i)
            SetList->addItem(ListLine(i + 1, qov_text::FromShort(all[i].Title)));
    }
    SizePanel->setEnabled(false);
    (horizontalFlag() ? Horizontal : Vertical)->setChecked(true);
    RebuildPreviews();
    SetList->setFocus();
    if (SetList->count() > 0) {
        const QSignalBlocker block(SetList);
        SetList->setCurrentRow(0);
    }
    // Called directly because the selection above was made with signals blocked. An empty list
    // gives row -1, which disables the panel.
    SetListClick(SetList->currentRow());
}

void TBuilder_Grids_Frame::SetListClick(int row)
{
    if (!db_ || row < 0 || row >= sets().Length()) {
        SizePanel->setEnabled(false);
        return;
    }
    const Lotto_Numbers_Framework& set = sets()[row];
    // While filling_ is set, SizeChange ignores the spin boxes' changes, so the values being shown
    // are not stored back.
    filling_ = true;
    ShowStoredValue(Columns, set.Grid.Columns.Count);
    ShowStoredValue(Rows, set.Grid.Rows.Count);
    filling_ = false;
    SizePanel->setEnabled(true);
}

void TBuilder_Grids_Frame::SizeChange()
{
    if (filling_ || !db_)
        return;
    const int row = SetList->currentRow();
    // Only a selected set with an enabled panel is stored; otherwise only the previews are
    // rebuilt.
    if (row >= 0 && row < sets().Length() && SizePanel->isEnabled()) {
        Selection_Grid_Framework& grid = sets()[row].Grid;
        grid.Columns.Count = Columns->value();
        grid.Rows.Count = Rows->value();
        KeepLabelsInStep(grid.Columns);
        KeepLabelsInStep(grid.Rows);
        horizontalFlag() = Horizontal->isChecked();
        emit Changed();
    }
    RebuildPreviews();
}

void TBuilder_Grids_Frame::RebuildPreviews()
{
    // The old previews are deleted first; each new one is built from the current database.
    qDeleteAll(Previews);
    Previews.clear();
    if (!db_)
        return;
    const bool horizontal = Horizontal->isChecked();
    // For example, horizontal cards of 10 and 7 columns are placed at x = 5 and at x = 5 + 19 * 10
    // = 195.
    int offset = 0; // columns (side by side) or rows (stacked) of the cards so far
    int width = 0;
    int height = 0;
    auto& all = sets();
    for (int32_t i = 0; i < all.Length(); ++i) {
        auto* grid = new TBuilder_Preview_Grid(all[i], PreviewArea);
        if (horizontal) {
            grid->move(5 + TBuilder_Preview_Grid::kPitch * offset, 5);
            offset += grid->ColumnCount();
        } else {
            grid->move(5, 5 + TBuilder_Preview_Grid::kPitch * offset);
            offset += grid->RowCount();
        }
        grid->show();
        // right() + 1 is x plus width, so the area fits the far edge of the last card.
        width = std::max(width, grid->geometry().right() + 1);
        height = std::max(height, grid->geometry().bottom() + 1);
        Previews.append(grid);
    }
    // Adds a 5-pixel margin on the right and bottom to match the left and top, and since
    // widgetResizable is false the scroll area scrolls over this size.
    PreviewArea->resize(width + 5, height + 5);
}
