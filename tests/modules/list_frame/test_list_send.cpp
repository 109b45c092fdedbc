// "Send To" and the drag source: in-process against stand-ins for the host's
// windows, and inside a module loaded by the real host.
#include "tests/host/host_fixture.h"
#include "tests/modules/list_frame/list_test_fixtures.h"
#include "tests/support/selected_rows.h"
#include "platform/qov_cells.h"
#include "platform/qov_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using list_test::Numbered;

namespace {

// A frame whose drags only count: the platform's drag would wait for the mouse.
class Counting_Frame : public TQOV_List_Frame {
public:
    using TQOV_List_Frame::TQOV_List_Frame;
    int Drags = 0;

protected:
    void Start_Platform_Drag() override { ++Drags; }
};

// The host's part of a "Send To" played by two windows: one sizes the index
// array (or refuses), the other counts the WM_DROP_DATA posted to it.
class SendInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record pointer is used by every handler and test, so a failed open stops the test
        // here, before anything touches it.
        ASSERT_TRUE(dragDrop_.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)));
        record_ = dragDrop_.As<DragDrop_Framework>();
        // Host_Window is the window the frame asks to size the index array; a test sets it to 0 to
        // model a host with no window.
        record_->Host_Window = qov_platform::HandleOf(&sizer_);
        // Seeding the array with 100, 101 and 102 lets a test tell an untouched array from one the
        // frame wrote.
        record_->Indices.SetLength(3);
        for (int i = 0; i < 3; ++i)
            record_->Indices[i] = 100 + i; // what an earlier sender left
        auto* sizing = new qov_platform::MessageDispatcher(&sizer_);
        // Counts every sizing request. Only a yes (answer_ 1) with sizes_ set resizes Indices to
        // wParam; the return value is answer_, so 0 models a refusal and sizes_ false models a yes
        // that leaves the array as it was.
        sizing->On(WM_DRAGDROP_RESIZE, [this](const qov_platform::MessageRecord& m) -> qov_platform::LResult {
            ++resizes_;
            if (answer_ == 1 && sizes_)
                record_->Indices.SetLength(static_cast<int32_t>(m.wParam));
            return answer_;
        });
        auto* app = new qov_platform::MessageDispatcher(&app_);
        // Counts each WM_DROP_DATA reaching the application window; tests read drops_ only after
        // pump() has run the event loop.
        app->On(WM_DROP_DATA, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            ++drops_;
            return 1;
        });

        // The module hands the frame its main window, which becomes the record's Source_Window,
        // the application window, which receives the drop, and the shared cell.
        QOV_List_Module module;
        module.Main_Window = qov_platform::HandleOf(&main_);
        module.Application_Window = qov_platform::HandleOf(&app_);
        module.DragDrop = &dragDrop_;
        // The kind and source name are what the first test expects to find copied into the record
        // after a send.
        QOV_List_Kind kind;
        kind.Kind = DragDrop_Kind_Draws;
        kind.Source_Name = "QOV_Mem_Map";
        frame_ = std::make_unique<Counting_Frame>(module, kind, Numbered(6));
    }

    void TearDown() override
    {
        // The frame is destroyed first, then the record, then the cell it was handed through
        // module.DragDrop.
        frame_.reset();
        // The record sits in the cell's memory, reached through As<>, so its destructor is called
        // by hand before the cell closes.
        record_->~DragDrop_Framework();
        dragDrop_.Close();
    }

    // Copies Indices out of the record so whole arrays can be compared with EXPECT_EQ.
    std::vector<int32_t> indices() const
    {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < record_->Indices.Length(); ++i)
            v.push_back(record_->Indices[i]);
        return v;
    }

    // A few rounds of processEvents so messages posted during a send are delivered before drops_
    // is read.
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    qov_platform::SharedCell dragDrop_;
    DragDrop_Framework* record_ = nullptr;
    QWidget sizer_, app_, main_;
    // The sizing window's reply: 1 agrees, 0 refuses.
    qov_platform::LResult answer_ = 1;
    // Whether an agreeing sizing window really resizes the array.
    bool sizes_ = true;
    int resizes_ = 0, drops_ = 0;
    std::unique_ptr<Counting_Frame> frame_;
};

} // namespace

TEST_F(SendInProcess, IndexesAreNumbersMinusOneInDisplayOrder)
{
    frame_->ListView1ColumnClick(1); // by value, 10 .. 60
    frame_->ListView1ColumnClick(1); // descending: 6, 5, ... 1
    // In the descending order display rows 0, 3 and 4 hold numbers 6, 3 and 2; minus one each
    // gives the expected 5, 2, 1.
    frame_->Select_List_Row(0);
    frame_->Select_List_Row(3);
    frame_->Select_List_Row(4);
    // Arguments 2, 1 and 3 and the flag come back as Target Group, Sub, Item and In_Sub; the 0 is
    // not checked here.
    ASSERT_TRUE(frame_->Send_To_Plugin(2, 1, 0, 3, true));
    EXPECT_EQ(indices(), (std::vector<int32_t>{5, 2, 1}));
    EXPECT_EQ(record_->Kind, DragDrop_Kind_Draws);
    EXPECT_STREQ(record_->Source_Name, "QOV_Mem_Map");
    EXPECT_EQ(record_->Source_Window, qov_platform::HandleOf(&main_)) << "the module's main window, not the list";
    EXPECT_EQ(record_->Target.Group, 2);
    EXPECT_EQ(record_->Target.Sub, 1);
    EXPECT_EQ(record_->Target.Item, 3);
    EXPECT_TRUE(record_->Target.In_Sub);
    pump();
    EXPECT_EQ(drops_, 1);

    // A drag after the send asks for the same selection again, so the array is unchanged and
    // Start_Platform_Drag ran once.
    ASSERT_TRUE(frame_->ListView1StartDrag());
    EXPECT_EQ(frame_->Drags, 1);
    EXPECT_EQ(indices(), (std::vector<int32_t>{5, 2, 1}));
}

TEST_F(SendInProcess, ARefusedOrFailedSizingPostsNothingAndStartsNoDrag)
{
    frame_->Select_Rows_By_Mode(1);
    // Every target field is preset to 7 or false, so any write by a failed send would show.
    record_->Target = Plugin_Entry_Index{7, -1, 7, 7, false};

    answer_ = 0; // the host refuses
    EXPECT_FALSE(frame_->Send_To_Plugin(0, -1, 0, 0, false));
    EXPECT_FALSE(frame_->ListView1StartDrag());
    // The host answers yes but leaves the array as it was.
    answer_ = 1;
    sizes_ = false;
    EXPECT_FALSE(frame_->Send_To_Plugin(0, -1, 0, 0, false));
    EXPECT_FALSE(frame_->ListView1StartDrag());
    pump();
    // Four requests, one per send and one per drag over both rounds: each call asks the host once
    // and gives up when the answer is no or the array stays the wrong size.
    EXPECT_EQ(resizes_, 4);
    EXPECT_EQ(drops_, 0);
    EXPECT_EQ(frame_->Drags, 0);
    EXPECT_EQ(record_->Target.Group, 7) << "no target written";
    EXPECT_EQ(indices(), (std::vector<int32_t>{100, 101, 102})) << "the array untouched";

    // No host window at all: the same.
    sizes_ = true;
    // With no host window the send fails before any drop is posted, even though the sizing window
    // would now agree and resize.
    record_->Host_Window = 0;
    EXPECT_FALSE(frame_->Send_To_Plugin(0, -1, 0, 0, false));
    pump();
    EXPECT_EQ(drops_, 0);
}

namespace {

// Runs the real host over a module folder, so the menu lists the modules the host loaded and a
// send reaches another loaded module.
class SendInHost : public host_test::HostFixture {
protected:
    // Opens the list module and returns its window.
    QWidget* openLister() { return openButtonModule("Lister"); }

    // The captions of the "Send To" submenu after the pop-up menu opened
    // ("-" for a separator), and those of its "Plugin" submenu.
    static void openMenu(QWidget* window, QStringList& sendTo, QStringList& plugin, QMenu*& sendToMenu)
    {
        // Emitting aboutToShow directly runs the code that rebuilds the "Send To" submenu, without
        // showing a pop-up.
        auto* popup = window->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        ASSERT_NE(popup, nullptr);
        emit popup->aboutToShow();
        sendToMenu = window->findChild<QMenu*>(QStringLiteral("SendTo1"));
        ASSERT_NE(sendToMenu, nullptr);
        sendTo.clear();
        plugin.clear();
        // Each top-level action's caption goes to sendTo, and the captions of any action's submenu
        // go to plugin.
        for (QAction* a : sendToMenu->actions()) {
            sendTo << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->menu())
                for (QAction* p : a->menu()->actions())
                    plugin << p->text();
        }
    }
};

} // namespace

TEST_F(SendInHost, SendToOffersOtherModulesWithTheFlagAndDeliversTheDisplayOrder)
{
    // Of these, only Receiver takes entries as a plain module, and Menu Taker does as a "Plugin"
    // kind. Drawer and Menu Drawer refuse entries, and the lister itself is not offered, which
    // gives the expected menus below.
    folder_.Write_Module_List({
        addModule(QOV_LIST_TEST_MODULE, "Lister", {.Accepts_Entries = true}),
        addModule(QOV_TEST_MODULE_GOOD, "Receiver", {.Accepts_Entries = true}),
        addModule(QOV_TEST_MODULE_GOOD, "Drawer", {.Accepts_Draws = true, .Accepts_Entries = false}),
        addModule(QOV_TEST_MODULE_GOOD, "Menu Taker", {.Kind = "Plugin", .Accepts_Entries = true}),
        addModule(QOV_TEST_MODULE_GOOD, "Menu Drawer", {.Kind = "Plugin", .Accepts_Draws = true, .Accepts_Entries = false}),
    });
    Start();
    QWidget* window = openLister();
    ASSERT_NE(window, nullptr);

    QStringList sendTo, plugin;
    QMenu* menu = nullptr;
    openMenu(window, sendTo, plugin, menu);
    EXPECT_EQ(sendTo, (QStringList{"Receiver", "-", "Plugin"})) << sendTo.join('|').toStdString();
    EXPECT_EQ(plugin, (QStringList{"Menu Taker"}));

    auto* view = window->findChild<QTableView*>(QStringLiteral("ListView1"));
    ASSERT_NE(view, nullptr);
    // A click on section 0 sorts descending, so display rows 0, 2 and 3 hold 12, 10 and 9; minus
    // one gives the 11,9,8 in the expected drop event.
    emit view->horizontalHeader()->sectionClicked(0); // descending: 12, 11, ...
    ASSERT_EQ(view->model()->index(0, 0).data().toString(), "12");
    Select_View_Rows(view, {0, 2, 3});
    // Reopening replaces menu with the actions built for the current selection.
    openMenu(window, sendTo, plugin, menu); // rebuilt at each opening
    // Old events are cleared so the searches below see only what this send caused.
    folder_.Clear_Events();
    menu->actions().front()->trigger();
    pump();
    const std::vector<std::string> got = events("Receiver");
    EXPECT_GE(host_test::Find_Event(got, "run 0.39"), 0) << "the closed target was opened";
    EXPECT_GE(host_test::Find_Event(got, "drop kind=2 source=QOV_Mem_Map_UDBase indices=11,9,8"), 0);

    // A module-menu target the same way; the receiver stays offered while it is open.
    openMenu(window, sendTo, plugin, menu);
    EXPECT_EQ(sendTo, (QStringList{"Receiver", "-", "Plugin"}));
    folder_.Clear_Events();
    // The last top-level action is "Plugin"; the first action of its submenu is Menu Taker.
    menu->actions().back()->menu()->actions().front()->trigger();
    pump();
    EXPECT_GE(host_test::Find_Event(events("Menu Taker"), "drop kind=2 source=QOV_Mem_Map_UDBase indices=11,9,8"), 0);
}

TEST_F(SendInHost, WithoutAModuleThatTakesEntriesOnlyPluginIsOffered)
{
    // With only Drawer besides the lister, no plain module is listed, so "Plugin" stands alone
    // with no separator before it and an empty submenu.
    folder_.Write_Module_List({
        addModule(QOV_LIST_TEST_MODULE, "Lister", {.Accepts_Entries = true}),
        addModule(QOV_TEST_MODULE_GOOD, "Drawer", {.Accepts_Draws = true, .Accepts_Entries = false}),
    });
    Start();
    QWidget* window = openLister();
    ASSERT_NE(window, nullptr);
    QStringList sendTo, plugin;
    QMenu* menu = nullptr;
    openMenu(window, sendTo, plugin, menu);
    EXPECT_EQ(sendTo, (QStringList{"Plugin"}));
    EXPECT_TRUE(plugin.isEmpty());
}

namespace {

// What the list's rows do with a drag of this format whose record says this.
struct Drop_Case {
    const char* Name;
    // Written into the record's Kind before the drag enters.
    int32_t Kind;
    // True makes the record's Source_Window the module's main window, otherwise another window.
    bool From_Own_Window;
    const char* Format;
    // Expected for both the enter and the drop, and whether Dropped is emitted once.
    bool Taken;
};

} // namespace

TEST_F(SendInProcess, DropsAreTakenByTheRecordsKindFromOtherWindowsOnly)
{
    // The list takes entries and files; any other kind in the record is refused.
    frame_->Accept_Drops({DragDrop_Kind_Entries, DragDrop_Kind_File});
    int dropped = 0;
    QObject::connect(frame_.get(), &TQOV_List_Frame::Dropped, [&dropped] { ++dropped; });
    // Stands for a window of some other module as the drag's source.
    const QWidget other;
    const Drop_Case cases[] = {
        {"entries from another module", DragDrop_Kind_Entries, false, qov_list::DragDrop_Mime_Type, true},
        {"a file from another module", DragDrop_Kind_File, false, qov_list::DragDrop_Mime_Type, true},
        {"draws, a kind this list does not take", DragDrop_Kind_Draws, false, qov_list::DragDrop_Mime_Type, false},
        {"entries from this module itself", DragDrop_Kind_Entries, true, qov_list::DragDrop_Mime_Type, false},
        {"files from the desktop", DragDrop_Kind_Entries, false, "text/uri-list", false},
    };
    for (const Drop_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        record_->Kind = c.Kind;
        record_->Source_Window = qov_platform::HandleOf(c.From_Own_Window ? &main_ : &other);
        QMimeData data;
        // The payload is empty: the decision rests on the format and on what the record says.
        data.setData(QString::fromLatin1(c.Format), QByteArray());
        QWidget* rows = frame_->findChild<QAbstractItemView*>(QStringLiteral("ListView1"))->viewport();
        // Both the enter and the drop go to the rows' viewport, the widget that receives drags in
        // an item view.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &enter);
        EXPECT_EQ(enter.isAccepted(), c.Taken);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        const int before = dropped;
        QCoreApplication::sendEvent(rows, &drop);
        EXPECT_EQ(drop.isAccepted(), c.Taken);
        // The difference from before isolates this case's emission, since dropped accumulates
        // across cases.
        EXPECT_EQ(dropped - before, c.Taken ? 1 : 0);
    }
}

TEST_F(SendInProcess, AListThatTakesNoDropsLeavesOurDragsAlone)
{
    // Everything here would be taken by a list that accepts entries; this frame never called
    // Accept_Drops, so the drop is refused.
    record_->Kind = DragDrop_Kind_Entries;
    const QWidget other;
    record_->Source_Window = qov_platform::HandleOf(&other);
    int dropped = 0;
    QObject::connect(frame_.get(), &TQOV_List_Frame::Dropped, [&dropped] { ++dropped; });
    QMimeData data;
    data.setData(QString::fromLatin1(qov_list::DragDrop_Mime_Type), QByteArray());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame_->findChild<QAbstractItemView*>(QStringLiteral("ListView1"))->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(dropped, 0);
}

TEST_F(SendInProcess, AnOwnerListeningToThePopupSetsTheItemsInPlaceOfTheDefaults)
{
    QAction* sendTo = frame_->SendTo1->menuAction();
    emit frame_->PopupMenu1->aboutToShow();
    // With no row selected the default rules disable "Send To" and leave "Select All" enabled.
    EXPECT_FALSE(sendTo->isEnabled()) << "by default \"Send To\" needs a selected row";
    EXPECT_TRUE(frame_->SelectAll1->isEnabled());

    int opened = 0;
    // The owner's handler sets the opposite states; the expectations show the defaults do not
    // overwrite them after Popup_Opening.
    QObject::connect(frame_.get(), &TQOV_List_Frame::Popup_Opening, [&] {
        ++opened;
        sendTo->setEnabled(true);
        frame_->SelectAll1->setEnabled(false);
    });
    emit frame_->PopupMenu1->aboutToShow();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(sendTo->isEnabled());
    EXPECT_FALSE(frame_->SelectAll1->isEnabled()) << "the default rules did not run after the owner's";
}

TEST_F(SendInProcess, TheSourceIsFilledBeforeTheSelectionIsStored)
{
    frame_->Select_List_Row(1);
    std::vector<int32_t> seen;
    // The handler reads the array at the moment About_To_Send is emitted.
    QObject::connect(frame_.get(), &TQOV_List_Frame::About_To_Send, [&] {
        seen = indices();
    });
    ASSERT_TRUE(frame_->Send_To_Plugin(0, -1, 0, 0, false));
    // Display row 1 holds number 2, so the stored index is 1, and it was written only after the
    // signal.
    EXPECT_EQ(seen, (std::vector<int32_t>{100, 101, 102})) << "told before the indexes were written";
    EXPECT_EQ(indices(), (std::vector<int32_t>{1}));
}
