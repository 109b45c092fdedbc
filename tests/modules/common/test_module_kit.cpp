// The module kit with a small module built on it, opened in a real host:
// the version checks, hiding and showing with the stored geometry, the
// settings, the failure after the window was handed over, and a shut-down
// that leaves nothing of the module behind.
#include "tests/host/host_fixture.h"
#include "modules/common/module_kit.h"
#include "host/shared/qov_error_report.h"
#include "platform/qov_ini.h"
#include "platform/qov_library.h"
#include "platform/shared_table.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

#include <dlfcn.h>

#include <atomic>

// Qt's hook table for tools that follow object lifetimes.
extern quintptr qtHookData[];

using namespace host_test;

namespace {

// Where the kit puts the left edge of a frame that wide stored at Left: as
// stored, or moved in to lie wholly on the screen (the test screen is small).
int fittedLeft(int Left, int Frame_Width)
{
    // Clamps Left between the screen's left edge and the last position where the whole frame still
    // fits. Take an area starting at 0 and 800 wide: a frame 600 wide keeps Left 70, because the
    // bound is 200. A frame 805 wide gets the bound max(0, -5) = 0, so Left becomes 0.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return std::clamp(Left, area.left(), std::max(area.left(), area.left() + area.width() - Frame_Width));
}

} // namespace

namespace {

// Fed by Qt's object hooks, which are installed only in the long test; atomic because objects may
// be made and destroyed on any thread.
std::atomic<long> g_liveObjects{0};
void objectAdded(QObject*) { ++g_liveObjects; }
void objectRemoved(QObject*) { --g_liveObjects; }

// What the application holds; a module that leaves anything behind changes it.
struct Census {
    qsizetype Top_Level = 0;
    qsizetype Widgets = 0;
    qsizetype App_Children = 0;
    long Objects = 0;
    // Nodes in the shared table's cell list; a cell the module leaves open adds one.
    int Cells = 0;
    // Defaulted, so two censuses are equal only when all five counts match.
    bool operator==(const Census&) const = default;
};

Census census()
{
    // What the host left for deferred deletion is no left-over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Census c;
    c.Top_Level = QApplication::topLevelWidgets().size();
    c.Widgets = QApplication::allWidgets().size();
    c.App_Children = qApp->children().size();
    c.Objects = g_liveObjects.load();
    for (auto* node = qov_platform::FindSharedTable()->Cells; node; node = node->Next)
        ++c.Cells;
    return c;
}

// GoogleTest finds this by name and uses it to print a Census in failure messages.
void PrintTo(const Census& c, std::ostream* os)
{
    *os << "{top " << c.Top_Level << ", widgets " << c.Widgets << ", app children " << c.App_Children
        << ", objects " << c.Objects << ", cells " << c.Cells << "}";
}

bool libraryMapped(const std::string& path)
{
    // RTLD_NOLOAD never maps the library; it returns a handle only if the library is already
    // mapped, and dlclose gives back the reference that handle took.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// The statistics record's version cell as a producer writes it.
void writeVersion(qov_platform::SharedCell& cell, const std::string& text)
{
    ASSERT_TRUE(cell.Open(qov_cell::Static_QOV_Version, 4));
    auto* page = static_cast<unsigned char*>(cell.Data());
    // One length byte, then the characters with no terminator.
    page[0] = static_cast<unsigned char>(text.size());
    std::memcpy(page + 1, text.data(), text.size());
}

class ModuleKit : public HostFixture {
protected:
    void startWith(const char* library)
    {
        // Registers the library as the only module, so each test can take its entry from the first
        // button.
        path_ = addModule(library, "Kit");
        folder_.Write_Module_List({path_});
        Start();
        ASSERT_EQ(plugins()->Button_List().Length(), 1);
    }
    void open()
    {
        // The first run opens the module; a run while it is open sends it the show message
        // instead.
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
    }
    QOV_Plugin_Data_Framework* entry() { return entryOf(plugins()->Button_List(), 0); }
    QWidget* window() { return entry() ? qov_platform::WidgetOf(entry()->Window) : nullptr; }
    std::vector<std::string> kit() const { return events("Kit Module"); }
    std::string settings() const { return folder_.File("modules/Kit/Kit_Module.ini"); }
    std::string section() const { return User_Prefix() + "Q.O.V Plugins"; }
    // Where a module window's frame may start at the highest: below the host's strip.
    int stripBottom() const { return main()->frameGeometry().bottom() + 1; }

    std::string path_;
};

} // namespace

// Calls the exported entry directly, without the host's manager, and passes a version other than
// the module's.
TEST_F(ModuleKit, AnOtherInterfaceVersionIsRefusedWithTheModulesPrefixAndWindowUntouched)
{
    startWith(KIT_TEST_MODULE);
    const Census before = census();
    const qov_platform::LibraryHandle library = qov_platform::LoadLibrary(path_);
    ASSERT_NE(library, 0u);
    auto run = reinterpret_cast<Run_QOV_Addon_Function>(qov_platform::GetProcAddress(library, "Run_QOV_Addon"));
    ASSERT_NE(run, nullptr);
    // A non-zero sentinel; the refusal must leave it unchanged.
    WindowHandle window = 0x5EED;
    const std::string folder = folder_.File("modules/Kit");
    EXPECT_FALSE(run(appWindow(), library, &window, folder.c_str(), User_Prefix().c_str(), "0.38"));
    EXPECT_EQ(window, 0x5EEDu);
    EXPECT_EQ(kit(), std::vector<std::string>{"box Error in Kit Module: QOV Version does not match|0.39 :: 0.38"});
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error in Kit Module: QOV Version does not match 0.39 :: 0.38")));
    // The refusal comes before any window or cell exists, so the census matches and no settings
    // file is written.
    EXPECT_EQ(census(), before) << "no window, no cell";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings())));
    qov_platform::FreeLibrary(library);
}

TEST_F(ModuleKit, AMissingOrOtherStatisticsRecordIsRefusedWithTheCheckPrefix)
{
    startWith(KIT_TEST_MODULE_CHECKED);
    struct Case {
        std::string Held;
        std::string Box;
    };
    // What is held against the expected box: an empty text shows nothing before " :: 0.05", a
    // lower version shows itself, and the 18-character "0.05 and then some" shows only its first
    // ten characters, "0.05 and t".
    const Case cases[] = {
        {"", "box Error in Kit Analysis: Static QOV Version does not match| :: 0.05"},
        {"0.04", "box Error in Kit Analysis: Static QOV Version does not match|0.04 :: 0.05"},
        {"0.05 and then some", "box Error in Kit Analysis: Static QOV Version does not match|0.05 and t :: 0.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Held);
        // Each round's cell is closed at the end of that round, and the next round writes a fresh
        // one.
        qov_platform::SharedCell version;
        writeVersion(version, c.Held);
        folder_.Clear_Events();
        // Events are cleared before the restart here, so each round's log holds only the box.
        plugins()->RestartPlugins();
        open();
        EXPECT_EQ(kit(), std::vector<std::string>{c.Box});
        EXPECT_EQ(entry()->Window, 0u);
        EXPECT_NE(entry()->Module, 0u) << "the host keeps a refused module loaded";
    }

    qov_platform::SharedCell version;
    writeVersion(version, "0.05");
    // Here the restart comes before the clearing, so only the opening's events remain.
    plugins()->RestartPlugins();
    folder_.Clear_Events();
    open();
    ASSERT_NE(window(), nullptr);
    // Find_Event gives -1 when no line matches, so a result of 0 or more means the line was
    // logged.
    EXPECT_GE(Find_Event(kit(), "set_up db=Test Lotto 6/49 dragdrop=rw buttons=ro"), 0)
        << "cells open with their access";
}

TEST_F(ModuleKit, TheUsersCloseHidesAndTheHostsShowRestoresTheStoredGeometry)
{
    startWith(KIT_TEST_MODULE);
    open();
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Without this, the default Top would already lie below the strip, and the next check could
    // not show the move.
    ASSERT_GT(stripBottom(), 70) << "the default Top of 70 lies under the host's strip";
    EXPECT_EQ(w->pos(), QPoint(fittedLeft(70, w->frameGeometry().width()), stripBottom()))
        << "the default opens below the strip";
    // The width limit raises the default 381 to 791, and the fixed height sets 460.
    EXPECT_EQ(w->size(), QSize(791, 460)) << "the window's limits raise the default 381 x 517";
    std::vector<std::string> got = kit();
    EXPECT_GE(Find_Event(got, "msg 0x5F5 w=1"), 0) << "WM_LOTTOLIST_CHANGED at the end of the opening";

    const int userTop = stripBottom() + 25;
    w->move(140, userTop);
    // Only the width 795 is taken, since it is above the minimum of 791 and the height is fixed.
    w->resize(795, 300);
    EXPECT_EQ(w->size(), QSize(795, 460));
    // The module's close only hides the window, so the entry and the window pointer survive and no
    // "closing" is logged.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(window(), w) << "only hidden: the module is still open";
    EXPECT_EQ(Find_Event(kit(), "closing"), -1);

    // The show restores the geometry kept from before the hide, not this move.
    w->move(10, 10); // moved while hidden: the show puts it back
    open(); // a further opening sends WM_PLUGIN_SHOW
    EXPECT_TRUE(w->isVisible());
    const int userLeft = fittedLeft(140, w->frameGeometry().width());
    EXPECT_EQ(w->pos(), QPoint(userLeft, userTop)) << "where the user put it, as far as it lies on the screen";
    EXPECT_EQ(w->size(), QSize(795, 460));

    // Width and Height are stored for the frame, decorations included, while the Stats keys belong
    // to the summary window.
    const QSize frame = w->frameGeometry().size(); // the keys keep the frame
    plugins()->UnloadPlugins();
    EXPECT_GE(Find_Event(kit(), "closing"), 0);
    qov_platform::IniFile ini(settings());
    EXPECT_EQ(ini.ReadInteger(section(), "Left", 0), userLeft);
    EXPECT_EQ(ini.ReadInteger(section(), "Top", 0), userTop);
    EXPECT_EQ(ini.ReadInteger(section(), "Width", 0), frame.width());
    EXPECT_EQ(ini.ReadInteger(section(), "Height", 0), frame.height());
    EXPECT_EQ(ini.ReadInteger(section(), "Stats Width", 0), 470) << "the module's own keys ride along";
}

// Four rounds of open, unload and reload; each unload stores the frame, and the next opening must
// put back the same rectangle.
TEST_F(ModuleKit, TheFrameStaysWhereItWasOverReopenings)
{
    startWith(KIT_TEST_MODULE);
    QRect first;
    for (int round = 0; round < 4; ++round) {
        open();
        QWidget* w = window();
        ASSERT_NE(w, nullptr) << round;
        if (round == 0) {
            first = w->frameGeometry();
            EXPECT_EQ(first.topLeft(), QPoint(fittedLeft(70, first.width()), stripBottom()))
                << "the frame's corner, below the strip";
        }
        EXPECT_EQ(w->frameGeometry(), first) << "round " << round;
        plugins()->UnloadPlugins();
        pump();
        plugins()->ReloadPlugins();
        pump();
    }
}

TEST_F(ModuleKit, AStoredFrameUnderTheHostsStripOpensBelowIt)
{
    struct Case {
        int Top_Below_Strip; // the stored Top, from the strip's bottom
        int Shown_Below_Strip;
    };
    // A stored Top at or above the strip's first free row opens on that row, and one below keeps
    // its offset. With the strip ending so that row 30 is free, stored Tops of -30, 29 and 30 open
    // at 30, and 70 opens at 70.
    const Case cases[] = {{-60, 0}, {-1, 0}, {0, 0}, {40, 40}};
    startWith(KIT_TEST_MODULE);
    const int strip = stripBottom();
    for (const Case& c : cases) {
        plugins()->UnloadPlugins();
        pump();
        {
            qov_platform::IniFile ini(settings());
            ini.WriteInteger(section(), "Top", strip + c.Top_Below_Strip);
            ini.WriteInteger(section(), "Left", 90);
            // Written while no module is loaded, so the reload reads these keys.
            ASSERT_TRUE(ini.UpdateFile());
        }
        plugins()->ReloadPlugins();
        pump();
        open();
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->frameGeometry().topLeft(),
                  QPoint(fittedLeft(90, window()->frameGeometry().width()), strip + c.Shown_Below_Strip))
            << "stored Top " << c.Top_Below_Strip << " from the strip";
    }
}

TEST_F(ModuleKit, TheHostsShowBringsAMinimisedWindowBackWhereItWas)
{
    startWith(KIT_TEST_MODULE);
    open();
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    w->move(150, 120);
    pump();
    w->showMinimized();
    pump();
    ASSERT_TRUE(w->isMinimized());

    // The show must undo the minimising as well, not only make the window visible.
    open(); // WM_PLUGIN_SHOW, as a "Send To" sends it to an open receiver
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(150, 120));
}

TEST_F(ModuleKit, TheModulesWindowsHaveTheirOwnersAndGoWithTheModule)
{
    startWith(KIT_TEST_MODULE);
    open();
    QWidget* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), main()) << "the host's main window owns the module's";
    EXPECT_TRUE(w->isWindow());
    QWidget* summary = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowTitle() == QStringLiteral("Kit Summary"))
            summary = top;
    }
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->parentWidget(), w) << "a companion window is owned by the module's main window";
    EXPECT_TRUE(summary->isWindow());

    plugins()->UnloadPlugins();
    pump();
    // After the unload, no widget under the host's main window carries the module's title.
    for (QWidget* child : main()->findChildren<QWidget*>())
        EXPECT_NE(child->windowTitle(), QStringLiteral("Kit Module")) << "nothing of the module stays";
    // The library is unmapped once the host has freed it.
    EXPECT_FALSE(libraryMapped(path_));
}

TEST_F(ModuleKit, VisibleAtCloseOpensTheModuleAgainAfterTheNextRegistration)
{
    startWith(KIT_TEST_MODULE);
    // Not opened automatically before the module has ever run.
    EXPECT_FALSE(qov_host::Find_Entry(plugins()->Groups(), plugins()->Button_List()[0])->Auto_Open);
    open();
    // The restart closes the module while its window is shown, which stores Visible as true and
    // opens the module again after registration.
    plugins()->RestartPlugins(); // closed while shown
    EXPECT_TRUE(qov_platform::IniFile(settings()).ReadBool(section(), "Visible", false));
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->Auto_Open);
    EXPECT_TRUE(entry()->Accepts_Draws);
    EXPECT_FALSE(entry()->Accepts_Entries);
    ASSERT_NE(window(), nullptr) << "opened again automatically";

    // Hidden first, so at the next close Visible is stored as false and the module stays closed.
    window()->close(); // hidden by the user, then closed by the host
    plugins()->RestartPlugins();
    EXPECT_FALSE(qov_platform::IniFile(settings()).ReadBool(section(), "Visible", true));
    EXPECT_FALSE(entry()->Auto_Open);
    EXPECT_EQ(entry()->Module, 0u);
}

TEST_F(ModuleKit, ASettingsFileWithoutTheSectionGivesTheDefaultsRaisedByTheLimits)
{
    // The folder must exist before the settings file is written into it.
    QDir().mkpath(folder_.Path() + "/modules/Kit");
    {
        qov_platform::IniFile ini(settings());
        // Only another user's section is written, so every key of this user is missing.
        ini.WriteInteger("someone else Q.O.V Plugins", "Width", 1200);
        ini.WriteInteger("someone else Q.O.V Plugins", "Top", 300);
        ASSERT_TRUE(ini.UpdateFile());
    }
    startWith(KIT_TEST_MODULE);
    open();
    ASSERT_NE(window(), nullptr);
    // The default Top and Left of 70 are moved below the strip and fitted to the screen, and the
    // size comes from the limits.
    EXPECT_EQ(QRect(window()->pos(), window()->size()),
              QRect(fittedLeft(70, window()->frameGeometry().width()), stripBottom(), 791, 460));
    EXPECT_TRUE(answers_.Dialogs().empty()) << "missing keys are no error";
    plugins()->UnloadPlugins();
    EXPECT_EQ(qov_platform::IniFile(settings()).ReadInteger("someone else Q.O.V Plugins", "Width", 0), 1200)
        << "other users' settings stay";
}

TEST_F(ModuleKit, AFailureAfterTheWindowWasHandedOverWritesZeroAndLeavesNothing)
{
    startWith(KIT_TEST_MODULE);
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(folder_.Path() + "/modules/Kit/fail_setup").open(QIODevice::WriteOnly);
    const Census before = census();
    const qov_platform::LibraryHandle library = qov_platform::LoadLibrary(path_);
    auto run = reinterpret_cast<Run_QOV_Addon_Function>(qov_platform::GetProcAddress(library, "Run_QOV_Addon"));
    ASSERT_NE(run, nullptr);
    WindowHandle window = 0x5EED;
    const std::string folder = folder_.File("modules/Kit");
    // The matching version, so the refusal comes from the set-up.
    EXPECT_FALSE(run(appWindow(), library, &window, folder.c_str(), User_Prefix().c_str(), "0.39"));
    // The window was created and its handle written, then it was destroyed, so the handle is set
    // back to zero.
    EXPECT_EQ(window, 0u) << "the handle of a window that is gone";
    // The box carries this prefix, not the module's Version_Prefix.
    EXPECT_EQ(kit(), std::vector<std::string>{"box Error in Plugin_QOV: set-up failed"});
    pump();
    EXPECT_EQ(census(), before);
    qov_platform::FreeLibrary(library);
    EXPECT_FALSE(libraryMapped(path_));
}

TEST_F(ModuleKit, AddonDataWritesOnlyThePicture)
{
    startWith(KIT_TEST_MODULE);
    const Census before = census();
    const qov_platform::LibraryHandle library = qov_platform::LoadLibrary(path_);
    auto data = reinterpret_cast<Addon_Data_Function>(qov_platform::GetProcAddress(library, "Addon_Data"));
    ASSERT_NE(data, nullptr);
    const std::string picture = folder_.File("data/kit.bmp");
    // Writes the picture without creating a window, a cell or a settings file.
    EXPECT_TRUE(data(picture.c_str()));
    EXPECT_EQ(census(), before);
    qov_platform::FreeLibrary(library);
    const QImage image(QString::fromStdString(picture));
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The colour of the kit module's picture.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(200, 40, 40));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings())));
}

TEST_F(ModuleKit, OpeningAndUnloadingTwoHundredTimesLeavesNothingBehind)
{
    startWith(KIT_TEST_MODULE);
    // Index 0 holds the hook version and index 1 the table size, which must reach slot 4. Slots 3
    // and 4, the hooks for added and removed objects, must be empty, so installing ours replaces
    // nothing.
    ASSERT_EQ(qtHookData[0] >= 1 && qtHookData[1] > 4 && !qtHookData[3] && !qtHookData[4], true);
    qtHookData[3] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[4] = reinterpret_cast<quintptr>(&objectRemoved);
    pump();
    const Census before = census();
    for (int i = 0; i < 200; ++i) {
        open();
        ASSERT_NE(window(), nullptr) << i;
        // Checked once, so an equal count at the end cannot come from hooks that saw nothing.
        if (i == 0)
            EXPECT_GT(census().Objects, before.Objects) << "the count sees the module's objects";
        // Shown at its close, it opens again by itself after the reload.
        if (i % 2)
            window()->close();
        plugins()->UnloadPlugins();
        pump();
        ASSERT_FALSE(libraryMapped(path_)) << "freed for good, cycle " << i;
        plugins()->ReloadPlugins();
        pump();
    }
    // The last cycle, 199, is odd, so the module ends closed.
    ASSERT_EQ(entry()->Module, 0u) << "closed by the user last";
    const Census after = census();
    qtHookData[3] = 0;
    qtHookData[4] = 0;
    EXPECT_EQ(after, before);
    EXPECT_EQ(Find_Event(kit(), "box"), -1);
}

TEST(ModuleKitBoxes, ACarriageReturnBreaksTheLine)
{
    QString shown;
    // The zero-time timer fires inside the box's own event loop; it reads the text and accepts the
    // box so the call returns.
    QTimer::singleShot(0, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
        }
    });
    qov_kit::Default_Message_Box(QStringLiteral("Error in X: QOV Version does not match\r0.39 :: 0.38"));
    EXPECT_EQ(shown, QStringLiteral("Error in X: QOV Version does not match\n0.39 :: 0.38"));
}

TEST(ModuleKitBoxes, AReportBeforeTheMessagePageExistsUsesAPlainBox)
{
    Dialog_Answerer answers;
    Program_Folder folder;
    const std::string location = "QOV Kit 004004", prefix = "jane ";
    QOV_Error_Reporter reporter;
    reporter.Log_File = folder.Path() + QStringLiteral("/qov.log");
    // Pointers to locals, which must stay alive while the reporter reports.
    reporter.Location = &location;
    reporter.User_Prefix = &prefix;
    reporter.Report_Error(false, QStringLiteral("Error while Loading Q.O.V Settings."));
    // Before any message page exists, the report uses one plain box.
    ASSERT_EQ(answers.Dialogs().size(), 1u);
    EXPECT_EQ(answers.Dialogs()[0].Title, QStringLiteral("Error"));
    // The text is the message, then the location as Ref, then a fixed request.
    EXPECT_EQ(answers.Dialogs()[0].Text, QStringLiteral("Error while Loading Q.O.V Settings. Ref: QOV Kit 004004 "
                                                        "Please contact Q.O.V Developer."));
    EXPECT_TRUE(QFile::exists(folder.Path() + QStringLiteral("/qov.log")));
}
