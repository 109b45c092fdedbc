// What the editor and the two wheel modules build their main window and
// module from: the page with the command tool bar, the number cards and the
// entry list side by side, the file line and the progress bar; and the module
// side that owns the working database, publishes it in its cell and forwards
// the protocols' notifications to the list and the page.
#pragma once

#include "modules/common/module_kit.h"
#include "modules/userdb/udbase_buttons.h"
#include "modules/userdb/udbase_cards.h"
#include "modules/userdb/udbase_list.h"
#include "modules/userdb/udbase_protocols.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSplitter;

namespace qov_userdb {

// How one module's main window differs from the others'.
struct UDBase_Page_Shape {
    const char* Object_Name = "";
    QString Title;
    int Min_Height = 0;
    // The narrowest card width a hidden window keeps.
    int Min_Selection_Width = 20;
    // Whether a stored card width is held to Min_Selection_Width as well.
    bool Floor_Stored_Width = false;
    // Whether showing the window lets the pending events run.
    bool Process_On_Show = false;
};

class TQOV_UDBase_Editor_Page : public QWidget {
public:
    static constexpr int Default_Selection_Width = 150;

    explicit TQOV_UDBase_Editor_Page(const UDBase_Page_Shape& Shape);

    TMainFrame_UDBase_Buttons* Buttons = nullptr;
    TMainFrame_UDBase_Selections* Cards = nullptr;
    TMainFrame_UDBase_List* List = nullptr; // made once the cells are open
    QScrollArea* Card_Area = nullptr;
    QSplitter* Splitter = nullptr;
    QLabel* File_Label = nullptr;
    QProgressBar* Progress = nullptr;

    // The cards' width in the splitter; -1 until first shown without a
    // stored width, when the cards get the room they need.
    int Selection_Width = Default_Selection_Width;
    const UDBase_Page_Shape Shape;

    void Place_List(TMainFrame_UDBase_List* List_Frame);

protected:
    // Makes the frames, the line "File: ---" and the progress bar; the
    // subclass lays them out.
    void Build_Frames();
    QLabel* Caption(const QString& Text, const char* Name);

    QHBoxLayout* Frames_Line = nullptr; // tool bar and splitter
    QHBoxLayout* File_Line = nullptr;

    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
};

class UDBase_Editor_Module : public qov_kit::Module, public UDBase_Views {
public:
    // Tag: the first words of the module's location codes. Cell: where the
    // working database is published.
    UDBase_Editor_Module(std::string Tag, std::string_view Cell, UDBase_File_Kinds Kinds = {});

    void Add_Handlers(qov_kit::Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) override;
    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override;
    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override;
    void Closing(qov_kit::Module_Frame& Frame) override;
    void Dropped_Files(const qov_platform::MessageRecord& Message) override;
    // An empty list has nothing to keep.
    bool Can_Close() override;

    void List_Reset() override;
    void Entry_Added(int32_t Entry) override;
    void Entries_Added(const std::vector<int32_t>& Entries) override;
    void Entry_Updated(int32_t Entry) override;
    void Labels_Changed() override;
    void Clear_List_Selection() override;
    void Clear_Cards() override;
    void Update_Command_Buttons() override;
    void Show_File_Label(const QString& Text) override;
    void Set_Progress(int Percent) override;
    void Reopen_List_Changed() override;
    void Show_Main_Window() override;
    void Take_Focus() override;
    void Process_Pending() override;

    // What the command rules look at.
    virtual UDBase_Command_Inputs Inputs() const;

protected:
    TMainFrame_UDBase_List* list() const { return page_ ? page_->List : nullptr; }
    const TQOV_Lotto* hostLotto() const;

    int ask(const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results, const QStringList& Texts);
    void report(bool Fatal, const QString& Msg);

    // Runs one command; a failure is reported with the command's text.
    template <typename Body>
    void command(const std::string& Location, const QString& Failure, Body body)
    {
        if (frame_)
            frame_->Location = Location;
        try {
            body();
        } catch (...) {
            failed(Failure);
        }
    }
    std::string code(const char* Number) const { return tag_ + " " + Number; }

    // Tool button 5 off while its command runs (the rule's
    // Quick_Pick_Running), on again when the scope ends, also through an
    // exception.
    class Quick_Pick_Run {
    public:
        explicit Quick_Pick_Run(UDBase_Editor_Module& Module);
        ~Quick_Pick_Run();
        Quick_Pick_Run(const Quick_Pick_Run&) = delete;
        Quick_Pick_Run& operator=(const Quick_Pick_Run&) = delete;

    private:
        UDBase_Editor_Module& module_;
    };

    // The list selection changed (the list calls it).
    virtual void selectionChanged() = 0;
    // Entries dropped by another module.
    virtual void receiveDrop();

    // Prepare: the list's view of the module, the list wired to the working
    // database, its place in the page, and the drag-and-drop environment.
    const QOV_List_Module& listModule(qov_kit::Module_Frame& Frame);
    TMainFrame_UDBase_List* createList(const QOV_List_Kind& Kind, TQOV_UDBase_List_Model* Model);
    void placeList(TMainFrame_UDBase_List* List);
    void setEnvironment(qov_kit::Module_Frame& Frame);

    // Set_Up: the working database made and published, the cards built; then
    // the list shows it.
    void createWorkingDatabase(qov_kit::Module_Frame& Frame, const TQOV_Lotto* Lotto);
    void showWorkingDatabase(const TQOV_Lotto* Lotto);

    // The cell is emptied once more at close: a module still holding it must
    // not find a database that is about to go.
    void withdrawPublished();

    // Asks, then deletes the selected entries; After runs once they are gone.
    void deleteSelected(const std::function<void()>& After);
    // The commands every frame has: delete, save, save as, reopen, HTML and
    // csv, the shortcuts and the cards' notifications.
    void wireFileCommands(bool Settle_Before_Save);

    // For the generators: "Add" and "Quick Pick" become the two ways of
    // generating, "Apply" and the decoder go.
    void useGeneratorCommands(const QString& Generate, const QString& Second);
    // A generator's progress, as the bar shows it; it never stops the run.
    std::function<bool(int64_t, int64_t)> progressBar();

    static void showWindow(QWidget* Window);

    std::unique_ptr<TMainFrame_UDBase_Protocols> protocols_;
    qov_kit::Module_Frame* frame_ = nullptr;      // not owned; outlives the windows
    QPointer<TQOV_UDBase_Editor_Page> page_;       // owned by the frame
    TQOV_User_Lotto_DBase** published_ = nullptr; // the content of the cell
    QOV_List_Module listModule_;
    bool quickPickRunning_ = false;

private:
    void failed(const QString& Failure);

    const std::string tag_;
    const std::string cell_;
};

} // namespace qov_userdb
