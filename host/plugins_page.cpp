/*
 * Shows every registered module in a tree and offers "&Add" and "&Delete", while the module
 * manager owns the tables and does all changes. The constructor wires the tree's selection to the
 * Delete button, the buttons to AddClicked and DeleteClicked, and the manager's Tables_Changed
 * signal to BuildPluginTree. Each tree node carries a picture index, and each module node also
 * carries its table position as five ints. Deleting reads that position back and hands it to the
 * manager. The rebuild that follows discards every node, so no node pointer is kept across a
 * manager call.
 */
#include "host/plugins_page.h"

#include "framework/ui/file_dialog.h"
#include "host/host_location.h"
#include "framework/ui/message_page.h"
#include "platform/qov_pending_paint.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"
#include "platform/qov_window_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using qov_host::QOV_Location;

namespace {

constexpr int kRolePosition = Qt::UserRole;      // module nodes: group, sub, set, item, in-sub
constexpr int kRolePicture = Qt::UserRole + 1;   // the node's picture index

// Maps a picture index to a 16×16 standard style icon. Only the folder, open folder and module
// cases are named, so Picture_Module_Missing (3) and any other value fall to the warning icon.
QPixmap treePicture(int which)
{
    QStyle* style = QApplication::style();
    switch (which) {
    case TQOV_Plugins_Page::Picture_Folder:
        return style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16);
    case TQOV_Plugins_Page::Picture_Folder_Open:
        return style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16);
    case TQOV_Plugins_Page::Picture_Module:
        return style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16);
    default:
        return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    }
}

// Packs a table position into the five ints stored on a module node, with In_Sub as 1 or 0. For
// example, item 2 of set 1 in group 0's own sets becomes {0, -1, 1, 2, 0}.
QList<int> positionOf(const Plugin_Entry_Index& index)
{
    return {index.Group, index.Sub, index.Set, index.Item, index.In_Sub ? 1 : 0};
}

// Reverses positionOf. Any value that is not exactly five ints, such as the empty data of a folder
// node, gives a position of all -1 with In_Sub false.
Plugin_Entry_Index indexOf(const QVariant& value)
{
    const QList<int> v = value.value<QList<int>>();
    if (v.size() != 5)
        return Plugin_Entry_Index{-1, -1, -1, -1, false};
    return Plugin_Entry_Index{v[0], v[1], v[2], v[3], v[4] != 0};
}

} // namespace

TQOV_Plugins_Page::TQOV_Plugins_Page(TQOV_Module_Manager& Manager, TQOV_Module_Host& Host,
                                     qov_host::Host_Settings& Settings)
    : manager_(Manager), host_(Host), settings_(Settings)
{
    setObjectName(QStringLiteral("TQOV_Plugins_Page"));
    setWindowTitle(QStringLiteral("Q.O.V Plugins / Addons"));
    setMinimumSize(266, 400);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Its minimise box takes it alone, not the host's strip and windows.
    qov_platform::Make_Companion_Window(*this, qov_platform::Companion_Role::Minimisable);

    // Fills the four pictures in enum order, so pictures_[Picture_X] is the picture for Picture_X.
    for (int i = 0; i < 4; ++i)
        pictures_[i] = treePicture(i);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("TreeView1"));
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setMouseTracking(true);
    Tree->setAttribute(Qt::WA_Hover);
    // Fires on every change of current node, including with a null node when the tree is cleared,
    // so the Delete button follows the tree.
    connect(Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });

    Add_Button = new QPushButton(QStringLiteral("&Add"), this);
    Delete_Button = new QPushButton(QStringLiteral("&Delete"), this);
    // Stays disabled until a module node becomes current.
    Delete_Button->setEnabled(false);
    connect(Add_Button, &QPushButton::clicked, this, [this] { AddClicked(); });
    connect(Delete_Button, &QPushButton::clicked, this, [this] { DeleteClicked(); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Add_Button);
    buttons->addWidget(Delete_Button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tree, 1);
    layout->addLayout(buttons);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    qov_ui::Prepare_File_Dialog(*OpenDialog1);
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setDefaultSuffix(QStringLiteral("so"));
    OpenDialog1->setNameFilters({QStringLiteral("Q.O.V interface Files (*.qvp *.so)"),
                                 QStringLiteral("Q.O.V interface Package (*.qvp)"),
                                 QStringLiteral("Q.O.V interface File (*.so)")});

    // Every table change rebuilds the whole tree, which also clears the current node and disables
    // Delete.
    connect(&manager_, &TQOV_Module_Manager::Tables_Changed, this, [this] { BuildPluginTree(); });
}

TQOV_Plugins_Page::~TQOV_Plugins_Page() = default;

void TQOV_Plugins_Page::FormCreate()
{
    // The tree is filled before the manager is given this window's handle.
    BuildPluginTree();
    manager_.Set_Manager_Window(qov_platform::HandleOf(this));
}

void TQOV_Plugins_Page::BuildPluginsMenu(QMenu& Menu)
{
    // Drops the previous actions first, so rebuilding never duplicates entries.
    Menu.clear();
    const std::vector<TQOV_Module_Manager::Menu_Item> items = manager_.Menu_Items();
    for (const TQOV_Module_Manager::Menu_Item& entry : items) {
        QAction* item = Menu.addAction(entry.Caption);
        // The tag tells sub-group entries from group entries. The position and flag are captured
        // by value, so each action runs the entry it was built for.
        item->setData(entry.In_Sub ? Tag_Sub_Entry : Tag_Group_Entry);
        item->setEnabled(entry.Enabled);
        connect(item, &QAction::triggered, this,
                [this, position = entry.Position, inSub = entry.In_Sub] { manager_.Run_Menu_Item(position, inSub); });
    }
}

void TQOV_Plugins_Page::BuildPluginTree()
{
    // Records this step in QOV_Location before any tree work.
    QOV_Location = "QOV Plugins 002003";
    try {
        Tree->clear();
        Delete_Button->setEnabled(false);
        // One icon serves every group, sub-group and set node: the closed folder normally, the
        // open folder when selected.
        QIcon folder;
        folder.addPixmap(pictures_[Picture_Folder], QIcon::Normal);
        folder.addPixmap(pictures_[Picture_Folder_Open], QIcon::Selected);
        const QLocale locale;

        auto addSet = [&](QTreeWidgetItem* parent, const QOV_Addons_Set& set, int32_t g, int32_t u, int32_t s,
                          bool inSub) {
            QString label = qov_text::FromLatin1(set.Name.View());
            // The count is appended only for a non-empty set and uses the locale's digit grouping,
            // for example "Addon (1,234)".
            if (set.Items.Length() > 0)
                label += QStringLiteral(" (") + locale.toString(set.Items.Length()) + QStringLiteral(")");
            auto* setNode = new QTreeWidgetItem(parent, QStringList{label});
            setNode->setIcon(0, folder);
            setNode->setData(0, kRolePicture, Picture_Folder);
            for (int32_t i = 0; i < set.Items.Length(); ++i) {
                const QOV_Plugin_Data_Framework& entry = set.Items[i];
                // A module whose file is gone still gets a node, with the warning picture, so it
                // can still be selected and deleted.
                const bool exists = QFileInfo::exists(qov_text::FromPath(entry.File_Name.View()));
                const int picture = exists ? Picture_Module : Picture_Module_Missing;
                auto* node = new QTreeWidgetItem(setNode, QStringList{qov_text::FromLatin1(entry.Caption.View())});
                node->setIcon(0, QIcon(pictures_[picture]));
                node->setData(0, kRolePicture, picture);
                // The Sub field is forced to -1 for a group's own sets, matching the positions
                // that the table builders produce.
                node->setData(0, kRolePosition,
                              QVariant::fromValue(positionOf(Plugin_Entry_Index{g, inSub ? u : -1, s, i, inSub})));
            }
        };

        const qov_host::Plugin_Groups& groups = Groups();
        for (int32_t g = 0; g < groups.Length(); ++g) {
            const QOV_Plugin_Framework& group = groups[g];
            auto* groupNode = new QTreeWidgetItem(Tree, QStringList{qov_text::FromLatin1(group.Name.View())});
            groupNode->setIcon(0, folder);
            groupNode->setData(0, kRolePicture, Picture_Folder);
            // Within each group, its own sets come before its sub-groups, the same order that
            // For_Each_Plugin visits.
            for (int32_t s = 0; s < group.Addons.Length(); ++s)
                addSet(groupNode, group.Addons[s], g, -1, s, false);
            for (int32_t u = 0; u < group.Subs.Length(); ++u) {
                const QOV_Sub_Addons& sub = group.Subs[u];
                auto* subNode = new QTreeWidgetItem(groupNode, QStringList{qov_text::FromLatin1(sub.Name.View())});
                subNode->setIcon(0, folder);
                subNode->setData(0, kRolePicture, Picture_Folder);
                for (int32_t s = 0; s < sub.Sets.Length(); ++s)
                    addSet(subNode, sub.Sets[s], g, u, s, true);
            }
        }
    } catch (...) {
        // Any exception ends the listing and is reported without rethrowing. The tree keeps
        // whatever nodes were added before the failure.
        host_.Report_Error(false, QStringLiteral("Error while Listing Q.O.V Plugins."));
    }
}

void TQOV_Plugins_Page::selectionChanged(QTreeWidgetItem* Item)
{
    if (!Item) {
        Delete_Button->setEnabled(false);
        return;
    }
    // Selecting a node opens it, so its children show at once.
    Item->setExpanded(true);
    const int picture = Item->data(0, kRolePicture).toInt();
    // Folder nodes store Picture_Folder, so only module nodes, present or missing, enable Delete.
    Delete_Button->setEnabled(picture == Picture_Module || picture == Picture_Module_Missing);
}

// ---------------------------------------------------------------------------
// Showing and closing the manager

void TQOV_Plugins_Page::setVisible(bool Visible)
{
    // Placed before it is shown: the window manager frames it where it goes.
    if (Visible && !isVisible()) {
        // Runs only on the change from hidden to shown, so the saved frame is applied before the
        // window appears.
        QOV_Location = "QOV Plugins 002002";
        qov_ui::Place_Frame(*this, settings_.Plugins.Frame);
    }
    QWidget::setVisible(Visible);
}

void TQOV_Plugins_Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qov_platform::Paint_Pending();
}

void TQOV_Plugins_Page::closeEvent(QCloseEvent* event)
{
    QOV_Location = "QOV Plugins 002001";
    // Saves the frame at close, which the next setVisible(true) uses to place the window.
    settings_.Plugins.Frame = qov_ui::Frame_Of(*this);
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// "&Add" and "&Delete"

void TQOV_Plugins_Page::AddClicked()
{
    QOV_Location = "QOV Plugins 002004";
    try {
        // Each time it opens, the dialog starts in the current folder with the first filter, which
        // accepts both file kinds.
        OpenDialog1->setDirectory(QDir::currentPath());
        OpenDialog1->selectNameFilter(OpenDialog1->nameFilters().first());
        if (OpenDialog1->exec() != QDialog::Accepted)
            return;
        const QStringList chosen = OpenDialog1->selectedFiles();
        if (chosen.isEmpty())
            return;
        // Every chosen file goes to the manager in one call.
        manager_.Add_Modules(chosen);
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while implementing Q.O.V Addons."));
    }
}

void TQOV_Plugins_Page::DeleteClicked()
{
    QOV_Location = "QOV Plugins 002012";
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    // The caption is copied before the try block, so the error report never reads the node after a
    // rebuild may have freed it.
    const QString text = node->text(0);
    try {
        const int picture = node->data(0, kRolePicture).toInt();
        // Folder nodes are ignored even if the call comes from elsewhere than the disabled button.
        if (picture != Picture_Module && picture != Picture_Module_Missing)
            return;
        const int answer = host_.Message_Page()->ShowPage(
            QStringLiteral("Are you sure you want to delete: ") + text, QStringLiteral("Confirmation"), 3,
            QList<int>{6, 7}, QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")});
        // Only 6, the value paired with "&Yes", goes on. "&No" or any other answer leaves the
        // tables untouched.
        if (answer != 6)
            return;
        // The node goes with the tree, which the manager's change rebuilds.
        const Plugin_Entry_Index index = indexOf(node->data(0, kRolePosition));
        node = nullptr;
        manager_.Delete_Module(index);
    } catch (...) {
        host_.Report_Error(false, QStringLiteral("Error while deleting Q.O.V Plugin: ") + text);
    }
}

bool TQOV_Plugins_Page::event(QEvent* event)
{
    // Events that are not messages, and messages the manager does not answer, go to QWidget. An
    // answered message stores its result and counts as handled.
    qov_platform::MessageEvent* message = qov_platform::AsMessage(event);
    if (!message)
        return QWidget::event(event);
    const std::optional<qov_platform::LResult> result =
        manager_.Manager_Window_Message(message->Record, message->Posted);
    if (!result)
        return QWidget::event(event);
    message->Result = *result;
    return true;
}
