// Draw databases and entry files for the winnings tests.
#pragma once

#include "tests/support/lotto_fixtures.h"
#include "framework/user_dbase.h"
#include "modules/winnings/engine/winnings_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace winnings_test {

using Numbers = std::vector<int>;

// Describes one division for AddGame: each value in matches is copied into the division's Matches
// in order, standard becomes that division's payout in the game's single cost, and assigned false
// is stored as Assigned 0. In MakeBonusGame each list has one count per main number set, so {5, 1}
// means five main numbers and the bonus ball.
struct Division_Def {
    const char* title;
    std::vector<int32_t> matches;
    double standard;
    bool assigned = true;
};

// Adds a game with one cost of `price` and the divisions given.
inline Game_Plays_Framework& AddGame(TQOV_Lotto_DBase& db, const char* title, double price,
                                     const std::vector<Division_Def>& divisions)
{
    // g refers to what Append returns, so every field below is set on the element held in
    // db.Games, and the caller gets that same element back.
    Game_Plays_Framework& g = db.Games.Append(Game_Plays_Framework());
    g.Title = title;
    // Divisions and Costs[0].Payouts are both sized from the same list, so index m names the same
    // division in each.
    g.Divisions.SetLength(static_cast<int32_t>(divisions.size()));
    g.Costs.SetLength(1);
    g.Costs[0].Cost = price;
    g.Costs[0].Payouts.SetLength(g.Divisions.Length());
    for (int32_t m = 0; m < g.Divisions.Length(); ++m) {
        const Division_Def& d = divisions[static_cast<std::size_t>(m)];
        g.Divisions[m].Title = d.title;
        g.Divisions[m].Matches.SetLength(static_cast<int32_t>(d.matches.size()));
        for (int32_t i = 0; i < g.Divisions[m].Matches.Length(); ++i)
            g.Divisions[m].Matches[i] = d.matches[static_cast<std::size_t>(i)];
        g.Divisions[m].Assigned = d.assigned ? 1 : 0;
        // Only Costs[0] exists, so each division gets exactly one standard payout.
        g.Costs[0].Payouts[m].Amount = d.standard;
    }
    return g;
}

// Appends a draw; payouts[g][m] become its cells unless the database keeps none.
inline void AddDraw(TQOV_Lotto_DBase& db, const char* date, const std::vector<Numbers>& sets,
                    const std::vector<std::vector<double>>& payouts = {})
{
    // Each set's values are narrowed to uint8_t, so only the low eight bits of a number are kept;
    // sets[i] becomes Numbers[i] in order.
    TQOV_Database_Structure& d = db.Draws.Append(TQOV_Database_Structure());
    d.Date = date;
    d.Numbers.SetLength(static_cast<int32_t>(sets.size()));
    for (int32_t i = 0; i < d.Numbers.Length(); ++i) {
        d.Numbers[i].SetLength(static_cast<int32_t>(sets[static_cast<std::size_t>(i)].size()));
        for (int32_t j = 0; j < d.Numbers[i].Length(); ++j)
            d.Numbers[i][j] = static_cast<uint8_t>(sets[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
    // A database that keeps no payouts gets the numbers only, and the payouts argument is ignored.
    if (db.No_Payout_Data)
        return;
    // The payout cells are shaped from the games already in db, so games must be added before the
    // draws that should carry their cells.
    d.Payouts.SetLength(db.Games.Length());
    for (int32_t g = 0; g < db.Games.Length(); ++g) {
        const int32_t divisions = db.Games[g].Divisions.Length();
        d.Payouts[g].Divisions.SetLength(divisions);
        d.Payouts[g].Costs.SetLength(1);
        d.Payouts[g].Costs[0].Payouts.SetLength(divisions);
        // Cells outside the payouts table keep their default value: with payouts {{10, 20}} and a
        // six-division game, only divisions 0 and 1 of game 0 are set, and any second game gets no
        // amounts.
        for (int32_t m = 0; m < divisions; ++m)
            if (static_cast<std::size_t>(g) < payouts.size() && static_cast<std::size_t>(m) < payouts[g].size())
                d.Payouts[g].Costs[0].Payouts[m].Amount = payouts[g][m];
    }
}

// 6 of 49 with a bonus ball from the same pool, one user set of 6 of 49: the
// game the older lists fit. Price 2.00; divisions 6, 5 + bonus, 5, 4, 3 and
// one that was never assigned.
inline TQOV_Lotto MakeBonusGame()
{
    // TempPath only names the file in the test folder; nothing is written here.
    TQOV_Lotto db;
    db.Title = "Bonus Lotto";
    db.File_Name = qov_test::TempPath("bonus_lotto.qvx");
    // Two main sets, six of 49 and one bonus of 49; each matches list below gives one count per
    // set in this order.
    db.Main_Number_Sets.SetLength(2);
    qov_test::SetNumbers(db.Main_Number_Sets[0], "Main", 6, 49, false);
    qov_test::SetNumbers(db.Main_Number_Sets[1], "Bonus", 1, 49, false);
    db.User_Number_Sets.SetLength(1);
    qov_test::SetNumbers(db.User_Number_Sets[0], "Pick", 6, 49, false);
    AddGame(db, "Lotto", 2.0,
            {{"Match 6", {6, 0}, 1e6},
             {"Match 5 + Bonus", {5, 1}, 5e4},
             {"Match 5", {5, 0}, 1500},
             {"Match 4", {4, 0}, 50},
             {"Match 3", {3, 0}, 10},
             {"Unassigned", {2, 0}, 1, false}});
    return db;
}

// A user database of db's sets holding the entries (one list per set).
inline TQOV_User_Lotto_DBase MakeEntries(const TQOV_Lotto_DBase& db, const std::vector<std::vector<Numbers>>& entries)
{
    // The user sets are copied from db, so every entry is laid out like the sets the game expects.
    TQOV_User_Lotto_DBase u;
    u.Number_Sets = db.User_Number_Sets;
    std::string loc;
    for (const std::vector<Numbers>& e : entries) {
        // Each entry grows Entries by one and AllocEntry sizes its lists from lengths; for {{1, 2,
        // 3, 4, 5, 6}} that is one entry holding one list of six.
        const int32_t k = u.Entries.Length();
        u.Entries.SetLength(k + 1);
        std::vector<int32_t> lengths;
        for (const Numbers& s : e)
            lengths.push_back(static_cast<int32_t>(s.size()));
        u.AllocEntry(k, static_cast<int32_t>(lengths.size()), lengths.data(), loc);
        // Numbers are written only after AllocEntry has sized the lists, and each is narrowed to
        // uint8_t.
        for (std::size_t s = 0; s < e.size(); ++s)
            for (std::size_t j = 0; j < e[s].size(); ++j)
                u.Entries[k].Numbers[static_cast<int32_t>(s)][static_cast<int32_t>(j)] = static_cast<uint8_t>(e[s][j]);
    }
    return u;
}

// Saves the entries as a ".qd5" file in the test folder and returns its path.
inline std::string SaveEntries(const TQOV_Lotto_DBase& db, const std::string& name,
                               const std::vector<std::vector<Numbers>>& entries)
{
    const std::string path = qov_test::TempPath(name);
    std::string loc;
    // EXPECT_TRUE reports a failed save along with the path, but the test goes on and still gets
    // the path back.
    EXPECT_TRUE(MakeEntries(db, entries).SaveToFile(path, loc)) << path;
    return path;
}

// Writes the bytes raw, replacing any earlier file; out is closed when it goes out of scope at
// return, so the file is complete when the caller opens it. A failed write is not checked.
inline std::string WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const std::string path = qov_test::TempPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A ".qd3" file: six 16-bit values per record, highest position first.
inline std::string WriteQD3(const std::string& name, const std::vector<Numbers>& records)
{
    // Each record needs at least six values, and only the first six are written, from index 5 down
    // to 0, low byte first. For a last value of 300 (0x12C) the record starts 0x2C, 0x01.
    std::vector<unsigned char> bytes;
    for (const Numbers& r : records)
        for (int i = 5; i >= 0; --i) {
            bytes.push_back(static_cast<unsigned char>(r[static_cast<std::size_t>(i)] & 0xff));
            bytes.push_back(static_cast<unsigned char>(r[static_cast<std::size_t>(i)] >> 8));
        }
    return WriteBytes(name, bytes);
}

// Builds a dated group whose files keep the order given, each added with the same second and third
// fields, true and 0.
inline qov_winnings::QD5_DBase_Array_FrameWork Group(const std::string& date, const std::vector<std::string>& files)
{
    qov_winnings::QD5_DBase_Array_FrameWork g;
    g.Date = date;
    for (const std::string& f : files)
        g.Files.push_back({f, true, 0});
    return g;
}

} // namespace winnings_test
