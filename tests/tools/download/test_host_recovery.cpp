// An unpacking ended midway, met by the host before the download manager
// starts again: the host puts the old set back before it reads the folder,
// at its start and before a switch, and the staging folder goes.
#include "tests/tools/download/archive_fixtures.h"
#include "tests/host/host_fixture.h"
#include "host/main_page.h"
#include "tools/download/quorrel_unpack.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using quorrel_test::Make_7z;
using quorrel_test::Read_File;
using quorrel_test::Write_File;

class HostRecovery : public host_test::HostFixture {
protected:
    QString file(const std::string& relative) const { return QString::fromStdString(folder_.File(relative)); }
    // Unpacks a new copy of Database (titled Title) with a page beside it into
    // its folder, ended as a kill would once the database and the page's
    // folder are in place and the page is not.
    void interruptedUnpack(const std::string& Database, const std::string& Title)
    {
        ASSERT_TRUE(QDir().mkpath(file("scratch")));
        ASSERT_TRUE(folder_.Write_Database("scratch/new.qvx", Title));
        const QString archive = file("scratch/left.7z");
        const QString name = QFileInfo(file(Database)).fileName();
        ASSERT_TRUE(Write_File(archive, Make_7z({{name, Read_File(file("scratch/new.qvx"))},
                                                 {QStringLiteral("pages/new.htm"), "<html>new</html>"}})));
        const quorrel::Unpack_Result ended = quorrel::Unpack(archive, QFileInfo(file(Database)).absolutePath(), {},
                                                             [](int step) { return step == 4; });
        ASSERT_EQ(ended.Error, QStringLiteral("Stopped midway"));
        ASSERT_EQ(Read_File(file("scratch/new.qvx")), Read_File(file(Database))) << "the new copy is in place";
        ASSERT_TRUE(QFileInfo(QFileInfo(file(Database)).absolutePath() + QStringLiteral("/pages")).isDir());
    }
    // What the folder holds, hidden entries too.
    QStringList entries(const std::string& relative) const
    {
        return QDir(file(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(HostRecovery, TheHostPutsTheOldSetBackAtItsStart)
{
    const QByteArray old = Read_File(file("Databases/default.qvx"));
    interruptedUnpack("Databases/default.qvx", "Half Placed");

    Start();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Test Lotto 6/49"));
    EXPECT_EQ(Read_File(file("Databases/default.qvx")), old);
    EXPECT_EQ(entries("Databases"), QStringList{QStringLiteral("default.qvx")});
    EXPECT_TRUE(answers_.Dialogs().empty());
}

TEST_F(HostRecovery, TheHostPutsTheOldSetBackBeforeASwitch)
{
    ASSERT_TRUE(QDir().mkpath(file("Databases/Euro")));
    ASSERT_TRUE(folder_.Write_Database("Databases/Euro/euro.qvx", "Euro Lotto"));
    const QByteArray old = Read_File(file("Databases/Euro/euro.qvx"));
    Start();
    ASSERT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Test Lotto 6/49"));
    interruptedUnpack("Databases/Euro/euro.qvx", "Half Placed");

    ASSERT_TRUE(main()->Switch_Database(folder_.File("Databases/Euro/euro.qvx")));
    pump();
    EXPECT_EQ(main()->windowTitle(), QStringLiteral("Q.O.V - Euro Lotto"));
    EXPECT_EQ(Read_File(file("Databases/Euro/euro.qvx")), old);
    EXPECT_EQ(entries("Databases/Euro"), QStringList{QStringLiteral("euro.qvx")});
    EXPECT_TRUE(answers_.Dialogs().empty());
}

} // namespace
