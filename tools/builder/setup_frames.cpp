/*
 * Builds the page for editing number sets, with one variant for the main sets and one for the user
 * sets. The userSets flag, fixed in the constructor, decides which array of the bound database
 * every method reads and writes, and whether the database title field exists. Bind must come
 * first; each handler returns early while no database is bound. FillFromDatabase fills the count
 * and the list, and Setup resizes the array. A list click loads one set into the editor panel, and
 * Assign writes the panel back and emits Changed and SetsChanged.
 */
#include "tools/builder/setup_frames.h"

#include "tools/builder/builder_common.h"
#include "framework/ui/qt_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace dunmora;

// user_ is const and set before any widget is built, because the title field, two labels and the
// Multiplier state depend on it.
TBuilder_Setup_Frame::TBuilder_Setup_Frame(bool userSets, QWidget* parent) : QWidget(parent), user_(userSets)
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    auto* head = new QFormLayout;
    // Only the main page gets the database title editor; DBaseTitle stays null on the user page,
    // and later code tests it for that.
    if (!user_) {
        DBaseTitle = new QLineEdit(this);
        DBaseTitle->setMaxLength(40);
        head->addRow(new QLabel(QStringLiteral("Title"), this), DBaseTitle);
    }
    auto* countRow = new QHBoxLayout;
    SetCount = new QSpinBox(this);
    // The range 1..3 bounds how many sets the Setup button can create.
    SetCount->setRange(1, 3);
    SetCount->setValue(1);
    SetupButton = new QPushButton(QStringLiteral("&Setup"), this);
    countRow->addWidget(SetCount);
    countRow->addWidget(SetupButton);
    countRow->addStretch();
    head->addRow(new QLabel(QStringLiteral("Total Number Divisions"), this), countRow);
    top->addLayout(head);

    auto* body = new QHBoxLayout;
    SetList = new QListWidget(this);
    body->addWidget(SetList, 1);

    EditorPanel = new QWidget(this);
    auto* form = new QFormLayout(EditorPanel);
    SetTitle = new QLineEdit(EditorPanel);
    SetTitle->setMaxLength(30);
    form->addRow(new QLabel(QStringLiteral("Title"), EditorPanel), SetTitle);
    TotalSelections = new QSpinBox(EditorPanel);
    SetEntryRange(TotalSelections, 1, 100);
    // The defaults of 6 selections up to 49 are never seen until a set is clicked, because the
    // panel starts disabled.
    TotalSelections->setValue(6);
    form->addRow(new QLabel(QStringLiteral("Total Selections"), EditorPanel), TotalSelections);
    HighestValue = new QSpinBox(EditorPanel);
    SetEntryRange(HighestValue, 1, 100);
    HighestValue->setValue(49);
    form->addRow(new QLabel(QStringLiteral("Highest Value"), EditorPanel), HighestValue);
    SeparateDraw = new QCheckBox(user_ ? QStringLiteral("Seperate Draw") : QStringLiteral("Separate Draw"), EditorPanel);
    form->addRow(SeparateDraw);
    // Multiplier sets are carried as loaded but not offered for editing.
    Multiplier = new QCheckBox(QStringLiteral("Multiplier"), EditorPanel);
    // The box is hidden but still loaded in SetListClick and written back in AssignClick, so an
    // Assign keeps the stored flag unchanged.
    Multiplier->setVisible(false);
    if (user_)
        Multiplier->setEnabled(false);
    AssignButton = new QPushButton(user_ ? QStringLiteral("Assign") : QStringLiteral("&Assign"), EditorPanel);
    form->addRow(AssignButton);
    body->addWidget(EditorPanel, 1);
    top->addLayout(body, 1);

    // The editor starts closed; only a click on a valid row opens it.
    setSelected(false);

    if (DBaseTitle) {
        connect(DBaseTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
            // The handler also fires when FillFromDatabase puts a different title into the field,
            // so a load writes that title back and emits Changed.
            if (!db_)
                return;
            db_->Title = qov_text::ToLatin1(text);
            emit Changed();
        });
    }
    connect(SetupButton, &QPushButton::clicked, this, &TBuilder_Setup_Frame::SetupClick);
    connect(SetList, &QListWidget::currentRowChanged, this, &TBuilder_Setup_Frame::SetListClick);
    // itemClicked is also routed, because clicking the row that is already current changes no row,
    // and the editor that Setup or a load closed would otherwise stay closed.
    connect(SetList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SetListClick(SetList->row(item)); });
    connect(AssignButton, &QPushButton::clicked, this, &TBuilder_Setup_Frame::AssignClick);
}

DynArray<Lotto_Numbers_Framework>& TBuilder_Setup_Frame::sets()
{
    // db_ is dereferenced without a check, so every caller tests db_ first.
    return user_ ? db_->User_Number_Sets : db_->Main_Number_Sets;
}

void TBuilder_Setup_Frame::setSelected(bool selected)
{
    EditorPanel->setEnabled(selected);
    // The main page also toggles Assign directly; on both pages the button sits inside EditorPanel
    // and follows its enabled state.
    if (!user_)
        AssignButton->setEnabled(selected);
}

void TBuilder_Setup_Frame::refillList()
{
    // The blocker keeps clear and addItem from firing currentRowChanged into SetListClick while
    // the list is rebuilt.
    const QSignalBlocker block(SetList);
    SetList->clear();
    auto& all = sets();
    for (int32_t i = 0; i < all.Length(); ++i)
        SetList->addItem(ListLine(i + 1, qov_text::FromShort(all[i].Title)));
}

void TBuilder_Setup_Frame::FillFromDatabase()
{
    if (!db_)
        return;
    if (DBaseTitle)
        DBaseTitle->setText(qov_text::FromShort(db_->Title));
    // An empty array shows as 1, because the spin box range starts at 1.
    SetCount->setValue(sets().Length());
    refillList();
    if (SetList->count() > 0) {
        // The first row is marked with its signal blocked, and setSelected(false) below keeps the
        // editor closed.
        const QSignalBlocker block(SetList);
        SetList->setCurrentRow(0);
    }
    setSelected(false);
}

void TBuilder_Setup_Frame::SetupClick()
{
    if (!db_)
        return;
    sets().SetLength(SetCount->value());
    // Only a change to the main sets calls KeepMatchesInStep on the database; the user sets skip
    // it.
    if (!user_)
        KeepMatchesInStep(*db_);
    refillList();
    // The rows may now stand for other sets, so the editor closes until the next click.
    setSelected(false);
    emit Changed();
    emit SetsChanged();
}

void TBuilder_Setup_Frame::SetListClick(int row)
{
    // A row of -1, which a cleared list gives, or a row past the end closes the editor instead.
    if (!db_ || row < 0 || row >= sets().Length()) {
        setSelected(false);
        return;
    }
    const Lotto_Numbers_Framework& set = sets()[row];
    // A new set holds zeros; the editor shows them rather than its own minimum.
    ShowStoredValue(TotalSelections, set.Total_Selections);
    ShowStoredValue(HighestValue, set.Highest_Value);
    SetTitle->setText(qov_text::FromShort(set.Title));
    SeparateDraw->setChecked(set.Separate_Draw);
    Multiplier->setChecked(set.Multiplier);
    setSelected(true);
}

void TBuilder_Setup_Frame::AssignClick()
{
    const int row = SetList->currentRow();
    // An open editor is required, because after Setup or a load a row can be current while the
    // panel is closed.
    if (!db_ || row < 0 || row >= sets().Length() || !EditorPanel->isEnabled())
        return;
    // For example, 6 selections with a highest value of 5 are refused and nothing is stored; 6
    // selections up to 49 pass.
    if (HighestValue->value() < TotalSelections->value()) {
        ShowMessage(this, kSelectionsRule);
        return;
    }
    Lotto_Numbers_Framework& set = sets()[row];
    set.Total_Selections = TotalSelections->value();
    set.Highest_Value = HighestValue->value();
    // Every Assign stores 1 as the lowest value, whatever the set held before.
    set.Lowest_Value = 1;
    set.Title = qov_text::ToLatin1(SetTitle->text());
    set.Separate_Draw = SeparateDraw->isChecked();
    set.Multiplier = Multiplier->isChecked();
    if (user_)
        set.User_Selections = set.Total_Selections;
    // Only this row's text changes, so the current row and the open editor stay as they are.
    SetList->item(row)->setText(ListLine(row + 1, qov_text::FromShort(set.Title)));
    emit Changed();
    emit SetsChanged();
}
