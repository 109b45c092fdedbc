/*
 * Builds two Qt tree widgets from the catalogue: a tree of countries with their regions, and a
 * flat list of the files of the chosen node. Set_Up_Tree and Set_Up_List set up each widget once;
 * Fill_Tree and Fill_List then rebuild its items from the catalogue. Position_Of turns a tree node
 * into country and region indexes, and Files_Of turns those back into the file vector that the
 * list shows, giving null when they fall outside the catalogue. Refresh_Rows rereads the rows in
 * place while their count still matches the files. Every node and row keeps its picture number
 * under Picture_Role in column 0.
 */
#include "host/shared/qov_file_list.h"

#include "framework/file_io.h"
#include "framework/lotto.h"
#include "framework/ui/qt_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace qov_file_list {

namespace {

// One icon holds both pictures: the closed folder for the Normal mode and the open folder for
// Selected, so the view shows the open folder on a selected node without any other code.
QIcon nodeIcon()
{
    QIcon icon;
    QStyle* style = QApplication::style();
    icon.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16), QIcon::Selected);
    return icon;
}

// The columns' widths at the start, the least they keep.
constexpr int kColumnWidths[] = {60, 180, 120};

// The file's existence is tested once and decides the title, the icon and the picture number
// together; a missing file still shows its number and name, so Index 0 shows "1" with no title and
// picture 3.
void showFile(QTreeWidgetItem& Row, std::size_t Index, const Lotto_Database_File_Framework& File)
{
    const QString path = qov_text::FromPath(File.File_Name);
    const bool exists = QFileInfo(path).isFile();
    Row.setText(0, QString::number(Index + 1));
    Row.setText(1, exists ? Title_Of(File.File_Name) : QString());
    Row.setText(2, QFileInfo(path).fileName());
    Row.setIcon(0, QApplication::style()->standardIcon(exists ? QStyle::SP_FileIcon : QStyle::SP_MessageBoxWarning));
    Row.setData(0, Picture_Role, exists ? Picture_File : Picture_File_Missing);
}

// Titles are cut nowhere: each column as wide as its caption and its texts.
void fitColumns(QTreeWidget& List)
{
    QHeaderView* header = List.header();
    for (int c = 0; c < List.columnCount(); ++c) {
        // The call goes through the base class, where sizeHintForColumn is public; it is virtual,
        // so the tree's own version still runs.
        const int texts = static_cast<const QAbstractItemView&>(List).sizeHintForColumn(c);
        const int need = std::max(texts, header->sectionSizeHint(c));
        // Example: texts needing 150 and a caption needing 90 keep the starting 180, while texts
        // needing 240 widen the column to 240. kColumnWidths has three entries, so the list must
        // have no more than the three columns that Set_Up_List gives it.
        List.setColumnWidth(c, std::max(need, kColumnWidths[c]));
    }
}

} // namespace

QString From_Name(const std::string& Name)
{
    return QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size()));
}

std::string To_Name(const QString& Text)
{
    return Text.toUtf8().toStdString();
}

QString Title_Of(const std::string& FileName, bool* Readable)
{
    // The title reader stores its own code; the caller's location stays its own.
    std::string location;
    std::string title;
    TQOV_Lotto_Files::ReadTitle(FileName, location, title);
    if (Readable) {
        std::vector<unsigned char> head;
        // Readable is true only when the file gives the whole stored size of a 40-character short
        // string; a file that is shorter gives false even when the read itself succeeds.
        const std::size_t size = ShortString<40>::StoredSize;
        *Readable = qov_file::ReadPrefix(FileName, size, head) && head.size() == size;
    }
    // The title is decoded as Latin-1, unlike catalogue names, which are read as UTF-8.
    return qov_text::FromLatin1(title);
}

namespace {

void setUpNode(QTreeWidgetItem& Node, const std::string& Name, bool Editable, const QIcon& Icon)
{
    Node.setText(0, From_Name(Name));
    Node.setIcon(0, Icon);
    Node.setData(0, Picture_Role, Picture_Node);
    // Both branches set the flag outright, so the result never depends on the flags the item
    // started with.
    if (Editable)
        Node.setFlags(Node.flags() | Qt::ItemIsEditable);
    else
        Node.setFlags(Node.flags() & ~Qt::ItemIsEditable);
}

} // namespace

QTreeWidgetItem* Add_Node(QTreeWidget& Tree, QTreeWidgetItem* Parent, const std::string& Name, bool Editable)
{
    // The new item belongs to its parent or to the tree, which deletes it; the caller only keeps
    // the pointer.
    auto* node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(&Tree);
    setUpNode(*node, Name, Editable, nodeIcon());
    return node;
}

void Set_Up_Tree(QTreeWidget& Tree)
{
    Tree.setHeaderHidden(true);
    Tree.setColumnCount(1);
    Tree.setSelectionMode(QAbstractItemView::SingleSelection);
    Tree.setMouseTracking(true);
    Tree.setAttribute(Qt::WA_Hover);
}

void Fill_Tree(QTreeWidget& Tree, const Lotto_DBase_Catalogue& Catalogue, bool Editable)
{
    Tree.clear();
    // The nodes are made apart and handed to the tree at once, with one icon:
    // a catalogue may hold tens of thousands of countries, and the style
    // makes each icon anew, and the tree announces each node it is given.
    const QIcon icon = nodeIcon();
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(static_cast<qsizetype>(Catalogue.size()));
    for (const Lotto_DBase_File_Country_Framework& country : Catalogue) {
        auto* node = new QTreeWidgetItem();
        setUpNode(*node, country.Name, Editable, icon);
        for (const Lotto_DBase_File_Region_Framework& region : country.Regions)
            setUpNode(*new QTreeWidgetItem(node), region.Name, Editable, icon);
        nodes.append(node);
    }
    Tree.addTopLevelItems(nodes);
}

Node_Position Position_Of(const QTreeWidget& Tree, const QTreeWidgetItem* Node)
{
    Node_Position p;
    if (!Node)
        return p;
    // indexOfChild takes a non-const item; nothing is changed through it.
    auto* node = const_cast<QTreeWidgetItem*>(Node);
    // Only regions have a parent, because the tree has two levels: the second region of the first
    // country gives {0, 1}. A node that is not in Tree gives -1, which Files_Of rejects.
    if (QTreeWidgetItem* parent = node->parent()) {
        p.Country = Tree.indexOfTopLevelItem(parent);
        p.Region = parent->indexOfChild(node);
    } else {
        p.Country = Tree.indexOfTopLevelItem(node);
    }
    return p;
}

std::vector<Lotto_Database_File_Framework>* Files_Of(Lotto_DBase_Catalogue& Catalogue, Node_Position Position)
{
    if (Position.Country < 0 || Position.Country >= static_cast<int>(Catalogue.size()))
        return nullptr;
    Lotto_DBase_File_Country_Framework& country = Catalogue[static_cast<std::size_t>(Position.Country)];
    // A Region of -1 stands for the country node itself, so its own files are shown.
    if (Position.Region < 0)
        return &country.Files;
    if (Position.Region >= static_cast<int>(country.Regions.size()))
        return nullptr;
    return &country.Regions[static_cast<std::size_t>(Position.Region)].Files;
}

void Set_Up_List(QTreeWidget& List)
{
    List.setRootIsDecorated(false);
    List.setColumnCount(3);
    // The captions are spaced for left-aligned headers.
    List.setHeaderLabels({QStringLiteral("File Entry"), QStringLiteral("                  Description"),
                          QStringLiteral("          File Name")});
    List.header()->setSectionsClickable(false);
    List.header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The user can widen the columns, and the file name takes what room is left.
    List.header()->setSectionResizeMode(QHeaderView::Interactive);
    List.header()->setStretchLastSection(true);
    for (int c = 0; c < 3; ++c)
        List.setColumnWidth(c, kColumnWidths[c]);
    List.setSelectionBehavior(QAbstractItemView::SelectRows);
    List.setEditTriggers(QAbstractItemView::NoEditTriggers);
    List.setSortingEnabled(false);
    List.viewport()->setCursor(Qt::PointingHandCursor);
}

void Fill_List(QTreeWidget& List, const std::vector<Lotto_Database_File_Framework>* Files)
{
    List.clear();
    if (Files) {
        for (std::size_t i = 0; i < Files->size(); ++i)
            showFile(*new QTreeWidgetItem(&List), i, (*Files)[i]);
    }
    fitColumns(List);
}

void Refresh_Rows(QTreeWidget& List, const std::vector<Lotto_Database_File_Framework>* Files)
{
    const std::size_t rows = static_cast<std::size_t>(List.topLevelItemCount());
    // When a file has been added or removed, the rows are rebuilt; when the count matches, the
    // items are updated in place, so the current selection survives.
    if (!Files || Files->size() != rows) {
        Fill_List(List, Files);
        return;
    }
    for (std::size_t i = 0; i < rows; ++i)
        showFile(*List.topLevelItem(static_cast<int>(i)), i, (*Files)[i]);
    fitColumns(List);
}

} // namespace qov_file_list
