// The catalogue's tree of countries and regions and the list of a node's
// database files, as the host's file centre and the download manager both show
// them: the same nodes, columns, row texts and pictures.
#pragma once

#include "host/shared/qov_catalogue.h"

#include <QIcon>
#include <QString>

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace qov_file_list {

// Pictures of the tree's nodes and the list's rows; the number a row or node
// shows is kept in Picture_Role of column 0.
enum Picture { Picture_Node = 0, Picture_Node_Selected = 1, Picture_File = 2, Picture_File_Missing = 3 };
inline constexpr int Picture_Role = Qt::UserRole + 1;

// Catalogue names are UTF-8.
QString From_Name(const std::string& Name);
std::string To_Name(const QString& Text);

// The title stored in a draw-database file; empty when it cannot be read.
// Readable, when given, tells whether the file is long enough to hold one.
QString Title_Of(const std::string& FileName, bool* Readable = nullptr);

// A country or region node; Parent null for a country.
QTreeWidgetItem* Add_Node(QTreeWidget& Tree, QTreeWidgetItem* Parent, const std::string& Name, bool Editable);

// The tree: headerless, one node selected at a time, the node under the
// pointer highlighted.
void Set_Up_Tree(QTreeWidget& Tree);
// Clears the tree and adds a node per country with its regions below; the
// first country is then made current and expanded. The caller keeps its own
// selection handlers quiet while this runs.
void Fill_Tree(QTreeWidget& Tree, const Lotto_DBase_Catalogue& Catalogue, bool Editable);

// Where a node stands in the catalogue: country i, or region k of country i.
struct Node_Position {
    int Country = -1;
    int Region = -1; // -1 for a country node
};
Node_Position Position_Of(const QTreeWidget& Tree, const QTreeWidgetItem* Node);
// The files the node shows (a country's own files or a region's); null when
// the node matches no element of the catalogue.
std::vector<Lotto_Database_File_Framework>* Files_Of(Lotto_DBase_Catalogue& Catalogue, Node_Position Position);

// The list: report view with the columns "File Entry", "Description" and
// "File Name", read-only, whole rows, hand pointer, column clicks ignored.
// The selection mode is the caller's.
void Set_Up_List(QTreeWidget& List);
// One row per file: its 1-based position, the database title when the file
// exists (picture 2; missing: no title and picture 3) and the name without
// its folder. Files null: an empty list. Each column is then as wide as its
// caption and texts need, never narrower than its width at the start.
void Fill_List(QTreeWidget& List, const std::vector<Lotto_Database_File_Framework>* Files);
// The rows' titles, names and pictures read afresh from the files, the
// selection kept; filled anew when the rows are not the files'.
void Refresh_Rows(QTreeWidget& List, const std::vector<Lotto_Database_File_Framework>* Files);

} // namespace qov_file_list
