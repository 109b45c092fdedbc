// Wheel files (.qvw) applied to the player's picks: a wheel's lines hold, per
// user number set i, positions 1..n_i; applying it replaces position p by the
// player's p-th number of that set (ascending).
//
// A wheel is checked whenever it is read: a position of 0 or one beyond the
// numbers its set can offer is a damaged file and is refused, since it could
// be neither picked on the card nor mapped onto the picks.
#pragma once

#include "modules/wheels/engine/wheel_generator.h"

#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qov_wheel {

// One row of the wheel list (kept in memory only).
struct Orbel_Wheels_FrameWork {
    int32_t Generates = 0;             // lines of the file; 0 when not loaded
    std::vector<int32_t> User_Selects; // per user set, the highest position used; all 0 when not loaded
    std::string File_Name;
    int64_t Combinations = 0; // lines of the full wheel on the same n_i; -1 beyond 64 bits
    bool Loaded = false;
    bool Current = false;
};

// The applied wheel.
struct TOrbel_Current {
    int32_t Generates = 0;
    std::vector<int32_t> User_Selects;
    std::string File_Name;
    int64_t Combinations = 0;
    bool Loaded = false;
    bool Is_Current = false;
    // Per user set, the player's n_i numbers in ascending order.
    std::vector<std::vector<int32_t>> Picks;

    // No wheel: no file, zero counts, empty picks, for setCount sets.
    void Reset(int32_t setCount);
};

enum class OrbelRead { Loaded, NotSuitable, ReadFailed, Damaged };

// Extension exactly ".qvw" and a header whose sets match db's user sets in
// their six stored values. readFailed tells a header that could not be read.
bool OrbelFileSuits(const TQOV_Lotto_DBase& db, const std::string& FileName, bool& readFailed);

// Reads the wheel file for db into wheel (its entries replaced) and fills row
// from what was read. Anything but Loaded leaves wheel without entries and row
// not loaded, with zero counts.
OrbelRead ReadOrbelFile(const TQOV_Lotto_DBase& db, const std::string& FileName, TQOV_User_DBase_Files& wheel,
                        Orbel_Wheels_FrameWork& row);

// The message page text for files refused while loading ("" when none was).
std::string OrbelLoadMessage(const std::string& notSuitable, const std::string& loadFailures,
                             const std::string& damaged);

struct OrbelRows {
    std::vector<Orbel_Wheels_FrameWork> Rows; // in the order of the names
    std::string Message;                      // "" when nothing was refused
};

// Rows for the names (empty names skipped). With precheck (files the user
// adds) unsuitable files are named in the message, and when no file is
// suitable no row is made at all; without it (the saved list) every name gets
// a row, loaded or not.
OrbelRows LoadOrbelRows(const TQOV_Lotto_DBase& db, const std::vector<std::string>& names, bool precheck);

enum class ApplyOutcome {
    Applied,   // the selected wheel was read again and is now current
    Unchanged, // it was current already
    Reset,     // no loaded row selected: no wheel is current
    Refused,   // its file can no longer be used: no wheel is current, the row is not loaded
};

struct ApplyResult {
    ApplyOutcome Outcome = ApplyOutcome::Reset;
    std::string Message; // for Refused
};

// Applies row `selected` (-1 for none) of rows: re-reads and checks its file
// into wheel and makes it current, or resets current, every row's Current and
// wheel completely.
ApplyResult ApplySelectedOrbel(const TQOV_Lotto_DBase& db, std::vector<Orbel_Wheels_FrameWork>& rows,
                               int32_t selected, TOrbel_Current& current, TQOV_User_DBase_Files& wheel);

// Appends one entry per line of wheel to target, labelled "Orbel Generated",
// each position mapped onto current.Picks, with its Matrix_Offset. Refused, with nothing appended,
// when no wheel is current or a position lies outside its set's picks. A
// cancelled run keeps the entries appended until then.
WheelResult GenerateOrbelNumbers(const TOrbel_Current& current, const TQOV_User_DBase& wheel,
                                 TQOV_User_DBase_Misc& target, const WheelProgress& progress = {});

// Draws current.User_Selects[i] different numbers of every set i from its pool
// Lowest_Value .. Highest_Value (the numbers its card shows) into current.Picks
// (ascending). Refused (false, message, picks untouched) when a set asks for
// more numbers than its pool holds.
bool SelectRandomPicks(const DynArray<Lotto_Numbers_Framework>& sets, TOrbel_Current& current,
                       std::mt19937& random, std::string& message);

} // namespace qov_wheel
