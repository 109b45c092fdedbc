/*
 * Sizes a list's first column as the row count's number of digits times the widest digit's advance
 * plus the cell margin, never below the minimum; the digit width is measured on the first call
 * only, and no resize happens while the digit count stays the same.
 */
#include "modules/userdb/column_fit.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace qov_userdb {

void Sequence_Column_Fit::Fit(QHeaderView* Header, const QFontMetrics& Cells, int Rows)
{
    if (!Header)
        return;
    if (digitWidth_ == 0) {
        for (char c = '0'; c <= '9'; ++c)
            digitWidth_ = std::max(digitWidth_, Cells.horizontalAdvance(QLatin1Char(c)));
    }
    // For Rows 1234 the loop goes 1234, 123, 12, 1, which gives 4 digits; up to 9 rows give 1.
    int digits = 1;
    for (int n = Rows; n >= 10; n /= 10)
        ++digits;
    if (digits == fitted_)
        return;
    fitted_ = digits;
    Header->resizeSection(0, std::max(minimum_, digitWidth_ * digits + Number_Cell_Margin));
}

} // namespace qov_userdb
