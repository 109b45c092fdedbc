// Draw databases for tests and benchmarks, and a field-by-field comparison.
#pragma once

#include "framework/lotto.h"

#include <string>

namespace qov_test {

// A set drawing `total` of 1..`highest` (users pick as many), drawn on its own
// when `separate`, on a card ten columns wide with the rows it needs.
void SetNumbers(Lotto_Numbers_Framework& s, const char* title, int total, int highest, bool separate);

// What the builder saves for a new game: one main set 6 of 49, one user set
// 6 of 49, one game with two divisions and one cost, nothing optional, no draws.
void MakeBuilderDatabase(TQOV_Lotto_DBase& db);

// Every optional block in use: sub-kind, labels, extra values, text grids,
// payouts, machines and ball sets, three main sets, two games and `draws` draws.
void MakeRichDatabase(TQOV_Lotto_DBase& db, int draws);

// Adds one draw shaped like the definition, its values derived from `seed`.
void AppendDraw(TQOV_Lotto_DBase& db, int seed);

// Non-fatal gtest failures for every stored field that differs.
void ExpectSameDatabase(const TQOV_Lotto_DBase& expected, const TQOV_Lotto_DBase& actual,
                        bool withDraws = true);

std::string TempPath(const std::string& name);

} // namespace qov_test
