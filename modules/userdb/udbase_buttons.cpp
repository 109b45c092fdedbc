/*
 * Builds the command panel, a column of six tool buttons with a file menu on the first and a play
 * menu on the fifth, whose actions do nothing but emit the class's signals. Command_States turns a
 * snapshot of the window, supplied through Set_Inputs, into enabled flags, and
 * UpdateCommandButtons pushes those flags onto the buttons and menu items. It runs again whenever
 * either menu is about to show. RefreshReopenMenu fills the reopen submenu and keeps the list's
 * address, so later file menu openings re-check the same list; that list must stay alive while the
 * menu can open.
 */
#include "modules/userdb/udbase_buttons.h"

#include "framework/file_io.h"
#include "framework/ui/qt_text.h"
#include "framework/user_dbase.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qov_userdb {

// A pure function of its input, so buttons, menus and tests agree. Example: cards complete, add
// allowed and 2 rows selected give Add, Apply and Delete true; with 0 rows selected, Apply and
// Delete stay false even though Add is true.
UDBase_Command_States Command_States(const UDBase_Command_Inputs& In)
{
    UDBase_Command_States s;
    s.Add = In.Cards_Complete && In.Add_Allowed;
    s.Quick_Pick = In.Quick_Pick_Ready && !In.Quick_Pick_Running;
    // Apply needs a selection and everything Add needs; Delete needs only a selection.
    if (In.Selected_Rows > 0) {
        s.Apply = s.Add;
        s.Delete = true;
    }
    // An open file counts even with an empty list: then Save As and CSV export are on, and Save
    // only if Modified is set.
    const bool anything = In.List_Rows > 0 || In.Current_File;
    s.Save = anything && In.Modified;
    s.Save_As = anything;
    s.Export_Csv = anything;
    s.Save_Html = anything && In.Template_Exists;
    s.Reopen = In.Reopen_Filled > 0;
    s.Decoder = In.Windows_Available;
    s.Statistics_Summary = In.Windows_Available;
    // Plays need both module support and at least one selected row.
    s.Plays = In.Plays_Available && In.Selected_Rows > 0;
    return s;
}

namespace {

// Icons come from the running application's style, so a QApplication must exist before the panel
// is built.
QIcon standard(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

QIcon TMainFrame_UDBase_Buttons::Missing_File_Icon()
{
    return standard(QStyle::SP_MessageBoxWarning);
}

QString TMainFrame_UDBase_Buttons::Unreadable_Suffix()
{
    return QStringLiteral(" (cannot be read)");
}

TMainFrame_UDBase_Buttons::TMainFrame_UDBase_Buttons(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("TMainFrame_UDBase_Buttons"));
    // Each action is parented to the panel, and its triggered signal is connected straight to one
    // of the panel's signals. A tooltip is set only for a non-empty hint, so New, Save and Save As
    // get none.
    auto action = [this](QAction*& into, const char* name, const QString& text, const QString& hint,
                         void (TMainFrame_UDBase_Buttons::*command)()) {
        into = new QAction(text, this);
        into->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            into->setToolTip(hint);
        connect(into, &QAction::triggered, this, command);
    };
    action(Add_DBase_Entry, "Add_DBase_Entry", QStringLiteral("Add Numbers"), QStringLiteral("Add Numbers"),
           &TMainFrame_UDBase_Buttons::Add_Requested);
    action(Clear_Selected_Numbers, "Clear_Selected_Numbers", QStringLiteral("Clear Card/Selections"),
           QStringLiteral("Clear Card/Selections"), &TMainFrame_UDBase_Buttons::Clear_Requested);
    action(Apply_DBase_Entry_Changes, "Apply_DBase_Entry_Changes", QStringLiteral("Apply changes"),
           QStringLiteral("Apply changes"), &TMainFrame_UDBase_Buttons::Apply_Requested);
    action(Delete_DBase_Entry, "Delete_DBase_Entry", QStringLiteral("Delete Entrie(s)"),
           QStringLiteral("Delete Entrie(s)"), &TMainFrame_UDBase_Buttons::Delete_Requested);
    action(Quick_Pick, "Quick_Pick", QStringLiteral("Q.O.V Quick Pick"), QStringLiteral("Quick Pick"),
           &TMainFrame_UDBase_Buttons::Quick_Pick_Requested);
    action(New_QD5_File, "New_QD5_File", QStringLiteral("New QD5 DBase"), QString(),
           &TMainFrame_UDBase_Buttons::New_Requested);
    action(Load_QD5_DBase, "Load_QD5_DBase", QStringLiteral("Load QD5 DBase"), QStringLiteral("Open QD5 File(s)"),
           &TMainFrame_UDBase_Buttons::Load_Requested);
    action(Save_QD5_DBase, "Save_QD5_DBase", QStringLiteral("Save QD5 DBase"), QString(),
           &TMainFrame_UDBase_Buttons::Save_Requested);
    action(Save_QD5_DBase_As, "Save_QD5_DBase_As", QStringLiteral("Save QD5 DBase As"), QString(),
           &TMainFrame_UDBase_Buttons::Save_As_Requested);

    // The short cuts live on the main window, which adds these actions.
    Delete_DBase_Entry->setShortcut(QKeySequence(Qt::Key_Delete));
    New_QD5_File->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Load_QD5_DBase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Save_QD5_DBase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // WindowShortcut lets these keys fire while the window holding the action is active, even with
    // the menus closed.
    for (QAction* a : {Delete_DBase_Entry, New_QD5_File, Load_QD5_DBase, Save_QD5_DBase})
        a->setShortcutContext(Qt::WindowShortcut);

    // Icons must be set before the buttons are made, because each button copies its action's icon
    // and tooltip once and does not follow later changes.
    Load_QD5_DBase->setIcon(standard(QStyle::SP_DialogOpenButton));
    Add_DBase_Entry->setIcon(standard(QStyle::SP_ArrowDown));
    Apply_DBase_Entry_Changes->setIcon(standard(QStyle::SP_DialogApplyButton));
    Delete_DBase_Entry->setIcon(standard(QStyle::SP_TrashIcon));
    Quick_Pick->setIcon(standard(QStyle::SP_BrowserReload));
    Clear_Selected_Numbers->setIcon(standard(QStyle::SP_DialogResetButton));
    New_QD5_File->setIcon(standard(QStyle::SP_FileIcon));
    Save_QD5_DBase->setIcon(standard(QStyle::SP_DialogSaveButton));

    // File menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(New_QD5_File);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Load_QD5_DBase);
    // The submenu starts disabled and hidden slots carry no file until RefreshReopenMenu fills
    // them.
    Reopen1 = PopupMenu1->addMenu(QStringLiteral("Reopen"));
    Reopen1->setObjectName(QStringLiteral("Reopen1"));
    Reopen1->menuAction()->setEnabled(false);
    Reopen1->setToolTipsVisible(true); // each item's full path, and why it cannot be opened
    // Placeholder items are made once, one per slot; k is the item's position in the menu, which
    // RefreshReopenMenu fills from the list's non-empty slots in order.
    for (int k = 0; k < Reopen_List::Slots; ++k) {
        QAction* item = Reopen1->addAction(QStringLiteral("Fast%1").arg(k + 1));
        item->setObjectName(QStringLiteral("Fast%1").arg(k + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, k] { emit Reopen_Requested(k); });
        Fast[static_cast<std::size_t>(k)] = item;
    }
    PopupMenu1->addAction(Save_QD5_DBase);
    PopupMenu1->addAction(Save_QD5_DBase_As);
    // Save and Save As stay off until UpdateCommandButtons first runs.
    Save_QD5_DBase->setEnabled(false);
    Save_QD5_DBase_As->setEnabled(false);
    PopupMenu1->addSeparator();
    auto item = [this](QMenu* menu, QAction*& into, const char* name, const QString& text,
                       void (TMainFrame_UDBase_Buttons::*command)()) {
        into = menu->addAction(text);
        into->setObjectName(QString::fromLatin1(name));
        connect(into, &QAction::triggered, this, command);
    };
    item(PopupMenu1, MatrixDecoder1, "MatrixDecoder1", QStringLiteral("Matrix Offset Decoder"),
         &TMainFrame_UDBase_Buttons::Decoder_Requested);
    item(PopupMenu1, StatisticsSummary1, "StatisticsSummary1", QStringLiteral("Statistics Summary"),
         &TMainFrame_UDBase_Buttons::Statistics_Summary_Requested);
    PopupMenu1->addSeparator();
    item(PopupMenu1, SaveToHTMLFile1, "SaveToHTMLFile1", QStringLiteral("Save to HTML File"),
         &TMainFrame_UDBase_Buttons::Save_Html_Requested);
    item(PopupMenu1, Exporttocsv1, "Exporttocsv1", QStringLiteral("Export to *.csv"),
         &TMainFrame_UDBase_Buttons::Export_Csv_Requested);
    SaveToHTMLFile1->setEnabled(false);
    Exporttocsv1->setEnabled(false);
    MatrixDecoder1->setEnabled(false);
    StatisticsSummary1->setEnabled(false);
    // Rerunning the rules and the reopen refresh on every opening re-checks file existence and
    // readability each time the menu appears.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { FileMenuOpening(); });

    // Play menu.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const char* const playNames[] = {"N1DoubleMatrixPlay1", "N1DoubleMatrixPlayinv1", "N2DoubleMatrixPlay1",
                                     "N2DoubleMatrixPlayinv1", "N3DoubleMatrixPlay1", "N3DoubleMatrixPlayinv1"};
    // Index i gives mode i / 2 + 1 and inverse for odd i: i = 0 is mode 1 plain, i = 5 is mode 3
    // inverse. Inverse items start hidden, and all six start disabled.
    for (int i = 0; i < 6; ++i) {
        const int mode = i / 2 + 1;
        const bool inverse = i % 2 == 1;
        QAction* play = PopupMenu2->addAction(QStringLiteral("%1: Double Matrix Play%2")
                                                  .arg(mode)
                                                  .arg(inverse ? QStringLiteral(" inv.") : QString()));
        play->setObjectName(QString::fromLatin1(playNames[i]));
        play->setVisible(!inverse);
        play->setEnabled(false);
        connect(play, &QAction::triggered, this, [this, inverse, mode] { emit Play_Requested(inverse, mode); });
        Plays[static_cast<std::size_t>(i)] = play;
    }
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(Quick_Pick);
    // The same action sits in the play menu and behind tool button 5.
    QOVQuickPick1 = Quick_Pick;
    connect(PopupMenu2, &QMenu::aboutToShow, this, [this] { PlayMenuOpening(); });

    // Tool buttons: they carry the actions' pictures and hints but keep their
    // own enabled state, so the Del short cut reaches its action in every state.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    // The order fixes the Buttons indices: UpdateCommandButtons relies on 1 to 4 being Add, Apply,
    // Delete and Quick Pick.
    QAction* const acts[6] = {Load_QD5_DBase, Add_DBase_Entry, Apply_DBase_Entry_Changes,
                              Delete_DBase_Entry, Quick_Pick, Clear_Selected_Numbers};
    const char* const names[6] = {"ToolButton1", "ToolButton2", "ToolButton3",
                                  "ToolButton4", "ToolButton5", "ToolButton6"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setAutoRaise(true);
        button->setFixedSize(Button_Width, Button_Height);
        button->setIconSize(QSize(24, 24));
        button->setIcon(acts[i]->icon());
        button->setToolTip(acts[i]->toolTip());
        QAction* act = acts[i];
        // A click triggers the action, so button and menu paths emit the same signal; the action
        // is the connection context, so the link ends if the action is destroyed.
        connect(button, &QToolButton::clicked, act, [act] { act->trigger(); });
        layout->addWidget(button);
        Buttons[i] = button;
    }
    // MenuButtonPopup: the button's main part runs Load or Quick Pick, and its arrow opens the
    // menu.
    Buttons[0]->setMenu(PopupMenu1);
    Buttons[0]->setPopupMode(QToolButton::MenuButtonPopup);
    Buttons[4]->setMenu(PopupMenu2);
    Buttons[4]->setPopupMode(QToolButton::MenuButtonPopup);
    // Buttons 2 to 4 start off; buttons 1 and 6 are never touched by the rules.
    for (int i : {1, 2, 3})
        Buttons[i]->setEnabled(false);
    layout->addStretch(1);
    // The button width plus the 2-pixel left and right layout margins.
    setFixedWidth(Button_Width + 4);
}

UDBase_Command_States TMainFrame_UDBase_Buttons::states() const
{
    // Without an input source, a default snapshot is used: cards incomplete, so Add is false, but
    // Quick_Pick_Ready true and not running makes Quick Pick true.
    return Command_States(inputs_ ? inputs_() : UDBase_Command_Inputs{});
}

// Only the buttons for Add, Apply and Delete change; their actions stay enabled, so their key
// shortcuts keep reaching them. Quick Pick's button and action are both set.
void TMainFrame_UDBase_Buttons::UpdateCommandButtons()
{
    // The menu items too: their short cuts work while the menus are closed.
    const UDBase_Command_States s = states();
    Buttons[1]->setEnabled(s.Add);
    Buttons[2]->setEnabled(s.Apply);
    Buttons[3]->setEnabled(s.Delete);
    Buttons[4]->setEnabled(s.Quick_Pick);
    Quick_Pick->setEnabled(s.Quick_Pick);
    Save_QD5_DBase->setEnabled(s.Save);
    Save_QD5_DBase_As->setEnabled(s.Save_As);
    Exporttocsv1->setEnabled(s.Export_Csv);
    SaveToHTMLFile1->setEnabled(s.Save_Html);
    MatrixDecoder1->setEnabled(s.Decoder);
    StatisticsSummary1->setEnabled(s.Statistics_Summary);
    for (QAction* play : Plays)
        play->setEnabled(s.Plays);
}

// The reopen list is refreshed only after RefreshReopenMenu has been called once and left its
// address.
void TMainFrame_UDBase_Buttons::FileMenuOpening()
{
    UpdateCommandButtons();
    if (reopen_)
        RefreshReopenMenu(*reopen_);
}

void TMainFrame_UDBase_Buttons::PlayMenuOpening()
{
    UpdateCommandButtons();
}

// Empty slots are skipped, so the shown items are packed to the top of the menu.
void TMainFrame_UDBase_Buttons::RefreshReopenMenu(const Reopen_List& List)
{
    reopen_ = &List;
    int shown = 0;
    for (int k = 0; k < Reopen_List::Slots; ++k) {
        const std::string& file = List.Slot(k);
        if (file.empty())
            continue;
        QAction* item = Fast[static_cast<std::size_t>(shown++)];
        const bool exists = qov_file::Exists(file);
        // Readability is asked only of existing files: a missing file counts as readable, gets no
        // suffix and shows the warning icon instead.
        const bool readable = !exists || !readable_ || readable_(file);
        const bool suitable = suitable_ ? suitable_(file) : true;
        // A list that can no longer be opened says which file it is and why,
        // in the menu itself: a greyed name alone tells the user nothing.
        QString why;
        // Only one reason is shown, in this order: missing, then unreadable, then unsuitable.
        if (!exists)
            why = QStringLiteral("The file no longer exists.");
        else if (!readable)
            why = QStringLiteral("The file cannot be read: it is damaged or cut short.");
        else if (!suitable)
            why = QStringLiteral("File not suitable for current Lotto.");
        const QString path = qov_text::FromPath(file);
        // The item shows the bare file name, plus the suffix when the file cannot be read; the
        // tooltip has the full path and any reason on a second line.
        item->setText(qov_text::FromPath(qov_names::FileNameOnly(file)) + (readable ? QString() : Unreadable_Suffix()));
        item->setToolTip(why.isEmpty() ? path : path + QLatin1Char('\n') + why);
        item->setVisible(true);
        // Enabling follows suitability alone, so a missing or unreadable but suitable file stays
        // clickable.
        item->setEnabled(suitable);
        item->setIcon(exists ? QIcon() : Missing_File_Icon());
    }
    // Hides items left over from an earlier, longer list.
    for (int k = shown; k < Reopen_List::Slots; ++k)
        Fast[static_cast<std::size_t>(k)]->setVisible(false);
    Reopen1->menuAction()->setEnabled(shown > 0);
}

} // namespace qov_userdb
