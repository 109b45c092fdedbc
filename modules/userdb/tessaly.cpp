// Tessaly, the user-database editor: the player's own combinations for the
// game of the host's draw database. One main window built from the editor's
// frames: the command tool bar, the number cards, the entry list and the
// invisible protocols frame that owns the working database, which is
// published in the cell "QOV_Mem_Map_UDBase" for other modules to copy from.
// Below them the number-frequency graphs; beside it the statistics summary,
// the matrix-offset decoder and the combination search windows.
#include "analysis_host.h"
#include "combination_search.h"
#include "double_matrix.h"
#include "frequency_graph.h"
#include "lotto.h"
#include "matrix_decoder.h"
#include "message_page.h"
#include "module_exports.h"
#include "qov_dropfiles.h"
#include "qov_error_report.h"
#include "qt_text.h"
#include "stats_record.h"
#include "summary_list.h"
#include "udbase_buttons.h"
#include "udbase_cards.h"
#include "udbase_list.h"
#include "udbase_protocols.h"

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

constexpr int kMinWidth = 675;
constexpr int kMinHeight = 533;
constexpr int kDefaultSelectionWidth = 150;
constexpr int kMinSelectionWidth = 140;

QImage picture()
{
    // A small number card: a grid with three marks.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const bool marked = (r * 4 + c) % 5 == 1;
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
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

class Tessaly_Module;

// The main window: tool bar, cards and list side by side, the status lines
// and the progress bar below.
class TQOV_Tessaly_Page : public QWidget {
public:
    explicit TQOV_Tessaly_Page(Tessaly_Module& Module);

    qov_userdb::TMainFrame_UDBase_Buttons* Buttons = nullptr;
    qov_userdb::TMainFrame_UDBase_Selections* Cards = nullptr;
    qov_userdb::TMainFrame_UDBase_List* List = nullptr; // made once the cells are open
    QScrollArea* Card_Area = nullptr;
    QSplitter* Splitter = nullptr;
    QLabel* File_Label = nullptr;
    QLabel* Stats_For_Label = nullptr;
    QLabel* Total_Label = nullptr;
    qov_analysis::TQOV_Tessaly_Graph_Tabs* Graphs = nullptr; // made with the analysis host
    QProgressBar* Progress = nullptr;

    int Selection_Width = kDefaultSelectionWidth;

    void Place_List(qov_userdb::TMainFrame_UDBase_List* List_Frame);
    void Place_Graphs(qov_analysis::TQOV_Tessaly_Graph_Tabs* Tabs);

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    Tessaly_Module& module_;
    QVBoxLayout* layout_ = nullptr;
};

class Tessaly_Module : public qov_kit::Module, public qov_userdb::UDBase_Views {
public:
    Tessaly_Module() : analysis_(*this)
    {
        qov_userdb::UDBase_Dialogs dialogs;
        dialogs.Message_Page = [this](const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results,
                                      const QStringList& Texts) { return ask(Msg, Caption, Icon, Results, Texts); };
        dialogs.Report_Error = [this](bool Fatal, const QString& Msg) { report(Fatal, Msg); };
        protocols_ = std::make_unique<qov_userdb::TMainFrame_UDBase_Protocols>(*this, std::move(dialogs));
    }

    // ------------------------------------------------------------ kit steps

    // After the message page, before the main window: the summary, the
    // decoder and the combination search.
    void Create_Companion_Windows(qov_kit::Module_Frame& Frame) override
    {
        frame_ = &Frame;
        summary_ = static_cast<qov_analysis::TQOV_Tessaly_StatsSummary_Page*>(
            Frame.Own_Window(std::make_unique<qov_analysis::TQOV_Tessaly_StatsSummary_Page>(analysis_)));
        decoder_ = static_cast<qov_analysis::TQOV_Tessaly_MatrixDecoder_Page*>(
            Frame.Own_Window(std::make_unique<qov_analysis::TQOV_Tessaly_MatrixDecoder_Page>(analysis_)));
        search_ = static_cast<qov_analysis::TQOV_Tessaly_ComboSearch_Page*>(
            Frame.Own_Window(std::make_unique<qov_analysis::TQOV_Tessaly_ComboSearch_Page>(analysis_)));
        summary_->OnResorted = [this] {
            if (search_)
                search_->RefreshSearch();
        };
        applyStatsGeometry();
    }

    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        frame_ = &Frame;
        protocols_->Set_Location(&Frame.Location);
        auto page = std::make_unique<TQOV_Tessaly_Page>(*this);
        page_ = page.get();
        auto* graphs = new qov_analysis::TQOV_Tessaly_Graph_Tabs(analysis_);
        graphs->OnCombinationSearch = [this] { showWindow(search_); };
        page_->Place_Graphs(graphs);
        wireCommands();
        return page;
    }

    void Prepare(qov_kit::Module_Frame& Frame) override
    {
        QOV_List_Module m;
        m.Main_Window = qov_platform::HandleOf(page_);
        m.Application_Window = qov_platform::ApplicationWindow();
        m.DragDrop = Frame.Cell(qov_cell::Track_DragDrop);
        m.Plugin_Array = Frame.Cell(qov_cell::Track_Plugin_Array);
        m.Addon_Buttons = Frame.Cell(qov_cell::Track_Addon_Buttons);
        m.Plugins_Menu = Frame.Cell(qov_cell::Track_Plugins_Menu);
        m.Template_Path = [this](const QString& Name) {
            const TQOV_Lotto* lotto = frame_ ? frame_->Host_Lotto<TQOV_Lotto>() : nullptr;
            return lotto ? qov_text::FromPath(lotto->HtmlFilePath(qov_text::ToPath(Name))) : QString();
        };
        m.Reporter = &Frame.Reporter();
        m.Location = &Frame.Location;
        m.Message_Page = Frame.Message_Page();
        listModule_ = m;
        auto* list = new qov_userdb::TMainFrame_UDBase_List(std::move(m), qov_userdb::TMainFrame_UDBase_List::Editor_Kind(),
                                                            new qov_userdb::TQOV_UDBase_List_Model());
        list->Has_Current_File = [this] { return !protocols_->Current_File().empty(); };
        list->Writable_Database = [this] { return &protocols_->Working(); };
        list->On_Selection_Changed = [this] { selectionChanged(); };
        list->On_Drop = [this] { receiveDrop(); };
        list->On_Entries_Reordered = [this] {
            if (summary_)
                summary_->RenumberRows();
        };
        page_->Place_List(list);
        // Files from the desktop arrive through the host as WM_DROPFILES.
        qov_platform::AcceptDroppedFiles(list->ListView1);

        qov_userdb::UDBase_Environment env;
        if (const qov_platform::SharedCell* cell = Frame.Cell(qov_cell::Track_DragDrop)) {
            env.Drag_Drop = cell->As<DragDrop_Framework>();
            env.Drag_Drop_Size = cell->Size();
        }
        env.App_Window = qov_platform::ApplicationWindow();
        protocols_->Set_Environment(env);
    }

    void Set_Up(qov_kit::Module_Frame& Frame) override
    {
        Frame.Location = "QOV Tessaly 004005";
        page_->Cards->ResetCardMarks();
        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        published_ = Frame.Write<TQOV_User_Lotto_DBase*>(qov_cell::QOV_Mem_Map_UDBase);
        protocols_->CreateWorkingDatabase(lotto, published_);
        page_->Cards->BuildCards(protocols_->Working());
        page_->Cards->adjustSize(); // the scroll area shows the cards at their own size
        page_->Card_Area->setMinimumWidth(kMinSelectionWidth);
        page_->List->UDBase_Model()->Set_Database(&protocols_->Working(), lotto);
        page_->List->BuildColumns();
        page_->Buttons->RefreshReopenMenu(protocols_->Reopen());
        page_->Buttons->UpdateCommandButtons();
        if (lotto)
            orders_.Build(*lotto, protocols_->Working());
        page_->Graphs->Setup();
        applyStatsGeometry();
        summary_->RebuildTabs();
        decoder_->SetupDecoder();
        search_->SetupSearch();
        set_Up_ = true;
        Refresh_Statistics();
    }

    void Add_Handlers(qov_kit::Module_Frame&, qov_platform::MessageDispatcher& Dispatcher) override
    {
        Dispatcher.On(WM_DROP_DATA, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            receiveDrop();
            return 1;
        });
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

    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override
    {
        // Without a stored width the cards get the room they need (see showEvent).
        if (page_)
            page_->Selection_Width =
                Ini.ValueExists(Section, "SelectionWidth")
                    ? std::max(kMinSelectionWidth, Ini.ReadInteger(Section, "SelectionWidth", kDefaultSelectionWidth))
                    : -1;
        protocols_->Reopen().Load(Ini, Section);
        // The statistics summary window's place.
        stats_ = QRect(Ini.ReadInteger(Section, "Stats Left", 70), Ini.ReadInteger(Section, "Stats Top", 70),
                       Ini.ReadInteger(Section, "Stats Width", 470), Ini.ReadInteger(Section, "Stats Height", 200));
        applyStatsGeometry();
    }

    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override
    {
        if (page_ && page_->Selection_Width >= 0) // never shown: nothing to keep
            Ini.WriteInteger(Section, "SelectionWidth", page_->Selection_Width);
        protocols_->Reopen().Save(Ini, Section);
        if (summary_)
            stats_ = summary_->isVisible() ? summary_->geometry() : summary_->Stats_Geometry;
        Ini.WriteInteger(Section, "Stats Height", stats_.height());
        Ini.WriteInteger(Section, "Stats Width", stats_.width());
        Ini.WriteInteger(Section, "Stats Top", stats_.top());
        Ini.WriteInteger(Section, "Stats Left", stats_.left());
    }

    void Closing(qov_kit::Module_Frame&) override
    {
        if (page_ && page_->List)
            page_->List->ClearListSelection();
        // The frame has closed the cells by now. A module that still holds ours
        // must not find a database that is about to go: the cell is opened
        // once more to empty it (when no one holds it, it goes again at once).
        published_ = nullptr;
        qov_platform::SharedCell cell;
        if (cell.Open(qov_cell::QOV_Mem_Map_UDBase, sizeof(void*)))
            if (auto** slot = cell.As<TQOV_User_Lotto_DBase*>())
                *slot = nullptr;
    }

    bool Can_Close() override { return protocols_->Can_Close(); }

    void Dropped_Files(const qov_platform::MessageRecord& Message) override
    {
        try {
            protocols_->DropFilesFromShell(Message);
        } catch (...) {
            report(false, QStringLiteral("Error while adding Entries from File Manager."));
        }
    }

    // ------------------------------------------------------------ views

    void List_Reset() override
    {
        if (list())
            list()->Reset_Rows();
        if (!summary_)
            return;
        if (deletedInStep_) {
            // The rows of the deleted entries are gone already.
            deletedInStep_ = false;
            return;
        }
        // Loaded, received or cleared: the rows are those of the entries now.
        summary_->ClearLists();
        const int32_t entries = protocols_->Working().Entries.Length();
        summary_->SetListsUpdating(true);
        for (int32_t e = 0; e < entries; ++e)
            summary_->AddEntryRows(e);
        summary_->SetListsUpdating(false);
    }
    void Entry_Added(int32_t Entry) override
    {
        if (list())
            list()->AddEntryRow(Entry);
        if (summary_)
            summary_->AddEntryRows(Entry);
    }
    void Entry_Updated(int32_t Entry) override
    {
        if (list())
            list()->UpdateEntryRow(Entry);
        if (summary_)
            summary_->UpdateEntryRows(Entry);
    }
    void Entries_Deleted(const std::vector<int32_t>& Entries) override
    {
        if (!summary_ || Entries.empty())
            return;
        summary_->SetListsUpdating(true);
        if (Entries.size() == 1) {
            summary_->DeleteEntryRows(Entries.front());
        } else {
            summary_->DeleteEntryRowsStep(1, -1);
            for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
                summary_->DeleteEntryRowsStep(2, *it);
            summary_->DeleteEntryRowsStep(3, -1);
        }
        summary_->SetListsUpdating(false);
        deletedInStep_ = true;
    }
    void Labels_Changed() override
    {
        if (list())
            list()->Labels_Changed();
    }
    void Clear_List_Selection() override
    {
        if (list())
            list()->ClearListSelection();
    }
    void Clear_Cards() override
    {
        if (page_)
            page_->Cards->ClearCards();
    }
    void Update_Command_Buttons() override
    {
        if (page_)
            page_->Buttons->UpdateCommandButtons();
    }
    void Show_File_Label(const QString& Text) override
    {
        if (page_)
            page_->File_Label->setText(Text);
    }
    // After every change of the entries: the labels, the graphs, then the
    // summary lists re-sort and the combination search searches again.
    void Refresh_Statistics() override
    {
        if (!page_)
            return;
        page_->Stats_For_Label->setText(QStringLiteral("---"));
        page_->Total_Label->setText(QStringLiteral("---"));
        if (!set_Up_)
            return;
        page_->Graphs->Refresh();
        if (summary_)
            summary_->ResortLists();
    }
    void Set_Progress(int Percent) override
    {
        if (page_)
            page_->Progress->setValue(std::clamp(Percent, 0, 100));
    }
    void Reopen_List_Changed() override
    {
        if (page_)
            page_->Buttons->RefreshReopenMenu(protocols_->Reopen());
    }
    void Show_Main_Window() override
    {
        if (page_ && !page_->isVisible() && frame_)
            frame_->Show_Main_Window();
    }
    void Take_Focus() override
    {
        if (list())
            list()->ListView1->setFocus();
    }
    void Process_Pending() override { QCoreApplication::processEvents(); }

    // What the command rules look at.
    qov_userdb::UDBase_Command_Inputs Inputs() const
    {
        qov_userdb::UDBase_Command_Inputs in;
        if (!page_)
            return in;
        in.Cards_Complete = page_->Cards->CardsComplete();
        in.Selected_Rows = list() ? list()->Selected_Count() : 0;
        in.List_Rows = list() ? list()->Model()->rowCount() : 0;
        in.Current_File = !protocols_->Current_File().empty();
        in.Modified = protocols_->Modified();
        in.Template_Exists = list() && list()->Template_Exists();
        in.Reopen_Filled = protocols_->Reopen().Filled();
        in.Plays_Available = true;
        in.Windows_Available = summary_ && decoder_;
        return in;
    }

private:
    // What the analysis windows reach the editor by.
    class Analysis_Host : public qov_analysis::UDBase_Analysis_Host {
    public:
        explicit Analysis_Host(Tessaly_Module& Module) : m_(Module) {}

        TQOV_User_Lotto_DBase* Database() override { return m_.protocols_->Working_Database(); }
        TQOV_Lotto_Misc* Lotto() override { return m_.frame_ ? m_.frame_->Host_Lotto<TQOV_Lotto>() : nullptr; }
        const Static_Stats_Framework* Stats_Record() override { return m_.statsRecord(); }
        void Select_Entries(const std::vector<int32_t>& Entries) override
        {
            if (m_.list())
                m_.list()->Select_Entries(Entries);
        }
        int Selected_Entry_Count() override { return m_.list() ? m_.list()->Selected_Count() : 0; }
        void Show_Marked_Number(const QString& StatsFor, const QString& Occurrences) override
        {
            if (!m_.page_)
                return;
            m_.page_->Stats_For_Label->setText(StatsFor);
            m_.page_->Total_Label->setText(Occurrences);
        }
        void Add_Decoded_Entry(const std::vector<std::vector<int32_t>>& Numbers) override
        {
            m_.addDecodedEntry(Numbers);
        }
        void Receive_Drop() override { m_.receiveDrop(); }
        void Set_Progress(int Percent) override { m_.Set_Progress(Percent); }
        void Report_Error(const QString& Msg) override { m_.report(false, Msg); }
        void Location(const char* Code) override
        {
            if (m_.frame_)
                m_.frame_->Location = Code;
        }
        bool Closing() override { return !m_.frame_ || m_.frame_->May_Close(); }
        QPoint Main_Window_Position() override
        {
            return m_.page_ ? m_.page_->frameGeometry().topLeft() : QPoint(70, 70);
        }
        QOV_List_Module List_Module() override { return m_.listModule_; }

    private:
        Tessaly_Module& m_;
    };

    qov_userdb::TMainFrame_UDBase_List* list() const { return page_ ? page_->List : nullptr; }

    const Static_Stats_Framework* statsRecord() const
    {
        return frame_ ? frame_->Read<Static_Stats_Framework>(qov_cell::Static_QOV_Mem_Map) : nullptr;
    }

    void applyStatsGeometry()
    {
        if (summary_)
            summary_->Stats_Geometry = stats_;
    }

    static void showWindow(QWidget* Window)
    {
        if (!Window)
            return;
        Window->show();
        Window->raise();
        Window->activateWindow();
    }

    // "&Add" of the decoder: the numbers go on the cards and are added as
    // "Add Numbers" adds them.
    void addDecodedEntry(const std::vector<std::vector<int32_t>>& Numbers)
    {
        if (!page_ || !list())
            return;
        Clear_List_Selection();
        TQOV_User_Lotto_DBase one;
        one.Number_Sets = protocols_->Working().Number_Sets;
        one.Entries.SetLength(1);
        one.Entries[0].Numbers.SetLength(one.Number_Sets.Length());
        for (int32_t s = 0; s < one.Number_Sets.Length(); ++s) {
            const std::vector<int32_t> none;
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
            QCoreApplication::processEvents();
            const std::vector<int32_t> sources = list() ? list()->Selected_Entries() : std::vector<int32_t>{};
            if (sources.empty())
                return;
            struct Busy {
                Busy() { QOV_Error_Reporter::Set_Busy_Cursor(true); }
                ~Busy() { QOV_Error_Reporter::Set_Busy_Cursor(false); }
            } busy;
            const TQOV_Lotto* lotto = frame_ ? frame_->Host_Lotto<TQOV_Lotto>() : nullptr;
            Set_Progress(0);
            const qov_analysis::Play_Result played =
                qov_analysis::DoubleMatrixPlay(protocols_->Working(), lotto, orders_, statsRecord(), sources, Inverse,
                                               Mode, frame_->Location, [this](int Percent) { Set_Progress(Percent); });
            for (int32_t e : played.Added)
                Entry_Added(e);
            if (!played.Added.empty()) {
                protocols_->Set_Modified(true);
                Refresh_Statistics();
            }
            Set_Progress(0);
        });
    }

    int ask(const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results, const QStringList& Texts)
    {
        if (frame_ && frame_->Message_Page())
            return frame_->Message_Page()->ShowPage(Msg, Caption, Icon, Results, Texts);
        TQOV_Message_Page page;
        return page.ShowPage(Msg, Caption, Icon, Results, Texts);
    }

    void report(bool Fatal, const QString& Msg)
    {
        if (frame_)
            frame_->Report_Error(Fatal, Msg);
    }

    // Runs one command; a failure is reported with the command's text.
    template <typename Body>
    void command(const char* Location, const QString& Failure, Body body)
    {
        if (frame_)
            frame_->Location = Location;
        try {
            body();
        } catch (...) {
            report(false, Failure);
        }
    }

    void selectionChanged()
    {
        if (!page_ || (frame_ && frame_->May_Close()))
            return;
        command("QOV DBaseBuilder 008010", QStringLiteral("Error while Displaying your Lotto Numbers."), [this] {
            if (list()->Selected_Count() == 1 && !protocols_->Working().Entries.Empty()) {
                page_->Cards->ShowEntryOnCards(protocols_->Working(), list()->First_Selected_Entry());
            }
            page_->Buttons->UpdateCommandButtons();
        });
    }

    void receiveDrop()
    {
        command("QOV Tessaly 004006", QStringLiteral("Error while adding DragDrop Entries."), [this] {
            page_->activateWindow();
            page_->setFocus();
            QCoreApplication::processEvents();
            protocols_->ReceiveDropData();
        });
    }

    void deleteSelected()
    {
        const int count = list() ? list()->Selected_Count() : 0;
        if (count == 0)
            return;
        command("QOV Tessaly 001004",
                count == 1 ? QStringLiteral("Error while deleting Entry.") : QStringLiteral("Error while deleting Entries."),
                [this, count] {
                    const QString question = count == 1
                                                 ? QStringLiteral("Are you Sure you want to delete this Entry?")
                                                 : QStringLiteral("Are you Sure you want to delete all selected Entries?");
                    const int answer = ask(question, QStringLiteral("Confirm Deletion"), qov_userdb::Icon_Question,
                                           {Answer_Yes, Answer_No}, {QStringLiteral("&Yes"), QStringLiteral("&No")});
                    if (answer != Answer_Yes)
                        return;
                    std::vector<int32_t> entries = list()->Selected_Entries();
                    list()->Expect_Removal(entries);
                    protocols_->DeleteSelectedEntries(entries);
                    page_->Cards->ClearCards();
                    page_->Buttons->UpdateCommandButtons();
                });
    }

    void wireCommands()
    {
        qov_userdb::TMainFrame_UDBase_Buttons& b = *page_->Buttons;
        b.Inputs = [this] { return Inputs(); };
        b.Reopen_Suitable = [this](const std::string& File) { return protocols_->FileSuitable(File, false); };
        b.On_Add = [this] {
            command("QOV Tessaly 001001", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                QCoreApplication::processEvents();
                protocols_->AddCardEntry(page_->Cards->Marks());
            });
        };
        b.On_Clear = [this] {
            command("QOV Tessaly 001002", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                QCoreApplication::processEvents();
                page_->Cards->ClearCards();
                page_->Buttons->UpdateCommandButtons();
            });
        };
        b.On_Apply = [this] {
            command("QOV Tessaly 001003", QStringLiteral("Error while applying changes."), [this] {
                QCoreApplication::processEvents();
                const int32_t entry = list() ? list()->First_Selected_Entry() : -1;
                if (entry >= 0)
                    protocols_->ApplyCardToEntry(entry, page_->Cards->Marks());
            });
        };
        b.On_Delete = [this] { deleteSelected(); };
        b.On_Quick_Pick = [this] {
            command("QOV Tessaly 001005", QStringLiteral("Error while generating QP entries."), [this] {
                page_->Buttons->Buttons[4]->setEnabled(false);
                QCoreApplication::processEvents();
                try {
                    protocols_->AddQuickPick();
                } catch (...) {
                    page_->Buttons->Buttons[4]->setEnabled(true);
                    throw;
                }
                page_->Buttons->Buttons[4]->setEnabled(true);
            });
        };
        b.On_New = [this] {
            command("QOV Tessaly 001006", QStringLiteral("Error while creating a new QD5 File."), [this] {
                QCoreApplication::processEvents();
                protocols_->New();
            });
        };
        b.On_Load = [this] {
            command("QOV Tessaly 001007", QStringLiteral("Error while opening an QD File."), [this] {
                QCoreApplication::processEvents();
                if (!protocols_->ConfirmSaveIfModified())
                    return;
                Clear_List_Selection();
                protocols_->LoadFiles(false, true, false, -1);
            });
        };
        b.On_Save = [this] {
            command("QOV Tessaly 001008",
                    QStringLiteral("Error while saving QD5 File: ") + qov_text::FromPath(protocols_->Current_File()),
                    [this] {
                        QCoreApplication::processEvents();
                        protocols_->Save();
                    });
        };
        b.On_Save_As = [this] {
            command("QOV Tessaly 001009",
                    QStringLiteral("Error while saving QD5 File: ") + qov_text::FromPath(protocols_->Current_File()),
                    [this] {
                        QCoreApplication::processEvents();
                        protocols_->SaveFileAs();
                    });
        };
        b.On_Reopen = [this](int K) {
            command("QOV Tessaly 001010", QStringLiteral("Error while opening QD5 File."),
                    [this, K] { protocols_->ReopenFile(K); });
        };
        b.On_Save_Html = [this] {
            if (list())
                list()->SavetoHTMLFile2Click();
        };
        b.On_Export_Csv = [this] {
            if (list())
                list()->Exporttocsv1Click();
        };
        b.On_Play = [this](bool Inverse, int Mode) { runPlay(Inverse, Mode); };
        b.On_Decoder = [this] { showWindow(decoder_); };
        b.On_Statistics_Summary = [this] { showWindow(summary_); };
        page_->addActions({b.Delete_DBase_Entry, b.New_QD5_File, b.Load_QD5_DBase, b.Save_QD5_DBase});
        page_->Cards->On_Marks_Changed = [this] { page_->Buttons->UpdateCommandButtons(); };
        page_->Cards->On_Error = [this](const QString& Msg) { report(false, Msg); };
    }

    std::unique_ptr<qov_userdb::TMainFrame_UDBase_Protocols> protocols_;
    qov_kit::Module_Frame* frame_ = nullptr;    // not owned; outlives the windows
    QPointer<TQOV_Tessaly_Page> page_;           // owned by the frame
    TQOV_User_Lotto_DBase** published_ = nullptr; // the content of QOV_Mem_Map_UDBase
    QRect stats_{70, 70, 470, 200};                 // the summary window's place
    Analysis_Host analysis_;
    // Windows the frame owns; gone with it.
    QPointer<qov_analysis::TQOV_Tessaly_StatsSummary_Page> summary_;
    QPointer<qov_analysis::TQOV_Tessaly_MatrixDecoder_Page> decoder_;
    QPointer<qov_analysis::TQOV_Tessaly_ComboSearch_Page> search_;
    QOV_List_Module listModule_;
    qov_analysis::Double_Matrix_Orders orders_;
    bool set_Up_ = false;
    bool deletedInStep_ = false;
};

TQOV_Tessaly_Page::TQOV_Tessaly_Page(Tessaly_Module& Module) : module_(Module)
{
    setObjectName(QStringLiteral("TQOV_Tessaly_Page"));
    setWindowTitle(QStringLiteral("User Database Builder"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(kMinWidth, kMinHeight);

    Buttons = new qov_userdb::TMainFrame_UDBase_Buttons(this);
    Cards = new qov_userdb::TMainFrame_UDBase_Selections();
    Cards->setObjectName(QStringLiteral("TMainFrame_UDBase_Selections"));
    Card_Area = new QScrollArea();
    Card_Area->setObjectName(QStringLiteral("Card_Area"));
    Card_Area->setWidget(Cards);
    Card_Area->setWidgetResizable(false);
    Card_Area->setFrameShape(QFrame::NoFrame);
    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->addWidget(Card_Area);
    Splitter->setChildrenCollapsible(false);

    auto* top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    top->addWidget(Buttons);
    top->addWidget(Splitter, 1);

    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* fileLine = new QHBoxLayout();
    fileLine->addWidget(label(QStringLiteral("File: "), nullptr));
    File_Label = label(QStringLiteral("---"), "File_Label");
    File_Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLine->addWidget(File_Label, 1);
    auto* statsLine = new QHBoxLayout();
    statsLine->addWidget(label(QStringLiteral("Stats For: "), nullptr));
    Stats_For_Label = label(QStringLiteral("---"), "Stats_For_Label");
    statsLine->addWidget(Stats_For_Label, 1);
    statsLine->addWidget(label(QStringLiteral("Total Occurrences:"), nullptr));
    Total_Label = label(QStringLiteral("---"), "Total_Label");
    statsLine->addWidget(Total_Label, 1);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("ProgressBar1"));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->setMaximumHeight(14);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(top, 3);
    layout->addLayout(fileLine);
    layout->addLayout(statsLine);
    layout->addWidget(Progress);
    layout_ = layout;
}

void TQOV_Tessaly_Page::Place_Graphs(qov_analysis::TQOV_Tessaly_Graph_Tabs* Tabs)
{
    Graphs = Tabs;
    Graphs->setObjectName(QStringLiteral("PageControl1"));
    // Between the statistics line and the progress bar.
    layout_->insertWidget(layout_->indexOf(Progress), Graphs, 2);
}

void TQOV_Tessaly_Page::Place_List(qov_userdb::TMainFrame_UDBase_List* List_Frame)
{
    List = List_Frame;
    Splitter->addWidget(List);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
}

void TQOV_Tessaly_Page::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (Splitter->count() == 2) {
        if (Selection_Width < 0) {
            // A first start shows the whole cards, up to half the window.
            const int fit = Cards->sizeHint().width() + Card_Area->verticalScrollBar()->sizeHint().width();
            Selection_Width = std::clamp(fit, kDefaultSelectionWidth, std::max(kDefaultSelectionWidth, Splitter->width() / 2));
        }
        const int rest = std::max(1, Splitter->width() - Selection_Width);
        Splitter->setSizes({Selection_Width, rest});
    }
    QCoreApplication::processEvents();
}

void TQOV_Tessaly_Page::hideEvent(QHideEvent* Event)
{
    if (!Splitter->sizes().isEmpty())
        Selection_Width = std::max(kMinSelectionWidth, Splitter->sizes().front());
    QWidget::hideEvent(Event);
}

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Tessaly_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
QOV_MODULE_CAN_CLOSE()
QOV_MODULE_DROPPED_FILES()
