// The entry file centre (the date groups on the left, the files of the
// selected group on the right, each with its check box) and the date picker.
#include "modules/winnings/prellis_page.h"
#include "platform/qov_pending_paint.h"

#include "framework/ui/file_dialog.h"
#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "framework/ui/number_text.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"
#include "platform/qov_cells.h"
#include "platform/qov_dropfiles.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_shell.h"
#include "framework/ui/qt_text.h"
#include "modules/list_frame/drop_receiver.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Item data that holds the group's index in groups_. Dates_List is sorted, so a row's position is
// not its group's index.
constexpr int kGroupRole = Qt::UserRole + 1;

// Sets a flag for the life of the object.
class Flag {
public:
    // Stores the old value and restores it in the destructor, so nested Flags on the same bool
    // leave it true until the outermost one ends.
    explicit Flag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Flag() { flag_ = old_; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& flag_;
    bool old_;
};

bool hasEntryFileExtension(const std::string& name)
{
    // The extension is compared exactly, so ".QD5" does not count.
    auto endsWith = [&](const char* ext) {
        const std::size_t n = std::strlen(ext);
        return name.size() >= n && name.compare(name.size() - n, n, ext) == 0;
    };
    return endsWith(".qd5") || endsWith(".qd4") || endsWith(".qd3");
}

bool exists(const std::string& name)
{
    // An empty name, or a path that names a folder, is not an existing file.
    return !name.empty() && QFileInfo(qov_text::FromPath(name)).isFile();
}

// The way the open database writes its draws' dates, worked out from the
// draws themselves; the system's short format when there are none.
QString drawDateFormat(const TQOV_Lotto* lotto)
{
    // Formats are tried in this order, and the first that parses every sampled draw wins. So a
    // list where every date also parses as MM/dd/yyyy, such as 05/06/2020, is taken as dd/MM/yyyy.
    static const char* const formats[] = {"dd/MM/yyyy", "MM/dd/yyyy", "d/M/yyyy",   "M/d/yyyy",  "yyyy/MM/dd",
                                          "yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy",   "dd-MM-yyyy", "dd/MM/yy",
                                          "MM/dd/yy",   "d/M/yy",     "dd.MM.yy",   "yyyyMMdd"};
    if (lotto && lotto->Draws.Length() > 0) {
        for (const char* format : formats) {
            const QString f = QString::fromLatin1(format);
            bool all = true;
            // A sample over the whole list tells day-first from month-first.
            const int32_t n = lotto->Draws.Length();
            // The step keeps the sample near 64 dates: 10 draws are all checked (step 1), while
            // 1000 draws give step 15 and 67 samples (0, 15, … 990).
            const int32_t step = std::max<int32_t>(1, n / 64);
            for (int32_t d = 0; d < n && all; d += step) {
                const QString text = qov_text::FromShort(lotto->Draws[d].Date).trimmed();
                all = QDate::fromString(text, f).isValid();
            }
            if (all)
                return f;
        }
    }
    // Used when there is no database, it has no draws, or no format parses every sample.
    return QLocale().dateFormat(QLocale::ShortFormat);
}

// The entry-file list: a drag of a file row hands the file to another module.
class Files_View : public QTreeWidget {
public:
    Files_View(std::function<void()> StartDrag, QWidget* parent) : QTreeWidget(parent), startDrag_(std::move(StartDrag))
    {
    }

protected:
    // Replaces Qt's own drag with the callback, which fills the module's drag record before the
    // drag starts.
    void startDrag(Qt::DropActions) override
    {
        if (startDrag_)
            startDrag_();
    }

private:
    std::function<void()> startDrag_;
};

} // namespace

bool TQOV_Date_Item::operator<(const QTreeWidgetItem& other) const
{
    // Sorts the date rows with the engine's order on their Latin-1 text, so "ALL" comes first and
    // other dates compare as text.
    return qov_winnings::Dates_Less(qov_text::ToLatin1(text(0)), qov_text::ToLatin1(other.text(0)));
}

// ---------------------------------------------------------------- widgets

QWidget* TQOV_Prellis_Page::buildFileCentre()
{
    // Both lists accept drops on their viewports, and this page's eventFilter handles them: the
    // dates list takes dropped draws and the file list takes dropped files.
    auto* frame = new QWidget();
    frame->setObjectName(QStringLiteral("Frame_FileCentre"));

    Dates_List = new QTreeWidget(frame);
    Dates_List->setObjectName(QStringLiteral("ListView1"));
    Dates_List->setColumnCount(1);
    Dates_List->setHeaderHidden(true);
    Dates_List->setRootIsDecorated(false);
    Dates_List->setColumnWidth(0, 100);
    Dates_List->setFixedWidth(124);
    Dates_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dates_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dates_List->setBackgroundRole(QPalette::Button);
    Dates_List->setCursor(Qt::PointingHandCursor);
    // Rows move when sorted, which is why each date row carries its group index in kGroupRole.
    Dates_List->setSortingEnabled(true);
    Dates_List->sortByColumn(0, Qt::AscendingOrder);
    Dates_List->setContextMenuPolicy(Qt::CustomContextMenu);
    Dates_List->viewport()->setAcceptDrops(true);
    Dates_List->viewport()->installEventFilter(this);

    // A drag started on a file row runs startFileDrag, which hands the row's file to another
    // module.
    Files_List = new Files_View([this] { startFileDrag(); }, frame);
    Files_List->setObjectName(QStringLiteral("ListView2"));
    Files_List->setColumnCount(4);
    Files_List->setHeaderLabels({QStringLiteral("       Entry"), QStringLiteral("                  Q.O.V File"),
                                 QStringLiteral("Entries"), QStringLiteral("              Cost")});
    Files_List->header()->setSectionsClickable(false);
    Files_List->header()->setSectionResizeMode(QHeaderView::Fixed);
    Files_List->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Files_List->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    Files_List->setColumnWidth(0, 80);
    Files_List->setColumnWidth(1, 170);
    Files_List->setColumnWidth(2, 115);
    Files_List->setColumnWidth(3, 117);
    Files_List->setRootIsDecorated(false);
    Files_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    Files_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Files_List->setCursor(Qt::PointingHandCursor);
    Files_List->setDragEnabled(true);
    Files_List->setContextMenuPolicy(Qt::CustomContextMenu);
    Files_List->viewport()->setAcceptDrops(true);
    Files_List->viewport()->installEventFilter(this);
    qov_platform::AcceptDroppedFiles(Files_List);

    // The dates' menu.
    Dates_Menu = new QMenu(this);
    Dates_Menu->setObjectName(QStringLiteral("PopupMenu1"));
    AddDate1 = Dates_Menu->addAction(QStringLiteral("Add Date"));
    AddDate1->setObjectName(QStringLiteral("AddDate1"));
    DeleteDate1 = Dates_Menu->addAction(QStringLiteral("Delete Date"));
    DeleteDate1->setObjectName(QStringLiteral("DeleteDate1"));
    Dates_Menu->addSeparator();
    QAction* checkDates = Dates_Menu->addAction(QStringLiteral("Check All"));
    checkDates->setObjectName(QStringLiteral("CheckAll1"));
    QAction* uncheckDates = Dates_Menu->addAction(QStringLiteral("Uncheck All"));
    uncheckDates->setObjectName(QStringLiteral("UncheckAll1"));
    // The date picker shows on its own; a group is added only when its Add Date button is pressed.
    connect(AddDate1, &QAction::triggered, this, [this] { Show_Date_Picker(); });
    connect(DeleteDate1, &QAction::triggered, this, [this] { Delete_Date(); });
    connect(checkDates, &QAction::triggered, this, [this] { Check_All_Dates(true); });
    connect(uncheckDates, &QAction::triggered, this, [this] { Check_All_Dates(false); });
    // The enabled state is worked out again each time the menu opens.
    connect(Dates_Menu, &QMenu::aboutToShow, this, [this] { datesPopup(); });
    connect(Dates_List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Dates_Menu->popup(Dates_List->viewport()->mapToGlobal(at)); });

    // The files' menu.
    Files_Menu = new QMenu(this);
    Files_Menu->setObjectName(QStringLiteral("PopupMenu2"));
    AddFiles1 = Files_Menu->addAction(QStringLiteral("Add File(s)"));
    AddFiles1->setObjectName(QStringLiteral("AddFiles1"));
    AddFiles1->setShortcut(QKeySequence(Qt::Key_Insert));
    DeleteFile1 = Files_Menu->addAction(QStringLiteral("Delete File"));
    DeleteFile1->setObjectName(QStringLiteral("DeleteFile1"));
    DeleteFile1->setShortcut(QKeySequence(Qt::Key_Delete));
    Files_Menu->addSeparator();
    QAction* checkFiles = Files_Menu->addAction(QStringLiteral("Check All"));
    checkFiles->setObjectName(QStringLiteral("CheckAll2"));
    QAction* uncheckFiles = Files_Menu->addAction(QStringLiteral("Uncheck All"));
    uncheckFiles->setObjectName(QStringLiteral("UncheckAll2"));
    Files_Menu->addSeparator();
    LoadFiles1 = Files_Menu->addAction(QStringLiteral("Load Files"));
    LoadFiles1->setObjectName(QStringLiteral("LoadFiles1"));
    // With WidgetShortcut, Insert and Delete act only while the file list has focus.
    for (QAction* a : {AddFiles1, DeleteFile1}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        Files_List->addAction(a);
    }
    // The condition is checked again when the action fires, whatever its enabled state.
    connect(AddFiles1, &QAction::triggered, this, [this] {
        if (Dates_List->selectedItems().size() == 1)
            Add_Files();
    });
    connect(DeleteFile1, &QAction::triggered, this, [this] {
        if (!Files_List->selectedItems().isEmpty())
            Delete_File();
    });
    connect(checkFiles, &QAction::triggered, this, [this] { Check_All_Files(true); });
    connect(uncheckFiles, &QAction::triggered, this, [this] { Check_All_Files(false); });
    // The busy cursor ends with the inner block, before WM_LOTTOLIST_CHANGED is posted to the
    // page's own window.
    connect(LoadFiles1, &QAction::triggered, this, [this] {
        {
            QOV_Busy_Cursor busy;
            Load_Files();
        }
        qov_platform::PostMessage(ownWindow(), WM_LOTTOLIST_CHANGED, 0, 0);
    });
    connect(Files_Menu, &QMenu::aboutToShow, this, [this] { filesPopup(); });
    connect(Files_List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Files_Menu->popup(Files_List->viewport()->mapToGlobal(at)); });

    // A new date selection lists that group's files and then updates the commands that depend on
    // it.
    connect(Dates_List, &QTreeWidget::itemSelectionChanged, this, [this] {
        Show_Group_Files();
        updateFileCentreCommands();
    });
    // The short-cuts Insert and Delete follow the same rules as the menus,
    // so their state is kept current and not only when a menu opens.
    connect(Files_List, &QTreeWidget::itemSelectionChanged, this, [this] { updateFileCentreCommands(); });
    QAbstractItemModel* files = Files_List->model();
    // Delete Date needs an empty file list and Check All needs rows, so row changes update the
    // commands too.
    connect(files, &QAbstractItemModel::rowsInserted, this, [this] { updateFileCentreCommands(); });
    connect(files, &QAbstractItemModel::rowsRemoved, this, [this] { updateFileCentreCommands(); });
    connect(files, &QAbstractItemModel::modelReset, this, [this] { updateFileCentreCommands(); });
    QAbstractItemModel* dates = Dates_List->model();
    connect(dates, &QAbstractItemModel::rowsInserted, this, [this] { updateFileCentreCommands(); });
    connect(dates, &QAbstractItemModel::rowsRemoved, this, [this] { updateFileCentreCommands(); });
    connect(Dates_List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { dateItemChanged(item); });
    connect(Files_List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { fileItemChanged(item); });

    // Sets the command state before any row exists.
    updateFileCentreCommands();

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(Dates_List);
    row->addWidget(Files_List, 1);
    return frame;
}

// ---------------------------------------------------------------- dates

int TQOV_Prellis_Page::selectedGroup() const
{
    // Returns the stored index of the first selected row, and -1 when nothing is selected or the
    // index is outside groups_.
    const QList<QTreeWidgetItem*> selected = Dates_List->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int group = selected.front()->data(0, kGroupRole).toInt();
    return group >= 0 && static_cast<std::size_t>(group) < groups_.size() ? group : -1;
}

void TQOV_Prellis_Page::Fill_Dates_List()
{
    Location("QOV Winnings FileCentre 002001");
    // Keeps dateItemChanged from writing back the check states set below.
    Flag updating(updating_);
    Dates_List->clear();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        auto* item = new TQOV_Date_Item(Dates_List);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setText(0, qov_text::FromLatin1(groups_[g].Date));
        item->setData(0, kGroupRole, static_cast<int>(g));
        item->setCheckState(0, groups_[g].Checked ? Qt::Checked : Qt::Unchecked);
    }
    // After sorting, item 0 is the first row shown ("ALL" when present). Making it current selects
    // it, and the selection handler lists its files.
    if (Dates_List->topLevelItemCount() > 0)
        Dates_List->setCurrentItem(Dates_List->topLevelItem(0));
}

void TQOV_Prellis_Page::Show_Group_Files()
{
    Location("QOV Winnings FileCentre 002002");
    QOV_Busy_Cursor busy;
    Flag updating(updating_);
    // The list is cleared first, so with no group or no database it stays empty.
    Files_List->clear();
    const int group = selectedGroup();
    const TQOV_Lotto* lotto = Lotto();
    if (group < 0 || !lotto)
        return;
    qov_winnings::QD5_DBase_Array_FrameWork& g = groups_[static_cast<std::size_t>(group)];
    std::vector<std::string> queue;
    // The queue is in group order, and every file gets a row in show mode, so row i stands for
    // g.Files[i]; fileItemChanged, startFileDrag and Delete_File rely on that.
    for (const auto& f : g.Files)
        queue.push_back(f.File_Name);
    const qov_winnings::File_List_Result listed =
        qov_winnings::Process_File_List(*lotto, queue, false, &g, [this](int32_t p) { Set_Progress(p); });
    for (const qov_winnings::File_Row& row : listed.Rows)
        addFileRow(row, row.Position + 1);
    Set_Progress(0);
    reportProblems(listed.Problems);
}

// Column 0 shows the caption and check box, and column 1 shows the name without its folder. A
// problem row shows a warning icon and kNoValue for its entries and cost; other rows show the
// grouped count and the money text.
void TQOV_Prellis_Page::addFileRow(const qov_winnings::File_Row& Row, int Caption)
{
    auto* item = new QTreeWidgetItem(Files_List);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setText(0, QString::number(Caption));
    item->setText(1, qov_text::FromPath(qov_names::FileNameOnly(Row.File_Name)));
    item->setTextAlignment(2, Qt::AlignCenter);
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    if (Row.Problem) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setText(2, QString::fromLatin1(qov_winnings::kNoValue));
        item->setText(3, QString::fromLatin1(qov_winnings::kNoValue));
    } else {
        item->setText(2, qov_text::Grouped_Number(Row.Entry_Count));
        item->setText(3, qov_text::Money_Text(Row.Cost));
    }
    // Both callers hold a Flag on updating_, so fileItemChanged ignores this check state.
    item->setCheckState(0, Row.Checked ? Qt::Checked : Qt::Unchecked);
}

void TQOV_Prellis_Page::dateItemChanged(QTreeWidgetItem* item)
{
    // Changes made by the code itself (updating_) or made while the frame may close are ignored.
    // The group is found by its stored index, not by its row.
    if (updating_ || frame_.May_Close() || !item)
        return;
    const int group = item->data(0, kGroupRole).toInt();
    if (group >= 0 && static_cast<std::size_t>(group) < groups_.size())
        groups_[static_cast<std::size_t>(group)].Checked = item->checkState(0) == Qt::Checked;
}

void TQOV_Prellis_Page::fileItemChanged(QTreeWidgetItem* item)
{
    if (updating_ || frame_.May_Close() || !item)
        return;
    const int group = selectedGroup();
    if (group < 0)
        return;
    auto& files = groups_[static_cast<std::size_t>(group)].Files;
    // The file list is unsorted and built in group order, so the row position is the index into
    // Files.
    const int position = Files_List->indexOfTopLevelItem(item);
    if (position >= 0 && static_cast<std::size_t>(position) < files.size())
        files[static_cast<std::size_t>(position)].Checked = item->checkState(0) == Qt::Checked;
}

void TQOV_Prellis_Page::Check_All_Dates(bool Checked)
{
    // The rows are set under the Flag, and then every group is set directly; no item change goes
    // through dateItemChanged.
    Flag updating(updating_);
    for (int i = 0; i < Dates_List->topLevelItemCount(); ++i)
        Dates_List->topLevelItem(i)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    for (auto& g : groups_)
        g.Checked = Checked;
}

void TQOV_Prellis_Page::Check_All_Files(bool Checked)
{
    Flag updating(updating_);
    for (int i = 0; i < Files_List->topLevelItemCount(); ++i)
        Files_List->topLevelItem(i)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    // Only the selected group's files change; with no selection only the rows change.
    const int group = selectedGroup();
    if (group >= 0)
        for (auto& f : groups_[static_cast<std::size_t>(group)].Files)
            f.Checked = Checked;
}

void TQOV_Prellis_Page::updateFileCentreCommands()
{
    // While the page is being torn down, row and selection signals must not reach the menus.
    if (destroying_)
        return;
    datesPopup();
    filesPopup();
}

void TQOV_Prellis_Page::datesPopup()
{
    const QList<QTreeWidgetItem*> selected = Dates_List->selectedItems();
    // Delete Date needs more than one date, exactly one selected that is not the first row, and no
    // files shown for it. For example, a date listing two files must have them deleted first.
    DeleteDate1->setEnabled(Dates_List->topLevelItemCount() != 1 && selected.size() == 1 &&
                            Dates_List->indexOfTopLevelItem(selected.front()) != 0 &&
                            Files_List->topLevelItemCount() == 0);
}

void TQOV_Prellis_Page::filesPopup()
{
    const bool rows = Files_List->topLevelItemCount() > 0;
    // Adding files needs exactly one selected date to receive them.
    AddFiles1->setEnabled(Dates_List->selectedItems().size() == 1);
    DeleteFile1->setEnabled(!Files_List->selectedItems().isEmpty());
    for (QAction* a : Files_Menu->actions())
        if (a->objectName() == QLatin1String("CheckAll2") || a->objectName() == QLatin1String("UncheckAll2"))
            a->setEnabled(rows);
    // Load Files is always available, even with no rows.
    LoadFiles1->setEnabled(true);
}

void TQOV_Prellis_Page::Add_Date(const QString& Date)
{
    Location("QOV Winnings FileCentre 002010");
    const std::string text = qov_text::ToLatin1(Date);
    // Add_Date_Group refuses empty text or an exact duplicate of a date; then no row is made.
    if (!qov_winnings::Add_Date_Group(groups_, text))
        return;
    Flag updating(updating_);
    auto* item = new TQOV_Date_Item(Dates_List);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(0, Date);
    // The new group was appended, so its index is the last one in groups_.
    item->setData(0, kGroupRole, static_cast<int>(groups_.size() - 1));
    item->setCheckState(0, Qt::Checked);
}

void TQOV_Prellis_Page::Delete_Date()
{
    Location("QOV Winnings FileCentre 002011");
    // The rules of the menu are worked out again, because this can run without the menu being
    // opened.
    datesPopup();
    if (!DeleteDate1->isEnabled())
        return;
    TQOV_Message_Page* page = frame_.Message_Page();
    // Only &Yes returns 6. No, a closed box or a missing message page cancels.
    if (!page || page->ShowPage(QStringLiteral("Delete Current Date?"), QStringLiteral("Confirm Delete"),
                                TQOV_Message_Page::IconQuestion, {6, 7},
                                {QStringLiteral("&Yes"), QStringLiteral("&No")}) != 6)
        return;
    QOV_Busy_Cursor busy;
    QTreeWidgetItem* item = Dates_List->selectedItems().front();
    const int group = item->data(0, kGroupRole).toInt();
    if (group < 0 || static_cast<std::size_t>(group) >= groups_.size())
        return;
    // Erasing moves the later groups down by one, so the loop below lowers every stored index
    // above the deleted one. Deleting group 2 of 0..4 turns the stored 3 and 4 into 2 and 3.
    groups_.erase(groups_.begin() + group);
    delete item;
    for (int i = 0; i < Dates_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = Dates_List->topLevelItem(i);
        const int g = other->data(0, kGroupRole).toInt();
        if (g > group)
            other->setData(0, kGroupRole, g - 1);
    }
}

void TQOV_Prellis_Page::addDroppedDrawDates()
{
    Location("QOV Winnings FileCentre 002012");
    const DragDrop_Framework* record = dragDrop();
    if (!record)
        return;
    static constexpr int32_t kDraws[] = {DragDrop_Kind_Draws};
    // Only a drop of draws is taken; a refused source returns silently, and a cell failure is
    // reported as an error.
    qov_receive::Drop_Source source(*record, kDraws);
    if (source.Status() == qov_receive::Drop_Source::State::Refused)
        return;
    QOV_Busy_Cursor busy;
    if (source.Status() == qov_receive::Drop_Source::State::Cell_Failed) {
        frame_.Report_Error(true, QString::fromLatin1(qov_receive::kCellErrorText));
        return;
    }
    if (!source.Draws())
        return;
    const std::vector<int32_t>& rows = source.Rows();
    const std::size_t before = groups_.size();
    // Every existing dropped draw adds a group, even when its date is already listed. The new
    // groups go at the end, and the loop makes a row for each index from before on.
    qov_winnings::Add_Dropped_Draw_Dates(groups_, *source.Draws(), rows.data(), static_cast<int32_t>(rows.size()));
    Flag updating(updating_);
    for (std::size_t g = before; g < groups_.size(); ++g) {
        auto* item = new TQOV_Date_Item(Dates_List);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setText(0, qov_text::FromLatin1(groups_[g].Date));
        item->setData(0, kGroupRole, static_cast<int>(g));
        item->setCheckState(0, Qt::Checked);
    }
}

// ---------------------------------------------------------------- files

void TQOV_Prellis_Page::Add_Files()
{
    Location("QOV Winnings FileCentre 001002");
    try {
        // Any exception while choosing or adding files is reported as one error message.
        QFileDialog dialog(this, QStringLiteral("Load Q.O.V File (*.qd5)"), QStringLiteral("."));
        qov_ui::Set_File_Filters(dialog, QStringLiteral("Q.O.V File (*.qd5)|*.qd5|QD4 File (*.qd4)|*.qd4|"
                                                        "QD3 File (*.qd3)|*.qd3|"
                                                        "All Files (*.qd5, *.qd4, *.qd3)|*.qd5;*.qd4;*.qd3"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setDefaultSuffix(QStringLiteral("qd5"));
        qov_ui::Prepare_File_Dialog(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return;
        std::vector<std::string> queue;
        for (const QString& name : dialog.selectedFiles())
            queue.push_back(qov_text::ToPath(name));
        if (!queue.empty())
            Add_Queued_Files(queue);
    } catch (...) {
        Report(QStringLiteral("Error while Adding Q.O.V Files."));
    }
}

// Needs a selected group and an open database. In add mode, the usable files are appended to the
// group and only they get rows, numbered after the rows already shown.
void TQOV_Prellis_Page::Add_Queued_Files(const std::vector<std::string>& Queue)
{
    const int group = selectedGroup();
    const TQOV_Lotto* lotto = Lotto();
    if (group < 0 || !lotto)
        return;
    QOV_Busy_Cursor busy;
    Flag updating(updating_);
    qov_winnings::QD5_DBase_Array_FrameWork& g = groups_[static_cast<std::size_t>(group)];
    const qov_winnings::File_List_Result added =
        qov_winnings::Process_File_List(*lotto, Queue, true, &g, [this](int32_t p) { Set_Progress(p); });
    for (const qov_winnings::File_Row& row : added.Rows)
        addFileRow(row, Files_List->topLevelItemCount() + 1);
    Set_Progress(0);
    reportProblems(added.Problems);
}

void TQOV_Prellis_Page::Delete_File()
{
    Location("QOV Winnings FileCentre 001003");
    const int group = selectedGroup();
    const QList<QTreeWidgetItem*> selected = Files_List->selectedItems();
    if (group < 0 || selected.isEmpty())
        return;
    TQOV_Message_Page* page = frame_.Message_Page();
    if (!page || page->ShowPage(QStringLiteral("Delete Current File Entry?"), QStringLiteral("Confirm Delete"),
                                TQOV_Message_Page::IconQuestion, {6, 7},
                                {QStringLiteral("&Yes"), QStringLiteral("&No")}) != 6)
        return;
    try {
        QOV_Busy_Cursor busy;
        Flag updating(updating_);
        QTreeWidgetItem* item = selected.front();
        // The row position is the file's index in the group, as in fileItemChanged.
        const int position = Files_List->indexOfTopLevelItem(item);
        auto& files = groups_[static_cast<std::size_t>(group)].Files;
        if (position < 0 || static_cast<std::size_t>(position) >= files.size())
            return;
        files.erase(files.begin() + position);
        delete item;
        // The captions are renumbered so they stay position + 1 after a row is removed.
        for (int i = 0; i < Files_List->topLevelItemCount(); ++i)
            Files_List->topLevelItem(i)->setText(0, QString::number(i + 1));
    } catch (...) {
        Report(QStringLiteral("Error while deleting File Entry."));
    }
}

void TQOV_Prellis_Page::Dropped_Files(const qov_platform::MessageRecord& Message)
{
    Location("QOV Winnings FileCentre 001008");
    // Files are added only to a single selected date.
    if (Dates_List->selectedItems().size() != 1)
        return;
    std::vector<std::string> names;
    const uint32_t count = qov_platform::DroppedFileCount(Message.wParam);
    for (uint32_t i = 0; i < count; ++i)
        if (const std::optional<std::string> name = qov_platform::DroppedFileName(Message.wParam, i))
            names.push_back(*name);
    // When no dropped name has an entry-file extension, nothing happens. Otherwise only the
    // existing files with such an extension are queued.
    if (std::none_of(names.begin(), names.end(), hasEntryFileExtension))
        return;
    std::vector<std::string> queue;
    for (const std::string& name : names)
        if (hasEntryFileExtension(name) && exists(name))
            queue.push_back(name);
    Add_Queued_Files(queue);
}

void TQOV_Prellis_Page::startFileDrag()
{
    Location("QOV Winnings FileCentre 001005");
    const int group = selectedGroup();
    QTreeWidgetItem* item = Files_List->currentItem();
    DragDrop_Framework* record = dragDrop();
    if (group < 0 || !item || !record)
        return;
    const auto& files = groups_[static_cast<std::size_t>(group)].Files;
    const int position = Files_List->indexOfTopLevelItem(item);
    if (position < 0 || static_cast<std::size_t>(position) >= files.size())
        return;
    // The name is kept in a member because Source_Name points into that string; the pointer stays
    // valid after this method returns only while dragFileName_ is not assigned again.
    dragFileName_ = files[static_cast<std::size_t>(position)].File_Name;
    record->Kind = DragDrop_Kind_File;
    record->Source_Name = dragFileName_.c_str();
    record->Source_Window = ownWindow();
    auto* drag = new QDrag(Files_List);
    auto* data = new QMimeData();
    // The payload is empty: the mime type marks the drag, and the data travels in the shared
    // record.
    data->setData(QString::fromLatin1(qov_list::DragDrop_Mime_Type), QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void TQOV_Prellis_Page::fileDropped()
{
    Location("QOV Winnings FileCentre 001006");
    const DragDrop_Framework* record = dragDrop();
    if (!record)
        return;
    // The file named by the record is added only when it has an entry-file extension and exists.
    const std::string name = qov_receive::Dropped_File_Name(*record);
    if (!hasEntryFileExtension(name) || !exists(name))
        return;
    Add_Queued_Files({name});
}

bool TQOV_Prellis_Page::acceptsDrag(int Kind) const
{
    const int32_t kinds[] = {Kind};
    return qov_receive::Accepts_Drag(dragDrop(), kinds, ownWindow());
}

bool TQOV_Prellis_Page::eventFilter(QObject* watched, QEvent* event)
{
    // Draws may be dropped on the dates list and files on the file list; any other watched object
    // gets kind -1, which the acceptance test refuses.
    int kind = -1;
    if (watched == Dates_List->viewport())
        kind = DragDrop_Kind_Draws;
    else if (watched == Files_List->viewport())
        kind = DragDrop_Kind_File;
    const qov_receive::Drag_Step step =
        qov_receive::Filter_Drag(event, [this, kind] { return kind >= 0 && acceptsDrag(kind); });
    // Events that are not drag steps go on to the base filter. Every drag step is consumed here,
    // and a drop also runs Receive_Drop.
    if (step == qov_receive::Drag_Step::Not_Ours)
        return QWidget::eventFilter(watched, event);
    if (step == qov_receive::Drag_Step::Dropped)
        Receive_Drop(kind);
    return true;
}

void TQOV_Prellis_Page::Receive_Drop(int kind)
{
    // The window is brought forward and pending paints are done before the drop's work starts.
    activateWindow();
    qov_platform::Paint_Pending();
    try {
        // Draws become date groups and a file is added to the selected group; any other kind
        // imports the Drag & Drop entries.
        if (kind == DragDrop_Kind_Draws)
            addDroppedDrawDates();
        else if (kind == DragDrop_Kind_File)
            fileDropped();
        else
            Import_DragDrop_Entries();
    } catch (...) {
        // The error message names the kind of drop that failed.
        Report(kind == DragDrop_Kind_Draws   ? QStringLiteral("Error while Adding Date.")
               : kind == DragDrop_Kind_File ? QStringLiteral("Error while adding Entries from File DragDrop.")
                                            : QStringLiteral("Error while adding DragDrop Entries."));
    }
}

// ---------------------------------------------------------------- date picker

void TQOV_Prellis_Page::Show_Date_Picker()
{
    // Nothing happens when there is no picker page.
    if (!Date_Picker)
        return;
    // Places the picker at the page control's top-left corner, taken from this window's geometry.
    Date_Picker->move(geometry().topLeft() + PageControl1->geometry().topLeft());
    Date_Picker->show();
    Date_Picker->raise();
}

// A tool companion window with a calendar set to today. Add Date passes the chosen day, written in
// the draws' own date format, to Page->Add_Date; it does nothing while Page is null.
TQOV_Datepick_Page::TQOV_Datepick_Page(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QOV_Datepick_Page"));
    setWindowTitle(QStringLiteral("Date Picker"));
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setFirstDayOfWeek(Qt::Sunday);
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    BitBtn1 = new QPushButton(QStringLiteral("&Add Date"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar1);
    layout->addLayout(buttons);
    // The window's size follows its content and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this, [this] { showCaption(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (!Page)
            return;
        try {
            // Groups are matched by the exact text of the draws' Date field, so the day is written
            // in that same format.
            const QString text = Chosen_Date_Text();
            if (!text.isEmpty())
                Page->Add_Date(text);
        } catch (...) {
            Page->Report(QStringLiteral("Error while Adding Date."));
        }
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    showCaption();
}

void TQOV_Datepick_Page::keyPressEvent(QKeyEvent* event)
{
    // Escape is "&Close", as in every box with one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TQOV_Datepick_Page::Chosen_Date_Text() const
{
    // With no page, or no database open, the system's short format is used.
    return MonthCalendar1->selectedDate().toString(drawDateFormat(Page ? Page->Lotto() : nullptr));
}

void TQOV_Datepick_Page::showCaption()
{
    // The title shows the same text that Add Date would use.
    setWindowTitle(QStringLiteral("Date: ") + Chosen_Date_Text());
}

void TQOV_Datepick_Page::showEvent(QShowEvent* event)
{
    showCaption(); // the database's format is known once the module is open
    QWidget::showEvent(event);
}
