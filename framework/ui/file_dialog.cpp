#include "framework/ui/file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

namespace qov_ui {

namespace {

// A copy in memory of its own: QString shares a literal's characters instead of copying them.
QString ownCopy(const QString& Text)
{
    return QString(Text.constData(), Text.size());
}

} // namespace

void Prepare_File_Dialog(QFileDialog& Dialog)
{
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QObject::connect(&Dialog, &QDialog::finished, &Dialog, [dialog = &Dialog] {
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            QCompleter* completer = edit->completer();
            if (completer && completer->popup() && completer->popup()->isVisible())
                completer->popup()->hide();
        }
        // The folder it shows now, which Qt takes as the last one visited
        // (and, being the folder shown, changes nothing else; the list of
        // drives, which has no path, is left alone).
        const QString shown = dialog->directory().path();
        if (QDir::isAbsolutePath(shown))
            dialog->setDirectory(ownCopy(shown));
    });
}

void Set_File_Filters(QFileDialog& Dialog, const QString& Filters)
{
    const QStringList parts = Filters.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QStringList patterns;
        if (i + 1 < parts.size()) {
            for (const QString& pattern : parts[i + 1].split(QRegularExpression(QStringLiteral("[;,]"))))
                if (!pattern.trimmed().isEmpty())
                    patterns << pattern.trimmed();
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt takes the patterns from the last parentheses and, with their
        // details hidden, shows what comes before them: the caption.
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    Dialog.setNameFilters(filters);
}

void Set_Dialog_Folder(QFileDialog& Dialog, const QString& Folder)
{
    Dialog.setDirectory(ownCopy(QFileInfo(Folder.isEmpty() ? QStringLiteral(".") : Folder).absoluteFilePath()));
}

} // namespace qov_ui
