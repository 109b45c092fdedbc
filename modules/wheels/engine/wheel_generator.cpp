/*
 * Works out how large a full wheel is and produces its lines, either as a text listing or as
 * entries of a user database. SummariseWheel checks each set's shape with shapesOf, multiplies the
 * per-set binomials into a line count, and predicts the exact listing size from SetLabels and
 * setTextBytes without producing a line. Both generators call SummariseWheel first and turn a
 * non-Ready status into a refusal. They then step through the lines with WheelLines. For the file,
 * LineText rewrites only the part of its buffer from the first position that Next reports as
 * changed, and AtomicWriter commits the file once the last line is written. For the database,
 * Entries is sized once, filled in place, and cut back to the entries actually filled.
 */
#include "modules/wheels/engine/wheel_generator.h"

#include "framework/combinatorics.h"
#include "framework/file_io.h"
#include "framework/set_numbers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qov_wheel {

namespace {

using Wide = __int128;

// Entries store each position in one byte, so shapesOf refuses any n_i above this.
constexpr int32_t kMaxPosition = 255; // positions are stored in bytes
constexpr const char kNumberSeparator[] = " - ";
constexpr const char kSetSeparator[] = "   ::   ";
// Must equal the character count of kNumberSeparator: put copies exactly this many bytes, and
// setTextBytes counts them.
constexpr int kNumberSeparatorLength = 3;
// Must equal the character count of kSetSeparator, for the same reasons as the number separator.
constexpr int kSetSeparatorLength = 8;
// Both generators call progress only when the lines done are a multiple of 65536, so the callback
// costs little per line.
constexpr int64_t kProgressEvery = 1 << 16;

// Gives nothing for a negative value or one beyond int64_t, so an oversized byte estimate becomes
// an empty FileBytes rather than a wrapped number.
std::optional<int64_t> narrow(Wide v)
{
    if (v > static_cast<Wide>(INT64_MAX) || v < 0)
        return std::nullopt;
    return static_cast<int64_t>(v);
}

// Each set's k_i and n_i, when every set has a usable count.
bool shapesOf(const DynArray<Lotto_Numbers_Framework>& sets, const std::vector<int32_t>& picks,
              std::vector<int32_t>& k, std::vector<int32_t>& n)
{
    // On this early failure k and n are left untouched. A later failure leaves them partly filled,
    // so callers use them only after a true result.
    if (sets.Length() == 0 || picks.size() != static_cast<std::size_t>(sets.Length()))
        return false;
    k.clear();
    n.clear();
    for (int32_t i = 0; i < sets.Length(); ++i) {
        const int32_t ki = sets[i].Total_Selections;
        const int32_t ni = picks[static_cast<std::size_t>(i)];
        // A wheel plays at most every number of its set: a position past them
        // maps onto no pick.
        if (ki < 0 || ni < ki || ni > kMaxPosition || ni > qov_numbers::NumbersOf(sets[i]).Count())
            return false;
        // Every accepted set has 0 <= k_i <= n_i <= 255, which is what WheelLines requires and
        // what keeps ExactBinomial(n_i, k_i) at 1 or more.
        k.push_back(ki);
        n.push_back(ni);
    }
    return true;
}

// How one set's positions are written: the label of position v by the card
// rules of the set, as the entry texts show numbers.
struct SetLabels {
    // Row labels that are not taken directly are listed column by column, and
    // numbers off the card's columns are left out.
    bool byColumn = false;
    std::vector<std::string> label; // index 1..n
    std::vector<int32_t> column;    // index 1..n, used when byColumn
    std::vector<bool> shown;        // index 1..n

    // A set is laid out by column only when its columns have no labels, its rows do, and those row
    // labels are not direct. Index 0 of each vector is unused, so values 1..n index them directly.
    // Without byColumn every value stays shown.
    SetLabels(const Lotto_Numbers_Framework& set, int32_t n)
    {
        const Selection_Grid_Framework& g = set.Grid;
        byColumn = !g.Columns.Has_Labels && g.Rows.Has_Labels && !g.Rows.Direct_Row_Labels;
        label.resize(static_cast<std::size_t>(n) + 1);
        column.resize(static_cast<std::size_t>(n) + 1);
        shown.assign(static_cast<std::size_t>(n) + 1, true);
        for (int32_t v = 1; v <= n; ++v) {
            label[static_cast<std::size_t>(v)] = qov_numbers::NumberLabelOf(set, v);
            if (byColumn) {
                // The column of value v on the card; a value whose column is outside
                // 1..Columns.Count is marked not shown and never written.
                const int32_t c = qov_numbers::GridPositionOf(set.Lowest_Value, g.Columns.Count, v, false);
                column[static_cast<std::size_t>(v)] = c;
                shown[static_cast<std::size_t>(v)] = c >= 1 && c <= g.Columns.Count;
            }
        }
    }

    // The empty slot at index 0 is included, which cannot raise the maximum. LineText uses the
    // result as an upper bound per written label.
    std::size_t longest() const
    {
        std::size_t m = 0;
        for (const std::string& s : label)
            m = std::max(m, s.size());
        return m;
    }
};

// Bytes of one set's text summed over all C(n, k) subsets: every shown value
// lies in C(n-1, k-1) of them, and a subset of j shown values has j - 1
// separators.
Wide setTextBytes(const SetLabels& labels, int32_t k, int32_t n)
{
    // Worked example: n = 4, k = 2, all four labels one byte long. with = C(3,1) = 3, labelBytes =
    // 4, all = 6, none = C(0,2) = 0, giving 3*4 + 3*(4*3 - 6 + 0) = 30. That matches six lines of
    // "a - b", five bytes each.
    Wide labelBytes = 0;
    int32_t shown = 0;
    for (int32_t v = 1; v <= n; ++v)
        if (labels.shown[static_cast<std::size_t>(v)]) {
            labelBytes += static_cast<Wide>(labels.label[static_cast<std::size_t>(v)].size());
            ++shown;
        }
    const Wide with = ExactBinomial(n - 1, k - 1).value_or(0);
    const Wide all = ExactBinomial(n, k).value_or(0);
    // none counts the subsets made only of hidden values, which print no label and no separator.
    // With every value shown, C(0, k) is 1 only when k = 0, which removes that single empty
    // subset.
    const Wide none = ExactBinomial(n - shown, k).value_or(0);
    // sum of j over subsets = shown * C(n-1, k-1); subsets with j > 0 = all - none
    return with * labelBytes + kNumberSeparatorLength * (static_cast<Wide>(shown) * with - all + none);
}

// The current line of a wheel as text, rebuilt from the first changed position.
class LineText {
public:
    // Builds the labels of each set and a cut table of k + 1 offsets per set. The capacity is 2
    // bytes for CR LF, plus, per set, k labels each counted with a separator and one set
    // separator. This is one separator per set and one set separator more than a line can use, so
    // put never runs past the buffer. The first line is written at once.
    LineText(const DynArray<Lotto_Numbers_Framework>& sets, const WheelLines& lines,
             const std::vector<int32_t>& n)
        : lines_(lines)
    {
        const int32_t S = lines.SetCount();
        std::size_t capacity = 2;
        for (int32_t i = 0; i < S; ++i) {
            labels_.emplace_back(sets[i], n[static_cast<std::size_t>(i)]);
            const std::size_t k = lines.Positions(i).size();
            cut_.emplace_back(k + 1, 0);
            capacity += k * (labels_.back().longest() + kNumberSeparatorLength) + kSetSeparatorLength;
        }
        buf_.resize(capacity);
        rebuild(0, 0);
    }

    // Meant to be called with the set and position that WheelLines::Next reports. The text before
    // that point is kept, and only the rest of the line is rewritten.
    void Update(int32_t set, int32_t pos) { rebuild(set, pos); }
    const char* Data() const { return buf_.data(); }
    std::size_t Size() const { return size_; }

private:
    // Writes at size_ without checking, relying on the capacity fixed in the constructor.
    void put(const char* p, std::size_t n)
    {
        std::memcpy(buf_.data() + size_, p, n);
        size_ += n;
    }
    void put(const std::string& s) { put(s.data(), s.size()); }

    void rebuild(int32_t set, int32_t pos)
    {
        const int32_t S = lines_.SetCount();
        // In a column-ordered set, a changed position can move its label anywhere in the sorted
        // output, so the whole set is rewritten from its start.
        if (labels_[static_cast<std::size_t>(set)].byColumn)
            pos = 0;
        // Truncates the line to where the changed position's text began; cut entries before it
        // still point into the unchanged prefix.
        size_ = cut_[static_cast<std::size_t>(set)][static_cast<std::size_t>(pos)];
        for (int32_t i = set; i < S; ++i) {
            if (i > set) {
                put(kSetSeparator, kSetSeparatorLength);
                // Each later set's start is recorded again because it moves whenever earlier text
                // changes length. Set 0 always starts at 0, from the initial zero-filled table.
                cut_[static_cast<std::size_t>(i)][0] = size_;
            }
            writeSet(i, i == set ? pos : 0);
        }
        // Every line ends in CR LF, which SummariseWheel counts as 2 bytes per line.
        put("\r\n", 2);
    }

    // For a plain set, cut[t] is where position t's text starts, including its leading separator.
    // With labels "3", "7", "12" the cuts are 0, 1, 5, and cut[3] = 10 marks the set's end.
    void writeSet(int32_t i, int32_t from)
    {
        const SetLabels& labels = labels_[static_cast<std::size_t>(i)];
        const std::vector<int32_t>& p = lines_.Positions(i);
        std::vector<std::size_t>& cut = cut_[static_cast<std::size_t>(i)];
        if (!labels.byColumn) {
            for (std::size_t t = static_cast<std::size_t>(from); t < p.size(); ++t) {
                cut[t] = size_;
                if (t > 0)
                    put(kNumberSeparator, kNumberSeparatorLength);
                put(labels.label[static_cast<std::size_t>(p[t])]);
            }
            cut[p.size()] = size_;
            return;
        }
        // Column-ordered sets keep only shown values. They are sorted by card column, and the
        // stable sort keeps ascending position order within a column. Only cut[0] and the end
        // offset are meaningful for these sets.
        order_.clear();
        for (int32_t v : p)
            if (labels.shown[static_cast<std::size_t>(v)])
                order_.push_back(v);
        std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
            return labels.column[static_cast<std::size_t>(a)] < labels.column[static_cast<std::size_t>(b)];
        });
        for (std::size_t t = 0; t < order_.size(); ++t) {
            if (t > 0)
                put(kNumberSeparator, kNumberSeparatorLength);
            put(labels.label[static_cast<std::size_t>(order_[t])]);
        }
        cut[p.size()] = size_;
    }

    const WheelLines& lines_;
    std::vector<SetLabels> labels_;
    std::vector<std::vector<std::size_t>> cut_; // where each position's text (with its separator) starts
    std::vector<char> buf_;
    std::size_t size_ = 0;
    std::vector<int32_t> order_;
};

// Builds a Refused result carrying the message that the window shows.
WheelResult refused(const char* message)
{
    WheelResult r;
    r.Outcome = WheelOutcome::Refused;
    r.Message = message;
    return r;
}

// The refusal for a wheel that cannot be generated, or nothing.
std::optional<WheelResult> refusal(const WheelSummary& summary)
{
    switch (summary.Status) {
    case WheelStatus::Incomplete:
        return refused(kWheelIncompleteMessage);
    case WheelStatus::TooLarge:
        return refused(kWheelTooLargeMessage);
    case WheelStatus::Ready:
        break;
    }
    return std::nullopt;
}

} // namespace

// k < 0 or k > n give 0, and this covers every negative n. The symmetry C(n, k) = C(n, n-k) keeps
// the loop at most n/2 steps.
std::optional<int64_t> ExactBinomial(int32_t n, int32_t k)
{
    if (k < 0 || k > n)
        return 0;
    k = std::min(k, n - k);
    // After step j the value is C(n-k+j, j), which only grows with j: once it
    // is too large, so is the result.
    Wide c = 1;
    for (int32_t j = 1; j <= k; ++j) {
        // Multiplying before dividing keeps the value exact: c*(n-k+j) equals j*C(n-k+j, j), so
        // the division has no remainder. Because c is still at most INT64_MAX here, the product
        // fits in 128 bits. Example: C(5, 2) steps 1*4/1 = 4, then 4*5/2 = 10.
        c = c * (n - k + j) / j;
        if (c > static_cast<Wide>(INT64_MAX))
            return std::nullopt;
    }
    return static_cast<int64_t>(c);
}

// Checks only that there is one count per set. A set whose binomial is 0 (more selections than
// picks, or negative selections) makes the whole product 0.
std::optional<int64_t> WheelLineCount(const DynArray<Lotto_Numbers_Framework>& sets,
                                      const std::vector<int32_t>& Wheel_Picks)
{
    if (Wheel_Picks.size() != static_cast<std::size_t>(sets.Length()))
        return std::nullopt;
    Wide lines = 1;
    for (int32_t i = 0; i < sets.Length(); ++i) {
        const std::optional<int64_t> c = ExactBinomial(Wheel_Picks[static_cast<std::size_t>(i)], sets[i].Total_Selections);
        if (!c)
            return std::nullopt;
        lines *= *c;
        // Both factors are at most INT64_MAX, so their product fits the 128-bit value before this
        // check.
        if (lines > static_cast<Wide>(INT64_MAX))
            return std::nullopt;
    }
    return static_cast<int64_t>(lines);
}

// Starts as Incomplete with no counts or warnings, which is what a failed shape check returns.
WheelSummary SummariseWheel(const DynArray<Lotto_Numbers_Framework>& sets, const std::vector<int32_t>& Wheel_Picks)
{
    WheelSummary s;
    std::vector<int32_t> k, n;
    if (!shapesOf(sets, Wheel_Picks, k, n))
        return s;
    s.Possible_Combinations = WheelLineCount(sets, Wheel_Picks);
    const bool fits = s.Possible_Combinations && *s.Possible_Combinations <= kMaxWheelLines;
    s.Status = fits ? WheelStatus::Ready : WheelStatus::TooLarge;
    // A count too large for 64 bits is treated as INT64_MAX, so both warnings are still raised for
    // it.
    const int64_t lines = s.Possible_Combinations.value_or(INT64_MAX);
    s.CountWarning = lines > kListLineLimit;
    s.SizeWarning = lines > kSizeWarningLines;
    s.IntoListAllowed = fits && !s.CountWarning;
    // Without a line count there is nothing to scale the byte total by, so FileBytes stays empty.
    if (!s.Possible_Combinations)
        return s;

    const int32_t S = sets.Length();
    // Bytes that every line has regardless of its numbers: S - 1 set separators and CR LF. For two
    // sets that is 8 + 2 = 10 bytes per line.
    Wide bytes = static_cast<Wide>(lines) * (kSetSeparatorLength * (S - 1) + 2);
    for (int32_t i = 0; i < S; ++i) {
        const SetLabels labels(sets[i], n[static_cast<std::size_t>(i)]);
        // Cannot be empty or zero: this set's count is a factor of the product that fitted, and
        // shapesOf guarantees n_i >= k_i >= 0.
        const int64_t own = *ExactBinomial(n[static_cast<std::size_t>(i)], k[static_cast<std::size_t>(i)]);
        // Each of the set's subsets appears lines / own times.
        bytes += setTextBytes(labels, k[static_cast<std::size_t>(i)], n[static_cast<std::size_t>(i)]) * (lines / own);
    }
    s.FileBytes = narrow(bytes);
    return s;
}

// Digits are collected from the lowest up, with a separator before every fourth, seventh, and
// later digit, then reversed. Example: 1234567 is collected as "765,432,1" and returned as
// "1,234,567". Negating through uint64_t also handles INT64_MIN.
std::string GroupedNumber(int64_t v, char thousands)
{
    const bool negative = v < 0;
    uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits;
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0)
            digits.push_back(thousands);
        digits.push_back(static_cast<char>('0' + u % 10));
        u /= 10;
        ++count;
    } while (u != 0);
    if (negative)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// A negative size keeps its grouped text but gets no unit part. Example: 3276 gives "3,276 Bytes
// (3 KB)". Rounding happens within each range, so 999,600 bytes shows "1,000 KB", and
// 2,550,000,000 gives 26 tenths, shown as "2.6 GB".
std::string FileSizeText(int64_t bytes, char thousands, char decimal)
{
    std::string text = GroupedNumber(bytes, thousands) + " Bytes";
    // Integer halves round away from zero, as the shown whole numbers do.
    const uint64_t b = bytes < 0 ? 0 : static_cast<uint64_t>(bytes);
    if (b < 1000)
        return text;
    if (b < 1000000)
        return text + " (" + GroupedNumber(static_cast<int64_t>((b + 500) / 1000), thousands) + " KB)";
    if (b < 1000000000)
        return text + " (" + GroupedNumber(static_cast<int64_t>((b + 500000) / 1000000), thousands) + " MB)";
    const uint64_t tenths = (b + 50000000) / 100000000;
    return text + " (" + GroupedNumber(static_cast<int64_t>(tenths / 10), thousands) + decimal +
           static_cast<char>('0' + tenths % 10) + " GB)";
}

// The first line holds positions 1..k_i in every set; a set with k_i = 0 has an empty position
// list.
WheelLines::WheelLines(std::vector<int32_t> k, std::vector<int32_t> n) : k_(std::move(k)), n_(std::move(n))
{
    pos_.resize(k_.size());
    for (std::size_t i = 0; i < k_.size(); ++i)
        for (int32_t t = 0; t < k_[i]; ++t)
            pos_[i].push_back(t + 1);
}

// Works like an odometer: the last set moves first, and a set that runs out resets and carries
// into the one before it. For n = 4, k = 2 one set steps {1,2}, {1,3}, {1,4}, {2,3}, {2,4}, {3,4}.
// From {1,4}, position 1 is at its maximum of 4, so position 0 moves to 2, the tail follows as 3,
// and changedPos is 0. A set with k_i = 0 never moves and only carries, so it contributes one
// line.
bool WheelLines::Next(int32_t* changedSet, int32_t* changedPos)
{
    for (std::size_t i = k_.size(); i-- > 0;) {
        std::vector<int32_t>& p = pos_[i];
        const int32_t k = k_[i];
        // The rightmost position that can still move up: position t holds at
        // most n - k + t + 1.
        for (int32_t t = k - 1; t >= 0; --t) {
            if (p[static_cast<std::size_t>(t)] < n_[i] - k + t + 1) {
                ++p[static_cast<std::size_t>(t)];
                for (int32_t u = t + 1; u < k; ++u)
                    p[static_cast<std::size_t>(u)] = p[static_cast<std::size_t>(u) - 1] + 1;
                if (changedSet)
                    *changedSet = static_cast<int32_t>(i);
                if (changedPos)
                    *changedPos = t;
                return true;
            }
        }
        for (int32_t t = 0; t < k; ++t) // this set starts again; carry to the one before
            p[static_cast<std::size_t>(t)] = t + 1;
    }
    if (changedSet)
        *changedSet = 0;
    if (changedPos)
        *changedPos = 0;
    return false;
}

// Every return other than Done leaves the target name untouched, since only Commit replaces it.
WheelResult GenerateWheelToFile(const DynArray<Lotto_Numbers_Framework>& sets,
                                const std::vector<int32_t>& Wheel_Picks, const std::string& FileName,
                                const WheelProgress& progress)
{
    const WheelSummary summary = SummariseWheel(sets, Wheel_Picks);
    if (std::optional<WheelResult> r = refusal(summary))
        return *r;
    WheelResult result;
    try {
        std::vector<int32_t> k, n;
        // The result can be ignored: a Ready summary means shapesOf already succeeded on these
        // inputs.
        shapesOf(sets, Wheel_Picks, k, n);
        const int64_t total = *summary.Possible_Combinations;
        qov_file::AtomicWriter file(FileName);
        if (!file.Ok()) {
            result.Reason = file.Error();
            return result;
        }
        WheelLines lines(k, n);
        LineText text(sets, lines, n);
        // The first progress call can cancel before any line is written.
        if (progress && !progress(0, total)) {
            result.Outcome = WheelOutcome::Cancelled;
            return result;
        }
        int64_t done = 0;
        // Each pass writes the current line before stepping, so the line count equals the number
        // of writes, and stepping past the last line ends the loop.
        for (;;) {
            file.Write(text.Data(), text.Size());
            ++done;
            int32_t set = 0, pos = 0;
            if (!lines.Next(&set, &pos))
                break;
            text.Update(set, pos);
            if (done % kProgressEvery == 0 && progress && !progress(done, total)) {
                result.Outcome = WheelOutcome::Cancelled;
                result.Lines = done;
                return result; // the temporary file goes with `file`
            }
        }
        result.Lines = done;
        // A failed commit leaves Outcome at its default Failed, with the writer's reason and the
        // count of lines written.
        if (!file.Commit()) {
            result.Reason = file.Error();
            return result;
        }
        // The callback's answer is ignored here, because the file is already complete.
        if (progress)
            progress(done, total);
        result.Outcome = WheelOutcome::Done;
    } catch (...) {
        result.Outcome = WheelOutcome::Failed;
    }
    return result;
}

WheelResult GenerateWheelIntoDatabase(TQOV_User_DBase_Misc& db, const std::vector<int32_t>& Wheel_Picks,
                                      const WheelProgress& progress)
{
    const WheelSummary summary = SummariseWheel(db.Number_Sets, Wheel_Picks);
    if (std::optional<WheelResult> r = refusal(summary))
        return *r;
    const int64_t total = *summary.Possible_Combinations;
    // New entries go after the existing ones, so the combined count must stay within the 32-bit
    // entry limit.
    const int32_t first = db.Entries.Length();
    if (first + total > kMaxWheelLines)
        return refused(kWheelTooLargeMessage);

    WheelResult result;
    std::vector<int32_t> k, n;
    shapesOf(db.Number_Sets, Wheel_Picks, k, n);
    const int32_t S = static_cast<int32_t>(k.size());
    std::string location;
    int64_t done = 0;
    try {
        // Sized once: growing entry by entry would copy the array again and again.
        db.Entries.SetLength(static_cast<int32_t>(first + total));
        WheelLines lines(k, n);
        // Done serves as the "keep going" state: a cancel switches it and ends the loop after the
        // current entry.
        result.Outcome = WheelOutcome::Done;
        if (progress && !progress(0, total))
            result.Outcome = WheelOutcome::Cancelled;
        while (result.Outcome == WheelOutcome::Done) {
            const int32_t e = static_cast<int32_t>(first + done);
            // AllocEntry is given the k_i of every set; the loop below then writes exactly k_i
            // position bytes into each set's number array.
            db.AllocEntry(e, S, k.data(), location);
            TQOV_User_Database_Structure& entry = db.Entries[e];
            for (int32_t i = 0; i < S; ++i) {
                uint8_t* bytes = entry.Numbers[i].Data();
                for (int32_t v : lines.Positions(i))
                    *bytes++ = static_cast<uint8_t>(v);
            }
            entry.Matrix_Offset = db.EntryMatrixOffset(e, location);
            ++done;
            // No change information is needed here, because every entry is written in full.
            if (!lines.Next())
                break;
            if (done % kProgressEvery == 0 && progress && !progress(done, total))
                result.Outcome = WheelOutcome::Cancelled;
        }
        if (result.Outcome == WheelOutcome::Done && progress)
            progress(done, total);
    } catch (...) {
        result.Outcome = WheelOutcome::Failed;
    }
    // Entries that were sized but not filled would not match their sets.
    if (db.Entries.Length() > first + done)
        db.Entries.SetLength(static_cast<int32_t>(first + done));
    result.Lines = done;
    return result;
}

} // namespace qov_wheel
