// Tessaly, the user-database editor: the player's own combinations for the
// game of the host's draw database. One main window built from the editor's
// frames: the command tool bar, the number cards, the entry list and the
// invisible protocols frame that owns the working database, which is
// published in the cell "QOV_Mem_Map_UDBase" for other modules to copy from.
// Below them the number-frequency graphs; beside it the statistics summary,
// the matrix-offset decoder and the combination search windows.
#include "modules/userdb/analysis/analysis_host.h"
#include "platform/qov_pending_paint.h"
#include "modules/userdb/analysis/combination_search.h"
#include "modules/userdb/analysis/double_matrix.h"
#include "modules/userdb/analysis/frequency_graph.h"
#include "framework/lotto.h"
#include "modules/userdb/analysis/matrix_decoder.h"
#include "framework/ui/message_page.h"
#include "modules/common/module_exports.h"
#include "platform/qov_dropfiles.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/qt_text.h"
#include "framework/stats_record.h"
#include "modules/userdb/analysis/summary_list.h"
#include "modules/userdb/analysis/udbase_summary_module.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

using qov_userdb::Answer_No;
using qov_userdb::Answer_Yes;

// The main window's minimum height, given to the page, and the card area's minimum width, used by
// the page and again in Set_Up.
constexpr int kMinHeight = 533;
constexpr int kMinSelectionWidth = 140;

QImage picture()
{
    // A small number card: a grid with three marks.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // (r * 4 + c) % 5 == 1 picks cells 1, 6 and 11, three marks on a diagonal.
            const bool marked = (r * 4 + c) % 5 == 1;
            // Each cell is 6 pixels on a 7-pixel pitch starting at 2, so the four cells span
            // pixels 2 to 28 of the 32-pixel image.
            p.fillRect(2 + c * 7, 2 + r * 7, 6, 6, marked ? QColor(255, 0, 0) : QColor(235, 235, 235));
        }
    }
    return image;
}

qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Addon;
    d.Caption = "Builder";
    d.Group = "Lotto";
    d.Accepts_Draws = true;
    d.Accepts_Entries = true;
    d.Settings_File = "Tessaly.ini";
    d.Version_Prefix = "Error in Tessaly: ";
    d.Static_Version_Prefix = "Error in Lotto Analysis: ";
    // Only QOV_Mem_Map_UDBase, which holds the working database, and Track_DragDrop are opened
    // read-write; the other cells are read-only.
    d.Cells = {{qov_cell::QOV_Mem_Map_UDBase, qov_kit::Access::Read_Write},
               {qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write},
               {qov_cell::Static_QOV_Mem_Map, qov_kit::Access::Read_Only}};
    d.Picture = &picture;
    d.Addon_Data = qov_kit::Picture_Export::Plain;
    d.Location_Show = "QOV Tessaly 004001";
    d.Location_Hide = "QOV Tessaly 004002";
    d.Location_Save_Settings = "QOV Tessaly 004003";
    d.Location_Load_Settings = "QOV Tessaly 004004";
    return d;
}

const qov_kit::Module_Description& describe(const std::string&)
{
    // Built on the first call and shared by every later one; the name argument is unused, so any
    // name gets the same description.
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

class Tessaly_Module;

// The main window: tool bar, cards and list side by side, the status lines,
// the graphs and the progress bar below.
class TQOV_Tessaly_Page : public qov_userdb::TQOV_UDBase_Editor_Page {
public:
    TQOV_Tessaly_Page();

    QLabel* Stats_For_Label = nullptr;
    QLabel* Total_Label = nullptr;
    qov_analysis::TQOV_Tessaly_Graph_Tabs* Graphs = nullptr; // made with the analysis host

    void Place_Graphs(qov_analysis::TQOV_Tessaly_Graph_Tabs* Tabs);

private:
    // Kept so Place_Graphs can insert the graphs into the layout built by the constructor.
    QVBoxLayout* layout_ = nullptr;
};

class Tessaly_Module : public qov_analysis::UDBase_Summary_Module {
public:
    // analysis_ receives *this before the module is fully built; its constructor only stores the
    // reference.
    Tessaly_Module() : UDBase_Summary_Module("QOV Tessaly", qov_cell::QOV_Mem_Map_UDBase), analysis_(*this) {}

    // ------------------------------------------------------------ kit steps

    // After the message page, before the main window: the summary, the
    // decoder and the combination search.
    void Create_Companion_Windows(qov_kit::Module_Frame& Frame) override
    {
        // frame_ is set here as well as in Create_Main_Window, because this step runs first.
        frame_ = &Frame;
        // The frame owns each window; the QPointers become null when a window is deleted, which
        // the later checks on summary_, decoder_ and search_ depend on.
        summary_ = static_cast<qov_analysis::TQOV_Tessaly_StatsSummary_Page*>(
            Frame.Own_Window(std::make_unique<qov_analysis::TQOV_Tessaly_StatsSummary_Page>(analysis_)));
        decoder_ = static_cast<qov_analysis::TQOV_Tessaly_MatrixDecoder_Page*>(
            Frame.Own_Window(std::make_unique<qov_analysis::TQOV_Tessaly_MatrixDecoder_Page>(analysis_)));
        search_ = static_cast<qov_analysis::TQOV_Tessaly_ComboSearch_Page*>(
            Frame.Own_Window(std::make_unique<qov_analysis::TQOV_Tessaly_ComboSearch_Page>(analysis_)));
        // Each re-sort of the summary lists makes the combination search search again; the
        // connection uses summary_ as its context, so it ends with that window.
        QObject::connect(summary_, &qov_analysis::TQOV_Tessaly_StatsSummary_Page::Resorted, summary_, [this] {
            if (search_)
                search_->RefreshSearch();
        });
        // Copies stats_ to the new page, so a geometry read from the settings before the page
        // existed still reaches it.
        applySummaryGeometry();
    }

    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        frame_ = &Frame;
        protocols_->Set_Location(&Frame.Location);
        auto window = std::make_unique<TQOV_Tessaly_Page>();
        page_ = window.get();
        // The graphs get the analysis host here; their request for a combination search opens the
        // search window, and the page then places them.
        auto* graphs = new qov_analysis::TQOV_Tessaly_Graph_Tabs(analysis_);
        QObject::connect(graphs, &qov_analysis::TQOV_Tessaly_Graph_Tabs::Combination_Search_Requested, graphs,
                         [this] { showWindow(search_); });
        page()->Place_Graphs(graphs);
        // Wired after page_ is set, since the commands reach the page's buttons and cards.
        wireCommands();
        return window;
    }

    void Prepare(qov_kit::Module_Frame& Frame) override
    {
        listModule(Frame);
        auto* list = createList(qov_userdb::TMainFrame_UDBase_List::Editor_Kind(), new qov_userdb::TQOV_UDBase_List_Model());
        // A reorder of the entry list only renumbers the summary rows and does not rebuild them.
        QObject::connect(list, &qov_userdb::TMainFrame_UDBase_List::Entries_Reordered, list, [this] {
            if (summary_)
                summary_->RenumberRows();
        });
        placeList(list);
        setEnvironment(Frame);
    }

    void Set_Up(qov_kit::Module_Frame& Frame) override
    {
        Frame.Location = "QOV Tessaly 004005";
        page_->Cards->ResetCardMarks();
        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        // The working database is created and shown before the analysis windows are set up below.
        createWorkingDatabase(Frame, lotto);
        showWorkingDatabase(lotto);
        page_->Card_Area->setMinimumWidth(kMinSelectionWidth);
        page_->Buttons->UpdateCommandButtons();
        // The recency orders need the host's draws; without a host lotto they are not built here.
        if (lotto)
            orders_.Build(*lotto, protocols_->Working());
        page()->Graphs->Setup();
        applySummaryGeometry();
        summary_->RebuildTabs();
        decoder_->SetupDecoder();
        search_->SetupSearch();
        // From here on Refresh_Statistics goes past its labels; the call that follows does the
        // first full refresh.
        set_Up_ = true;
        Refresh_Statistics();
    }

    void Add_Handlers(qov_kit::Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) override
    {
        UDBase_Editor_Module::Add_Handlers(Frame, Dispatcher);
        // The host has reloaded its draws: the recency orders of the plays
        // follow; the cards, the columns and the entries stay as they are.
        Dispatcher.OnRange(WM_DATABASE_CHANGED_1, WM_DATABASE_CHANGED_3,
                           [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
                               if (frame_)
                                   frame_->Location = "QOV Tessaly 004007";
                               const TQOV_Lotto* lotto = frame_ ? frame_->Host_Lotto<TQOV_Lotto>() : nullptr;
                               if (lotto)
                                   orders_.Build(*lotto, protocols_->Working());
                               return 1;
                           });
    }

    bool Can_Close() override { return protocols_->Can_Close(); }

    void Dropped_Files(const qov_platform::MessageRecord& Message) override
    {
        try {
            // Any exception from the dropped files is caught and reported with one fixed message.
            protocols_->DropFilesFromShell(Message);
        } catch (...) {
            report(false, QStringLiteral("Error while adding Entries from File Manager."));
        }
    }

    // ------------------------------------------------------------ views

    // After every change of the entries: the labels, the graphs, then the
    // summary lists re-sort and the combination search searches again.
    void Refresh_Statistics() override
    {
        if (!page_)
            return;
        // Both labels go back to --- on each refresh; Show_Marked_Number fills them again for a
        // marked number.
        page()->Stats_For_Label->setText(QStringLiteral("---"));
        page()->Total_Label->setText(QStringLiteral("---"));
        // Until Set_Up has finished, only the labels are reset, because the graphs and the summary
        // are not set up yet.
        if (!set_Up_)
            return;
        page()->Graphs->Refresh();
        if (summary_)
            summary_->ResortLists();
    }
    // What the command rules look at.
    qov_userdb::UDBase_Command_Inputs Inputs() const override
    {
        qov_userdb::UDBase_Command_Inputs in = UDBase_Editor_Module::Inputs();
        if (!page_)
            return in;
        // Plays are offered once the page exists; the decoder and summary commands also need both
        // of those windows to still exist.
        in.Plays_Available = true;
        in.Windows_Available = summary_ && decoder_;
        return in;
    }

private:
    // What the analysis windows reach the editor by.
    class Analysis_Host : public Summary_Host {
    public:
        // Keeps its own Tessaly_Module reference, because Summary_Host's module_ is private and
        // typed as the base module.
        explicit Analysis_Host(Tessaly_Module& Module) : Summary_Host(Module), m_(Module) {}

        const Static_Stats_Framework* Stats_Record() override { return m_.statsRecord(); }
        void Show_Marked_Number(const QString& StatsFor, const QString& Occurrences) override
        {
            if (!m_.page_)
                return;
            m_.page()->Stats_For_Label->setText(StatsFor);
            m_.page()->Total_Label->setText(Occurrences);
        }
        void Add_Decoded_Entry(const std::vector<std::vector<int32_t>>& Numbers) override
        {
            m_.addDecodedEntry(Numbers);
        }

    private:
        Tessaly_Module& m_;
    };

    // page_ is only ever set from a TQOV_Tessaly_Page in Create_Main_Window, which is what this
    // cast relies on.
    TQOV_Tessaly_Page* page() const { return static_cast<TQOV_Tessaly_Page*>(page_.data()); }

    const Static_Stats_Framework* statsRecord() const
    {
        // Null when no frame is attached; otherwise whatever the frame reads from the
        // Static_QOV_Mem_Map cell.
        return frame_ ? frame_->Read<Static_Stats_Framework>(qov_cell::Static_QOV_Mem_Map) : nullptr;
    }

    // "&Add" of the decoder: the numbers go on the cards and are added as
    // "Add Numbers" adds them.
    void addDecodedEntry(const std::vector<std::vector<int32_t>>& Numbers)
    {
        if (!page_ || !list())
            return;
        Clear_List_Selection();
        // A one-entry database with the working number sets, so the cards can show the decoded
        // numbers through Show_Entry like a stored entry.
        TQOV_User_Lotto_DBase one;
        one.Number_Sets = protocols_->Working().Number_Sets;
        one.Entries.SetLength(1);
        one.Entries[0].Numbers.SetLength(one.Number_Sets.Length());
        for (int32_t s = 0; s < one.Number_Sets.Length(); ++s) {
            const std::vector<int32_t> none;
            // A set the decoder gave no numbers for gets an empty list.
            const std::vector<int32_t>& numbers =
                static_cast<std::size_t>(s) < Numbers.size() ? Numbers[static_cast<std::size_t>(s)] : none;
            one.Entries[0].Numbers[s].SetLength(static_cast<int32_t>(numbers.size()));
            for (std::size_t j = 0; j < numbers.size(); ++j)
                one.Entries[0].Numbers[s][static_cast<int32_t>(j)] = static_cast<uint8_t>(numbers[j]);
        }
        page_->Cards->ResetCardMarks();
        page_->Cards->Marks().Show_Entry(one, 0);
        page_->Cards->Repaint_Cards();
        // A decoded combination that does not fill the cards is not added.
        if (page_->Cards->CardsComplete())
            protocols_->AddCardEntry(page_->Cards->Marks());
        page_->Buttons->UpdateCommandButtons();
    }

    // A Double Matrix Play over the selected rows, as they are displayed.
    void runPlay(bool Inverse, int Mode)
    {
        const QString failure = Inverse ? QStringLiteral("Error while generating Double Matrix Play inv. entries.")
                                        : QStringLiteral("Error while generating Double Matrix Play entries.");
        command("QOV Tessaly 001011", failure, [this, Inverse, Mode] {
            qov_platform::Paint_Pending();
            // No list or no selection leaves nothing to play, and the command ends before the busy
            // cursor appears.
            const std::vector<int32_t> sources = list() ? list()->Selected_Entries() : std::vector<int32_t>{};
            if (sources.empty())
                return;
            QOV_Busy_Cursor busy;
            const TQOV_Lotto* lotto = frame_ ? frame_->Host_Lotto<TQOV_Lotto>() : nullptr;
            Set_Progress(0);
            // The play reports its progress through Set_Progress while it runs, and the bar is set
            // back to 0 afterwards.
            const qov_analysis::Play_Result played =
                qov_analysis::DoubleMatrixPlay(protocols_->Working(), lotto, orders_, statsRecord(), sources, Inverse,
                                               Mode, frame_->Location, [this](int Percent) { Set_Progress(Percent); });
            // One re-sort for the whole play, not one per new entry.
            Entries_Added(played.Added);
            // The file is marked modified and the statistics refreshed only when the play added at
            // least one entry.
            if (!played.Added.empty()) {
                protocols_->Set_Modified(true);
                Refresh_Statistics();
            }
            Set_Progress(0);
            if (!played.Refused.empty()) {
                // The busy cursor is released before the dialog, not at the end of the scope, so
                // the dialog does not show it.
                busy.Release();
                ask(qov_text::FromLatin1(played.Refused), QStringLiteral("Error"), qov_userdb::Icon_Error,
                    {qov_userdb::Answer_OK}, {QStringLiteral("&OK")});
            }
        });
    }

    void selectionChanged() override
    {
        // Nothing happens while no page exists or while the frame reports that it may close.
        if (!page_ || (frame_ && frame_->May_Close()))
            return;
        command("QOV DBaseBuilder 008010", QStringLiteral("Error while Displaying your Lotto Numbers."), [this] {
            // Only a single selection is shown on the cards; with several entries or none the
            // cards keep their marks, and the buttons update either way.
            if (list()->Selected_Count() == 1 && !protocols_->Working().Entries.Empty()) {
                page_->Cards->ShowEntryOnCards(protocols_->Working(), list()->First_Selected_Entry());
            }
            page_->Buttons->UpdateCommandButtons();
        });
    }

    void receiveDrop() override
    {
        command("QOV Tessaly 004006", QStringLiteral("Error while adding DragDrop Entries."), [this] {
            // The page is raised and focused, and pending painting is done, before the dropped
            // data is added.
            page_->activateWindow();
            page_->setFocus();
            qov_platform::Paint_Pending();
            protocols_->ReceiveDropData();
        });
    }

    void wireCommands()
    {
        qov_userdb::TMainFrame_UDBase_Buttons& b = *page_->Buttons;
        using Cmd = qov_userdb::TMainFrame_UDBase_Buttons;
        wireFileCommands(true);
        QObject::connect(&b, &Cmd::Add_Requested, &b, [this] {
            command("QOV Tessaly 001001", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                qov_platform::Paint_Pending();
                // The cards' current marks are added as a new entry.
                protocols_->AddCardEntry(page_->Cards->Marks());
            });
        });
        QObject::connect(&b, &Cmd::Clear_Requested, &b, [this] {
            command("QOV Tessaly 001002", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                qov_platform::Paint_Pending();
                page_->Cards->ClearCards();
                page_->Buttons->UpdateCommandButtons();
            });
        });
        QObject::connect(&b, &Cmd::Apply_Requested, &b, [this] {
            command("QOV Tessaly 001003", QStringLiteral("Error while applying changes."), [this] {
                qov_platform::Paint_Pending();
                const int32_t entry = list() ? list()->First_Selected_Entry() : -1;
                // Only an entry index of 0 or more is applied; -1 with no list means there is
                // nothing to apply.
                if (entry >= 0)
                    protocols_->ApplyCardToEntry(entry, page_->Cards->Marks());
            });
        });
        QObject::connect(&b, &Cmd::Delete_Requested, &b, [this] {
            // Once the selected entries are deleted, the cards are cleared and the buttons
            // updated.
            deleteSelected([this] {
                page_->Cards->ClearCards();
                page_->Buttons->UpdateCommandButtons();
            });
        });
        QObject::connect(&b, &Cmd::Quick_Pick_Requested, &b, [this] {
            command("QOV Tessaly 001005", QStringLiteral("Error while generating QP entries."), [this] {
                // running lives for the whole quick pick and ends with the lambda.
                const Quick_Pick_Run running(*this);
                qov_platform::Paint_Pending();
                protocols_->AddQuickPick();
            });
        });
        QObject::connect(&b, &Cmd::New_Requested, &b, [this] {
            command("QOV Tessaly 001006", QStringLiteral("Error while creating a new QD5 File."), [this] {
                qov_platform::Paint_Pending();
                protocols_->New();
            });
        });
        QObject::connect(&b, &Cmd::Load_Requested, &b, [this] {
            command("QOV Tessaly 001007", QStringLiteral("Error while opening an QD File."), [this] {
                qov_platform::Paint_Pending();
                // A false answer from the save confirmation cancels the load before the selection
                // is cleared.
                if (!protocols_->ConfirmSaveIfModified())
                    return;
                Clear_List_Selection();
                protocols_->LoadFiles(false, true, false, -1);
            });
        });
        // The button passes whether the play is inverse, and its mode, straight to runPlay.
        QObject::connect(&b, &Cmd::Play_Requested, &b, [this](bool Inverse, int Mode) { runPlay(Inverse, Mode); });
        QObject::connect(&b, &Cmd::Decoder_Requested, &b, [this] { showWindow(decoder_); });
        QObject::connect(&b, &Cmd::Statistics_Summary_Requested, &b, [this] { showWindow(summary_); });
    }

    Analysis_Host analysis_;
    // Windows the frame owns; gone with it.
    QPointer<qov_analysis::TQOV_Tessaly_MatrixDecoder_Page> decoder_;
    QPointer<qov_analysis::TQOV_Tessaly_ComboSearch_Page> search_;
    // Rebuilt in Set_Up and on each change message from the draw database.
    qov_analysis::Double_Matrix_Orders orders_;
    bool set_Up_ = false;
};

TQOV_Tessaly_Page::TQOV_Tessaly_Page()
    : TQOV_UDBase_Editor_Page({"TQOV_Tessaly_Page", QStringLiteral("User Database Builder"), kMinHeight,
                               kMinSelectionWidth, true, true})
{
    // Build_Frames runs before the layout below uses Frames_Line, File_Line and Progress.
    Build_Frames();
    auto* statsLine = new QHBoxLayout();
    statsLine->addWidget(Caption(QStringLiteral("Stats For: "), nullptr));
    Stats_For_Label = Caption(QStringLiteral("---"), "Stats_For_Label");
    statsLine->addWidget(Stats_For_Label, 1);
    statsLine->addWidget(Caption(QStringLiteral("Total Occurrences:"), nullptr));
    Total_Label = Caption(QStringLiteral("---"), "Total_Label");
    statsLine->addWidget(Total_Label, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    // The frames get stretch 3 and the graphs inserted later get stretch 2, so extra height is
    // shared 3 to 2 between them.
    layout->addLayout(Frames_Line, 3);
    layout->addLayout(File_Line);
    layout->addLayout(statsLine);
    layout->addWidget(Progress);
    layout_ = layout;
}

void TQOV_Tessaly_Page::Place_Graphs(qov_analysis::TQOV_Tessaly_Graph_Tabs* Tabs)
{
    Graphs = Tabs;
    // The graphs take the object name PageControl1.
    Graphs->setObjectName(QStringLiteral("PageControl1"));
    // Between the statistics line and the progress bar.
    layout_->insertWidget(layout_->indexOf(Progress), Graphs, 2);
}

std::unique_ptr<qov_kit::Module> make()
{
    // Each call builds a new module instance.
    return std::make_unique<Tessaly_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
QOV_MODULE_CAN_CLOSE()
QOV_MODULE_DROPPED_FILES()
