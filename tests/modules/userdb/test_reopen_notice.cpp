// The Reopen menus of the editor and of Vintrel keep a list that can no
// longer be opened, and say which file it is and why.
#include "tests/host/host_fixture.h"
#include "platform/qov_ini.h"
#include "framework/user_dbase.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

using namespace host_test;

namespace {

// One row of the parameter table; each instance of the suite below runs against exactly one of
// these, and name also becomes the suffix of the instance's test name.
struct Module_Case {
    const char* name; // the module's folder and settings file
    // The module library handed to addModule together with name in SetUp.
    const char* library;
    bool button;     // opened by a tool button (else from the Plugins menu)
    const char* ext; // the lists it keeps
};

// Failures name the case, not its bytes.
void PrintTo(const Module_Case& c, std::ostream* os)
{
    *os << c.name;
}

// SetUp writes only the database and the one-module list, and the host is started later by open().
// This lets each test put its Fast Load keys into the module's settings file before the module
// first runs.
class Reopen_Notice : public HostFixture, public ::testing::WithParamInterface<Module_Case> {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        TQOV_Lotto db;
        // The last argument is the number of draws, here three; writeList later builds its lists
        // against this same database file.
        Program_Folder::Make_Database(db, "Test Lotto 6/49", "Lotto", "", 3);
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
        // The list holds only this module, so entry 0 of list() in open() and window() is it.
        folder_.Write_Module_List({addModule(GetParam().library, GetParam().name)});
    }

    void open()
    {
        Start();
        // Runs the module as its button or menu item would, then pumps events so its window exists
        // before the assertion.
        manager()->Run_Entry(list()[0]);
        pump();
        ASSERT_NE(window(), nullptr);
    }
    qov_host::Plugin_Entry_List& list()
    {
        // button picks the list the module registers in: Button_List for a tool-button module,
        // Menu_List for one reached from the Plugins menu.
        return GetParam().button ? plugins()->Button_List() : plugins()->Menu_List();
    }
    QWidget* window()
    {
        // entryOf can give null before the module has been run; window() then returns null, which
        // open() asserts against.
        QOV_Plugin_Data_Framework* e = entryOf(list(), 0);
        return e ? qov_platform::WidgetOf(e->Window) : nullptr;
    }
    // The k-th item of the Reopen list, named Fast1, Fast2 and so on; item k shows the file stored
    // under the key "Fast Load k".
    QAction* fast(int k) { return window()->findChild<QAction*>(QStringLiteral("Fast%1").arg(k)); }

    // For example, file("good") gives folder_.File("good.qd5") for Tessaly and
    // folder_.File("good.qvw") for Vintrel.
    std::string file(const char* base) { return folder_.File(std::string(base) + GetParam().ext); }
    // Writes a readable list of one entry, 01 to 06, built on the same default database. The test
    // uses it both for the good list and to mend the damaged one.
    void writeList(const std::string& path)
    {
        TQOV_User_Lotto_DBase u(folder_.File("Databases/default.qvx"), location_);
        u.Entries.SetLength(1);
        u.Entries[0].Numbers.SetLength(1);
        u.Entries[0].Numbers[0].SetLength(6);
        for (int j = 0; j < 6; ++j)
            u.Entries[0].Numbers[0][j] = static_cast<uint8_t>(j + 1);
        ASSERT_TRUE(u.SaveToFile(path, location_));
    }
    // What the menu shows when the pointer rests on item k.
    QString toolTipOf(int k)
    {
        QMenu* reopen = window()->findChild<QMenu*>(QStringLiteral("Reopen1"));
        // The menu is popped up so its items are laid out before actionGeometry is read.
        reopen->popup(QPoint(0, 0));
        pump();
        const QPoint at = reopen->actionGeometry(fast(k)).center();
        // A ToolTip help event at the item's centre, carrying local and global positions, is how
        // Qt asks a widget for the tooltip under a resting pointer.
        QHelpEvent event(QEvent::ToolTip, at, reopen->mapToGlobal(at));
        QApplication::sendEvent(reopen, &event);
        const QString text = QToolTip::text();
        // Hiding both the tooltip and the menu leaves the next call starting from a closed menu.
        QToolTip::hideText();
        reopen->hide();
        return text;
    }

    std::string location_;
};

TEST_P(Reopen_Notice, AListThatCanNoLongerBeReadSaysWhichAndWhy)
{
    // Three lists go under Fast Load 1 to 3: one that reads, one with bytes that are not a list,
    // and a path where no file was ever written.
    const std::string good = file("good");
    writeList(good);
    const std::string damaged = file("damaged");
    {
        QFile f(QString::fromStdString(damaged));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists but holds text that does not parse as a list, so the menu must report it
        // as unreadable rather than as gone.
        f.write("not a list");
    }
    const std::string missing = file("missing");
    {
        // The module's settings file, modules/<name>/<name>.ini, for example
        // modules/Tessaly/Tessaly.ini.
        qov_platform::IniFile ini(
            folder_.File(std::string("modules/") + GetParam().name + "/" + GetParam().name + ".ini"));
        // The keys go in a section prefixed by User_Prefix(), so they belong to the current user.
        const std::string section = User_Prefix() + "Q.O.V Plugins";
        ini.WriteString(section, "Fast Load 1", damaged);
        ini.WriteString(section, "Fast Load 2", good);
        ini.WriteString(section, "Fast Load 3", missing);
        // Written to disk before open() starts the host, so the keys are in place before the
        // module runs.
        ASSERT_TRUE(ini.UpdateFile());
    }
    open();
    // The signal is emitted directly, as opening the file menu does; the menu rebuilds its Reopen
    // items on it.
    window()->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->aboutToShow();

    struct Item {
        std::string path;
        QString text;
        bool enabled;
        QString why;
    };
    const QString ext = QString::fromLatin1(GetParam().ext);
    // In Fast Load order: item k of the menu is checked against items[k - 1].
    const Item items[] = {
        {damaged, QStringLiteral("damaged") + ext + QStringLiteral(" (cannot be read)"), false,
         QStringLiteral("The file cannot be read: it is damaged or cut short.")},
        {good, QStringLiteral("good") + ext, true, QString()},
        {missing, QStringLiteral("missing") + ext, false, QStringLiteral("The file no longer exists.")},
    };
    for (int k = 1; k <= 3; ++k) {
        const Item& item = items[k - 1];
        SCOPED_TRACE(item.path);
        // A list that cannot be opened is kept visible but disabled, with the reason shown in its
        // text and its tooltip.
        ASSERT_TRUE(fast(k)->isVisible()) << "every list stays in the menu";
        EXPECT_EQ(fast(k)->text(), item.text);
        EXPECT_EQ(fast(k)->isEnabled(), item.enabled);
        const QString path = QString::fromStdString(item.path);
        // The good list's tooltip is its path alone; the others give the path, a newline and the
        // reason.
        EXPECT_EQ(toolTipOf(k), item.why.isEmpty() ? path : path + QLatin1Char('\n') + item.why);
    }
    // Only three keys were written, so the fourth slot stays hidden.
    EXPECT_FALSE(fast(4)->isVisible());

    // Mended, the list opens again under its own name.
    writeList(damaged);
    // The host is not restarted: the next opening of the menu checks the files again and sees the
    // mended list.
    window()->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->aboutToShow();
    EXPECT_EQ(fast(1)->text(), QStringLiteral("damaged") + ext);
    EXPECT_TRUE(fast(1)->isEnabled());
}

// Tessaly is reached by a tool button and keeps .qd5 lists; Vintrel is reached from the Plugins
// menu and keeps .qvw lists.
const Module_Case kModules[] = {
    {"Tessaly", TESSALY_MODULE, true, ".qd5"},
    {"Vintrel", VINTREL_MODULE, false, ".qvw"},
};

// Each instance's name ends with Module_Case::name, for example .../Tessaly, so a failure shows
// the module at once.
INSTANTIATE_TEST_SUITE_P(Modules, Reopen_Notice, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<Module_Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
