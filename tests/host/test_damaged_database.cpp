// A draw database holding draws its sets cannot hold, or one that cannot be
// read: what the host tells the user when it opens, switches or reloads.
#include "tests/host/host_fixture.h"
#include "tests/support/test_waits.h"

#include <QTest>

#include <fstream>

using namespace host_test;

namespace {

// Writes test games with chosen faults and waits for the host's notices about them, read back
// through answers_.
class DamagedDatabase : public HostFixture {
protected:
    // A 6-of-49 game of Draws draws; each of Bad gets 130 for its last number,
    // each of Twice its first number again in second place.
    void writeGame(const std::string& relative, const std::string& title, int Draws, const std::vector<int>& Bad,
                   const std::vector<int>& Twice = {})
    {
        TQOV_Lotto db;
        // Draw indexes below are counted from 0; the notices count draws from 1.
        Program_Folder::Make_Database(db, title, "Lotto", "", Draws);
        for (int d : Bad)
            db.Draws[d].Numbers[0][5] = 130;
        for (int d : Twice)
            db.Draws[d].Numbers[0][1] = db.Draws[d].Numbers[0][0];
        db.File_Name = folder_.File(relative);
        std::string location;
        ASSERT_TRUE(db.SaveToFile(location));
    }
    bool noticed(const QString& Part) const
    {
        // Processes events until answers_ holds Part or kWaitMs passes, as the notice may come
        // after the call that caused it.
        return QTest::qWaitFor([&] { return answers_.Saw(Part); }, qov_test::kWaitMs);
    }
    static constexpr const char* kNotice = "hold numbers that cannot be drawn";
};

} // namespace

TEST_F(DamagedDatabase, OpenSwitchAndReloadNameTheDrawsWithImpossibleNumbers)
{
    // Draws 0 to 12 get 130 and draw 15 a repeated number: 14 faulty draws, shown as Draw 1 to
    // Draw 10 and then "... and 4 more" (draws 11 to 13 and 16).
    std::vector<int> bad;
    for (int d = 0; d < 13; ++d)
        bad.push_back(d);
    writeGame("Databases/default.qvx", "Many Bad", 20, bad, {15});
    Start();
    ASSERT_TRUE(noticed(QString::fromLatin1(kNotice)));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Draws of default.qvx hold numbers that cannot be drawn:")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Draw 1 (")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral(": 130 is not a number from 1 to 49.")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Draw 10 (")));
    EXPECT_FALSE(answers_.Saw(QStringLiteral("Draw 11 (")));
    EXPECT_FALSE(answers_.Saw(QStringLiteral("Draw 16 (")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("... and 4 more"))) << "three of 130 and one number twice";
    EXPECT_EQ(answers_.Count(QString::fromLatin1(kNotice)), 1) << "one notice";
    // The notice only reports: no draw is dropped or repaired.
    EXPECT_EQ(main()->Lotto()->Draws.Length(), 20) << "the draws stay as the file holds them";

    // Draw 4 (index 3) holds 130 and Draw 2 (index 1) a repeat; with only two faults every one is
    // listed and no "... and" line follows.
    writeGame("Databases/two.qvx", "Two Bad", 5, {3}, {1});
    answers_.Clear();
    ASSERT_TRUE(main()->Switch_Database(folder_.File("Databases/two.qvx")));
    ASSERT_TRUE(noticed(QString::fromLatin1(kNotice)));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Draws of two.qvx hold")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral(" is there twice.")));
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Draw 4 (")));
    EXPECT_FALSE(answers_.Saw(QStringLiteral("... and")));

    answers_.Clear();
    main()->LoadDatabase();
    ASSERT_TRUE(noticed(QStringLiteral("Draws of two.qvx hold"))) << "a reload tells again";

    // A sound game says nothing.
    ASSERT_TRUE(folder_.Write_Database("Databases/good.qvx", "Good", "Lotto", "", 4));
    answers_.Clear();
    ASSERT_TRUE(main()->Switch_Database(folder_.File("Databases/good.qvx")));
    // Five rounds of events give a late dialog time to appear before checking that none did.
    for (int i = 0; i < 5; ++i)
        pump();
    EXPECT_TRUE(answers_.Dialogs().empty());
}

TEST_F(DamagedDatabase, AFileThatCannotBeReadSaysWhichRecordAndWhatIsWrong)
{
    Start();
    ASSERT_TRUE(folder_.Write_Database("Databases/cut.qvx", "Cut", "Lotto", "", 5));
    const std::string whole = folder_.Read_Text("Databases/cut.qvx");
    {
        std::ofstream cut(folder_.File("Databases/cut.qvx"), std::ios::binary | std::ios::trunc);
        // The last 3 bytes are cut off, so reading fails inside the final draw's amounts; the
        // expected reason names that draw and the shortened length.
        cut << whole.substr(0, whole.size() - 3);
    }
    answers_.Clear();
    EXPECT_FALSE(main()->Switch_Database(folder_.File("Databases/cut.qvx")));
    ASSERT_TRUE(noticed(QStringLiteral("Error while loading database file: cut.qvx")));
    // The words stay, and the reason follows on a line of its own.
    const QString reason = QStringLiteral("Draw 5 of 5, its draw amounts: the file ends there (it is %1 bytes long).")
                               .arg(whole.size() - 3);
    EXPECT_TRUE(answers_.Saw(QStringLiteral("Error while loading database file: cut.qvx ") + reason));
    // The same reason is also written to the log.
    const std::string log = folder_.Read_Text("data/qov.log");
    EXPECT_NE(log.find(reason.toStdString()), std::string::npos) << log;
    // The failed switch leaves the previously open default game in place.
    EXPECT_EQ(main()->Lotto()->Title.Str(), "Test Lotto 6/49") << "the open game stays";
}
