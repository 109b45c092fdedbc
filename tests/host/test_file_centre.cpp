// The file centre driven as a user drives it: countries and regions made and
// renamed in place, files added, moved, deleted, the tree organized, the
// "Lotto" menu and its database switch, and the catalogue written at close.
#include "tests/host/centre_test_support.h"
#include "host/file_centre_page.h"
#include "tests/host/host_test_support.h"
#include "host/shared/qov_catalogue.h"
#include "tests/support/test_waits.h"

#include <QAction>
#include <QFontMetrics>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using host_test::Dialog_Answerer;
using host_test::Fake_Centre_Host;
using host_test::Program_Folder;

// Five rounds of event processing, so work posted while an earlier round runs (editors opening,
// deferred calls) also runs before the test checks anything.
void pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Each test gets a new program folder with three databases. The upper-case "C.QVX" shows that the
// extension's case decides whether a file is accepted.
class FileCentreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Valid());
        ASSERT_TRUE(folder_.Write_Database("Databases/a.qvx", "Alpha & Omega"));
        ASSERT_TRUE(folder_.Write_Database("Databases/b.qvx", "Beta"));
        ASSERT_TRUE(folder_.Write_Database("Databases/C.QVX", "Capitals"));
        // Built from the folder's byte path. The fake host records what the part asks of it
        // (Switches, Reports, Can_Close_Asks, the open Database), and tests read those fields
        // back.
        host_ = std::make_unique<Fake_Centre_Host>(folder_.Path_Bytes());
    }
    void TearDown() override
    {
        // Close runs the part's own closing steps before it is destroyed. pump then lets any
        // events the closing posted run before the next test starts.
        if (part_)
            part_->Close();
        part_.reset();
        pump();
    }

    void writeCatalogue(const std::string& text) const
    {
        // Binary mode keeps the bare "\n" line ends of the catalogue texts unchanged on every
        // platform.
        std::ofstream out(folder_.File("data/dbFiles.ini"), std::ios::binary);
        out << text;
    }

    // The host's start: settings and catalogue read, windows made, first showing.
    void start(bool visible = true)
    {
        // Per ShownAtTheStoredPlaceWithItsCaption, Left and Top become the window position (50,
        // 40) and Height becomes the frame height of 350.
        qov_host::Host_Settings settings;
        settings.File_Centre.Visible = visible;
        settings.File_Centre.Frame.Top = 40;
        settings.File_Centre.Frame.Left = 50;
        settings.File_Centre.Frame.Height = 350;
        // The order is fixed: settings are loaded before the windows exist, and the first showing
        // comes last.
        part_ = std::make_unique<TQOV_File_Centre_Part>(*host_);
        part_->Load_Settings(settings);
        part_->Create_Windows();
        part_->First_Show();
        pump();
    }

    TQOV_DBase_FileCentre_Page* page() const { return part_->Page(); }
    // A country index picks a top-level node and a region index picks one of its children. The
    // default -1 returns the country itself, and a missing country gives null.
    QTreeWidgetItem* node(int country, int region = -1) const
    {
        QTreeWidgetItem* n = page()->Tree->topLevelItem(country);
        return n && region >= 0 ? n->child(region) : n;
    }
    // Column 0 holds the row's position number, column 1 the database title read from the file,
    // and column 2 the bare file name.
    QStringList rows(int column) const
    {
        QStringList texts;
        for (int i = 0; i < page()->List->topLevelItemCount(); ++i)
            texts << page()->List->topLevelItem(i)->text(column);
        return texts;
    }
    QStringList topNodes() const
    {
        QStringList texts;
        for (int i = 0; i < page()->Tree->topLevelItemCount(); ++i)
            texts << page()->Tree->topLevelItem(i)->text(0);
        return texts;
    }

    // The in-place editor opened by New or Edit is a visible QLineEdit child of the tree. Hidden
    // leftovers are skipped, and null means no edit is open.
    QLineEdit* editor() const
    {
        for (QLineEdit* e : page()->Tree->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }
    // Types a name into the open editor and ends the edit with Return.
    void type(const QString& text)
    {
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr);
        // Selecting everything first makes the typed text replace the default name, such as "New
        // Country", instead of being appended to it.
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        pump();
    }
    void rename(QTreeWidgetItem* n, const QString& text)
    {
        page()->Tree->setCurrentItem(n);
        page()->EditNode();
        type(text);
    }
    void addFiles(const std::vector<std::string>& relative)
    {
        // Replaces the file dialog with the given paths, made absolute inside the program folder.
        // Add_Files_Item then adds them to the node selected in the tree.
        page()->Choose_Files = [this, relative] {
            QStringList files;
            for (const std::string& r : relative)
                files << QString::fromStdString(folder_.File(r));
            return files;
        };
        page()->Add_Files_Item->trigger();
        pump();
    }
    void addFile(const std::string& relative) { addFiles({relative}); }
    void selectRow(int row)
    {
        // Clearing first leaves exactly one row selected, so Del and Ctrl+arrow act on that row
        // alone.
        page()->List->clearSelection();
        page()->List->setCurrentItem(page()->List->topLevelItem(row));
        page()->List->topLevelItem(row)->setSelected(true);
    }

    Program_Folder folder_;
    Dialog_Answerer answers_;
    std::unique_ptr<Fake_Centre_Host> host_;
    std::unique_ptr<TQOV_File_Centre_Part> part_;
};

// Besides the stored place, the width is fixed at 581. Save_Settings hides the page but records it
// as visible, along with the moved position and the unchanged frame height.
TEST_F(FileCentreTest, ShownAtTheStoredPlaceWithItsCaption)
{
    start(true);
    ASSERT_TRUE(page()->isVisible());
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("Lotto Database File Centre"));
    EXPECT_EQ(page()->pos(), QPoint(50, 40));
    EXPECT_EQ(page()->width(), 581);
    EXPECT_EQ(page()->frameGeometry().height(), 350) << "the stored height is the frame's";
    EXPECT_EQ(page()->List->headerItem()->text(1), QStringLiteral("                  Description"));

    page()->move(70, 60);
    qov_host::Host_Settings saved;
    part_->Save_Settings(saved);
    EXPECT_TRUE(saved.File_Centre.Visible);
    EXPECT_FALSE(page()->isVisible());
    EXPECT_EQ(saved.File_Centre.Frame.Left, 70);
    EXPECT_EQ(saved.File_Centre.Frame.Top, 60);
    EXPECT_EQ(saved.File_Centre.Frame.Height, 350);

    // Hidden at the start; the "Lotto" click shows it.
    part_->Close();
    start(false);
    EXPECT_FALSE(page()->isVisible());
    // When the page starts hidden, Lotto_Clicked returns true and shows it.
    EXPECT_TRUE(part_->Lotto_Clicked());
    EXPECT_TRUE(page()->isVisible());
}

TEST_F(FileCentreTest, ContextMenusFollowTheSelection)
{
    // The catalogue layout: [Countries] lists "Country NNN" names, "[<country> :: Regions]" lists
    // " Region NNN" names with a leading blank, and "[Countries :: <country>]" lists that
    // country's files.
    writeCatalogue("[Countries]\nTotal=1\nCountry 000=Ireland\n[Ireland :: Regions]\nTotal=1\n Region 000=Dublin\n"
                   "[Countries :: Ireland]\nFiles Total=1\nCountry File 000=" +
                   folder_.File("Databases/a.qvx") + "\n");
    start();
    // On a country node the country items are enabled; on a region node the region items are. Edit
    // and Delete share one flag each, and New Country, Region_Menu and Organize are enabled for
    // both.
    struct Case {
        const char* Name;
        QTreeWidgetItem* Node;
        bool Country, Region, Organize, Delete_Country, Delete_Region;
    };
    const std::vector<Case> cases = {
        {"country", node(0), true, true, true, true, false},
        {"region", node(0, 0), true, true, true, false, true},
    };
    for (const Case& test : cases) {
        page()->Tree->setCurrentItem(test.Node);
        page()->Update_Tree_Menu();
        EXPECT_TRUE(page()->New_Country_Item->isEnabled()) << test.Name;
        EXPECT_EQ(page()->Region_Menu->menuAction()->isEnabled(), test.Region) << test.Name;
        EXPECT_EQ(page()->Organize_Item->isEnabled(), test.Organize) << test.Name;
        EXPECT_EQ(page()->Delete_Country_Item->isEnabled(), test.Delete_Country) << test.Name;
        EXPECT_EQ(page()->Edit_Country_Item->isEnabled(), test.Delete_Country) << test.Name;
        EXPECT_EQ(page()->Delete_Region_Item->isEnabled(), test.Delete_Region) << test.Name;
        EXPECT_EQ(page()->Edit_Region_Item->isEnabled(), test.Delete_Region) << test.Name;
    }

    // With a node but no selected row, files can be added but not deleted.
    page()->Tree->setCurrentItem(node(0));
    page()->List->clearSelection();
    page()->Update_List_Menu();
    EXPECT_TRUE(page()->Add_Files_Item->isEnabled());
    EXPECT_FALSE(page()->Delete_Files_Item->isEnabled());
    selectRow(0);
    page()->Update_List_Menu();
    EXPECT_TRUE(page()->Delete_Files_Item->isEnabled());

    page()->Tree->setCurrentItem(node(0));
    page()->Update_Tree_Menu();
    // The answer is queued before the dialog opens; the recorder gives it to the next dialog.
    answers_.Queue(QStringLiteral("&Yes"));
    page()->Delete_Country_Item->trigger();
    pump();
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Delete Country: Ireland")));
    EXPECT_EQ(page()->Tree->topLevelItemCount(), 0);
    // Deleting the only country empties the catalogue as well as the tree. With no node left, only
    // New Country stays enabled and Add Files is greyed.
    EXPECT_TRUE(part_->Catalogue().empty());
    page()->Update_Tree_Menu();
    EXPECT_TRUE(page()->New_Country_Item->isEnabled());
    EXPECT_FALSE(page()->Delete_Country_Item->isEnabled());
    EXPECT_FALSE(page()->Region_Menu->menuAction()->isEnabled());
    EXPECT_FALSE(page()->Organize_Item->isEnabled());
    page()->Update_List_Menu();
    EXPECT_FALSE(page()->Add_Files_Item->isEnabled());
}

TEST_F(FileCentreTest, NamesStayUniqueAndStorable)
{
    start();
    // Escape ends each edit and keeps the default name. The second new country gets " 2" appended
    // to stay unique.
    page()->New_Country_Item->trigger();
    pump();
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    pump();
    page()->New_Country_Item->trigger();
    pump();
    QTest::keyClick(editor(), Qt::Key_Escape);
    pump();
    EXPECT_EQ(topNodes(), (QStringList{QStringLiteral("New Country"), QStringLiteral("New Country 2")}));

    // Names that differ only in case would share one set of sections.
    rename(node(1), QStringLiteral("new country"));
    // "new country" matches "New Country" when case is ignored, so the rename is refused, and both
    // the node text and the catalogue keep the old name.
    EXPECT_TRUE(answers_.Saw(QStringLiteral("There is already a Country named: new country")));
    EXPECT_EQ(node(1)->text(0), QStringLiteral("New Country 2"));
    EXPECT_EQ(part_->Catalogue()[1].Name, "New Country 2");

    // A country name becomes part of a section header such as "[Countries :: name]", so leading or
    // trailing blanks and "]" are refused. All three are refused with the same message.
    for (const QString& bad : {QStringLiteral(" Alps"), QStringLiteral("Alps "), QStringLiteral("Al]ps")}) {
        answers_.Clear();
        rename(node(1), bad);
        EXPECT_TRUE(answers_.Saw(QStringLiteral("may not begin or end with a blank"))) << bad.toStdString();
        EXPECT_EQ(part_->Catalogue()[1].Name, "New Country 2");
    }
    rename(node(1), QStringLiteral("Alps"));
    EXPECT_EQ(part_->Catalogue()[1].Name, "Alps");
    EXPECT_EQ(node(1)->text(0), QStringLiteral("Alps"));

    // The second region "TIROL" matches "Tirol" when case is ignored. It is refused and keeps its
    // default name "New Region".
    page()->Tree->setCurrentItem(node(1));
    page()->New_Region_Item->trigger();
    pump();
    type(QStringLiteral("Tirol"));
    page()->Tree->setCurrentItem(node(1));
    page()->New_Region_Item->trigger();
    pump();
    type(QStringLiteral("TIROL"));
    ASSERT_EQ(part_->Catalogue()[1].Regions.size(), 2u);
    EXPECT_EQ(part_->Catalogue()[1].Regions[0].Name, "Tirol");
    EXPECT_EQ(part_->Catalogue()[1].Regions[1].Name, "New Region");
    EXPECT_TRUE(answers_.Saw(QStringLiteral("This Country already has a Region named: TIROL")));
    // A region's name is a value, not a section: "]" is fine there.
    rename(node(1, 1), QStringLiteral("Tirol [East]"));
    EXPECT_EQ(part_->Catalogue()[1].Regions[1].Name, "Tirol [East]");
}

TEST_F(FileCentreTest, EditsAreWrittenAtCloseAndReadBack)
{
    start();
    page()->New_Country_Item->trigger();
    pump();
    type(QStringLiteral("Zeta"));
    page()->New_Country_Item->trigger();
    pump();
    type(QStringLiteral("Alps & Co"));

    // The files go to node 0 which, before Organize runs, is "Zeta".
    page()->Tree->setCurrentItem(node(0));
    // Several at once go in from the last chosen to the first.
    addFiles({"Databases/b.qvx", "Databases/a.qvx"});
    addFile("Databases/C.QVX"); // the extension's case counts: nothing added
    addFile("Databases/missing.qvx");
    addFile("Databases/a.qvx"); // the same file twice is allowed
    // Chosen as b then a, they are listed as a, b; the second a.qvx follows. C.QVX and the missing
    // file add no row, and the position column reads 1 to 3.
    EXPECT_EQ(rows(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(rows(1), (QStringList{"Alpha & Omega", "Beta", "Alpha & Omega"}));
    EXPECT_EQ(rows(2), (QStringList{"a.qvx", "b.qvx", "a.qvx"}));
    // Picture_Role holds the icon kind; an existing file shows Picture_File.
    EXPECT_EQ(page()->List->topLevelItem(0)->data(0, TQOV_DBase_FileCentre_Page::Picture_Role).toInt(),
              TQOV_DBase_FileCentre_Page::Picture_File);

    // Ctrl+Down on the first row, then on the last (nothing), Ctrl+Up back.
    page()->activateWindow();
    // Key clicks reach the list only once the window is active and the list has focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page(), qov_test::kWaitMs));
    page()->List->setFocus();
    selectRow(0);
    // Ctrl+Down swaps the row with the one below and the current item follows it. On the last row
    // nothing moves. The position column still reads 1 to 3 after every swap.
    QTest::keyClick(page()->List, Qt::Key_Down, Qt::ControlModifier);
    pump();
    EXPECT_EQ(rows(2), (QStringList{"b.qvx", "a.qvx", "a.qvx"}));
    EXPECT_EQ(page()->List->currentItem(), page()->List->topLevelItem(1));
    selectRow(2);
    QTest::keyClick(page()->List, Qt::Key_Down, Qt::ControlModifier);
    pump();
    EXPECT_EQ(rows(2), (QStringList{"b.qvx", "a.qvx", "a.qvx"}));
    selectRow(1);
    QTest::keyClick(page()->List, Qt::Key_Up, Qt::ControlModifier);
    pump();
    EXPECT_EQ(rows(2), (QStringList{"a.qvx", "b.qvx", "a.qvx"}));
    EXPECT_EQ(rows(0), (QStringList{"1", "2", "3"}));

    // Del on the last row, answered "&Yes".
    selectRow(2);
    // Del asks "Delete Selected File?", and the queued "&Yes" removes the last row.
    answers_.Queue(QStringLiteral("&Yes"));
    QTest::keyClick(page()->List, Qt::Key_Delete);
    pump();
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Delete Selected File?")));
    EXPECT_EQ(rows(2), (QStringList{"a.qvx", "b.qvx"}));

    // A region with a file of its own, and a file that goes missing.
    page()->Tree->setCurrentItem(node(0));
    page()->New_Region_Item->trigger();
    pump();
    type(QStringLiteral("North"));
    page()->Tree->setCurrentItem(node(0, 0));
    addFile("Databases/b.qvx");
    // gone.qvx is added and then deleted, so the catalogue keeps a path that no longer exists.
    ASSERT_TRUE(folder_.Write_Database("Databases/gone.qvx", "Gone"));
    page()->Tree->setCurrentItem(node(1));
    addFile("Databases/gone.qvx");
    std::remove(folder_.File("Databases/gone.qvx").c_str());
    // FillList rebuilds the rows for the selected node, "Alps & Co". The missing file shows an
    // empty title and the Picture_File_Missing icon.
    page()->FillList();
    EXPECT_EQ(rows(1), QStringList{QString()});
    EXPECT_EQ(page()->List->topLevelItem(0)->data(0, TQOV_DBase_FileCentre_Page::Picture_Role).toInt(),
              TQOV_DBase_FileCentre_Page::Picture_File_Missing);

    // Organize: the tree and the catalogue in one order, files with their nodes.
    page()->Update_Tree_Menu();
    // Organize puts countries in name order, "Alps & Co" before "Zeta", in the tree and the
    // catalogue alike. Each keeps its files: one and two.
    page()->Organize_Item->trigger();
    pump();
    EXPECT_EQ(topNodes(), (QStringList{"Alps & Co", "Zeta"}));
    ASSERT_EQ(part_->Catalogue().size(), 2u);
    EXPECT_EQ(part_->Catalogue()[0].Name, "Alps & Co");
    EXPECT_EQ(part_->Catalogue()[0].Files.size(), 1u);
    EXPECT_EQ(part_->Catalogue()[1].Files.size(), 2u);

    qov_host::Host_Settings settings;
    // Save_Settings writes the catalogue. An empty Reports list means the write succeeded, and
    // reading the file back with Host_Codes checks what was stored.
    part_->Save_Settings(settings);
    EXPECT_TRUE(host_->Reports.empty());
    Lotto_DBase_Catalogue back;
    std::string location;
    ASSERT_TRUE(qov_catalogue::Read(host_->Catalogue_File(), folder_.Path_Bytes(), back, location,
                                    qov_catalogue::Host_Codes));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "Alps & Co");
    ASSERT_EQ(back[0].Files.size(), 1u);
    // The full path of the deleted file is stored all the same.
    EXPECT_EQ(back[0].Files[0].File_Name, folder_.File("Databases/gone.qvx"));
    EXPECT_EQ(back[1].Name, "Zeta");
    ASSERT_EQ(back[1].Files.size(), 2u);
    // a before b: the order left by the Ctrl+arrow moves is the order written.
    EXPECT_EQ(back[1].Files[0].File_Name, folder_.File("Databases/a.qvx"));
    EXPECT_EQ(back[1].Files[1].File_Name, folder_.File("Databases/b.qvx"));
    ASSERT_EQ(back[1].Regions.size(), 1u);
    EXPECT_EQ(back[1].Regions[0].Name, "North");
    ASSERT_EQ(back[1].Regions[0].Files.size(), 1u);
    EXPECT_EQ(back[1].Regions[0].Files[0].File_Name, folder_.File("Databases/b.qvx"));
}

TEST_F(FileCentreTest, DeletingARegionSelectsItsCountry)
{
    // Cork's files sit under section index 001, so deleting Dublin shows whether they follow Cork
    // to index 0.
    writeCatalogue("[Countries]\nTotal=1\nCountry 000=Ireland\n[Ireland :: Regions]\nTotal=2\n Region 000=Dublin\n"
                   " Region 001=Cork\n[Ireland :: Region :: 001]\nFiles Total=1\nRegion File 000=" +
                   folder_.File("Databases/b.qvx") + "\n");
    start();
    page()->Tree->setCurrentItem(node(0, 0));
    page()->Update_Tree_Menu();
    // "&No" leaves both regions in place; the "&Yes" that follows removes Dublin.
    answers_.Queue(QStringLiteral("&No"));
    page()->Delete_Region_Item->trigger();
    pump();
    EXPECT_EQ(part_->Catalogue()[0].Regions.size(), 2u);
    page()->Tree->setCurrentItem(node(0, 0));
    page()->Update_Tree_Menu();
    answers_.Queue(QStringLiteral("&Yes"));
    page()->Delete_Region_Item->trigger();
    pump();
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Delete Region: Dublin")));
    ASSERT_EQ(part_->Catalogue()[0].Regions.size(), 1u);
    EXPECT_EQ(part_->Catalogue()[0].Regions[0].Name, "Cork");
    // After a region is deleted, its country becomes current and is expanded.
    EXPECT_EQ(page()->Tree->currentItem(), node(0));
    EXPECT_TRUE(node(0)->isExpanded());
    // Cork's file is Cork's, now region 0.
    page()->Tree->setCurrentItem(node(0, 0));
    EXPECT_EQ(rows(2), QStringList{"b.qvx"});
}

TEST_F(FileCentreTest, LottoMenuListsRegionsFirstAndSwitches)
{
    // "R&D" shows that menu texts double "&", since a single one marks a mnemonic in Qt. "Empty"
    // has neither files nor regions.
    writeCatalogue("[Countries]\nTotal=2\nCountry 000=R&D\nCountry 001=Empty\n"
                   "[Countries :: R&D]\nFiles Total=2\nCountry File 000=" +
                   folder_.File("Databases/a.qvx") + "\nCountry File 001=" + folder_.File("Databases/missing.qvx") +
                   "\n[R&D :: Regions]\nTotal=1\n Region 000=North\n[R&D :: Region :: 000]\nFiles Total=1\n"
                   "Region File 000=" +
                   folder_.File("Databases/b.qvx") + "\n");
    // b.qvx is the host's open database, and the region's only file.
    host_->Database = folder_.File("Databases/b.qvx");
    start(false);

    QMenu menu;
    part_->Add_Lotto_Menu_Entries(menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("R&&D"));
    QMenu* country = menu.actions()[0]->menu();
    ASSERT_NE(country, nullptr);
    // Region submenus come before the country's own files. A missing file is named by its file
    // name and greyed; an existing one by its title, with "&" doubled.
    ASSERT_EQ(country->actions().size(), 3);
    EXPECT_EQ(country->actions()[0]->text(), QStringLiteral("North"));
    ASSERT_NE(country->actions()[0]->menu(), nullptr);
    EXPECT_EQ(country->actions()[1]->text(), QStringLiteral("Alpha && Omega"));
    EXPECT_TRUE(country->actions()[1]->isEnabled());
    EXPECT_EQ(country->actions()[2]->text(), QStringLiteral("missing.qvx"));
    EXPECT_FALSE(country->actions()[2]->isEnabled());
    QMenu* region = country->actions()[0]->menu();
    ASSERT_EQ(region->actions().size(), 1);
    EXPECT_EQ(region->actions()[0]->text(), QStringLiteral("Beta"));

    // The open database: the modules are asked, nothing else happens.
    region->actions()[0]->trigger();
    // Choosing the open database asks the modules once whether they can close, and switches
    // nothing.
    pump();
    EXPECT_EQ(host_->Can_Close_Asks, 1);
    EXPECT_TRUE(host_->Switches.empty());

    // The country's first own file, not the region's.
    country->actions()[1]->trigger();
    pump();
    ASSERT_EQ(host_->Switches.size(), 1u);
    EXPECT_EQ(host_->Switches[0], folder_.File("Databases/a.qvx"));

    // Rebuilding frees the old submenus, once the opening has run: whoever
    // opened the menu may still hold them (the test channel's walk over the
    // menus used to reach freed ones).
    QPointer<QMenu> old(country);
    // Rebuilding takes the old submenu out of the menu but keeps it alive until deferred deletes
    // are delivered, the step that frees it.
    menu.clear();
    part_->Add_Lotto_Menu_Entries(menu);
    ASSERT_FALSE(old.isNull());
    EXPECT_FALSE(menu.actions().contains(old->menuAction()));
    EXPECT_EQ(menu.actions().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

// An entry without a file name: the list shows its place only, and the menu
// names it by that place, greyed, instead of showing an empty item.
TEST_F(FileCentreTest, AnEntryWithoutAFileNameIsNamedByItsPlaceAndGreyed)
{
    // "Country File 001=" has no path. Its list row shows only its number, 2, and an empty file
    // name.
    writeCatalogue("[Countries]\nTotal=1\nCountry 000=Home\n[Countries :: Home]\nFiles Total=3\n"
                   "Country File 000=" +
                   folder_.File("Databases/a.qvx") + "\nCountry File 001=\nCountry File 002=" +
                   folder_.File("Databases/b.qvx") + "\n");
    host_->Database = folder_.File("Databases/a.qvx");
    start();
    EXPECT_EQ(rows(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(rows(2), (QStringList{"a.qvx", "", "b.qvx"}));

    QMenu menu;
    part_->Add_Lotto_Menu_Entries(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu* country = menu.actions()[0]->menu();
    ASSERT_NE(country, nullptr);
    ASSERT_EQ(country->actions().size(), 3);
    EXPECT_EQ(country->actions()[0]->text(), QStringLiteral("Alpha && Omega"));
    // The nameless entry is named by its 1-based place, "File Entry 2", greyed, and triggering it
    // switches nothing.
    EXPECT_EQ(country->actions()[1]->text(), QStringLiteral("File Entry 2"));
    EXPECT_FALSE(country->actions()[1]->isEnabled());
    EXPECT_EQ(country->actions()[2]->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(country->actions()[2]->isEnabled());
    country->actions()[1]->trigger();
    pump();
    EXPECT_TRUE(host_->Switches.empty());
}

TEST_F(FileCentreTest, FailedSwitchKeepsTheSessionsEdits)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/damaged.qvx", "Damaged"));
    writeCatalogue("[Countries]\nTotal=1\nCountry 000=Home\n[Countries :: Home]\nFiles Total=1\nCountry File 000=" +
                   folder_.File("Databases/damaged.qvx") + "\n");
    host_->Database = folder_.File("Databases/a.qvx");
    // With Switch_Works false, the host records the attempt but keeps a.qvx open.
    host_->Switch_Works = false;
    start();
    page()->New_Country_Item->trigger();
    pump();
    type(QStringLiteral("Added"));

    QMenu menu;
    part_->Add_Lotto_Menu_Entries(menu);
    // The first country's first file, damaged.qvx.
    menu.actions()[0]->menu()->actions()[0]->trigger();
    pump();
    ASSERT_EQ(host_->Switches.size(), 1u);
    EXPECT_EQ(host_->Database, folder_.File("Databases/a.qvx"));
    // The failed switch leaves the tree as it was, "Added" included, and the catalogue written at
    // close still holds that country.
    EXPECT_EQ(topNodes(), (QStringList{"Home", "Added"}));

    qov_host::Host_Settings settings;
    part_->Save_Settings(settings);
    Lotto_DBase_Catalogue back;
    std::string location;
    ASSERT_TRUE(qov_catalogue::Read(host_->Catalogue_File(), folder_.Path_Bytes(), back, location,
                                    qov_catalogue::Host_Codes));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, "Added");
}

TEST_F(FileCentreTest, UnwritableCatalogueIsReported)
{
    start();
    page()->New_Country_Item->trigger();
    pump();
    type(QStringLiteral("Somewhere"));
    // A folder where the catalogue should be: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(host_->Catalogue_File())));
    // A directory at the catalogue's path makes the write fail. The failure is reported once,
    // through the host, with this message.
    qov_host::Host_Settings settings;
    part_->Save_Settings(settings);
    ASSERT_EQ(host_->Reports.size(), 1u);
    EXPECT_EQ(host_->Reports[0], QStringLiteral("Error while Saving QOV DBase Lotto Files."));
}

// What a user meets in the "Lotto" menu: only what can be opened is offered,
// and every item says which database it is.
TEST_F(FileCentreTest, TheLottoMenuOffersOnlyDatabasesAndTellsThemApart)
{
    // b2.qvx has the same title as b.qvx, and empty.qvx has zero bytes. Equal titles get their
    // file name added in parentheses; a unique title stands alone.
    ASSERT_TRUE(folder_.Write_Database("Databases/b2.qvx", "Beta"));
    { std::ofstream(folder_.File("Databases/empty.qvx"), std::ios::binary); }
    writeCatalogue("[Countries]\nTotal=3\nCountry 000=Full\nCountry 001=Bare\nCountry 002=Regions Only\n"
                   "[Countries :: Full]\nFiles Total=4\nCountry File 000=" + folder_.File("Databases/b.qvx") +
                   "\nCountry File 001=" + folder_.File("Databases/b2.qvx") +
                   "\nCountry File 002=" + folder_.File("Databases/empty.qvx") +
                   "\nCountry File 003=" + folder_.File("Databases/a.qvx") +
                   "\n[Regions Only :: Regions]\nTotal=1\n Region 000=Nothing Here\n");
    start(false);
    QMenu menu;
    part_->Add_Lotto_Menu_Entries(menu);
    ASSERT_EQ(menu.actions().size(), 3);

    QMenu* full = menu.actions()[0]->menu();
    ASSERT_NE(full, nullptr);
    struct Item {
        QString Text;
        bool Enabled;
    };
    const Item want[] = {
        {QStringLiteral("Beta (b.qvx)"), true},
        {QStringLiteral("Beta (b2.qvx)"), true},
        {QStringLiteral("empty.qvx"), false}, // 0 bytes: no database
        {QStringLiteral("Alpha && Omega"), true},
    };
    ASSERT_EQ(full->actions().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(full->actions()[i]->text(), want[i].Text) << i;
        EXPECT_EQ(full->actions()[i]->isEnabled(), want[i].Enabled) << i;
    }
    full->actions()[1]->trigger();
    pump();
    ASSERT_EQ(host_->Switches.size(), 1u);
    EXPECT_EQ(host_->Switches[0], folder_.File("Databases/b2.qvx"));
    // The greyed empty file triggers no switch, so the count stays 1.
    full->actions()[2]->trigger();
    pump();
    EXPECT_EQ(host_->Switches.size(), 1u) << "the empty file opens nothing";

    // A country with nothing to open is shown, greyed, not as an empty menu.
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Bare"));
    EXPECT_FALSE(menu.actions()[1]->isEnabled());
    QMenu* regions = menu.actions()[2]->menu();
    ASSERT_NE(regions, nullptr);
    // A country whose only region has nothing to open keeps its submenu, but it is greyed, and so
    // is the region's item.
    EXPECT_FALSE(menu.actions()[2]->isEnabled()) << "only an empty region below";
    ASSERT_EQ(regions->actions().size(), 1);
    EXPECT_FALSE(regions->actions()[0]->isEnabled());
    EXPECT_TRUE(menu.actions()[0]->isEnabled());
}

// Selecting a node by mouse or keyboard expands it, even after it was collapsed. At the start the
// first country is selected and expanded.
TEST_F(FileCentreTest, TreeNodesOpenWhenTheUserSelectsThem)
{
    writeCatalogue("[Countries]\nTotal=2\nCountry 000=A\nCountry 001=B\n[A :: Regions]\nTotal=1\n Region 000=A1\n"
                   "[B :: Regions]\nTotal=1\n Region 000=B1\n");
    start(true);
    page()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page(), qov_test::kWaitMs));
    QTreeWidget* tree = page()->Tree;
    const auto click = [&](QTreeWidgetItem* n) {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport at the
        // node's centre.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(n).center());
        pump();
    };
    EXPECT_TRUE(node(0)->isExpanded()) << "the first country, selected at the start";
    click(node(1));
    EXPECT_EQ(tree->currentItem(), node(1));
    EXPECT_TRUE(node(1)->isExpanded());
    // Closed by the user, then selected again.
    node(1)->setExpanded(false);
    click(node(1));
    EXPECT_TRUE(node(1)->isExpanded());
    node(0)->setExpanded(false);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up);
    pump();
    EXPECT_EQ(tree->currentItem(), node(0));
    EXPECT_TRUE(node(0)->isExpanded()) << "chosen with the keyboard";
}

TEST_F(FileCentreTest, InsAndDelStandBesideTheirItemsAndWork)
{
    writeCatalogue("[Countries]\nTotal=1\nCountry 000=A\n");
    start(true);
    page()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page(), qov_test::kWaitMs));

    // As on desktops that hide keys in context menus unless an item asks.
    const bool hiding = QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
    // The attribute's old value is saved above and restored after the grabs, so other tests see it
    // unchanged.
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
    // The list's menu as the user sees it, with the keys and without them.
    const auto picture = [&] {
        // Pops the list menu up, grabs its pixels, hides it again, and returns the picture.
        page()->List_Menu->popup(page()->mapToGlobal(QPoint(100, 100)));
        pump();
        const QImage shown = page()->List_Menu->grab().toImage();
        page()->List_Menu->hide();
        pump();
        return shown;
    };
    EXPECT_EQ(page()->Add_Files_Item->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(page()->Delete_Files_Item->shortcut(), QKeySequence(Qt::Key_Delete));
    const QImage withKeys = picture();
    // With the attribute set, keys appear only on items that ask for them. Turning the request off
    // must change the picture, which shows the items asked. The old request value is put back
    // afterwards.
    const bool visible = page()->Add_Files_Item->isShortcutVisibleInContextMenu();
    page()->Add_Files_Item->setShortcutVisibleInContextMenu(false);
    page()->Delete_Files_Item->setShortcutVisibleInContextMenu(false);
    const QImage withoutKeys = picture();
    page()->Add_Files_Item->setShortcutVisibleInContextMenu(visible);
    page()->Delete_Files_Item->setShortcutVisibleInContextMenu(visible);
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, hiding);
    EXPECT_NE(withKeys, withoutKeys) << "the keys are shown beside the items";

    // Ins adds files from the list and from the tree; Del deletes from the list.
    page()->Choose_Files = [this] { return QStringList{QString::fromStdString(folder_.File("Databases/a.qvx"))}; };
    // Ins adds a file from the list and from the tree alike. Del removes the selected row after
    // "&Yes", while Del in the tree removes neither a file nor the country.
    page()->List->setFocus();
    QTest::keyClick(page()->List, Qt::Key_Insert);
    pump();
    EXPECT_EQ(rows(2), QStringList{"a.qvx"});
    page()->Tree->setFocus();
    QTest::keyClick(page()->Tree, Qt::Key_Insert);
    pump();
    EXPECT_EQ(rows(2), (QStringList{"a.qvx", "a.qvx"}));
    page()->List->setFocus();
    selectRow(0);
    answers_.Queue(QStringLiteral("&Yes"));
    QTest::keyClick(page()->List, Qt::Key_Delete);
    pump();
    EXPECT_EQ(rows(2), QStringList{"a.qvx"});
    page()->Tree->setFocus();
    QTest::keyClick(page()->Tree, Qt::Key_Delete);
    pump();
    EXPECT_EQ(rows(2), QStringList{"a.qvx"}) << "Del in the tree deletes no file";
    EXPECT_EQ(topNodes(), QStringList{"A"});
}

} // namespace

// What Quorrel does to a listed database: replaced by one of another title.
TEST_F(FileCentreTest, TheListShowsWholeTitlesAndReadsThemAfreshEachTimeItIsShown)
{
    // The long title holds "/" and parentheses. Each of the three columns must be wider than its
    // caption and than every text in it.
    const std::string title = "Sample Lotto 6/49 (sample data) Draws 01";
    ASSERT_TRUE(folder_.Write_Database("Databases/long.qvx", title));
    writeCatalogue("[Countries]\nTotal=1\nCountry 000=Home\n[Countries :: Home]\nFiles Total=2\nCountry File 000=" +
                   folder_.File("Databases/long.qvx") + "\nCountry File 001=" + folder_.File("Databases/b.qvx") +
                   "\n");
    start(false);
    ASSERT_TRUE(part_->Lotto_Clicked());
    pump();
    ASSERT_EQ(rows(1), (QStringList{QString::fromStdString(title), QStringLiteral("Beta")}));
    // Widths are measured with the list's own font, the font the rows are drawn with.
    const QFontMetrics metrics(page()->List->font());
    for (int column = 0; column < 3; ++column) {
        const QString caption = page()->List->headerItem()->text(column);
        int widest = metrics.horizontalAdvance(caption);
        for (const QString& t : rows(column))
            widest = std::max(widest, metrics.horizontalAdvance(t));
        EXPECT_GT(page()->List->columnWidth(column), widest) << "column " << column << " shows its texts whole";
    }

    // Replaced while the window is open, and while it is closed.
    page()->List->topLevelItem(1)->setSelected(true);
    // The file is retitled while the window is open. Lotto_Clicked reads the titles again and
    // keeps row 1 selected.
    ASSERT_TRUE(folder_.Write_Database("Databases/long.qvx", "Retitled"));
    ASSERT_TRUE(part_->Lotto_Clicked());
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("Retitled"), QStringLiteral("Beta")}));
    EXPECT_TRUE(page()->List->topLevelItem(1)->isSelected()) << "the selection stays";
    // After closing, the next Lotto_Clicked reads the new title as well.
    page()->close();
    ASSERT_TRUE(folder_.Write_Database("Databases/long.qvx", "Retitled Again"));
    ASSERT_TRUE(part_->Lotto_Clicked());
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("Retitled Again"), QStringLiteral("Beta")}));
}

// The news window is kept on top: the file centre opens beside it, not under it.
TEST_F(FileCentreTest, OpensClearOfTheWindowKeptOnTop)
{
    // The news rect covers x 300 to 499 and y 20 to 169. From left 50 the 581-wide page crosses it
    // sideways, so only a top of 170 or lower clears it.
    const QRect news(300, 20, 200, 150);
    qov_host::Host_Settings settings;
    settings.File_Centre.Visible = true;
    settings.File_Centre.Frame = {40, 50, 350, 0};
    part_ = std::make_unique<TQOV_File_Centre_Part>(*host_);
    // Set before the first showing, so the first placement already avoids the rect.
    part_->Clear_Of = [news] { return news; };
    part_->Load_Settings(settings);
    part_->Create_Windows();
    part_->First_Show();
    pump();
    ASSERT_TRUE(page()->isVisible());
    // The rect and the frame must not share a single pixel, and the frame's left edge stays at 50.
    EXPECT_FALSE(page()->frameGeometry().intersects(news))
        << page()->frameGeometry().x() << "," << page()->frameGeometry().y();
    EXPECT_EQ(page()->frameGeometry().left(), 50) << "moved down only";
}
