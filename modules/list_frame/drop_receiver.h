// The receiving half of the module protocol, once for every receiver: the
// drag filter of the drop targets, the rule for which drags they take, and
// the source a drop or a "Send To" names in Track_DragDrop, opened for the
// length of one receive. What a receiver then makes of the rows is its own.
#pragma once

#include "framework/lotto.h"
#include "framework/user_dbase.h"
#include "host/shared/qov_plugin_records.h"
#include "platform/qov_cells.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QEvent;

namespace qov_receive {

// Source_Name is the sender's text and may lack its zero: every read is
// bounded, cell names by the longest a cell has, file names by a path's.
inline constexpr std::size_t kCellNameLimit = 256;
inline constexpr std::size_t kFileNameLimit = 4096;

inline constexpr int32_t kSourceKinds[] = {DragDrop_Kind_Draws, DragDrop_Kind_Entries};

// Whether a drag described by Record may be dropped on a window of the module
// whose main window is Own: its kind is one of Kinds and it did not start in
// that module. A null record takes nothing.
bool Accepts_Drag(const DragDrop_Framework* Record, std::span<const int32_t> Kinds, WindowHandle Own);

enum class Drag_Step {
    Not_Ours, // no drag event, or a drag that is not the suite's: left alone
    Refused,  // the suite's drag, ignored
    Over,     // accepted as a copy while it passes
    Dropped,  // accepted and released: the owner receives now
};

// DragEnter, DragMove or Drop.
bool Is_Drag_Event(const QEvent* Event);

// The drag filter of every drop target. Accepts is asked only for the suite's
// own drags (the drag object carries the list frame's format).
Drag_Step Filter_Drag(QEvent* Event, const std::function<bool()>& Accepts);

// The file a kind-3 record names; empty for other kinds or no name.
std::string Dropped_File_Name(const DragDrop_Framework& Record);

// The cell name of Record, bounded; empty for no name.
std::string Source_Cell_Name(const DragDrop_Framework& Record);

// The draws or entries a kind-1 or kind-2 record names, with the cell that
// publishes them held open while this object lives.
class Drop_Source {
public:
    enum class State {
        Refused,     // not one of the kinds asked for, or a cell that cannot hold such a source
        Cell_Failed, // the cell could not be opened ("Error Creating Memmory Map File...")
        Empty,       // the cell holds no object: its sender has closed, or there never was one
        Ready,
    };

    // Draws are taken only from the host's draw-database cell and entries only
    // from a module's user-database cell: any other cell holds another object.
    explicit Drop_Source(const DragDrop_Framework& Record, std::span<const int32_t> Kinds = kSourceKinds);
    Drop_Source(const Drop_Source&) = delete;
    Drop_Source& operator=(const Drop_Source&) = delete;

    State Status() const { return state_; }
    bool Ready() const { return state_ == State::Ready; }
    int32_t Kind() const { return kind_; }
    // Kind 1, ready: the draw database; null otherwise.
    const TQOV_Lotto_DBase* Draws() const;
    // Kind 2, ready: the user database; null otherwise.
    const TQOV_User_Lotto_DBase* Entries() const;
    // The record's indexes that name a row of the source (a draw or an
    // entry), in the sender's order; the others are dropped. Taken at opening,
    // so a source that is the receiver's own database may grow meanwhile.
    const std::vector<int32_t>& Rows() const { return rows_; }
    // The record's indexes as they were, for receivers that check them later.
    const std::vector<int32_t>& Indices() const { return indices_; }

    // Releases the cell before the end of the receive.
    void Close();

private:
    qov_platform::SharedCell cell_;
    State state_ = State::Refused;
    int32_t kind_ = 0;
    const void* object_ = nullptr;
    std::vector<int32_t> indices_;
    std::vector<int32_t> rows_;
};

// The plain message shown when a source cell cannot be opened.
inline constexpr char kCellErrorText[] = "Error Creating Memmory Map File...";

} // namespace qov_receive
