/*
 * Formats numbers for display: every grouped text ends in Grouped_Digits, which puts the locale's
 * group separator string before every third digit from the right. Grouped_Number, Money_Text,
 * Megabytes_Text and File_Size_Text first bring their value to an unsigned magnitude and then add
 * the sign, decimals or unit around the grouped digits. The width helpers measure texts with the
 * view's or header's own font and style, so columns fit whatever font is in use.
 */
#include "framework/ui/number_text.h"

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "framework/set_numbers.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qov_text {

namespace {

uint64_t magnitudeOf(int64_t value)
{
    // Negating in unsigned arithmetic keeps the most negative int64_t exact: its magnitude,
    // 9223372036854775808, has no int64_t value.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

QString grouped(uint64_t value, const QLocale& locale)
{
    return Grouped_Digits(QString::number(value), locale);
}

} // namespace

QString Grouped_Digits(QStringView Digits, const QLocale& Locale)
{
    if (Digits.isEmpty())
        return QString();
    // Any character that is not a decimal digit, a sign included, returns the text unchanged.
    for (QChar c : Digits)
        if (c < u'0' || c > u'9')
            return Digits.toString();
    const QString separator = Locale.groupSeparator();
    const qsizetype n = Digits.size();
    QString out;
    out.reserve(n + (n / 3) * separator.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before digit i when the count of digits from i onward is a multiple of
        // three: for "1234567", n is 7, so separators go before i = 1 and i = 4, giving
        // "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += Digits[i];
    }
    return out;
}

QString Grouped_Number(int64_t Value, const QLocale& Locale)
{
    const QString digits = grouped(magnitudeOf(Value), Locale);
    return Value < 0 ? Locale.negativeSign() + digits : digits;
}

QString Money_Text(double Value, const QLocale& Locale)
{
    // Beyond the cents a 64-bit count can hold the sum is meaningless anyway.
    const double cents = std::round(Value * 100.0);
    const double limit = static_cast<double>(std::numeric_limits<int64_t>::max());
    // NaN and infinities become zero; values at or beyond the int64_t range clamp to its maximum,
    // or to the negated maximum on the negative side.
    const int64_t whole = !std::isfinite(cents) ? 0 : cents >= limit ? std::numeric_limits<int64_t>::max()
                                                   : cents <= -limit ? -std::numeric_limits<int64_t>::max()
                                                                     : static_cast<int64_t>(cents);
    const uint64_t magnitude = magnitudeOf(whole);
    // For 1234.5 the count is 123450 cents: grouped whole part "1,234", the decimal point, then
    // the remainder padded to two digits, "50".
    QString text = grouped(magnitude / 100, Locale) + Locale.decimalPoint() +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return whole < 0 ? Locale.negativeSign() + text : text;
}

QString Megabytes_Text(uint64_t Bytes, const QLocale& Locale)
{
    // The low 20 bits are the part of a started megabyte, and any of them set adds one: 1 MiB plus
    // one byte shows as 2 MB.
    const uint64_t mb = (Bytes >> 20) + ((Bytes & ((uint64_t{1} << 20) - 1)) != 0 ? 1 : 0);
    return Grouped_Number(static_cast<int64_t>(mb), Locale) + QStringLiteral(" MB");
}

QString File_Size_Text(int64_t Bytes, const QLocale& Locale)
{
    QString text = Grouped_Number(Bytes, Locale) + QStringLiteral(" Bytes");
    // Integer halves round away from zero, as the shown whole numbers do.
    const uint64_t b = Bytes < 0 ? 0 : static_cast<uint64_t>(Bytes);
    // A negative size counts as zero here, so it shows in bytes alone, with no unit in brackets.
    if (b < 1000)
        return text;
    if (b < 1000000)
        return text + QStringLiteral(" (") + grouped((b + 500) / 1000, Locale) + QStringLiteral(" KB)");
    if (b < 1000000000)
        return text + QStringLiteral(" (") + grouped((b + 500000) / 1000000, Locale) + QStringLiteral(" MB)");
    // Gigabytes in tenths: 1,250,000,000 bytes plus 50,000,000 is 1,300,000,000, which divides to
    // 13 tenths, shown as "1.3 GB".
    const uint64_t tenths = (b + 50000000) / 100000000;
    return text + QStringLiteral(" (") + grouped(tenths / 10, Locale) + Locale.decimalPoint() +
           QString::number(tenths % 10) + QStringLiteral(" GB)");
}

QString Two_Digits(int64_t Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

int Cell_Width(const QAbstractItemView& View, const QString& Text)
{
    // The item delegates keep the focus frame's margin and one pixel on each
    // side; the coloured-number cells three pixels; the grid takes one more.
    const int margin = std::max(3, View.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &View) + 1);
    // With a focus frame margin of 2 the margin is 3, so a text takes its advance plus 8 pixels.
    return View.fontMetrics().horizontalAdvance(Text) + 2 * margin + 2;
}

int Header_Width(const QHeaderView& Header, const QString& Caption)
{
    QStyleOptionHeader option;
    option.initFrom(&Header);
    option.text = Caption;
    option.fontMetrics = Header.fontMetrics();
    // A sort direction is set only so the style reserves the indicator's room in the size.
    if (Header.isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const QSize size = Header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &Header);
    // At least the caption's own advance plus 8, for styles whose size is smaller than that.
    return std::max(size.width(), Header.fontMetrics().horizontalAdvance(Caption) + 8);
}

QString Widest_Numbers_Text(const Lotto_Numbers_Framework& Set, int Count, const QFontMetrics& Metrics)
{
    // Starting from "00" keeps the result at least two digits wide even when every label is
    // narrower.
    QString widest = QStringLiteral("00");
    const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(Set);
    for (int v = numbers.Lowest; v <= numbers.Highest; ++v) {
        const QString label = QString::fromLatin1(qov_numbers::NumberLabelOf(Set, v).c_str());
        if (Metrics.horizontalAdvance(label) > Metrics.horizontalAdvance(widest))
            widest = label;
    }
    QStringList all;
    // A Count below 1 still gives one number.
    for (int i = 0; i < std::max(1, Count); ++i)
        all << widest;
    return all.join(QStringLiteral(" - "));
}

} // namespace qov_text
