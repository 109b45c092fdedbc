// The decade columns of the entry summary on games numbered from 0, 1, 5 and
// 12: every column is named by the numbers it holds and counts them, in the
// list and in its HTML report.
#include "tests/modules/userdb/analysis/analysis_fixture.h"
#include "modules/userdb/analysis/summary_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace qov_analysis;

TEST(SummaryBands, EachColumnNamesTheNumbersItHolds)
{
    // Each case gives a set's limits, one entry, and the captions and counts expected for that
    // entry.
    struct Case {
        int lowest, highest;
        std::vector<int> entry;
        QStringList captions;
        QStringList counts;
    };
    // Traced counts: from 5, band 05 - 09 holds 5 and 9, 30 - 39 holds 33 and 39; from 12, band 12
    // - 19 holds 12 and 19, and 60 alone starts 60 - 69; from 0, 20 - 29 holds 21, 28 and 29.
    const Case cases[] = {
        {1,
         49,
         {3, 11, 17, 28, 36, 44},
         {"01 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49"},
         {"1", "2", "1", "1", "1"}},
        {0, 29, {0, 9, 10, 21, 28, 29}, {"00 - 09", "10 - 19", "20 - 29"}, {"2", "1", "3"}},
        {5,
         40,
         {5, 9, 10, 33, 39, 40},
         {"05 - 09", "10 - 19", "20 - 29", "30 - 39", "40 - 49"},
         {"2", "1", "0", "2", "1"}},
        {12,
         60,
         {12, 19, 20, 45, 59, 60},
         {"12 - 19", "20 - 29", "30 - 39", "40 - 49", "50 - 59", "60 - 69"},
         {"2", "1", "0", "1", "1", "1"}},
    };
    const QString out = QDir::temp().absoluteFilePath(
        QStringLiteral("summary_bands_from_%1.html").arg(QCoreApplication::applicationPid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowest) + ".." + std::to_string(c.highest));
        analysis_test::Test_Host host;
        // The fixture builds one six-pick set named "Main" running from c.lowest to c.highest.
        analysis_test::OneSetFrom(host, "Main", 6, c.lowest, c.highest);
        TQOV_Tessaly_StatsSummary_Page page(host);
        page.RebuildTabs();
        std::string location;
        const int32_t e = qov_userdb::Append_User_Entry(host.db, &host.lotto, location);
        for (std::size_t p = 0; p < c.entry.size(); ++p)
            host.db.Entries[e].Numbers[0][static_cast<int32_t>(p)] = static_cast<uint8_t>(c.entry[p]);
        qov_userdb::Update_Matrix_Offset(host.db, e, location);
        page.AddEntryRows(e);

        TMainFrame_UDBase_StatsSummary_List* list = page.Summary_Lists()[0];
        UDBase_Summary_Model* model = list->Model();
        const int bands = static_cast<int>(c.captions.size());
        ASSERT_EQ(model->Decade_Columns(), bands);
        QStringList captions, counts;
        // Decade columns are 1 to bands; column 0 is the sequence caption.
        for (int d = 1; d <= bands; ++d) {
            captions << model->headerData(d, Qt::Horizontal).toString();
            counts << model->index(0, d).data().toString();
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(counts, c.counts);
        // Sum must directly follow the last band, so there is no extra empty band.
        EXPECT_EQ(model->headerData(bands + 1, Qt::Horizontal).toString(), QStringLiteral("Sum"));

        TQOV_List_Frame* frame = list->Frame();
        frame->Select_Rows_By_Mode(1);
        ASSERT_TRUE(frame->SaveHtmlFile(QStringLiteral(QOV_HTML_SOURCES "/UDBase_Stats_Summary_List.html"), out));
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QString heads;
        for (const QString& caption : c.captions)
            heads += QStringLiteral("<th>") + caption + QStringLiteral("</th>");
        // The band headers must appear as one unbroken run followed by Sum, which rules out a band
        // being missing, added or out of order.
        EXPECT_TRUE(html.contains(heads + QStringLiteral("<th>Sum</th>"))) << html.toStdString();
    }
    QFile::remove(out);
}
