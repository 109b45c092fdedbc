// The shared objects' sizes on 64-bit Linux. Every deliverable compiles the same
// declarations; these checks make any change to the shared layout a build error.
// Field order follows the declarations; addresses and window handles are 8 bytes,
// so records holding them are larger than their 32-bit Windows counterparts.
#include "framework/lotto.h"

#include <cstddef>

static_assert(sizeof(DynArray<int32_t>) == sizeof(void*));
static_assert(sizeof(DynString) == sizeof(void*));
static_assert(sizeof(ShortString<40>) == 41 && alignof(ShortString<40>) == 1);
static_assert(sizeof(WindowHandle) == sizeof(void*));
static_assert(sizeof(Draw_Days_Array) == 7);

static_assert(offsetof(Selection_Grid_Selection_Framework, Labels) == 16);
static_assert(offsetof(Selection_Grid_Selection_Framework, Direct_Row_Labels) == 32);
static_assert(sizeof(Selection_Grid_Selection_Framework) == 40);
static_assert(offsetof(Selection_Grid_Framework, Columns) == 24);
static_assert(sizeof(Selection_Grid_Framework) == 144);
static_assert(offsetof(Lotto_Numbers_Framework, Total_Selections) == 32);
static_assert(offsetof(Lotto_Numbers_Framework, Grid) == 56);
static_assert(sizeof(Lotto_Numbers_Framework) == 200);
static_assert(sizeof(Game_Play_Payout) == 16);
static_assert(sizeof(Game_Play_Cost) == 16);
static_assert(sizeof(Devision_Match_X_Framework) == 8);
static_assert(offsetof(Devision_Framework, Assigned) == 40);
static_assert(sizeof(Devision_Framework) == 48);
static_assert(sizeof(Game_Plays_Framework) == 40);
static_assert(offsetof(TQOV_Database_Structure, Numbers) == 16);
static_assert(offsetof(TQOV_Database_Structure, Machine) == 48);
static_assert(offsetof(TQOV_Database_Structure, Text_Cells) == 80);
static_assert(sizeof(TQOV_Database_Structure) == 88);
static_assert(sizeof(Draw_Machines_BallSet_Framework) == 24);

static_assert(sizeof(TLotto) == 1); // empty root; adds nothing to derived objects
static_assert(sizeof(TQOV_Lotto_DBase) == 200);
static_assert(sizeof(TQOV_Lotto_Stats) == 224);
static_assert(sizeof(TQOV_Lotto_Files) == 224);
static_assert(sizeof(TQOV_Lotto_Misc) == 224);
static_assert(sizeof(TQOV_Lotto) == 232);
static_assert(sizeof(TQOV_Lotto_Temp) == 224);

// The user database and its entries.
#include "framework/user_dbase.h"

static_assert(offsetof(TQOV_User_Database_Structure, Numbers) == 8);
static_assert(offsetof(TQOV_User_Database_Structure, Label) == 16);
static_assert(sizeof(TQOV_User_Database_Structure) == 48);
static_assert(sizeof(TUser_Lotto) == 1); // empty root, as TLotto
static_assert(offsetof(TQOV_User_DBase, Spare_Name) == 0);
static_assert(offsetof(TQOV_User_DBase, Grid_Horizontal) == 8);
static_assert(offsetof(TQOV_User_DBase, Number_Sets) == 16);
static_assert(offsetof(TQOV_User_DBase, Spare_Flag) == 24);
static_assert(offsetof(TQOV_User_DBase, Spare_Grids) == 32);
static_assert(offsetof(TQOV_User_DBase, Entries) == 40);
static_assert(sizeof(TQOV_User_DBase) == 48);
static_assert(sizeof(TQOV_User_DBase_Stats) == 48);
static_assert(sizeof(TQOV_User_DBase_Files) == 48);
static_assert(sizeof(TQOV_User_DBase_Misc) == 48);
static_assert(sizeof(TQOV_User_Lotto_DBase) == 56); // Spare_Value at 48

// The statistics record: thirteen pointer-sized words; a 32-bit value fills
// the first half of its word.
#include "framework/stats_record.h"

constexpr std::size_t kWord = sizeof(void*);

static_assert(sizeof(Ball_Hit_Record) == 24);
static_assert(offsetof(Ball_Hit_Record, First) == 4 && offsetof(Ball_Hit_Record, Last) == 8);
static_assert(sizeof(Draw_Summary_Record) == 3 * kWord);
static_assert(offsetof(Draw_Summary_Record, Even_Counts) == kWord &&
              offsetof(Draw_Summary_Record, Sums) == 2 * kWord);
static_assert(sizeof(Static_Stats_Framework) == 13 * kWord);
static_assert(offsetof(Static_Stats_Framework, Set_Hits) == 1 * kWord);
static_assert(offsetof(Static_Stats_Framework, Group_Order) == 2 * kWord);
static_assert(offsetof(Static_Stats_Framework, Set_Order) == 3 * kWord);
static_assert(offsetof(Static_Stats_Framework, Position_Hits) == 4 * kWord);
static_assert(offsetof(Static_Stats_Framework, Position_Order) == 5 * kWord);
static_assert(offsetof(Static_Stats_Framework, Draw_Summaries) == 6 * kWord);
static_assert(offsetof(Static_Stats_Framework, Sum_Defaults) == 7 * kWord);
static_assert(offsetof(Static_Stats_Framework, Offset_End_Default) == 8 * kWord);
static_assert(offsetof(Static_Stats_Framework, Unused_9) == 9 * kWord);
static_assert(offsetof(Static_Stats_Framework, Offset_Start_Default) == 12 * kWord);
static_assert(sizeof(Static_Version_Text) == 256);
