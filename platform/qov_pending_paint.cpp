/*
 * Drains parts of the window thread's event queue: either only posted layout and update requests,
 * or everything but user input.
 */
#include "platform/qov_pending_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace qov_platform {

void Paint_Pending()
{
    // With no application object there is no queue to drain.
    if (!QCoreApplication::instance())
        return;
    // Layouts first: an update request paints what they placed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void Process_Events_But_Input()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace qov_platform
