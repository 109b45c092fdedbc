// What a file dialog of Qt's own shows a user: the lines of its filter box
// and the files its list holds.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QStringList>

#include <string>

namespace qov_test {

// The filter box's lines, joined by " | ".
inline std::string Filter_Box_Lines(const QFileDialog& Dialog)
{
    QStringList lines;
    const auto* combo = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    for (int i = 0; combo && i < combo->count(); ++i)
        lines << combo->itemText(i);
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// The names the file list shows, sorted and joined by blanks ("<no list>"
// when the dialog has none).
inline std::string Listed_File_Names(const QFileDialog& Dialog)
{
    const auto* files = Dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!files)
        return "<no list>";
    QStringList names;
    const QModelIndex root = files->rootIndex();
    for (int r = 0; r < files->model()->rowCount(root); ++r)
        names << files->model()->index(r, 0, root).data().toString();
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

} // namespace qov_test
