// The draw chart on games whose draws carry no usable offsets says why it
// places no draw, in the words the other windows use; on a game with exact
// offsets it says nothing.
#include "tests/host/host_fixture.h"
#include "tests/support/lotto_fixtures.h"

#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace host_test;

namespace {

// Each case below writes its own game, starts the host, opens the chart and stops the host again,
// so every case meets a freshly opened window.
class ChartReasons : public HostFixture {
protected:
    // K of Lowest..Highest, kind 1, three draws.
    bool writeGame(int K, int Lowest, int Highest)
    {
        TQOV_Lotto db;
        Program_Folder::Make_Database(db, "Chart Game", "Lotto", "", 3);
        // The main set and the user set get the same size, highest and lowest number, so both
        // describe the same game.
        for (Lotto_Numbers_Framework* set : {&db.Main_Number_Sets[0], &db.User_Number_Sets[0]}) {
            qov_test::SetNumbers(*set, "Main", K, Highest, false);
            set->Lowest_Value = Lowest;
        }
        // Numbers run upward from Lowest and the stored offsets are 1, 2 and 3, so the two
        // rejected games do have stored offsets and must still be refused for their kind.
        for (int d = 0; d < 3; ++d) {
            db.Draws[d].Numbers.SetLength(1);
            db.Draws[d].Numbers[0].SetLength(K);
            for (int i = 0; i < K; ++i)
                db.Draws[d].Numbers[0][i] = static_cast<uint8_t>(Lowest + d + i);
            db.Draws[d].Matrix_Offset = 1 + d;
        }
        db.File_Name = folder_.File("Databases/default.qvx");
        std::string loc;
        return db.SaveToFile(loc);
    }

    QWidget* openChart()
    {
        // The module list holds only the chart module.
        folder_.Write_Module_List({addModule(QOV_CALVORY_MODULE, "Calvory")});
        Start();
        qov_host::Plugin_Entry_List& menu = plugins()->Menu_List();
        // Searches the plugin menu for the entry captioned "Lotto Calvory", runs it and pumps
        // events so its window is shown; with no matching entry it returns nullptr, which the test
        // asserts against.
        for (int i = 0; i < menu.Length(); ++i) {
            QOV_Plugin_Data_Framework* entry = entryOf(menu, i);
            if (entry && entry->Caption.View() == "Lotto Calvory") {
                manager()->Run_Entry(menu[i]);
                pump();
                return qov_platform::WidgetOf(entry->Window);
            }
        }
        return nullptr;
    }
};

TEST_F(ChartReasons, AGameWithoutExactOffsetsSaysWhyItsChartIsEmpty)
{
    struct Case {
        const char* Name;
        int K, Lowest, Highest;
        QString Reason; // empty: the chart has its draws and says nothing
    };
    const Case cases[] = {
        {"20 of 80", 20, 1, 80,
         "This game has too many combinations for exact matrix offsets, so its draws cannot be placed on the "
         "chart."},
        {"2 of 0..9", 2, 0, 9,
         "Matrix offsets count the numbers from 1 and this game's numbers start at 0, so its draws cannot be "
         "placed on the chart."},
        {"6 of 49", 6, 1, 49, {}},
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(writeGame(test.K, test.Lowest, test.Highest)) << test.Name;
        QWidget* calvory = openChart();
        ASSERT_NE(calvory, nullptr) << test.Name;
        ASSERT_TRUE(calvory->isVisible()) << test.Name;
        auto* status = calvory->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
        ASSERT_NE(status, nullptr);
        auto* reason = status->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(reason, nullptr) << test.Name;
        // The reason label is visible exactly when a reason is expected, and its text is compared
        // only then.
        EXPECT_EQ(reason->isVisible(), !test.Reason.isEmpty()) << test.Name;
        if (!test.Reason.isEmpty())
            EXPECT_EQ(reason->text(), test.Reason) << test.Name;
        // Stopping here lets the next Start load the game the next case writes.
        Stop();
    }
}

} // namespace
