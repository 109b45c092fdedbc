// Numbers as the windows show them. Every grouped number goes through here:
// the locale's separators are whole strings (a narrow no-break space in
// French, a no-break space in Russian), never single bytes.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>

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

// "0#": at least two digits ("07").
QString Two_Digits(int64_t Value);

} // namespace qov_text
