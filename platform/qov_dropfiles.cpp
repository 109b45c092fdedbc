/*
 * Turns desktop file drops on a registered widget into posted WM_DROPFILES message events, and
 * lets receivers read the names back. An event filter on the widget, and on a scroll area's
 * viewport, accepts only drags that carry local file URLs. On a drop it packs the encoded paths
 * into a heap DropFiles and posts an event addressed to the top-level window. Readers pass the
 * wParam, which is checked for the DropFiles magic. They then read names in the DragQueryFile
 * manner: a count query, a length query with a null buffer, or a bounded copy.
 */
#include "platform/qov_dropfiles.h"

#include "platform/qov_window.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace qov_platform {

namespace {

// Keeps only URLs that are local files with a non-empty path, encoded with QFile::encodeName into
// file-system bytes; a drag of only remote links yields an empty list.
std::vector<QByteArray> localFiles(const QMimeData* data)
{
    std::vector<QByteArray> names;
    if (!data || !data->hasUrls())
        return names;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            names.push_back(QFile::encodeName(path));
    }
    return names;
}

// Sits on the registered widget and takes only drags that carry local files,
// so the widget's own drag and drop (lists passing rows between modules) keeps
// working.
class DropFilesFilter : public QObject {
public:
    DropFilesFilter(QWidget* target) : QObject(target), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Returning false leaves drags without local files to the widget's own handling.
            if (localFiles(drag->mimeData()).empty())
                return false;
            // Accepting on enter and move is what lets the later Drop arrive; returning true keeps
            // the widget from also seeing the drag.
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<QByteArray> names = localFiles(drop->mimeData());
            if (names.empty())
                return false;
            drop->acceptProposedAction();
            // The position is relative to the watched object, which may be the viewport rather
            // than the target, so it is mapped to global coordinates from whichever widget
            // received the drop; a non-widget gives the origin.
            QWidget* at = qobject_cast<QWidget*>(watched);
            postDrop(names, at ? at->mapToGlobal(drop->position().toPoint()) : QPoint());
            return true;
        }
        default:
            return false;
        }
    }

private:
    void postDrop(const std::vector<QByteArray>& names, QPoint global)
    {
        auto* files = new DropFiles();
        for (const QByteArray& name : names)
            files->Names.Append(DynString(std::string_view(name.constData(), static_cast<std::size_t>(name.size()))));
        // Addressed to the top-level window, so a drop on a nested list reaches the window's
        // handler.
        QWidget* window = target_->window();
        MessageEvent* event = NewMessageEvent();
        event->Drop = files; // freed with the message
        event->Record.Window = HandleOf(window);
        event->Record.Message = WM_DROPFILES;
        // wParam carries the same DropFiles address, which readers check through dropOf.
        event->Record.wParam = reinterpret_cast<WParam>(files);
        event->Record.lParam = 0;
        // Steady-clock milliseconds truncated to 32 bits, so the value wraps about every 49.7 days
        // and only differences between messages are meaningful.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        event->Record.Time =
            static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        // Screen coordinates of the drop point.
        event->Record.X = global.x();
        event->Record.Y = global.y();
        PostMessageEvent(event);
    }

    QWidget* target_;
};

// A null handle, or one whose first field lacks the magic, counts as no drop, so every reader
// returns 0 or nothing for it.
const DropFiles* dropOf(WParam drop)
{
    const auto* files = reinterpret_cast<const DropFiles*>(drop);
    if (!files || files->Magic != DropFiles::kMagic)
        return nullptr;
    return files;
}

} // namespace

void AcceptDroppedFiles(QWidget* target)
{
    static constexpr const char* kRegistered = "qov_accepts_dropped_files";
    if (!target || target->property(kRegistered).toBool())
        return; // a second filter would post every drop twice
    // The flag lives on the widget itself, so registering the same widget again from anywhere does
    // nothing.
    target->setProperty(kRegistered, true);
    // One filter, parented to the target so it goes with the target, serves both the widget and
    // its viewport.
    auto* filter = new DropFilesFilter(target);
    target->setAcceptDrops(true);
    target->installEventFilter(filter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        // A scroll area's drops arrive at its viewport.
        area->viewport()->setAcceptDrops(true);
        area->viewport()->installEventFilter(filter);
    }
}

uint32_t DragQueryFile(WParam drop, uint32_t index, char* buffer, uint32_t size)
{
    const DropFiles* files = dropOf(drop);
    if (!files)
        return 0;
    const auto count = static_cast<uint32_t>(files->Names.Length());
    // The count query is checked before the index bound, since kDropCountQuery is larger than any
    // real index.
    if (index == kDropCountQuery)
        return count;
    if (index >= count)
        return 0;
    const std::string_view name = files->Names[static_cast<int32_t>(index)].View();
    if (!buffer)
        return static_cast<uint32_t>(name.size());
    // A zero-sized buffer has no room even for the terminator, so nothing is written.
    if (size == 0)
        return 0;
    // For example, a 300-byte name copied into a 256-byte buffer gives 255 bytes and a zero, and
    // the call returns 255.
    const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<uint32_t>(copied);
}

uint32_t DroppedFileCount(WParam drop)
{
    return DragQueryFile(drop, kDropCountQuery, nullptr, 0);
}

std::optional<std::string> DroppedFileName(WParam drop, uint32_t index)
{
    if (index >= DroppedFileCount(drop))
        return std::nullopt;
    // The length is asked for first, so a name over kMaxDroppedName gives nullopt rather than a
    // truncated copy.
    if (DragQueryFile(drop, index, nullptr, 0) > kMaxDroppedName)
        return std::nullopt;
    // kMaxDroppedName + 1 bytes hold the longest accepted name and its zero, so the copy below is
    // never cut short.
    char buffer[kMaxDroppedName + 1];
    const uint32_t length = DragQueryFile(drop, index, buffer, sizeof buffer);
    return std::string(buffer, length);
}

} // namespace qov_platform
