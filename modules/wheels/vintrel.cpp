// Vintrel, the wheel generator: the player marks how many numbers he plays in
// each set, and the generator lists every line of that full wheel (positions,
// not numbers) into its entry list or a text file, and saves the list as a
// wheel file (.qvw) for the wheel plug-in. Built from the editor's frames; its
// working database is published in "QOV_Mem_Map_Vintrel".
#include "combinatorics.h"
#include "lotto.h"
#include "message_page.h"
#include "module_exports.h"
#include "qov_dropfiles.h"
#include "qt_text.h"
#include "udbase_buttons.h"
#include "udbase_cards.h"
#include "udbase_list.h"
#include "udbase_protocols.h"
#include "visual_orbel.h"
#include "wheel_generator.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using qov_userdb::Answer_No;
using qov_userdb::Answer_Yes;

constexpr int kMinWidth = 675;
constexpr int kMinHeight = 322;
constexpr int kDefaultSelectionWidth = 150;

qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Plugin;
    d.Caption = "Lotto Orbels Generator";
    d.Group = "Lotto";
    d.Accepts_Draws = true;
    d.Accepts_Entries = true;
    d.Settings_File = "Vintrel.ini";
    d.Version_Prefix = "Error in Orbels Generator: ";
    d.Cells = {{qov_cell::QOV_Mem_Map_Vintrel, qov_kit::Access::Read_Write},
               {qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write}};
    d.Addon_Data = qov_kit::Picture_Export::Nothing;
    d.Location_Show = "QOV Orbels Generator 004001";
    d.Location_Hide = "QOV Orbels Generator 004002";
    d.Location_Save_Settings = "QOV Orbels Generator 004004";
    d.Location_Load_Settings = "QOV Orbels Generator 004005";
    return d;
}

const qov_kit::Module_Description& describe(const std::string&)
{
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

qov_userdb::UDBase_File_Kinds fileKinds()
{
    qov_userdb::UDBase_File_Kinds k;
    k.User_Files = {".qvw", ".qd5"};
    k.Current_Kind = ".qvw";
    k.Open_Title = QStringLiteral("Load Orbel File (*.qvw)");
    // Both patterns in the last filter: one entry of a list separated by a
    // comma would match no file at all.
    k.Open_Filter = QStringLiteral("Orbel File (*.qvw);;Q.O.V File (*.qd5);;QD4 File (*.qd4);;QD3 File (*.qd3);;"
                                   "All Files (*.qvw, *.qd5, *.qd4, *.qd3) (*.qvw *.qd5 *.qd4 *.qd3)");
    k.Save_Title = QStringLiteral("Save to Orbel File (*.qvw)");
    k.Save_Filter = QStringLiteral("Orbel File (*.qvw)");
    k.Default_Suffix = QStringLiteral("qvw");
    k.Location_Tag = "QOV Orbels Generator";
    return k;
}

QOV_List_Kind listKind()
{
    QOV_List_Kind kind = qov_userdb::TMainFrame_UDBase_List::Editor_Kind();
    kind.Source_Name = "QOV_Mem_Map_Vintrel";
    kind.Template_Name = QStringLiteral("Vintrel_UDBase_List.html");
    kind.Locations.Html = "QOV Orbels Generator List HTML 001001";
    return kind;
}

class Vintrel_Module;

class TQOV_Orbels_Generator_Page : public QWidget {
public:
    TQOV_Orbels_Generator_Page();

    qov_userdb::TMainFrame_UDBase_Buttons* Buttons = nullptr;
    qov_userdb::TMainFrame_UDBase_Selections* Cards = nullptr;
    qov_userdb::TMainFrame_UDBase_List* List = nullptr;
    QScrollArea* Card_Area = nullptr;
    QSplitter* Splitter = nullptr;
    QLabel* File_Label = nullptr;
    QLabel* Label4 = nullptr; // possible combinations
    QLabel* Label6 = nullptr; // size of the text listing
    QProgressBar* Progress = nullptr;
    int Selection_Width = kDefaultSelectionWidth;

    void Place_List(qov_userdb::TMainFrame_UDBase_List* List_Frame)
    {
        List = List_Frame;
        Splitter->addWidget(List);
        Splitter->setStretchFactor(0, 0);
        Splitter->setStretchFactor(1, 1);
    }

protected:
    void showEvent(QShowEvent* Event) override
    {
        QWidget::showEvent(Event);
        if (Splitter->count() != 2)
            return;
        if (Selection_Width < 0) {
            // A first start shows every card, up to half the window.
            const int fit = Cards->sizeHint().width() + Card_Area->verticalScrollBar()->sizeHint().width();
            Selection_Width = std::clamp(fit, kDefaultSelectionWidth, std::max(kDefaultSelectionWidth, Splitter->width() / 2));
        }
        Splitter->setSizes({Selection_Width, std::max(1, Splitter->width() - Selection_Width)});
    }
    void hideEvent(QHideEvent* Event) override
    {
        if (!Splitter->sizes().isEmpty())
            Selection_Width = std::max(20, Splitter->sizes().front());
        QWidget::hideEvent(Event);
    }
};

class Vintrel_Module : public qov_kit::Module, public qov_userdb::UDBase_Views {
public:
    Vintrel_Module()
    {
        qov_userdb::UDBase_Dialogs dialogs;
        dialogs.Message_Page = [this](const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results,
                                      const QStringList& Texts) { return ask(Msg, Caption, Icon, Results, Texts); };
        dialogs.Report_Error = [this](bool Fatal, const QString& Msg) { report(Fatal, Msg); };
        protocols_ = std::make_unique<qov_userdb::TMainFrame_UDBase_Protocols>(*this, std::move(dialogs), fileKinds());
    }

    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        frame_ = &Frame;
        protocols_->Set_Location(&Frame.Location);
        auto page = std::make_unique<TQOV_Orbels_Generator_Page>();
        page_ = page.get();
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
        auto* list = new qov_userdb::TMainFrame_UDBase_List(
            m, listKind(), new qov_userdb::TQOV_UDBase_List_Model(QStringLiteral("                        Orbel File")));
        list->Has_Current_File = [this] { return !protocols_->Current_File().empty(); };
        list->Writable_Database = [this] { return &protocols_->Working(); };
        list->On_Selection_Changed = [this] { selectionChanged(); };
        list->On_Drop = [this] { receiveDrop(); };
        // "Visualize" before "Export to *.csv".
        Visualize1_ = new QAction(QStringLiteral("Visualize"), list);
        Visualize1_->setObjectName(QStringLiteral("Visualize1"));
        list->PopupMenu1->insertAction(list->Exporttocsv1, Visualize1_);
        QObject::connect(Visualize1_, &QAction::triggered, list, [this] { visualize(); });
        auto rules = list->OnPopup;
        list->OnPopup = [this, rules] {
            if (rules)
                rules();
            Visualize1_->setEnabled(page_->List->Model()->rowCount() > 0);
        };
        auto tags = list->PageProducer1.OnHTMLTag;
        list->PageProducer1.OnHTMLTag = [this, tags](const QOV_Html_Tag& Tag) {
            if (Tag.Is("DBase_Possible_Combos"))
                return qov_list::Html_Text(page_->Label4->text());
            if (Tag.Is("DBase_Gen_FileSize"))
                return qov_list::Html_Text(page_->Label6->text());
            if (Tag.Is("DBase_User_Selects"))
                return qov_list::Html_Text(userSelectsText());
            return tags ? tags(Tag) : QString();
        };
        // The list refreshes the visualisation after "Apply Sort".
        QObject::connect(list->ApplySort1, &QAction::triggered, list, [this] { refreshVisual(); });
        page_->Place_List(list);
        qov_platform::AcceptDroppedFiles(list->ListView1);

        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        auto visual = std::make_unique<qov_wheel::TQOV_Visual_Orbel_Page>(m, lotto);
        visual_ = visual.get();
        for (qov_wheel::TMainFrame_Visual_Orbel_List* l : visual_->Lists) {
            l->On_Highlight = [this](const std::vector<int32_t>& Entries) { highlight(Entries); };
            l->On_Drop = [this] {
                if (!page_->isVisible() && frame_)
                    frame_->Show_Main_Window();
                receiveDrop();
            };
        }
        Frame.Own_Window(std::move(visual));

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
        Frame.Location = "QOV Orbels Generator 004007";
        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        published_ = Frame.Write<TQOV_User_Lotto_DBase*>(qov_cell::QOV_Mem_Map_Vintrel);
        protocols_->CreateWorkingDatabase(lotto, published_);
        page_->Cards->BuildCards(protocols_->Working());
        resetCards();
        page_->Cards->adjustSize();
        page_->List->UDBase_Model()->Set_Database(&protocols_->Working(), lotto);
        page_->List->BuildColumns();
        page_->Buttons->RefreshReopenMenu(protocols_->Reopen());
        Update_Command_Buttons();
        visual_->setGeometry(visualGeometry_);
    }

    void Add_Handlers(qov_kit::Module_Frame&, qov_platform::MessageDispatcher& Dispatcher) override
    {
        Dispatcher.On(WM_DROP_DATA, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            receiveDrop();
            return 1;
        });
    }

    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override
    {
        if (page_)
            page_->Selection_Width = Ini.ValueExists(Section, "SelectionWidth")
                                         ? Ini.ReadInteger(Section, "SelectionWidth", kDefaultSelectionWidth)
                                         : -1;
        protocols_->Reopen().Load(Ini, Section);
        const std::string visual = Section + " Visual Orbel";
        visualGeometry_ = QRect(Ini.ReadInteger(visual, "Left", 70), Ini.ReadInteger(visual, "Top", 70),
                                Ini.ReadInteger(visual, "Width", 600), Ini.ReadInteger(visual, "Height", 280));
    }

    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override
    {
        if (page_ && page_->Selection_Width >= 0)
            Ini.WriteInteger(Section, "SelectionWidth", page_->Selection_Width);
        protocols_->Reopen().Save(Ini, Section);
        const std::string visual = Section + " Visual Orbel";
        const QRect g = visual_ ? visual_->geometry() : visualGeometry_;
        Ini.WriteInteger(visual, "Height", g.height());
        Ini.WriteInteger(visual, "Width", g.width());
        Ini.WriteInteger(visual, "Top", g.top());
        Ini.WriteInteger(visual, "Left", g.left());
    }

    void Closing(qov_kit::Module_Frame&) override
    {
        if (page_ && page_->List)
            page_->List->ClearListSelection();
        published_ = nullptr;
        qov_platform::SharedCell cell;
        if (cell.Open(qov_cell::QOV_Mem_Map_Vintrel, sizeof(void*)))
            if (auto** slot = cell.As<TQOV_User_Lotto_DBase*>())
                *slot = nullptr;
    }

    bool Can_Close() override
    {
        if (!list() || list()->Model()->rowCount() == 0)
            return true;
        return protocols_->Can_Close();
    }

    void Dropped_Files(const qov_platform::MessageRecord& Message) override
    {
        command("QOV Orbels Generator 004006", QStringLiteral("Error while adding Entries from File Manager."),
                [&] { protocols_->DropFilesFromShell(Message); });
    }

    // ------------------------------------------------------------ views

    void List_Reset() override
    {
        if (list())
            list()->Reset_Rows();
        refreshVisual();
    }
    void Entry_Added(int32_t Entry) override
    {
        if (list())
            list()->AddEntryRow(Entry);
    }
    void Entry_Updated(int32_t Entry) override
    {
        if (list())
            list()->UpdateEntryRow(Entry);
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
    // Loading a file keeps the wheel chosen on the cards.
    void Clear_Cards() override {}
    void Update_Command_Buttons() override
    {
        if (!page_)
            return;
        page_->Buttons->UpdateCommandButtons();
        const qov_wheel::WheelSummary s = summary();
        const bool ready = s.Status == qov_wheel::WheelStatus::Ready;
        page_->Buttons->Buttons[1]->setEnabled(ready && s.IntoListAllowed);
        page_->Buttons->Buttons[4]->setEnabled(ready);
        QFont plain = page_->Label4->font();
        plain.setBold(false);
        for (QLabel* l : {page_->Label4, page_->Label6}) {
            l->setFont(plain);
            l->setStyleSheet(QString());
        }
        const char thousands = QLocale().groupSeparator().isEmpty()
                                   ? ','
                                   : QLocale().groupSeparator().at(0).toLatin1();
        const char decimal = QLocale().decimalPoint().isEmpty() ? '.' : QLocale().decimalPoint().at(0).toLatin1();
        if (s.Status == qov_wheel::WheelStatus::Incomplete || !s.Possible_Combinations) {
            page_->Label4->setText(s.Status == qov_wheel::WheelStatus::TooLarge
                                       ? QString::fromLatin1(qov_wheel::kWheelTooLargeMessage)
                                       : QStringLiteral("0"));
            page_->Label6->setText(QStringLiteral("0 Bytes"));
            if (s.Status == qov_wheel::WheelStatus::TooLarge)
                warn(page_->Label4);
            return;
        }
        page_->Label4->setText(QString::fromStdString(qov_wheel::GroupedNumber(*s.Possible_Combinations, thousands)));
        page_->Label6->setText(s.FileBytes ? QString::fromStdString(qov_wheel::FileSizeText(*s.FileBytes, thousands, decimal))
                                           : QStringLiteral("0 Bytes"));
        if (s.CountWarning || s.Status == qov_wheel::WheelStatus::TooLarge)
            warn(page_->Label4);
        if (s.SizeWarning || s.Status == qov_wheel::WheelStatus::TooLarge)
            warn(page_->Label6);
    }
    void Show_File_Label(const QString& Text) override
    {
        if (page_)
            page_->File_Label->setText(Text);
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
        return in;
    }

private:
    qov_userdb::TMainFrame_UDBase_List* list() const { return page_ ? page_->List : nullptr; }

    static void warn(QLabel* Label)
    {
        QFont bold = Label->font();
        bold.setBold(true);
        Label->setFont(bold);
        Label->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    }

    // Wheel_Picks: the number marked on each set's card (0 when none).
    std::vector<int32_t> wheelPicks() const
    {
        std::vector<int32_t> picks;
        const qov_userdb::Card_Marks& marks = page_->Cards->Marks();
        for (int32_t s = 0; s < marks.Set_Count(); ++s) {
            const std::vector<uint8_t> marked = marks.Marked_Numbers(s);
            picks.push_back(marked.empty() ? 0 : marked.front());
        }
        return picks;
    }

    qov_wheel::WheelSummary summary() const
    {
        if (!page_->Cards->CardsComplete() || protocols_->Working().Number_Sets.Length() == 0)
            return {};
        return qov_wheel::SummariseWheel(protocols_->Working().Number_Sets, wheelPicks());
    }

    QString userSelectsText() const
    {
        QStringList parts;
        const std::vector<int32_t> picks = wheelPicks();
        const auto& sets = protocols_->Working().Number_Sets;
        for (int32_t s = 0; s < sets.Length(); ++s)
            parts << QStringLiteral("%1 %2").arg(picks[static_cast<std::size_t>(s)]).arg(qov_text::FromShort(sets[s].Title));
        return parts.join(QStringLiteral(" + "));
    }

    // Every set may hold one mark: the number of its numbers played.
    void resetCards()
    {
        qov_userdb::Card_Marks& marks = page_->Cards->Marks();
        marks.Reset();
        for (int32_t s = 0; s < marks.Set_Count(); ++s)
            marks.Set_Pick_Limit(s, 1);
        page_->Cards->Repaint_Cards();
    }

    int ask(const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results, const QStringList& Texts)
    {
        if (frame_ && frame_->Message_Page())
            return frame_->Message_Page()->ShowPage(Msg, Caption, Icon, Results, Texts);
        TQOV_Message_Page page;
        return page.ShowPage(Msg, Caption, Icon, Results, Texts);
    }
    void refuse(const std::string& Msg)
    {
        ask(QString::fromStdString(Msg), QStringLiteral("Error"), qov_userdb::Icon_Error, {qov_userdb::Answer_OK},
            {QStringLiteral("&OK")});
    }

    void report(bool Fatal, const QString& Msg)
    {
        if (frame_)
            frame_->Report_Error(Fatal, Msg);
    }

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

    void refreshVisual()
    {
        if (visual_ && visual_->isVisible())
            visual_->Refresh(&protocols_->Working());
    }

    void visualize()
    {
        if (visual_->isVisible()) {
            visual_->activateWindow();
            visual_->raise();
            return;
        }
        visual_->setGeometry(visualGeometry_);
        visual_->show();
        visual_->Refresh(&protocols_->Working());
    }

    void highlight(const std::vector<int32_t>& Entries)
    {
        command("QOV Orbels Visualization List 010013", QStringLiteral("Error Highlighting Entries."), [&] {
            qov_userdb::TMainFrame_UDBase_List* l = list();
            l->ClearListSelection();
            QItemSelection selection;
            for (int32_t e : Entries) {
                const int row = l->UDBase_Model()->Display_Row(e);
                if (row >= 0)
                    selection.select(l->Model()->index(row, 0), l->Model()->index(row, l->Model()->columnCount() - 1));
            }
            l->ListView1->selectionModel()->select(selection, QItemSelectionModel::Select);
            if (!selection.isEmpty())
                l->ListView1->scrollTo(selection.indexes().front());
        });
    }

    void selectionChanged()
    {
        if (!page_ || (frame_ && frame_->May_Close()))
            return;
        command("QOV Orbels Generator 008010", QStringLiteral("Error while Displaying your Lotto Numbers."), [this] {
            if (list()->Selected_Count() == 1) {
                if (!protocols_->Working().Entries.Empty())
                    page_->Buttons->Buttons[3]->setEnabled(true);
                return;
            }
            Update_Command_Buttons();
        });
    }

    void receiveDrop()
    {
        command("QOV Orbels Generator 004003", QStringLiteral("Error while adding DragDrop Entries."), [this] {
            page_->activateWindow();
            QCoreApplication::processEvents();
            protocols_->ReceiveDropData();
        });
    }

    void generate()
    {
        command("QOV Orbels Generator 001001", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
            QCoreApplication::processEvents();
            const qov_wheel::WheelSummary s = summary();
            if (s.Status != qov_wheel::WheelStatus::Ready || !s.IntoListAllowed)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Clear_List_Selection();
            const qov_wheel::WheelResult r = qov_wheel::GenerateWheelIntoDatabase(
                protocols_->Working(), wheelPicks(), [this](int64_t done, int64_t total) {
                    Set_Progress(Progress_Percent(done, total));
                    return true;
                });
            list()->Reset_Rows();
            refreshVisual();
            Set_Progress(0);
            QApplication::restoreOverrideCursor();
            if (r.Lines > 0)
                protocols_->Set_Modified(true);
            if (r.Outcome == qov_wheel::WheelOutcome::Refused)
                refuse(r.Message);
            Update_Command_Buttons();
        });
    }

    void generateToFile()
    {
        command("QOV Orbels Generator 001005", QStringLiteral("Error while generating/saving Lotto Combinations to file."),
                [this] {
                    QCoreApplication::processEvents();
                    QFileDialog dialog(nullptr, QStringLiteral("Save to Text File (*.txt)"), QStringLiteral("."),
                                       QStringLiteral("Text File (*.txt)"));
                    dialog.setAcceptMode(QFileDialog::AcceptSave);
                    dialog.setDefaultSuffix(QStringLiteral("txt"));
                    dialog.setOption(QFileDialog::DontUseNativeDialog);
                    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                        return;
                    const std::string name = qov_text::ToPath(dialog.selectedFiles().front());
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    Set_Progress(0);
                    const qov_wheel::WheelResult r = qov_wheel::GenerateWheelToFile(
                        protocols_->Working().Number_Sets, wheelPicks(), name, [this](int64_t done, int64_t total) {
                            Set_Progress(Progress_Percent(done, total));
                            return true;
                        });
                    Set_Progress(0);
                    QApplication::restoreOverrideCursor();
                    if (r.Outcome == qov_wheel::WheelOutcome::Refused)
                        refuse(r.Message);
                    else if (r.Outcome == qov_wheel::WheelOutcome::Failed)
                        throw std::runtime_error("write failed");
                });
    }

    void deleteSelected()
    {
        const int count = list() ? list()->Selected_Count() : 0;
        if (count == 0)
            return;
        command("QOV Orbels Generator 001004",
                count == 1 ? QStringLiteral("Error while deleting Entry.") : QStringLiteral("Error while deleting Entries."),
                [this, count] {
                    const QString question = count == 1
                                                 ? QStringLiteral("Are you Sure you want to delete this Entry?")
                                                 : QStringLiteral("Are you Sure you want to delete all selected Entries?");
                    if (ask(question, QStringLiteral("Confirm Deletion"), qov_userdb::Icon_Question,
                            {Answer_Yes, Answer_No}, {QStringLiteral("&Yes"), QStringLiteral("&No")}) != Answer_Yes)
                        return;
                    std::vector<int32_t> entries = list()->Selected_Entries();
                    list()->Expect_Removal(entries);
                    protocols_->DeleteSelectedEntries(entries);
                    refreshVisual();
                    Update_Command_Buttons();
                });
    }

    void wireCommands()
    {
        qov_userdb::TMainFrame_UDBase_Buttons& b = *page_->Buttons;
        b.Add_DBase_Entry->setToolTip(QStringLiteral("Generate Wheels/Rules"));
        b.Buttons[1]->setToolTip(QStringLiteral("Generate Wheels/Rules"));
        b.Quick_Pick->setToolTip(QStringLiteral("Generate To File"));
        b.Buttons[4]->setToolTip(QStringLiteral("Generate To File"));
        b.Buttons[4]->setMenu(nullptr);
        b.Buttons[4]->setPopupMode(QToolButton::DelayedPopup);
        b.Buttons[2]->setVisible(false);
        b.New_QD5_File->setText(QStringLiteral("New Orbel DBase"));
        b.Load_QD5_DBase->setText(QStringLiteral("Load Orbel DBase"));
        b.Load_QD5_DBase->setToolTip(QStringLiteral("Open Orbel File(s)"));
        b.Buttons[0]->setToolTip(QStringLiteral("Open Orbel File(s)"));
        b.Save_QD5_DBase->setText(QStringLiteral("Save Orbel DBase"));
        b.Save_QD5_DBase_As->setText(QStringLiteral("Save Orbel DBase As"));
        b.MatrixDecoder1->setVisible(false);
        b.StatisticsSummary1->setVisible(false);
        // The separator that stood before the decoder.
        const QList<QAction*> items = b.PopupMenu1->actions();
        for (int i = 0; i + 1 < items.size(); ++i)
            if (items[i]->isSeparator() && items[i + 1] == b.MatrixDecoder1)
                items[i]->setVisible(false);
        b.Inputs = [this] { return Inputs(); };
        b.Reopen_Suitable = [this](const std::string& File) { return protocols_->FileSuitable(File, false); };
        b.On_Add = [this] { generate(); };
        b.On_Quick_Pick = [this] { generateToFile(); };
        b.On_Clear = [this] {
            command("QOV Orbels Generator 001002", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                resetCards();
                Update_Command_Buttons();
            });
        };
        b.On_Delete = [this] { deleteSelected(); };
        b.On_New = [this] {
            command("QOV Orbels Generator 001006", QStringLiteral("Error while creating a new QD5 File."), [this] {
                protocols_->New();
                refreshVisual();
            });
        };
        b.On_Load = [this] {
            command("QOV Orbels Generator 001007", QStringLiteral("Error while opening an QD File."), [this] {
                QCoreApplication::processEvents();
                if (!protocols_->ConfirmSaveIfModified())
                    return;
                Clear_List_Selection();
                if (protocols_->LoadFiles(false, true, false, -1))
                    Update_Command_Buttons();
            });
        };
        b.On_Save = [this] {
            command("QOV Orbels Generator 001008",
                    QStringLiteral("Error while saving QD5 File: ") + qov_text::FromPath(protocols_->Current_File()),
                    [this] { protocols_->Save(); });
        };
        b.On_Save_As = [this] {
            command("QOV Orbels Generator 001009",
                    QStringLiteral("Error while saving QD5 File: ") + qov_text::FromPath(protocols_->Current_File()),
                    [this] { protocols_->SaveFileAs(); });
        };
        b.On_Reopen = [this](int K) {
            command("QOV Orbels Generator 001010", QStringLiteral("Error while opening QD5 File."),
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
        page_->addActions({b.Delete_DBase_Entry, b.New_QD5_File, b.Load_QD5_DBase, b.Save_QD5_DBase});
        page_->Cards->On_Marks_Changed = [this] { Update_Command_Buttons(); };
        page_->Cards->On_Error = [this](const QString& Msg) { report(false, Msg); };
    }

    std::unique_ptr<qov_userdb::TMainFrame_UDBase_Protocols> protocols_;
    qov_kit::Module_Frame* frame_ = nullptr;
    QPointer<TQOV_Orbels_Generator_Page> page_;
    QPointer<qov_wheel::TQOV_Visual_Orbel_Page> visual_;
    QAction* Visualize1_ = nullptr;
    QRect visualGeometry_{70, 70, 600, 280};
    TQOV_User_Lotto_DBase** published_ = nullptr;
};

TQOV_Orbels_Generator_Page::TQOV_Orbels_Generator_Page()
{
    setObjectName(QStringLiteral("TQOV_Orbels_Generator_Page"));
    setWindowTitle(QStringLiteral("Lotto Orbels Generator"));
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
    auto* countLine = new QHBoxLayout();
    countLine->addWidget(label(QStringLiteral("Possible Combinations:"), nullptr));
    Label4 = label(QStringLiteral("0"), "Label4");
    countLine->addWidget(Label4, 1);
    countLine->addWidget(label(QStringLiteral("Gen File Size (*.txt)"), nullptr));
    Label6 = label(QStringLiteral("0 Bytes"), "Label6");
    countLine->addWidget(Label6, 1);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("ProgressBar1"));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->setMaximumHeight(14);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(top, 1);
    layout->addLayout(fileLine);
    layout->addLayout(countLine);
    layout->addWidget(Progress);
}

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Vintrel_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
QOV_MODULE_CAN_CLOSE()
QOV_MODULE_DROPPED_FILES()
