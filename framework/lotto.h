// The draw-database object and its records. The host owns one object and every
// module works on it by address, so the field order, widths and alignment below
// are a binary interface between all deliverables of a build: never add, drop,
// reorder or resize a field. layout_checks.cpp pins the resulting sizes.
#pragma once

#include "framework/shared_layout.h"

#include <cstdint>
#include <string>

struct Selection_Grid_Selection_Framework {
    int32_t Count = 0;
    int32_t One_Per_Line = 0;
    bool Has_Labels = false;
    DynArray<ShortString<5>> Labels;
    bool Has_Extra_Value = false;
    int32_t Extra_Value = 0;
    bool Direct_Row_Labels = false;
};

struct Selection_Grid_Framework {
    ShortString<20> Title;
    Selection_Grid_Selection_Framework Columns;
    Selection_Grid_Selection_Framework Rows;
    Selection_Grid_Selection_Framework Number_Labels;
};

struct Lotto_Numbers_Framework {
    ShortString<30> Title;
    int32_t Total_Selections = 0;
    int32_t User_Selections = 0;
    int32_t Highest_Value = 0;
    int32_t Lowest_Value = 0;
    bool Separate_Draw = false;
    bool Multiplier = false;
    Selection_Grid_Framework Grid;
};

struct Game_Play_Payout {
    int32_t Cell_Data = 0;
    double Amount = 0.0;
};

struct Game_Play_Cost {
    double Cost = 0.0;
    DynArray<Game_Play_Payout> Payouts;
};

// Required matches of a division, one per main number set.
struct Devision_Match_X_Framework {
    DynArray<int32_t> Values;

    int32_t Length() const noexcept { return Values.Length(); }
    void SetLength(int32_t n) { Values.SetLength(n); }
    int32_t& operator[](int32_t i) noexcept { return Values[i]; }
    const int32_t& operator[](int32_t i) const noexcept { return Values[i]; }
};

struct Devision_Framework {
    ShortString<30> Title;
    Devision_Match_X_Framework Matches;
    int32_t Assigned = 0;
};

struct Game_Plays_Framework {
    ShortString<20> Title;
    DynArray<Devision_Framework> Divisions;
    DynArray<Game_Play_Cost> Costs;
};

struct TQOV_Database_Structure {
    ShortString<10> Date;
    int32_t Matrix_Offset = 0;
    DynArray<DynArray<uint8_t>> Numbers;
    DynArray<Game_Plays_Framework> Payouts;
    double Draw_Amount_1 = 0.0;
    double Draw_Amount_2 = 0.0;
    ShortString<15> Machine;
    ShortString<15> BallSet;
    DynArray<DynArray<ShortString<50>>> Text_Cells;
};

struct Draw_Machines_BallSet_Framework {
    DynString Name;
    int32_t First_Draw = 0;
    int32_t Last_Draw = 0;
    int32_t Count = 0;
};

// Draw_Days index: 1 Sunday ... 7 Saturday.
using Draw_Days_Array = RangeArray<bool, 1, 7>;

class TLotto {
};

class TQOV_Lotto_DBase : public TLotto {
public:
    DynString File_Name;
    ShortString<40> Title;
    ShortString<40> Kind;
    bool Has_Sub_Kind = false;
    ShortString<40> Sub_Kind;
    DynArray<Lotto_Numbers_Framework> Main_Number_Sets;
    bool Main_Grid_Horizontal = false;
    Draw_Days_Array Draw_Days;
    DynArray<Game_Plays_Framework> Games;
    bool No_Payout_Data = false;
    DynArray<Lotto_Numbers_Framework> User_Number_Sets;
    bool User_Grid_Horizontal = false;
    bool Has_Machine_BallSet = false;
    uint8_t Text_Grid_Option_1 = 0;
    uint8_t Text_Grid_Option_2 = 0;
    bool Has_Text_Grids = false;
    DynArray<Selection_Grid_Framework> Text_Grids;
    DynArray<TQOV_Database_Structure> Draws;
};

class TQOV_Lotto_Stats : public TQOV_Lotto_DBase {
public:
    DynArray<Draw_Machines_BallSet_Framework> Machines;
    DynArray<Draw_Machines_BallSet_Framework> BallSets;
    DynArray<Draw_Machines_BallSet_Framework> Machine_BallSets;

    void BuildMachineStats(std::string& Location);
    void RebuildAllLists(std::string& Location);
    void BuildMachines(std::string& Location);
    void BuildBallSets(std::string& Location);
    void BuildMachineBallSets(std::string& Location);
};

class TQOV_Lotto_Files : public TQOV_Lotto_Stats {
public:
    // True when every field was read. HeaderOnly leaves Draws untouched.
    bool LoadFromFile(bool HeaderOnly, std::string& Location);
    // Replaces the file only once the whole new content is on disk.
    bool SaveToFile(std::string& Location);
    // Title of a database file without loading it; empty on any failure.
    static void ReadTitle(const std::string& FileName, std::string& Location, std::string& Title);

    // Full path of an HTML template for this database.
    std::string HtmlFilePath(const std::string& FileName) const;
};

class TQOV_Lotto_Misc : public TQOV_Lotto_Files {
public:
    int32_t GridPosition(int32_t First, int32_t PerRow, int32_t Value, bool WantRow, std::string& Location);
    void NumberLabel(int32_t Value, int32_t SetIndex, std::string& Location, std::string& Text);
    void DrawNumbersText(int32_t DrawIndex, int32_t SetIndex, std::string& Location, std::string& Text);
    void DrawNumberText(int32_t DrawIndex, int32_t SetIndex, int32_t Pos, std::string& Location,
                        std::string& Text);
    int32_t CombinationCount(int32_t SetIndex, std::string& Location);
    int32_t GameKind() const;
    int32_t Percent(int64_t A, int64_t B) const;
};

class TQOV_Lotto : public TQOV_Lotto_Misc {
public:
    WindowHandle Plugins_Window = 0;
};

class TQOV_Lotto_Temp : public TQOV_Lotto_Misc {
};
