// The real QOV program in a temporary program folder, under the offscreen
// platform. Every run has a time-out; the program's dialogs are answered by
// its test control (QOV_TEST_CONTROL=1), which also reports when it is ready.
#include "tests/host/host_test_support.h"
#include "platform/qov_ini.h"
#include "tests/support/test_waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace host_test;

namespace {

constexpr int kTimeoutMs = qov_test::kWaitMs;

class Program {
public:
    explicit Program(const QString& program, const QString& preload = QString(), const QStringList& runAs = {},
                     const QString& home = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!home.isEmpty()) {
            env.insert("HOME", home);
            env.insert("XDG_RUNTIME_DIR", home);
        }
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QOV_TEST_CONTROL", "1");
        if (!preload.isEmpty()) {
            env.insert("LD_PRELOAD", preload);
            env.insert("LSAN_OPTIONS", "exitcode=23");
        }
        process_.setProcessEnvironment(env);
        if (runAs.isEmpty()) {
            process_.setProgram(program);
        } else {
            process_.setProgram(runAs.front());
            process_.setArguments(runAs.mid(1) << program);
        }
        process_.setWorkingDirectory(QDir::tempPath()); // not the program folder: the host finds its own
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kTimeoutMs);
        }
    }

    bool Start()
    {
        process_.start();
        return process_.waitForStarted(kTimeoutMs);
    }

    // Waits for a line of standard output that begins with text.
    bool Wait_For(const QByteArray& text, QByteArray* line = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kTimeoutMs) {
            out_ += process_.readAllStandardOutput();
            err_ += process_.readAllStandardError();
            qsizetype at = 0;
            while (true) {
                const qsizetype end = out_.indexOf('\n', at);
                if (end < 0)
                    break;
                const QByteArray l = out_.mid(at, end - at);
                if (l.startsWith(text)) {
                    if (line)
                        *line = l;
                    out_.remove(0, end + 1);
                    return true;
                }
                at = end + 1;
            }
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }

    void Send(const char* command)
    {
        process_.write(command);
        process_.write("\n");
        process_.waitForBytesWritten(kTimeoutMs);
    }

    bool Finish()
    {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kTimeoutMs))
            return false;
        out_ += process_.readAllStandardOutput();
        err_ += process_.readAllStandardError();
        return process_.exitStatus() == QProcess::NormalExit;
    }
    int Exit_Code() const { return process_.exitCode(); }
    const QByteArray& Output() const { return out_; }
    const QByteArray& Errors() const { return err_; }

private:
    QProcess process_;
    QByteArray out_, err_;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Valid());
        program_ = folder_.Path() + "/QOV";
        ASSERT_TRUE(QFile::copy(QStringLiteral(QOV_PROGRAM_FILE), program_));
        QFile::setPermissions(program_, QFile::permissions(QStringLiteral(QOV_PROGRAM_FILE)));
    }

    // A file of the program folder with the text given.
    void writeFile(const char* relative, const std::string& text) const
    {
        QFile out(folder_.Path() + "/" + relative);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    // The test module "Auto", a background module that opens at start; its path.
    std::string addAutoModule() const
    {
        Module_Config config;
        config.Caption = "Auto";
        config.Kind = "BackGround";
        config.Auto_Open = true;
        return folder_.Add_Module(QOV_TEST_MODULE_GOOD, "Auto", config);
    }

    // Starts the program on the folder, waits until it is ready and closes it
    // through the channel: a clean end with exit code 0.
    void runAndClose(const std::string& Name = std::string())
    {
        Program qov(program_);
        ASSERT_TRUE(qov.Start()) << Name;
        ASSERT_TRUE(qov.Wait_For("QOV-TEST ready")) << Name << qov.Errors().toStdString();
        qov.Send("close");
        ASSERT_TRUE(qov.Wait_For("QOV-TEST closed")) << Name;
        ASSERT_TRUE(qov.Finish()) << Name;
        EXPECT_EQ(qov.Exit_Code(), 0) << Name;
    }

    Program_Folder folder_;
    QString program_;
};

std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// As root a folder's mode stops no write, so the program then runs as
// "nobody", with a home of its own; false when it cannot be run so.
bool runAsNobody(const QString& folder, QStringList& runAs, QString& home)
{
    if (::geteuid() != 0)
        return true;
    if (!QFileInfo::exists("/usr/bin/setpriv"))
        return false;
    home = folder + "/home";
    const bool ready = QDir().mkpath(home) && ::chown(home.toLocal8Bit().constData(), 65534, 65534) == 0 &&
                       ::chmod(home.toLocal8Bit().constData(), 0700) == 0 &&
                       ::chmod(folder.toLocal8Bit().constData(), 0755) == 0;
    EXPECT_TRUE(ready) << "the home of the other user";
    runAs = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    return ready;
}

} // namespace

TEST_F(ProgramTest, AFirstStartOpensTheDefaultDatabaseAndWritesItsSettingsAtClose)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    Program qov(program_);
    ASSERT_TRUE(qov.Start());
    QByteArray ready;
    ASSERT_TRUE(qov.Wait_For("QOV-TEST ready", &ready)) << qov.Errors().toStdString();
    EXPECT_EQ(ready, QByteArray("QOV-TEST ready Q.O.V - Program Lotto"));
    qov.Send("close");
    ASSERT_TRUE(qov.Wait_For("QOV-TEST closed"));
    ASSERT_TRUE(qov.Finish());
    EXPECT_EQ(qov.Exit_Code(), 0);
    EXPECT_FALSE(qov.Errors().contains("QOV-TEST dialog")) << qov.Errors().toStdString();

    const std::string prefix = User_Prefix();
    qov_platform::IniFile ini(folder_.File("data/qov.ini"));
    EXPECT_EQ(ini.ReadString(prefix + "Lotto Database File", "File Name", ""), folder_.File("Databases/default.qvx"));
    EXPECT_EQ(ini.ReadString(prefix + "Q.O.V Plugins", "Visible", ""), "0");
    EXPECT_EQ(ini.ReadInteger(prefix + "QOV News", "Left", 0), 190);
    EXPECT_FALSE(QFile::exists(folder_.Path() + "/data/qov.log")) << "nothing went wrong";
}

TEST_F(ProgramTest, WithoutAnyDatabaseTheProgramReportsAndEnds)
{
    Program qov(program_);
    ASSERT_TRUE(qov.Start());
    ASSERT_TRUE(qov.Finish());
    EXPECT_EQ(qov.Exit_Code(), 0);
    EXPECT_FALSE(qov.Output().contains("QOV-TEST ready"));
    EXPECT_TRUE(qov.Errors().contains("QOV-TEST dialog Error: No valid Lotto Databases found!"))
        << qov.Errors().toStdString();

    const std::vector<std::string> lines = crlfLines(folder_.Read_Text("data/qov.log"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], User_Prefix());
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "No valid Lotto Databases found!");
    // The report names the routine that ran last: reading the catalogue.
    EXPECT_EQ(lines[3].rfind("Ref: QOV FileCentre 001015", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "");
}

TEST_F(ProgramTest, ASecondStartBringsBackTheFirstAndEndsWithoutAWindow)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    Program first(program_);
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.Wait_For("QOV-TEST ready")) << first.Errors().toStdString();
    first.Send("hide");

    Program second(program_);
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.Finish());
    EXPECT_EQ(second.Exit_Code(), 0);
    EXPECT_TRUE(second.Output().isEmpty()) << second.Output().toStdString();
    EXPECT_TRUE(second.Errors().isEmpty() || !second.Errors().contains("QOV-TEST")) << second.Errors().toStdString();
    EXPECT_TRUE(first.Wait_For("QOV-TEST restored"));

    first.Send("close");
    ASSERT_TRUE(first.Wait_For("QOV-TEST closed"));
    ASSERT_TRUE(first.Finish());
    EXPECT_EQ(first.Exit_Code(), 0);
}

TEST_F(ProgramTest, TheProgramLoadsTheModulesOfItsListAndClosesThemAtTheEnd)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    folder_.Write_Module_List({addAutoModule()});
    ASSERT_NO_FATAL_FAILURE(runAndClose());

    const std::vector<std::string> got = folder_.Events("Auto");
    const int run = Find_Event(got, "run 0.39 prefix=" + User_Prefix() + " db=Program Lotto");
    ASSERT_GE(run, 0);
    const int closing = Find_Event(got, "msg 0x5F6 w=1", run);
    EXPECT_GT(closing, run);
    EXPECT_GT(Find_Event(got, "close", closing), closing);
}

// The program under the leak checker: what it allocates for itself, the test
// channel's input among it, is freed by its end.
TEST_F(ProgramTest, ARunDrivenThroughItsTestChannelLeavesNoLeak)
{
    const QString runtime = QStringLiteral(QOV_LEAK_RUNTIME);
    if (runtime.isEmpty())
        GTEST_SKIP() << "no leak checker to preload (or the build checks by itself)";
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    Program qov(program_, runtime);
    ASSERT_TRUE(qov.Start());
    ASSERT_TRUE(qov.Wait_For("QOV-TEST ready")) << qov.Errors().toStdString();
    qov.Send("hide");
    qov.Send("close");
    ASSERT_TRUE(qov.Wait_For("QOV-TEST closed"));
    ASSERT_TRUE(qov.Finish());
    EXPECT_FALSE(qov.Errors().contains("LeakSanitizer")) << qov.Errors().toStdString();
    EXPECT_EQ(qov.Exit_Code(), 0);
}

// Crafted settings files that name one far-numbered key under a huge count:
// the program is ready and closed within the run's time-out (they used to
// take minutes or all memory), and its close saves only the keys there were.
TEST_F(ProgramTest, CraftedCountsInItsFilesCostNoMoreThanTheirKeys)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    Module_Config config;
    config.Caption = "Auto";
    config.Kind = "BackGround";
    const std::string module = folder_.Add_Module(QOV_TEST_MODULE_GOOD, "Auto", config);
    struct Case {
        const char* Name;
        const char* File;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {"module list", "data/qov_plugin.ini",
         "[Total Plugins]\nTotal=2000000000\n[Plugins]\nPath 1=" + module + "\nPath 2000000000=./Plugins/Tessaly.so\n"},
        {"far country", "data/dbFiles.ini",
         "[Countries]\nTotal=2000000000\nCountry 000=Sample\nCountry 1999999999=Far\n"},
        {"one far country", "data/dbFiles.ini", "[Countries]\nTotal=11111111\nCountry 1022001=\n"},
        {"a number past 64 bits", "data/dbFiles.ini",
         "[Countries]\nTotal=2147483647\nCountry 000=A\nCountry 99999999999999999999=X\n"},
    };
    for (const Case& c : cases) {
        QFile::remove(folder_.Path() + "/data/qov_plugin.ini");
        QFile::remove(folder_.Path() + "/data/dbFiles.ini");
        QFile out(folder_.Path() + "/" + c.File);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Text.data(), static_cast<qint64>(c.Text.size()));
        out.close();

        ASSERT_NO_FATAL_FAILURE(runAndClose(c.Name));
        EXPECT_LT(QFileInfo(folder_.Path() + "/data/dbFiles.ini").size(), 4096) << c.Name;
        EXPECT_LT(QFileInfo(folder_.Path() + "/data/qov_plugin.ini").size(), 4096) << c.Name;
    }
    qov_platform::IniFile list(folder_.File("data/qov_plugin.ini"));
    qov_platform::IniFile catalogue(folder_.File("data/dbFiles.ini"));
    EXPECT_EQ(catalogue.ReadInteger("Countries", "Total", -1), 1) << "the key past 64 bits lies beyond the count";
    EXPECT_EQ(catalogue.ReadString("Countries", "Country 000", ""), "A");
}

// Counts past 32 bits in the catalogue and the module list (they used to read
// as 0): the module is loaded, and after a start and a close the catalogue
// still holds its country and database under counts that read again.
TEST_F(ProgramTest, CountsPast32BitsKeepTheCatalogueAndTheModuleList)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    const std::string database = folder_.File("Databases/default.qvx");
    writeFile("data/qov_plugin.ini", "[Total Plugins]\nTotal=3000000000\n[Plugins]\nPath 1=" + addAutoModule() + "\n");
    writeFile("data/dbFiles.ini", "[Countries]\nTotal=3000000000\nCountry 000=Sample\n[Countries :: Sample]\n"
                                  "Files Total=3000000000\nCountry File 000=" + database + "\n");
    ASSERT_NO_FATAL_FAILURE(runAndClose());

    EXPECT_GE(Find_Event(folder_.Events("Auto"), "run 0.39 prefix=" + User_Prefix() + " db=Program Lotto"), 0)
        << "the module of the list was loaded";
    qov_platform::IniFile catalogue(folder_.File("data/dbFiles.ini"));
    EXPECT_EQ(catalogue.ReadString("Countries", "Total", ""), "1");
    EXPECT_EQ(catalogue.ReadString("Countries", "Country 000", ""), "Sample");
    EXPECT_EQ(catalogue.ReadString("Countries :: Sample", "Files Total", ""), "1");
    // Inside the program folder: stored relative to it.
    EXPECT_EQ(catalogue.ReadString("Countries :: Sample", "Country File 000", ""), "./Databases/default.qvx");
}

// A program folder whose data/ cannot be written: one message at start names
// the folder (it used to be three reports about pictures, hidden behind the
// progress window), the buttons keep their pictures, and the reports at the
// close name the routines that failed. As root a folder's mode stops no write,
// so the program then runs as "nobody".
TEST_F(ProgramTest, AFolderThatCannotBeWrittenIsSaidOnceAtStart)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    Module_Config config;
    config.Caption = "Pictured";
    folder_.Write_Module_List({folder_.Add_Module(QOV_TEST_MODULE_GOOD, "Pictured", config)});
    QStringList runAs;
    QString home;
    const QString data = folder_.Path() + "/data";
    if (!runAsNobody(folder_.Path(), runAs, home))
        GTEST_SKIP() << "no setpriv to run the program as another user";
    ASSERT_EQ(::chmod(data.toLocal8Bit().constData(), 0555), 0);
    Program qov(program_, QString(), runAs, home);
    ASSERT_TRUE(qov.Start());
    const bool ready = qov.Wait_For("QOV-TEST ready");
    if (ready) {
        qov.Send("close");
        EXPECT_TRUE(qov.Wait_For("QOV-TEST closed"));
    }
    ASSERT_TRUE(qov.Finish());
    ::chmod(data.toLocal8Bit().constData(), 0755);
    ASSERT_TRUE(ready) << qov.Errors().toStdString();
    EXPECT_EQ(qov.Exit_Code(), 0);

    // The boxes shown (stderr): the one at start, and none at the close for
    // the files that could not be saved.
    QList<QByteArray> told;
    for (const QByteArray& line : qov.Errors().split('\n')) {
        if (line.startsWith("QOV-TEST dialog"))
            told << line;
    }
    const QByteArray native = QDir::toNativeSeparators(data).toUtf8();
    ASSERT_EQ(told.size(), 1) << qov.Errors().toStdString();
    EXPECT_TRUE(told[0].contains("The folder " + native + " cannot be written: settings and catalogue changes will "
                                 "not be kept."))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("Ref: QOV Main 001001")) << told[0].toStdString();
    EXPECT_FALSE(qov.Errors().contains("Error while implementing Q.O.V Addons."))
        << "the picture needs no file: " << qov.Errors().toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + "/qov.ini")) << "nothing was written";
}

// The same folder with the modules' folders read-only too: opening the ticket
// checker, Statistics and the editor and then closing shows no more boxes than
// the one at start (each module's settings save used to show its own).
TEST_F(ProgramTest, ModulesSaySettingsCannotBeSavedNoMoreAfterTheStartSaidIt)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto", "Lotto", "Fenwo5", 20));
    struct Opened {
        const char* Library;
        const char* Name;
        const char* Button;
    };
    const Opened modules[] = {{QOV_MODULE_PRELLIS, "Winnings", "Winnings"},
                              {QOV_MODULE_STATISTICS, "Statistics", "Statistics"},
                              {QOV_MODULE_TESSALY, "Editor", "Builder"}};
    std::vector<std::string> list;
    QStringList readOnly{folder_.Path() + "/data"};
    for (const Opened& m : modules) {
        list.push_back(folder_.Add_Module(m.Library, m.Name, Module_Config{}));
        readOnly << folder_.Path() + "/modules/" + m.Name;
    }
    folder_.Write_Module_List(list);
    QStringList runAs;
    QString home;
    if (!runAsNobody(folder_.Path(), runAs, home))
        GTEST_SKIP() << "no setpriv to run the program as another user";
    for (const QString& f : readOnly)
        ASSERT_EQ(::chmod(f.toLocal8Bit().constData(), 0555), 0) << f.toStdString();
    Program qov(program_, QString(), runAs, home);
    ASSERT_TRUE(qov.Start());
    const bool ready = qov.Wait_For("QOV-TEST ready");
    std::vector<std::string> pressed;
    if (ready) {
        for (const Opened& m : modules) {
            qov.Send((std::string("press ") + m.Button).c_str());
            QByteArray line;
            if (qov.Wait_For("QOV-TEST ", &line))
                pressed.push_back(line.toStdString());
        }
        qov.Send("close");
        EXPECT_TRUE(qov.Wait_For("QOV-TEST closed"));
    }
    ASSERT_TRUE(qov.Finish());
    for (const QString& f : readOnly)
        ::chmod(f.toLocal8Bit().constData(), 0755);
    ASSERT_TRUE(ready) << qov.Errors().toStdString();
    EXPECT_EQ(qov.Exit_Code(), 0);
    ASSERT_EQ(pressed.size(), std::size(modules));
    for (std::size_t i = 0; i < pressed.size(); ++i)
        EXPECT_EQ(pressed[i], std::string("QOV-TEST pressed ") + modules[i].Button);

    QList<QByteArray> told;
    for (const QByteArray& line : qov.Errors().split('\n')) {
        if (line.startsWith("QOV-TEST dialog"))
            told << line;
    }
    ASSERT_EQ(told.size(), 1) << qov.Errors().toStdString();
    EXPECT_TRUE(told[0].contains("cannot be written: settings and catalogue changes will not be kept."))
        << told[0].toStdString();
}

// A settings file that cannot be replaced while the folder can be written: the
// box at the close names the host's own routine, not the part saved before it.
TEST_F(ProgramTest, ASettingsFileThatCannotBeWrittenIsReportedWithTheHostsCode)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    const QString settings = folder_.Path() + "/data/qov.ini";
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings + "/in-the-way"));
    Program qov(program_, QString());
    ASSERT_TRUE(qov.Start());
    ASSERT_TRUE(qov.Wait_For("QOV-TEST ready")) << qov.Errors().toStdString();
    qov.Send("close");
    EXPECT_TRUE(qov.Wait_For("QOV-TEST closed"));
    ASSERT_TRUE(qov.Finish());
    QList<QByteArray> told;
    for (const QByteArray& line : qov.Errors().split('\n')) {
        if (line.startsWith("QOV-TEST dialog") && line.contains("Error while Saving Q.O.V Settings."))
            told << line;
    }
    ASSERT_EQ(told.size(), 1) << qov.Errors().toStdString();
    EXPECT_TRUE(told[0].contains("Ref: QOV Main 001004")) << told[0].toStdString();
}

// The test channel presses what a user could press, as often as asked: the
// "Lotto" menu, which rebuilds its database submenus as it opens, pressed
// twice in a row (the second used to end the host in a use of a freed menu),
// and the editor's "Add Numbers" on an empty card, whose button is disabled
// (it used to trigger the command behind it and add an entry of zeros).
// Closes the program through its channel and holds a clean end: exit code 0
// and no sanitizer report. Gives back what it wrote to its error output.
void closeCleanly(Program& qov, std::string& errors)
{
    qov.Send("close");
    const bool closed = qov.Wait_For("QOV-TEST closed");
    ASSERT_TRUE(qov.Finish());
    errors = qov.Errors().toStdString();
    EXPECT_TRUE(closed) << errors;
    EXPECT_EQ(qov.Exit_Code(), 0) << errors;
    EXPECT_EQ(errors.find("ERROR: AddressSanitizer"), std::string::npos) << errors;
}

TEST_F(ProgramTest, TheTestChannelPressesOnlyWhatTheUserCouldPress)
{
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto"));
    folder_.Write_Module_List({folder_.Add_Module(QOV_MODULE_TESSALY, "Editor", Module_Config{})});
    const std::string database = folder_.File("Databases/default.qvx");
    const std::string catalogue = "[Countries]\nTotal=1\nCountry 000=Home\n[Countries :: Home]\nFiles Total=1\n"
                                  "Country File 000=" + database + "\n[Home :: Regions]\nTotal=1\n Region 000=North\n"
                                  "[Home :: Region :: 000]\nFiles Total=1\nRegion File 000=" + database + "\n";
    writeFile("data/dbFiles.ini", catalogue);

    Program qov(program_);
    ASSERT_TRUE(qov.Start());
    ASSERT_TRUE(qov.Wait_For("QOV-TEST ready")) << qov.Errors().toStdString();
    const std::pair<const char*, const char*> steps[] = {
        {"Draw List", "pressed"}, {"Draw List", "pressed"}, {"Draw List", "pressed"},
        {"Builder", "pressed"},   {"Add Numbers", "missing"}, {"Draw List", "pressed"},
    };
    for (const auto& [caption, outcome] : steps) {
        qov.Send((std::string("press ") + caption).c_str());
        QByteArray line;
        ASSERT_TRUE(qov.Wait_For("QOV-TEST ", &line)) << caption << "\n" << qov.Errors().toStdString();
        EXPECT_EQ(line.toStdString(), std::string("QOV-TEST ") + outcome + " " + caption);
    }
    std::string errors;
    ASSERT_NO_FATAL_FAILURE(closeCleanly(qov, errors));
}

namespace {

// One real module in the program's list, how the user opens it and the
// commands of its windows that show a file dialog (each one is cancelled).
struct Module_Dialogs {
    const char* Name;
    const char* Library;
    const char* Sub_Kind; // the database's
    const char* Open; // its tool button, or its entry of the "Plugins" menu
    std::vector<const char*> Commands;
    std::vector<const char*> Dialog_Titles; // seen while they ran
};

void PrintTo(const Module_Dialogs& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ModuleDialogsTest : public ProgramTest, public ::testing::WithParamInterface<Module_Dialogs> {};

} // namespace

// Qt keeps file-dialog state for the whole process; after a module's dialog
// was shown, the host's close (which frees the module, then its own dialogs)
// must still end cleanly.
TEST_P(ModuleDialogsTest, ItsFileDialogsShownAndCancelledTheHostStillClosesCleanly)
{
    const Module_Dialogs& c = GetParam();
    ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Program Lotto", "Lotto", c.Sub_Kind, 20));
    folder_.Write_Module_List({folder_.Add_Module(c.Library, c.Name, Module_Config{})});
    // The shipped list templates, so the lists offer their HTML export.
    QDir().mkpath(folder_.Path() + "/html");
    for (const QString& name : QDir(QStringLiteral(QOV_HTML_TEMPLATES)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(QOV_HTML_TEMPLATES "/") + name, folder_.Path() + "/html/" + name);
    Program qov(program_);
    ASSERT_TRUE(qov.Start());
    ASSERT_TRUE(qov.Wait_For("QOV-TEST ready")) << qov.Errors().toStdString();

    for (const char* command : [&] {
             std::vector<const char*> all{c.Open};
             all.insert(all.end(), c.Commands.begin(), c.Commands.end());
             return all;
         }()) {
        qov.Send((std::string("press ") + command).c_str());
        QByteArray line;
        ASSERT_TRUE(qov.Wait_For("QOV-TEST ", &line)) << command << "\n" << qov.Errors().toStdString();
        EXPECT_EQ(line.toStdString(), std::string("QOV-TEST pressed ") + command);
    }
    std::string errors;
    ASSERT_NO_FATAL_FAILURE(closeCleanly(qov, errors));
    for (const char* title : c.Dialog_Titles)
        EXPECT_NE(errors.find(std::string("QOV-TEST dialog ") + title + ":"), std::string::npos)
            << title << "\n" << errors;
}

INSTANTIATE_TEST_SUITE_P(
    EveryModule, ModuleDialogsTest,
    ::testing::Values(
        Module_Dialogs{"Editor", QOV_MODULE_TESSALY, "", "Builder", {"Load QD5 DBase"}, {"Load Q.O.V File (*.qd5)"}},
        Module_Dialogs{"Generator", QOV_MODULE_VINTREL, "", "Lotto Orbels Generator", {"Load Orbel DBase"},
                       {"Load Orbel File (*.qvw)"}},
        Module_Dialogs{"Wheels", QOV_MODULE_ORBELS, "", "Lotto Orbels", {"Add Orbel(s)", "Load QD5 DBase"},
                       {"Load Orbel File (*.qvw)", "Load Q.O.V File (*.qd5)"}},
        Module_Dialogs{"Winnings", QOV_MODULE_PRELLIS, "Fenwo5", "Winnings", {"Add Date", "Add File(s)"},
                       {"Load Q.O.V File (*.qd5)"}},
        // Their only file dialogs are the lists' exports, which wait for rows
        // or a search; opened and closed, they must still end cleanly.
        Module_Dialogs{"Statistics", QOV_MODULE_STATISTICS, "", "Statistics", {}, {}},
        Module_Dialogs{"Chart", QOV_MODULE_CALVORY, "", "Lotto Calvory", {}, {}},
        Module_Dialogs{"HitRank", QOV_MODULE_AMBRIT, "", "Lotto Ambrit (Quarvel)", {}, {}}),
    [](const ::testing::TestParamInfo<Module_Dialogs>& info) { return std::string(info.param.Name); });
