// Entries and draws other modules hand over through Track_DragDrop, and the
// notice of a saved file.
#include "tests/modules/userdb/userdb_fixture.h"

#include "platform/qov_cells.h"
#include "platform/qov_window.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstring>

using namespace userdb_test;

namespace {

// Opens the drag-drop cell sized for one DragDrop_Framework and hands its record and the app
// window to the editor. It then builds a host lotto database of three draws, each with a main set
// of six numbers and a one-number bonus set of 11. Finally it publishes a pointer to that database
// in the QOV_Mem_Map cell, from which draw drops are read.
class Receiving : public Protocols_Test {
protected:
    void SetUp() override
    {
        Protocols_Test::SetUp();
        ASSERT_TRUE(dragDrop.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)));
        record = dragDrop.As<DragDrop_Framework>();
        ASSERT_NE(record, nullptr);
        // Set_Environment needs the record pointer, so it can only run after the cell has been
        // opened.
        protocols->Set_Environment({record, dragDrop.Size(), qov_platform::HandleOf(&appWindow)});

        // The host's draws, in drawn order.
        lotto.Title = "Sample Lotto Title Longer Than 25";
        const std::vector<std::vector<int>> draws = {{30, 4, 17, 49, 1, 22}, {9, 8, 7, 6, 5, 4}, {40, 41, 42, 1, 2, 3}};
        for (const auto& numbers : draws) {
            TQOV_Database_Structure& d = lotto.Draws.Append(TQOV_Database_Structure());
            d.Numbers.SetLength(2);
            d.Numbers[0].SetLength(6);
            for (int j = 0; j < 6; ++j)
                d.Numbers[0][j] = static_cast<uint8_t>(numbers[static_cast<std::size_t>(j)]);
            d.Numbers[1].SetLength(1);
            d.Numbers[1][0] = 11;
        }
        // The cell holds only a pointer to lotto, so lotto has to stay alive for as long as drops
        // may read it.
        ASSERT_TRUE(hostCell.Open(qov_cell::QOV_Mem_Map, sizeof(void*)));
        *hostCell.As<const void*>() = &lotto;
    }

    // Clears the record so that no later test sees this test's indexes or a Source_Name pointing
    // at a string this test owned.
    void TearDown() override
    {
        record->Indices.Clear();
        record->Source_Name = nullptr;
        record->Kind = 0;
    }

    // Fills the record the way a sending module would: the kind of drop, the name of the cell to
    // read from, and the chosen indexes.
    void Send(int32_t kind, const char* source, std::vector<int32_t> indexes)
    {
        record->Kind = kind;
        record->Source_Name = source;
        record->Indices.SetLength(static_cast<int32_t>(indexes.size()));
        for (std::size_t i = 0; i < indexes.size(); ++i)
            record->Indices[static_cast<int32_t>(i)] = indexes[i];
    }

    qov_platform::SharedCell dragDrop, hostCell;
    DragDrop_Framework* record = nullptr;
    QWidget appWindow;
};

TEST_F(Receiving, ThreeDrawsArriveAsThreeAscendingEntries)
{
    // Index 7 is past the three draws and -3 is negative, so both are skipped. Draws 2, 0 and 1
    // then become entries 0, 1 and 2, each with its numbers sorted.
    Send(DragDrop_Kind_Draws, "QOV_Mem_Map", {2, 0, 7, 1, -3});
    EXPECT_EQ(protocols->ReceiveDropData(), 3);
    ASSERT_EQ(W().Entries.Length(), 3);
    // In the order of the indexes; the ones outside the draws are skipped.
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{1, 2, 3, 40, 41, 42}));
    EXPECT_EQ(NumbersOf(1), (std::vector<int>{1, 4, 17, 22, 30, 49}));
    EXPECT_EQ(NumbersOf(2), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(W().Entries[1].Label.Str(), "Sample Lotto Title Longer");
    std::string location;
    // The stored Matrix_Offset equals the one the database computes for the entry, so received
    // entries get an offset just as card entries do.
    EXPECT_EQ(W().Entries[2].Matrix_Offset, W().EntryMatrixOffset(2, location));
    EXPECT_NE(W().Entries[2].Matrix_Offset, 0);
    // The user set has one set; the draws' bonus is not copied.
    EXPECT_EQ(W().Entries[0].Numbers.Length(), 1);
    EXPECT_TRUE(protocols->Modified());
    EXPECT_EQ(views.Resets, 1);
}

// In a game numbered from 0 a drawn 0 is one of the numbers and is kept.
TEST_F(Receiving, ADrawnZeroOfAGameFromZeroIsKept)
{
    // Lowering the lowest number to 0 makes a drawn 0 a real number of the game, so it is kept in
    // the entry.
    W().Number_Sets[0].Lowest_Value = 0;
    const uint8_t drawn[] = {9, 0, 7, 6, 5, 4};
    for (int j = 0; j < 6; ++j)
        lotto.Draws[1].Numbers[0][j] = drawn[j];
    Send(DragDrop_Kind_Draws, "QOV_Mem_Map", {1});
    EXPECT_EQ(protocols->ReceiveDropData(), 1);
    ASSERT_EQ(W().Entries.Length(), 1);
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{0, 4, 5, 6, 7, 9}));
}

// A draw the game cannot have drawn (a number off the card, one number twice)
// makes no entry: "03-09-27-28-37" of a game from 5 must not become an entry
// of four numbers and a 0. The user hears which draws were left out.
TEST_F(Receiving, DrawsWithNumbersTheirSetLacksMakeNoEntryAndAreNamed)
{
    // In the game 5..40, draw 0 holds a 3 below the card, draw 1 holds 9 twice, and only draw 2 is
    // valid. Its 5 moves to the front once sorted.
    W().Number_Sets[0].Lowest_Value = 5;
    W().Number_Sets[0].Highest_Value = 40;
    const std::vector<std::vector<int>> draws = {
        {3, 9, 27, 28, 37, 40}, {9, 27, 9, 28, 37, 40}, {9, 27, 28, 37, 40, 5}};
    for (std::size_t d = 0; d < draws.size(); ++d) {
        lotto.Draws[static_cast<int32_t>(d)].Date = "0" + std::to_string(d + 1) + "/02/2021";
        for (int j = 0; j < 6; ++j)
            lotto.Draws[static_cast<int32_t>(d)].Numbers[0][j] =
                static_cast<uint8_t>(draws[d][static_cast<std::size_t>(j)]);
    }
    Send(DragDrop_Kind_Draws, "QOV_Mem_Map", {0, 2, 1});
    EXPECT_EQ(protocols->ReceiveDropData(), 1);
    ASSERT_EQ(W().Entries.Length(), 1);
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{5, 9, 27, 28, 37, 40}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Msg, QStringLiteral("Draws whose numbers cannot be drawn were not added:\r\r"
                                           "Draw 1 (01/02/2021), Main Numbers: 3 is not a number from 5 to 40.\r"
                                           "Draw 2 (02/02/2021), Main Numbers: 9 is there twice.\r"));
    EXPECT_TRUE(protocols->Modified());

    // Many such draws: ten named, the rest counted.
    pages.clear();
    // Twelve copies of the invalid draw 0 produce ten named lines and a closing line counting the
    // remaining two.
    std::vector<int32_t> many(12, 0);
    Send(DragDrop_Kind_Draws, "QOV_Mem_Map", many);
    EXPECT_EQ(protocols->ReceiveDropData(), 0);
    EXPECT_EQ(W().Entries.Length(), 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Msg.count(QStringLiteral("Draw 1 (")), 10);
    EXPECT_TRUE(pages[0].Msg.endsWith(QStringLiteral("\r... and 2 more\r"))) << pages[0].Msg.toStdString();
}

// One rejected combination of drop kind and source cell. Name becomes the test's suffix.
struct Refusal {
    const char* Name;
    int32_t Kind;
    const char* Cell;
};

class Refused_Record : public Receiving, public ::testing::WithParamInterface<Refusal> {};

// Publishes a user database in QOV_Mem_Map_Vintrel, then sends each refused combination of kind
// and cell. Each one must add nothing and leave the database unmodified.
TEST_P(Refused_Record, AddsNothing)
{
    // A user database published where a draw database is expected, and so on.
    TQOV_User_Lotto_DBase other;
    other.Number_Sets = W().Number_Sets;
    qov_platform::SharedCell cell;
    ASSERT_TRUE(cell.Open("QOV_Mem_Map_Vintrel", sizeof(void*)));
    *cell.As<const void*>() = &other;
    Send(GetParam().Kind, GetParam().Cell, {0});
    EXPECT_EQ(protocols->ReceiveDropData(), 0);
    EXPECT_EQ(W().Entries.Length(), 0);
    EXPECT_FALSE(protocols->Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Receiving, Refused_Record,
    ::testing::Values(Refusal{"DrawsFromAUserDatabase", DragDrop_Kind_Draws, "QOV_Mem_Map_Vintrel"},
                      Refusal{"EntriesFromTheDrawDatabase", DragDrop_Kind_Entries, "QOV_Mem_Map"},
                      Refusal{"EntriesFromAnUnknownCell", DragDrop_Kind_Entries, "Track_Plugin_Array"},
                      Refusal{"NullSource", DragDrop_Kind_Entries, "QOV_Mem_Map_Ambrit"},
                      Refusal{"NoName", DragDrop_Kind_Entries, nullptr},
                      Refusal{"UnknownKind", 9, "QOV_Mem_Map"}),
    [](const auto& info) { return std::string(info.param.Name); });

// In the source, entry 1 has only five numbers and entry 2 holds 60, which is off the 1..49 card.
// Index 3 is past the three entries and is skipped, so indexes 1, 0 and 2 are copied in that order
// along with their labels.
TEST_F(Receiving, EntriesAreCopiedNoFurtherThanBothSidesGo)
{
    TQOV_User_Lotto_DBase source;
    source.Number_Sets = W().Number_Sets;
    source.Entries.SetLength(3);
    const std::vector<std::vector<uint8_t>> numbers = {{3, 9, 12, 30, 41, 49}, {5, 6, 7, 8, 9}, {1, 2, 60, 4, 5, 6}};
    for (int e = 0; e < 3; ++e) {
        source.Entries[e].Numbers.SetLength(1);
        source.Entries[e].Numbers[0].SetLength(static_cast<int32_t>(numbers[static_cast<std::size_t>(e)].size()));
        std::copy(numbers[static_cast<std::size_t>(e)].begin(), numbers[static_cast<std::size_t>(e)].end(),
                  source.Entries[e].Numbers[0].begin());
        source.Entries[e].Label = "from " + std::to_string(e);
    }
    qov_platform::SharedCell cell;
    ASSERT_TRUE(cell.Open(qov_cell::QOV_Mem_Map_Orbel_UDBase, sizeof(void*)));
    *cell.As<const void*>() = &source;
    Send(DragDrop_Kind_Entries, "QOV_Mem_Map_Orbel_UDBase", {1, 3, 0, 2});
    EXPECT_EQ(protocols->ReceiveDropData(), 3);
    ASSERT_EQ(W().Entries.Length(), 3);
    // Five positions of a shorter source, nothing beyond; a number off the
    // card is not taken.
    EXPECT_EQ(NumbersOf(0), (std::vector<int>{5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(NumbersOf(1), (std::vector<int>{3, 9, 12, 30, 41, 49}));
    EXPECT_EQ(NumbersOf(2), (std::vector<int>{1, 2, 4, 5, 6, 0}));
    EXPECT_EQ(W().Entries[0].Label.Str(), "from 1");
    // Even the five-number source fills a full six-number row, and the slot it cannot fill stays
    // 0.
    EXPECT_EQ(W().Entries[0].Numbers[0].Length(), 6);
}

// The editor can read its own database from QOV_Mem_Map_UDBase. Unlike deletion, the repeated
// index 1 here is copied twice, appending three entries after the two it already had.
TEST_F(Receiving, SendingToItselfCopiesItsOwnEntries)
{
    AddEntries({{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}}, "mine");
    qov_platform::SharedCell cell;
    ASSERT_TRUE(cell.Open(qov_cell::QOV_Mem_Map_UDBase, sizeof(void*)));
    *cell.As<const void*>() = &W();
    Send(DragDrop_Kind_Entries, "QOV_Mem_Map_UDBase", {1, 0, 1});
    EXPECT_EQ(protocols->ReceiveDropData(), 3);
    ASSERT_EQ(W().Entries.Length(), 5);
    EXPECT_EQ(NumbersOf(2), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(NumbersOf(3), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(W().Entries[4].Label.Str(), "mine");
}

// A file drop loads the named file and makes it the current file. A .txt name loads nothing and
// shows no page, so the entry added afterwards is still the only one.
TEST_F(Receiving, AFileNamedByTheRecordIsLoaded)
{
    const std::string path = SaveFile("sent.qd5", {{1, 2, 3, 4, 5, 6}});
    Send(DragDrop_Kind_File, path.c_str(), {});
    protocols->ReceiveDropData();
    EXPECT_EQ(W().Entries.Length(), 1);
    EXPECT_EQ(protocols->Current_File(), path);
    // A name that cannot be used loads nothing, and asks nothing.
    AddEntries({{7, 8, 9, 10, 11, 12}});
    const std::string text = Path("notes.txt");
    WriteBytes(text, {'x'});
    Send(DragDrop_Kind_File, text.c_str(), {});
    protocols->ReceiveDropData();
    EXPECT_EQ(W().Entries.Length(), 2);
    EXPECT_TRUE(pages.empty());
}

// The handler reads Source_Name when the WM_FILE_SAVED notice is handled. That happens only after
// the editor has been destroyed, which shows the name does not live in the editor.
TEST_F(Receiving, TheSavedFileNameOutlivesTheEditor)
{
    int notices = 0;
    std::string announced;
    auto* dispatcher = new qov_platform::MessageDispatcher(&appWindow);
    dispatcher->On(WM_FILE_SAVED, [&](const qov_platform::MessageRecord&) {
        ++notices;
        announced = record->Source_Name ? record->Source_Name : "";
        return qov_platform::LResult(1);
    });

    AddEntries({{1, 2, 3, 4, 5, 6}});
    protocols->Set_Modified(true);
    saveAnswer = Path("saved.qd5");
    ASSERT_TRUE(protocols->SaveFileAs());
    // The name lives in the host's page, not in the editor.
    const char* name = record->Source_Name;
    ASSERT_NE(name, nullptr);
    // The saved name must sit inside the drag-drop page, at or past Saved_Name_Offset, and end
    // before the page ends.
    EXPECT_GE(name, static_cast<const char*>(dragDrop.Data()) + qov_userdb::Saved_Name_Offset);
    EXPECT_LT(name + saveAnswer.size(), static_cast<const char*>(dragDrop.Data()) + dragDrop.Size());
    int32_t length = 0;
    // The name is preceded by a 4-byte length, which is read with memcpy because name - 4 need not
    // be aligned.
    std::memcpy(&length, name - 4, 4);
    EXPECT_EQ(length, static_cast<int32_t>(saveAnswer.size()));

    protocols.reset(); // the editor closes before the notice is handled
    QApplication::processEvents();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(announced, saveAnswer);
}

// The first save writes the file and posts one notice. The second save finds nothing modified, so
// it writes nothing and posts nothing, and the count stays 1.
TEST_F(Receiving, SavingUnchangedAnnouncesNothing)
{
    int notices = 0;
    auto* dispatcher = new qov_platform::MessageDispatcher(&appWindow);
    dispatcher->On(WM_FILE_SAVED, [&](const qov_platform::MessageRecord&) { return ++notices, qov_platform::LResult(1); });
    AddEntries({{1, 2, 3, 4, 5, 6}});
    protocols->Set_Modified(true);
    saveAnswer = Path("saved.qd5");
    ASSERT_TRUE(protocols->SaveFileAs());
    ASSERT_TRUE(protocols->Save()); // not modified: nothing written, nothing posted
    QApplication::processEvents();
    EXPECT_EQ(notices, 1);
}

// For a 4096-byte page, a name of 2000 characters is stored and one of 2040 is refused. A null
// page is refused as well.
TEST(Saved_Name, ANameTooLongForThePageIsNotStored)
{
    std::vector<char> page(4096, 0);
    EXPECT_NE(qov_userdb::Store_Saved_File_Name(page.data(), page.size(), std::string(2000, 'a')), nullptr);
    EXPECT_EQ(qov_userdb::Store_Saved_File_Name(page.data(), page.size(), std::string(2040, 'a')), nullptr);
    EXPECT_EQ(qov_userdb::Store_Saved_File_Name(nullptr, 4096, "x"), nullptr);
}

} // namespace
