#include "modules/userdb/column_fit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace qov_userdb {

void Sequence_Column_Fit::Fit(QTableView* View, int Rows)
{
    if (!View)
        return;
    if (digitWidth_ == 0) {
        const QFontMetrics metrics = View->fontMetrics();
        for (char c = '0'; c <= '9'; ++c)
            digitWidth_ = std::max(digitWidth_, metrics.horizontalAdvance(QLatin1Char(c)));
    }
    int digits = 1;
    for (int n = Rows; n >= 10; n /= 10)
        ++digits;
    if (digits == fitted_)
        return;
    fitted_ = digits;
    View->horizontalHeader()->resizeSection(0, std::max(minimum_, digitWidth_ * digits + Number_Cell_Margin));
}

} // namespace qov_userdb
