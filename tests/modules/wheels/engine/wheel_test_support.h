// Draw databases on disk for the wheel tests, and a wheel listed the slow way.
#pragma once

#include "framework/combinatorics.h"
#include "tests/support/lotto_fixtures.h"
#include "generators/sample_db/sample_db.h"
#include "framework/user_dbase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wheel_test {

// Saves db under name in the test folder and returns the path.
inline std::string SaveDatabase(TQOV_Lotto& db, const std::string& name)
{
    db.File_Name = qov_test::TempPath(name);
    std::string loc;
    EXPECT_TRUE(db.SaveToFile(loc));
    return db.File_Name.Str();
}

// The bundled sample game: 6 of 49 and a separately drawn 1 of 10.
inline TQOV_Lotto& SampleGame()
{
    static TQOV_Lotto db = [] {
        TQOV_Lotto d;
        qov_sample::MakeSampleDatabase(d, 5);
        SaveDatabase(d, "sample.qvx");
        return d;
    }();
    return db;
}

// One user set of 6 of 49, as the builder saves a new game.
inline TQOV_Lotto& OneSetGame()
{
    static TQOV_Lotto db = [] {
        TQOV_Lotto d;
        qov_test::MakeBuilderDatabase(d);
        SaveDatabase(d, "one_set.qvx");
        return d;
    }();
    return db;
}

struct SetShape {
    int total;   // k
    int highest; // H
};

// Plain sets of 1..H, each drawn separately, on cards ten columns wide.
inline DynArray<Lotto_Numbers_Framework> MakeSets(const std::vector<SetShape>& shapes)
{
    DynArray<Lotto_Numbers_Framework> sets;
    sets.SetLength(static_cast<int32_t>(shapes.size()));
    for (int32_t i = 0; i < sets.Length(); ++i)
        qov_test::SetNumbers(sets[i], ("Set " + std::to_string(i + 1)).c_str(), shapes[static_cast<std::size_t>(i)].total,
                             shapes[static_cast<std::size_t>(i)].highest, i > 0);
    return sets;
}

// Every k-subset of 1..n, lexicographic, by plain recursion.
inline void Subsets(int n, int k, int from, std::vector<int>& cur, std::vector<std::vector<int>>& out)
{
    if (static_cast<int>(cur.size()) == k) {
        out.push_back(cur);
        return;
    }
    for (int v = from; v <= n; ++v) {
        cur.push_back(v);
        Subsets(n, k, v + 1, cur, out);
        cur.pop_back();
    }
}

// The wheel's lines as position lists per set, last set fastest.
inline std::vector<std::vector<std::vector<int>>> BruteForceWheel(const DynArray<Lotto_Numbers_Framework>& sets,
                                                                  const std::vector<int32_t>& picks)
{
    std::vector<std::vector<std::vector<int>>> perSet;
    for (int32_t i = 0; i < sets.Length(); ++i) {
        std::vector<std::vector<int>> subsets;
        std::vector<int> cur;
        Subsets(picks[static_cast<std::size_t>(i)], sets[i].Total_Selections, 1, cur, subsets);
        perSet.push_back(subsets);
    }
    std::vector<std::vector<std::vector<int>>> lines{{}};
    for (const auto& subsets : perSet) {
        std::vector<std::vector<std::vector<int>>> longer;
        for (const auto& line : lines)
            for (const auto& s : subsets) {
                auto l = line;
                l.push_back(s);
                longer.push_back(l);
            }
        lines = std::move(longer);
    }
    return lines;
}

// One line of the text listing, through the framework's own entry text.
inline std::string ListingLine(const DynArray<Lotto_Numbers_Framework>& sets, const std::vector<std::vector<int>>& line)
{
    std::string text;
    for (int32_t i = 0; i < sets.Length(); ++i) {
        DynArray<uint8_t> numbers;
        numbers.SetLength(static_cast<int32_t>(line[static_cast<std::size_t>(i)].size()));
        for (int32_t j = 0; j < numbers.Length(); ++j)
            numbers[j] = static_cast<uint8_t>(line[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        if (i > 0)
            text += "   ::   ";
        text += qov_numbers::NumbersTextOf(sets[i], numbers);
    }
    return text + "\r\n";
}

} // namespace wheel_test
