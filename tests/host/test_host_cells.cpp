// The host's cells when more than one holder has them open, as two hosts in
// one process do: the arrays in a cell belong to whoever holds it last.
#include "host/host_cells.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool openAll(QOV_Host_Cells& cells)
{
    return cells.Plugin_Array.Open(qov_cell::Track_Plugin_Array, sizeof(qov_host::Plugin_Groups)) &&
           cells.Addon_Buttons.Open(qov_cell::Track_Addon_Buttons, sizeof(qov_host::Plugin_Entry_List)) &&
           cells.DragDrop.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework));
}

} // namespace

TEST(HostCells, ACellHeldTwiceKeepsItsArraysUntilTheLastHolderReleasesIt)
{
    auto first = std::make_unique<QOV_Host_Cells>();
    QOV_Host_Cells second;
    ASSERT_TRUE(openAll(*first));
    ASSERT_TRUE(openAll(second));
    ASSERT_EQ(&first->DragDrop_Record(), &second.DragDrop_Record()) << "one cell, two handles";

    second.DragDrop_Record().Indices.SetLength(3);
    second.DragDrop_Record().Indices[2] = 7;
    second.Groups().SetLength(1);
    second.Groups()[0].Name = "Lotto";
    second.Button_List().SetLength(2);

    // The first holder goes (its regular close, then what its end frees).
    QOV_Host_Cells::Release<DragDrop_Framework>(first->DragDrop);
    QOV_Host_Cells::Release<qov_host::Plugin_Groups>(first->Plugin_Array);
    first.reset();

    ASSERT_EQ(second.DragDrop_Record().Indices.Length(), 3);
    EXPECT_EQ(second.DragDrop_Record().Indices[2], 7);
    ASSERT_EQ(second.Groups().Length(), 1);
    EXPECT_EQ(second.Groups()[0].Name.View(), "Lotto");
    EXPECT_EQ(second.Button_List().Length(), 2);

    // The last holder frees the arrays with the cells: a new opener starts empty.
    QOV_Host_Cells::Release<DragDrop_Framework>(second.DragDrop);
    QOV_Host_Cells::Release<qov_host::Plugin_Groups>(second.Plugin_Array);
    QOV_Host_Cells::Release<qov_host::Plugin_Entry_List>(second.Addon_Buttons);
    QOV_Host_Cells third;
    ASSERT_TRUE(openAll(third));
    EXPECT_EQ(third.DragDrop_Record().Indices.Length(), 0);
    EXPECT_EQ(third.Groups().Length(), 0);
    EXPECT_EQ(third.Button_List().Length(), 0);
}

// A reader that keeps its handle past the host's release (a test, or a module
// closed late): the arrays are freed when that last handle closes, so nothing
// of them is lost to the process (the sanitizers' leak check holds this) and
// the reader sees them whole until then.
TEST(HostCells, TheArraysOfACellGoWithItsLastHandleWhoeverHoldsIt)
{
    QOV_Host_Cells host;
    ASSERT_TRUE(openAll(host));
    qov_platform::SharedCell reader;
    ASSERT_TRUE(reader.Open(qov_cell::Track_DragDrop, 4));
    host.DragDrop_Record().Indices.SetLength(5);
    host.DragDrop_Record().Indices[4] = 9;

    QOV_Host_Cells::Release<DragDrop_Framework>(host.DragDrop);
    auto* record = reader.As<DragDrop_Framework>();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Indices.Length(), 5);
    EXPECT_EQ(record->Indices[4], 9);

    reader.Close();
    qov_platform::SharedCell again;
    ASSERT_TRUE(again.Open(qov_cell::Track_DragDrop, 4));
    EXPECT_EQ(again.As<DragDrop_Framework>()->Indices.Length(), 0) << "a new cell starts empty";
}
