// What the statistics add-on computes from the host's draw database and its
// statistics record, without any window: the shape the windows are built on,
// the number groups, the one check every number passes before it indexes
// anything, the counts and organised order a graph shows, the draws that
// hold a number, and the statistics of the listed draws.
#pragma once

#include "framework/set_numbers.h"
#include "framework/stats_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qov_statistics {

// What the tabs, the columns and every array of the add-on are sized by.
// When it changes the windows are set up again; when only draws change they
// are refreshed.
struct Set_Shape {
    std::string Title;
    int32_t Total_Selections = 0;
    int32_t Highest_Value = 0;
    bool Separate_Draw = false;
    bool operator==(const Set_Shape&) const = default;
};
using Database_Shape = std::vector<Set_Shape>;
Database_Shape Shape_Of(const TQOV_Lotto_DBase& Lotto);

// The one check: a drawn number stands for a bar, a count or a place in an
// order only when its set holds it (qov_numbers::NumbersOf). Draws come from
// files, so anything else is skipped.
inline bool Valid_Number(const Lotto_Numbers_Framework& Set, int32_t Number)
{
    return qov_numbers::NumbersOf(Set).Holds(Number);
}

// A number group: the sets it joins, its tab's caption part ("A, B").
struct Number_Group {
    std::vector<int32_t> Sets;
    std::string Names;
    int32_t Numbers = 0; // the largest highest number of its sets
    int32_t Lowest = 0;  // the smallest lowest number of its sets
};
std::vector<Number_Group> Build_Groups(const TQOV_Lotto_DBase& Lotto);

// Words 0, 1 and 4 of the record have exactly the database's shape: one hit
// array per group and per set of its numbers, one count array per drawn
// position. A record that does not fit is not read.
bool Record_Fits(const Static_Stats_Framework& Stats, const TQOV_Lotto_DBase& Lotto);

// What one graph counts: a group, a whole set, or one drawn position
// (1..Total_Selections) of a set.
struct Graph_Target {
    bool Is_Group = false;
    int32_t Index = 0;
    int32_t Position = 0; // 0: any position
};

// The numbers a graph shows bars for: Lowest..Highest of its set or group;
// its counts begin at number First (qov_stats::Hit_Base of Lowest).
struct Graph_Numbers {
    int32_t First = 1, Lowest = 1;
};
Graph_Numbers Numbers_Of(const TQOV_Lotto_DBase& Lotto, const Graph_Target& Target);

// Element n - First: the count of number n. Empty when the target is not in
// the record (the caller checked the record with Record_Fits).
std::vector<int32_t> Graph_Counts(const Static_Stats_Framework& Stats, const Graph_Target& Target);
// The hit record of a number of a group or set graph whose counts begin at
// First; null for a position graph or a number outside the arrays.
const Ball_Hit_Record* Hit_Of(const Static_Stats_Framework& Stats, const Graph_Target& Target, int32_t Number,
                              int32_t First = 1);
// Every number Numbers.Lowest..the last counted, most counted first, equal
// counts smaller number first.
std::vector<int32_t> Organised_Order(const std::vector<int32_t>& Counts, Graph_Numbers Numbers = {});

// The set whose labels a graph's numbers use: the set itself, or the first
// set of the group.
int32_t Label_Set(const TQOV_Lotto_DBase& Lotto, const Graph_Target& Target);

// Rows of the draw list: draw indexes in the order added and, per row, one
// mark byte for every drawn position of every main set (set after set).
class Draw_Rows {
public:
    void Reset(const TQOV_Lotto_DBase& Lotto);
    int32_t Count() const { return static_cast<int32_t>(draws_.size()); }
    int32_t Draw(int32_t Row) const { return draws_[static_cast<std::size_t>(Row)]; }
    // Mark of position p (0-based) of set s in a row; 0 outside the shape.
    uint8_t Mark(int32_t Row, int32_t Set, int32_t Position) const;
    // Appends a row for the draw with the given marks (one per position, as
    // Position_Offset lays them out), or none.
    void Add(int32_t Draw, const uint8_t* Marks = nullptr);
    int32_t Stride() const { return stride_; }
    int32_t Position_Offset(int32_t Set) const;
    int32_t Lowest_Draw() const;
    int32_t Highest_Draw() const;

private:
    std::vector<int32_t> draws_;
    std::vector<uint8_t> marks_;
    std::vector<int32_t> offsets_, positions_;
    int32_t stride_ = 0;
};

// The draws that hold Ball where the graph looks: any position of the sets of
// the group, any position of the set, or the one position. One row per draw
// in draw order, every position that holds the number marked; a draw for which
// Passes says false is left out.
void List_Draws_With_Ball(const TQOV_Lotto_DBase& Lotto, int32_t Ball, const Graph_Target& Target, Draw_Rows& Rows,
                          const std::function<bool(int32_t Draw)>& Passes = {});

// Words 0 to 5 over the listed draws, each draw counted once, by the same
// counter as the record's, so both agree on the same draws.
void Count_Listed_Draws(const TQOV_Lotto_DBase& Lotto, const Draw_Rows& Rows, Static_Stats_Framework& Stats);

} // namespace qov_statistics
