// The receiving half of the module protocol that every receiver shares: which
// drags its drop targets take, and the source a record names.
#include "modules/list_frame/drop_receiver.h"
#include "modules/list_frame/list_frame.h"
#include "platform/qov_cells.h"
#include "platform/qov_window.h"
#include "tests/support/lotto_fixtures.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qov_receive::Drag_Step;
using qov_receive::Drop_Source;
using State = qov_receive::Drop_Source::State;

namespace {

// A record in the host's page, sources published in their cells as the
// senders publish them.
class Receiving : public ::testing::Test {
protected:
    // Opens the drag record's cell at the size of one DragDrop_Framework and views it as record_.
    // It builds a draw database of three draws and an entries database of two entries, and
    // publishes a pointer to each in its own one-pointer cell. Every ASSERT here ends SetUp early,
    // and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dragDrop_.Open(qov_cell::Track_DragDrop, sizeof(DragDrop_Framework)));
        // record_ points into the cell's memory rather than owning an object, so TearDown destroys
        // it in place before the cell is closed.
        record_ = dragDrop_.As<DragDrop_Framework>();
        qov_test::MakeBuilderDatabase(lotto_);
        lotto_.Title = "Lotto 6/49";
        // Three draws means only rows 0 to 2 exist, so of the indices {1, -1, 2, 7, 0} that the
        // cases send, only 1, 2 and 0 are real draws.
        lotto_.Draws.SetLength(3);
        entries_.Number_Sets = lotto_.User_Number_Sets;
        // Two entries means only rows 0 and 1 exist, so the same index list narrows to {1, 0} for
        // entries.
        entries_.Entries.SetLength(2);
        // Each source cell is sized to hold exactly one pointer, and the receiver reads the
        // object's address from it.
        ASSERT_TRUE(draws_.Open(qov_cell::QOV_Mem_Map, sizeof(void*)));
        *draws_.As<const TQOV_Lotto_DBase*>() = &lotto_;
        ASSERT_TRUE(editor_.Open(qov_cell::QOV_Mem_Map_UDBase, sizeof(void*)));
        *editor_.As<const TQOV_User_Lotto_DBase*>() = &entries_;
        // The cell of a sender that has closed: open, but holding no object.
        ASSERT_TRUE(closed_.Open(qov_cell::QOV_Mem_Map_Vintrel, sizeof(void*)));
    }

    // The pointers in the cells are cleared first, so no cell still holds the addresses of lotto_
    // and entries_ once the fixture's members are destroyed.
    void TearDown() override
    {
        *draws_.As<const TQOV_Lotto_DBase*>() = nullptr;
        *editor_.As<const TQOV_User_Lotto_DBase*>() = nullptr;
        // The record lives in the cell's memory, so its destructor has to run before Close
        // releases that memory.
        record_->~DragDrop_Framework();
        dragDrop_.Close();
    }

    // Overwrites every field a receiver reads: the kind, the source cell's name and the index
    // list. The DynArray is resized to the vector's length before the copy, so an index list left
    // over from an earlier case never survives.
    void fill(int32_t Kind, const char* Name, std::vector<int32_t> Indices)
    {
        record_->Kind = Kind;
        record_->Source_Name = Name;
        record_->Indices.SetLength(static_cast<int32_t>(Indices.size()));
        for (std::size_t i = 0; i < Indices.size(); ++i)
            record_->Indices[static_cast<int32_t>(i)] = Indices[i];
    }

    qov_platform::SharedCell dragDrop_, draws_, editor_, closed_;
    DragDrop_Framework* record_ = nullptr;
    TQOV_Lotto lotto_;
    TQOV_User_Lotto_DBase entries_;
};

} // namespace

// A source is Ready only when three things hold: the kind is one the receiver takes, the name is
// exactly the cell for that kind (draws in QOV_Mem_Map, entries in QOV_Mem_Map_UDBase), and the
// cell holds an object. A right name whose cell holds nothing gives Empty rather than Refused.
TEST_F(Receiving, TheSourceIsOpenedOnlyForItsOwnKindOfCell)
{
    // A cell name as long as the bound, its zero missing: no cell is read
    // past the bound, so this names no cell at all.
    std::string unterminated(qov_receive::kCellNameLimit + 64, 'x');
    // The string starts with a real cell name, so only the missing terminator within the bound can
    // make it fail.
    unterminated.replace(0, qov_cell::QOV_Mem_Map_UDBase.size(), qov_cell::QOV_Mem_Map_UDBase);
    // The real name followed by spaces out to the bound: a name that merely begins with a valid
    // cell name must not match.
    std::string padded(qov_cell::QOV_Mem_Map_UDBase);
    padded += std::string(qov_receive::kCellNameLimit, ' ');

    struct Case {
        const char* name;
        int32_t kind;
        const char* cell;
        std::vector<int32_t> kinds; // the receiver's
        State state;
        std::vector<int32_t> rows;
    };
    const std::vector<int32_t> both = {DragDrop_Kind_Draws, DragDrop_Kind_Entries};
    const std::vector<int32_t> entriesOnly = {DragDrop_Kind_Entries};
    // A wrong kind, a wrong cell, a malformed name or a receiver that does not take the kind each
    // give Refused. Vintrel is opened empty in SetUp and Ambrit is never opened, and both give
    // Empty.
    const Case cases[] = {
        {"draws from the draw database", DragDrop_Kind_Draws, "QOV_Mem_Map", both, State::Ready, {2, 0}},
        {"entries from the editor", DragDrop_Kind_Entries, "QOV_Mem_Map_UDBase", both, State::Ready, {1, 0}},
        {"draws said to be in a user database", DragDrop_Kind_Draws, "QOV_Mem_Map_UDBase", both, State::Refused, {}},
        {"entries said to be in the draw database", DragDrop_Kind_Entries, "QOV_Mem_Map", both, State::Refused, {}},
        {"entries in a cell of the host's", DragDrop_Kind_Entries, "Track_DragDrop", both, State::Refused, {}},
        {"a name without its zero", DragDrop_Kind_Entries, unterminated.c_str(), both, State::Refused, {}},
        {"a name with more after it", DragDrop_Kind_Entries, padded.c_str(), both, State::Refused, {}},
        {"no name", DragDrop_Kind_Entries, nullptr, both, State::Refused, {}},
        {"a file", DragDrop_Kind_File, "QOV_Mem_Map_UDBase", both, State::Refused, {}},
        {"an unknown kind", 7, "QOV_Mem_Map_UDBase", both, State::Refused, {}},
        {"no kind", 0, "QOV_Mem_Map", both, State::Refused, {}},
        {"draws for a receiver of entries", DragDrop_Kind_Draws, "QOV_Mem_Map", entriesOnly, State::Refused, {}},
        {"a sender that has closed", DragDrop_Kind_Entries, "QOV_Mem_Map_Vintrel", both, State::Empty, {}},
        {"a sender that was never open", DragDrop_Kind_Entries, "QOV_Mem_Map_Ambrit", both, State::Empty, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The indices include a negative one (-1) and one past both databases (7), so the
        // filtering in Rows() is exercised.
        fill(c.kind, c.cell, {1, -1, 2, 7, 0});
        Drop_Source source(*record_, c.kinds);
        EXPECT_EQ(source.Status(), c.state);
        EXPECT_EQ(source.Ready(), c.state == State::Ready);
        // A source that is not Ready must expose no database and no rows, whatever the record
        // holds.
        if (c.state != State::Ready) {
            EXPECT_EQ(source.Draws(), nullptr);
            EXPECT_EQ(source.Entries(), nullptr);
            EXPECT_TRUE(source.Rows().empty());
            continue;
        }
        // Only indexes of rows the source holds, in the sender's order.
        EXPECT_EQ(source.Indices(), (std::vector<int32_t>{1, -1, 2, 7, 0}));
        const bool draws = c.kind == DragDrop_Kind_Draws;
        EXPECT_EQ(source.Draws(), draws ? &lotto_ : nullptr);
        EXPECT_EQ(source.Entries(), draws ? nullptr : &entries_);
        // Rows() keeps the sender's order but drops any index outside the database. With three
        // draws, {1, -1, 2, 7, 0} becomes {1, 2, 0}; with two entries, 2 goes as well and it
        // becomes {1, 0}.
        EXPECT_EQ(source.Rows(), draws ? (std::vector<int32_t>{1, 2, 0}) : (std::vector<int32_t>{1, 0}));
        // Closing a source that was Ready returns it to Empty and drops both database pointers.
        source.Close();
        EXPECT_EQ(source.Status(), State::Empty);
        EXPECT_EQ(source.Draws(), nullptr);
        EXPECT_EQ(source.Entries(), nullptr);
    }
}

// Dropped_File_Name returns text only for a File record. It never reads past kFileNameLimit, and
// it returns an empty string for a null name or any other kind.
TEST_F(Receiving, FileNamesAreReadUpToTheirBoundAndOnlyForFiles)
{
    // The name is 100 characters over the bound, so the expected result is its first
    // kFileNameLimit characters.
    const std::string longName(qov_receive::kFileNameLimit + 100, 'a');
    struct Case {
        const char* name;
        int32_t kind;
        const char* text;
        std::string file;
    };
    const Case cases[] = {
        {"a file", DragDrop_Kind_File, "/home/player/tickets.qd5", "/home/player/tickets.qd5"},
        {"a name without its zero", DragDrop_Kind_File, longName.c_str(), longName.substr(0, qov_receive::kFileNameLimit)},
        {"no name", DragDrop_Kind_File, nullptr, ""},
        {"entries", DragDrop_Kind_Entries, "/home/player/tickets.qd5", ""},
        {"draws", DragDrop_Kind_Draws, "QOV_Mem_Map", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.kind, c.text, {});
        EXPECT_EQ(qov_receive::Dropped_File_Name(*record_), c.file);
    }
}

// A drag is taken only when its kind is in the receiver's list and its source window is not the
// receiver's own window. A null record is always refused.
TEST_F(Receiving, DragsAreTakenByKindFromOtherModulesOnly)
{
    // Two real widgets give two distinct window handles, one standing for this module and one for
    // another.
    QWidget own, other;
    const WindowHandle mine = qov_platform::HandleOf(&own);
    const std::vector<int32_t> entries = {DragDrop_Kind_Entries};
    const std::vector<int32_t> all = {DragDrop_Kind_Draws, DragDrop_Kind_Entries, DragDrop_Kind_File};
    struct Case {
        const char* name;
        int32_t kind;
        const QWidget* from;
        const std::vector<int32_t>* kinds;
        bool taken;
    };
    const Case cases[] = {
        {"entries from another module", DragDrop_Kind_Entries, &other, &entries, true},
        {"draws where only entries are taken", DragDrop_Kind_Draws, &other, &entries, false},
        {"a file where all kinds are taken", DragDrop_Kind_File, &other, &all, true},
        {"entries from this module's own window", DragDrop_Kind_Entries, &own, &all, false},
        {"an unknown kind", 9, &other, &all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record_->Kind = c.kind;
        record_->Source_Window = qov_platform::HandleOf(c.from);
        EXPECT_EQ(qov_receive::Accepts_Drag(record_, *c.kinds, mine), c.taken);
    }
    EXPECT_FALSE(qov_receive::Accepts_Drag(nullptr, all, mine)) << "no record";
}

// Filter_Drag handles only events whose MIME data carries the suite's type. For those it asks the
// callback once per event and marks the event accepted or not. Any other drag, and any non-drag
// event, gives Not_Ours without the callback being called, so asked stays 0.
TEST_F(Receiving, TheDragFilterReadsOnlyTheSuitesDrags)
{
    QMimeData ours, files;
    ours.setData(QString::fromLatin1(qov_list::DragDrop_Mime_Type), QByteArray());
    files.setData(QStringLiteral("text/uri-list"), QByteArray("file:///tmp/a.qd5"));
    struct Case {
        const char* name;
        QMimeData* data;
        bool accepts;
        Drag_Step enter, drop;
        int asked;
    };
    const Case cases[] = {
        {"taken", &ours, true, Drag_Step::Over, Drag_Step::Dropped, 2},
        {"refused", &ours, false, Drag_Step::Refused, Drag_Step::Refused, 2},
        {"files from the desktop", &files, true, Drag_Step::Not_Ours, Drag_Step::Not_Ours, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        auto accepts = [&] {
            ++asked;
            return c.accepts;
        };
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton, Qt::NoModifier);
        // Each event starts unaccepted, so any accepted state checked afterwards was set by the
        // filter.
        enter.setAccepted(false);
        EXPECT_EQ(qov_receive::Filter_Drag(&enter, accepts), c.enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        EXPECT_EQ(qov_receive::Filter_Drag(&drop, accepts), c.drop);
        // 2 means the callback was asked once for the enter event and once for the drop event.
        EXPECT_EQ(asked, c.asked);
        const bool taken = c.enter == Drag_Step::Over;
        EXPECT_EQ(enter.isAccepted(), taken);
        EXPECT_EQ(drop.isAccepted(), taken);
        if (taken) {
            // An accepted drop has its action set to copy even though move was offered.
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "entries are copied, never moved";
        }
    }
    // A mouse move is not a drag event, so it is never the filter's even when the callback would
    // accept. Is_Drag_Event is false on null.
    QEvent other(QEvent::MouseMove);
    EXPECT_EQ(qov_receive::Filter_Drag(&other, [] { return true; }), Drag_Step::Not_Ours);
    EXPECT_FALSE(qov_receive::Is_Drag_Event(&other));
    EXPECT_FALSE(qov_receive::Is_Drag_Event(nullptr));
}
