/*
 * Gives the user-database editor and the wheel modules a shared main-window page and module base.
 * The page makes the tool bar, the cards in a non-resizing scroll area, a splitter that receives
 * the list later through Place_List, the file line and the progress bar, and it keeps the cards'
 * splitter width across hide, show and the settings file. The module owns
 * TMainFrame_UDBase_Protocols and forwards its view notifications to the list and page, each
 * guarded for a page or list not yet made. Order matters: listModule before createList (which
 * passes listModule_), createWorkingDatabase and placeList before showWorkingDatabase (which uses
 * the cards and page_->List). Commands run through command(), which sets the frame's location code
 * and reports any exception with the command's text.
 */
#include "modules/userdb/udbase_editor.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "modules/common/list_module.h"
#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "platform/qov_dropfiles.h"
#include "framework/ui/qt_text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>

namespace qov_userdb {

// ------------------------------------------------------------------ the page

TQOV_UDBase_Editor_Page::TQOV_UDBase_Editor_Page(const UDBase_Page_Shape& Page_Shape) : Shape(Page_Shape)
{
    setObjectName(QString::fromLatin1(Shape.Object_Name));
    setWindowTitle(Shape.Title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(675, Shape.Min_Height);
}

void TQOV_UDBase_Editor_Page::Build_Frames()
{
    Buttons = new TMainFrame_UDBase_Buttons(this);
    // Created without a parent; setWidget on the scroll area then takes it over.
    Cards = new TMainFrame_UDBase_Selections();
    Cards->setObjectName(QStringLiteral("TMainFrame_UDBase_Selections"));
    Card_Area = new QScrollArea();
    Card_Area->setObjectName(QStringLiteral("Card_Area"));
    Card_Area->setWidget(Cards);
    // The scroll area keeps the cards at their own size and scrolls when they do not fit.
    Card_Area->setWidgetResizable(false);
    Card_Area->setFrameShape(QFrame::NoFrame);
    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("Splitter1"));
    Splitter->addWidget(Card_Area);
    // Neither the cards nor the list can be dragged to nothing.
    Splitter->setChildrenCollapsible(false);

    Frames_Line = new QHBoxLayout();
    Frames_Line->setContentsMargins(0, 0, 0, 0);
    Frames_Line->setSpacing(2);
    Frames_Line->addWidget(Buttons);
    // The splitter takes the extra width; the tool bar keeps its own.
    Frames_Line->addWidget(Splitter, 1);

    File_Line = new QHBoxLayout();
    File_Line->addWidget(Caption(QStringLiteral("File: "), nullptr));
    File_Label = Caption(QStringLiteral("---"), "File_Label");
    File_Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    File_Line->addWidget(File_Label, 1);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("ProgressBar1"));
    // The range matches the 0..100 that Set_Progress clamps to.
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->setMaximumHeight(14);
}

QLabel* TQOV_UDBase_Editor_Page::Caption(const QString& Text, const char* Name)
{
    auto* l = new QLabel(Text, this);
    // File names and set titles are the user's text.
    l->setTextFormat(Qt::PlainText);
    if (Name)
        l->setObjectName(QString::fromLatin1(Name));
    return l;
}

void TQOV_UDBase_Editor_Page::Place_List(TMainFrame_UDBase_List* List_Frame)
{
    List = List_Frame;
    Splitter->addWidget(List);
    // When the window is resized, the list grows or shrinks and the card pane keeps its width.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
}

void TQOV_UDBase_Editor_Page::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // This only applies once the list has been placed as the second pane.
    if (Splitter->count() == 2) {
        // Every show has the cards whole (a 10-column card beside a second
        // one as well), as far as the list keeps its own least width; a
        // narrower stored width is a cut the user did not choose.
        const int fit = Cards->sizeHint().width() + Card_Area->verticalScrollBar()->sizeHint().width();
        const int room = Splitter->width() - Splitter->handleWidth() - Splitter->widget(1)->minimumSizeHint().width();
        // The stored width, or the default when it is -1, is raised to what the cards need, capped
        // by the space left for the list. Example: a splitter of 800, a handle of 5 and a list
        // minimum of 300 leave room 495. Cards of 387 plus a 15-pixel scroll bar fit in 402, so a
        // stored 150 becomes 402 while a stored 500 stays 500.
        Selection_Width = std::max(Selection_Width < 0 ? Default_Selection_Width : Selection_Width, std::min(fit, room));
        // The list gets the rest, never less than 1.
        Splitter->setSizes({Selection_Width, std::max(1, Splitter->width() - Selection_Width)});
    }
    if (Shape.Process_On_Show)
        qov_platform::Paint_Pending();
}

void TQOV_UDBase_Editor_Page::hideEvent(QHideEvent* Event)
{
    if (!Splitter->sizes().isEmpty())
        Selection_Width = std::max(Shape.Min_Selection_Width, Splitter->sizes().front());
    QWidget::hideEvent(Event);
}

// ---------------------------------------------------------------- the module

UDBase_Editor_Module::UDBase_Editor_Module(std::string Tag, std::string_view Cell, UDBase_File_Kinds Kinds)
    : tag_(std::move(Tag)), cell_(Cell)
{
    UDBase_Dialogs dialogs;
    // The protocols reach dialogs and error reports only through the module's ask and report,
    // which use the frame when one is set.
    dialogs.Message_Page = [this](const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results,
                                  const QStringList& Texts) { return ask(Msg, Caption, Icon, Results, Texts); };
    dialogs.Report_Error = [this](bool Fatal, const QString& Msg) { report(Fatal, Msg); };
    protocols_ = std::make_unique<TMainFrame_UDBase_Protocols>(*this, std::move(dialogs), std::move(Kinds));
}

void UDBase_Editor_Module::Add_Handlers(qov_kit::Module_Frame&, qov_platform::MessageDispatcher& Dispatcher)
{
    // A WM_DROP_DATA message runs the same drop path as the list's Dropped signal, and the handler
    // answers 1.
    Dispatcher.On(WM_DROP_DATA, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
        receiveDrop();
        return 1;
    });
}

void UDBase_Editor_Module::Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section)
{
    if (page_) {
        if (!Ini.ValueExists(Section, "SelectionWidth")) {
            // A missing key gives -1, so Save_Settings writes nothing until the window has been
            // shown and hidden.
            page_->Selection_Width = -1;
        } else {
            const int stored = Ini.ReadInteger(Section, "SelectionWidth", TQOV_UDBase_Editor_Page::Default_Selection_Width);
            // With Floor_Stored_Width, a stored 5 becomes Min_Selection_Width; without it, 5 is
            // kept and showEvent later widens it as needed.
            page_->Selection_Width =
                page_->Shape.Floor_Stored_Width ? std::max(page_->Shape.Min_Selection_Width, stored) : stored;
        }
    }
    // The reopen list loads even when there is no page yet.
    protocols_->Reopen().Load(Ini, Section);
}

void UDBase_Editor_Module::Save_Settings(qov_platform::IniFile& Ini, const std::string& Section)
{
    if (page_ && page_->Selection_Width >= 0) // never shown: nothing to keep
        Ini.WriteInteger(Section, "SelectionWidth", page_->Selection_Width);
    protocols_->Reopen().Save(Ini, Section);
}

void UDBase_Editor_Module::Closing(qov_kit::Module_Frame&)
{
    // The selection is cleared before the published pointer is withdrawn.
    Clear_List_Selection();
    withdrawPublished();
}

void UDBase_Editor_Module::Dropped_Files(const qov_platform::MessageRecord& Message)
{
    // The body runs inside command before it returns, so capturing Message by reference is enough.
    command(code("004006"), QStringLiteral("Error while adding Entries from File Manager."),
            [&] { protocols_->DropFilesFromShell(Message); });
}

bool UDBase_Editor_Module::Can_Close()
{
    // With no list, or a list without rows, the window closes without asking the protocols.
    if (!list() || list()->Model()->rowCount() == 0)
        return true;
    return protocols_->Can_Close();
}

void UDBase_Editor_Module::List_Reset()
{
    if (list())
        list()->Reset_Rows();
}

void UDBase_Editor_Module::Entry_Added(int32_t Entry)
{
    if (list())
        list()->AddEntryRow(Entry);
}

void UDBase_Editor_Module::Entries_Added(const std::vector<int32_t>& Entries)
{
    if (list() && !Entries.empty())
        list()->AddEntryRows(Entries);
}

void UDBase_Editor_Module::Entry_Updated(int32_t Entry)
{
    if (list())
        list()->UpdateEntryRow(Entry);
}

void UDBase_Editor_Module::Labels_Changed()
{
    if (list())
        list()->Labels_Changed();
}

void UDBase_Editor_Module::Clear_List_Selection()
{
    if (list())
        list()->ClearListSelection();
}

void UDBase_Editor_Module::Clear_Cards()
{
    if (page_)
        page_->Cards->ClearCards();
}

void UDBase_Editor_Module::Update_Command_Buttons()
{
    if (page_)
        page_->Buttons->UpdateCommandButtons();
}

void UDBase_Editor_Module::Show_File_Label(const QString& Text)
{
    if (page_)
        page_->File_Label->setText(Text);
}

void UDBase_Editor_Module::Set_Progress(int Percent)
{
    if (page_)
        page_->Progress->setValue(std::clamp(Percent, 0, 100));
}

void UDBase_Editor_Module::Reopen_List_Changed()
{
    if (page_)
        page_->Buttons->RefreshReopenMenu(protocols_->Reopen());
}

void UDBase_Editor_Module::Show_Main_Window()
{
    // The frame's main window is only brought up while this page is hidden.
    if (page_ && !page_->isVisible() && frame_)
        frame_->Show_Main_Window();
}

void UDBase_Editor_Module::Take_Focus()
{
    if (list())
        list()->Focus_List();
}

void UDBase_Editor_Module::Process_Pending()
{
    qov_platform::Paint_Pending();
}

UDBase_Command_Inputs UDBase_Editor_Module::Inputs() const
{
    UDBase_Command_Inputs in;
    // Without a page, every input keeps its default value.
    if (!page_)
        return in;
    in.Cards_Complete = page_->Cards->CardsComplete();
    in.Selected_Rows = list() ? list()->Selected_Count() : 0;
    in.List_Rows = list() ? list()->Model()->rowCount() : 0;
    in.Current_File = !protocols_->Current_File().empty();
    in.Modified = protocols_->Modified();
    in.Template_Exists = list() && list()->Template_Exists();
    in.Reopen_Filled = protocols_->Reopen().Filled();
    in.Quick_Pick_Running = quickPickRunning_;
    return in;
}

const TQOV_Lotto* UDBase_Editor_Module::hostLotto() const
{
    return frame_ ? frame_->Host_Lotto<TQOV_Lotto>() : nullptr;
}

int UDBase_Editor_Module::ask(const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results,
                              const QStringList& Texts)
{
    // Without a frame message page, a local TQOV_Message_Page asks instead.
    if (frame_ && frame_->Message_Page())
        return frame_->Message_Page()->ShowPage(Msg, Caption, Icon, Results, Texts);
    TQOV_Message_Page page;
    return page.ShowPage(Msg, Caption, Icon, Results, Texts);
}

void UDBase_Editor_Module::report(bool Fatal, const QString& Msg)
{
    // Without a frame, the report goes nowhere.
    if (frame_)
        frame_->Report_Error(Fatal, Msg);
}

UDBase_Editor_Module::Quick_Pick_Run::Quick_Pick_Run(UDBase_Editor_Module& Module) : module_(Module)
{
    // Setting the flag and refreshing the buttons in the constructor, and undoing both in the
    // destructor, keeps Quick Pick off for exactly the scope of one run.
    module_.quickPickRunning_ = true;
    module_.Update_Command_Buttons();
}

UDBase_Editor_Module::Quick_Pick_Run::~Quick_Pick_Run()
{
    module_.quickPickRunning_ = false;
    module_.Update_Command_Buttons();
}

void UDBase_Editor_Module::failed(const QString& Failure)
{
    report(false, Failure);
}

void UDBase_Editor_Module::receiveDrop()
{
    command(code("004003"), QStringLiteral("Error while adding DragDrop Entries."), [this] {
        // The window is activated and pending events run before the dropped data is read.
        page_->activateWindow();
        qov_platform::Paint_Pending();
        protocols_->ReceiveDropData();
    });
}

const QOV_List_Module& UDBase_Editor_Module::listModule(qov_kit::Module_Frame& Frame)
{
    // The result is kept in a member because createList hands the lists a reference to
    // listModule_.
    listModule_ = qov_kit::Make_List_Module(Frame, page_);
    return listModule_;
}

TMainFrame_UDBase_List* UDBase_Editor_Module::createList(const QOV_List_Kind& Kind, TQOV_UDBase_List_Model* Model)
{
    auto* list = new TMainFrame_UDBase_List(listModule_, Kind, Model);
    // These callbacks read protocols_ when called, so they follow the current file and working
    // database.
    list->Has_Current_File = [this] { return !protocols_->Current_File().empty(); };
    list->Writable_Database = [this] { return &protocols_->Working(); };
    // With the list as context object, both connections end when the list is destroyed.
    QObject::connect(list, &TMainFrame_UDBase_List::Selection_Changed, list, [this] { selectionChanged(); });
    QObject::connect(list, &TQOV_List_Frame::Dropped, list, [this] { receiveDrop(); });
    return list;
}

void UDBase_Editor_Module::placeList(TMainFrame_UDBase_List* List)
{
    page_->Place_List(List);
    // Files from the desktop arrive through the host as WM_DROPFILES.
    List->Accept_Dropped_Files();
}

void UDBase_Editor_Module::setEnvironment(qov_kit::Module_Frame& Frame)
{
    UDBase_Environment env;
    // Without the drag-and-drop cell, the environment keeps its default drag-drop fields.
    if (const qov_platform::SharedCell* cell = Frame.Cell(qov_cell::Track_DragDrop)) {
        env.Drag_Drop = cell->As<DragDrop_Framework>();
        env.Drag_Drop_Size = cell->Size();
    }
    env.App_Window = qov_platform::ApplicationWindow();
    protocols_->Set_Environment(env);
}

void UDBase_Editor_Module::createWorkingDatabase(qov_kit::Module_Frame& Frame, const TQOV_Lotto* Lotto)
{
    // The cell's slot is taken first because CreateWorkingDatabase receives it; the cards are then
    // built from the new working database.
    published_ = Frame.Write<TQOV_User_Lotto_DBase*>(cell_);
    protocols_->CreateWorkingDatabase(Lotto, published_);
    page_->Cards->BuildCards(protocols_->Working());
}

void UDBase_Editor_Module::showWorkingDatabase(const TQOV_Lotto* Lotto)
{
    // adjustSize sets the cards to the sizeHint that BuildCards computed.
    page_->Cards->adjustSize(); // the scroll area shows the cards at their own size
    page_->List->UDBase_Model()->Set_Database(&protocols_->Working(), Lotto);
    page_->List->BuildColumns();
    page_->Buttons->RefreshReopenMenu(protocols_->Reopen());
}

void UDBase_Editor_Module::withdrawPublished()
{
    // The frame has closed the cells by now; when no one else holds ours it
    // goes again at once.
    published_ = nullptr;
    // The cell is opened again by name with pointer size, and its slot is nulled only if the open
    // succeeds.
    qov_platform::SharedCell cell;
    if (cell.Open(cell_, sizeof(void*)))
        if (auto** slot = cell.As<TQOV_User_Lotto_DBase*>())
            *slot = nullptr;
}

void UDBase_Editor_Module::deleteSelected(const std::function<void()>& After)
{
    const int count = list() ? list()->Selected_Count() : 0;
    // With nothing selected, no question is asked and no location code is set.
    if (count == 0)
        return;
    command(code("001004"),
            count == 1 ? QStringLiteral("Error while deleting Entry.") : QStringLiteral("Error while deleting Entries."),
            [this, count, &After] {
                const QString question = count == 1
                                             ? QStringLiteral("Are you Sure you want to delete this Entry?")
                                             : QStringLiteral("Are you Sure you want to delete all selected Entries?");
                // Any answer other than Yes, including closing the message, cancels the deletion.
                if (ask(question, QStringLiteral("Confirm Deletion"), Icon_Question, {Answer_Yes, Answer_No},
                        {QStringLiteral("&Yes"), QStringLiteral("&No")}) != Answer_Yes)
                    return;
                std::vector<int32_t> entries = list()->Selected_Entries();
                // The list is told which entries go before the protocols delete them.
                list()->Expect_Removal(entries);
                protocols_->DeleteSelectedEntries(entries);
                if (After)
                    After();
            });
}

void UDBase_Editor_Module::wireFileCommands(bool Settle_Before_Save)
{
    TMainFrame_UDBase_Buttons& b = *page_->Buttons;
    b.Set_Inputs([this] { return Inputs(); });
    b.Set_Reopen_Rule([this](const std::string& File) { return protocols_->FileSuitable(File, false); });
    b.Set_Reopen_Read_Rule([this](const std::string& File) { return protocols_->FileReadable(File); });
    // This builds one handler per save step from a pointer to a member function. The failure text
    // is built at click time, so it names the file current then.
    const auto save = [this, Settle_Before_Save](const char* Number, bool (TMainFrame_UDBase_Protocols::*Step)()) {
        return [this, Settle_Before_Save, Number, Step] {
            command(code(Number),
                    QStringLiteral("Error while saving QD5 File: ") + qov_text::FromPath(protocols_->Current_File()),
                    [this, Settle_Before_Save, Step] {
                        // Pending events run before the step when Settle_Before_Save is set.
                        if (Settle_Before_Save)
                            qov_platform::Paint_Pending();
                        ((*protocols_).*Step)();
                    });
        };
    };
    QObject::connect(&b, &TMainFrame_UDBase_Buttons::Save_Requested, &b,
                     save("001008", &TMainFrame_UDBase_Protocols::Save));
    QObject::connect(&b, &TMainFrame_UDBase_Buttons::Save_As_Requested, &b,
                     save("001009", &TMainFrame_UDBase_Protocols::SaveFileAs));
    QObject::connect(&b, &TMainFrame_UDBase_Buttons::Reopen_Requested, &b, [this](int K) {
        command(code("001010"), QStringLiteral("Error while opening QD5 File."), [this, K] { protocols_->ReopenFile(K); });
    });
    QObject::connect(&b, &TMainFrame_UDBase_Buttons::Save_Html_Requested, &b, [this] {
        if (list())
            list()->SavetoHTMLFile2Click();
    });
    QObject::connect(&b, &TMainFrame_UDBase_Buttons::Export_Csv_Requested, &b, [this] {
        if (list())
            list()->Exporttocsv1Click();
    });
    // Adding the actions to the page makes their shortcuts work anywhere in the window.
    page_->addActions({b.Delete_DBase_Entry, b.New_QD5_File, b.Load_QD5_DBase, b.Save_QD5_DBase});
    // Each mark change re-evaluates the command buttons through Inputs; marking failures are
    // reported as not fatal.
    QObject::connect(page_->Cards, &TMainFrame_UDBase_Selections::Marks_Changed, page_->Cards,
                     [this] { Update_Command_Buttons(); });
    QObject::connect(page_->Cards, &TMainFrame_UDBase_Selections::Marking_Failed, page_->Cards,
                     [this](const QString& Msg) { report(false, Msg); });
}

void UDBase_Editor_Module::useGeneratorCommands(const QString& Generate, const QString& Second)
{
    TMainFrame_UDBase_Buttons& b = *page_->Buttons;
    b.Add_DBase_Entry->setToolTip(Generate);
    // Buttons[1] and Buttons[4] get the same tooltips as the two generating commands.
    b.Buttons[1]->setToolTip(Generate);
    b.Quick_Pick->setToolTip(Second);
    b.Buttons[4]->setToolTip(Second);
    // Removing the menu leaves button 4 a plain button that still waits for a delayed popup.
    b.Buttons[4]->setMenu(nullptr);
    b.Buttons[4]->setPopupMode(QToolButton::DelayedPopup);
    b.Buttons[2]->setVisible(false);
    b.MatrixDecoder1->setVisible(false);
}

std::function<bool(int64_t, int64_t)> UDBase_Editor_Module::progressBar()
{
    // Progress_Percent turns Done of Total into the bar's percent, and returning true always lets
    // the generator go on.
    return [this](int64_t Done, int64_t Total) {
        Set_Progress(Progress_Percent(Done, Total));
        return true;
    };
}

void UDBase_Editor_Module::showWindow(QWidget* Window)
{
    // A null window is ignored.
    if (!Window)
        return;
    Window->show();
    Window->raise();
    Window->activateWindow();
}

} // namespace qov_userdb
