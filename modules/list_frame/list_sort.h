// The comparison rules of the lists. Cells are compared by the values behind
// them, never by the order of their display texts: thousands separators depend
// on the user's locale, and "9,999" must come before "10,000".
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace qov_list {

// The whole number a cell shows, with the thousands separators of any locale
// (commas, dots, apostrophes, blanks, non-breaking and narrow spaces) taken
// out; empty when the text is no whole number. Values beyond 64 bits give
// INT64_MAX, so they still sort after every smaller value.
std::optional<int64_t> Integer_Text_Value(const QString& Text);

// -1, 0 or 1 for two integer texts: digits compared by their count, then by
// text, so the size of a value is no limit. A text that is no integer is equal
// to every other such text and comes after all integers; the rule is a strict
// weak order, as std::sort needs.
int Compare_Integer_Texts(const QString& A, const QString& B);

// -1, 0 or 1, letters compared without case.
int Compare_Texts_No_Case(const QString& A, const QString& B);

} // namespace qov_list
