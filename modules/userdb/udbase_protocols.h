// The invisible protocols frame of the editor and of the two wheel modules:
// the working user database, its files (.qd5 and older lists), the reopen
// list, the unsaved-changes guard, and the entries and files other modules
// and the desktop hand over. It owns no widget: the windows around it listen
// through UDBase_Views, and every dialog is a replaceable function, so tests
// drive it without anything blocking.
#pragma once

#include "modules/userdb/card_marks.h"
#include "platform/qov_cells.h"
#include "host/shared/qov_plugin_records.h"
#include "modules/userdb/reopen_list.h"
#include "modules/userdb/udbase_operations.h"
#include "framework/background_release.h"
#include "framework/user_dbase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

class QFileDialog;
namespace qov_receive {
class Drop_Source;
}

namespace qov_userdb {

// Results of the message page's buttons.
inline constexpr int Answer_OK = 1;
inline constexpr int Answer_Cancel = 2;
inline constexpr int Answer_Yes = 6;
inline constexpr int Answer_No = 7;

// Icons of the message page.
inline constexpr int Icon_Error = 1;
inline constexpr int Icon_Information = 2;
inline constexpr int Icon_Question = 3;

// What the protocols ask of the windows around them. Every call has a default
// that does nothing, so each module implements only what it shows.
class UDBase_Views {
public:
    virtual ~UDBase_Views() = default;

    // The entries changed in bulk (load, receive, delete, clear): one reset of
    // the list, which keeps its sort order.
    virtual void List_Reset() {}
    virtual void Entry_Added(int32_t Entry) {}
    // Several entries appended at once (ascending): the list takes its rows
    // and sorts once.
    virtual void Entries_Added(const std::vector<int32_t>& Entries)
    {
        for (int32_t e : Entries)
            Entry_Added(e);
    }
    virtual void Entry_Updated(int32_t Entry) {}
    // These entries (ascending, as they were numbered before) were deleted;
    // List_Reset follows.
    virtual void Entries_Deleted(const std::vector<int32_t>& Entries) {}
    // Every entry's label changed (after a save).
    virtual void Labels_Changed() {}
    virtual void Clear_List_Selection() {}
    virtual void Clear_Cards() {}
    virtual void Update_Command_Buttons() {}
    // The "File: " label.
    virtual void Show_File_Label(const QString& Text) {}
    // Graphs, statistics labels, the summary window and the search.
    virtual void Refresh_Statistics() {}
    virtual void Set_Progress(int Percent) {}
    virtual void Reopen_List_Changed() {}
    // The guard is about to save: a hidden main window is shown first.
    virtual void Show_Main_Window() {}
    // A drop from the desktop: the entry list takes the focus.
    virtual void Take_Focus() {}
    virtual void Process_Pending() {}
};

// The dialogs. Empty functions give the real dialogs and message page.
struct UDBase_Dialogs {
    // The open dialog: the chosen names, none when cancelled.
    std::function<std::vector<std::string>()> Open_Files;
    // The save dialog: the chosen name, empty when cancelled.
    std::function<std::string()> Save_File;
    // The message page: the result of the button pressed.
    std::function<int(const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results,
                      const QStringList& Buttons)>
        Message_Page;
    // The module's error report.
    std::function<void(bool Fatal, const QString& Msg)> Report_Error;
};

// Where a module differs: the files it reads as user databases, the kind that
// becomes its current file and what its dialogs offer.
struct UDBase_File_Kinds {
    std::vector<std::string> User_Files = {".qd5"}; // read whole, like ".qd5"
    std::string Current_Kind = ".qd5";              // loaded files of this kind become current
    QString Open_Title = QStringLiteral("Load Q.O.V File (*.qd5)");
    // Shown with the patterns hidden: Qt takes them from the last parentheses
    // and shows what comes before, the caption the user reads.
    QString Open_Filter = QStringLiteral("Q.O.V File (*.qd5) (*.qd5);;QD4 File (*.qd4) (*.qd4);;"
                                         "QD3 File (*.qd3) (*.qd3);;"
                                         "All Files (*.qd5, *.qd4, *.qd3) (*.qd5 *.qd4 *.qd3)");
    QString Save_Title = QStringLiteral("Save to Q.O.V File (*.qd5)");
    QString Save_Filter = QStringLiteral("Q.O.V File (*.qd5) (*.qd5)");
    QString Default_Suffix = QStringLiteral("qd5");
    // Tag of the location codes ("QOV Tessaly").
    std::string Location_Tag = "QOV Tessaly";
};

// The host's shared record and window the protocols talk through; not owned.
struct UDBase_Environment {
    // The page of the cell Track_DragDrop, open read-write, and its size.
    DragDrop_Framework* Drag_Drop = nullptr;
    std::size_t Drag_Drop_Size = 0;
    // The host's application window, where notices are posted.
    WindowHandle App_Window = 0;
};

// The cell-name rules live with the cell names; the editor's code names them here.
using qov_cell::Is_User_Database_Cell;
using qov_cell::Saved_Name_Offset;
using qov_cell::Store_Saved_File_Name;

class TMainFrame_UDBase_Protocols {
public:
    TMainFrame_UDBase_Protocols(UDBase_Views& Views, UDBase_Dialogs Dialogs = {}, UDBase_File_Kinds Kinds = {});
    ~TMainFrame_UDBase_Protocols();
    TMainFrame_UDBase_Protocols(const TMainFrame_UDBase_Protocols&) = delete;
    TMainFrame_UDBase_Protocols& operator=(const TMainFrame_UDBase_Protocols&) = delete;

    void Set_Environment(const UDBase_Environment& Environment) { env_ = Environment; }
    // The module's location string, where reports find the code; not owned.
    void Set_Location(std::string* Location) { location_ = Location ? Location : &ownLocation_; }

    // At start: the working database for the host's draw database (not owned,
    // it must outlive this object), its address written into Publish (the
    // module's own cell) when given. False, reported, when it cannot be made.
    bool CreateWorkingDatabase(const TQOV_Lotto_DBase* Lotto, TQOV_User_Lotto_DBase** Publish);

    TQOV_User_Lotto_DBase& Working() { return *working_; }
    // Null until CreateWorkingDatabase made it.
    TQOV_User_Lotto_DBase* Working_Database() { return working_.get(); }
    const TQOV_User_Lotto_DBase& Working() const { return *working_; }
    const TQOV_Lotto_DBase* Lotto() const { return lotto_; }

    const std::string& Current_File() const { return currentFile_; }
    bool Modified() const { return modified_; }
    // The command rules look at it, so the buttons and menu items follow.
    void Set_Modified(bool Modified);
    bool Multiple_Files() const { return multipleFiles_; }
    int32_t Guard_Answer() const { return guardAnswer_; }
    Reopen_List& Reopen() { return reopen_; }
    const Reopen_List& Reopen() const { return reopen_; }
    // What the "File: " label shows now.
    QString File_Label_Text() const;

    // Seeds the quick pick's generator (it is seeded once at start otherwise).
    void Seed(uint32_t Seed) { random_.seed(Seed); }

    // Operations on the entries; each marks the database modified and
    // refreshes the views once.
    int32_t AddCardEntry(const Card_Marks& Cards);
    bool ApplyCardToEntry(int32_t Entry, const Card_Marks& Cards);
    // The entries of the selected rows, in any order.
    int32_t DeleteSelectedEntries(const std::vector<int32_t>& Entries);
    // A new random entry, or a refusal on the message page when a set cannot
    // be filled (false).
    bool AddQuickPick();
    // Every entry removed; no current file, not modified.
    void ClearDatabase();
    // Whether the caller may discard the working database: asks to save when
    // it is modified, and answers false while it still is (cancelled, the
    // save dialog cancelled, or the save failed). Answer: the button result.
    bool ConfirmSaveIfModified(int32_t& Answer);
    bool ConfirmSaveIfModified();
    // Addon_CanClose_QOV: an empty database may always go.
    bool Can_Close();

    // The file commands.
    // The names the open dialog would hand on (reopen items, drops).
    void Set_Open_Files(std::vector<std::string> Files) { openFiles_ = std::move(Files); }
    // The open and save dialogs as the file commands show them.
    void Prepare_Open_Dialog(QFileDialog& Dialog) const;
    void Prepare_Save_Dialog(QFileDialog& Dialog) const;
    bool LoadFiles(bool SkipDialog, bool Replace, bool FromReopen, int32_t ReopenIndex);
    bool LoadSingleFile(const std::string& FileName, bool FromReopen, int32_t ReopenIndex);
    bool LoadMultipleFiles(const std::vector<std::string>& Files, bool Replace, bool FromReopen,
                           int32_t ReopenIndex);
    bool FileSuitable(const std::string& FileName, bool CollectErrors);
    // False for an existing list whose header cannot be read (damaged or cut
    // short); the older lists have no header and always pass.
    bool FileReadable(const std::string& FileName) const;
    // The Save command: to the current file, or Save As when there is none or
    // several files are loaded. True when the database is saved.
    bool Save();
    bool SaveCurrentFile();
    bool SaveFileAs();
    void SetEntryLabelsToFile(const std::string& FileName);
    // "New": asks first, then clears.
    bool New();
    // Reopen item K.
    bool ReopenFile(int32_t K);

    // Receiving.
    // The sequence for the record's current kind; the number of entries added.
    int32_t ReceiveDropData();
    // Files dropped from the desktop (the host's WM_DROPFILES).
    bool DropFilesFromShell(const qov_platform::MessageRecord& Msg);
    // Kind 3: the file the record names.
    bool LoadDroppedFile(const std::string& FileName);
    // Announces the current file to the other modules after a save.
    bool NotifyFileSaved();

    // Whether a dropped or named file may be loaded: not empty, exists, and
    // one of the kinds this module reads (extension compared exactly).
    bool Usable_File_Name(const std::string& FileName) const;

private:
    std::unique_ptr<TQOV_User_Lotto_DBase> newTemporary() const;
    bool isUserFile(const std::string& FileName) const;
    bool readInto(TQOV_User_Lotto_DBase& Target, const std::string& FileName);
    // Keeps the entries of a file read apart whose numbers are unusable out,
    // noting what is wrong, and gives the others their offsets.
    void admitEntries(TQOV_User_Lotto_DBase& Read, const std::string& FileName);
    void showBadEntries();
    bool loadNames(bool Replace, bool FromReopen, int32_t ReopenIndex, bool AlwaysMultiple);
    void rebuildEntryList(bool Appended);
    void showLoadErrors();
    bool writeTo(const std::string& FileName);
    void addToReopen(const std::string& FileName, bool FromReopen, int32_t K);
    // The "Confirm Clear" question and the guard of a drop; false to stop.
    bool askClear(bool& Clear);
    int32_t addDroppedEntries(const qov_receive::Drop_Source& Source);
    void setLocation(int Routine);

    int ask(const QString& Msg, const QString& Caption, int Icon, const QList<int>& Results,
            const QStringList& Buttons);
    void report(const QString& Msg);

    UDBase_Views& views_;
    UDBase_Dialogs dialogs_;
    UDBase_File_Kinds kinds_;
    UDBase_Environment env_;
    std::string ownLocation_;
    std::string* location_ = &ownLocation_;

    const TQOV_Lotto_DBase* lotto_ = nullptr;
    std::unique_ptr<TQOV_User_Lotto_DBase> working_;
    // The numbers of deleted entries, freed off the window thread.
    QOV_Background_Release<DynArray<DynArray<uint8_t>>> deletedNumbers_;
    std::string currentFile_;
    bool modified_ = false;
    bool multipleFiles_ = false;
    int32_t guardAnswer_ = 0;
    Reopen_List reopen_;
    std::mt19937 random_;

    std::vector<std::string> openFiles_;
    std::string lastLoaded_;
    std::vector<std::string> unsuitable_, failed_;
    QString badEntries_; // what admitEntries left out, for the one message after a load
};

} // namespace qov_userdb
