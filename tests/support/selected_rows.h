// The display rows a user sees selected in a view, ascending, and a way to
// select rows as a user's clicks would. A module list keeps its selection
// behind its list frame, whose class a module built with its own copy of the
// list frame does not share with the test: the frame is asked by name. Any
// other view keeps it in Qt's selection.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>
#include <QMetaObject>

#include <algorithm>
#include <vector>

// The list frame a module list's view belongs to; null for any other view.
inline QObject* List_Frame_Of(const QAbstractItemView* View)
{
    QObject* parent = View ? View->parent() : nullptr;
    return parent && parent->inherits("TQOV_List_Frame") ? parent : nullptr;
}

inline std::vector<int> Selected_View_Rows(const QAbstractItemView* View)
{
    std::vector<int> out;
    if (QObject* frame = List_Frame_Of(View)) {
        QList<int> rows;
        if (!QMetaObject::invokeMethod(frame, "Selected_Row_List", Qt::DirectConnection,
                                       Q_RETURN_ARG(QList<int>, rows)))
            qFatal("the list frame does not tell its selection");
        out.assign(rows.begin(), rows.end());
        return out;
    }
    for (const QModelIndex& index : View->selectionModel()->selectedRows())
        out.push_back(index.row());
    std::sort(out.begin(), out.end());
    return out;
}

// The selection becomes these display rows, or (Add) takes them on.
inline void Select_View_Rows(QAbstractItemView* View, const std::vector<int>& Rows, bool Add = false)
{
    std::vector<int> wanted = Add ? Selected_View_Rows(View) : std::vector<int>();
    wanted.insert(wanted.end(), Rows.begin(), Rows.end());
    if (QObject* frame = List_Frame_Of(View)) {
        const QList<int> rows(wanted.begin(), wanted.end());
        if (!QMetaObject::invokeMethod(frame, "Select_Row_List", Qt::DirectConnection, Q_ARG(QList<int>, rows)))
            qFatal("the list frame takes no selection");
        return;
    }
    View->selectionModel()->clearSelection();
    for (int r : wanted)
        View->selectionModel()->select(View->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
