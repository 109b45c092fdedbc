// The host as producer of the statistics record: the version cell and the
// record cell as a module reads them, and a new record in place before a
// module hears that the database changed.
#include "tests/host/host_fixture.h"
#include "platform/qov_cells.h"
#include "platform/qov_window.h"
#include "host/stats_producer.h"
#include "framework/stats_record.h"

#include <QPointer>

using namespace host_test;
using qov_platform::PostMessage;
using qov_platform::SharedCell;

namespace {

// What a module's check finds in the version cell: it opens the cell, reads
// the length-prefixed text and closes the cell again.
std::string readVersionAsAModule()
{
    SharedCell cell;
    // The first test expects an empty string, not "<no cell>", before any producer exists, so
    // opening is expected to succeed and find no text written.
    if (!cell.Open(qov_cell::Static_QOV_Version, 4))
        return "<no cell>";
    // As gives null when the cell is too small for the text record, and that case is reported
    // apart from a missing cell.
    const auto* text = cell.As<Static_Version_Text>();
    return text ? text->Str() : "<too small>";
}

// Number i (0-based) of draw d in the databases below.
int numberOf(int d, int i)
{
    // For a fixed draw the offsets i * 8 run from 0 to 40, all below 49, so the six numbers stay
    // distinct. Draw 0 gives 1, 9, 17, 25, 33, 41, and each later draw raises every number by one,
    // wrapping 49 to 1.
    return (d + i * 8) % 49 + 1;
}

// Counts the draws that contain number 1, the value expected in Group_Hits[0][0].Count. (d + 8i) %
// 49 is 0 for d = 0, 9, 17, 25, 33 or 41 modulo 49, so 3 draws give 1, 10 give 2, 20 give 3, 30
// give 4 and 100 give 13.
int drawsHoldingOne(int draws)
{
    int count = 0;
    for (int d = 0; d < draws; ++d) {
        for (int i = 0; i < 6; ++i)
            count += numberOf(d, i) == 1 ? 1 : 0;
    }
    return count;
}

// A database of that many draws of 6 distinct numbers of 49.
void writeDatabase(const Program_Folder& folder, int draws)
{
    TQOV_Lotto db;
    Program_Folder::Make_Database(db, "Test Lotto 6/49");
    db.Draws.SetLength(draws);
    for (int d = 0; d < draws; ++d) {
        db.Draws[d].Date = "01/01/2020";
        db.Draws[d].Numbers.SetLength(1);
        db.Draws[d].Numbers[0].SetLength(6);
        for (int i = 0; i < 6; ++i)
            db.Draws[d].Numbers[0][i] = static_cast<uint8_t>(numberOf(d, i));
    }
    // Every call writes the same default database file, so each call replaces what the host loads
    // next.
    db.File_Name = folder.File("Databases/default.qvx");
    std::string location;
    // An ASSERT inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed save.
    ASSERT_TRUE(db.SaveToFile(location));
}

// Reads the record through its own handle on the cell, as a module does, at
// the moment the module's window receives WM_DATABASE_CHANGED_1.
class Record_Probe : public QObject {
public:
    // The -1 defaults remain when the cell cannot be opened or the record has an unexpected shape,
    // so those cases fail the comparisons rather than pass by chance.
    bool Seen = false;
    int32_t Draws = -1;
    int32_t Count_Of_1 = -1;
    std::string Version;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const qov_platform::MessageEvent* message = qov_platform::AsMessage(event);
        // Only the first WM_DATABASE_CHANGED_1 is captured, and later notifications leave the
        // readings unchanged.
        if (message && message->Record.Message == WM_DATABASE_CHANGED_1 && !Seen) {
            Seen = true;
            Version = readVersionAsAModule();
            // This is a fresh handle, not the host's pointer, so the probe sees what any separate
            // reader of the cell sees.
            SharedCell cell;
            if (cell.Open(qov_cell::Static_QOV_Mem_Map, 4)) {
                if (const auto* record = cell.As<Static_Stats_Framework>()) {
                    Draws = record->Draw_Summaries.Length();
                    // Count_Of_1 is read only when the record holds exactly one number set of 49
                    // entries, which is the shape writeDatabase produces.
                    if (record->Group_Hits.Length() == 1 && record->Group_Hits[0].Length() == 49)
                        Count_Of_1 = record->Group_Hits[0][0].Count;
                }
            }
        }
        // Returning false lets the window still handle the message after the probe has read the
        // cell.
        return false;
    }
};

} // namespace

TEST(StatsProducer, KeepsTheVersionAndTheRecordForItsReadersUntilItCloses)
{
    EXPECT_EQ(readVersionAsAModule(), "") << "without a producer a reader finds an empty cell";
    {
        TQOV_Stats_Producer producer;
        ASSERT_TRUE(producer.Open());
        EXPECT_EQ(readVersionAsAModule(), "0.05");
        EXPECT_EQ(readVersionAsAModule(), "0.05") << "a reader's close does not free the producer's cell";

        // The reader keeps this handle and record pointer across both rebuilds and the close, so
        // every later check reads the same mapped memory.
        SharedCell reader;
        ASSERT_TRUE(reader.Open(qov_cell::Static_QOV_Mem_Map, 4));
        const auto* record = reader.As<Static_Stats_Framework>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Group_Hits.Length(), 0) << "empty until the first build";

        TQOV_Lotto db;
        Program_Folder::Make_Database(db, "Two draws");
        ASSERT_TRUE(producer.Rebuild(db));
        ASSERT_EQ(record->Draw_Summaries.Length(), 2);
        EXPECT_EQ(record->Group_Hits[0][0].Count, 1);
        EXPECT_EQ(record->Offset_Start_Default, 1);
        EXPECT_EQ(record->Offset_End_Default, 13983816);

        // The same database grows to five draws, and the unchanged pointer must then show five
        // summaries, so Rebuild writes in place.
        db.Draws.SetLength(5);
        ASSERT_TRUE(producer.Rebuild(db));
        EXPECT_EQ(record->Draw_Summaries.Length(), 5) << "the same cell, the new record";

        // Close must empty the contents, not just drop the producer's handle: the reader still
        // holding the cell sees zero lengths in the record and in the version text.
        producer.Close();
        EXPECT_EQ(record->Group_Hits.Length(), 0) << "a reader still holding the cell finds it empty";
        EXPECT_EQ(record->Draw_Summaries.Length(), 0);
        EXPECT_EQ(reader.As<Static_Version_Text>()->Length(), 0);
        EXPECT_FALSE(producer.Rebuild(db)) << "nothing to build into once closed";
    }
    // Once the producer is destroyed at the end of the block, a fresh reader again finds empty
    // text.
    EXPECT_EQ(readVersionAsAModule(), "");
}

class StatsRecordInHost : public HostFixture {};

TEST_F(StatsRecordInHost, AReloadWithMoreDrawsHasTheNewRecordInPlaceWhenAModuleHearsOfIt)
{
    // The first load uses three draws, and the module window is created only afterwards, so it
    // never hears of this load.
    writeDatabase(folder_, 3);
    folder_.Write_Module_List({addModule(QOV_TEST_MODULE_GOOD, "Reader")});
    Start();
    const Static_Stats_Framework* record = host_->Cells().Stats.Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Draw_Summaries.Length(), 3) << "built with the first load";
    EXPECT_EQ(readVersionAsAModule(), "0.05");

    TQOV_Tool_Button* button = main()->Tool_Bar->Button(QStringLiteral("Reader"));
    ASSERT_NE(button, nullptr);
    button->click();
    pump();
    QOV_Plugin_Data_Framework* entry = entryOf(plugins()->Button_List(), 0);
    ASSERT_NE(entry, nullptr);
    // QPointer becomes null if the window is destroyed during a pump, which the removal at the end
    // checks before use.
    QPointer<QWidget> window = qov_platform::WidgetOf(entry->Window);
    ASSERT_FALSE(window.isNull());
    Record_Probe probe;
    window->installEventFilter(&probe);

    // The file is rewritten with 100 draws before the host is told, so the probe checks that the
    // record already holds them, 13 with number 1, when the module is notified.
    writeDatabase(folder_, 100);
    PostMessage(appWindow(), WM_DATABASE_CHANGED_1, 0, 0);
    pump();
    ASSERT_TRUE(probe.Seen) << "the module received the notification";
    EXPECT_EQ(probe.Version, "0.05");
    EXPECT_EQ(probe.Draws, 100);
    EXPECT_EQ(probe.Count_Of_1, drawsHoldingOne(100));
    if (window)
        window->removeEventFilter(&probe);
}

TEST_F(StatsRecordInHost, EveryReloadRebuildsTheRecord)
{
    writeDatabase(folder_, 3);
    Start();
    // The pointer is fetched once, so every step compares through it and each rebuild must reuse
    // the same record.
    const Static_Stats_Framework* record = host_->Cells().Stats.Record();
    ASSERT_NE(record, nullptr);

    struct Step {
        uint32_t message;
        int draws;
    };
    // Three different reload messages with growing draw counts, so each step's expected length and
    // count differ from the step before.
    for (const Step step : {Step{WM_RELOAD_DATABASE, 10}, Step{WM_DATABASE_CHANGED_3, 20},
                            Step{WM_RESTART_DATABASE, 30}}) {
        SCOPED_TRACE(step.message);
        writeDatabase(folder_, step.draws);
        PostMessage(appWindow(), step.message, 0, 0);
        pump();
        EXPECT_EQ(record->Draw_Summaries.Length(), step.draws);
        EXPECT_EQ(record->Group_Hits[0][0].Count, drawsHoldingOne(step.draws));
    }

    // Closing the main window must release the stats cell together with the host's other cells:
    // the host's pointer and a module-style reader both find nothing afterwards.
    main()->close();
    ASSERT_TRUE(main()->Closed());
    EXPECT_EQ(host_->Cells().Stats.Record(), nullptr) << "closed with the other cells";
    EXPECT_EQ(readVersionAsAModule(), "");
}
