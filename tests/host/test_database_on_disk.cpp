// The open draw database rewritten by another program while the host runs:
// the host reads it again by itself once the writer is done, keeping the
// modules open for new draws and restarting them for other number sets (when
// they agree); a file that cannot be read keeps the open draws and is said
// once.
#include "tests/host/host_fixture.h"
#include "tests/support/test_waits.h"
#include "framework/stats_record.h"
#include "platform/qov_ini.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace host_test;

namespace {

constexpr int kSettleMs = 150;

int countOf(const std::vector<std::string>& Events, const std::string& Text)
{
    return static_cast<int>(std::count(Events.begin(), Events.end(), Text));
}

bool anyHolds(const std::vector<std::string>& Events, const std::string& Part)
{
    return std::any_of(Events.begin(), Events.end(),
                       [&](const std::string& e) { return e.find(Part) != std::string::npos; });
}

class DatabaseOnDisk : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        settleMs_ = kSettleMs;
    }

    // The host on the default database with the test module open.
    void startWith(Module_Config Config = {})
    {
        folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Watcher", Config)});
        Start();
        main()->Reporter().End_Process = [] { ADD_FAILURE() << "a fatal report"; };
        ASSERT_GT(plugins()->Button_List().Length(), 0);
        manager()->Run_Entry(plugins()->Button_List()[0]);
        pump();
        const QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
        ASSERT_TRUE(entry && entry->Module != 0);
        ASSERT_EQ(main()->Lotto()->Draws.Length(), 2);
        folder_.Clear_Events();
    }

    // Another program saves the database over the open one (the save writes
    // a new file and renames it over the old).
    void rewrite(const std::string& Title, int Draws, int Highest = 49)
    {
        TQOV_Lotto db;
        Program_Folder::Make_Database(db, Title, "Lotto", "", Draws);
        db.Main_Number_Sets[0].Highest_Value = Highest;
        db.User_Number_Sets = db.Main_Number_Sets;
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
    }

    bool waitFor(const std::function<bool()>& Test) { return QTest::qWaitFor(Test, qov_test::kWaitMs); }
};

} // namespace

TEST_F(DatabaseOnDisk, NewDrawsWrittenOverTheOpenFileReachTheCaptionAndTheOpenModules)
{
    startWith();
    rewrite("Test Lotto 6/49 Later", 7);
    ASSERT_TRUE(waitFor([&] { return main()->Lotto()->Draws.Length() == 7; })) << "read again by itself";
    EXPECT_EQ(main()->windowTitle().toStdString(), "Q.O.V - Test Lotto 6/49 Later");
    // The statistics record the modules read holds the new draws too.
    const Static_Stats_Framework* record = host_->Cells().Stats.Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Draw_Summaries.Length(), 7);
    EXPECT_TRUE(waitFor([&] { return countOf(events("Watcher"), "msg 0x626 w=1") == 1; }))
        << "the open module is told to refresh";
    const std::vector<std::string> got = events("Watcher");
    EXPECT_EQ(countOf(got, "close"), 0) << "the module stays open";
    EXPECT_EQ(countOf(got, "canclose"), 0) << "nothing to ask for new draws";
    EXPECT_TRUE(answers_.Dialogs().empty());

    // Written again while the writer goes on: every step is waited out, and
    // only what stands at the end is read.
    for (int draws = 8; draws <= 10; ++draws)
        rewrite("Test Lotto 6/49 Later", draws);
    ASSERT_TRUE(waitFor([&] { return main()->Lotto()->Draws.Length() == 10; }));
    EXPECT_EQ(countOf(events("Watcher"), "close"), 0);
}

TEST_F(DatabaseOnDisk, OtherNumberSetsRestartTheModulesOnTheNewGame)
{
    startWith();
    rewrite("Test Lotto 6/45", 3, 45);
    ASSERT_TRUE(waitFor([&] { return main()->Lotto()->Main_Number_Sets[0].Highest_Value == 45; }));
    EXPECT_EQ(main()->windowTitle().toStdString(), "Q.O.V - Test Lotto 6/45");
    ASSERT_TRUE(waitFor([&] { return main()->Database_Ready && plugins()->Button_List().Length() > 0; }));
    manager()->Run_Entry(plugins()->Button_List()[0]);
    ASSERT_TRUE(waitFor([&] { return anyHolds(events("Watcher"), "db=Test Lotto 6/45"); }))
        << "the module opens again on the new game";
    const std::vector<std::string> got = events("Watcher");
    const int asked = Find_Event(got, "canclose");
    const int closed = Find_Event(got, "close");
    EXPECT_GE(asked, 0) << "the module is asked first";
    EXPECT_GT(closed, asked);
    EXPECT_TRUE(answers_.Dialogs().empty());
}

TEST_F(DatabaseOnDisk, AModuleThatRefusesToCloseKeepsTheOpenGame)
{
    Module_Config refusing;
    refusing.Can_Close = 0;
    startWith(refusing);
    rewrite("Test Lotto 6/45", 3, 45);
    ASSERT_TRUE(waitFor([&] { return countOf(events("Watcher"), "canclose") >= 1; })) << "the module is asked";
    pump();
    EXPECT_EQ(main()->Lotto()->Main_Number_Sets[0].Highest_Value, 49);
    EXPECT_EQ(main()->Lotto()->Draws.Length(), 2);
    EXPECT_EQ(countOf(events("Watcher"), "close"), 0) << "the module stays open";
    EXPECT_TRUE(main()->Database_Ready);

    // Once it agrees, the next rewrite goes through.
    {
        qov_platform::IniFile ini(folder_.File("modules/Watcher/test_module.ini"));
        ini.WriteBool("Module", "CanClose", true);
        ASSERT_TRUE(ini.UpdateFile());
    }
    rewrite("Test Lotto 6/45", 4, 45);
    ASSERT_TRUE(waitFor([&] { return main()->Lotto()->Main_Number_Sets[0].Highest_Value == 45; }));
    EXPECT_EQ(main()->Lotto()->Draws.Length(), 4);
}

TEST_F(DatabaseOnDisk, ADamagedRewriteKeepsTheOpenDrawsAndIsSaidOnce)
{
    startWith();
    const QString file = QString::fromStdString(folder_.File("Databases/default.qvx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    ASSERT_TRUE(waitFor([&] {
        return answers_.Count(QStringLiteral("Error while loading database file: default.qvx")) == 1;
    })) << "said why";
    EXPECT_TRUE(answers_.Saw(QStringLiteral("cannot be read")));
    EXPECT_EQ(main()->Lotto()->Draws.Length(), 2) << "the open draws stay";
    EXPECT_FALSE(main()->Closed());
    EXPECT_EQ(countOf(events("Watcher"), "close"), 0);

    // Something else changes in the folder: the damaged file is not said again.
    {
        QFile other(QString::fromStdString(folder_.File("Databases/other.txt")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("x");
    }
    // Mended by the writer: read, and the damage was said once in all.
    rewrite("Test Lotto 6/49", 5);
    ASSERT_TRUE(waitFor([&] { return main()->Lotto()->Draws.Length() == 5; }));
    EXPECT_EQ(answers_.Count(QStringLiteral("Error while loading database file")), 1);
}
