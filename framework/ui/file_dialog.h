// The project's file dialogs are Qt's own (not the desktop's), so they behave
// the same everywhere. This sets one up for use.
#pragma once

class QFileDialog;

namespace qov_ui {

// Qt's dialog and no desktop one; and when the dialog ends, the pop-up of its
// file-name completer closes with it. Enter in the name field while that
// pop-up is open ends the dialog from inside the completer, which then keeps
// its pop-up, a window of its own, on the screen.
void Prepare_File_Dialog(QFileDialog& Dialog);

} // namespace qov_ui
