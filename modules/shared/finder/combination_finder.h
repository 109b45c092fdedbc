// Counts how many draws hold each k-number subset of their numbers and lists
// the subsets that recur, for the statistics add-on's combination tabs and the
// editor's combination search (which feeds user entries in as draws).
//
// Every draw is kept as a 128-bit mask of its numbers. Three exact ways of
// counting give the same table; a search picks the cheapest for its size k:
//  - rank table: one counter per possible combination, indexed by its rank,
//    when C(H, k) counters fit;
//  - subset hash: every subset of every draw counted in a hash table on masks;
//  - draw pairs: a subset held by two or more draws lies inside the common
//    numbers of each pair of them, so for large k only those few subsets are
//    counted (a subset held by c draws is met in c(c-1)/2 pairs). Subsets held
//    by one draw are then not kept, only counted.
// Before a search the finder predicts the subsets, the distinct subsets, the
// kept combinations and the peak memory from upper bounds. Where the working
// table of a method would not fit beside the kept combinations, the
// combinations are split into parts (by rank range, or by a range of their
// hashes) and each part is counted in a pass of its own in a table that fits;
// only a search whose kept combinations alone would pass the memory limit is
// refused instead of running out.
//
// The table is in listing order: by smallest number, then by first appearance
// (the first draw holding it, and in that draw the order of its subsets by
// their numbers). Where C(H, k) < 2^32 a kept combination is its rank in the
// order of the combinations' numbers (12 bytes with its count and first draw),
// else its mask (24 bytes); At() gives either as a FoundCombination.
#pragma once

#include "modules/shared/finder/combination_count.h"
#include "modules/shared/finder/table_memory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qov_finder {

class WaitingThread;

// Numbers 1..128 (or 0..127 in a game numbered from 0), one mask bit each.
inline constexpr int32_t kMaxHighest = 128;
inline constexpr uint64_t kDefaultMemoryLimit = uint64_t{1} << 30; // 1 GiB

struct FoundCombination {
    uint64_t low = 0;       // numbers base..base + 63, bit n - base
    uint64_t high = 0;      // the next 64 numbers
    int32_t count = 0;      // draws holding it
    int32_t first_draw = 0; // index of the first draw holding it

    int32_t Size() const;
    int32_t Smallest() const;
    // Ascending; Base is the number bit 0 stands for (the finder's Base()).
    std::vector<int32_t> Numbers(int32_t Base = 1) const;
    // Each number with at least two digits, joined by " - ": 03 - 17.
    std::string Text(int32_t Base = 1) const;
};

enum class FinderStatus {
    kOk,
    kUnsupportedHighest, // the set has no numbers or more than kMaxHighest
    kInvalidSize,        // k below 2
    kMethodUnavailable,  // the requested method cannot give the requested table
    kMemoryLimit,        // refused: the search needs more memory than allowed
    kCancelled,          // the progress callback asked to stop
    kNeedsFullTable,     // the listing reaches counts below what the table keeps
};

enum class FinderMethod { kAuto, kRankTable, kSubsetHash, kDrawPairs };

struct SearchOptions {
    // Smallest count the table keeps. 2 suits the default threshold; 1 also keeps
    // the subsets of a single draw, which for large k may be far too many.
    int32_t keep_from = 2;
    uint64_t memory_limit = kDefaultMemoryLimit;
    FinderMethod method = FinderMethod::kAuto;
    // Bytes a listing keeps beside the table per kept combination (its text
    // order and its rows), so that the limit covers the count and the list.
    uint64_t listing_bytes = 0;
    // A thread the count may hand part of its work to where a second
    // processor is free; without it the count runs on its caller's alone.
    WaitingThread* helper = nullptr;
};

struct SearchEstimate {
    FinderStatus status = FinderStatus::kOk; // kOk, or why the search would be refused
    FinderMethod method = FinderMethod::kAuto;
    Count128 subsets = 0;        // k-subsets of all usable draws, repeats included
    Count128 possible = 0;       // C(H, k)
    Count128 distinct_bound = 0; // distinct subsets, at most
    Count128 result_bound = 0;   // combinations the table would keep, at most
    uint64_t memory_bytes = 0;   // predicted peak memory of the method
    // Parts the combinations are counted in, one after another, where one
    // table for all of them would not fit: a pass counts only its own part.
    int32_t passes = 1;
};

// Called with 0..100 while a search runs (on every change and at least every few
// tens of milliseconds); returning false cancels. It runs on the thread of the
// search, which may be a worker thread.
using ProgressFn = std::function<bool(int32_t percent)>;

// Table positions in an order of their own (the text order): as many as
// the table has, so kept in the same memory.
using Positions = std::vector<int32_t, TableAllocator<int32_t>>;

// The minimum and maximum a combinations tab shows beside its list.
struct CountLimits {
    int32_t minimum = 0;
    int32_t maximum = 0;
};

class CombinationFinder {
public:
    CombinationFinder();
    ~CombinationFinder();
    CombinationFinder(const CombinationFinder&) = delete;
    CombinationFinder& operator=(const CombinationFinder&) = delete;

    // Forgets all draws and the last search; numbers run from 1 to `highest`,
    // or from 0 when `lowest` is 0 (0 then counts like any number).
    FinderStatus Reset(int32_t highest, int32_t lowest = 1);

    // Appends one draw (draw indexes count every call). A draw with a number
    // outside Base()..highest or a repeated number is damaged data: it is left
    // out of every count and holds no combination; the result is false.
    bool AddDraw(std::span<const int32_t> numbers);
    bool AddDraw(std::span<const uint8_t> numbers);
    // Room for this many draws in all, so that adding them grows nothing.
    void Reserve(int32_t draws);

    int32_t Highest() const { return highest_ + base_ - 1; }
    // The number mask bit 0 stands for: 0 in a game numbered from 0, else 1.
    int32_t Base() const { return base_; }
    int32_t DrawCount() const;
    int32_t SkippedDraws() const { return skipped_; }

    // What a search of size k would cost, without running it. Counting the
    // common numbers of every pair of draws may be needed to judge the pairs
    // method; that pass reports progress and can be cancelled.
    SearchEstimate Estimate(int32_t k, const SearchOptions& options = {},
                            const ProgressFn& progress = {}) const;

    // Counts every k-subset of the usable draws. The previous table is dropped
    // first, so after a failure the table is empty.
    FinderStatus Search(int32_t k, const SearchOptions& options = {}, const ProgressFn& progress = {});

    // What the last Search planned; after a refusal it names the memory needed.
    const SearchEstimate& LastEstimate() const { return last_estimate_; }

    // Every table position in the order of the combinations' texts (the order
    // a sorted list of them shows). kCancelled when the progress asked to stop.
    // A helper may order part of a large table beside the caller.
    FinderStatus TextOrder(Positions& order, const ProgressFn& progress = {}, WaitingThread* helper = nullptr) const;

    // The last search (zeros and an empty table before one or after a failure).
    int32_t Size() const { return size_; }
    int32_t KeptFrom() const { return kept_from_; }
    FinderMethod Method() const { return method_; }
    // The kept combinations, in listing order.
    std::size_t TableSize() const;
    FoundCombination At(std::size_t position) const;
    // Bytes the table keeps per combination in a search of size k.
    uint64_t EntryBytes(int32_t k) const;
    Count128 Distinct() const { return distinct_; } // distinct subsets, kept or not
    Count128 Subsets() const { return subsets_; }   // subsets counted, repeats included
    // Smallest and largest count among all distinct subsets; 0 when there are none.
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }

    // Table positions of the combinations held by at least `threshold` draws.
    // `limits` follows the tab's rule: the minimum is lowered and the maximum
    // raised to the table's, and both become 0 when nothing is listed. (Right
    // after a search, start from {Minimum(), Maximum()}.)
    // With `order` (such as TextOrder()) the positions follow it.
    FinderStatus ListAtThreshold(int32_t threshold, std::vector<int32_t>& found, CountLimits& limits,
                                 std::span<const int32_t> order = {}) const;
    // Whether a listing at `threshold` lists every kept combination; then
    // `limits` follow as ListAtThreshold sets them and nothing is copied: the
    // listing is the table, or its text order, itself.
    bool ListsAll(int32_t threshold, CountLimits& limits) const;
    // Table positions of the combinations with low <= count <= high.
    FinderStatus ListInRange(int32_t low, int32_t high, std::vector<int32_t>& found,
                             std::span<const int32_t> order = {}) const;

    // Table position of the combination whose Text() is `text`, -1 when none.
    int32_t FindText(std::string_view text) const;

    bool DrawHolds(int32_t draw, const FoundCombination& combination) const;
    // Indexes of the draws holding every number of the combination, ascending.
    std::vector<int32_t> DrawsHolding(const FoundCombination& combination) const;

    struct Impl;
    struct Storage;

private:
    void clearResult();

    int32_t highest_ = 0; // numbers the masks hold: bits 0..highest_ - 1
    int32_t base_ = 1;
    int32_t skipped_ = 0;
    // Every draw (0 for a left-out one), and the indexes of the usable draws
    // in order: as large as a table, so kept in the same memory.
    std::vector<unsigned __int128, TableAllocator<unsigned __int128>> masks_;
    std::vector<int32_t, TableAllocator<int32_t>> usable_;

    int32_t size_ = 0;
    int32_t kept_from_ = 0;
    FinderMethod method_ = FinderMethod::kAuto;
    Count128 distinct_ = 0;
    Count128 subsets_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    SearchEstimate last_estimate_;
    std::unique_ptr<Storage> table_;
};

} // namespace qov_finder
