#include "framework/ui/file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

namespace qov_ui {

void Prepare_File_Dialog(QFileDialog& Dialog)
{
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QObject::connect(&Dialog, &QDialog::finished, &Dialog, [dialog = &Dialog] {
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            QCompleter* completer = edit->completer();
            if (completer && completer->popup() && completer->popup()->isVisible())
                completer->popup()->hide();
        }
    });
}

} // namespace qov_ui
