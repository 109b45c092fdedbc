// Whole numbers as the add-on's windows show them: digits in groups of three
// with the user's thousands separator, at least one digit.
#pragma once

#include "combination_count.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace qov_statistics {

inline QString Grouped_Count(qov_finder::Count128 Value)
{
    return QString::fromStdString(qov_finder::FormatCount(Value, QLocale().groupSeparator().toStdString()));
}

inline QString Grouped_Number(int64_t Value)
{
    if (Value < 0)
        return QStringLiteral("-") + Grouped_Count(static_cast<qov_finder::Count128>(-(Value + 1)) + 1);
    return Grouped_Count(static_cast<qov_finder::Count128>(Value));
}

} // namespace qov_statistics
