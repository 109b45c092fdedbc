/*
 * A right-aligned line edit that holds a whole number between two limits. Typed text is not
 * checked as it is entered: Value parses it with Text_To_Integer and clamps it, while Set_Value
 * clamps before writing. The Up and Down keys step the clamped value by one.
 */
#include "modules/statistics/spin_edit.h"

#include "modules/statistics/search_values.h"

#include <QKeyEvent>

#include <algorithm>

TQOV_Spin_Edit::TQOV_Spin_Edit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int32_t TQOV_Spin_Edit::clamp(int64_t value) const
{
    // Limits of 0 and 0 mean no limits, so only the 32-bit range applies.
    if (min_ == 0 && max_ == 0)
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    // A maximum below the minimum counts as the minimum: limits of 10 and 5 hold every value at
    // 10.
    return static_cast<int32_t>(std::clamp<int64_t>(value, min_, std::max(min_, max_)));
}

void TQOV_Spin_Edit::Set_Limits(int32_t Min, int32_t Max)
{
    min_ = Min;
    max_ = Max;
}

int32_t TQOV_Spin_Edit::Value() const
{
    int32_t v = 0;
    if (!qov_statistics::Text_To_Integer(text().toStdString(), v))
        return min_;
    return clamp(v);
}

void TQOV_Spin_Edit::Set_Value(int32_t Value)
{
    setText(QString::number(clamp(Value)));
}

void TQOV_Spin_Edit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // The step is made in 64 bits and kept in 32-bit range, then Set_Value clamps it, so Up at
        // the maximum leaves the value unchanged.
        Set_Value(static_cast<int32_t>(std::clamp<int64_t>(
            static_cast<int64_t>(Value()) + (event->key() == Qt::Key_Up ? 1 : -1), INT32_MIN, INT32_MAX)));
        return;
    }
    QLineEdit::keyPressEvent(event);
}
