// The rules that go with the cell names: which cells hold a user database
// and where a saved file's name is handed on.
#include "platform/qov_cells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(CellNames, OnlyTheModulesUserDatabaseCellsHoldEntries)
{
    struct Case {
        std::string_view Name;
        bool Holds;
    };
    const Case cases[] = {
        {qov_cell::QOV_Mem_Map_UDBase, true},  {qov_cell::QOV_Mem_Map_Orbel_UDBase, true},
        {qov_cell::QOV_Mem_Map_Vintrel, true}, {qov_cell::QOV_Mem_Map_WinUDBase, true},
        {qov_cell::QOV_Mem_Map_Ambrit, true},  {qov_cell::QOV_Mem_Map, false},
        {qov_cell::Track_DragDrop, false},     {qov_cell::Static_QOV_Mem_Map, false},
        {"", false},                           {"QOV_Mem_Map_UDBase2", false},
        {"qov_mem_map_udbase", false},         {std::string_view("QOV_Mem_Map_UDBase", 17), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qov_cell::Is_User_Database_Cell(c.Name), c.Holds) << c.Name;
}

TEST(CellNames, ASavedNameIsReadBackAsStoredAndNeverPastThePage)
{
    std::vector<char> page(qov_platform::kCellGranularity, 0);
    const std::string name = "/home/jane/Lotto Files/entries.qd5";
    const char* stored = qov_cell::Store_Saved_File_Name(page.data(), page.size(), name);
    ASSERT_NE(stored, nullptr);
    EXPECT_GE(stored, page.data() + qov_cell::Saved_Name_Offset) << "only the second half of the page is used";
    int32_t length = 0;
    std::memcpy(&length, stored - 4, 4);
    EXPECT_EQ(length, static_cast<int32_t>(name.size()));
    EXPECT_EQ(qov_cell::Saved_File_Name(stored), name);

    EXPECT_EQ(qov_cell::Saved_File_Name(nullptr), "");
    // A text with no end in sight is cut at one page.
    std::vector<char> unterminated(2 * qov_platform::kCellGranularity, 'a');
    EXPECT_EQ(qov_cell::Saved_File_Name(unterminated.data()).size(), qov_platform::kCellGranularity);
}

} // namespace
