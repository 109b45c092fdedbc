/*
 * Shows the catalogue of lotto databases as a tree of countries and regions, with the files of the
 * selected node listed beside it. Every edit in the window changes the part's catalogue vector
 * directly and then refills the list from it, so the tree's top-level and child indices must stay
 * equal to the catalogue's country and region indices. The filling_ flag keeps the tree's own
 * change signals from reaching FillList and nodeRenamed while the code itself changes the tree.
 * The part owns the catalogue: it reads the catalogue with the settings, creates the window on
 * first need, builds the "Lotto" menu's database entries from the catalogue, and saves the
 * catalogue against the copy it first read. Each step sets the host's location string before it
 * works, so an error report names that step.
 */
#include "host/file_centre_page.h"

#include "framework/ui/file_dialog.h"
#include "framework/ui/message_page.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"
#include "framework/ui/window_owner.h"
#include "platform/qov_window_manager.h"
#include "platform/qov_pending_paint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

namespace {

using qov_file_list::From_Name;
using qov_file_list::To_Name;

} // namespace

// ---------------------------------------------------------------------------
// Window

TQOV_DBase_FileCentre_Page::TQOV_DBase_FileCentre_Page(TQOV_File_Centre_Host& Host, Lotto_DBase_Catalogue& Catalogue)
    : host_(Host), catalogue_(Catalogue)
{
    setObjectName(QStringLiteral("TQOV_DBase_FileCentre_Page"));
    setWindowTitle(QStringLiteral("Lotto Database File Centre"));
    // Minimising it would take the host's strip, its owner, with it.
    qov_platform::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    // Only the height can change; the width is fixed.
    setFixedWidth(Window_Width);
    setMinimumHeight(Minimum_Height);
    resize(Window_Width, Minimum_Height);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("TreeView1"));
    qov_file_list::Set_Up_Tree(*Tree);
    // F2, or a click on the node that is already selected, opens the name editor, and its commit
    // arrives as itemChanged, which is handled by nodeRenamed.
    Tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("ListView1"));
    qov_file_list::Set_Up_List(*List);
    // Several files may be selected for deletion, but MoveFile acts only when exactly one is
    // selected.
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(Tree);
    splitter->addWidget(List);
    // When the window grows, the tree keeps its width and the list takes the extra room.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({185, 380});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    // Tree menu.
    Tree_Menu = new QMenu(this);
    // The menus are built once; Update_Tree_Menu sets which entries are enabled each time the menu
    // is about to show.
    Country_Menu = Tree_Menu->addMenu(QStringLiteral("Country"));
    New_Country_Item = Country_Menu->addAction(QStringLiteral("New Country"), this, [this] { NewCountry(); });
    Delete_Country_Item = Country_Menu->addAction(QStringLiteral("Delete Country"), this, [this] { DeleteCountry(); });
    Edit_Country_Item = Country_Menu->addAction(QStringLiteral("Edit Country"), this, [this] { EditNode(); });
    Region_Menu = Tree_Menu->addMenu(QStringLiteral("Region"));
    New_Region_Item = Region_Menu->addAction(QStringLiteral("New Region"), this, [this] { NewRegion(); });
    Delete_Region_Item = Region_Menu->addAction(QStringLiteral("Delete Region"), this, [this] { DeleteRegion(); });
    Edit_Region_Item = Region_Menu->addAction(QStringLiteral("Edit Region"), this, [this] { EditNode(); });
    Organize_Item = Tree_Menu->addAction(QStringLiteral("Organize"), this, [this] { Organize(); });
    connect(Tree_Menu, &QMenu::aboutToShow, this, [this] { Update_Tree_Menu(); });
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Tree_Menu->popup(Tree->viewport()->mapToGlobal(at)); });

    // List menu; its items' shortcuts work on the list.
    List_Menu = new QMenu(this);
    Add_Files_Item = List_Menu->addAction(QStringLiteral("Add Lotto Files"), this, [this] { AddFiles(); });
    Add_Files_Item->setShortcut(QKeySequence(Qt::Key_Insert));
    Delete_Files_Item = List_Menu->addAction(QStringLiteral("Delete Lotto Files"), this, [this] { DeleteFiles(); });
    Delete_Files_Item->setShortcut(QKeySequence(Qt::Key_Delete));
    // The move actions are in no menu, so they are reached only through their Ctrl+arrow shortcuts
    // on the list.
    Move_Down_Item = new QAction(this);
    Move_Down_Item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    connect(Move_Down_Item, &QAction::triggered, this, [this] { MoveFile(1); });
    Move_Up_Item = new QAction(this);
    Move_Up_Item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    connect(Move_Up_Item, &QAction::triggered, this, [this] { MoveFile(-1); });
    for (QAction* action : {Add_Files_Item, Delete_Files_Item, Move_Down_Item, Move_Up_Item}) {
        // Widget shortcuts fire only while the widget that holds them has focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        List->addAction(action);
    }
    // Files go to the selected node, so Ins works from the tree as well; Del
    // only where the files are, so it never seems to delete a node.
    Tree->addAction(Add_Files_Item);
    // Desktops that hide keys in context menus would hide these two.
    Add_Files_Item->setShortcutVisibleInContextMenu(true);
    Delete_Files_Item->setShortcutVisibleInContextMenu(true);
    connect(List_Menu, &QMenu::aboutToShow, this, [this] { Update_List_Menu(); });
    // Outside the menu the shortcuts stay live; each action checks its own conditions.
    connect(List_Menu, &QMenu::aboutToHide, this, [this] {
        Add_Files_Item->setEnabled(true);
        Delete_Files_Item->setEnabled(true);
    });
    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { List_Menu->popup(List->viewport()->mapToGlobal(at)); });

    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // This signal also fires while the tree is being refilled or a new node is being added; in
        // those cases the catalogue and the tree may not yet match, so the list is not refilled.
        if (filling_)
            return;
        if (current)
            current->setExpanded(true);
        FillList();
    });
    // Selecting a node the user has closed opens it again.
    connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!filling_ && item && item == Tree->currentItem())
            item->setExpanded(true);
    });
    // Setting a node's text from code fires this signal too, which is why every such setText is
    // wrapped in filling_.
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!filling_)
            nodeRenamed(item);
    });

    // Made once and reused, so the dialog keeps its settings between uses.
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    qov_ui::Prepare_File_Dialog(*OpenDialog1);
    OpenDialog1->setWindowTitle(QStringLiteral("Add Lotto Database Files (*.mtx)"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setDefaultSuffix(QStringLiteral("mtx"));
    OpenDialog1->setNameFilter(QStringLiteral("Q.O.V Lotto Database File (*.qvx)"));
    // AddFiles calls whatever is stored here. This version returns the paths the user chose, or an
    // empty list when the dialog is cancelled.
    Choose_Files = [this] {
        // Each time the dialog opens, it starts in the process's current directory.
        OpenDialog1->setDirectory(QDir::currentPath());
        // Over this window, below the strip, as every window is placed.
        qov_ui::Open_Over(*OpenDialog1, *this);
        return OpenDialog1->exec() == QDialog::Accepted ? OpenDialog1->selectedFiles() : QStringList();
    };
}

TQOV_DBase_FileCentre_Page::~TQOV_DBase_FileCentre_Page() = default;

TQOV_DBase_FileCentre_Page::Node_Position TQOV_DBase_FileCentre_Page::positionOf(const QTreeWidgetItem* Node) const
{
    // Country is the top-level index. Region is the child index, negative for a country node, as
    // the callers below read it.
    return qov_file_list::Position_Of(*Tree, Node);
}

std::vector<Lotto_Database_File_Framework>* TQOV_DBase_FileCentre_Page::filesOf(const QTreeWidgetItem* Node)
{
    // The result points into catalogue_ and is null when the node has no file list. Any change to
    // the vectors that hold it can leave the pointer dangling.
    return qov_file_list::Files_Of(catalogue_, positionOf(Node));
}

QTreeWidgetItem* TQOV_DBase_FileCentre_Page::addNode(QTreeWidgetItem* Parent, const std::string& Name)
{
    // Adds the node at top level when Parent is null.
    return qov_file_list::Add_Node(*Tree, Parent, Name, true);
}

void TQOV_DBase_FileCentre_Page::FillTree()
{
    host_.Location() = "QOV FileCentre 001016";
    try {
        // Fill_Tree rebuilds the items, so their signals are muted until the tree matches the
        // catalogue again.
        filling_ = true;
        qov_file_list::Fill_Tree(*Tree, catalogue_, true);
        filling_ = false;
        // The signals are live again here, so a change of current item refills the list by itself.
        Tree->setCurrentItem(Tree->topLevelItem(0));
        if (QTreeWidgetItem* first = Tree->topLevelItem(0))
            first->setExpanded(true);
        // Called directly because setCurrentItem emits nothing when the current item does not
        // change, for example when an empty catalogue leaves it null.
        FillList();
    } catch (...) {
        // Only the flag is restored; nothing is reported from here.
        filling_ = false;
    }
}

void TQOV_DBase_FileCentre_Page::FillList()
{
    host_.Location() = "QOV FileCentre 001010";
    try {
        // Shows the files of the current node.
        qov_file_list::Fill_List(*List, filesOf(Tree->currentItem()));
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error displaying listing Lotto Databases."));
    }
}

void TQOV_DBase_FileCentre_Page::Update_Tree_Menu()
{
    const Node_Position p = positionOf(Tree->currentItem());
    // Example: with a country node selected, p.Region is negative, so Delete/Edit Country and New
    // Region are enabled and Delete/Edit Region are not. With an empty tree, only New Country is
    // enabled.
    const bool any = Tree->topLevelItemCount() > 0 && p.Country >= 0;
    const bool country = any && p.Region < 0;
    const bool region = any && p.Region >= 0;
    New_Country_Item->setEnabled(true);
    Delete_Country_Item->setEnabled(country);
    Edit_Country_Item->setEnabled(country);
    Region_Menu->setEnabled(any);
    // The submenu and its entry in the parent menu are both disabled, so the entry shows greyed
    // and cannot open.
    Region_Menu->menuAction()->setEnabled(any);
    New_Region_Item->setEnabled(any);
    Delete_Region_Item->setEnabled(region);
    Edit_Region_Item->setEnabled(region);
    Organize_Item->setEnabled(any);
}

void TQOV_DBase_FileCentre_Page::Update_List_Menu()
{
    const bool node = Tree->currentItem() != nullptr;
    Add_Files_Item->setEnabled(node);
    // Delete also needs at least one selected row.
    Delete_Files_Item->setEnabled(node && !List->selectedItems().isEmpty());
}

void TQOV_DBase_FileCentre_Page::showInformation(const QString& Text)
{
    // Without a message page, nothing is shown.
    if (TQOV_Message_Page* page = host_.Message_Page())
        page->ShowPage(Text, QStringLiteral("Information"), TQOV_Message_Page::IconInformation, QList<int>{1},
                       QStringList{QStringLiteral("&OK")});
}

bool TQOV_DBase_FileCentre_Page::confirm(const QString& Text)
{
    TQOV_Message_Page* page = host_.Message_Page();
    // True only when the dialog returns the value given for &Yes. Without a message page, the
    // answer is false, so nothing gets deleted.
    return page && page->ShowPage(Text, QStringLiteral("Confirmation"), TQOV_Message_Page::IconQuestion,
                                  QList<int>{6, 7}, QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}) == 6;
}

// ---------------------------------------------------------------------------
// Countries and regions

void TQOV_DBase_FileCentre_Page::NewCountry()
{
    host_.Location() = "QOV FileCentre 001001";
    try {
        qov_platform::Paint_Pending();
        Lotto_DBase_File_Country_Framework country;
        // A second "New Country" would share the first one's sections.
        country.Name = qov_catalogue::Unique_Country_Name(catalogue_, "New Country");
        filling_ = true;
        // The node and the catalogue entry are both appended at the end, so the new top-level
        // index matches the new catalogue index.
        QTreeWidgetItem* node = addNode(nullptr, country.Name);
        catalogue_.push_back(std::move(country));
        filling_ = false;
        // The signals are live again, so the list refills for the new, empty country. The editor
        // then opens, and its commit goes through nodeRenamed, where the name is checked.
        Tree->setCurrentItem(node);
        Tree->editItem(node);
    } catch (...) {
        filling_ = false;
        host_.Report_Error(false, QStringLiteral("Error while adding new Country."));
    }
}

void TQOV_DBase_FileCentre_Page::NewRegion()
{
    host_.Location() = "QOV FileCentre 001004";
    try {
        QTreeWidgetItem* selected = Tree->currentItem();
        if (!selected)
            return;
        // With a region selected, the new region becomes a sibling inside the same country.
        QTreeWidgetItem* countryNode = selected->parent() ? selected->parent() : selected;
        const int c = Tree->indexOfTopLevelItem(countryNode);
        // Guards the catalogue index before the reference is taken; the catch block reports the
        // failure.
        if (c < 0 || c >= static_cast<int>(catalogue_.size()))
            throw std::out_of_range("no country at the node");
        Lotto_DBase_File_Country_Framework& country = catalogue_[static_cast<std::size_t>(c)];
        Lotto_DBase_File_Region_Framework region;
        region.Name = qov_catalogue::Unique_Region_Name(country, "New Region");
        filling_ = true;
        QTreeWidgetItem* node = addNode(countryNode, region.Name);
        country.Regions.push_back(std::move(region));
        filling_ = false;
        // The country is expanded so the new node, and its editor, can be seen.
        countryNode->setExpanded(true);
        Tree->setCurrentItem(node);
        Tree->editItem(node);
    } catch (...) {
        filling_ = false;
        host_.Report_Error(false, QStringLiteral("Error while adding new Region."));
    }
}

void TQOV_DBase_FileCentre_Page::EditNode()
{
    host_.Location() = "QOV FileCentre 001012";
    // The edit is committed through itemChanged and nodeRenamed.
    if (QTreeWidgetItem* node = Tree->currentItem())
        Tree->editItem(node);
}

void TQOV_DBase_FileCentre_Page::nodeRenamed(QTreeWidgetItem* Node)
{
    host_.Location() = "QOV FileCentre 001012";
    const Node_Position p = positionOf(Node);
    // A node with no place in the catalogue is ignored, and its new text stays as typed.
    if (p.Country < 0 || p.Country >= static_cast<int>(catalogue_.size()))
        return;
    Lotto_DBase_File_Country_Framework& country = catalogue_[static_cast<std::size_t>(p.Country)];
    if (p.Region >= static_cast<int>(country.Regions.size()))
        return;
    // A reference into the catalogue, so a name that passes the check is stored in place.
    std::string& current = p.Region < 0 ? country.Name : country.Regions[static_cast<std::size_t>(p.Region)].Name;
    const std::string wanted = To_Name(Node->text(0));
    // An unchanged name needs no check, and a refused name must not be reported twice.
    if (wanted == current)
        return;

    const qov_catalogue::Name_Check check =
        p.Region < 0 ? qov_catalogue::Check_Country_Name(catalogue_, wanted, p.Country)
                     : qov_catalogue::Check_Region_Name(country, wanted, p.Region);
    // Only a Good result is stored. Any other result restores the old name and picks a message
    // below.
    if (check == qov_catalogue::Name_Check::Good) {
        current = wanted;
        return;
    }

    // Refused: the node shows the name it had, and the message follows once
    // the editor has gone.
    filling_ = true;
    // The old text goes back under filling_, so this setText does not come back here.
    Node->setText(0, From_Name(current));
    filling_ = false;
    QString text;
    if (check == qov_catalogue::Name_Check::Taken)
        text = (p.Region < 0 ? QStringLiteral("There is already a Country named: ")
                             : QStringLiteral("This Country already has a Region named: ")) +
               From_Name(wanted);
    else if (p.Region < 0)
        text = QStringLiteral("A Country name may not begin or end with a blank, nor hold a line break or \"]\".");
    else
        text = QStringLiteral("A Region name may not begin or end with a blank, nor hold a line break.");
    // The text is captured by value, because the call runs after this method has returned.
    QTimer::singleShot(0, this, [this, text] { showInformation(text); });
}

void TQOV_DBase_FileCentre_Page::DeleteCountry()
{
    host_.Location() = "QOV FileCentre 001002";
    QTreeWidgetItem* node = Tree->currentItem();
    // The name is read before the node is deleted, so the error message can still show it.
    const QString text = node ? node->text(0) : QString();
    try {
        const Node_Position p = positionOf(node);
        // A region node does nothing here; it has its own delete entry.
        if (!node || p.Region >= 0)
            return;
        if (!confirm(QStringLiteral("Delete Country: ") + text))
            return;
        if (p.Country < 0 || p.Country >= static_cast<int>(catalogue_.size()))
            throw std::out_of_range("no country at the node");
        // The catalogue entry and the node are removed together, which keeps the top-level indices
        // aligned.
        catalogue_.erase(catalogue_.begin() + p.Country);
        delete node;
        // Shows the files of whichever node is now current.
        FillList();
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while deleting Country: ") + text);
    }
}

void TQOV_DBase_FileCentre_Page::DeleteRegion()
{
    host_.Location() = "QOV FileCentre 001005";
    QTreeWidgetItem* node = Tree->currentItem();
    const QString text = node ? node->text(0) : QString();
    try {
        const Node_Position p = positionOf(node);
        if (!node || p.Region < 0)
            return;
        if (!confirm(QStringLiteral("Delete Region: ") + text))
            return;
        if (p.Country < 0 || p.Country >= static_cast<int>(catalogue_.size()))
            throw std::out_of_range("no country at the node");
        auto& regions = catalogue_[static_cast<std::size_t>(p.Country)].Regions;
        if (p.Region >= static_cast<int>(regions.size()))
            throw std::out_of_range("no region at the node");
        regions.erase(regions.begin() + p.Region);
        // The parent is saved first, because the node is deleted on the next line.
        QTreeWidgetItem* countryNode = node->parent();
        delete node;
        // The region's country becomes the selection, so the list shows that country's files.
        Tree->setCurrentItem(countryNode);
        countryNode->setExpanded(true);
        FillList();
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while deleting Region: ") + text);
    }
}

void TQOV_DBase_FileCentre_Page::Organize()
{
    host_.Location() = "QOV FileCentre 001017";
    try {
        // Sorting the catalogue itself, stably, and refilling the tree keeps
        // both in one order even when names repeat.
        const Node_Position p = positionOf(Tree->currentItem());
        const Lotto_DBase_File_Country_Framework* selectedCountry =
            p.Country >= 0 && p.Country < static_cast<int>(catalogue_.size()) ? &catalogue_[p.Country] : nullptr;
        // Names are kept instead of indices, because sorting moves the countries and regions.
        std::string countryName = selectedCountry ? selectedCountry->Name : std::string();
        std::string regionName = selectedCountry && p.Region >= 0 &&
                                         p.Region < static_cast<int>(selectedCountry->Regions.size())
                                     ? selectedCountry->Regions[p.Region].Name
                                     : std::string();
        host_.Location() = "QOV FileCentre 001018";
        qov_catalogue::Organize(catalogue_, [](const std::string& a, const std::string& b) {
            // Compares the names as they are displayed, in the order of the user's locale.
            return QString::localeAwareCompare(From_Name(a), From_Name(b)) < 0;
        });
        // Refilling selects the first country, so the loop below finds the former selection again
        // by its name.
        FillTree();
        if (!selectedCountry)
            return;
        for (int c = 0; c < Tree->topLevelItemCount(); ++c) {
            // The first country with that name wins. Example: if a selected country at index 3
            // sorts to index 1, the search stops at c = 1.
            if (catalogue_[c].Name != countryName)
                continue;
            QTreeWidgetItem* node = Tree->topLevelItem(c);
            // If no region of that name is found, the country node stays selected.
            if (p.Region >= 0) {
                for (int r = 0; r < node->childCount(); ++r) {
                    if (catalogue_[c].Regions[r].Name == regionName) {
                        node = node->child(r);
                        break;
                    }
                }
            }
            Tree->setCurrentItem(node);
            break;
        }
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while organizing Countries/Regions."));
    }
}

// ---------------------------------------------------------------------------
// Files

void TQOV_DBase_FileCentre_Page::AddFiles()
{
    host_.Location() = "QOV FileCentre 001007";
    QString adding;
    try {
        QTreeWidgetItem* node = Tree->currentItem();
        // Checks for a file list before the dialog opens, so a node without one never asks for
        // files.
        if (!node || !filesOf(node))
            return;
        const QStringList chosen = Choose_Files ? Choose_Files() : QStringList();
        // Fetched again after the dialog, because exec() runs an event loop, and during it the
        // catalogue may have changed.
        std::vector<Lotto_Database_File_Framework>* files = filesOf(node);
        if (!files)
            return;
        // Walks the chosen paths from last to first. Example: for {a.qvx, b.qvx}, b is appended
        // before a.
        for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
            adding = chosen[i];
            const QFileInfo info(adding);
            // The extension's letter case counts.
            if (!info.isFile() || !adding.endsWith(QLatin1String(".qvx"), Qt::CaseSensitive))
                continue;
            // The absolute path is stored with an empty second field.
            files->push_back(Lotto_Database_File_Framework{qov_text::ToPath(info.absoluteFilePath()), std::string()});
        }
        node->setExpanded(true);
        FillList();
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while adding Lotto Database File: ") + adding);
    }
}

void TQOV_DBase_FileCentre_Page::DeleteFiles()
{
    host_.Location() = "QOV FileCentre 001008";
    const QList<QTreeWidgetItem*> selected = List->selectedItems();
    // The word is picked before the try, so the error message can use it.
    const QString what = selected.size() == 1 ? QStringLiteral("File") : QStringLiteral("Files");
    try {
        std::vector<Lotto_Database_File_Framework>* files = filesOf(Tree->currentItem());
        if (!files || selected.isEmpty())
            return;
        if (!confirm(QStringLiteral("Delete Selected ") + what + QStringLiteral("?")))
            return;
        host_.Location() = "QOV FileCentre 001009";
        std::vector<int> rows;
        for (QTreeWidgetItem* row : selected)
            rows.push_back(List->indexOfTopLevelItem(row));
        // Erased from the highest row down, so each erase leaves the lower rows' indices valid.
        // Example: rows {1, 4} erase 4 and then 1.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : rows) {
            if (row < 0 || row >= static_cast<int>(files->size()))
                throw std::out_of_range("no file at the row");
            files->erase(files->begin() + row);
        }
        FillList();
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while deleting selected ") + what);
    }
}

void TQOV_DBase_FileCentre_Page::MoveFile(int Step)
{
    // A Step of 1 moves the file down the list, and -1 moves it up.
    host_.Location() = Step > 0 ? "QOV FileCentre 001027" : "QOV FileCentre 001028";
    try {
        std::vector<Lotto_Database_File_Framework>* files = filesOf(Tree->currentItem());
        const QList<QTreeWidgetItem*> selected = List->selectedItems();
        if (!files || List->topLevelItemCount() == 0 || selected.size() != 1)
            return;
        const int row = List->indexOfTopLevelItem(selected.front());
        const int target = row + Step;
        // Example: the first row with Step -1 gives a target of -1, and the last row with Step 1
        // gives a target equal to the size; both cases do nothing.
        if (row < 0 || target < 0 || target >= static_cast<int>(files->size()))
            return;
        host_.Location() = "QOV FileCentre 001029";
        std::swap((*files)[static_cast<std::size_t>(row)], (*files)[static_cast<std::size_t>(target)]);
        // FillList rebuilds the rows, so the moved file is found again at its target row and
        // selected.
        FillList();
        QTreeWidgetItem* moved = List->topLevelItem(target);
        List->setCurrentItem(moved);
        moved->setSelected(true);
    } catch (...) {
        host_.Report_Error(false, Step > 0 ? QStringLiteral("Error while moving Q.O.V Database File Down.")
                                           : QStringLiteral("Error while moving Q.O.V Database File Up."));
    }
}

// ---------------------------------------------------------------------------
// "Lotto" menu and switching the database

void TQOV_DBase_FileCentre_Page::addFileItems(QMenu& Menu, const std::vector<Lotto_Database_File_Framework>& Files)
{
    // Text is the menu caption; Usable decides whether the entry opens a database or is only shown
    // disabled.
    struct Item {
        std::string File_Name;
        QString Text;
        bool Usable;
    };
    std::vector<Item> items;
    for (const Lotto_Database_File_Framework& file : Files) {
        const QString path = qov_text::FromPath(file.File_Name);
        QString name = QFileInfo(path).fileName();
        // An entry without a file name is named by its place, as the list names it.
        if (name.isEmpty())
            name = QStringLiteral("File Entry %1").arg(items.size() + 1);
        bool readable = false;
        // A title is read only from an existing file. If the title cannot be read, the entry is
        // not usable.
        const QString title = QFileInfo(path).isFile() ? qov_file_list::Title_Of(file.File_Name, &readable) : QString();
        // A file too short to hold a title is no database: named, and not offered.
        items.push_back(Item{file.File_Name, readable && !title.isEmpty() ? title : name, readable});
    }
    // Two databases of one title are told apart by their file names.
    std::vector<bool> repeated(items.size());
    // Counts equal captions within one node's files only, so the same title in different regions
    // adds no suffix.
    for (std::size_t i = 0; i < items.size(); ++i)
        repeated[i] = std::count_if(items.begin(), items.end(),
                                    [&](const Item& other) { return other.Text == items[i].Text; }) > 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Example: two usable files with the same title both get " (file name)" added; an unusable
        // entry keeps its caption as it is.
        if (repeated[i] && items[i].Usable)
            items[i].Text += QStringLiteral(" (") + QFileInfo(qov_text::FromPath(items[i].File_Name)).fileName() +
                             QLatin1Char(')');
    }
    for (const Item& item : items) {
        // The file name is copied into the lambda, because the items vector goes away when this
        // method returns.
        const std::string name = item.File_Name;
        QAction* action = Menu.addAction(qov_text::Caption_Text(item.Text));
        if (item.Usable)
            connect(action, &QAction::triggered, this, [this, name] { Switch_Database(name); });
        else
            action->setEnabled(false);
    }
}

void TQOV_DBase_FileCentre_Page::Build_Lotto_Menu(QMenu& Menu)
{
    host_.Location() = "QOV FileCentre 001023";
    try {
        // The host empties the menu before each opening; the submenus are ours
        // to free, later: whoever opened the menu may still hold them.
        for (QPointer<QMenu>& old : lottoMenus_) {
            // Entries that were already deleted are null in the QPointer and are skipped.
            if (old)
                old->deleteLater();
        }
        lottoMenus_.clear();
        // Each country's submenu holds its region submenus first, followed by the country's own
        // files.
        for (const Lotto_DBase_File_Country_Framework& country : catalogue_) {
            QMenu* countryMenu = Menu.addMenu(qov_text::Caption_Text(From_Name(country.Name)));
            lottoMenus_.emplace_back(countryMenu);
            for (const Lotto_DBase_File_Region_Framework& region : country.Regions) {
                QMenu* regionMenu = countryMenu->addMenu(qov_text::Caption_Text(From_Name(region.Name)));
                addFileItems(*regionMenu, region.Files);
                // Nothing to open there: shown, not opened empty.
                regionMenu->menuAction()->setEnabled(!region.Files.empty());
            }
            addFileItems(*countryMenu, country.Files);
            const QList<QAction*> entries = countryMenu->actions();
            // A country is enabled if any of its entries is enabled, and this counts its region
            // submenus. Example: a country with no files of its own but one non-empty region stays
            // enabled.
            countryMenu->menuAction()->setEnabled(
                std::any_of(entries.begin(), entries.end(), [](const QAction* a) { return a->isEnabled(); }));
        }
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while creating menu items."));
    }
}

void TQOV_DBase_FileCentre_Page::Switch_Database(const std::string& FileName)
{
    host_.Location() = "QOV FileCentre 001026";
    qov_platform::Paint_Pending();
    // Choosing the database that is already open does not reload it.
    if (FileName == host_.Database_File_Name()) {
        // The modules are asked all the same; the open database stays.
        host_.Modules_Can_Close();
        return;
    }
    // The host reports its own failures, so the result is not used here.
    host_.Switch_Database(FileName);
}

// ---------------------------------------------------------------------------
// Showing and closing

void TQOV_DBase_FileCentre_Page::Show_Page()
{
    // Placed before it is shown; an open window stays where the user has it.
    if (!isVisible())
        qov_ui::Place_Frame(*this, {Frame.Top, Frame.Left, Frame.Height, 0}, Clear_Of ? Clear_Of() : QRect());
    // Another program (the download manager) may have replaced a database.
    qov_file_list::Refresh_Rows(*List, filesOf(Tree->currentItem()));
    show();
    raise();
    activateWindow();
    // Called after show(), so the newly shown window gets painted now.
    qov_platform::Paint_Pending();
}

void TQOV_DBase_FileCentre_Page::closeEvent(QCloseEvent* event)
{
    // Saved at each close. Show_Page places the next showing by it, and Save_Settings writes it.
    Frame = qov_ui::Frame_Of(*this);
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// The host's part

TQOV_File_Centre_Part::TQOV_File_Centre_Part(TQOV_File_Centre_Host& Host) : host_(Host) {}

TQOV_File_Centre_Part::~TQOV_File_Centre_Part() = default;

void TQOV_File_Centre_Part::Create(TQOV_Main_Page& Main)
{
    Create_Windows();
}

void TQOV_File_Centre_Part::Create_Windows()
{
    // Every entry point calls this, so the window exists whichever of them runs first.
    if (page_)
        return;
    page_ = std::make_unique<TQOV_DBase_FileCentre_Page>(host_, catalogue_);
    qov_ui::Set_Owner(*page_, host_.Main_Window());
    page_->Frame = frame_;
    // Clear_Of is copied only here, so a later change to the part's copy does not reach a page
    // that already exists.
    page_->Clear_Of = Clear_Of;
}

void TQOV_File_Centre_Part::Load_Settings(const qov_host::Host_Settings& Settings)
{
    visible_ = Settings.File_Centre.Visible;
    frame_ = Settings.File_Centre.Frame;
    // Settings may be loaded before or after the page exists, so an existing page gets the frame
    // as well.
    if (page_)
        page_->Frame = frame_;
    catalogueRead_ = qov_catalogue::Read(host_.Catalogue_File(), host_.Program_Folder(), catalogue_, host_.Location(),
                                         qov_catalogue::Host_Codes);
    // This copy is kept as the base that Save compares the edited catalogue against.
    base_ = catalogue_;
    if (!catalogueRead_)
        host_.Report_Error(false, QString::fromLatin1(qov_catalogue::Read_Failure_Text));
}

void TQOV_File_Centre_Part::Save_Settings(qov_host::Host_Settings& Settings)
{
    if (page_) {
        // Visibility is recorded before the close. Closing runs closeEvent, which stores the frame
        // that is written on the next line.
        Settings.File_Centre.Visible = page_->isVisible();
        if (page_->isVisible())
            page_->close();
        Settings.File_Centre.Frame = page_->Frame;
    }
    // The file could not be read at the start: what we hold is not the user's
    // catalogue, so it must not replace it.
    if (!catalogueRead_)
        return;
    if (!qov_catalogue::Save(host_.Catalogue_File(), host_.Program_Folder(), catalogue_, base_,
                             qov_catalogue::Save_Side::Structure, host_.Location(), qov_catalogue::Host_Codes,
                             &catalogue_))
        host_.Report_Error(false, QString::fromLatin1(qov_catalogue::Write_Failure_Text));
}

void TQOV_File_Centre_Part::First_Show()
{
    Create_Windows();
    // The tree is filled once at start, even while the window stays hidden.
    page_->FillTree();
    if (visible_)
        page_->Show_Page();
}

void TQOV_File_Centre_Part::Add_Lotto_Menu_Entries(QMenu& Menu)
{
    Create_Windows();
    page_->Build_Lotto_Menu(Menu);
}

bool TQOV_File_Centre_Part::Lotto_Clicked()
{
    Create_Windows();
    page_->Show_Page();
    return true;
}

void TQOV_File_Centre_Part::Close()
{
    // The window is destroyed here. A later Create_Windows call would make a new one.
    page_.reset();
}
