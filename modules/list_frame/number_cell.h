// A list cell that shows a combination's numbers joined by " - ", each number
// in a colour of its own (hits, marks), centred in the cell.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

class QPainter;
class QStyleOptionViewItem;

struct QOV_Coloured_Number {
    QString Text;
    QColor Colour;
};

// Paints over the cell's background, which the caller has drawn; the
// separators take Separator_Colour.
void Paint_Coloured_Numbers(QPainter* Painter, const QStyleOptionViewItem& Option,
                            const std::vector<QOV_Coloured_Number>& Numbers, const QColor& Separator_Colour);
