/*
 * Paints a row of numbers, each in its own colour, with Separator_Colour " - " between them. The
 * total width is measured first with the cell's font, so the whole group can be centred inside the
 * cell less a 3-pixel margin on each side.
 */
#include "modules/list_frame/number_cell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

void Paint_Coloured_Numbers(QPainter* Painter, const QStyleOptionViewItem& Option,
                            const std::vector<QOV_Coloured_Number>& Numbers, const QColor& Separator_Colour)
{
    const QString separator = QStringLiteral(" - ");
    const QFontMetrics metrics(Option.font);
    const int separatorWidth = metrics.horizontalAdvance(separator);
    int width = 0;
    for (std::size_t i = 0; i < Numbers.size(); ++i)
        width += metrics.horizontalAdvance(Numbers[i].Text) + (i > 0 ? separatorWidth : 0);
    const QRect area = Option.rect.adjusted(3, 0, -3, 0);
    // Centring example: in an area 100 wide, a group 60 wide starts 20 in. A group wider than the
    // area starts at the left edge, and the clip rectangle cuts off the overflow.
    int x = area.left() + std::max(0, (area.width() - width) / 2);
    const auto draw = [&](const QString& text, const QColor& colour) {
        Painter->setPen(colour);
        const int w = metrics.horizontalAdvance(text);
        Painter->drawText(QRect(x, area.top(), w, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += w;
    };
    // save and restore keep this pen, font and clip from reaching the caller's later painting.
    Painter->save();
    Painter->setFont(Option.font);
    Painter->setClipRect(Option.rect);
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        if (i > 0)
            draw(separator, Separator_Colour);
        draw(Numbers[i].Text, Numbers[i].Colour);
    }
    Painter->restore();
}
