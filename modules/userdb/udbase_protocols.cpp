/*
 * Keeps a user database of entries for one host draw database and ties it to the window through
 * views_, dialogs_ and kinds_. Entries are added, edited, deleted or quick-picked in working_.
 * Files and drops are first read into temporary databases and only then swapped or appended into
 * working_. Saving goes to currentFile_ or to a chosen name. modified_, currentFile_ and
 * multipleFiles_ together decide what the file label shows, whether Save asks for a name, and
 * whether leaving asks to save. CreateWorkingDatabase must run first, because it sets lotto_,
 * which FileSuitable and the entry helpers use. Most public methods first call setLocation, so
 * that helpers receive a location tag naming the routine.
 */
#include "modules/userdb/udbase_protocols.h"

#include "framework/combinatorics.h"
#include "framework/entry_numbers.h"
#include "framework/set_numbers.h"
#include "framework/ui/file_dialog.h"
#include "framework/file_io.h"
#include "framework/ui/message_page.h"
#include "platform/qov_cells.h"
#include "platform/qov_dropfiles.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"
#include "framework/user_import.h"
#include "modules/list_frame/drop_receiver.h"

#include <QFileDialog>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qov_userdb {

using qov_text::FromPath;

namespace {

// Button captions and the answer codes handed with them to ask, each pair listed in the same
// order.
const QStringList kOk = {QStringLiteral("&OK")};
const QStringList kYesNoCancel = {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")};
const QList<int> kOkResult = {Answer_OK};
const QList<int> kYesNoCancelResults = {Answer_Yes, Answer_No, Answer_Cancel};

// Only an exact, case-sensitive match of the extension counts. Files of these kinds are read by
// ImportOldListFile in readInto, not by LoadFromFile.
bool isLegacyFile(const std::string& FileName)
{
    const std::string ext = qov_names::FileExtension(FileName);
    return ext == ".qd4" || ext == ".qd3";
}

// Moves every entry of From behind those of To.
void appendEntries(DynArray<TQOV_User_Database_Structure>& To, DynArray<TQOV_User_Database_Structure>& From)
{
    // Swapping hands From's storage over without moving any element, and leaves From holding To's
    // old, empty contents.
    if (To.Empty()) {
        To.Swap(From);
        return;
    }
    // For example, with To holding 3 entries and From 2, To grows to 5 and From's entries are
    // moved into slots 3 and 4. From is then cleared, so its moved-from shells are dropped.
    const int32_t first = To.Length();
    To.SetLength(first + From.Length());
    for (int32_t i = 0; i < From.Length(); ++i)
        To[first + i] = std::move(From[i]);
    From.Clear();
}

} // namespace

// working_ starts as an empty database, so it is never null, even before CreateWorkingDatabase.
// random_ is seeded once here and reused by every AddQuickPick.
TMainFrame_UDBase_Protocols::TMainFrame_UDBase_Protocols(UDBase_Views& Views, UDBase_Dialogs Dialogs,
                                                         UDBase_File_Kinds Kinds)
    : views_(Views), dialogs_(std::move(Dialogs)), kinds_(std::move(Kinds)), working_(new TQOV_User_Lotto_DBase()),
      random_(std::random_device{}())
{
}

TMainFrame_UDBase_Protocols::~TMainFrame_UDBase_Protocols() = default;

// Builds the tag as "009" plus Routine padded to three digits. For example, Routine 13 gives
// "009013": seven characters plus the terminator fit in code[8]. The result is stored as
// Location_Tag, a space, then the code.
void TMainFrame_UDBase_Protocols::setLocation(int Routine)
{
    char code[8];
    std::snprintf(code, sizeof code, "009%03d", Routine);
    *location_ = kinds_.Location_Tag + " " + code;
}

// An injected Message_Page callback takes precedence. Otherwise a TQOV_Message_Page is shown, and
// its returned answer is one of Results.
int TMainFrame_UDBase_Protocols::ask(const QString& Msg, const QString& Caption, int Icon,
                                     const QList<int>& Results, const QStringList& Buttons)
{
    if (dialogs_.Message_Page)
        return dialogs_.Message_Page(Msg, Caption, Icon, Results, Buttons);
    TQOV_Message_Page page;
    return page.ShowPage(Msg, Caption, Icon, Results, Buttons);
}

// With a Report_Error callback, the error goes there with false as its first argument. Otherwise
// it falls back to a plain OK box captioned Error.
void TMainFrame_UDBase_Protocols::report(const QString& Msg)
{
    if (dialogs_.Report_Error)
        dialogs_.Report_Error(false, Msg);
    else
        ask(Msg, QStringLiteral("Error"), Icon_Error, kOkResult, kOk);
}

// A load of several files overrides any current name. With no file, the label reads "---".
QString TMainFrame_UDBase_Protocols::File_Label_Text() const
{
    if (multipleFiles_)
        return QStringLiteral("Multiple Database Files Loaded.");
    return currentFile_.empty() ? QStringLiteral("---") : FromPath(currentFile_);
}

// Every change made through here refreshes the command buttons. CreateWorkingDatabase sets
// modified_ directly and skips that refresh.
void TMainFrame_UDBase_Protocols::Set_Modified(bool Modified)
{
    modified_ = Modified;
    views_.Update_Command_Buttons();
}

// ---------------------------------------------------------------- the database

bool TMainFrame_UDBase_Protocols::CreateWorkingDatabase(const TQOV_Lotto_DBase* Lotto,
                                                        TQOV_User_Lotto_DBase** Publish)
{
    // lotto_ is set before the database is built, so it stays set even if the constructor throws.
    // Because make_unique completes before the assignment, a throw leaves working_ with its
    // previous database.
    setLocation(1);
    try {
        lotto_ = Lotto;
        std::string location;
        working_ = Lotto ? std::make_unique<TQOV_User_Lotto_DBase>(Lotto->File_Name.Str(), location)
                         : std::make_unique<TQOV_User_Lotto_DBase>();
        // The published pointer stays owned by working_ and is valid only until working_ is
        // replaced here again.
        if (Publish)
            *Publish = working_.get();
        modified_ = false;
        return true;
    } catch (const std::exception&) {
        report(QStringLiteral("Error while Creating User Database"));
        return false;
    }
}

std::unique_ptr<TQOV_User_Lotto_DBase> TMainFrame_UDBase_Protocols::newTemporary() const
{
    // The working database's sets are those of the host's draw database, so a
    // copy of them serves as one freshly made from its file.
    auto temp = std::make_unique<TQOV_User_Lotto_DBase>();
    temp->Grid_Horizontal = working_->Grid_Horizontal;
    temp->Number_Sets = working_->Number_Sets;
    return temp;
}

// The selection is cleared before the entry is added. The helper returns the new entry's index,
// which Entry_Added uses to show it.
int32_t TMainFrame_UDBase_Protocols::AddCardEntry(const Card_Marks& Cards)
{
    setLocation(2);
    views_.Clear_List_Selection();
    const int32_t e = qov_userdb::AddCardEntry(*working_, lotto_, Cards, *location_);
    views_.Entry_Added(e);
    views_.Refresh_Statistics();
    Set_Modified(true);
    return e;
}

// When the helper refuses the card, nothing is refreshed and Modified keeps its value.
bool TMainFrame_UDBase_Protocols::ApplyCardToEntry(int32_t Entry, const Card_Marks& Cards)
{
    setLocation(3);
    if (!qov_userdb::ApplyCardToEntry(*working_, Entry, Cards, *location_))
        return false;
    views_.Entry_Updated(Entry);
    views_.Refresh_Statistics();
    Set_Modified(true);
    return true;
}

// Pending events are processed first, so the indexes match what the list shows. SortedEntryIndexes
// is given the entry count to bound them.
int32_t TMainFrame_UDBase_Protocols::DeleteSelectedEntries(const std::vector<int32_t>& Entries)
{
    setLocation(4);
    views_.Process_Pending();
    const std::vector<int32_t> removed = SortedEntryIndexes(Entries, working_->Entries.Length());
    std::vector<DynArray<DynArray<uint8_t>>> numbers;
    // The removed entries' number arrays are collected into numbers rather than freed here.
    const int32_t deleted = DeleteEntries(*working_, removed, &numbers);
    // When nothing was deleted, the views and Modified are left untouched.
    if (deleted == 0)
        return 0;
    views_.Entries_Deleted(removed);
    views_.List_Reset();
    views_.Process_Pending();
    views_.Refresh_Statistics();
    Set_Modified(true);
    // Once the window has what it shows, so that the worker's frees do not
    // compete with its own allocations.
    deletedNumbers_.Release(std::move(numbers));
    return deleted;
}

bool TMainFrame_UDBase_Protocols::AddQuickPick()
{
    setLocation(5);
    // A non-negative result is the index of a set a quick pick cannot fill. The refusal text names
    // that set, and no entry is added.
    const int32_t bad = QuickPickUnfillableSet(*working_);
    if (bad >= 0) {
        ask(qov_text::FromLatin1(QuickPickRefusalText(*working_, bad)), QStringLiteral("Error"), Icon_Error,
            kOkResult, kOk);
        return false;
    }
    views_.Clear_List_Selection();
    const int32_t e = qov_userdb::AddQuickPick(*working_, lotto_, random_, *location_);
    // A negative index means no entry was made, and the views are left as they were.
    if (e < 0)
        return false;
    views_.Entry_Added(e);
    views_.Refresh_Statistics();
    Set_Modified(true);
    return true;
}

// Nothing is asked here; New confirms the save first. The list is emptied and no file is current,
// so Modified becomes false: an empty list counts as saved.
void TMainFrame_UDBase_Protocols::ClearDatabase()
{
    setLocation(6);
    working_->Entries.Clear();
    currentFile_.clear();
    Set_Modified(false);
    multipleFiles_ = false;
    views_.List_Reset();
    views_.Show_File_Label(File_Label_Text());
    views_.Refresh_Statistics();
}

// Returns true when the caller may go on. Unmodified means true without a question, and Answer is
// not written. Yes saves and No discards. Cancel, or any other answer, stops the caller.
bool TMainFrame_UDBase_Protocols::ConfirmSaveIfModified(int32_t& Answer)
{
    setLocation(7);
    if (!modified_)
        return true;
    const int result = ask(QStringLiteral("Your Database have not been saved, Save it Now?"),
                           QStringLiteral("Confirm Save"), Icon_Question, kYesNoCancelResults, kYesNoCancel);
    Answer = result;
    guardAnswer_ = result;
    if (result == Answer_Yes) {
        // The main window is shown and pending events are processed before Save, which may open a
        // file dialog.
        views_.Show_Main_Window();
        views_.Process_Pending();
        Save();
        // Whatever stopped the save (its dialog cancelled, the write failed),
        // the edits are not on disk yet.
        return !modified_;
    }
    return result == Answer_No;
}

// For callers that need only the go-on result and not the answer given.
bool TMainFrame_UDBase_Protocols::ConfirmSaveIfModified()
{
    int32_t answer = 0;
    return ConfirmSaveIfModified(answer);
}

// An empty list closes without asking, even when Modified is set.
bool TMainFrame_UDBase_Protocols::Can_Close()
{
    return working_->Entries.Empty() || ConfirmSaveIfModified();
}

// ---------------------------------------------------------------- files

bool TMainFrame_UDBase_Protocols::isUserFile(const std::string& FileName) const
{
    // The extension must equal one of kinds_.User_Files exactly. Legacy kinds are checked
    // separately by isLegacyFile.
    const std::string ext = qov_names::FileExtension(FileName);
    return std::find(kinds_.User_Files.begin(), kinds_.User_Files.end(), ext) != kinds_.User_Files.end();
}

bool TMainFrame_UDBase_Protocols::Usable_File_Name(const std::string& FileName) const
{
    // Checks the name, a known extension and that the file exists. It does not check whether the
    // file fits the current Lotto.
    return !FileName.empty() && (isUserFile(FileName) || isLegacyFile(FileName)) && qov_file::Exists(FileName);
}

bool TMainFrame_UDBase_Protocols::FileSuitable(const std::string& FileName, bool CollectErrors)
{
    // Without lotto_ there is nothing to compare against, so no file is suitable.
    setLocation(13);
    if (!lotto_)
        return false;
    std::string location;
    if (isUserFile(FileName)) {
        const User_File_Fit fit = UserFileHeaderFit(*lotto_, FileName, location);
        // Only a header that cannot be read is recorded in failed_, and only when CollectErrors is
        // set. A readable header that does not fit just returns false.
        if (fit == User_File_Fit::Unreadable && CollectErrors)
            failed_.push_back(FileName);
        return fit == User_File_Fit::Suits;
    }
    if (isLegacyFile(FileName))
        return UserFileSuits(*lotto_, FileName, location);
    return false;
}

bool TMainFrame_UDBase_Protocols::FileReadable(const std::string& FileName) const
{
    // Answers true whenever it cannot tell: with no lotto_, or for a file that is not of a user
    // kind. Only an unreadable user-file header gives false.
    if (!lotto_ || !isUserFile(FileName))
        return true;
    std::string location;
    return UserFileHeaderFit(*lotto_, FileName, location) != User_File_Fit::Unreadable;
}

bool TMainFrame_UDBase_Protocols::readInto(TQOV_User_Lotto_DBase& Target, const std::string& FileName)
{
    std::string location;
    // User kinds load through LoadFromFile. Every other name goes to ImportOldListFile, and a
    // throw from it turns into false.
    if (isUserFile(FileName))
        return Target.LoadFromFile(false, FileName, location);
    try {
        ImportOldListFile(Target, FileName, location);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TMainFrame_UDBase_Protocols::addToReopen(const std::string& FileName, bool FromReopen, int32_t K)
{
    reopen_.Add(FileName, FromReopen, K);
    views_.Reopen_List_Changed();
}

void TMainFrame_UDBase_Protocols::Prepare_Open_Dialog(QFileDialog& Dialog) const
{
    // Every dialog gets the same title, folder and filter from kinds_. ExistingFiles allows
    // several files to be picked at once.
    Dialog.setWindowTitle(kinds_.Open_Title);
    qov_ui::Prepare_File_Dialog(Dialog);
    Dialog.setOption(QFileDialog::HideNameFilterDetails);
    Dialog.setFileMode(QFileDialog::ExistingFiles);
    qov_ui::Set_Dialog_Folder(Dialog, QStringLiteral("."));
    Dialog.setNameFilter(kinds_.Open_Filter);
}

void TMainFrame_UDBase_Protocols::Prepare_Save_Dialog(QFileDialog& Dialog) const
{
    Dialog.setWindowTitle(kinds_.Save_Title);
    qov_ui::Prepare_File_Dialog(Dialog);
    Dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The save mode and default suffix make a typed name without an extension get
    // kinds_.Default_Suffix.
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(kinds_.Default_Suffix);
    qov_ui::Set_Dialog_Folder(Dialog, QStringLiteral("."));
    Dialog.setNameFilter(kinds_.Save_Filter);
}

bool TMainFrame_UDBase_Protocols::LoadFiles(bool SkipDialog, bool Replace, bool FromReopen, int32_t ReopenIndex)
{
    // With SkipDialog set, the caller must already have filled openFiles_, as ReopenFile does.
    setLocation(10);
    views_.Set_Progress(0);
    if (!SkipDialog) {
        std::vector<std::string> chosen;
        if (dialogs_.Open_Files) {
            chosen = dialogs_.Open_Files();
        } else {
            QFileDialog dialog;
            Prepare_Open_Dialog(dialog);
            if (dialog.exec() == QDialog::Accepted)
                for (const QString& name : dialog.selectedFiles())
                    chosen.push_back(qov_text::ToPath(name));
        }
        // A cancelled or empty choice returns false and keeps the previous openFiles_.
        if (chosen.empty())
            return false;
        openFiles_ = std::move(chosen);
    }
    return loadNames(Replace, FromReopen, ReopenIndex, false);
}

bool TMainFrame_UDBase_Protocols::loadNames(bool Replace, bool FromReopen, int32_t ReopenIndex, bool AlwaysMultiple)
{
    views_.Process_Pending();
    QOV_Busy_Cursor busy;
    views_.Clear_List_Selection();
    views_.Clear_Cards();
    // Taken before loading, so that an append to a non-empty list can be told apart from a load
    // into an empty one.
    const bool hadEntries = !working_->Entries.Empty();
    // Only real names count; a drop always takes the path of several files.
    std::vector<std::string> names;
    for (const std::string& name : openFiles_)
        if (!name.empty())
            names.push_back(name);
    bool loaded = false;
    bool appended = false;
    // With exactly one name and no forced multiple path, the single-file load runs, and it always
    // replaces the entries. Otherwise Replace applies. For example, one file dropped with Clear
    // answered No onto 10 entries takes the multiple path and appends, so appended is true.
    if (names.size() == 1 && !AlwaysMultiple) {
        loaded = LoadSingleFile(names.front(), FromReopen, ReopenIndex);
    } else {
        loaded = LoadMultipleFiles(names, Replace, FromReopen, ReopenIndex);
        appended = loaded && !Replace && hadEntries;
    }
    if (loaded) {
        views_.Clear_List_Selection();
        views_.Clear_Cards();
        views_.Update_Command_Buttons();
        rebuildEntryList(appended);
        // Told once the list shows what did load.
        showBadEntries();
    }
    // Cleared on failure too, so notes about left-out entries never carry over to the next load.
    badEntries_.clear();
    return loaded;
}

bool TMainFrame_UDBase_Protocols::LoadSingleFile(const std::string& FileName, bool FromReopen, int32_t ReopenIndex)
{
    setLocation(11);
    if (FileName.empty() || !qov_file::Exists(FileName))
        return false;
    // With CollectErrors false, a file whose header cannot be read is reported as unsuitable here,
    // like any misfit.
    if (!FileSuitable(FileName, false)) {
        ask(QStringLiteral("Unable to load file:\r") + FromPath(FileName) +
                QStringLiteral("\r\rFile not suitable for current Lotto."),
            QStringLiteral("Error"), Icon_Error, kOkResult, kOk);
        return false;
    }
    // The file is read apart and taken only whole: a failed read keeps the
    // entries, the current file and Modified as they were.
    const std::unique_ptr<TQOV_User_Lotto_DBase> read = newTemporary();
    if (!readInto(*read, FileName)) {
        report(QStringLiteral("Error while loading database file: ") + FromPath(FileName));
        return false;
    }
    badEntries_.clear();
    // Unusable entries are dropped and noted, and matrix offsets are set, before the swap. The old
    // entries leave with read when it goes out of scope.
    admitEntries(*read, FileName);
    working_->Entries.Swap(read->Entries);
    addToReopen(FileName, FromReopen, ReopenIndex);
    multipleFiles_ = false;
    lastLoaded_ = FileName;
    return true;
}

bool TMainFrame_UDBase_Protocols::LoadMultipleFiles(const std::vector<std::string>& Files, bool Replace,
                                                    bool FromReopen, int32_t ReopenIndex)
{
    setLocation(12);
    unsuitable_.clear();
    failed_.clear();
    badEntries_.clear();
    std::vector<std::string> names;
    // Names are taken in reverse order, and empty ones are skipped.
    for (auto it = Files.rbegin(); it != Files.rend(); ++it)
        if (!it->empty())
            names.push_back(*it);
    // A first pass over every name only counts the misfits. If every file is unsuitable, nothing
    // is read.
    for (const std::string& name : names)
        if (!FileSuitable(name, false))
            unsuitable_.push_back(name);

    int32_t loadedFiles = 0;
    if (names.size() > unsuitable_.size()) {
        // Everything read is gathered apart; the working entries change only
        // once at least one file has loaded.
        const std::unique_ptr<TQOV_User_Lotto_DBase> gathered = newTemporary();
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string& name = names[k];
            // The check is made again with CollectErrors true, so files with unreadable headers
            // end in failed_. Missing files are skipped and listed in neither list.
            if (qov_file::Exists(name) && FileSuitable(name, true)) {
                const std::unique_ptr<TQOV_User_Lotto_DBase> read = newTemporary();
                if (readInto(*read, name)) {
                    admitEntries(*read, name);
                    appendEntries(gathered->Entries, read->Entries);
                    ++loadedFiles;
                    lastLoaded_ = name;
                    addToReopen(name, FromReopen, ReopenIndex);
                } else {
                    failed_.push_back(name);
                }
            }
            views_.Set_Progress(Progress_Percent(static_cast<int64_t>(k), static_cast<int64_t>(names.size())));
        }
        // When no file loaded, the working entries stay exactly as they were.
        if (loadedFiles > 0) {
            if (Replace)
                working_->Entries.Swap(gathered->Entries);
            else
                appendEntries(working_->Entries, gathered->Entries);
        }
    }
    views_.Set_Progress(0);
    if (loadedFiles > 0)
        multipleFiles_ = !Replace || loadedFiles >= 2;
    // The error box appears at most once per load, after all files were tried.
    if (!unsuitable_.empty() || !failed_.empty())
        showLoadErrors();
    return loadedFiles > 0;
}

void TMainFrame_UDBase_Protocols::admitEntries(TQOV_User_Lotto_DBase& Read, const std::string& FileName)
{
    // Each file's notes are its name on one line followed by the left-out lines, with a line break
    // between files.
    const qov_entries::Left_Out left = qov_entries::LeaveOutUnusableEntries(Read);
    if (left.Count > 0) {
        if (!badEntries_.isEmpty())
            badEntries_ += QLatin1Char('\r');
        badEntries_ += FromPath(FileName) + QLatin1Char('\r') + qov_text::FromLatin1(left.Lines());
    }
    std::string location;
    // Offsets are recomputed for all of Read's entries, starting at entry 0, after the unusable
    // ones are gone.
    Update_Matrix_Offsets(Read, 0, location);
}

void TMainFrame_UDBase_Protocols::showBadEntries()
{
    if (badEntries_.isEmpty())
        return;
    // All files' notes go into one box, under the shared heading.
    ask(QString::fromLatin1(qov_entries::kLeftOutHeading) + QStringLiteral("\r\r") + badEntries_,
        QStringLiteral("Error"), Icon_Error, kOkResult, kOk);
    badEntries_.clear();
}

void TMainFrame_UDBase_Protocols::showLoadErrors()
{
    setLocation(16);
    // Each list is joined one name per line. The wording depends on which of the two lists hold
    // names. Callers call this only when at least one does.
    QString unsuitable, failed;
    for (const std::string& name : unsuitable_)
        unsuitable += FromPath(name) + QLatin1Char('\r');
    for (const std::string& name : failed_)
        failed += FromPath(name) + QLatin1Char('\r');
    QString text;
    if (!unsuitable_.empty() && !failed_.empty())
        text = QStringLiteral("File(s) not suitable for current Lotto.\r") + unsuitable +
               QStringLiteral("\r\rError while loading database file(s):\r") + failed;
    else if (!unsuitable_.empty())
        text = QStringLiteral("Unable to load file(s):\r") + unsuitable +
               QStringLiteral("\rFile(s) not suitable for current Lotto.");
    else
        text = QStringLiteral("Error while loading database file(s):\r") + failed;
    ask(text, QStringLiteral("Error"), Icon_Error, kOkResult, kOk);
}

void TMainFrame_UDBase_Protocols::rebuildEntryList(bool Appended)
{
    setLocation(15);
    // Modified is set from Appended instead of being cleared: a plain load matches its files, but
    // an append does not.
    views_.Set_Progress(0);
    views_.List_Reset();
    // Entries appended to unsaved ones are not on disk as they are now.
    Set_Modified(Appended);
    views_.Process_Pending();
    views_.Refresh_Statistics();
    if (multipleFiles_) {
        currentFile_.clear();
    } else {
        // The file that really loaded, never a name that merely passed by.
        const std::string ext = qov_names::FileExtension(lastLoaded_);
        // Only a single load of the current kind becomes the current file. A legacy or other kind
        // leaves none, so the next Save asks for a name.
        if (ext == kinds_.Current_Kind)
            currentFile_ = lastLoaded_;
        else
            currentFile_.clear();
    }
    views_.Show_File_Label(File_Label_Text());
    views_.Update_Command_Buttons();
}

bool TMainFrame_UDBase_Protocols::writeTo(const std::string& FileName)
{
    std::string location, reason;
    // On failure, SaveToFile's reason is appended to the reported message, and the caller leaves
    // Modified unchanged.
    if (working_->SaveToFile(FileName, location, reason))
        return true;
    report(qov_text::With_Reason(QStringLiteral("Error while saving QD5 File: ") + FromPath(FileName), reason));
    return false;
}

bool TMainFrame_UDBase_Protocols::Save()
{
    // A multiple load has no file to overwrite, so it always asks for a name.
    if (!currentFile_.empty() && !multipleFiles_)
        return SaveCurrentFile();
    return SaveFileAs();
}

bool TMainFrame_UDBase_Protocols::SaveCurrentFile()
{
    setLocation(17);
    // Nothing to write when unmodified; this still counts as saved.
    if (!modified_)
        return true;
    QOV_Busy_Cursor busy;
    if (!writeTo(currentFile_))
        return false;
    Set_Modified(false);
    // After the write, every entry is labelled with the file name, then the saved file is
    // announced.
    SetEntryLabelsToFile(currentFile_);
    NotifyFileSaved();
    return true;
}

bool TMainFrame_UDBase_Protocols::SaveFileAs()
{
    setLocation(18);
    std::string name;
    // An injected Save_File callback replaces the dialog. An empty name from either one means
    // cancel.
    if (dialogs_.Save_File) {
        name = dialogs_.Save_File();
    } else {
        QFileDialog dialog;
        Prepare_Save_Dialog(dialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = qov_text::ToPath(dialog.selectedFiles().front());
    }
    if (name.empty())
        return false;
    QOV_Busy_Cursor busy;
    // The name becomes current only once the file is written.
    if (!writeTo(name))
        return false;
    currentFile_ = name;
    // The entries are now this one file's, whatever files they came from.
    multipleFiles_ = false;
    // The saved name goes to the reopen list as an ordinary entry, not as a reopen of a slot (-1).
    addToReopen(name, false, -1);
    Set_Modified(false);
    SetEntryLabelsToFile(name);
    views_.Show_File_Label(File_Label_Text());
    NotifyFileSaved();
    return true;
}

void TMainFrame_UDBase_Protocols::SetEntryLabelsToFile(const std::string& FileName)
{
    setLocation(19);
    // The label is the name without its folder, held in a 25-character short string. It is applied
    // to every entry.
    const ShortString<25> label(qov_names::FileNameOnly(FileName));
    for (TQOV_User_Database_Structure& entry : working_->Entries)
        entry.Label = label;
    views_.Labels_Changed();
}

bool TMainFrame_UDBase_Protocols::New()
{
    setLocation(20);
    // Returns false, with the list kept, when the user cancels or the save does not complete.
    if (!ConfirmSaveIfModified())
        return false;
    QOV_Busy_Cursor busy;
    views_.Clear_List_Selection();
    views_.Process_Pending();
    ClearDatabase();
    views_.Clear_Cards();
    views_.Update_Command_Buttons();
    return true;
}

bool TMainFrame_UDBase_Protocols::ReopenFile(int32_t K)
{
    setLocation(21);
    views_.Process_Pending();
    // K must be a valid slot of the reopen list. An empty slot, a cancelled save or a missing file
    // returns false before anything is loaded.
    if (K < 0 || K >= Reopen_List::Slots)
        return false;
    const std::string name = reopen_.Slot(K);
    if (name.empty() || !ConfirmSaveIfModified() || !qov_file::Exists(name))
        return false;
    openFiles_ = {name};
    views_.Process_Pending();
    // Replace is false here, but with one name the single-file path runs, and it replaces the
    // entries anyway.
    return LoadFiles(true, false, true, K);
}

// ---------------------------------------------------------------- receiving

int32_t TMainFrame_UDBase_Protocols::ReceiveDropData()
{
    // Returns the number of entries added. A dropped file is loaded through LoadDroppedFile and
    // still returns 0.
    setLocation(30);
    if (!env_.Drag_Drop)
        return 0;
    const DragDrop_Framework& record = *env_.Drag_Drop;
    if (record.Kind == DragDrop_Kind_File) {
        if (record.Source_Name)
            LoadDroppedFile(qov_receive::Dropped_File_Name(record));
        return 0;
    }
    // Apart from files, only draws and entries are taken; other kinds are ignored.
    if (record.Kind != DragDrop_Kind_Draws && record.Kind != DragDrop_Kind_Entries)
        return 0;

    qov_receive::Drop_Source source(record);
    if (source.Status() == qov_receive::Drop_Source::State::Refused)
        return 0;
    QOV_Busy_Cursor busy;
    // A cell failure is reported only through an injected Report_Error, with true as its first
    // argument. Otherwise the drop ends silently.
    if (source.Status() == qov_receive::Drop_Source::State::Cell_Failed) {
        if (dialogs_.Report_Error)
            dialogs_.Report_Error(true, QString::fromLatin1(qov_receive::kCellErrorText));
        return 0;
    }
    const int32_t added = addDroppedEntries(source);
    views_.Set_Progress(0);
    // Only an actual addition resets the list and marks it modified. Statistics are refreshed and
    // the source is closed either way.
    if (added > 0) {
        views_.List_Reset();
        views_.Process_Pending();
        Set_Modified(true);
    }
    source.Close();
    views_.Refresh_Statistics();
    return added;
}

int32_t TMainFrame_UDBase_Protocols::addDroppedEntries(const qov_receive::Drop_Source& Source)
{
    setLocation(31);
    // A source that is not ready adds nothing and changes no entry.
    if (!Source.Ready())
        return 0;
    // The rows are taken before the array grows: the source may be this very
    // database (a Send To to oneself), its entries looked up by index.
    const std::vector<int32_t>& valid = Source.Rows();
    TQOV_User_Lotto_DBase& to = *working_;
    const int32_t sets = to.Number_Sets.Length();
    // Only the numbers of the set (0 among them in a game numbered from 0).
    auto copySet = [&](DynArray<uint8_t>& into, const DynArray<uint8_t>& from, const Lotto_Numbers_Framework& set,
                       bool sort) {
        // Copies only values within the set's range, packed to the front. For example, with set
        // 1..49 and from {0,5,12}, into gets {5,12}, and its later slots keep whatever they held.
        const int32_t n = std::min(into.Length(), from.Length());
        int32_t j = 0;
        for (int32_t p = 0; p < n; ++p)
            if (from[p] >= set.Lowest_Value && from[p] <= set.Highest_Value)
                into[j++] = from[p];
        // Drawn order is not the ascending order entries keep.
        if (sort)
            std::sort(into.begin(), into.begin() + j);
    };

    // The draws branch: each draw is checked set by set, and the check stops at the first problem
    // found.
    if (const TQOV_Lotto_DBase* lotto = Source.Draws()) {
        // A draw holding a number its set lacks, or one number twice, would
        // make an entry a number short (or one the editor refuses): it makes
        // none, and the user hears which draws were left out and why.
        std::vector<int32_t> kept;
        QString left;
        int32_t leftCount = 0;
        for (const int32_t row : valid) {
            const TQOV_Database_Structure& draw = lotto->Draws[row];
            std::string problem;
            for (int32_t s = 0; s < std::min(sets, draw.Numbers.Length()) && problem.empty(); ++s) {
                const std::span<const uint8_t> numbers(draw.Numbers[s].Data(),
                                                       static_cast<std::size_t>(draw.Numbers[s].Length()));
                if (qov_numbers::All_Counted(qov_numbers::NumbersOf(to.Number_Sets[s]), numbers))
                    continue;
                // Named as the draw's own set is.
                Lotto_Numbers_Framework set = to.Number_Sets[s];
                if (lotto->Main_Number_Sets.InRange(s))
                    set.Title = lotto->Main_Number_Sets[s].Title;
                problem = qov_numbers::Numbers_Problem(set, s, numbers);
            }
            if (problem.empty()) {
                kept.push_back(row);
                continue;
            }
            // Only the first kFaultyDrawsShown problem draws are listed. The rest are counted and
            // summed up in one closing line, such as "... and 3 more".
            if (leftCount++ < qov_numbers::kFaultyDrawsShown)
                left +=
                    QStringLiteral("Draw %1").arg(row + 1) +
                    (draw.Date.Length() > 0 ? QStringLiteral(" (") + qov_text::FromShort(draw.Date) + QLatin1Char(')')
                                            : QString()) +
                    QStringLiteral(", ") + qov_text::FromLatin1(problem) + QLatin1Char('\r');
        }
        // Append_User_Entries returns the index of the first new entry. The kept draws fill the
        // new block in order, labelled with the draw database's title.
        const int32_t first = Append_User_Entries(to, lotto_, static_cast<int32_t>(kept.size()), *location_);
        const ShortString<25> label(lotto->Title.View());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            TQOV_User_Database_Structure& entry = to.Entries[first + static_cast<int32_t>(i)];
            const TQOV_Database_Structure& draw = lotto->Draws[kept[i]];
            for (int32_t s = 0; s < std::min(sets, draw.Numbers.Length()); ++s)
                copySet(entry.Numbers[s], draw.Numbers[s], to.Number_Sets[s], true);
            entry.Label = label;
            Update_Matrix_Offset(to, first + static_cast<int32_t>(i), *location_);
        }
        if (leftCount > qov_numbers::kFaultyDrawsShown)
            left += QStringLiteral("... and %1 more\r").arg(leftCount - qov_numbers::kFaultyDrawsShown);
        if (leftCount > 0)
            ask(QStringLiteral("Draws whose numbers cannot be drawn were not added:\r\r") + left,
                QStringLiteral("Information"), Icon_Information, kOkResult, kOk);
        return static_cast<int32_t>(kept.size());
    }

    // The entries branch: every row is copied without sorting, keeping each source entry's own
    // label.
    const TQOV_User_Lotto_DBase* from = Source.Entries();
    const int32_t first = Append_User_Entries(to, lotto_, static_cast<int32_t>(valid.size()), *location_);
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const int32_t e = first + static_cast<int32_t>(i);
        TQOV_User_Database_Structure& entry = to.Entries[e];
        const TQOV_User_Database_Structure& source = from->Entries[valid[i]];
        for (int32_t s = 0; s < std::min(sets, source.Numbers.Length()); ++s)
            copySet(entry.Numbers[s], source.Numbers[s], to.Number_Sets[s], false);
        entry.Label = source.Label;
        Update_Matrix_Offset(to, e, *location_);
    }
    return static_cast<int32_t>(valid.size());
}

bool TMainFrame_UDBase_Protocols::askClear(bool& Clear)
{
    // With an empty list, nothing is asked and Clear stays true.
    Clear = true;
    if (!working_->Entries.Empty()) {
        const int answer = ask(QStringLiteral("Clear current List of all Entries"), QStringLiteral("Confirm Clear"),
                               Icon_Question, kYesNoCancelResults, kYesNoCancel);
        // Cancel, or any answer other than Yes or No, abandons the drop.
        if (answer == Answer_Cancel || (answer != Answer_Yes && answer != Answer_No))
            return false;
        Clear = answer == Answer_Yes;
    }
    // Yes clears, but only once any unsaved edits are dealt with. No appends, and needs no save
    // check.
    return !Clear || ConfirmSaveIfModified();
}

bool TMainFrame_UDBase_Protocols::DropFilesFromShell(const qov_platform::MessageRecord& Msg)
{
    setLocation(32);
    std::vector<std::string> names;
    try {
        // Any throw while reading the dropped names is reported and ends the drop.
        const uint32_t count = qov_platform::DroppedFileCount(Msg.wParam);
        for (uint32_t i = 0; i < count; ++i)
            if (std::optional<std::string> name = qov_platform::DroppedFileName(Msg.wParam, i))
                names.push_back(std::move(*name));
    } catch (const std::exception&) {
        report(QStringLiteral("Error while adding Entries from File Manager."));
        return false;
    }
    const bool anyKnown = std::any_of(names.begin(), names.end(), [this](const std::string& name) {
        return isUserFile(name) || isLegacyFile(name);
    });
    // A drop with no known file kind returns before the location is marked and before the window
    // is touched.
    if (!anyKnown)
        return false;
    *location_ += "-B";
    try {
        views_.Take_Focus();
        views_.Process_Pending();
        std::vector<std::string> usable;
        for (const std::string& name : names)
            if (Usable_File_Name(name))
                usable.push_back(name);
        // Nothing that can be loaded: no question, and no earlier name reloaded.
        if (usable.empty())
            return false;
        bool clear = true;
        if (!askClear(clear))
            return false;
        openFiles_ = std::move(usable);
        // Forcing the multiple path lets even one dropped file be appended when Clear was answered
        // No.
        return loadNames(clear, false, -1, true);
    } catch (const std::exception&) {
        report(QStringLiteral("Error while adding Entries from File Manager."));
        return false;
    }
}

bool TMainFrame_UDBase_Protocols::LoadDroppedFile(const std::string& FileName)
{
    setLocation(34);
    try {
        // An unknown kind, empty name or missing file is refused before any question is asked.
        if (!Usable_File_Name(FileName))
            return false;
        bool clear = true;
        if (!askClear(clear))
            return false;
        openFiles_ = {FileName};
        return loadNames(clear, false, -1, true);
    } catch (const std::exception&) {
        report(QStringLiteral("Error while adding Entries from File DragDrop."));
        return false;
    }
}

bool TMainFrame_UDBase_Protocols::NotifyFileSaved()
{
    setLocation(35);
    // Announces only a current file that exists, and only when a drag-drop record is present.
    if (currentFile_.empty() || !qov_file::Exists(currentFile_) || !env_.Drag_Drop)
        return false;
    const char* name = Store_Saved_File_Name(env_.Drag_Drop, env_.Drag_Drop_Size, currentFile_);
    // A null result means the name could not be stored in the record, so no notice is posted.
    if (!name)
        return false;
    // Source_Name points at the name just stored. The return value is whether posting
    // WM_FILE_SAVED to App_Window succeeded.
    env_.Drag_Drop->Source_Name = name;
    return qov_platform::PostMessage(env_.App_Window, WM_FILE_SAVED, 0, 0);
}

} // namespace qov_userdb
