// A host for the analysis windows: a draw database, a working user database
// and a record of what the windows ask of the editor.
#pragma once

#include "modules/userdb/analysis/analysis_host.h"
#include "framework/lotto.h"
#include "tests/support/lotto_fixtures.h"
#include "generators/sample_db/sample_db.h"
#include "modules/userdb/udbase_operations.h"
#include "framework/user_dbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace analysis_test {

struct Test_Host : qov_analysis::UDBase_Analysis_Host {
    TQOV_Lotto lotto;
    TQOV_User_Lotto_DBase db;
    std::vector<int32_t> selected;
    QString statsFor = QStringLiteral("---"), occurrences = QStringLiteral("---");
    std::vector<std::vector<std::vector<int32_t>>> decoded;
    std::vector<QString> errors;

    TQOV_User_Lotto_DBase* Database() override { return &db; }
    TQOV_Lotto_Misc* Lotto() override { return &lotto; }
    void Select_Entries(const std::vector<int32_t>& Entries) override { selected = Entries; }
    int Selected_Entry_Count() override { return static_cast<int>(selected.size()); }
    void Show_Marked_Number(const QString& S, const QString& O) override
    {
        statsFor = S;
        occurrences = O;
    }
    void Add_Decoded_Entry(const std::vector<std::vector<int32_t>>& N) override { decoded.push_back(N); }
    void Report_Error(const QString& Msg) override { errors.push_back(Msg); }

    // The working database takes the draw database's user sets.
    void Take_Sets() { db.Number_Sets = lotto.User_Number_Sets; }

    // One entry with these numbers per set (as given); its index.
    int32_t Add(std::initializer_list<std::initializer_list<int>> Sets)
    {
        std::string location;
        const int32_t e = qov_userdb::Append_User_Entry(db, &lotto, location);
        int32_t s = 0;
        for (const auto& numbers : Sets) {
            int32_t p = 0;
            for (int n : numbers)
                db.Entries[e].Numbers[s][p++] = static_cast<uint8_t>(n);
            ++s;
        }
        qov_userdb::Update_Matrix_Offset(db, e, location);
        return e;
    }
};

// One user and one main set of 6 out of 49.
inline void SixOf49(Test_Host& Host)
{
    qov_test::MakeBuilderDatabase(Host.lotto);
    Host.Take_Sets();
}

// One set, the same in the draw and the user database: Picks numbers of
// Lowest..Highest.
inline void OneSetFrom(Test_Host& Host, const char* Title, int Picks, int Lowest, int Highest)
{
    SixOf49(Host);
    for (auto* sets : {&Host.lotto.Main_Number_Sets, &Host.lotto.User_Number_Sets}) {
        qov_test::SetNumbers((*sets)[0], Title, Picks, Highest, false);
        (*sets)[0].Lowest_Value = Lowest;
    }
    Host.Take_Sets();
}

// The bundled game: 6 of 49 and a separate bonus ball of 1..10.
inline void Bundled(Test_Host& Host, int Draws = 0)
{
    qov_sample::MakeSampleDatabase(Host.lotto, Draws);
    Host.Take_Sets();
}

// A game of twenty numbers of 80 in one user set, with Entries random
// entries of twenty: its larger combination counts take a while.
inline void Twenty_Of_80(Test_Host& Host, int Entries, unsigned Seed)
{
    SixOf49(Host);
    Host.lotto.User_Number_Sets.SetLength(1);
    Host.lotto.User_Number_Sets[0].Total_Selections = 20;
    Host.lotto.User_Number_Sets[0].Highest_Value = 80;
    Host.Take_Sets();
    std::mt19937 rng(Seed);
    std::vector<int> pool(80);
    for (int i = 0; i < 80; ++i)
        pool[static_cast<std::size_t>(i)] = i + 1;
    std::string location;
    for (int e = 0; e < Entries; ++e) {
        std::shuffle(pool.begin(), pool.end(), rng);
        std::sort(pool.begin(), pool.begin() + 20);
        const int32_t at = qov_userdb::Append_User_Entry(Host.db, &Host.lotto, location);
        ASSERT_EQ(Host.db.Entries[at].Numbers[0].Length(), 20);
        for (int p = 0; p < 20; ++p)
            Host.db.Entries[at].Numbers[0][p] = static_cast<uint8_t>(pool[static_cast<std::size_t>(p)]);
    }
}

inline std::vector<int> NumbersOf(const TQOV_User_Lotto_DBase& DB, int32_t Entry, int32_t Set = 0)
{
    const DynArray<uint8_t>& n = DB.Entries[Entry].Numbers[Set];
    return std::vector<int>(n.begin(), n.end());
}

} // namespace analysis_test
