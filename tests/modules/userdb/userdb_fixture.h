// A draw database on disk, a working user database made for it, and the
// protocols frame with views and dialogs that record what a user would see.
#pragma once

#include "tests/support/lotto_fixtures.h"
#include "framework/ui/qt_text.h"
#include "modules/userdb/udbase_protocols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace userdb_test {

// Records each view callback: resets, additions and updates are only counted, while Deleted holds
// just the most recent batch, replacing the one before. File_Label starts as "---" so a test can
// tell whether any label was shown.
struct Recording_Views : qov_userdb::UDBase_Views {
    int Resets = 0;
    int Added = 0;
    int Updated = 0;
    QString File_Label = QStringLiteral("---");
    std::vector<int32_t> Deleted;
    void List_Reset() override { ++Resets; }
    void Entries_Deleted(const std::vector<int32_t>& Entries) override { Deleted = Entries; }
    void Entry_Added(int32_t) override { ++Added; }
    void Entry_Updated(int32_t) override { ++Updated; }
    void Show_File_Label(const QString& Text) override { File_Label = Text; }
};

// One message page as the dialog hook received it, kept in order of display in the fixture's
// pages.
struct Page_Shown {
    QString Msg;
    QString Caption;
};

// One user set 6 of 49 (the old lists' game: main sets 6 of 49 and 1 of 49).
inline void MakeSixOf49(TQOV_Lotto& db)
{
    // The builder game is widened to two main sets, the second a 1..49 set of which the user
    // selects none, and the user set's grid becomes 7 by 7, one cell for each of its 49 numbers.
    qov_test::MakeBuilderDatabase(db);
    db.Title = "Six Of 49";
    db.Main_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Bonus", 1, 49, false);
    db.Main_Number_Sets[1].User_Selections = 0;
    db.User_Number_Sets[0].Grid.Columns.Count = 7;
    db.User_Number_Sets[0].Grid.Rows.Count = 7;
}

// Writes bytes as they are.
inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Truncating matters when the new bytes are shorter, so nothing of an older file is left at
    // its end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file is read as raw bytes. A file that cannot be opened yields an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

class Protocols_Test : public ::testing::Test {
protected:
    // The game is saved under this test's own path first, then the dialog hooks are filled, and
    // only then is the protocols frame built from the views and dialogs and given its working
    // database.
    void SetUp() override
    {
        MakeSixOf49(lotto);
        lotto.File_Name = Path("game.qvx");
        std::string location;
        ASSERT_TRUE(lotto.SaveToFile(location));
        // Each page is recorded, then answered from the front of the queue a test fills in
        // advance; once the queue is empty every page gets Answer_OK. With answers {X}, the first
        // page returns X and all later ones OK.
        dialogs.Message_Page = [this](const QString& Msg, const QString& Caption, int, const QList<int>&,
                                      const QStringList&) {
            pages.push_back({Msg, Caption});
            if (answers.empty())
                return qov_userdb::Answer_OK;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        // The first argument is ignored; only the message text is kept, in order.
        dialogs.Report_Error = [this](bool, const QString& Msg) { reports.push_back(Msg); };
        // Both hooks read the fields at call time, so a test may set openAnswer or saveAnswer
        // after SetUp.
        dialogs.Open_Files = [this] { return openAnswer; };
        dialogs.Save_File = [this] { return saveAnswer; };
        protocols = std::make_unique<qov_userdb::TMainFrame_UDBase_Protocols>(views, dialogs);
        ASSERT_TRUE(protocols->CreateWorkingDatabase(&lotto, &published));
        protocols->Seed(12345);
    }

    // Prefixing the test name keeps tests from reading or overwriting each other's files.
    std::string Path(const std::string& name) const { return qov_test::TempPath(testName() + "_" + name); }

    static std::string testName()
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A '/' left in the name would be taken as a directory in the temporary path.
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests
        return name;
    }

    TQOV_User_Lotto_DBase& W() { return protocols->Working(); }

    // Appends entries of six numbers each, labelled Label.
    void AddEntries(std::initializer_list<std::vector<int>> entries, const char* label = "")
    {
        std::string location;
        for (const std::vector<int>& numbers : entries) {
            // Each call appends one entry and returns its index. Only the first six numbers of set
            // 0 are written, so every vector needs at least six numbers and any beyond six are
            // ignored.
            const int32_t e = qov_userdb::Append_User_Entry(W(), &lotto, location);
            for (int j = 0; j < 6; ++j)
                W().Entries[e].Numbers[0][j] = static_cast<uint8_t>(numbers[static_cast<std::size_t>(j)]);
            W().Entries[e].Label = label;
        }
    }

    std::vector<int> NumbersOf(int32_t e) const
    {
        std::vector<int> out;
        // Copies all of set 0 of entry e as plain ints so tests can compare it with a vector
        // literal.
        for (uint8_t n : protocols->Working().Entries[e].Numbers[0])
            out.push_back(n);
        return out;
    }

    // A .qd5 file holding the entries.
    std::string SaveFile(const std::string& name, std::initializer_list<std::vector<int>> entries)
    {
        // A separate database with the working database's number sets, so the saved file has the
        // same shape; unlike AddEntries, its entries get no label.
        TQOV_User_Lotto_DBase db;
        db.Number_Sets = W().Number_Sets;
        std::string location;
        for (const std::vector<int>& numbers : entries) {
            const int32_t e = qov_userdb::Append_User_Entry(db, &lotto, location);
            for (int j = 0; j < 6; ++j)
                db.Entries[e].Numbers[0][j] = static_cast<uint8_t>(numbers[static_cast<std::size_t>(j)]);
        }
        const std::string path = Path(name);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(db.SaveToFile(path, location));
        return path;
    }

    TQOV_Lotto lotto;
    // Filled by CreateWorkingDatabase in SetUp.
    TQOV_User_Lotto_DBase* published = nullptr;
    Recording_Views views;
    qov_userdb::UDBase_Dialogs dialogs;
    std::unique_ptr<qov_userdb::TMainFrame_UDBase_Protocols> protocols;
    std::vector<Page_Shown> pages;
    // Answers handed out one per message page, front first.
    std::deque<int> answers;
    std::vector<QString> reports;
    std::vector<std::string> openAnswer;
    std::string saveAnswer;
};

} // namespace userdb_test
