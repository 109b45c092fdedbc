// The HTML and CSV exports of the list frame, in-process.
#include "tests/host/host_test_support.h"
#include "tests/modules/list_frame/list_test_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "framework/lotto.h"
#include "framework/ui/message_page.h"
#include "host/shared/qov_error_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

#include <memory>

using list_test::Row;
using list_test::Rows_Model;

namespace {

// A file that cannot be opened reads as an empty array, so a missing output compares equal to "".
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT in a void helper only returns from the helper, so a failed write stops the rest of the
// helper but not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Splits one CSV line as a spreadsheet reads it: ";" between fields, quoted
// fields with doubled quotes.
QStringList csvFields(const QString& line)
{
    // Goes character by character with a single quoted flag; the quote characters themselves are
    // never copied into a field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips the second, so "A ""B"""
            // reads as A "B".
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended after the loop, so "a;" gives two fields, "a" and "".
    fields << field;
    return fields;
}

class ListExport : public ::testing::Test {
protected:
    // The reporter logs to qov.log in the temporary folder. The frame's module maps every template
    // name into the folder's html subfolder, and the tag handler fills the list's tags from the
    // model's columns.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        location_ = "QOV Test 001001";
        prefix_ = "tester ";
        reporter_.Log_File = path("qov.log");
        reporter_.Location = &location_;
        reporter_.User_Prefix = &prefix_;
        reporter_.Message_Page = &page_;

        model_ = new Rows_Model();
        // The second row carries a semicolon, quotes, angle brackets and an ampersand, which the
        // HTML has to escape and the CSV has to quote. The first row's "1,000" has a comma.
        model_->Rows = {Row{1, "1,000", "01/01/2020", "plain"},
                        Row{2, "2;5", "02/01/2020", QStringLiteral("A \"B\"; C <x> & y")},
                        Row{3, "3", "03/01/2020", "last"}};
        QOV_List_Module module;
        module.Reporter = &reporter_;
        module.Location = &location_;
        module.Message_Page = &page_;
        // Templates are looked up under the temporary folder, so each test controls whether one
        // exists by writing it or not.
        module.Template_Path = [this](const QString& name) { return path("html/" + name); };
        QOV_List_Kind kind;
        kind.Template_Name = QStringLiteral("Test_List.html");
        kind.Html_Rows = QOV_List_Kind::Rows::All;
        kind.Locations.Html = "QOV Test HTML 001001";
        frame_ = std::make_unique<TQOV_List_Frame>(module, kind, model_);
        // DBase_Seq and DBase_File_Name give columns 0 and 3 for every row through Html_Per_Row.
        // The caption is escaped here with Html_Text. The numbers caption reads tag.Level(), which
        // throws on a non-number such as "two", and that is how the export tests make an export
        // fail. Every other tag gives "".
        frame_->PageProducer1.OnHTMLTag = [this](const QOV_Html_Tag& tag) -> QString {
            if (tag.Is("DBase_Seq"))
                return frame_->Html_Per_Row([this](int r) { return model_->Cell_Text(r, 0); });
            if (tag.Is("DBase_File_Name"))
                return frame_->Html_Per_Row([this](int r) { return model_->Cell_Text(r, 3); });
            if (tag.Is("Lotto_DBase_Caption"))
                return qov_list::Html_Text(QStringLiteral("Lotto <6/49> & \"more\""));
            if (tag.Is("DBase_Numbers_Caption")) {
                const int level = tag.Level();
                return level == 1 ? QStringLiteral("Main") : QString();
            }
            return QString();
        };
        // Only the folder is created; each test decides whether a template goes in it.
        QDir(dir_.path()).mkpath(QStringLiteral("html"));
    }

    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    QString log() const { return QString::fromUtf8(readAll(path("qov.log"))); }

    QTemporaryDir dir_;
    std::string location_, prefix_;
    TQOV_Message_Page page_;
    QOV_Error_Reporter reporter_;
    host_test::Dialog_Answerer answers_;
    Rows_Model* model_ = nullptr; // the frame's child
    std::unique_ptr<TQOV_List_Frame> frame_;
};

} // namespace

// Tag names match regardless of case, and parameter names are looked up regardless of case too. An
// empty or missing Level counts as 1, which is why the three numbers tags give 1, 3 and 1. An
// unknown tag is replaced by what the handler returns, here "". Text that does not form a
// well-made "<#Name>" tag passes through unchanged.
TEST(PageProducer, TagsParametersCaseAndUnknownTags)
{
    TQOV_Page_Producer producer;
    QStringList seen;
    producer.OnHTMLTag = [&](const QOV_Html_Tag& tag) -> QString {
        seen << tag.Name + "|" + tag.Param("Level").value_or("-") + "|" + tag.Param("title").value_or("-");
        if (tag.Is("numbers"))
            return QString::number(tag.Level());
        return QString();
    };
    const QString out = producer.Content(
        "<p><#Numbers> <#NUMBERS level=3> <#numbers Level=\"\"> <#Unknown Title=\"a b\" x=1></p>"
        "<# not a tag> <#open <b>x</b> a<#b");
    EXPECT_EQ(out, "<p>1 3 1 </p><# not a tag> <#open <b>x</b> a<#b");
    EXPECT_EQ(seen, (QStringList{"Numbers|-|-", "NUMBERS|3|-", "numbers||-", "Unknown|-|a b"}));

    // A non-numeric Level makes Level() throw, while Level_Or_None() returns no value for the same
    // tag.
    QOV_Html_Tag bad;
    bad.Params.push_back({"LEVEL", "two"});
    EXPECT_THROW(bad.Level(), QOV_Html_Error);
    EXPECT_FALSE(bad.Level_Or_None().has_value());
    // All five characters that have meaning in HTML are escaped, single quote included.
    EXPECT_EQ(qov_list::Html_Text("A \"B\" <c> & 'd'"), "A &quot;B&quot; &lt;c&gt; &amp; &#39;d&#39;");
}

// A Repeat block is written once per item the list names, "#" standing for
// the item's number; blocks nest, and the counts come from the list.
TEST(PageProducer, RepeatBlocksFollowTheListsCounts)
{
    TQOV_Page_Producer producer;
    producer.OnHTMLTag = [](const QOV_Html_Tag& tag) -> QString {
        if (tag.Is("Cell"))
            return tag.Param("Level").value_or("-") + "." + tag.Param("Col").value_or("-");
        return QString();
    };
    // OnRepeatCount lowercases the name, so "Sets", "sets" and "SETS" all find the count 3.
    std::map<QString, int> counts{{"sets", 3}, {"divisions", 12}};
    producer.OnRepeatCount = [&](const QString& name) {
        const auto it = counts.find(name.toLower());
        return it == counts.end() ? 0 : it->second;
    };
    // Each "#" in the block's tags becomes the item number, 1 to 3, while the text around the
    // block is written once.
    EXPECT_EQ(producer.Content("<tr><#Repeat Over=Sets><td><#Cell Level=#></td><#End_Repeat></tr>"),
              "<tr><td>1.-</td><td>2.-</td><td>3.-</td></tr>");
    counts["sets"] = 2;
    // With the count set to 2, the outer block writes its content twice. Each pass holds the inner
    // block's two items, which gives "[1.x2.x]" twice.
    EXPECT_EQ(producer.Content("<#REPEAT over=sets>[<#Repeat Over=Sets><#Cell Level=# Col=x><#end_repeat>]"
                               "<#End_Repeat>"),
              "[1.x2.x][1.x2.x]");
    // Outer numbers reach the tags outside the inner block only.
    EXPECT_EQ(producer.Content("<#Repeat Over=Sets><#Cell Level=#>:<#Repeat Over=Sets><#Cell Col=#><#End_Repeat>;"
                               "<#End_Repeat>"),
              "1.-:-.1-.2;2.-:-.1-.2;");
    // Twelve items check that numbers past 9 are written in full.
    QString divisions;
    for (int d = 1; d <= 12; ++d)
        divisions += QString::number(d) + ".-,";
    EXPECT_EQ(producer.Content("<#Repeat Over=Divisions><#Cell Level=#>,<#End_Repeat>"), divisions);
    // An unknown name writes nothing; a block never closed and a stray end are dropped as tags.
    EXPECT_EQ(producer.Content("a<#Repeat Over=Nothing>b<#Cell Level=#><#End_Repeat>c"), "ac");
    // An unclosed Repeat is dropped as a tag, and its content is written once with "#" left as it
    // is.
    EXPECT_EQ(producer.Content("a<#Repeat Over=Sets>b<#Cell Level=#>"), "ab#.-");
    // A stray End_Repeat is dropped, and a "#" outside any block stays as written.
    EXPECT_EQ(producer.Content("a<#End_Repeat>b <#Cell Level=#>"), "ab #.-");
}

// The template's LF line ends come out as CR LF, Html_Per_Row puts <BR> after each row's value,
// and tag names are matched whatever their case. The frame also switches the reporter's location
// to the kind's HTML location, and the test checks it afterwards.
TEST_F(ListExport, HtmlValuesAreEscapedAndLineBreaksAreMarkup)
{
    writeAll(path("html/Test_List.html"),
             "<h1><#Lotto_DBase_Caption></h1>\n<th><#dbase_numbers_caption level=1></th>\n"
             "<td><#DBase_Seq></td><td><#DBASE_FILE_NAME></td><#Other>\n");
    ASSERT_TRUE(frame_->Template_Exists());
    ASSERT_TRUE(frame_->SaveHtmlFile(frame_->Template_File(), path("out.html")));
    EXPECT_EQ(readAll(path("out.html")),
              "<h1>Lotto &lt;6/49&gt; &amp; &quot;more&quot;</h1>\r\n<th>Main</th>\r\n"
              "<td>1<BR>2<BR>3<BR></td><td>plain<BR>A &quot;B&quot;; C &lt;x&gt; &amp; y<BR>last<BR></td>\r\n");
    EXPECT_EQ(location_, "QOV Test HTML 001001");
}

// When the template is missing, one information dialog names both the output and the template, no
// output file is created and nothing is logged.
TEST_F(ListExport, AMissingTemplateShowsTheMessageAndWritesNothing)
{
    const QString output = path("out.html");
    EXPECT_FALSE(frame_->SaveHtmlFile(frame_->Template_File(), output));
    ASSERT_EQ(answers_.Dialogs().size(), 1u);
    EXPECT_EQ(answers_.Dialogs()[0].Title, "HTML Information");
    EXPECT_EQ(answers_.Dialogs()[0].Text, "Unable to save to HTML file:  " + output + "  The file:  " +
                                              frame_->Template_File() +
                                              " does not seem to exist in selected HTML directory...");
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(log().isEmpty()) << "a missing template is no error";
}

// "Level=two" makes the tag handler throw during the export. The export then fails, the existing
// out.html keeps its old content and the log names the template.
TEST_F(ListExport, AFailedHtmlExportKeepsTheOlderFileAndIsReported)
{
    writeAll(path("html/Test_List.html"), "<#DBase_Seq><#DBase_Numbers_Caption Level=two>");
    writeAll(path("out.html"), "older report");
    EXPECT_FALSE(frame_->SaveHtmlFile(frame_->Template_File(), path("out.html")));
    EXPECT_EQ(readAll(path("out.html")), "older report");
    EXPECT_TRUE(log().contains("Error saving to HTML File: " + frame_->Template_File())) << log().toStdString();

    // An output that cannot be written is reported too.
    writeAll(path("html/Test_List.html"), "<#DBase_Seq>");
    // An output folder that does not exist fails as well, which makes a second logged error.
    EXPECT_FALSE(frame_->SaveHtmlFile(frame_->Template_File(), path("no/such/folder/out.html")));
    EXPECT_EQ(log().count("Error saving to HTML File: "), 2);
}

// Splitting on CR LF gives five pieces, the last empty, because every line ends with CR LF. The
// sequence and the text fields are quoted while "1,000" is not, and the second row needs csvFields
// because its semicolon sits inside quotes.
TEST_F(ListExport, CsvFieldsReadBackAsTheyWere)
{
    frame_->Kind().Csv_Rows = QOV_List_Kind::Rows::All;
    ASSERT_TRUE(frame_->Export_Csv(path("out.csv")));
    const QStringList lines = QString::fromUtf8(readAll(path("out.csv"))).split("\r\n");
    ASSERT_EQ(lines.size(), 5) << "header, three rows, nothing after the last CR LF";
    EXPECT_EQ(lines[0], "\"Seq.\";\"Label\"");
    EXPECT_EQ(lines[1], "\"1\";1,000;\"plain\"");
    EXPECT_EQ(csvFields(lines[2]), (QStringList{"2", "2;5", "A \"B\"; C <x> & y"}));
    EXPECT_EQ(lines[4], "");
}

TEST_F(ListExport, CsvOfTheSelectionFollowsTheDisplayOrder)
{
    // Selections are display rows: after the descending sort, display rows 0 and 2 hold numbers 3
    // and 1, and the CSV must list them in that order.
    frame_->ListView1ColumnClick(0); // descending
    frame_->Select_List_Row(0);      // 3
    frame_->Select_List_Row(2);      // 1
    ASSERT_TRUE(frame_->Export_Csv(path("out.csv")));
    const QStringList lines = QString::fromUtf8(readAll(path("out.csv"))).split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("\"3\";"));
    EXPECT_TRUE(lines[2].startsWith("\"1\";"));
}

// A folder at the output path cannot be replaced by a file, so the export fails, the folder stays,
// and the log names only the file's base name.
TEST_F(ListExport, AFailedCsvExportKeepsTheOlderFileAndNamesIt)
{
    // A folder in the file's place cannot be replaced.
    QDir(dir_.path()).mkpath(QStringLiteral("taken.csv/inside"));
    EXPECT_FALSE(frame_->Export_Csv(path("taken.csv")));
    EXPECT_TRUE(QFileInfo(path("taken.csv")).isDir());
    EXPECT_TRUE(log().contains("Error saving to CSV File: taken.csv")) << log().toStdString();
}

// A disk that fills during an export: the error names the system's reason on a line after the
// file, and the older file stays.
TEST_F(ListExport, AnExportTheDiskRefusesSaysWhy)
{
    // The template's text alone is longer than the 8-byte limit set below, so the HTML export
    // cannot finish either.
    writeAll(path("html/Test_List.html"), "<#DBase_Seq> and text enough to pass the limit");
    writeAll(path("out.html"), "older report");
    writeAll(path("out.csv"), "older list");
    frame_->Kind().Csv_Rows = QOV_List_Kind::Rows::All;
    {
        // The limit lasts only for this block. While it holds, both exports fail and the system's
        // reason is EFBIG.
        qov_test::File_Size_Limit full(8);
        ASSERT_TRUE(full.Held());
        EXPECT_FALSE(frame_->SaveHtmlFile(frame_->Template_File(), path("out.html")));
        EXPECT_FALSE(frame_->Export_Csv(path("out.csv")));
    }
    // The limit holds for the log too, so the boxes tell.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    // Looks for a dialog that shows both the message and the system's reason, since the log itself
    // cannot grow while the limit holds.
    const auto shown = [&](const QString& message) {
        for (const auto& dialog : answers_.Dialogs())
            if (dialog.Text.contains(message) && dialog.Text.contains(reason))
                return true;
        return false;
    };
    EXPECT_TRUE(shown("Error saving to HTML File: " + frame_->Template_File()));
    EXPECT_TRUE(shown("Error saving to CSV File: out.csv"));
    EXPECT_EQ(readAll(path("out.html")), "older report");
    EXPECT_EQ(readAll(path("out.csv")), "older list");
}

// A set with several selections gets one header per number, as Main_1 to Main_6. A set of one
// keeps its bare title, as Bonus. Finished ends the line with CR LF.
TEST(ListCsv, HeaderNamesEachNumberOfASetOrTheSetAlone)
{
    DynArray<Lotto_Numbers_Framework> sets;
    sets.SetLength(2);
    sets[0].Title = "Main";
    sets[0].Total_Selections = 6;
    sets[1].Title = "Bonus";
    sets[1].Total_Selections = 1;
    QOV_Csv_Line line;
    line.Text("Seq.");
    line.Set_Headers(sets);
    EXPECT_EQ(line.Finished(), "\"Seq.\";\"Main_1\";\"Main_2\";\"Main_3\";\"Main_4\";\"Main_5\";\"Main_6\";\"Bonus\"\r\n");
}

// Template_File looks first in the database's html folder and then in html under the working
// folder. When neither exists, it names the database's file so the message points there.
TEST_F(ListExport, TheProgramsTemplateServesWhereTheDatabaseHasNone)
{
    // The host keeps the working folder at the program folder.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(program.path()));
    // The destructor puts the working folder back even when an ASSERT leaves the test early.
    struct Restore {
        QString Folder;
        ~Restore() { QDir::setCurrent(Folder); }
    } restore{before};
    const QString own = path("html/Test_List.html");
    const QString shipped = program.path() + QStringLiteral("/html/Test_List.html");
    EXPECT_FALSE(frame_->Template_Exists()) << "neither";
    EXPECT_EQ(frame_->Template_File(), own) << "the message names the database's folder";

    QDir(program.path()).mkpath(QStringLiteral("html"));
    writeAll(shipped, "shipped <#DBase_Seq>");
    ASSERT_TRUE(frame_->Template_Exists());
    // Canonical paths are compared, so the check does not depend on how the path is written
    // (relative or through a link).
    EXPECT_EQ(QFileInfo(frame_->Template_File()).canonicalFilePath(), QFileInfo(shipped).canonicalFilePath());
    ASSERT_TRUE(frame_->SaveHtmlFile(frame_->Template_File(), path("out.html")));
    EXPECT_EQ(readAll(path("out.html")), "shipped 1<BR>2<BR>3<BR>");

    // Once the database's own template exists, it wins over the shipped one.
    writeAll(own, "own");
    EXPECT_EQ(frame_->Template_File(), own) << "the database's own comes first";
}
