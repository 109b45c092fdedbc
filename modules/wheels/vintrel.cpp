// Vintrel, the wheel generator: the player marks how many numbers he plays in
// each set, and the generator lists every line of that full wheel (positions,
// not numbers) into its entry list or a text file, and saves the list as a
// wheel file (.qvw) for the wheel plug-in. Built from the editor's frames; its
// working database is published in "QOV_Mem_Map_Vintrel".
#include "framework/set_numbers.h"
#include "framework/combinatorics.h"
#include "platform/qov_pending_paint.h"
#include "framework/ui/file_dialog.h"
#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "modules/common/module_exports.h"
#include "platform/qov_dropfiles.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "host/shared/qov_error_report.h"
#include "framework/ui/window_geometry.h"
#include "modules/userdb/udbase_editor.h"
#include "modules/wheels/visual_orbel.h"
#include "modules/wheels/engine/wheel_generator.h"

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

constexpr int kMinHeight = 322;

// Builds the one description the host reads: a plug-in in the "Lotto" group that takes draws and
// entries, keeps its settings in "Vintrel.ini", and names a location tag for each of show, hide,
// save settings and load settings.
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
    // Only the working database cell and the drag-and-drop cell are opened read-write; the three
    // tracking cells are only read.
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

// The string argument is ignored, and every call returns the same function-local static, which is
// built once on first use.
const qov_kit::Module_Description& describe(const std::string&)
{
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

// The open filter also offers .qd4 and .qd3, while saving offers only .qvw. The user file list and
// the current kind name .qvw and .qd5 alone.
qov_userdb::UDBase_File_Kinds fileKinds()
{
    qov_userdb::UDBase_File_Kinds k;
    k.User_Files = {".qvw", ".qd5"};
    k.Current_Kind = ".qvw";
    k.Open_Title = QStringLiteral("Load Orbel File (*.qvw)");
    // The patterns in the last parentheses; the dialog shows what comes before.
    k.Open_Filter = QStringLiteral("Orbel File (*.qvw) (*.qvw);;Q.O.V File (*.qd5) (*.qd5);;QD4 File (*.qd4) (*.qd4);;"
                                   "QD3 File (*.qd3) (*.qd3);;"
                                   "All Files (*.qvw, *.qd5, *.qd4, *.qd3) (*.qvw *.qd5 *.qd4 *.qd3)");
    k.Save_Title = QStringLiteral("Save to Orbel File (*.qvw)");
    k.Save_Filter = QStringLiteral("Orbel File (*.qvw) (*.qvw)");
    k.Default_Suffix = QStringLiteral("qvw");
    k.Location_Tag = "QOV Orbels Generator";
    return k;
}

// Starts from the editor list's own kind and changes only the source cell, the HTML template and
// the HTML location, so the list reads the same working database this module publishes.
QOV_List_Kind listKind()
{
    QOV_List_Kind kind = qov_userdb::TMainFrame_UDBase_List::Editor_Kind();
    kind.Source_Name = qov_cell::QOV_Mem_Map_Vintrel.data();
    kind.Template_Name = QStringLiteral("Vintrel_UDBase_List.html");
    kind.Locations.Html = "QOV Orbels Generator List HTML 001001";
    return kind;
}

class Vintrel_Module;

// The editor page plus the line that shows the wheel's combination count and the size of its text
// listing; the module writes both labels in Update_Command_Buttons and returns their text for the
// HTML tags.
class TQOV_Orbels_Generator_Page : public qov_userdb::TQOV_UDBase_Editor_Page {
public:
    TQOV_Orbels_Generator_Page();

    QLabel* Label4 = nullptr; // possible combinations
    QLabel* Label6 = nullptr; // size of the text listing
};

// Builds on the editor module with this module's location name, the Vintrel memory cell and the
// file kinds above; it replaces the add and quick-pick commands with wheel generation.
class Vintrel_Module : public qov_userdb::UDBase_Editor_Module {
public:
    Vintrel_Module() : UDBase_Editor_Module("QOV Orbels Generator", qov_cell::QOV_Mem_Map_Vintrel, fileKinds()) {}

    // frame_ and page_ are stored before wireCommands, which reads page_->Buttons; calling it
    // first would reach an unset page.
    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        frame_ = &Frame;
        protocols_->Set_Location(&Frame.Location);
        auto window = std::make_unique<TQOV_Orbels_Generator_Page>();
        page_ = window.get();
        wireCommands();
        return window;
    }

    // Builds the entry list with its extra action and hooks, then the visualisation window. The
    // frame takes ownership of that window, and visual_ keeps only a watching pointer to it.
    void Prepare(qov_kit::Module_Frame& Frame) override
    {
        const QOV_List_Module& m = listModule(Frame);
        auto* list =
            createList(listKind(), new qov_userdb::TQOV_UDBase_List_Model(QStringLiteral("                        Orbel File")));
        // "Visualize" before "Export to *.csv".
        Visualize1_ = new QAction(QStringLiteral("Visualize"), list);
        Visualize1_->setObjectName(QStringLiteral("Visualize1"));
        list->PopupMenu1->insertAction(list->Exporttocsv1, Visualize1_);
        QObject::connect(Visualize1_, &QAction::triggered, list, [this] { visualize(); });
        // After the editor's own rules.
        QObject::connect(list, &TQOV_List_Frame::Popup_Opening, list,
                         [this] { Visualize1_->setEnabled(page_->List->Model()->rowCount() > 0); });
        // The earlier tag handler is copied into the new one, so the three wheel tags are answered
        // here and every other tag goes on to it. If there was no earlier handler, they get an
        // empty string.
        auto tags = list->PageProducer1.OnHTMLTag;
        list->PageProducer1.OnHTMLTag = [this, tags](const QOV_Html_Tag& Tag) {
            if (Tag.Is("DBase_Possible_Combos"))
                return qov_list::Html_Text(page()->Label4->text());
            if (Tag.Is("DBase_Gen_FileSize"))
                return qov_list::Html_Text(page()->Label6->text());
            if (Tag.Is("DBase_User_Selects"))
                return qov_list::Html_Text(userSelectsText());
            return tags ? tags(Tag) : QString();
        };
        // The list refreshes the visualisation after "Apply Sort".
        QObject::connect(list->ApplySort1, &QAction::triggered, list, [this] { refreshVisual(); });
        placeList(list);

        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        // The visual page gets the list module and the host lotto. Its lists can ask for entries
        // to be selected in the main list, and they accept drops.
        auto visual = std::make_unique<qov_wheel::TQOV_Visual_Orbel_Page>(m, lotto);
        visual_ = visual.get();
        for (qov_wheel::TMainFrame_Visual_Orbel_List* l : visual_->Lists) {
            QObject::connect(l, &qov_wheel::TMainFrame_Visual_Orbel_List::Highlight_Requested, l,
                             [this](const std::vector<int32_t>& Entries) { highlight(Entries); });
            // A drop onto a visual list while the editor is hidden first shows the editor window
            // and then hands the drop to the editor's own receiver.
            QObject::connect(l, &TQOV_List_Frame::Dropped, l, [this] {
                if (!page_->isVisible() && frame_)
                    frame_->Show_Main_Window();
                receiveDrop();
            });
        }
        Frame.Own_Window(std::move(visual));

        setEnvironment(Frame);
    }

    // The order matters: the working database must exist before the cards are reset and shown, and
    // the buttons are updated afterwards so the labels match the cleared marks. The visual window
    // is only placed here, not shown.
    void Set_Up(qov_kit::Module_Frame& Frame) override
    {
        Frame.Location = "QOV Orbels Generator 004007";
        const TQOV_Lotto* lotto = Frame.Host_Lotto<TQOV_Lotto>();
        createWorkingDatabase(Frame, lotto);
        resetCards();
        showWorkingDatabase(lotto);
        Update_Command_Buttons();
        qov_ui::Place_Frame(*visual_, visualGeometry_);
    }

    // The geometry lives in its own section named after the module's section, e.g. "Vintrel" gives
    // "Vintrel Visual Orbel", and kVisualDefault is passed as the fallback.
    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override
    {
        UDBase_Editor_Module::Load_Settings(Ini, Section);
        const std::string visual = Section + " Visual Orbel";
        visualGeometry_ = qov_ui::Read_Frame(Ini, visual, kVisualDefault);
    }

    // Uses the live window's frame while visual_ still points to it; once the window is gone, it
    // writes back the geometry last loaded.
    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override
    {
        UDBase_Editor_Module::Save_Settings(Ini, Section);
        const std::string visual = Section + " Visual Orbel";
        // Placed at the set up, so read back as placed until it was shown.
        qov_ui::Write_Frame(Ini, visual, visual_ ? qov_ui::Frame_Of(*visual_) : visualGeometry_);
    }

    // ------------------------------------------------------------ views

    void List_Reset() override
    {
        UDBase_Editor_Module::List_Reset();
        refreshVisual();
    }
    // Loading a file keeps the wheel chosen on the cards.
    void Clear_Cards() override {}
    // Generating needs a wheel that can be made, into the list only one that fits it.
    qov_userdb::UDBase_Command_Inputs Inputs() const override
    {
        qov_userdb::UDBase_Command_Inputs in = UDBase_Editor_Module::Inputs();
        // Before Create_Main_Window sets page_, summary() would dereference the cards, so the base
        // inputs are returned unchanged.
        if (!page_)
            return in;
        const qov_wheel::WheelSummary s = summary();
        // Generating to a file needs only a Ready wheel, while adding to the list also needs the
        // summary to allow it into the list.
        const bool ready = s.Status == qov_wheel::WheelStatus::Ready;
        in.Add_Allowed = ready && s.IntoListAllowed;
        in.Quick_Pick_Ready = ready;
        return in;
    }
    // Fills the two count labels from the current wheel summary, marking too large or warned
    // values in bold red.
    void Update_Command_Buttons() override
    {
        if (!page_)
            return;
        page_->Buttons->UpdateCommandButtons();
        const qov_wheel::WheelSummary s = summary();
        // Both labels are first set back to a plain font and no style, so a warning from an
        // earlier wheel does not stay on a wheel that is now fine.
        QFont plain = page()->Label4->font();
        plain.setBold(false);
        for (QLabel* l : {page()->Label4, page()->Label6}) {
            l->setFont(plain);
            l->setStyleSheet(QString());
        }
        // With incomplete cards or no combination count, Label4 shows the too-large message when
        // that is the status and "0" otherwise, and the size shows "0 Bytes".
        if (s.Status == qov_wheel::WheelStatus::Incomplete || !s.Possible_Combinations) {
            page()->Label4->setText(s.Status == qov_wheel::WheelStatus::TooLarge
                                       ? QString::fromLatin1(qov_wheel::kWheelTooLargeMessage)
                                       : QStringLiteral("0"));
            page()->Label6->setText(QStringLiteral("0 Bytes"));
            if (s.Status == qov_wheel::WheelStatus::TooLarge)
                warn(page()->Label4);
            return;
        }
        page()->Label4->setText(qov_text::Grouped_Number(*s.Possible_Combinations));
        page()->Label6->setText(s.FileBytes ? qov_text::File_Size_Text(*s.FileBytes)
                                           : QStringLiteral("0 Bytes"));
        // TooLarge forces both warnings even when the summary's own warning flags are off.
        if (s.CountWarning || s.Status == qov_wheel::WheelStatus::TooLarge)
            warn(page()->Label4);
        if (s.SizeWarning || s.Status == qov_wheel::WheelStatus::TooLarge)
            warn(page()->Label6);
    }

private:
    // page_ always holds the TQOV_Orbels_Generator_Page made in Create_Main_Window, which is why
    // the static_cast holds.
    TQOV_Orbels_Generator_Page* page() const { return static_cast<TQOV_Orbels_Generator_Page*>(page_.data()); }

    // Marks a label bold and red. Update_Command_Buttons undoes this before each new fill.
    static void warn(QLabel* Label)
    {
        QFont bold = Label->font();
        bold.setBold(true);
        Label->setFont(bold);
        Label->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    }

    // Wheel_Picks: the place of the number marked on each set's card (0 when
    // none). The n-th number of a set marks a wheel of n whatever the set's
    // lowest number, so no wheel names a position beyond its set.
    std::vector<int32_t> wheelPicks() const
    {
        std::vector<int32_t> picks;
        const qov_userdb::Card_Marks& marks = page_->Cards->Marks();
        const auto& sets = protocols_->Working().Number_Sets;
        // Gives one pick per card set. A set with no mark, or with no matching number set,
        // contributes 0, so the vector keeps one entry per card set.
        for (int32_t s = 0; s < marks.Set_Count(); ++s) {
            const std::vector<uint8_t> marked = marks.Marked_Numbers(s);
            if (marked.empty() || !sets.InRange(s)) {
                picks.push_back(0);
                continue;
            }
            // resetCards limits each set to one mark, so the front number is the only one. For a
            // set running 5, 6, 7, …, marking 7, its third number, gives a pick of 3.
            picks.push_back(qov_numbers::NumbersOf(sets[s]).Place(marked.front()));
        }
        return picks;
    }

    // A default-built summary stands for "nothing to generate" while any card is incomplete or the
    // working database has no number sets.
    qov_wheel::WheelSummary summary() const
    {
        if (!page_->Cards->CardsComplete() || protocols_->Working().Number_Sets.Length() == 0)
            return {};
        return qov_wheel::SummariseWheel(protocols_->Working().Number_Sets, wheelPicks());
    }

    // Joins each pick with its set's title. Picks 3 and 2 for sets titled A and B give "3 A + 2
    // B", which is the text of the DBase_User_Selects tag.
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
        // All marks are cleared first, and then every set is limited to a single mark.
        qov_userdb::Card_Marks& marks = page_->Cards->Marks();
        marks.Reset();
        for (int32_t s = 0; s < marks.Set_Count(); ++s)
            marks.Set_Pick_Limit(s, 1);
        page_->Cards->Repaint_Cards();
    }

    // Shows the message as an error box whose only answer is OK.
    void refuse(const std::string& Msg)
    {
        ask(QString::fromStdString(Msg), QStringLiteral("Error"), qov_userdb::Icon_Error, {qov_userdb::Answer_OK},
            {QStringLiteral("&OK")});
    }

    // A hidden or destroyed visual window is skipped; visualize() refreshes it when it is shown
    // again.
    void refreshVisual()
    {
        if (visual_ && visual_->isVisible())
            visual_->Refresh(&protocols_->Working());
    }

    // A visible window is only brought to the front. Otherwise it is placed from the stored
    // geometry, shown, and then refreshed, since refreshVisual skips a hidden window.
    void visualize()
    {
        if (visual_->isVisible()) {
            visual_->activateWindow();
            visual_->raise();
            return;
        }
        qov_ui::Place_Frame(*visual_, visualGeometry_);
        visual_->show();
        visual_->Refresh(&protocols_->Working());
    }

    // Selects in the main list the entries that a visual list asks for. An error is reported under
    // the given location and message.
    void highlight(const std::vector<int32_t>& Entries)
    {
        command("QOV Orbels Visualization List 010013", QStringLiteral("Error Highlighting Entries."), [&] {
            qov_userdb::TMainFrame_UDBase_List* l = list();
            l->Select_Entries(Entries);
        });
    }

    void selectionChanged() override
    {
        // Does nothing before the page exists or while the frame may close, so the labels are not
        // rebuilt during shutdown.
        if (!page_ || (frame_ && frame_->May_Close()))
            return;
        command("QOV Orbels Generator 008010", QStringLiteral("Error while Displaying your Lotto Numbers."),
                [this] { Update_Command_Buttons(); });
    }

    // Adds the whole wheel to the working database. The summary is checked again because the
    // button may have been enabled for an earlier state of the cards.
    void generate()
    {
        command("QOV Orbels Generator 001001", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
            qov_platform::Paint_Pending();
            const qov_wheel::WheelSummary s = summary();
            if (s.Status != qov_wheel::WheelStatus::Ready || !s.IntoListAllowed)
                return;
            QOV_Busy_Cursor busy;
            // The selection is cleared before rows are added, and the list is reset after
            // generation so it shows the new rows.
            Clear_List_Selection();
            const qov_wheel::WheelResult r = qov_wheel::GenerateWheelIntoDatabase(
                protocols_->Working(), wheelPicks(), progressBar());
            list()->Reset_Rows();
            refreshVisual();
            Set_Progress(0);
            // The busy cursor is released before any message box, so the box does not appear under
            // a busy cursor.
            busy.Release();
            // The database is marked modified whenever at least one line was written, whatever the
            // outcome.
            if (r.Lines > 0)
                protocols_->Set_Modified(true);
            if (r.Outcome == qov_wheel::WheelOutcome::Refused)
                refuse(r.Message);
            Update_Command_Buttons();
        });
    }

    // Asks for a .txt name and writes the wheel's lines there without touching the database. A
    // cancelled dialog or an empty selection ends the command quietly.
    void generateToFile()
    {
        const QString failure = QStringLiteral("Error while generating/saving Lotto Combinations to file.");
        command("QOV Orbels Generator 001005", failure,
                [this, &failure] {
                    qov_platform::Paint_Pending();
                    QFileDialog dialog(page_, QStringLiteral("Save to Text File (*.txt)"), QStringLiteral("."),
                                       QStringLiteral("Text File (*.txt)"));
                    dialog.setAcceptMode(QFileDialog::AcceptSave);
                    dialog.setDefaultSuffix(QStringLiteral("txt"));
                    qov_ui::Prepare_File_Dialog(dialog);
                    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                        return;
                    const std::string name = qov_text::ToPath(dialog.selectedFiles().front());
                    QOV_Busy_Cursor busy;
                    Set_Progress(0);
                    const qov_wheel::WheelResult r = qov_wheel::GenerateWheelToFile(
                        protocols_->Working().Number_Sets, wheelPicks(), name, progressBar());
                    Set_Progress(0);
                    busy.Release();
                    // A refused wheel gets the generator's own message, while a failed write is
                    // reported with the failure text plus its reason.
                    if (r.Outcome == qov_wheel::WheelOutcome::Refused)
                        refuse(r.Message);
                    else if (r.Outcome == qov_wheel::WheelOutcome::Failed)
                        report(false, qov_text::With_Reason(failure, r.Reason));
                });
    }

    // Renames the editor's file buttons for wheel files, hides the statistics entry and the
    // separator before the decoder, and routes the editor's add and quick-pick signals to the two
    // generators.
    void wireCommands()
    {
        qov_userdb::TMainFrame_UDBase_Buttons& b = *page_->Buttons;
        using Cmd = qov_userdb::TMainFrame_UDBase_Buttons;
        useGeneratorCommands(QStringLiteral("Generate Wheels/Rules"), QStringLiteral("Generate To File"));
        b.New_QD5_File->setText(QStringLiteral("New Orbel DBase"));
        b.Load_QD5_DBase->setText(QStringLiteral("Load Orbel DBase"));
        b.Load_QD5_DBase->setToolTip(QStringLiteral("Open Orbel File(s)"));
        b.Buttons[0]->setToolTip(QStringLiteral("Open Orbel File(s)"));
        b.Save_QD5_DBase->setText(QStringLiteral("Save Orbel DBase"));
        b.Save_QD5_DBase_As->setText(QStringLiteral("Save Orbel DBase As"));
        b.StatisticsSummary1->setVisible(false);
        // The separator that stood before the decoder.
        const QList<QAction*> items = b.PopupMenu1->actions();
        // The bound stops one short of the end so items[i + 1] always exists. Only the separator
        // directly before MatrixDecoder1 is hidden.
        for (int i = 0; i + 1 < items.size(); ++i)
            if (items[i]->isSeparator() && items[i + 1] == b.MatrixDecoder1)
                items[i]->setVisible(false);
        wireFileCommands(false);
        QObject::connect(&b, &Cmd::Add_Requested, &b, [this] { generate(); });
        QObject::connect(&b, &Cmd::Quick_Pick_Requested, &b, [this] { generateToFile(); });
        // Clearing resets only the cards, not the list, and then refreshes the counts.
        QObject::connect(&b, &Cmd::Clear_Requested, &b, [this] {
            command("QOV Orbels Generator 001002", QStringLiteral("Error while adding your Lotto Numbers."), [this] {
                resetCards();
                Update_Command_Buttons();
            });
        });
        QObject::connect(&b, &Cmd::Delete_Requested, &b, [this] {
            // After the base deletes the selected entries, the visual window and the labels are
            // brought up to date.
            deleteSelected([this] {
                refreshVisual();
                Update_Command_Buttons();
            });
        });
        QObject::connect(&b, &Cmd::New_Requested, &b, [this] {
            command("QOV Orbels Generator 001006", QStringLiteral("Error while creating a new QD5 File."), [this] {
                // A new, empty database leaves the visual window showing old lines unless it is
                // refreshed.
                protocols_->New();
                refreshVisual();
            });
        });
        QObject::connect(&b, &Cmd::Load_Requested, &b, [this] {
            command("QOV Orbels Generator 001007", QStringLiteral("Error while opening an QD File."), [this] {
                qov_platform::Paint_Pending();
                // If the user cancels the save prompt, the current database stays and nothing is
                // loaded.
                if (!protocols_->ConfirmSaveIfModified())
                    return;
                Clear_List_Selection();
                // The buttons are updated only when loading succeeds.
                if (protocols_->LoadFiles(false, true, false, -1))
                    Update_Command_Buttons();
            });
        });
    }

    // A watching pointer, because the frame owns the window; it turns null once that window is
    // deleted.
    QPointer<qov_wheel::TQOV_Visual_Orbel_Page> visual_;
    QAction* Visualize1_ = nullptr;
    // Used when the settings hold no geometry for the visual window, and as its geometry until
    // settings are loaded.
    static constexpr qov_ui::Frame_Geometry kVisualDefault{70, 70, 280, 600};
    qov_ui::Frame_Geometry visualGeometry_ = kVisualDefault;
};

// Build_Frames must run before the layout, which places its Frames_Line and File_Line. The frames
// line gets stretch 1 and takes the spare height, and each value label gets stretch 1 to take the
// width beside its caption.
TQOV_Orbels_Generator_Page::TQOV_Orbels_Generator_Page()
    : TQOV_UDBase_Editor_Page({"TQOV_Orbels_Generator_Page", QStringLiteral("Lotto Orbels Generator"), kMinHeight})
{
    Build_Frames();
    auto* countLine = new QHBoxLayout();
    countLine->addWidget(Caption(QStringLiteral("Possible Combinations:"), nullptr));
    Label4 = Caption(QStringLiteral("0"), "Label4");
    countLine->addWidget(Label4, 1);
    countLine->addWidget(Caption(QStringLiteral("Gen File Size (*.txt)"), nullptr));
    Label6 = Caption(QStringLiteral("0 Bytes"), "Label6");
    countLine->addWidget(Label6, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(Frames_Line, 1);
    layout->addLayout(File_Line);
    layout->addLayout(countLine);
    layout->addWidget(Progress);
}

// Factory handed to QOV_MODULE together with describe; each call makes a new module.
std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Vintrel_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
QOV_MODULE_CAN_CLOSE()
QOV_MODULE_DROPPED_FILES()
