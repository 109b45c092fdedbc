// The display rows a user sees selected in a view, ascending. A module list
// keeps its selection in its row selection, whose class a module built with
// its own copy of the list frame does not share with the test: it is asked by
// name. Any other view keeps it in Qt's selection.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>
#include <QMetaObject>

#include <algorithm>
#include <vector>

inline std::vector<int> Selected_View_Rows(const QAbstractItemView* View)
{
    QItemSelectionModel* selection = View->selectionModel();
    std::vector<int> out;
    if (selection->inherits("TQOV_Row_Selection_Model")) {
        QList<int> rows;
        if (QMetaObject::invokeMethod(selection, "Selected_Row_List", Qt::DirectConnection,
                                      Q_RETURN_ARG(QList<int>, rows)))
            out.assign(rows.begin(), rows.end());
        return out;
    }
    for (const QModelIndex& index : selection->selectedRows())
        out.push_back(index.row());
    std::sort(out.begin(), out.end());
    return out;
}
