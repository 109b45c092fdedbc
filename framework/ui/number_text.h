// Numbers as the windows show them. Every grouped number goes through here:
// the locale's separators are whole strings (a narrow no-break space in
// French, a no-break space in Russian), never single bytes.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>

class QAbstractItemView;
class QFontMetrics;
class QHeaderView;
struct Lotto_Numbers_Framework;

namespace qov_text {

// "###,###,###,##0": groups of three digits, at least one digit.
QString Grouped_Number(int64_t Value, const QLocale& Locale = QLocale());

// The same grouping for a plain run of decimal digits, for counts beyond 64
// bits; any other text comes back as it is.
QString Grouped_Digits(QStringView Digits, const QLocale& Locale = QLocale());

// "###,###,###,###,##0.00": rounded to the cent, halves away from zero.
QString Money_Text(double Value, const QLocale& Locale = QLocale());

// A file's size: "3,276 Bytes (3 KB)", whole KB and MB, tenths of a GB.
QString File_Size_Text(int64_t Bytes, const QLocale& Locale = QLocale());

// Memory a search needs, in whole megabytes rounded up: "1,025 MB".
QString Megabytes_Text(uint64_t Bytes, const QLocale& Locale = QLocale());

// "0#": at least two digits ("07").
QString Two_Digits(int64_t Value);

// Widths that keep number texts whole in lists, whatever font the desktop uses.
// A cell of View showing Text, with the cell's margins.
int Cell_Width(const QAbstractItemView& View, const QString& Text);
// A section of Header captioned Caption, with room for the sort indicator
// when the header shows one.
int Header_Width(const QHeaderView& Header, const QString& Caption);
// The widest text of Count numbers of Set joined by " - " in Metrics' font.
QString Widest_Numbers_Text(const Lotto_Numbers_Framework& Set, int Count, const QFontMetrics& Metrics);

} // namespace qov_text
