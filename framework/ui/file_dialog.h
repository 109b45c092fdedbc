// The project's file dialogs are Qt's own (not the desktop's), so they behave
// the same everywhere. This sets one up for use.
#pragma once

class QFileDialog;
class QString;

namespace qov_ui {

// Qt's dialog and no desktop one; and when the dialog ends, the pop-up of its
// file-name completer closes with it. Enter in the name field while that
// pop-up is open ends the dialog from inside the completer, which then keeps
// its pop-up, a window of its own, on the screen.
//
// Qt keeps the folder a dialog last showed for the whole process and writes
// it out whenever any file dialog goes. Modules are libraries the host frees:
// a text of a module's (a literal, which Qt shares rather than copies) left
// there would be read from freed memory at the next dialog or at the host's
// close. When the dialog ends, that folder is set again from a text of Qt's
// own, so nothing of the caller's stays behind.
void Prepare_File_Dialog(QFileDialog& Dialog);

// The dialog's filters in the program's own form: captions and patterns in
// turn, each after a "|", the patterns of one caption split by ";" or ","
// ("Q.O.V File (*.qd5)|*.qd5|All Files (*.qd5, *.qd4)|*.qd5;*.qd4"). The
// filter box shows each caption as written, and only once: Qt would show the
// patterns again after it.
void Set_File_Filters(QFileDialog& Dialog, const QString& Filters);

// The folder the dialog opens in ("." is the current folder), handed to Qt as
// an absolute path of its own, never as the caller's text.
void Set_Dialog_Folder(QFileDialog& Dialog, const QString& Folder);

} // namespace qov_ui
