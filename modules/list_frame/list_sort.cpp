/*
 * Reduces a cell text to its bare digits and builds the list comparisons on them. digitsOf strips
 * separators and leading zeros and rejects anything else. Integer_Text_Value turns those digits
 * into a 64-bit value. Compare_Integer_Texts compares the digit strings by length and then by
 * text, so no size of value can overflow. Compare_Texts_No_Case only folds QString's
 * case-insensitive result to -1, 0 or 1.
 */
#include "modules/list_frame/list_sort.h"

#include <QLocale>

namespace qov_list {

namespace {

// The fixed cases cover the common group separators of any locale; the current locale's own
// separator is accepted as well.
bool isSeparator(QChar c, QChar localeGroup)
{
    switch (c.unicode()) {
    case u',':
    case u'.':
    case u'\'':
    case u' ':
    case 0x00A0: // no-break space
    case 0x2009: // thin space
    case 0x202F: // narrow no-break space
    case 0x2019: // right single quotation mark, the Swiss separator
        return true;
    default:
        return c == localeGroup;
    }
}

// The digits of an integer text without separators and leading zeros ("0"
// for zero); false when the text is no integer.
bool digitsOf(const QString& text, QString& digits)
{
    const QString group = QLocale().groupSeparator();
    // A group separator longer than one character can match no single QChar, so the comma, already
    // in the fixed set, is used instead.
    const QChar localeGroup = group.size() == 1 ? group.front() : QChar(u',');
    digits.clear();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool sawDigit = false;
    for (QChar c : trimmed) {
        if (c >= u'0' && c <= u'9') {
            sawDigit = true;
            if (digits.isEmpty() && c == u'0')
                continue;
            digits.append(c);
        } else if (!sawDigit || !isSeparator(c, localeGroup)) {
            return false;
        }
    }
    // A trailing separator also fails ("1,000,"). Group positions are not checked, so "1,2,3"
    // gives "123".
    if (!sawDigit || isSeparator(trimmed.back(), localeGroup))
        return false;
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    return true;
}

} // namespace

std::optional<int64_t> Integer_Text_Value(const QString& Text)
{
    QString digits;
    if (!digitsOf(Text, digits))
        return std::nullopt;
    // Nineteen digits can exceed INT64_MAX, so only up to 18 digits are added up. For example,
    // "1.000" gives the digits "1000" and the value 1000.
    if (digits.size() > 18)
        return INT64_MAX;
    int64_t value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

int Compare_Integer_Texts(const QString& A, const QString& B)
{
    QString a, b;
    const bool aInteger = digitsOf(A, a);
    const bool bInteger = digitsOf(B, b);
    if (!aInteger || !bInteger)
        return aInteger == bInteger ? 0 : (aInteger ? -1 : 1);
    // Leading zeros are gone, so the count of digits decides first: "9,999" has 4 and comes before
    // "10,000" with 5.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Compare_Texts_No_Case(const QString& A, const QString& B)
{
    const int c = A.compare(B, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace qov_list
