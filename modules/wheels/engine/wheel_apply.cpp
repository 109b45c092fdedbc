/*
 * Loads, checks, applies and expands wheel files against the user number sets of a draw database.
 * LoadOrbelRows and ApplySelectedOrbel both read through ReadOrbelFile, which refuses a file for a
 * wrong extension, header, set count or position, and leaves the wheel without entries on every
 * refusal. ApplySelectedOrbel copies a freshly read row into TOrbel_Current and sizes its Picks
 * per set with zeros, which SelectRandomPicks can replace with drawn numbers. GenerateOrbelNumbers
 * then maps each wheel line's positions onto those picks and appends the lines to a target
 * database. It checks every line before it grows the target.
 */
#include "modules/wheels/engine/wheel_apply.h"

#include "framework/file_io.h"
#include "framework/random_pick.h"
#include "framework/set_numbers.h"

#include <algorithm>
#include <bitset>

namespace qov_wheel {

namespace {

constexpr const char kOrbelLabel[] = "Orbel Generated";
constexpr const char kNotSuitableText[] = "File(s) not suitable for current Lotto.";
constexpr const char kLoadErrorText[] = "Error while loading database file(s):";
constexpr const char kDamagedText[] =
    "Damaged Orbel file(s), a position is 0, twice in one line or beyond the numbers of its set:";
constexpr const char kDamagedPicksText[] = "Damaged Orbel file, a position lies beyond the picked numbers.";
constexpr const char kNoWheelText[] = "No Orbel file is applied.";
// Progress is reported at the start, every 65536 lines, and once at the end of a finished run.
constexpr int64_t kProgressEvery = 1 << 16;

// The state every read starts from: the name is kept, there is one zero highest position per user
// set, and the row is not loaded.
Orbel_Wheels_FrameWork notLoaded(const TQOV_Lotto_DBase& db, const std::string& FileName)
{
    Orbel_Wheels_FrameWork row;
    row.File_Name = FileName;
    row.User_Selects.assign(static_cast<std::size_t>(db.User_Number_Sets.Length()), 0);
    return row;
}

// Every position within 1 .. the number of values of its set's pool, and
// none twice in one set of a line: applied, a repeat would play one number
// twice on a ticket.
bool positionsValid(const TQOV_Lotto_DBase& db, const TQOV_User_DBase& wheel)
{
    for (const TQOV_User_Database_Structure& entry : wheel.Entries)
        for (int32_t i = 0; i < entry.Numbers.Length(); ++i) {
            const int32_t pool = qov_numbers::NumbersOf(db.User_Number_Sets[i]).Count();
            // The bitset covers every uint8_t value, so test and set never go out of range. It
            // starts empty for each set of each line.
            std::bitset<256> seen;
            for (uint8_t p : entry.Numbers[i]) {
                // Example: with a pool of 6, the positions 0 and 7 fail, and so does a second 3 in
                // the same set.
                if (p < 1 || p > pool || seen.test(p))
                    return false;
                seen.set(p);
            }
        }
    return true;
}

// Puts the one file name into the slot of OrbelLoadMessage that matches the read result, so a
// refused apply uses the load wording. Loaded gives an empty text.
std::string readMessage(OrbelRead r, const std::string& FileName)
{
    const std::string line = FileName + "\r";
    switch (r) {
    case OrbelRead::NotSuitable:
        return OrbelLoadMessage(line, "", "");
    case OrbelRead::ReadFailed:
        return OrbelLoadMessage("", line, "");
    case OrbelRead::Damaged:
        return OrbelLoadMessage("", "", line);
    case OrbelRead::Loaded:
        break;
    }
    return std::string();
}

} // namespace

void TOrbel_Current::Reset(int32_t setCount)
{
    Generates = 0;
    // Negative counts are clamped to 0 so the conversion to size_t cannot ask for a huge vector.
    User_Selects.assign(static_cast<std::size_t>(std::max(setCount, 0)), 0);
    File_Name.clear();
    Combinations = 0;
    Loaded = false;
    Is_Current = false;
    Picks.assign(static_cast<std::size_t>(std::max(setCount, 0)), {});
}

bool OrbelFileSuits(const TQOV_Lotto_DBase& db, const std::string& FileName, bool& readFailed)
{
    // The flag is cleared first, so a wrong extension reports not suitable. Only an unreadable
    // header sets it.
    readFailed = false;
    if (qov_names::FileExtension(FileName) != ".qvw")
        return false;
    std::string location;
    const User_File_Fit fit = UserFileHeaderFit(db, FileName, location);
    readFailed = fit == User_File_Fit::Unreadable;
    return fit == User_File_Fit::Suits;
}

OrbelRead ReadOrbelFile(const TQOV_Lotto_DBase& db, const std::string& FileName, TQOV_User_DBase_Files& wheel,
                        Orbel_Wheels_FrameWork& row)
{
    // Both outputs are emptied before any test, so every early return leaves them not loaded.
    row = notLoaded(db, FileName);
    wheel.Entries.Clear();
    bool readFailed = false;
    if (!qov_file::Exists(FileName))
        return OrbelRead::ReadFailed;
    if (!OrbelFileSuits(db, FileName, readFailed))
        return readFailed ? OrbelRead::ReadFailed : OrbelRead::NotSuitable;
    std::string location;
    if (!wheel.LoadFromFile(false, FileName, location)) {
        wheel.Entries.Clear(); // a failed read leaves what was there before
        return OrbelRead::ReadFailed;
    }
    // The file may have changed since the suitability test.
    if (wheel.Number_Sets.Length() != db.User_Number_Sets.Length()) {
        wheel.Entries.Clear();
        return OrbelRead::NotSuitable;
    }
    if (!positionsValid(db, wheel)) {
        wheel.Entries.Clear();
        return OrbelRead::Damaged;
    }
    row.Generates = wheel.Entries.Length();
    // User_Selects[i] becomes the highest position used in set i, which is how many of the
    // player's numbers the wheel needs. Example: lines using 1..5 and 2..7 in set 0 give 7.
    for (const TQOV_User_Database_Structure& entry : wheel.Entries)
        for (int32_t i = 0; i < entry.Numbers.Length(); ++i)
            for (uint8_t p : entry.Numbers[i])
                row.User_Selects[static_cast<std::size_t>(i)] =
                    std::max(row.User_Selects[static_cast<std::size_t>(i)], static_cast<int32_t>(p));
    // A line count that does not fit in 64 bits is stored as -1.
    row.Combinations = WheelLineCount(db.User_Number_Sets, row.User_Selects).value_or(-1);
    row.Loaded = true;
    return OrbelRead::Loaded;
}

std::string OrbelLoadMessage(const std::string& notSuitable, const std::string& loadFailures,
                             const std::string& damaged)
{
    std::string text;
    // Lines are separated by "\r". Unsuitable and unreadable files together give both lists, one
    // after the other. Unsuitable files alone are phrased as a failed load. Damaged files follow
    // after a blank line in every case.
    if (!notSuitable.empty() && !loadFailures.empty())
        text = std::string(kNotSuitableText) + "\r" + notSuitable + "\r" + "\r" + kLoadErrorText + "\r" + loadFailures;
    else if (!notSuitable.empty())
        text = "Unable to load file(s):\r" + notSuitable + "\r" + kNotSuitableText;
    else if (!loadFailures.empty())
        text = std::string(kLoadErrorText) + "\r" + loadFailures;
    if (!damaged.empty()) {
        if (!text.empty())
            text += "\r\r";
        text += std::string(kDamagedText) + "\r" + damaged;
    }
    return text;
}

OrbelRows LoadOrbelRows(const TQOV_Lotto_DBase& db, const std::vector<std::string>& names, bool precheck)
{
    OrbelRows out;
    std::string notSuitable, loadFailures, damaged;
    std::size_t given = 0, unsuitable = 0;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        ++given;
        bool readFailed = false;
        // The first pass only counts the non-empty names and, with precheck, collects the
        // unsuitable ones. Example: three unsuitable names give no rows and only a message. With
        // one suitable name, all three get rows and the unsuitable two are not loaded.
        if (precheck && !OrbelFileSuits(db, name, readFailed)) {
            notSuitable += name + "\r";
            ++unsuitable;
        }
    }
    if (unsuitable < given) {
        // One wheel buffer is reused for every read; only the rows are kept.
        TQOV_User_Lotto_DBase wheel;
        for (const std::string& name : names) {
            if (name.empty())
                continue;
            Orbel_Wheels_FrameWork row;
            switch (ReadOrbelFile(db, name, wheel, row)) {
            case OrbelRead::ReadFailed:
                loadFailures += name + "\r";
                break;
            case OrbelRead::Damaged:
                damaged += name + "\r";
                break;
            // Files found unsuitable here still get a row but are not named in the message.
            // Without precheck, such a file is not reported at all.
            case OrbelRead::NotSuitable:
            case OrbelRead::Loaded:
                break;
            }
            out.Rows.push_back(std::move(row));
        }
    }
    out.Message = OrbelLoadMessage(notSuitable, loadFailures, damaged);
    return out;
}

ApplyResult ApplySelectedOrbel(const TQOV_Lotto_DBase& db, std::vector<Orbel_Wheels_FrameWork>& rows,
                               int32_t selected, TOrbel_Current& current, TQOV_User_DBase_Files& wheel)
{
    auto resetAll = [&] {
        current.Reset(db.User_Number_Sets.Length());
        for (Orbel_Wheels_FrameWork& r : rows)
            r.Current = false;
        wheel.Entries.Clear();
    };
    ApplyResult result;
    // An index out of range, or a row that did not load, clears everything and returns the default
    // Reset outcome.
    if (selected < 0 || static_cast<std::size_t>(selected) >= rows.size() ||
        !rows[static_cast<std::size_t>(selected)].Loaded) {
        resetAll();
        return result;
    }
    Orbel_Wheels_FrameWork& row = rows[static_cast<std::size_t>(selected)];
    // Applying the row that is already current skips the reread.
    if (row.Current && current.Is_Current && current.File_Name == row.File_Name) {
        result.Outcome = ApplyOutcome::Unchanged;
        return result;
    }
    // Read again: the file may have changed or gone since it was listed. On
    // any failure the wheel is left empty by the read.
    Orbel_Wheels_FrameWork fresh;
    const OrbelRead read = ReadOrbelFile(db, row.File_Name, wheel, fresh);
    // The current wheel and every row's flag are cleared before the outcome is known. The row is
    // then replaced by the fresh read, so a refused file leaves no wheel current and its row not
    // loaded.
    current.Reset(db.User_Number_Sets.Length());
    for (Orbel_Wheels_FrameWork& r : rows)
        r.Current = false;
    row = fresh;
    if (read != OrbelRead::Loaded) {
        result.Outcome = ApplyOutcome::Refused;
        result.Message = readMessage(read, row.File_Name);
        return result;
    }
    row.Current = true;
    current.Generates = row.Generates;
    current.User_Selects = row.User_Selects;
    current.File_Name = row.File_Name;
    current.Combinations = row.Combinations;
    current.Loaded = true;
    current.Is_Current = true;
    // Each set's picks are sized to its highest position and filled with zeros. Until they are
    // filled, for example by SelectRandomPicks, generation writes zeros.
    for (std::size_t i = 0; i < current.Picks.size() && i < row.User_Selects.size(); ++i)
        current.Picks[i].assign(static_cast<std::size_t>(row.User_Selects[i]), 0);
    result.Outcome = ApplyOutcome::Applied;
    return result;
}

WheelResult GenerateOrbelNumbers(const TOrbel_Current& current, const TQOV_User_DBase& wheel,
                                 TQOV_User_DBase_Misc& target, const WheelProgress& progress)
{
    WheelResult result;
    result.Outcome = WheelOutcome::Refused;
    const int32_t S = target.Number_Sets.Length();
    // Picks must hold one list per target set; a mismatch is treated as no wheel.
    if (!current.Is_Current || !current.Loaded || current.Picks.size() != static_cast<std::size_t>(S)) {
        result.Message = kNoWheelText;
        return result;
    }
    // Check every line before anything is appended.
    std::vector<int32_t> lengths(static_cast<std::size_t>(S));
    for (int32_t i = 0; i < S; ++i)
        lengths[static_cast<std::size_t>(i)] = target.Number_Sets[i].Total_Selections;
    for (const TQOV_User_Database_Structure& line : wheel.Entries) {
        if (line.Numbers.Length() != S) {
            result.Message = kDamagedPicksText;
            return result;
        }
        for (int32_t i = 0; i < S; ++i) {
            const std::size_t picks = current.Picks[static_cast<std::size_t>(i)].size();
            // Set i of each line must hold exactly the Total_Selections numbers of target set i,
            // so that the entry AllocEntry makes fits what is copied.
            if (line.Numbers[i].Length() != lengths[static_cast<std::size_t>(i)]) {
                result.Message = kDamagedPicksText;
                return result;
            }
            for (uint8_t p : line.Numbers[i])
                if (p < 1 || p > picks) {
                    result.Message = kDamagedPicksText;
                    return result;
                }
        }
    }
    const int64_t total = wheel.Entries.Length();
    const int32_t first = target.Entries.Length();
    // first + total is computed in 64 bits, so the limit check sees sums that would overflow int32
    // before the cast below.
    if (first + total > kMaxWheelLines) {
        result.Message = kWheelTooLargeMessage;
        return result;
    }

    const ShortString<25> label(kOrbelLabel);
    std::string location;
    int64_t done = 0;
    try {
        // The target is grown once to its full size. The trim after the loop cuts it back to the
        // lines actually filled when the run is cancelled or throws.
        target.Entries.SetLength(static_cast<int32_t>(first + total));
        result.Outcome = WheelOutcome::Done;
        // A false answer at the start cancels the run before any line is filled, and the grown
        // entries are trimmed away again.
        if (progress && !progress(0, total))
            result.Outcome = WheelOutcome::Cancelled;
        for (; done < total && result.Outcome == WheelOutcome::Done;) {
            const TQOV_User_Database_Structure& line = wheel.Entries[static_cast<int32_t>(done)];
            const int32_t e = static_cast<int32_t>(first + done);
            target.AllocEntry(e, S, lengths.data(), location);
            TQOV_User_Database_Structure& entry = target.Entries[e];
            for (int32_t i = 0; i < S; ++i) {
                const std::vector<int32_t>& picks = current.Picks[static_cast<std::size_t>(i)];
                for (int32_t j = 0; j < line.Numbers[i].Length(); ++j)
                    entry.Numbers[i][j] = static_cast<uint8_t>(picks[line.Numbers[i][j] - 1u]);
            }
            entry.Label = label;
            // The file holds no offsets; every reader of the entry expects one.
            entry.Matrix_Offset = target.EntryMatrixOffset(e, location);
            ++done;
            // The check is skipped after the last line (done < total), so a finished run cannot
            // become Cancelled. The final call below reports completion.
            if (done % kProgressEvery == 0 && done < total && progress && !progress(done, total))
                result.Outcome = WheelOutcome::Cancelled;
        }
        if (result.Outcome == WheelOutcome::Done && progress)
            progress(done, total);
    } catch (...) {
        result.Outcome = WheelOutcome::Failed;
    }
    if (target.Entries.Length() > first + done)
        target.Entries.SetLength(static_cast<int32_t>(first + done));
    result.Lines = done;
    return result;
}

bool SelectRandomPicks(const DynArray<Lotto_Numbers_Framework>& sets, TOrbel_Current& current,
                       std::mt19937& random, std::string& message)
{
    message.clear();
    // User_Selects needs one count per set, as Reset and an apply give it.
    if (current.User_Selects.size() != static_cast<std::size_t>(sets.Length())) {
        message = kNoWheelText;
        return false;
    }
    // Every set is checked before anything is drawn, so a refusal leaves Picks untouched.
    for (int32_t i = 0; i < sets.Length(); ++i) {
        const int32_t want = current.User_Selects[static_cast<std::size_t>(i)];
        const int32_t pool = qov_numbers::NumbersOf(sets[i]).Count();
        if (want > pool) {
            message = "Unable to select " + std::to_string(want) + " random numbers from the " +
                      std::to_string(pool) + " numbers of " + sets[i].Title.Str() + ".";
            return false;
        }
    }
    // The picks are built apart and moved in only after every set has been drawn.
    std::vector<std::vector<int32_t>> picks(static_cast<std::size_t>(sets.Length()));
    for (int32_t i = 0; i < sets.Length(); ++i)
        picks[static_cast<std::size_t>(i)] =
            qov_numbers::RandomPicksOf(sets[i], current.User_Selects[static_cast<std::size_t>(i)], random);
    current.Picks = std::move(picks);
    return true;
}

} // namespace qov_wheel
