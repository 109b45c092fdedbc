// Grouped numbers, money and two-digit texts in the locales users run.
#include "framework/ui/number_text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdint>
#include <limits>

namespace {

// The separators Qt's locale data gives these locales.
constexpr char16_t kNarrowNoBreak = 0x202F; // fr_FR
constexpr char16_t kNoBreak = 0x00A0;       // ru_RU

// One locale's expected texts for the same four values; each field's comment gives the en_US form.
struct Locale_Case {
    const char* locale;
    QString count;   // 139,838,160
    QString money;   // 2,400.00
    QString small;   // 1,200
    QString size;    // 1,234,567,890 Bytes (1.2 GB)
};

std::vector<Locale_Case> localeCases()
{
    // One-character strings of each separator, joined between the digit groups below so the
    // expected texts hold that exact character and not a plain space.
    const QString fr(kNarrowNoBreak), ru(kNoBreak);
    return {
        {"en_US", "139,838,160", "2,400.00", "1,200", "1,234,567,890 Bytes (1.2 GB)"},
        {"de_DE", "139.838.160", "2.400,00", "1.200", "1.234.567.890 Bytes (1,2 GB)"},
        {"fr_FR", "139" + fr + "838" + fr + "160", "2" + fr + "400,00", "1" + fr + "200",
         "1" + fr + "234" + fr + "567" + fr + "890 Bytes (1,2 GB)"},
        {"ru_RU", "139" + ru + "838" + ru + "160", "2" + ru + "400,00", "1" + ru + "200",
         "1" + ru + "234" + ru + "567" + ru + "890 Bytes (1,2 GB)"},
    };
}

} // namespace

TEST(NumberText, GroupedNumbersKeepTheLocalesSeparatorsWhole)
{
    // SCOPED_TRACE tags every failure inside the loop with the locale name, so a failing locale
    // can be told from the others.
    for (const Locale_Case& c : localeCases()) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(qov_text::Grouped_Number(139838160, locale), c.count);
        EXPECT_EQ(qov_text::Grouped_Number(1200, locale), c.small);
        EXPECT_EQ(qov_text::Money_Text(2400, locale), c.money);
        EXPECT_EQ(qov_text::File_Size_Text(1234567890, locale), c.size);
        // Grouping a string of digits gives the same text as grouping the equal integer, in every
        // locale here.
        EXPECT_EQ(qov_text::Grouped_Digits(u"139838160", locale), c.count);
        // No single byte stands in for a separator.
        for (QChar ch : qov_text::Grouped_Number(139838160, locale))
            EXPECT_TRUE(ch.isDigit() || ch == locale.groupSeparator().front()) << int(ch.unicode());
    }
}

TEST(NumberText, WholeNumbersAndDigitRuns)
{
    const QLocale us(QStringLiteral("en_US"));
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1500, "-1,500"},
        {123456789012, "123,456,789,012"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    // The int64_t minimum has no positive int64_t counterpart, so this case shows that the sign
    // and all nineteen digits still come out grouped.
    for (const Case& c : cases)
        EXPECT_EQ(qov_text::Grouped_Number(c.value, us), QString::fromLatin1(c.text)) << c.value;
    // Counts beyond 64 bits arrive as digits.
    EXPECT_EQ(qov_text::Grouped_Digits(u"340282366920938463463374607431768211455", us),
              "340,282,366,920,938,463,463,374,607,431,768,211,455");
    // Empty input gives empty output, and a text holding a non-digit comes back unchanged rather
    // than partly grouped.
    EXPECT_EQ(qov_text::Grouped_Digits(u"", us), "");
    EXPECT_EQ(qov_text::Grouped_Digits(u"12a4", us), "12a4") << "no digit run, no grouping";
}

// Each case carries its own locale. 999999.996 rounds up to a whole million, so the carry adds a
// digit group, and 0.125 and -0.125 both round outward to 13 cents.
TEST(NumberText, MoneyIsRoundedToTheCentHalvesAwayFromZero)
{
    const QLocale us(QStringLiteral("en_US"));
    const QLocale de(QStringLiteral("de_DE"));
    struct Case {
        double value;
        const QLocale& locale;
        const char* text;
    } cases[] = {
        {0, us, "0.00"},
        {20, us, "20.00"},
        {1234.5, us, "1,234.50"},
        {999999.994, us, "999,999.99"},
        {999999.996, us, "1,000,000.00"},
        {1234567.25, de, "1.234.567,25"},
        {-1500, us, "-1,500.00"},
        {0.125, de, "0,13"},
        {-0.125, us, "-0.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qov_text::Money_Text(c.value, c.locale), QString::fromLatin1(c.text)) << c.value;
}

// The unit steps by 1000 and the count is rounded half up: 3276 gives 3 KB, 1499 gives 1 KB and
// 1500 gives 2 KB. Below 1000 no unit is added, and gigabytes keep one decimal, so 1050000000
// shows 1.1 GB.
TEST(NumberText, FileSizesTakeTheirUnitFromTheSize)
{
    const QLocale us(QStringLiteral("en_US"));
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},
        {999, "999 Bytes"},
        {3276, "3,276 Bytes (3 KB)"},
        {1499, "1,499 Bytes (1 KB)"},
        {1500, "1,500 Bytes (2 KB)"},
        {999499, "999,499 Bytes (999 KB)"},
        {2500000, "2,500,000 Bytes (3 MB)"},
        {1050000000, "1,050,000,000 Bytes (1.1 GB)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qov_text::File_Size_Text(c.bytes, us), QString::fromLatin1(c.text)) << c.bytes;
}

// Unlike File_Size_Text, a megabyte here is 2^20 bytes and the count rounds up: 64 bytes give 1
// MB, exactly 2^20 give 1 MB, and 2^30 + 1 give 1024.000001, shown as 1,025.
TEST(NumberText, MegabytesRoundUpAndKeepTheSeparatorWhole)
{
    const QLocale us(QStringLiteral("en_US"));
    EXPECT_EQ(qov_text::Megabytes_Text(64, us), "1 MB");
    EXPECT_EQ(qov_text::Megabytes_Text(uint64_t{1} << 20, us), "1 MB");
    EXPECT_EQ(qov_text::Megabytes_Text((uint64_t{1} << 30) + 1, us), "1,025 MB");
    EXPECT_EQ(qov_text::Megabytes_Text((uint64_t{1} << 30) + 1, QLocale(QStringLiteral("fr_FR"))),
              "1" + QString(kNarrowNoBreak) + "025 MB");
}

// Values below 10 get a leading zero, and 100 keeps all three digits rather than being cut to two.
TEST(NumberText, TwoDigitTexts)
{
    EXPECT_EQ(qov_text::Two_Digits(0), "00");
    EXPECT_EQ(qov_text::Two_Digits(7), "07");
    EXPECT_EQ(qov_text::Two_Digits(49), "49");
    EXPECT_EQ(qov_text::Two_Digits(100), "100");
}
