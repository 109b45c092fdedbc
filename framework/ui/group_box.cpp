/*
 * Caches a group box's frame in a pixmap at the device pixel ratio and paints only copies of it.
 * paintEvent redraws the cache when it is empty, or when the ratio, enabled state, title, flatness
 * or alignment it was drawn for has changed. changeEvent and resizeEvent empty the cache for the
 * changes it does not record itself.
 */
#include "framework/ui/group_box.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace qov_ui {

Group_Box::Group_Box(QWidget* Parent) : QGroupBox(Parent) {}

Group_Box::Group_Box(const QString& Title, QWidget* Parent) : QGroupBox(Title, Parent) {}

void Group_Box::paintEvent(QPaintEvent* Event)
{
    // A checkable box changes its look with the mouse and focus: drawn each time.
    if (isCheckable()) {
        QGroupBox::paintEvent(Event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (frame_.isNull() || frame_.devicePixelRatio() != ratio || enabled_ != isEnabled() || title_ != title() ||
        flat_ != isFlat() || alignment_ != alignment()) {
        // Sized in device pixels so the copy stays sharp on scaled screens.
        frame_ = QPixmap(size() * ratio);
        frame_.setDevicePixelRatio(ratio);
        frame_.fill(Qt::transparent);
        QStylePainter painter(&frame_, this);
        // As a painter on the box itself starts.
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setBrush(palette().brush(backgroundRole()));
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        enabled_ = isEnabled();
        title_ = title();
        flat_ = isFlat();
        alignment_ = alignment();
    }
    QPainter painter(this);
    // Only the region asked for is copied, although the cache covers the whole box.
    painter.setClipRegion(Event->region());
    painter.drawPixmap(0, 0, frame_);
}

void Group_Box::changeEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ActivationChange:
        frame_ = QPixmap();
        break;
    default:
        break;
    }
    QGroupBox::changeEvent(Event);
}

void Group_Box::resizeEvent(QResizeEvent* Event)
{
    frame_ = QPixmap();
    QGroupBox::resizeEvent(Event);
}

} // namespace qov_ui
