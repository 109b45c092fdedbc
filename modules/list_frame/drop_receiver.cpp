/*
 * Decides which drags a drop target takes, and opens the source that a drop names. Filter_Drag
 * checks the event type and the suite's MIME format before it asks the caller's Accepts callback.
 * Drop_Source opens the named cell, reads the object address stored there and keeps the indexes
 * that fall inside that source's rows. Draws and Entries hand out the object only while the source
 * is Ready and of their kind. Close turns Ready into Empty.
 */
#include "modules/list_frame/drop_receiver.h"

#include "modules/list_frame/list_frame.h"

#include <QDropEvent>
#include <QMimeData>

#include <algorithm>
#include <cstring>

namespace qov_receive {

namespace {

std::string bounded(const char* Text, std::size_t Limit)
{
    // strnlen stops at Limit, so a name without its terminating zero is cut at Limit characters
    // instead of read past. A null pointer gives an empty string.
    return Text ? std::string(Text, strnlen(Text, Limit)) : std::string();
}

bool hasKind(std::span<const int32_t> Kinds, int32_t Kind)
{
    return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

} // namespace

bool Accepts_Drag(const DragDrop_Framework* Record, std::span<const int32_t> Kinds, WindowHandle Own)
{
    // A drag whose source window is this module's own main window is refused, so a list is never
    // dropped back on the module it came from.
    return Record && hasKind(Kinds, Record->Kind) && Record->Source_Window != Own;
}

bool Is_Drag_Event(const QEvent* Event)
{
    const QEvent::Type type = Event ? Event->type() : QEvent::None;
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

Drag_Step Filter_Drag(QEvent* Event, const std::function<bool()>& Accepts)
{
    if (!Is_Drag_Event(Event))
        return Drag_Step::Not_Ours;
    const QEvent::Type type = Event->type();
    // The cast holds because Is_Drag_Event lets through only DragEnter, DragMove and Drop, and all
    // three events derive from QDropEvent.
    auto* drop = static_cast<QDropEvent*>(Event);
    // Files from the desktop go their own way (WM_DROPFILES); only the suite's
    // drags are read here, and they carry nothing but their format.
    if (!drop->mimeData() || !drop->mimeData()->hasFormat(QString::fromLatin1(qov_list::DragDrop_Mime_Type)))
        return Drag_Step::Not_Ours;
    // An empty callback counts as a refusal, the same as one that returns false.
    if (!Accepts || !Accepts()) {
        drop->ignore();
        return Drag_Step::Refused;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return type == QEvent::Drop ? Drag_Step::Dropped : Drag_Step::Over;
}

std::string Dropped_File_Name(const DragDrop_Framework& Record)
{
    return Record.Kind == DragDrop_Kind_File ? bounded(Record.Source_Name, kFileNameLimit) : std::string();
}

std::string Source_Cell_Name(const DragDrop_Framework& Record)
{
    return bounded(Record.Source_Name, kCellNameLimit);
}

Drop_Source::Drop_Source(const DragDrop_Framework& Record, std::span<const int32_t> Kinds) : kind_(Record.Kind)
{
    // Any other kind, or a kind missing from Kinds, leaves the state Refused and opens nothing.
    if ((kind_ != DragDrop_Kind_Draws && kind_ != DragDrop_Kind_Entries) || !hasKind(Kinds, kind_))
        return;
    const std::string name = Source_Cell_Name(Record);
    // A draws record must name the host's draw-database cell, and an entries record a
    // user-database cell. Any other name also stays Refused.
    if (kind_ == DragDrop_Kind_Draws ? name != qov_cell::QOV_Mem_Map : !qov_cell::Is_User_Database_Cell(name))
        return;
    // The cell holds the object's address: a pointer's worth.
    if (!cell_.Open(name, sizeof(void*))) {
        state_ = State::Cell_Failed;
        return;
    }
    const void* const* slot = cell_.As<const void*>();
    object_ = slot ? *slot : nullptr;
    // A zero address means the publisher has left the cell empty.
    if (!object_) {
        state_ = State::Empty;
        return;
    }
    // The state is set to Ready before the length is read, because Draws and Entries return null
    // in any other state.
    state_ = State::Ready;
    indices_.assign(Record.Indices.begin(), Record.Indices.end());
    const int32_t available = kind_ == DragDrop_Kind_Draws ? Draws()->Draws.Length() : Entries()->Entries.Length();
    // Only indexes inside the source survive, in order: with 5 rows available, indexes 3, -1, 9
    // and 4 give rows 3 and 4.
    for (int32_t x : indices_)
        if (x >= 0 && x < available)
            rows_.push_back(x);
}

const TQOV_Lotto_DBase* Drop_Source::Draws() const
{
    return state_ == State::Ready && kind_ == DragDrop_Kind_Draws ? static_cast<const TQOV_Lotto_DBase*>(object_)
                                                                  : nullptr;
}

const TQOV_User_Lotto_DBase* Drop_Source::Entries() const
{
    return state_ == State::Ready && kind_ == DragDrop_Kind_Entries
               ? static_cast<const TQOV_User_Lotto_DBase*>(object_)
               : nullptr;
}

void Drop_Source::Close()
{
    cell_.Close();
    object_ = nullptr;
    // Refused, Cell_Failed and Empty are kept as they are. Only Ready becomes Empty, so Draws and
    // Entries return null after closing.
    if (state_ == State::Ready)
        state_ = State::Empty;
}

} // namespace qov_receive
