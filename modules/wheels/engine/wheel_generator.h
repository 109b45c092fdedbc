// Full wheels: for every user number set i the player plays n_i numbers, and
// the wheel lists every way to choose the set's k_i (Total_Selections) of them
// in all sets at once. A line holds positions 1..n_i, not lottery numbers; the
// wheel plug-in maps them onto the player's picks later.
//
// Lines come in one fixed order: each set's subsets in lexicographic order,
// the last set changing fastest (for one set, or two sets of game kind 2, this
// is the order of the combination index). They are produced by stepping from
// one line to the next, so no line number ever has to be decoded.
#pragma once

#include "framework/user_dbase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qov_wheel {

// More lines than this are refused: entry counts and combination indexes are
// 32-bit, and such a listing would run to tens of gigabytes.
inline constexpr int64_t kMaxWheelLines = 2147483647;
// Generating into the entry list is offered up to this many lines.
inline constexpr int64_t kListLineLimit = 6000;
// Above this many lines the size is shown as a warning too.
inline constexpr int64_t kSizeWarningLines = 60000;

// C(n, k) exactly; nothing when it does not fit a signed 64-bit integer.
// k < 0 or k > n give 0.
std::optional<int64_t> ExactBinomial(int32_t n, int32_t k);

// The product over all sets of C(Wheel_Picks[i], Total_Selections of set i);
// nothing when it does not fit a signed 64-bit integer or the shapes differ.
std::optional<int64_t> WheelLineCount(const DynArray<Lotto_Numbers_Framework>& sets,
                                      const std::vector<int32_t>& Wheel_Picks);

enum class WheelStatus {
    Incomplete, // no sets, a count per set missing, or some n_i below k_i or above the set's numbers
    TooLarge,   // more than kMaxWheelLines lines
    Ready,
};

// What the generator window shows for the chosen picks.
struct WheelSummary {
    WheelStatus Status = WheelStatus::Incomplete;
    // Possible_Combinations; nothing when it is beyond 64 bits or Incomplete.
    std::optional<int64_t> Possible_Combinations;
    // Exact size of the text listing; nothing when beyond 64 bits or Incomplete.
    std::optional<int64_t> FileBytes;
    bool IntoListAllowed = false; // Ready and at most kListLineLimit lines
    bool CountWarning = false;    // more than kListLineLimit lines
    bool SizeWarning = false;     // more than kSizeWarningLines lines
};

WheelSummary SummariseWheel(const DynArray<Lotto_Numbers_Framework>& sets, const std::vector<int32_t>& Wheel_Picks);

// v with its digits grouped by three ("###,###,###,##0").
std::string GroupedNumber(int64_t v, char thousands);

// "3,276 Bytes (3 KB)": the size, then from 1,000 bytes on the size in KB, MB
// (whole numbers, rounded) or GB (one decimal).
std::string FileSizeText(int64_t bytes, char thousands, char decimal = '.');

// What a window shows for a TooLarge wheel, and what the generators refuse with.
inline constexpr const char* kWheelTooLargeMessage =
    "Too many Possible Combinations: a wheel can hold at most 2,147,483,647 lines.";
// What the generators refuse an Incomplete wheel with.
inline constexpr const char* kWheelIncompleteMessage =
    "Every number set needs at least as many numbers played as it draws.";

// Steps through the lines of a wheel in their order.
class WheelLines {
public:
    // k[i] and n[i] per set; requires 0 <= k[i] <= n[i] <= 255.
    WheelLines(std::vector<int32_t> k, std::vector<int32_t> n);

    int32_t SetCount() const { return static_cast<int32_t>(k_.size()); }
    // The positions of set i in the current line, ascending.
    const std::vector<int32_t>& Positions(int32_t set) const { return pos_[static_cast<std::size_t>(set)]; }
    // Moves to the next line; false after the last one (the positions are then
    // back at the first line). changedSet/changedPos receive the first position
    // that differs from the previous line; every later set starts afresh.
    bool Next(int32_t* changedSet = nullptr, int32_t* changedPos = nullptr);

private:
    std::vector<int32_t> k_, n_;
    std::vector<std::vector<int32_t>> pos_;
};

// Called now and then with the lines done so far and the total; returning
// false cancels the generation.
using WheelProgress = std::function<bool(int64_t done, int64_t total)>;

enum class WheelOutcome { Done, Cancelled, Refused, Failed };

struct WheelResult {
    WheelOutcome Outcome = WheelOutcome::Failed;
    int64_t Lines = 0;   // lines written or entries appended
    std::string Message; // for Refused: what the window shows
    std::string Reason;  // for Failed: the system's word for why the file was not written, if it gave one
};

// Writes the listing of the wheel to FileName: per set the labels of its
// positions by the set's card rules (sets = the user database's sets), joined
// by " - ", sets separated by "   ::   ", CR LF after each line. The file is
// written to a temporary file beside it and renamed over FileName only when
// complete, so a cancelled or failed run leaves any old file as it was.
WheelResult GenerateWheelToFile(const DynArray<Lotto_Numbers_Framework>& sets,
                                const std::vector<int32_t>& Wheel_Picks, const std::string& FileName,
                                const WheelProgress& progress = {});

// Appends one entry per line to db (sized by its sets' Total_Selections,
// positions as the numbers, empty label, Matrix_Offset computed as for an
// added entry). A cancelled or failed run keeps the entries appended until then.
WheelResult GenerateWheelIntoDatabase(TQOV_User_DBase_Misc& db, const std::vector<int32_t>& Wheel_Picks,
                                      const WheelProgress& progress = {});

} // namespace qov_wheel
