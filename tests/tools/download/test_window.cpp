// The download manager's window driven as a user drives it, against archives
// the tests make and an HTTP server on 127.0.0.1: the catalogue shown, the
// addresses edited, downloads that work and downloads that must change
// nothing, the news page, and the catalogue written at close.
#include "tests/tools/download/archive_fixtures.h"
#include "tests/host/centre_test_support.h"
#include "tests/host/host_test_support.h"
#include "tests/host/scripted_http_server.h"
#include "tests/support/test_waits.h"
#include "host/shared/qov_catalogue.h"
#include "host/shared/qov_download.h"
#include "host/shared/qov_local_browser.h"
#include "tools/download/quorrel_main.h"
#include "tools/download/quorrel_unpack.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using host_test::Dialog_Answerer;
using host_test::Http_Test_Server;
using host_test::Program_Folder;
using host_test::Scripted_Http_Server;
using quorrel_test::Entry;
using quorrel_test::Make_7z;
using quorrel_test::Read_File;
using quorrel_test::Write_File;

// Runs the event queue five times rather than once, so work that handlers post while they run
// (queued signals, deferred layout, selection updates) is also done before the caller checks the
// window.
void pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Each test gets a fresh program folder, HTTP server and dialog answerer, and the window is built
// only in start(), so a test may rewrite the settings or the catalogue first. form_ stays null
// until start() runs.
class QuorrelWindow : public ::testing::Test {
protected:
    // Builds two country databases and one region database, writes settings with no news address,
    // and writes a catalogue whose first country file points at /game.7z on the test server. An
    // ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Valid());
        ASSERT_TRUE(server_.Listening());
        ASSERT_TRUE(folder_.Write_Database("Databases/game.qvx", "Old Title"));
        ASSERT_TRUE(folder_.Write_Database("Databases/other.qvx", "Other"));
        ASSERT_TRUE(QDir().mkpath(file("Databases/Dublin")));
        ASSERT_TRUE(folder_.Write_Database("Databases/Dublin/city.qvx", "City"));
        writeSettings("", kTimeOut);
        // The address comes from server_.Url, which is why the server's listening state is
        // asserted above first.
        writeCatalogue(server_.Url(QStringLiteral("/game.7z")).toStdString());
    }
    // Seconds without data before a transfer fails: long enough that a busy
    // machine never ends a sound transfer early.
    static constexpr int kTimeOut = qov_test::kWaitMs / 1000;
    // Closes the window before destroying it, so whatever it does on close runs while the folder
    // and server still exist. Tests that already reset form_ skip the close. The last pump handles
    // events posted during the close.
    void TearDown() override
    {
        if (form_)
            form_->close();
        form_.reset();
        pump();
    }

    // Replaces qov.ini with a single section using CRLF line ends. An empty newsAddress leaves the
    // news address blank, and with it no news page is fetched, as the good-download test expects.
    // timeOut is the number of seconds without data before a transfer fails.
    void writeSettings(const std::string& newsAddress, int timeOut) const
    {
        std::ofstream out(folder_.File("data/qov.ini"), std::ios::binary);
        out << "[" << host_test::User_Prefix() << "QOV News]\r\nTop=185\r\nDownload News Address=" << newsAddress
            << "\r\nTime Out=" << timeOut << "\r\n";
    }
    // One country, Eire, with two files, only the first of which has an address. There is also one
    // region, Dublin, with one file and no address. The lines end in bare LF, unlike the settings
    // file.
    void writeCatalogue(const std::string& gameAddress) const
    {
        std::ofstream out(folder_.File("data/dbFiles.ini"), std::ios::binary);
        out << "[Countries]\nTotal=1\nCountry 000=Eire\n"
               "[Countries :: Eire]\nFiles Total=2\nCountry File 000=./Databases/game.qvx\n"
               "Country File Download 000="
            << gameAddress
            << "\nCountry File 001=./Databases/other.qvx\nCountry File Download 001=\n"
               "[Eire :: Regions]\nTotal=1\n Region 000=Dublin\n"
               "[Eire :: Region :: 000]\nFiles Total=1\nRegion File 000=./Databases/Dublin/city.qvx\n"
               "Region File Download 000=\n";
    }
    // Turns a path relative to the program folder into an absolute QString.
    QString file(const std::string& relative) const { return QString::fromStdString(folder_.File(relative)); }

    // Open_Link is swapped for a recorder, so links are collected in links_ rather than handed to
    // a browser. A second call replaces form_ and destroys the earlier window.
    void start()
    {
        form_ = std::make_unique<TForm1>(folder_.Path());
        form_->Open_Link = [this](const QUrl& url) { links_.push_back(url); };
        form_->show();
        pump();
    }
    // Reads one column of every top-level row in the file list. The tests read titles from column
    // 1 and file names from column 2.
    QStringList rows(int column) const
    {
        QStringList texts;
        for (int i = 0; i < form_->ListView1->topLevelItemCount(); ++i)
            texts << form_->ListView1->topLevelItem(i)->text(column);
        return texts;
    }
    // Clears the selection before setting it, so exactly one row is selected, as after a click.
    // The pump lets the selection handlers update the address and the Download button.
    void selectRow(int row)
    {
        form_->ListView1->clearSelection();
        form_->ListView1->setCurrentItem(form_->ListView1->topLevelItem(row));
        form_->ListView1->topLevelItem(row)->setSelected(true);
        pump();
    }
    QString status() const { return form_->Status_Text->text(); }
    bool downloadEnabled() const { return form_->Button_Download->isEnabled(); }
    // The tests check the finished result right after this call, so the click returns only once
    // the download has ended. Timers armed before it fire during the transfer.
    void clickDownload()
    {
        QTest::mouseClick(form_->Button_Download, Qt::LeftButton);
        pump();
    }
    // A database file's bytes with the given title.
    QByteArray database(const std::string& title) const
    {
        const std::string relative = "scratch/" + title + ".qvx";
        QDir().mkpath(file("scratch"));
        EXPECT_TRUE(folder_.Write_Database(relative, title));
        return Read_File(file(relative));
    }
    // A path that was never served answers 404, as the /missing.7z case shows.
    void serve(const QString& path, const QByteArray& body)
    {
        Http_Test_Server::Page page;
        page.Body = body;
        server_.Set(path, page);
    }

    // Members are destroyed in reverse order, but TearDown has already reset form_, so the window
    // never outlives the folder or the server.
    Program_Folder folder_;
    Http_Test_Server server_;
    // Answers each dialog the window opens and records its title and text for Saw() and Dialogs().
    Dialog_Answerer answers_;
    std::unique_ptr<TForm1> form_;
    std::vector<QUrl> links_;
};

TEST_F(QuorrelWindow, StartShowsTheCatalogueAndWritesTheDefaultNewsPage)
{
    // Checked first, so the page found after start() must have been written by start().
    ASSERT_FALSE(QFileInfo::exists(file("data/qov_news.qdn")));
    start();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Q.O.V Lotto Database Download Manager (Beta)"));
    EXPECT_GE(form_->width(), TForm1::Minimum_Width);
    EXPECT_GE(form_->height(), TForm1::Minimum_Height);
    ASSERT_EQ(form_->TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(form_->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Eire"));
    EXPECT_EQ(form_->TreeView1->topLevelItem(0)->child(0)->text(0), QStringLiteral("Dublin"));
    // The country node is shown but cannot be renamed.
    EXPECT_FALSE(form_->TreeView1->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("Old Title"), QStringLiteral("Other")}));
    EXPECT_EQ(rows(2), (QStringList{QStringLiteral("game.qvx"), QStringLiteral("other.qvx")}));
    EXPECT_EQ(status(), QStringLiteral("---"));
    EXPECT_EQ(form_->Current_Address(), QStringLiteral("---"));
    EXPECT_FALSE(downloadEnabled());
    EXPECT_EQ(form_->ProgressBar1->value(), 0);

    // The region node lists its own file.
    form_->TreeView1->setCurrentItem(form_->TreeView1->topLevelItem(0)->child(0));
    // The region file list is filled by the tree's current-item handler, which runs during the
    // pump.
    pump();
    EXPECT_EQ(rows(1), QStringList{QStringLiteral("City")});

    // The missing local page was written from the built-in one, and is shown.
    const QByteArray page = Read_File(file("data/qov_news.qdn"));
    // The written page must match the built-in one byte for byte in its opening, including its
    // CRLF line ends.
    EXPECT_TRUE(page.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
    EXPECT_TRUE(page.contains("charset=iso-8859-1\">\r\n"));
    EXPECT_TRUE(page.contains("Start :: Q.O.V News Section"));
    EXPECT_TRUE(form_->WebBrowser1->toPlainText().contains(QStringLiteral("Thank You for using Q.O.V")));
    EXPECT_TRUE(form_->WebBrowser1->toPlainText().contains(QStringLiteral("Regards")));

    // A local page that exists is shown as it is.
    form_.reset();
    // The first window has been destroyed, so the second start() reads this file rather than the
    // one it wrote.
    ASSERT_TRUE(Write_File(file("data/qov_news.qdn"), "<html><body><p>My own news</p></body></html>"));
    start();
    EXPECT_EQ(form_->WebBrowser1->toPlainText(), QStringLiteral("My own news"));
    // An existing page is shown but not rewritten.
    EXPECT_EQ(Read_File(file("data/qov_news.qdn")), QByteArray("<html><body><p>My own news</p></body></html>"));
}

TEST_F(QuorrelWindow, DownloadIsEnabledOnlyForSevenZipAddresses)
{
    start();
    selectRow(0);
    // Selecting a row loads that file's address from the catalogue.
    EXPECT_EQ(form_->Current_Address(), server_.Url(QStringLiteral("/game.7z")));
    EXPECT_TRUE(downloadEnabled());

    struct Case {
        const char* Address;
        bool Enabled;
    };
    const std::vector<Case> cases = {
        {"http://example.org/db/game.7z", true},
        {"https://example.org:8443/game.7z", true},
        {"http://example.org/game.7Z", false},
        {"http://example.org/GAME.7Z", false},
        {"http://www.example.org", false},
        {"http://www.example.org/", false},
        {"http://example.org/download", false},
        {"http://files.7z", false},
        {"http://files.7z/", false},
        {"http://example.org/game.7z.zip", false},
        {"http://example.org/game.zip", false},
        {"", false},
        {"---", false},
    };
    for (const Case& test : cases) {
        // Address_Edited is called directly, as the address field would call it. Current_Address
        // echoes the text exactly, even "---" and "".
        form_->Address_Edited(QString::fromUtf8(test.Address));
        EXPECT_EQ(downloadEnabled(), test.Enabled) << test.Address;
        EXPECT_EQ(form_->Current_Address(), QString::fromUtf8(test.Address)) << test.Address;
    }

    // The other file has no address; no row at all is "---".
    selectRow(1);
    // A file with no address gives an empty string, which is distinct from the "---" shown when no
    // row is selected.
    EXPECT_EQ(form_->Current_Address(), QString());
    EXPECT_FALSE(downloadEnabled());
    form_->Address_Edited(QStringLiteral("http://example.org/other.7z"));
    EXPECT_TRUE(downloadEnabled());
    // Clearing the selection resets the address and turns Download off, even though an edit had
    // just turned it on.
    form_->ListView1->clearSelection();
    pump();
    EXPECT_EQ(form_->Current_Address(), QStringLiteral("---"));
    EXPECT_EQ(status(), QStringLiteral("---"));
    EXPECT_FALSE(downloadEnabled());
}

TEST_F(QuorrelWindow, F2EditsTheSelectedAddress)
{
    start();
    // Without a selected row F2 opens nothing.
    form_->ListView1->clearSelection();
    pump();
    // Sent to the window itself while no row is selected; the editor must not open.
    QTest::keyClick(form_.get(), Qt::Key_F2);
    pump();
    EXPECT_TRUE(answers_.Dialogs().empty());

    selectRow(1);
    struct Case {
        const char* Button;
        const char* Typed;
        const char* Expected;
    };
    const std::vector<Case> cases = {
        {"&OK", "http://example.org/other.7z", "http://example.org/other.7z"},
        {"&Cancel", "http://example.org/never.7z", "http://example.org/other.7z"},
        {"&OK", "http://example.org/other.7Z", "http://example.org/other.7Z"},
    };
    for (const Case& test : cases) {
        // Captured by reference so the check after the dialog closes can see what the editor first
        // showed.
        QString shownText;
        // Runs inside the editor's loop, before the answerer presses the button.
        QTimer::singleShot(0, form_.get(), [&] {
            shownText = form_->Form2->Edit1->text();
            // Selecting all first means the typed text replaces the old address rather than being
            // added to it.
            form_->Form2->Edit1->selectAll();
            QTest::keyClicks(form_->Form2->Edit1, QString::fromUtf8(test.Typed));
        });
        // The label includes the "&" accelerator marker, because buttons are matched by their
        // text.
        answers_.Queue(QString::fromUtf8(test.Button));
        const QString before = form_->Current_Address();
        // As the user presses it: on the list, which has the focus.
        form_->ListView1->setFocus();
        QTest::keyClick(form_->ListView1, Qt::Key_F2);
        pump();
        ASSERT_FALSE(answers_.Dialogs().empty());
        EXPECT_EQ(answers_.Dialogs().back().Title, QStringLiteral("Edit Download URL"));
        EXPECT_EQ(form_->Current_Address(), QString::fromUtf8(test.Expected)) << test.Button;
        // The edit goes into the window's own catalogue. In the "&Cancel" case the value from the
        // earlier "&OK" stays: other.7z, not never.7z.
        EXPECT_EQ(form_->Catalogue()[0].Files[1].Download, test.Expected) << test.Button;
        // The third case accepts "other.7Z" as an address but leaves Download off, by the same
        // case-sensitive rule as above.
        EXPECT_EQ(downloadEnabled(), QString::fromUtf8(test.Expected).endsWith(QLatin1String(".7z")));
        // Each time, the editor opened with the address as it stood before that edit.
        EXPECT_EQ(shownText, before) << test.Button;
    }
}

TEST_F(QuorrelWindow, AGoodArchiveReplacesTheDatabaseAndItsTitleShows)
{
    serve(QStringLiteral("/game.7z"), Make_7z({{QStringLiteral("game.qvx"), database("New Title")}}));
    start();
    selectRow(0);
    // Records the highest value the bar reaches, because by the time the click returns the bar is
    // back at 0.
    int highest = 0;
    QObject::connect(form_->ProgressBar1, &QProgressBar::valueChanged,
                     [&highest](int value) { highest = std::max(highest, value); });

    clickDownload();
    EXPECT_EQ(status(), QStringLiteral("Download successful"));
    EXPECT_EQ(rows(1), (QStringList{QStringLiteral("New Title"), QStringLiteral("Other")}));
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(form_->ProgressBar1->value(), 0);
    // The downloaded archive is kept in the program folder after a success.
    EXPECT_TRUE(QFileInfo(file("extract_qov.7z")).isFile());
    // gtest evaluates the streamed message only when the check fails, so front() is called only
    // when a dialog exists.
    EXPECT_TRUE(answers_.Dialogs().empty()) << answers_.Dialogs().front().Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("data/qov_download.log")));
    // Ready for the next one; nothing is left in the database folder but the files.
    EXPECT_TRUE(downloadEnabled());
    EXPECT_FALSE(form_->Downloading());
    // Lists hidden entries too, so any temporary or backup file left beside the databases would
    // make the lists differ.
    EXPECT_EQ(QDir(file("Databases")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Dublin"), QStringLiteral("game.qvx"), QStringLiteral("other.qvx")}));
    // Without a news address nothing else was fetched.
    EXPECT_FALSE(form_->News_Fetched);
}

TEST_F(QuorrelWindow, AHostileArchiveIsReportedAndWritesNothingOutside)
{
    // The archive holds one entry that climbs out of the folder, one with an absolute path inside
    // the program folder, one symlink to the program folder, and one good database.
    serve(QStringLiteral("/game.7z"),
          Make_7z({{QStringLiteral("../escaped.txt"), "up"},
                   {file("absolute.txt"), "absolute"},
                   {QStringLiteral("link"), {}, Entry::Symlink, folder_.Path()},
                   {QStringLiteral("game.qvx"), database("New Title")}}));
    start();
    selectRow(0);
    clickDownload();
    EXPECT_FALSE(QFileInfo::exists(file("escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(file("absolute.txt")));
    EXPECT_FALSE(QFileInfo::exists(file("Databases/link")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("These entries of the archive were not unpacked:")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("../escaped.txt (outside the folder)")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("link (a link)")));
    // The refused entries do not stop the good entry from being installed.
    EXPECT_EQ(rows(1)[0], QStringLiteral("New Title"));
}

TEST_F(QuorrelWindow, FailedDownloadsAndDamagedArchivesChangeNothing)
{
    const QByteArray good = Make_7z({{QStringLiteral("game.qvx"), database("New Title")}});
    // The first half of a good archive, so the transfer works and the unpacking refuses it.
    serve(QStringLiteral("/cut.7z"), good.left(good.size() / 2));
    // Stored data, so the damage decodes and only its checksum shows it.
    const QByteArray stored = database("New Title") + QByteArray(3000, 's');
    QByteArray crc = Make_7z({{QStringLiteral("game.qvx"), stored}}, "copy");
    // Storing copies the payload into the archive unchanged, so indexOf finds it. The extra 3000
    // bytes keep offset 100 inside it, and flipping one bit there damages only the content.
    crc[crc.indexOf(stored) + 100] ^= 0x01;
    serve(QStringLiteral("/crc.7z"), crc);
    // Far more than any database once unpacked.
    serve(QStringLiteral("/huge.7z"),
          Make_7z({{QStringLiteral("game.qvx"), QByteArray(quorrel::Max_Unpacked_Bytes + (44 << 20), '\0')}}));
    Http_Test_Server::Page stalled;
    // The server takes the request and sends nothing, so only the time-out ends the transfer.
    stalled.Silent = true;
    server_.Set(QStringLiteral("/stalled.7z"), stalled);
    // Read once; after every case the file must still hold exactly these bytes.
    const QByteArray old = Read_File(file("Databases/game.qvx"));
    start();
    selectRow(0);

    struct Case {
        const char* Path;
        bool Unpacked;       // the download worked and the unpacking refused the archive
        int Time_Out;        // seconds
        const char* Failure; // of the download
    };
    // Only the silent server waits for a short time-out.
    const std::vector<Case> cases = {
        {"/missing.7z", false, kTimeOut, "the server answered 404 Error"},
        {"/stalled.7z", false, 1, "nothing arrived for 1 s"},
        {"/cut.7z", true, kTimeOut, ""},
        {"/crc.7z", true, kTimeOut, ""},
        {"/huge.7z", true, kTimeOut, ""},
    };
    const QString refused = QStringLiteral("Download unsuccessful: ");
    // Settings are read only when the window is built, so the window is rebuilt whenever a case
    // needs another time-out. /missing.7z keeps kTimeOut, /stalled.7z rebuilds with 1, and /cut.7z
    // rebuilds again with kTimeOut.
    int timeOut = kTimeOut;
    for (const Case& test : cases) {
        if (test.Time_Out != timeOut) {
            timeOut = test.Time_Out;
            form_->close();
            writeSettings("", timeOut);
            start();
            selectRow(0);
        }
        // Cleared so each case is judged only on its own dialogs.
        answers_.Clear();
        form_->Address_Edited(server_.Url(QString::fromUtf8(test.Path)));
        ASSERT_TRUE(downloadEnabled()) << test.Path;
        clickDownload();
        // Every case must leave the database, the title, the progress bar and the button as they
        // were before.
        EXPECT_EQ(Read_File(file("Databases/game.qvx")), old) << test.Path;
        EXPECT_EQ(rows(1)[0], QStringLiteral("Old Title")) << test.Path;
        EXPECT_EQ(form_->ProgressBar1->value(), 0) << test.Path;
        EXPECT_TRUE(downloadEnabled()) << test.Path;
        if (!test.Unpacked) {
            // The status says why; no box for a server that failed.
            EXPECT_EQ(status(), refused + QString::fromUtf8(test.Failure)) << test.Path;
            EXPECT_TRUE(answers_.Dialogs().empty()) << test.Path;
            continue;
        }
        // The status, the box and the log give the unpacking's reason in the same words.
        ASSERT_TRUE(status().startsWith(refused)) << test.Path << ": " << status().toStdString();
        // The unpacking's reason is whatever follows the prefix. The dialog and the log must then
        // contain those same words.
        const QString reason = status().mid(refused.size());
        EXPECT_FALSE(reason.trimmed().isEmpty()) << test.Path;
        EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while downloading Q.O.V Lotto Database.")));
        EXPECT_TRUE(answers_.Saw(reason)) << test.Path << ": " << reason.toStdString();
        // Written only on failure; a success leaves no log.
        const QByteArray log = Read_File(file("data/qov_download.log"));
        // One line, the sentences apart.
        EXPECT_TRUE(log.contains("\r\nError while downloading Q.O.V Lotto Database. " + reason.toUtf8() +
                                 "\r\nRef: QOV Database Download 001013"))
            << test.Path << ": " << log.toStdString();
    }
    // After the loop the status comes from the last case, /huge.7z.
    EXPECT_TRUE(status().contains(QStringLiteral("far more than any database"))) << status().toStdString();
    // None of the failures may leave temporary files among the databases.
    EXPECT_EQ(QDir(file("Databases")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Dublin"), QStringLiteral("game.qvx"), QStringLiteral("other.qvx")}));
}

// Archives that place nothing are failures: the status and the report name
// the refused entries, the old file stays and the news page is not fetched.
TEST_F(QuorrelWindow, AnArchiveOfRefusedEntriesOnlyIsAFailure)
{
    // A news address is set and served here, so the zero request count at the end shows that
    // failed downloads skip the news.
    writeSettings(server_.Url(QStringLiteral("/news.qdn")).toStdString(), kTimeOut);
    serve(QStringLiteral("/news.qdn"), "<html><body><p>Fresh news</p></body></html>");
    const QByteArray old = Read_File(file("Databases/game.qvx"));
    struct Case {
        const char* Path;
        std::vector<Entry> Entries;
        const char* Named; // in the reason
    };
    // In order: a name that climbs out, an absolute path to the real game.qvx, and a link named
    // game.qvx that points at a scratch database.
    const std::vector<Case> cases = {
        {"/up.7z", {{QStringLiteral("../evil.qvx"), database("Evil")}}, "../evil.qvx (outside the folder)"},
        {"/absolute.7z", {{file("Databases/game.qvx"), database("Evil")}}, "(outside the folder)"},
        {"/link.7z", {{QStringLiteral("game.qvx"), {}, Entry::Symlink, file("scratch/Evil.qvx")}},
         "game.qvx (a link)"},
    };
    for (const Case& test : cases)
        serve(QString::fromUtf8(test.Path), Make_7z(test.Entries));
    start();
    selectRow(0);
    const QString refused = QStringLiteral("Download unsuccessful: ");
    for (const Case& test : cases) {
        answers_.Clear();
        form_->Address_Edited(server_.Url(QString::fromUtf8(test.Path)));
        clickDownload();
        EXPECT_TRUE(status().startsWith(refused)) << test.Path << ": " << status().toStdString();
        EXPECT_TRUE(status().contains(QString::fromUtf8(test.Named))) << test.Path << ": " << status().toStdString();
        EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while downloading Q.O.V Lotto Database."))) << test.Path;
        // When nothing is placed, the refused names go into the error box rather than a separate
        // list box.
        EXPECT_FALSE(answers_.Saw(QStringLiteral("These entries of the archive were not unpacked:"))) << test.Path;
        EXPECT_EQ(Read_File(file("Databases/game.qvx")), old) << test.Path;
        // The link entry must not replace the database with a link.
        EXPECT_FALSE(QFileInfo(file("Databases/game.qvx")).isSymLink()) << test.Path;
        EXPECT_FALSE(QFileInfo::exists(file("evil.qvx"))) << test.Path;
        EXPECT_EQ(rows(1)[0], QStringLiteral("Old Title")) << test.Path;
    }
    EXPECT_EQ(server_.Requests(QStringLiteral("/news.qdn")), 0);
    EXPECT_FALSE(form_->News_Fetched);
}

// An archive that names thousands of entries it cannot have: the box, the
// status and the log name the first few and count the rest, and a retry adds
// no more to the log than the first try did.
TEST_F(QuorrelWindow, ManyRefusedEntriesAreNamedAFewAndCounted)
{
    // 2000 entries with empty content, zero-padded to five digits, so the first and tenth names
    // are known exactly.
    std::vector<Entry> refused;
    for (int i = 0; i < 2000; ++i)
        refused.push_back({QStringLiteral("../refused_%1.qvx").arg(i, 5, 10, QLatin1Char('0')), {}});
    std::vector<Entry> beside = refused;
    beside.push_back({QStringLiteral("game.qvx"), database("New Title")});
    serve(QStringLiteral("/beside.7z"), Make_7z(beside));
    serve(QStringLiteral("/alone.7z"), Make_7z(refused));
    start();
    selectRow(0);
    const QString first = QStringLiteral("../refused_00000.qvx (outside the folder)");
    // Ten names are shown, refused_00000 to refused_00009, so 2000 − 10 leaves "1,990 more", with
    // a digit-grouping comma.
    const QString more = QStringLiteral("... and 1,990 more");

    // With a good entry beside them the download succeeds, and the refused entries are reported in
    // one box.
    form_->Address_Edited(server_.Url(QStringLiteral("/beside.7z")));
    clickDownload();
    EXPECT_EQ(status(), QStringLiteral("Download successful"));
    ASSERT_EQ(answers_.Dialogs().size(), 1u);
    const QString box = answers_.Dialogs().front().Text;
    // The box joins the heading and the names with spaces; the status below separates names with
    // ", ".
    EXPECT_TRUE(box.startsWith(QStringLiteral("These entries of the archive were not unpacked: ") + first))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("../refused_00009.qvx (outside the folder) ") + more))
        << box.toStdString();
    EXPECT_EQ(rows(1)[0], QStringLiteral("New Title"));

    form_->Address_Edited(server_.Url(QStringLiteral("/alone.7z")));
    qint64 logSize = 0;
    // Tries the same archive twice and measures how much the log grows each time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        answers_.Clear();
        clickDownload();
        EXPECT_TRUE(status().startsWith(QStringLiteral("Download unsuccessful: No entry of the archive could be "
                                                       "unpacked: ") +
                                        first))
            << status().toStdString();
        EXPECT_TRUE(status().endsWith(QStringLiteral("../refused_00009.qvx (outside the folder), ") + more))
            << status().toStdString();
        // The dialog repeats the status text that follows the prefix.
        EXPECT_TRUE(answers_.Saw(status().mid(int(std::strlen("Download unsuccessful: ")))));
        const QByteArray log = Read_File(file("data/qov_download.log"));
        EXPECT_TRUE(log.contains(more.toUtf8())) << log.toStdString();
        // Each try adds one record of a few lines.
        EXPECT_LT(log.size() - logSize, 2000) << attempt;
        logSize = log.size();
    }
    // The failures leave the title installed by the earlier success.
    EXPECT_EQ(rows(1)[0], QStringLiteral("New Title"));
}

// A news page over the limit is not taken, and the log says so; the old page
// stays and no box interrupts the user.
TEST_F(QuorrelWindow, ANewsPageOverTheLimitIsNamedInTheLog)
{
    // The second argument sets a 2 s time-out. The news page is served one byte over the limit.
    writeSettings(server_.Url(QStringLiteral("/news.qdn")).toStdString(), 2);
    ASSERT_TRUE(Write_File(file("data/qov_news.qdn"), "<html><body><p>Old news</p></body></html>"));
    serve(QStringLiteral("/news.qdn"), QByteArray(qov_download::News_Page_Limit + 1, 'n'));
    serve(QStringLiteral("/game.7z"), Make_7z({{QStringLiteral("game.qvx"), database("New Title")}}));
    start();
    selectRow(0);
    clickDownload();
    EXPECT_EQ(status(), QStringLiteral("Download successful"));
    // The good download does fetch the page once; it is the size check that turns it away.
    EXPECT_EQ(server_.Requests(QStringLiteral("/news.qdn")), 1);
    EXPECT_FALSE(form_->News_Fetched);
    EXPECT_TRUE(answers_.Dialogs().empty());
    // The old page stays as the local file.
    EXPECT_EQ(Read_File(file("data/qov_news.qdn")), QByteArray("<html><body><p>Old news</p></body></html>"));
    const QByteArray log = Read_File(file("data/qov_download.log"));
    EXPECT_TRUE(log.contains("\r\nThe news page is larger than 4 MiB and was not taken; the old page stays.\r\n"
                             "Ref: QOV Database Download 001011\r\n"))
        << log.toStdString();
}

// An archive larger than the unpacking takes is refused by its stated length,
// with words that say why; the last archive and the database stay.
TEST_F(QuorrelWindow, AnArchiveTooLargeToUnpackIsRefusedAtOnce)
{
    // Its header states a length far beyond the limit, so the window can refuse the archive from
    // the header alone. 64 pieces of 64 KiB follow, 4 MiB in all.
    Scripted_Http_Server huge;
    ASSERT_TRUE(huge.Listening());
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1000000000000000\r\n\r\n";
    std::vector<Scripted_Http_Server::Step> script{{0, head}};
    for (int i = 0; i < 64; ++i)
        script.push_back({0, QByteArray(64 << 10, 'z')});
    huge.Play(script);
    writeCatalogue(huge.Url(QStringLiteral("/game.7z")).toStdString());
    // The archive from a previous download must survive the refusal unchanged.
    ASSERT_TRUE(Write_File(file("extract_qov.7z"), "the last archive"));
    const QByteArray old = Read_File(file("Databases/game.qvx"));
    start();
    selectRow(0);
    clickDownload();
    // >> 20 turns the byte limit into whole MiB for the message.
    EXPECT_EQ(status(), QStringLiteral("Download unsuccessful: The archive is larger than %1 MiB, more than the "
                                       "unpacking takes; the old files stay")
                            .arg(quorrel::Max_Archive_Bytes >> 20));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while downloading Q.O.V Lotto Database.")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("more than the unpacking takes")));
    EXPECT_EQ(Read_File(file("extract_qov.7z")), QByteArray("the last archive"));
    EXPECT_EQ(Read_File(file("Databases/game.qvx")), old);
    EXPECT_TRUE(downloadEnabled());
}

// The status line shows its whole text, a long reason wrapped, at the
// window's smallest size.
TEST_F(QuorrelWindow, TheStatusLineShowsItsWholeText)
{
    start();
    // The smallest size the window allows is where wrapping is tightest.
    form_->resize(TForm1::Minimum_Width, TForm1::Minimum_Height);
    pump();
    QLabel* label = form_->Status_Text;
    for (const QString& text :
         {QStringLiteral("Download unsuccessful"), QStringLiteral("Download successful"),
          QStringLiteral("Download unsuccessful: Not enough free space in /home/player/Q.O.V/Databases/Ireland to "
                         "unpack the archive (1048576 bytes free): game.qvx")}) {
        // The text is set directly on the label; the check covers only layout, not how the text
        // arises.
        label->setText(text);
        pump();
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        // Measures the wrapped text inside the label's content area; both its width and its height
        // must fit.
        const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, text);
        EXPECT_LE(needed.width(), room.width()) << text.toStdString();
        EXPECT_LE(needed.height(), room.height()) << text.toStdString();
        EXPECT_TRUE(label->isVisible());
    }
}

TEST_F(QuorrelWindow, TheNewsPageIsFetchedAfterTheFirstGoodDownloadOnly)
{
    writeSettings(server_.Url(QStringLiteral("/news.qdn")).toStdString(), kTimeOut);
    ASSERT_TRUE(Write_File(file("data/qov_news.qdn"), "<html><body><p>Old news</p></body></html>"));
    serve(QStringLiteral("/game.7z"), Make_7z({{QStringLiteral("game.qvx"), database("New Title")}}));
    start();
    // The news address is read from the settings when the window is built.
    EXPECT_EQ(form_->News().Address, server_.Url(QStringLiteral("/news.qdn")).toStdString());
    selectRow(0);

    // The news server fails first: the old page stays and the next download tries again.
    clickDownload();
    EXPECT_EQ(server_.Requests(QStringLiteral("/news.qdn")), 1);
    EXPECT_FALSE(form_->News_Fetched);
    EXPECT_EQ(form_->WebBrowser1->toPlainText(), QStringLiteral("Old news"));
    EXPECT_EQ(Read_File(file("data/qov_news.qdn")), QByteArray("<html><body><p>Old news</p></body></html>"));

    serve(QStringLiteral("/news.qdn"), "<html><body><p>Fresh news</p></body></html>");
    for (int i = 0; i < 2; ++i) {
        clickDownload();
        EXPECT_EQ(status(), QStringLiteral("Download successful"));
    }
    // Three archive downloads but only two news requests: the second download fetches the page,
    // and News_Fetched stops the third from fetching again.
    EXPECT_EQ(server_.Requests(QStringLiteral("/game.7z")), 3);
    EXPECT_EQ(server_.Requests(QStringLiteral("/news.qdn")), 2);
    EXPECT_TRUE(form_->News_Fetched);
    EXPECT_EQ(form_->WebBrowser1->toPlainText(), QStringLiteral("Fresh news"));
    EXPECT_EQ(Read_File(file("data/qov_news.qdn")), QByteArray("<html><body><p>Fresh news</p></body></html>"));
    // The fetched page replaces the local file in place, with no second file left beside it.
    EXPECT_FALSE(QFileInfo::exists(file("data/qov_news2.qdn")));
}

TEST_F(QuorrelWindow, WhileDownloadingTheWindowAnswersButNoSecondDownloadStarts)
{
    Http_Test_Server::Page slow;
    slow.Body = Make_7z({{QStringLiteral("game.qvx"), database("New Title")}});
    slow.Split = true; // the second half 100 ms later
    server_.Set(QStringLiteral("/game.7z"), slow);
    start();
    selectRow(0);

    bool ran = false, enabledMeanwhile = true, stopMeanwhile = false, downloading = false;
    // Fires at 20 ms, before the second half arrives at 100 ms, so it runs inside the transfer's
    // event handling. Re-selecting the row and calling Download_Click must neither re-enable the
    // button nor start another request.
    QTimer::singleShot(20, form_.get(), [&] {
        ran = true;
        downloading = form_->Downloading();
        enabledMeanwhile = downloadEnabled();
        stopMeanwhile = form_->Button_Stop->isEnabled();
        // Re-selecting the row does not bring the button back.
        selectRow(0);
        enabledMeanwhile = enabledMeanwhile || downloadEnabled();
        form_->Download_Click();
    });
    // Stop is off before any download starts.
    EXPECT_FALSE(form_->Button_Stop->isEnabled());
    clickDownload();

    // Shows that the window handled its events while the transfer was running.
    ASSERT_TRUE(ran) << "the window's events ran during the transfer";
    EXPECT_TRUE(downloading);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(stopMeanwhile);
    EXPECT_FALSE(form_->Button_Stop->isEnabled());
    // One request proves the second Download_Click started nothing.
    EXPECT_EQ(server_.Requests(QStringLiteral("/game.7z")), 1);
    EXPECT_EQ(status(), QStringLiteral("Download successful"));
    EXPECT_EQ(rows(1)[0], QStringLiteral("New Title"));
}

// A server that drips the archive: "&Stop", closing the window and the time
// limit of the settings each end the transfer, and the old files stay.
class QuorrelDrip : public QuorrelWindow {
protected:
    // The base catalogue is replaced so the first country file points at the drip server, which
    // sends its body slowly.
    void SetUp() override
    {
        QuorrelWindow::SetUp();
        ASSERT_TRUE(drip_.Listening());
        // Whole after 4 s, unless something ends it first.
        const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 200\r\n\r\n";
        drip_.Play(Scripted_Http_Server::Drip(head, 200, 20));
        writeCatalogue(drip_.Url(QStringLiteral("/game.7z")).toStdString());
        old_ = Read_File(file("Databases/game.qvx"));
        // A previous archive that stopping, closing or the time limit must leave unchanged.
        ASSERT_TRUE(Write_File(file("extract_qov.7z"), "the last archive"));
    }
    // Presses "&Stop" as the user does once the transfer is under way.
    void pressStopSoon()
    {
        // Fires at 300 ms, while the drip is still sending. It records whether Stop was enabled
        // and the transfer running at the moment it was pressed.
        QTimer::singleShot(300, form_.get(), [this] {
            stopWasOn_ = form_->Button_Stop->isEnabled() && form_->Transferring();
            QTest::mouseClick(form_->Button_Stop, Qt::LeftButton);
        });
    }
    // Shared by the three ways of ending the transfer: nothing replaced, the state cleared, Stop
    // off again, and no dialog.
    void expectNothingChanged() const
    {
        EXPECT_EQ(Read_File(file("Databases/game.qvx")), old_);
        EXPECT_EQ(Read_File(file("extract_qov.7z")), QByteArray("the last archive"));
        EXPECT_FALSE(form_->Downloading());
        EXPECT_FALSE(form_->Transferring());
        EXPECT_FALSE(form_->Button_Stop->isEnabled());
        EXPECT_TRUE(answers_.Dialogs().empty());
    }

    Scripted_Http_Server drip_;
    QByteArray old_;
    bool stopWasOn_ = false;
};

TEST_F(QuorrelDrip, StopEndsTheDownload)
{
    start();
    selectRow(0);
    // The "&" marks the accelerator key in the button text.
    EXPECT_EQ(form_->Button_Stop->text(), QStringLiteral("&Stop"));
    EXPECT_FALSE(form_->Button_Stop->isEnabled());
    pressStopSoon();
    clickDownload();
    EXPECT_TRUE(stopWasOn_);
    EXPECT_EQ(status(), QStringLiteral("Download stopped"));
    expectNothingChanged();
    EXPECT_TRUE(downloadEnabled());
}

TEST_F(QuorrelDrip, ClosingTheWindowEndsTheDownload)
{
    start();
    selectRow(1);
    // The second file's address is edited, so the catalogue written at close must contain it.
    form_->Address_Edited(drip_.Url(QStringLiteral("/other.7z")));
    bool closed = false;
    // During a transfer close() is accepted at once, unlike during unpacking.
    QTimer::singleShot(300, form_.get(), [&] { closed = form_->close(); });
    clickDownload();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form_->isVisible());
    expectNothingChanged();
    // Closing wrote the catalogue as ever.
    EXPECT_NE(folder_.Read_Text("data/dbFiles.ini").find("/other.7z"), std::string::npos);
}

TEST_F(QuorrelDrip, TheTimeLimitOfTheSettingsEndsTheDownload)
{
    {
        // Opened in append mode, so the line joins the only section the settings file has.
        std::ofstream out(folder_.File("data/qov.ini"), std::ios::binary | std::ios::app);
        out << "Download Time Limit=1\r\n";
    }
    start();
    EXPECT_EQ(form_->News().Time_Limit_Seconds, 1);
    selectRow(0);
    QElapsedTimer clock;
    clock.start();
    clickDownload();
    // 900 ms rather than 1000 leaves room for timer slack while still ruling out an early end.
    EXPECT_GE(clock.elapsed(), 900) << "ended by the limit, not sooner";
    EXPECT_EQ(status(), QStringLiteral("Download unsuccessful: the download took longer than 1 s"));
    expectNothingChanged();
}

TEST_F(QuorrelWindow, ClosingWhileUnpackingClosesOnceTheFilesArePlaced)
{
    serve(QStringLiteral("/game.7z"), Make_7z({{QStringLiteral("game.qvx"), database("New Title")}}));
    start();
    selectRow(0);
    bool asked = false, closedAtOnce = true;
    // A non-zero value while no transfer is running means the unpacking has begun. Only the first
    // such value asks the window to close. form_ as the context ends the connection with the
    // window.
    QObject::connect(form_->ProgressBar1, &QProgressBar::valueChanged, form_.get(), [&](int value) {
        if (asked || value == 0 || form_->Transferring())
            return;
        asked = true;
        closedAtOnce = form_->close();
    });
    clickDownload();
    ASSERT_TRUE(asked);
    // The close is refused at that moment. The window then closes by itself once the new database
    // is in place.
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(rows(1)[0], QStringLiteral("New Title"));
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(form_->Downloading());
}

TEST_F(QuorrelWindow, AnUnpackingEndedMidwayIsPutBackAtTheStart)
{
    const QByteArray old = Read_File(file("Databases/game.qvx"));
    const QString archive = file("scratch/left.7z");
    // The archive also holds pages/new.htm, so putting things back must remove a placed folder as
    // well as restore the database.
    ASSERT_TRUE(Write_File(archive, Make_7z({{QStringLiteral("game.qvx"), database("New Title")},
                                             {QStringLiteral("pages/new.htm"), "<html>new</html>"}})));
    // Ended after the old copy was kept, the record written and both placed.
    const quorrel::Unpack_Result ended =
        quorrel::Unpack(archive, file("Databases"), {}, [](int step) { return step == 4; });
    ASSERT_EQ(ended.Error, QStringLiteral("Stopped midway"));
    // Confirms the stopped unpacking really changed the folder before the window starts.
    ASSERT_NE(Read_File(file("Databases/game.qvx")), old);

    start();
    // Building the window finds the unfinished unpacking and restores the old files without
    // asking.
    EXPECT_EQ(Read_File(file("Databases/game.qvx")), old);
    EXPECT_EQ(rows(1)[0], QStringLiteral("Old Title"));
    EXPECT_TRUE(answers_.Dialogs().empty());
    // No "pages" folder and no leftovers remain.
    EXPECT_EQ(QDir(file("Databases")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Dublin"), QStringLiteral("game.qvx"), QStringLiteral("other.qvx")}));
}

TEST_F(QuorrelWindow, ClosingWritesTheAddressesAndKeepsTheHostsEdits)
{
    start();
    selectRow(1);
    // Edits the address of other.qvx, then the region's city file, so both country and region
    // addresses are written.
    form_->Address_Edited(QStringLiteral("http://example.org/other.7z"));
    form_->TreeView1->setCurrentItem(form_->TreeView1->topLevelItem(0)->child(0));
    pump();
    selectRow(0);
    form_->Address_Edited(QStringLiteral("http://example.org/city.7z"));

    // Meanwhile the host saved its own edits: a new country, and the game file gone.
    {
        // Plays the other program: it reads the same catalogue, drops the first country file and
        // adds Wales, then saves only the structure against the catalogue it read.
        Lotto_DBase_Catalogue hostBase;
        std::string location;
        ASSERT_TRUE(qov_catalogue::Read(folder_.File("data/dbFiles.ini"), folder_.Path_Bytes(), hostBase, location,
                                        qov_catalogue::Host_Codes));
        Lotto_DBase_Catalogue hostMine = hostBase;
        hostMine[0].Files.erase(hostMine[0].Files.begin());
        hostMine.push_back({"Wales", {}, {{folder_.File("Databases/other.qvx"), ""}}});
        ASSERT_TRUE(qov_catalogue::Save(folder_.File("data/dbFiles.ini"), folder_.Path_Bytes(), hostMine, hostBase,
                                        qov_catalogue::Save_Side::Structure, location, qov_catalogue::Host_Codes));
    }

    // On close the window merges its address edits with the host's structure. other.qvx is now the
    // only country file, index 000, so its address lands on "Country File Download 000".
    EXPECT_TRUE(form_->close());
    const std::string text = folder_.Read_Text("data/dbFiles.ini");
    EXPECT_NE(text.find("Country File Download 000=http://example.org/other.7z"), std::string::npos) << text;
    EXPECT_NE(text.find("Region File Download 000=http://example.org/city.7z"), std::string::npos) << text;

    Lotto_DBase_Catalogue result;
    std::string location;
    ASSERT_TRUE(qov_catalogue::Read(folder_.File("data/dbFiles.ini"), folder_.Path_Bytes(), result, location,
                                    qov_catalogue::Download_Codes));
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[0].Files.size(), 1u);
    EXPECT_EQ(result[0].Files[0].File_Name, folder_.File("Databases/other.qvx"));
    EXPECT_EQ(result[0].Files[0].Download, "http://example.org/other.7z");
    EXPECT_EQ(result[0].Regions[0].Files[0].Download, "http://example.org/city.7z");
    // The host's new country survives the window's write.
    EXPECT_EQ(result[1].Name, "Wales");
}

TEST_F(QuorrelWindow, AnUnreadableCatalogueIsReportedAndNeverWrittenOver)
{
    // A folder where the file should be cannot be read.
    QFile::remove(file("data/dbFiles.ini"));
    // A folder named like the catalogue makes the read fail.
    ASSERT_TRUE(QDir().mkpath(file("data/dbFiles.ini")));
    start();
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while Loading QOV DBase Lotto Files.")));
    EXPECT_EQ(form_->TreeView1->topLevelItemCount(), 0);
    // Even after the failed read, closing is allowed, and the folder is not replaced by a file.
    EXPECT_TRUE(form_->close());
    EXPECT_TRUE(QFileInfo(file("data/dbFiles.ini")).isDir());
}

TEST_F(QuorrelWindow, LinksOnTheNewsPageGoToTheUsersBrowser)
{
    start();
    // The signal is emitted directly, as a click on a link would emit it. The Open_Link recorder
    // set in start() collects the address.
    emit form_->WebBrowser1->anchorClicked(QUrl(QStringLiteral("http://www.example.com/")));
    ASSERT_EQ(links_.size(), 1u);
    EXPECT_EQ(links_[0], QUrl(QStringLiteral("http://www.example.com/")));
}

} // namespace
