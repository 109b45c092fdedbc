// The matrix-offset decoder: the bundled game's worked examples, invalid
// input, Enter, and games whose offsets are not exact.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/matrix_decoder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qov_analysis;

namespace {

TEST(Decoder, TheBundledGame)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    // SetupDecoder must run before MaxOffset or the labels are read. The window opens on the
    // lowest combination of each set.
    page.SetupDecoder();
    EXPECT_EQ(page.MaxOffset(), 139838160);
    // Label3 names each set on its own line, and Label2 shows the decoded numbers in the same
    // order, two digits each.
    EXPECT_EQ(page.Label3->text(), "Main Numbers\nBonus Ball\n");
    EXPECT_EQ(page.Label2->text(), "01 - 02 - 03 - 04 - 05 - 06\n01\n");
    EXPECT_TRUE(page.Button1->isEnabled());

    // Changing the text decodes again at once; the highest offset gives the highest numbers of
    // both sets.
    page.SpinEdit1->setText("139838160");
    EXPECT_EQ(page.Label2->text(), "44 - 45 - 46 - 47 - 48 - 49\n10\n");
    // Return passes the decoded combination to the host's Add_Decoded_Entry, as one vector per
    // set.
    QTest::keyClick(page.SpinEdit1, Qt::Key_Return);
    ASSERT_EQ(host.decoded.size(), 1u);
    EXPECT_EQ(host.decoded[0], (std::vector<std::vector<int32_t>>{{44, 45, 46, 47, 48, 49}, {10}}));
    // The working database is not touched by decoding.
    EXPECT_EQ(host.db.Entries.Length(), 0);

    // The bonus steps fastest. Offset 11 is (2 − 1) × 10 + 1: the second main combination with
    // bonus 01.
    page.SpinEdit1->setText("11");
    EXPECT_EQ(page.Label2->text(), "01 - 02 - 03 - 04 - 05 - 07\n01\n");
}

TEST(Decoder, InvalidOffsetsShowDashesAndDisableAdd)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    page.SetupDecoder();
    // Without a bonus, the top offset is C(49,6) alone.
    EXPECT_EQ(page.MaxOffset(), 13983816);
    page.SpinEdit1->setText("13983816");
    EXPECT_EQ(page.Label2->text(), "44 - 45 - 46 - 47 - 48 - 49\n");
    // Zero, one past the maximum, empty, non-numeric and negative texts are all rejected, and
    // Return on each of them must add nothing.
    for (const char* text : {"0", "13983817", "", "abc", "-5"}) {
        page.SpinEdit1->setText(QString::fromLatin1(text));
        EXPECT_EQ(page.Label2->text(), "---") << text;
        EXPECT_FALSE(page.Button1->isEnabled()) << text;
        QTest::keyClick(page.SpinEdit1, Qt::Key_Return);
    }
    EXPECT_TRUE(host.decoded.empty());
}

TEST(Decoder, AMultiplierSetIsLeftOut)
{
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    // Marking the bonus as a multiplier in both databases drops it from the offset range, the set
    // labels and the decoded text.
    host.lotto.Main_Number_Sets[1].Multiplier = true;
    host.lotto.User_Number_Sets[1].Multiplier = true;
    host.Take_Sets();
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    page.SetupDecoder();
    EXPECT_EQ(page.MaxOffset(), 13983816);
    EXPECT_EQ(page.Label3->text(), "Main Numbers\n");
    page.SpinEdit1->setText("13983816");
    EXPECT_EQ(page.Label2->text(), "44 - 45 - 46 - 47 - 48 - 49\n");
}

TEST(Decoder, AGameTooLargeForExactOffsetsStaysDisabled)
{
    struct Case {
        int total, highest;
    };
    // 20 of 80 is far beyond 32 bits; 5 of 50 with a separate 2 of 12 fits.
    for (const Case& c : {Case{20, 80}, Case{7, 90}}) {
        // C(80,20) and C(90,7), which is about 7.5 billion, both exceed 2^32. The page therefore
        // turns off the spin box and the add button and shows Label4's explanation.
        analysis_test::Test_Host host;
        analysis_test::SixOf49(host);
        qov_test::SetNumbers(host.lotto.User_Number_Sets[0], "Keno", c.total, c.highest, false);
        qov_test::SetNumbers(host.lotto.Main_Number_Sets[0], "Keno", c.total, c.highest, false);
        host.Take_Sets();
        TQOV_Tessaly_MatrixDecoder_Page page(host);
        page.SetupDecoder();
        EXPECT_FALSE(page.Decoder_Enabled()) << c.total;
        EXPECT_FALSE(page.SpinEdit1->isEnabled());
        EXPECT_FALSE(page.Label4->isHidden());
        EXPECT_EQ(page.Label2->text(), "---");
        EXPECT_FALSE(page.Button1->isEnabled());
    }
    // C(50,5) = 2118760 times C(12,2) = 66 gives 139838160, the same top offset as the bundled
    // game.
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    qov_test::SetNumbers(host.lotto.User_Number_Sets[0], "Main", 5, 50, false);
    qov_test::SetNumbers(host.lotto.User_Number_Sets[1], "Stars", 2, 12, true);
    host.Take_Sets();
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    page.SetupDecoder();
    EXPECT_EQ(page.MaxOffset(), 139838160);
}

// Offsets rank over 1..Highest_Value. In a game numbered from 5 the window
// opens on the game's lowest numbers and refuses every offset holding a number
// its cards do not have; a game numbered from 0 has no offsets to decode.
TEST(Decoder, OnlyCombinationsOfTheGamesOwnNumbersAreDecoded)
{
    // One set of 5 from 5..40, the same in the draw and the user database.
    analysis_test::Test_Host host;
    analysis_test::OneSetFrom(host, "Numbers", 5, 5, 40);
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    page.SetupDecoder();
    ASSERT_TRUE(page.Decoder_Enabled());
    // 1 + C(39,4) + C(38,4) + C(37,4) + C(36,4): the rank of 05 06 07 08 09.
    EXPECT_EQ(page.SpinEdit1->text(), "281017");
    EXPECT_EQ(page.Label2->text(), "05 - 06 - 07 - 08 - 09\n");
    EXPECT_TRUE(page.Button1->isEnabled());
    // At the game's first combination, Key_Down does not step down.
    QTest::keyClick(page.SpinEdit1, Qt::Key_Down);
    EXPECT_EQ(page.SpinEdit1->text(), "281017") << "no step below the first combination of the game";
    // Offset 1 is 01..05, and 281016 is the offset just before 05..09; both hold numbers under 5.
    for (const char* text : {"1", "281016"}) {
        page.SpinEdit1->setText(QString::fromLatin1(text));
        EXPECT_EQ(page.Label2->text(), "---") << text;
        EXPECT_FALSE(page.Button1->isEnabled()) << text;
        QTest::keyClick(page.SpinEdit1, Qt::Key_Return);
    }
    EXPECT_TRUE(host.decoded.empty()) << "nothing the cards cannot show is added";
    // C(40,5) = 658008 is the top offset, which decodes to the highest five of 1..40.
    page.SpinEdit1->setText("658008");
    EXPECT_EQ(page.Label2->text(), "36 - 37 - 38 - 39 - 40\n");

    // A separate second set numbered from 3: offsets inside the range whose
    // second part holds 1 or 2 are refused too.
    analysis_test::Test_Host pair;
    analysis_test::Bundled(pair);
    for (auto* sets : {&pair.lotto.Main_Number_Sets, &pair.lotto.User_Number_Sets}) {
        qov_test::SetNumbers((*sets)[0], "Main", 5, 50, false);
        qov_test::SetNumbers((*sets)[1], "Stars", 2, 12, true);
        (*sets)[1].Lowest_Value = 3;
    }
    pair.Take_Sets();
    // The second set steps fastest through C(12,2) = 66 pairs. Pairs starting with 1 take 11 ranks
    // and pairs starting with 2 take 10, so rank 22 is 03 04, the first pair within 3..12.
    TQOV_Tessaly_MatrixDecoder_Page two(pair);
    two.SetupDecoder();
    EXPECT_EQ(two.SpinEdit1->text(), "22");
    EXPECT_EQ(two.Label2->text(), "01 - 02 - 03 - 04 - 05\n03 - 04\n");
    const struct {
        const char* offset;
        const char* shown;
    } cases[] = {{"66", "01 - 02 - 03 - 04 - 05\n11 - 12\n"}, {"67", "---"}, {"88", "01 - 02 - 03 - 04 - 06\n03 - 04\n"}};
    for (const auto& c : cases) {
        two.SpinEdit1->setText(QString::fromLatin1(c.offset));
        EXPECT_EQ(two.Label2->text(), QString::fromLatin1(c.shown)) << c.offset;
    }

    // Three sets of 1 of 0..9.
    analysis_test::Test_Host digits;
    analysis_test::Bundled(digits);
    // Every set here starts at 0, which offsets counting from 1 cannot express, so the decoder
    // stays off and Label4 says why.
    for (auto* sets : {&digits.lotto.Main_Number_Sets, &digits.lotto.User_Number_Sets}) {
        sets->SetLength(3);
        for (int s = 0; s < 3; ++s) {
            qov_test::SetNumbers((*sets)[s], "Digit", 1, 9, s > 0);
            (*sets)[s].Lowest_Value = 0;
        }
    }
    digits.Take_Sets();
    TQOV_Tessaly_MatrixDecoder_Page none(digits);
    none.SetupDecoder();
    EXPECT_FALSE(none.Decoder_Enabled());
    EXPECT_FALSE(none.SpinEdit1->isEnabled());
    EXPECT_EQ(none.Label4->text(),
              "Matrix offsets count the numbers from 1 and this game's numbers start at 0, so they cannot be decoded.");
    EXPECT_EQ(none.Label2->text(), "---");
    EXPECT_FALSE(none.Button1->isEnabled());
}

} // namespace
