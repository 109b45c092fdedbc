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
    page.SetupDecoder();
    EXPECT_EQ(page.MaxOffset(), 139838160);
    EXPECT_EQ(page.Label3->text(), "Main Numbers\nBonus Ball\n");
    EXPECT_EQ(page.Label2->text(), "01 - 02 - 03 - 04 - 05 - 06\n01\n");
    EXPECT_TRUE(page.Button1->isEnabled());

    page.SpinEdit1->setText("139838160");
    EXPECT_EQ(page.Label2->text(), "44 - 45 - 46 - 47 - 48 - 49\n10\n");
    QTest::keyClick(page.SpinEdit1, Qt::Key_Return);
    ASSERT_EQ(host.decoded.size(), 1u);
    EXPECT_EQ(host.decoded[0], (std::vector<std::vector<int32_t>>{{44, 45, 46, 47, 48, 49}, {10}}));
    // The working database is not touched by decoding.
    EXPECT_EQ(host.db.Entries.Length(), 0);

    page.SpinEdit1->setText("11");
    EXPECT_EQ(page.Label2->text(), "01 - 02 - 03 - 04 - 05 - 07\n01\n");
}

TEST(Decoder, InvalidOffsetsShowDashesAndDisableAdd)
{
    analysis_test::Test_Host host;
    analysis_test::SixOf49(host);
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    page.SetupDecoder();
    EXPECT_EQ(page.MaxOffset(), 13983816);
    page.SpinEdit1->setText("13983816");
    EXPECT_EQ(page.Label2->text(), "44 - 45 - 46 - 47 - 48 - 49\n");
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
    analysis_test::Test_Host host;
    analysis_test::Bundled(host);
    qov_test::SetNumbers(host.lotto.User_Number_Sets[0], "Main", 5, 50, false);
    qov_test::SetNumbers(host.lotto.User_Number_Sets[1], "Stars", 2, 12, true);
    host.Take_Sets();
    TQOV_Tessaly_MatrixDecoder_Page page(host);
    page.SetupDecoder();
    EXPECT_EQ(page.MaxOffset(), 139838160);
}

} // namespace
