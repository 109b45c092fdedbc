// Orbels, the wheel plug-in: the player keeps, per draw database, a list of
// wheel files (.qvw); he selects one, marks as many numbers per set as it asks
// for (or lets the plug-in pick them), and "Generate Numbers" turns every line
// of the wheel into an entry of his working user database. That database is
// edited with the editor's frames, summarised by the statistics summary window
// and published in "QOV_Mem_Map_Orbel_UDBase".
#include "modules/userdb/analysis/analysis_host.h"
#include "platform/qov_pending_paint.h"
#include "framework/combinatorics.h"
#include "framework/ui/file_dialog.h"
#include "framework/file_io.h"
#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "modules/common/module_exports.h"
#include "platform/qov_dropfiles.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "host/shared/qov_error_report.h"
#include "modules/userdb/analysis/summary_list.h"
#include "modules/userdb/analysis/udbase_summary_module.h"
#include "modules/wheels/engine/wheel_apply.h"
#include "modules/wheels/engine/orbel_list.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using qov_userdb::Answer_No;
using qov_userdb::Answer_Yes;

// Handed to the editor page, together with its object name and caption, when the page is built.
constexpr int kMinHeight = 444;
// One ini file, kept in the frame's folder, holds the wheel-file lists of all draw databases, one
// section each.
constexpr char kWheelListFile[] = "Lotto_Orbels.ini";

// The host reads these fields for the plug-in. Cells lists every shared cell the plug-in uses,
// with its access: the published user database and the drag-drop cell are read-write, and the
// others are read-only.
qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Plugin;
    d.Caption = "Lotto Orbels";
    d.Group = "Lotto";
    d.Accepts_Draws = true;
    d.Accepts_Entries = true;
    d.Settings_File = "Orbels.ini";
    // The wheel plug-in shares the editor's version message.
    d.Version_Prefix = "Error in Tessaly: ";
    d.Cells = {{qov_cell::QOV_Mem_Map_Orbel_UDBase, qov_kit::Access::Read_Write},
               {qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write}};
    d.Location_Show = "QOV Orbel DBase Builder 004001";
    d.Location_Hide = "QOV Orbel DBase Builder 004002";
    d.Location_Save_Settings = "QOV Orbels 001003";
    d.Location_Load_Settings = "QOV Orbels 001004";
    return d;
}

// Built on the first call and reused afterwards; the name argument is not used.
const qov_kit::Module_Description& describe(const std::string&)
{
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

// Everything is left at its defaults except the location tag.
qov_userdb::UDBase_File_Kinds fileKinds()
{
    // The entry list reads and writes what the editor does; wheel files come
    // in through the wheel list only.
    qov_userdb::UDBase_File_Kinds k;
    k.Location_Tag = "QOV Orbel DBase Builder";
    return k;
}

// Starts from the editor's list kind and changes only the source cell, the report template, and
// its location tag.
QOV_List_Kind listKind()
{
    QOV_List_Kind kind = qov_userdb::TMainFrame_UDBase_List::Editor_Kind();
    kind.Source_Name = qov_cell::QOV_Mem_Map_Orbel_UDBase.data();
    kind.Template_Name = QStringLiteral("Orbels_UDBase_List.html");
    kind.Locations.Html = "QOV Orbel DBase Builder List HTML 001001";
    return kind;
}

// The folder of the program file: relative wheel names are taken from there,
// whatever the process's current folder is.
std::string programFolder()
{
    return qov_text::ToPath(QCoreApplication::applicationDirPath());
}

// A stored wheel name beginning with "." is relative to the program folder;
// the stored lists separate folders with a backslash.
std::string expandWheelName(std::string Name)
{
    // Names that are empty or do not start with "." come back unchanged, backslashes included.
    if (Name.empty() || Name.front() != '.')
        return Name;
    for (char& c : Name)
        if (c == '\\')
            c = '/';
    // lexically_normal folds "./" and "../" steps without touching the disk. For example,
    // ".\Wheels\a.qvw" becomes the program folder followed by "Wheels/a.qvw".
    return (std::filesystem::path(programFolder()) / Name).lexically_normal().string();
}

// Negative counts show as "---", so a row whose count is negative shows dashes instead of a
// number.
QString groupedText(int64_t Value)
{
    if (Value < 0)
        return QStringLiteral("---");
    return qov_text::Grouped_Number(Value);
}

// A red cross in a 16 by 16 picture, used for rows whose wheel file is not loaded.
QIcon notLoadedIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(3, 3, 12, 12);
    p.drawLine(12, 3, 3, 12);
    return QIcon(pixmap);
}

// A fully transparent picture of the same size as the cross.
QIcon blankIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// The wheel-file list along the top of the main window.
class TMainFrame_Orbel_Wheels : public QWidget {
public:
    // The column widths and header alignments are set here once; fitColumns only ever widens a
    // column beyond its base width. The list takes no edits, header clicks or column moves, and
    // selects one whole row at a time.
    explicit TMainFrame_Orbel_Wheels(QWidget* Parent = nullptr) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("Frame_Orbel_Wheels"));
        ListView1 = new QTreeWidget(this);
        ListView1->setObjectName(QStringLiteral("ListView1"));
        ListView1->setRootIsDecorated(false);
        ListView1->setUniformRowHeights(true);
        ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
        ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
        ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
        ListView1->setMouseTracking(true);
        ListView1->viewport()->setCursor(Qt::PointingHandCursor);
        ListView1->setBackgroundRole(QPalette::Button);
        ListView1->setAutoFillBackground(true);
        ListView1->setHeaderLabels({QStringLiteral("    Entry"), QStringLiteral("                 Orbel File"),
                                    QStringLiteral("Generates"), QStringLiteral("User Selects"),
                                    QStringLiteral("Possible Combinations")});
        QHeaderView* header = ListView1->header();
        header->setSectionsClickable(false);
        header->setSectionsMovable(false);
        header->setStretchLastSection(false);
        const int widths[] = {65, 170, 75, 125, 117};
        for (int c = 0; c < 5; ++c) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, widths[c]);
        }
        fitColumns();
        ListView1->headerItem()->setTextAlignment(2, Qt::AlignCenter);
        ListView1->headerItem()->setTextAlignment(3, Qt::AlignCenter);
        ListView1->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);

        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        AddOrbels1 = PopupMenu1->addAction(QStringLiteral("&Add Orbel(s)"));
        AddOrbels1->setObjectName(QStringLiteral("AddOrbels1"));
        DeleteOrbel1 = PopupMenu1->addAction(QStringLiteral("Delete Orbel"));
        DeleteOrbel1->setObjectName(QStringLiteral("DeleteOrbel1"));
        // Delete is offered only when there are rows and one of them is selected, checked each
        // time the menu opens.
        connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
            DeleteOrbel1->setEnabled(ListView1->topLevelItemCount() > 0 && !ListView1->selectedItems().isEmpty());
        });
        // The request position is in viewport coordinates, so it is mapped to the screen before
        // the menu pops up.
        connect(ListView1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(At)); });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(ListView1);
        setFixedHeight(112);
    }

    // One row per record, captions numbered 1..n.
    void Show_Rows(const std::vector<qov_wheel::Orbel_Wheels_FrameWork>& Rows, const DynArray<Lotto_Numbers_Framework>& Sets)
    {
        // Clearing and refilling the list would otherwise fire itemSelectionChanged, which is
        // wired to wheelSelectionChanged and would reset the cards for each change.
        const QSignalBlocker block(ListView1);
        ListView1->clear();
        for (std::size_t r = 0; r < Rows.size(); ++r) {
            const qov_wheel::Orbel_Wheels_FrameWork& row = Rows[r];
            auto* item = new QTreeWidgetItem(ListView1);
            item->setText(0, QString::number(r + 1));
            // Loaded rows keep the picture's room, so the captions line up.
            item->setIcon(0, row.Loaded ? blankIcon() : notLoadedIcon());
            // Only the file name is shown in the column, while the tooltip carries the full path.
            item->setText(1, qov_text::FromPath(qov_names::FileNameOnly(row.File_Name)));
            item->setToolTip(1, qov_text::FromPath(row.File_Name));
            item->setText(2, groupedText(row.Generates));
            item->setText(3, User_Selects_Text(row, Sets));
            item->setText(4, groupedText(row.Combinations));
            item->setTextAlignment(2, Qt::AlignCenter);
            item->setTextAlignment(3, Qt::AlignCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
        fitColumns();
    }

    // The set titles and large counts need more than the usual widths; no
    // column gets narrower than those.
    void fitColumns()
    {
        // These base widths must stay in step with the ones in the constructor.
        const int widths[] = {65, 170, 75, 125, 117};
        QHeaderView* header = ListView1->header();
        const QFontMetrics metrics(ListView1->font());
        const QFontMetrics headerMetrics(header->font());
        for (int c = 0; c < 5; ++c) {
            // Each column needs its widest text, header or cell, plus 16 pixels of margin.
            int need = headerMetrics.horizontalAdvance(ListView1->headerItem()->text(c)) + 16;
            for (int r = 0; r < ListView1->topLevelItemCount(); ++r)
                need = std::max(need, metrics.horizontalAdvance(ListView1->topLevelItem(r)->text(c)) + 16);
            // Column 0 always keeps its base width of 65, whatever its text needs. The other
            // columns take the larger of the base and the need, so a need of 190 widens column 1
            // from 170 to 190.
            header->resizeSection(c, std::max(widths[c], c == 0 ? widths[c] : need));
        }
    }

    // One part per set of Sets, not per stored count, and a set without a count shows 0. For
    // example, counts 10 and 2 with set titles A and B give "10 A + 2 B".
    static QString User_Selects_Text(const qov_wheel::Orbel_Wheels_FrameWork& Row,
                                     const DynArray<Lotto_Numbers_Framework>& Sets)
    {
        QStringList parts;
        for (int32_t s = 0; s < Sets.Length(); ++s) {
            const int32_t n = static_cast<std::size_t>(s) < Row.User_Selects.size() ? Row.User_Selects[static_cast<std::size_t>(s)] : 0;
            parts << QStringLiteral("%1 %2").arg(n).arg(qov_text::FromShort(Sets[s].Title));
        }
        return parts.join(QStringLiteral(" + "));
    }

    // Gives -1 unless exactly one row is selected, so callers can test for a negative value.
    int Selected_Row() const
    {
        const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
        return selected.size() == 1 ? ListView1->indexOfTopLevelItem(selected.front()) : -1;
    }

    // Public, because the module reads the list and wires the two menu actions directly.
    QTreeWidget* ListView1;
    QMenu* PopupMenu1;
    QAction* AddOrbels1;
    QAction* DeleteOrbel1;
};

class TQOV_Orbel_Page : public qov_userdb::TQOV_UDBase_Editor_Page {
public:
    TQOV_Orbel_Page();

    // Created in the page's constructor and owned by the page as a child widget.
    TMainFrame_Orbel_Wheels* Wheels = nullptr;
};

class Orbels_Module : public qov_analysis::UDBase_Summary_Module {
public:
    // The summary host is given the module itself, for the statistics summary page made in
    // Create_Companion_Windows.
    Orbels_Module()
        : UDBase_Summary_Module("QOV Orbel DBase Builder", qov_cell::QOV_Mem_Map_Orbel_UDBase, fileKinds()),
          analysis_(*this)
    {
    }

    // ------------------------------------------------------------ kit steps

    void Create_Companion_Windows(qov_kit::Module_Frame& Frame) override
    {
        // The frame owns the summary page, and summary_ only points at it. The geometry is applied
        // as soon as the page exists.
        frame_ = &Frame;
        summary_ = static_cast<qov_analysis::TQOV_Tessaly_StatsSummary_Page*>(Frame.Own_Window(
            std::make_unique<qov_analysis::TQOV_Tessaly_StatsSummary_Page>(analysis_, qov_analysis::Summary_Variant::Wheels())));
        applySummaryGeometry();
    }

    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        // page_ keeps a pointer while ownership passes to the returned window. wireCommands must
        // come after page_ is set, because it reaches the page's buttons and wheel list through
        // it.
        frame_ = &Frame;
        protocols_->Set_Location(&Frame.Location);
        auto window = std::make_unique<TQOV_Orbel_Page>();
        page_ = window.get();
        wireCommands();
        return window;
    }

    void Prepare(qov_kit::Module_Frame& Frame) override
    {
        listModule(Frame);
        auto* list = createList(listKind(), new qov_userdb::TQOV_UDBase_List_Model());
        // Reordering entries in the list renumbers the summary window's rows, if that window
        // exists.
        QObject::connect(list, &qov_userdb::TMainFrame_UDBase_List::Entries_Reordered, list, [this] {
            if (summary_)
                summary_->RenumberRows();
        });
        useModuleTags(*list);
        placeList(list);
        setEnvironment(Frame);
    }

    void Set_Up(qov_kit::Module_Frame& Frame) override
    {
        // Set as the location before any of the steps below run.
        Frame.Location = "QOV Orbel DBase Builder 004007";
        // The random generator is seeded with the steady clock's tick count, cut to 32 bits, so
        // quick picks differ between sessions.
        random_.seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        // current_ is sized to the draw database's number sets, or to none when the host gives no
        // draw database.
        current_.Reset(lotto ? lotto->User_Number_Sets.Length() : 0);
        createWorkingDatabase(Frame, lotto);
        resetCard();
        showWorkingDatabase(lotto);
        applySummaryGeometry();
        summary_->RebuildTabs();
        // Raised before the wheel list is loaded; from here on, Refresh_Statistics resorts the
        // summary lists.
        set_Up_ = true;
        loadWheelList();
        Update_Command_Buttons();
    }

    void Add_Handlers(qov_kit::Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) override
    {
        UDBase_Editor_Module::Add_Handlers(Frame, Dispatcher);
        // A file-saved message reloads the wheel rows through fileSaved, under command's error
        // handling and message; the handler returns 1.
        Dispatcher.On(WM_FILE_SAVED, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            command("QOV Orbel DBase Builder 004007", QStringLiteral("Error while Re-Loading Q.O.V Files."),
                    [this] { fileSaved(); });
            return 1;
        });
    }

    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override
    {
        // The base settings are saved first; the wheel list goes to its own ini file, not to the
        // section given.
        UDBase_Summary_Module::Save_Settings(Ini, Section);
        saveWheelList();
    }

    void Closing(qov_kit::Module_Frame&) override
    {
        // Clears the list selection, drops the applied wheel's lines, and withdraws what was
        // published.
        Clear_List_Selection();
        wheel_.Entries.Clear();
        withdrawPublished();
    }

    // ------------------------------------------------------------ views

    // Loading a file resets the cards; the selected wheel stays applied.
    void Clear_Cards() override
    {
        // resetCard reads and applies the selected wheel again, so loading a file never drops it.
        if (page_)
            resetCard();
    }
    void Refresh_Statistics() override
    {
        // Does nothing until Set_Up has finished and the summary page exists.
        if (set_Up_ && summary_)
            summary_->ResortLists();
    }
    qov_userdb::UDBase_Command_Inputs Inputs() const override
    {
        qov_userdb::UDBase_Command_Inputs in = UDBase_Editor_Module::Inputs();
        if (!page_)
            return in;
        in.Windows_Available = summary_ != nullptr;
        // The cards are complete when every set holds the numbers the applied wheel asks for.
        const qov_userdb::Card_Marks& marks = page_->Cards->Marks();
        // Requires a loaded wheel, a first count above zero, and one mark set per count. Each set
        // must then hold exactly its count, so counts 10 and 2 need exactly 10 and 2 marks.
        bool complete = current_.Loaded && !current_.User_Selects.empty() && current_.User_Selects[0] > 0 &&
                        marks.Set_Count() == static_cast<int32_t>(current_.User_Selects.size());
        for (int32_t s = 0; complete && s < marks.Set_Count(); ++s)
            complete = marks.Count(s) == current_.User_Selects[static_cast<std::size_t>(s)];
        in.Cards_Complete = complete;
        // A quick pick needs only a loaded wheel, not marked cards.
        in.Quick_Pick_Ready = current_.Loaded;
        return in;
    }

private:
    TQOV_Orbel_Page* page() const { return static_cast<TQOV_Orbel_Page*>(page_.data()); }
    // The host's draws are read at each use: the object is the host's, not ours to keep.
    int32_t setCount() const
    {
        const TQOV_Lotto* lotto = hostLotto();
        return lotto ? lotto->User_Number_Sets.Length() : 0;
    }

    // ------------------------------------------------------------ wheel list

    std::string wheelListFile() const { return frame_ ? frame_->Folder() + "/" + kWheelListFile : std::string(); }

    // One list per draw database: its file name and its title.
    std::string wheelSection() const
    {
        // Dereferences the host's draw database, so callers check hostLotto first. The section
        // pairs the file name, without folder, with the title.
        const TQOV_Lotto& lotto = *hostLotto();
        return "Q.O.V Orbel Entries :: " + qov_names::FileNameOnly(lotto.File_Name.Str()) + " :: " + lotto.Title.Str();
    }

    void loadWheelList()
    {
        command("QOV Orbels 001004", QStringLiteral("Error while Loading Q.O.V Settings."), [this] {
            // Without a draw database or frame, the list is not read and rows_ stays as it was.
            if (!hostLotto() || !frame_)
                return;
            const qov_platform::IniFile ini(wheelListFile());
            std::vector<std::string> names = qov_wheel::Read_Orbel_List(ini, wheelSection());
            for (std::string& name : names)
                name = expandWheelName(name);
            // An empty list leaves rows_ unchanged, with nothing shown and no message.
            if (names.empty())
                return;
            qov_wheel::OrbelRows loaded = [&] {
                // The busy cursor lives only inside this lambda, so it is gone before any refusal
                // message appears.
                QOV_Busy_Cursor busy;
                return qov_wheel::LoadOrbelRows(*hostLotto(), names, false);
            }();
            rows_ = std::move(loaded.Rows);
            showRows();
            if (!loaded.Message.empty())
                refuse(loaded.Message);
        });
    }

    void saveWheelList()
    {
        // Writes rows_' File_Name values as they are held, which are already expanded to full
        // paths.
        command("QOV Orbels 001003", QStringLiteral("Error while Saving Q.O.V Settings."), [this] {
            if (!hostLotto() || !frame_)
                return;
            qov_platform::IniFile ini(wheelListFile());
            std::vector<std::string> names;
            for (const qov_wheel::Orbel_Wheels_FrameWork& row : rows_)
                names.push_back(row.File_Name);
            qov_wheel::Write_Orbel_List(ini, wheelSection(), names);
            // A failed write raises an error into command's handling only when
            // Settings_Loss_Told() returns false.
            if (!ini.UpdateFile() && !frame_->Settings_Loss_Told())
                throw std::runtime_error("wheel list not written");
        });
    }

    void showRows()
    {
        // Shows the rows only when both the page and the draw database exist.
        if (const TQOV_Lotto* lotto = hostLotto(); page_ && lotto)
            page()->Wheels->Show_Rows(rows_, lotto->User_Number_Sets);
    }

    void addWheels()
    {
        command("QOV Orbel FileList 003004", QStringLiteral("Error while Adding a Orbel Files."), [this] {
            qov_platform::Paint_Pending();
            if (!hostLotto())
                return;
            // The dialog opens in the program folder, the same folder relative wheel names are
            // expanded from.
            QFileDialog dialog(page_, QStringLiteral("Load Orbel File (*.qvw)"), qov_text::FromPath(programFolder()),
                               QStringLiteral("Orbel File (*.qvw);;All Files (*.qvw)"));
            dialog.setFileMode(QFileDialog::ExistingFiles);
            dialog.setDefaultSuffix(QStringLiteral("qvw"));
            qov_ui::Prepare_File_Dialog(dialog);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return;
            std::vector<std::string> names;
            for (const QString& f : dialog.selectedFiles())
                names.push_back(qov_text::ToPath(f));
            QOV_Busy_Cursor busy;
            // New rows are appended after the existing ones, in the order the dialog returned the
            // files.
            qov_wheel::OrbelRows added = qov_wheel::LoadOrbelRows(*hostLotto(), names, true);
            for (qov_wheel::Orbel_Wheels_FrameWork& row : added.Rows)
                rows_.push_back(std::move(row));
            showRows();
            // The busy cursor is released before the refusal message, so the message is not shown
            // under it.
            busy.Release();
            if (!added.Message.empty())
                refuse(added.Message);
            // Re-applies the selected wheel and updates the buttons once the list has changed.
            wheelSelectionChanged();
        });
    }

    void deleteWheel()
    {
        command("QOV Orbel FileList 003002", QStringLiteral("Error while deleting a Orbel entry."), [this] {
            const int row = page()->Wheels->Selected_Row();
            // Nothing happens without exactly one selected row that still has a record in rows_.
            if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
                return;
            if (ask(QStringLiteral("Delete Current Orbel Entry?"), QStringLiteral("Confirm Delete"),
                    qov_userdb::Icon_Question, {Answer_Yes, Answer_No},
                    {QStringLiteral("&Yes"), QStringLiteral("&No")}) != Answer_Yes)
                return;
            rows_.erase(rows_.begin() + row);
            showRows();
            // The list is rebuilt before the selection is re-applied, so the cards follow the
            // remaining rows.
            wheelSelectionChanged();
        });
    }

    void wheelSelectionChanged()
    {
        // Skipped while the frame may close, so no wheel is read during shutdown.
        if (!page_ || (frame_ && frame_->May_Close()))
            return;
        command("QOV Orbel FileList 003014", QStringLiteral("Error while Loading a Orbel File."), [this] {
            resetCard();
            Update_Command_Buttons();
        });
    }

    // Card reset: the selected wheel is applied (read again and checked), the
    // marks cleared and each set's pick limit becomes its n_i.
    void resetCard()
    {
        if (!page_)
            return;
        const TQOV_Lotto* lotto = hostLotto();
        // Without a draw database, or while the frame may close, no wheel is applied; the marks
        // are still cleared and the limits set below.
        if (lotto && !(frame_ && frame_->May_Close())) {
            const int selected = page()->Wheels->Selected_Row();
            const qov_wheel::ApplyResult r = qov_wheel::ApplySelectedOrbel(*lotto, rows_, selected, current_, wheel_);
            // The row texts are refreshed from rows_ after the apply call, and the selection is
            // left as it is.
            if (r.Outcome == qov_wheel::ApplyOutcome::Refused) {
                // The row now shows that its file cannot be used; the selection stays.
                if (selected >= 0 && selected < page()->Wheels->ListView1->topLevelItemCount()) {
                    QTreeWidgetItem* item = page()->Wheels->ListView1->topLevelItem(selected);
                    const qov_wheel::Orbel_Wheels_FrameWork& row = rows_[static_cast<std::size_t>(selected)];
                    item->setIcon(0, notLoadedIcon());
                    item->setText(2, groupedText(row.Generates));
                    item->setText(3, TMainFrame_Orbel_Wheels::User_Selects_Text(row, lotto->User_Number_Sets));
                    item->setText(4, groupedText(row.Combinations));
                }
                refuse(r.Message);
            }
        }
        qov_userdb::Card_Marks& marks = page_->Cards->Marks();
        marks.Reset();
        // A set without a count gets a pick limit of 0, so no numbers can be marked in it.
        for (int32_t s = 0; s < marks.Set_Count(); ++s)
            marks.Set_Pick_Limit(s, static_cast<std::size_t>(s) < current_.User_Selects.size()
                                        ? current_.User_Selects[static_cast<std::size_t>(s)]
                                        : 0);
        page_->Cards->Repaint_Cards();
    }

    void fileSaved()
    {
        // The saved file's name comes from the drag-drop cell's record; without that record or a
        // draw database nothing happens.
        const qov_platform::SharedCell* cell = frame_ ? frame_->Cell(qov_cell::Track_DragDrop) : nullptr;
        const DragDrop_Framework* record = cell ? cell->As<DragDrop_Framework>() : nullptr;
        const TQOV_Lotto* lotto = hostLotto();
        if (!record || !lotto)
            return;
        const std::string name = qov_cell::Saved_File_Name(record->Source_Name);
        if (name.empty())
            return;
        frame_->Location = "QOV Winnings FileCentre 002027";
        bool held = false;
        // Goes on only when the saved file is one of the listed wheels, still exists, and suits
        // this draw database.
        for (const qov_wheel::Orbel_Wheels_FrameWork& row : rows_)
            held = held || row.File_Name == name;
        bool readFailed = false;
        if (!held || !qov_file::Exists(name) || !qov_wheel::OrbelFileSuits(*lotto, name, readFailed))
            return;
        std::vector<std::string> names;
        for (const qov_wheel::Orbel_Wheels_FrameWork& row : rows_)
            names.push_back(row.File_Name);
        // The selection is cleared before the rows are reloaded, so re-applying afterwards starts
        // with no wheel selected.
        page()->Wheels->ListView1->clearSelection();
        qov_wheel::OrbelRows again = qov_wheel::LoadOrbelRows(*lotto, names, false);
        rows_ = std::move(again.Rows);
        showRows();
        wheelSelectionChanged();
        if (!again.Message.empty())
            refuse(again.Message);
    }

    // The selected wheel's row, its cells as the wheel list shows them, in
    // the reports of the entry list and of the summary lists alike.
    std::optional<QString> moduleHtmlTag(const QOV_Html_Tag& Tag) const override
    {
        // In the order of the wheel list's columns.
        const char* names[] = {"Orbel_File_Entry", "Orbel_File_Name", "Orbel_File_Generates",
                               "Orbel_File_User_Selects", "Orbel_File_Possible_Combinations"};
        int column = -1;
        for (int i = 0; i < 5; ++i)
            if (Tag.Is(names[i]))
                column = i;
        if (column < 0)
            return std::nullopt;
        if (frame_)
            frame_->Location = "QOV Orbel DBase Builder List HTML 001003";
        const int row = page_ ? page()->Wheels->Selected_Row() : -1;
        if (row < 0 || row >= page()->Wheels->ListView1->topLevelItemCount())
            return QString();
        const QTreeWidgetItem* item = page()->Wheels->ListView1->topLevelItem(row);
        return qov_list::Html_Text(item->text(column)) + QStringLiteral("<BR>");
    }

    // ------------------------------------------------------------ commands

    void refuse(const std::string& Msg)
    {
        // Shows the message as an error box with one OK button; the answer is not used.
        ask(qov_text::FromPath(Msg), QStringLiteral("Error"), qov_userdb::Icon_Error, {qov_userdb::Answer_OK},
            {QStringLiteral("&OK")});
    }

    // Selecting entries leaves the cards alone: they hold the wheel's picks.
    void selectionChanged() override
    {
        if (!page_ || (frame_ && frame_->May_Close()))
            return;
        // Only the command buttons are updated, and the cards keep their marks.
        command("QOV Orbel DBase Builder 008010", QStringLiteral("Error while Displaying your Lotto Numbers."),
                [this] { Update_Command_Buttons(); });
    }

    void generate()
    {
        command("QOV Orbel DBase Builder 001001", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
            qov_platform::Paint_Pending();
            frame_->Location = "QOV Orbel DBase Builder 009002";
            // The Add state is checked again inside the command, so a request made while Add is
            // not allowed does nothing.
            if (!qov_userdb::Command_States(Inputs()).Add)
                return;
            QOV_Busy_Cursor busy;
            Set_Progress(0);
            Clear_List_Selection();
            const qov_userdb::Card_Marks& marks = page_->Cards->Marks();
            // Copies each set's marked numbers into current_.Picks, up to the smaller of the mark
            // sets and the stored picks.
            for (int32_t s = 0; s < marks.Set_Count() && static_cast<std::size_t>(s) < current_.Picks.size(); ++s) {
                const std::vector<uint8_t> marked = marks.Marked_Numbers(s);
                current_.Picks[static_cast<std::size_t>(s)].assign(marked.begin(), marked.end());
            }
            const qov_wheel::WheelResult r = qov_wheel::GenerateOrbelNumbers(
                current_, wheel_, protocols_->Working(), progressBar());
            List_Reset();
            Refresh_Statistics();
            Set_Progress(0);
            busy.Release();
            // Any appended line marks the database as modified, including the part of a cancelled
            // or failed run that was kept.
            if (r.Lines > 0)
                protocols_->Set_Modified(true);
            // Only a refusal shows a message here; a cancel or failure shows none.
            if (r.Outcome == qov_wheel::WheelOutcome::Refused)
                refuse(r.Message);
            Update_Command_Buttons();
        });
    }

    void randomPicks()
    {
        command("QOV Orbel DBase Builder 001005", QStringLiteral("Error while generating QP entries."), [this] {
            // The guard object lives for the whole command, until the lambda returns.
            const Quick_Pick_Run running(*this);
            qov_platform::Paint_Pending();
            frame_->Location = "QOV Orbel DBase Builder 009008";
            std::string message;
            QOV_Busy_Cursor busy;
            const bool picked = qov_wheel::SelectRandomPicks(protocols_->Working().Number_Sets, current_, random_, message);
            // The cards are reset first, clearing old marks, before the new picks are shown.
            resetCard();
            if (picked) {
                // A one-entry database with the working sets carries the picks, so Show_Entry can
                // mark them on the cards like any entry.
                TQOV_User_Lotto_DBase one;
                one.Number_Sets = protocols_->Working().Number_Sets;
                one.Entries.SetLength(1);
                one.Entries[0].Numbers.SetLength(one.Number_Sets.Length());
                for (int32_t s = 0; s < one.Number_Sets.Length() && static_cast<std::size_t>(s) < current_.Picks.size(); ++s) {
                    const std::vector<int32_t>& picks = current_.Picks[static_cast<std::size_t>(s)];
                    one.Entries[0].Numbers[s].SetLength(static_cast<int32_t>(picks.size()));
                    for (std::size_t j = 0; j < picks.size(); ++j)
                        one.Entries[0].Numbers[s][static_cast<int32_t>(j)] = static_cast<uint8_t>(picks[j]);
                }
                page_->Cards->Marks().Show_Entry(one, 0);
                page_->Cards->Repaint_Cards();
            }
            busy.Release();
            Update_Command_Buttons();
            if (!picked)
                refuse(message);
        });
        // The buttons are updated again after the command, whether or not it succeeded.
        if (page_)
            Update_Command_Buttons();
    }

    void wireCommands()
    {
        // Each connection has the buttons widget as its context, so it ends when that widget goes.
        qov_userdb::TMainFrame_UDBase_Buttons& b = *page_->Buttons;
        using Cmd = qov_userdb::TMainFrame_UDBase_Buttons;
        useGeneratorCommands(QStringLiteral("Generate Numbers"), QStringLiteral("Select Random Numbers"));
        wireFileCommands(false);
        QObject::connect(&b, &Cmd::Add_Requested, &b, [this] { generate(); });
        QObject::connect(&b, &Cmd::Quick_Pick_Requested, &b, [this] { randomPicks(); });
        QObject::connect(&b, &Cmd::Clear_Requested, &b, [this] {
            command("QOV Orbel DBase Builder 001002", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                resetCard();
                Update_Command_Buttons();
            });
        });
        QObject::connect(&b, &Cmd::Delete_Requested, &b,
                         [this] { deleteSelected([this] { Update_Command_Buttons(); }); });
        QObject::connect(&b, &Cmd::New_Requested, &b, [this] {
            command("QOV Orbel DBase Builder 001006", QStringLiteral("Error while creating a new QD5 File."),
                    [this] { protocols_->New(); });
        });
        QObject::connect(&b, &Cmd::Load_Requested, &b, [this] {
            command("QOV Orbel DBase Builder 001007", QStringLiteral("Error while opening an QD File."), [this] {
                qov_platform::Paint_Pending();
                if (!protocols_->ConfirmSaveIfModified())
                    return;
                Clear_List_Selection();
                protocols_->LoadFiles(false, true, false, -1);
                Update_Command_Buttons();
            });
        });
        QObject::connect(&b, &Cmd::Statistics_Summary_Requested, &b, [this] { showWindow(summary_); });

        TMainFrame_Orbel_Wheels& w = *page()->Wheels;
        QObject::connect(w.AddOrbels1, &QAction::triggered, &w, [this] { addWheels(); });
        QObject::connect(w.DeleteOrbel1, &QAction::triggered, &w, [this] { deleteWheel(); });
        // Every selection change in the wheel list re-applies the selected wheel and resets the
        // cards.
        QObject::connect(w.ListView1, &QTreeWidget::itemSelectionChanged, &w, [this] { wheelSelectionChanged(); });
    }

    Summary_Host analysis_;

    // One record per wheel file, in the same order as the list's rows, so Selected_Row indexes it
    // directly.
    std::vector<qov_wheel::Orbel_Wheels_FrameWork> rows_;
    qov_wheel::TOrbel_Current current_;
    // Holds the applied wheel's lines; Closing clears its entries.
    TQOV_User_Lotto_DBase wheel_; // the applied wheel's lines
    std::mt19937 random_;
    // False until Set_Up has finished; Refresh_Statistics checks it.
    bool set_Up_ = false;
};

TQOV_Orbel_Page::TQOV_Orbel_Page()
    : TQOV_UDBase_Editor_Page({"TQOV_Orbel_Page", QStringLiteral("Lotto Orbels"), kMinHeight})
{
    // The wheel list is created before Build_Frames. The layout then stacks it above Frames_Line
    // (which takes the spare height), Progress, and File_Line, all used after Build_Frames has
    // run.
    Wheels = new TMainFrame_Orbel_Wheels(this);
    Build_Frames();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(Wheels);
    layout->addLayout(Frames_Line, 1);
    layout->addWidget(Progress);
    layout->addLayout(File_Line);
}

std::unique_ptr<qov_kit::Module> make()
{
    // Each call makes a fresh module instance.
    return std::make_unique<Orbels_Module>();
}

} // namespace

// Hands describe and make to the module macro.
QOV_MODULE(describe, make)
QOV_MODULE_CAN_CLOSE()
QOV_MODULE_DROPPED_FILES()
