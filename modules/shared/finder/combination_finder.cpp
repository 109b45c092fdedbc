#include "modules/shared/finder/combination_finder.h"

#include "framework/combinatorics.h"
#include "modules/shared/finder/table_memory.h"
#include "modules/shared/finder/waiting_thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <system_error>
#include <type_traits>

#include <sched.h>

namespace qov_finder {

namespace {

using Mask = unsigned __int128;

constexpr Count128 kMax128 = std::numeric_limits<Count128>::max();
constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();
// With more draws than this, c(c - 1) / 2 pair tallies no longer fit in 32 bits.
constexpr int32_t kMaxPairDraws = 92681;
// Rank-table counters carry this bit once their combination is in the table.
constexpr uint32_t kListed = 0x80000000u;
// Working sets above this size miss the caches on most lookups.
constexpr uint64_t kCacheBytes = uint64_t{8} << 20;
// A count of this many subsets takes milliseconds: a second thread then pays
// for itself.
constexpr Count128 kSplitSubsets = Count128{1} << 18;
// A text order of this many positions is shared likewise.
constexpr std::size_t kSplitOrder = std::size_t{1} << 16;
// Counting in passes: each pass walks every subset again, so past this many
// the search takes too long to be worth it; and a pass's table is never
// smaller than this many counters or slots.
constexpr Count128 kMaxPasses = 256;
constexpr Count128 kMinPassTable = 4096;
// Rank-table passes need 64-bit ranks.
constexpr Count128 kMaxRankPasses = Count128{1} << 40;

Mask bitOf(int32_t number) { return Mask{1} << (number - 1); }

Mask maskOf(const FoundCombination& c) { return (static_cast<Mask>(c.high) << 64) | c.low; }

uint64_t lowHalf(Mask m) { return static_cast<uint64_t>(m); }
uint64_t highHalf(Mask m) { return static_cast<uint64_t>(m >> 64); }

int32_t popcount(Mask m) { return CountBits(lowHalf(m)) + CountBits(highHalf(m)); }

int32_t lowestNumber(uint64_t low, uint64_t high)
{
    if (low != 0)
        return __builtin_ctzll(low) + 1;
    if (high != 0)
        return __builtin_ctzll(high) + 65;
    return 0;
}

// The numbers of a mask, ascending; returns how many.
int32_t numbersOf(Mask m, uint8_t* out)
{
    int32_t n = 0;
    for (uint64_t w = lowHalf(m); w != 0; w &= w - 1)
        out[n++] = static_cast<uint8_t>(__builtin_ctzll(w) + 1);
    for (uint64_t w = highHalf(m); w != 0; w &= w - 1)
        out[n++] = static_cast<uint8_t>(__builtin_ctzll(w) + 65);
    return n;
}

constexpr uint64_t saturate64(Count128 v) { return v > kMax64 ? kMax64 : static_cast<uint64_t>(v); }

constexpr Count128 satAdd(Count128 a, Count128 b)
{
    Count128 r = 0;
    return __builtin_add_overflow(a, b, &r) ? kMax128 : r;
}

Count128 satMul(Count128 a, Count128 b)
{
    Count128 r;
    return __builtin_mul_overflow(a, b, &r) ? kMax128 : r;
}

// Rough nanoseconds to sort n table entries into listing order: about
// log2(n) comparisons each, a few nanoseconds apiece, as measured.
Count128 sortCost(Count128 n)
{
    const int32_t bits = highHalf(n) != 0 ? 128 - __builtin_clzll(highHalf(n))
                         : lowHalf(n) != 0 ? 64 - __builtin_clzll(lowHalf(n))
                                           : 0;
    return satMul(n, Count128(3) * Count128(bits + 1));
}

// C(n, k) for n, k in 0..128 from Pascal's triangle, saturated at 2^128 - 1.
// This table and the next are built by the compiler: as read-only data of the
// library they cost a search no time and its process few fresh pages.
struct BinomialTable {
    Count128 c[kMaxHighest + 1][kMaxHighest + 1] = {};

    constexpr BinomialTable()
    {
        for (int n = 0; n <= kMaxHighest; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= kMaxHighest; ++k)
                c[n][k] = n == 0 ? 0 : satAdd(c[n - 1][k - 1], c[n - 1][k]);
        }
    }
};

constexpr BinomialTable kBinomials;

// C(n, k) for 0 <= n <= 128 and k >= 0.
constexpr Count128 choose(int32_t n, int32_t k) { return k > kMaxHighest ? 0 : kBinomials.c[n][k]; }

// Colex rank terms: the combination v1 < v2 < ... < vk of 0-based values has rank
// C(v1, 1) + C(v2, 2) + ... + C(vk, k), from 0 to C(H, k) - 1. Saturated terms are
// never used: the rank table exists only when C(H, k) fits easily.
struct RankTerms {
    uint64_t term[kMaxHighest + 1][kMaxHighest] = {}; // [position][value]

    constexpr RankTerms()
    {
        for (int p = 0; p <= kMaxHighest; ++p)
            for (int v = 0; v < kMaxHighest; ++v)
                term[p][v] = saturate64(choose(v, p));
    }
};

constexpr RankTerms kRankTerms;

[[gnu::always_inline]] inline const RankTerms& rankTerms() { return kRankTerms; }

// Lexicographic ranks: the combinations v1 < v2 < ... < vk of 1..H in the
// order of their numbers (the order of their texts while every number has two
// digits) have ranks 0..C(H, k) - 1, where
//   rank = C(H, k) - 1 - (C(H - v1, k) + C(H - v2, k - 1) + ... + C(H - vk, 1)).
// Each position adds a term of its own value, so the subset walks add them up
// as they go: the terms wrap in 64 bits and their sum is the rank. A counter
// table walked in rank order is then walked in text order.
class LexRanks {
public:
    void Build(int32_t H, int32_t k)
    {
        const uint64_t possible = saturate64(choose(H, k));
        terms_.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(H), 0);
        for (int32_t j = 1; j <= k; ++j) {
            uint64_t* t = terms_.data() + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(H);
            for (int32_t v = 1; v <= H; ++v)
                t[v - 1] = (j == 1 ? possible - 1 : 0) - saturate64(choose(H - v, k - j + 1));
            level_[j] = t;
        }
    }

    // Position p (1..k) of the combination, indexed by value - 1.
    const uint64_t* const* Levels() const { return level_; }

    uint64_t RankOf(Mask m) const
    {
        uint64_t rank = 0;
        int32_t j = 1;
        for (uint64_t w = lowHalf(m); w != 0; w &= w - 1)
            rank += level_[j++][__builtin_ctzll(w)];
        for (uint64_t w = highHalf(m); w != 0; w &= w - 1)
            rank += level_[j++][__builtin_ctzll(w) + 64];
        return rank;
    }

private:
    std::vector<uint64_t> terms_;
    const uint64_t* level_[kMaxHighest + 1] = {};
};

// The largest w below H with C(w, i) <= r: C(w, i) grows with w.
int32_t largestBelow(uint64_t r, int32_t i, int32_t H)
{
    int32_t lo = 0, hi = H - 1; // C(0, i) = 0 <= r for i >= 1
    while (lo < hi) {
        const int32_t mid = (lo + hi + 1) / 2;
        if (choose(mid, i) <= r)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// The combination of a lexicographic rank: the complement of the rank is the
// colex rank of the numbers counted down from H.
Mask lexMask(uint64_t rank, int32_t H, int32_t k)
{
    uint64_t r = saturate64(choose(H, k)) - 1 - rank;
    Mask m = 0;
    for (int32_t i = k; i >= 1; --i) {
        const int32_t w = largestBelow(r, i, H);
        r -= static_cast<uint64_t>(choose(w, i));
        m |= Mask{1} << (H - w - 1);
    }
    return m;
}

// The smallest number of the combination of a lexicographic rank.
int32_t lexSmallest(uint64_t rank, int32_t H, int32_t k)
{
    return H - largestBelow(saturate64(choose(H, k)) - 1 - rank, k, H);
}

// Small subsets as plain nested loops, one level a number, with each number's
// bit and colex terms looked up once a draw: the sizes most searches ask for
// then cost no bookkeeping of positions per subset, as the general walk below does.
constexpr int32_t kNestedSizes = 6;

// One level of the loops: each number from `from` on in turn, with the R - 1
// levels below it, over bits and terms already looked up.
template <int32_t R, bool WithRank, class Visit>
[[gnu::always_inline]] inline void nestedLoopLevel(const Mask* bits, const uint64_t* const* terms, const uint8_t* vals,
                                                   int32_t from, int32_t n, Mask mask, uint64_t rank, Visit& visit)
{
    for (int32_t i = from; i <= n - R; ++i) {
        const uint64_t r = WithRank ? rank + terms[0][vals[i] - 1] : 0;
        if constexpr (R == 1)
            visit(mask | bits[i], r);
        else
            nestedLoopLevel<R - 1, WithRank>(bits, terms + 1, vals, i + 1, n, mask | bits[i], r, visit);
    }
}

// The R levels over one set of numbers: looks up each number's bit and the
// terms of each level once, then runs the outermost level.
template <int32_t R, bool WithRank, class Visit>
[[gnu::always_inline]] inline void runNestedLoops(const uint8_t* vals, int32_t n, Mask base, uint64_t baseRank,
                                                  const uint64_t* const* levels, int32_t basePos, Visit& visit)
{
    Mask bits[kMaxHighest];
    for (int32_t i = 0; i < n; ++i)
        bits[i] = bitOf(vals[i]);
    const uint64_t* terms[R] = {};
    if constexpr (WithRank)
        for (int32_t j = 0; j < R; ++j)
            terms[j] = levels[basePos + j + 1];
    nestedLoopLevel<R, WithRank>(bits, terms, vals, 0, n, base, baseRank, visit);
}

// Visits every r-subset of vals[0..n-1] (ascending) in order of their numbers,
// with the subset's bits added to `base` and, WithRank, its rank terms (levels[p]
// by value - 1, taken at positions from basePos + 1 on) added to baseRank.
// Inlined, so that the visitor's counters stay in registers.
template <bool WithRank, class Visit>
[[gnu::always_inline]] inline void forEachSubset(const uint8_t* vals, int32_t n, int32_t r, Mask base,
                                                 uint64_t baseRank, const uint64_t* const* levels, int32_t basePos,
                                                 Visit&& visit)
{
    if (r < 0 || r > n)
        return;
    if (r == 0) {
        visit(base, baseRank);
        return;
    }
    switch (r) {
    case 1:
        return runNestedLoops<1, WithRank>(vals, n, base, baseRank, levels, basePos, visit);
    case 2:
        return runNestedLoops<2, WithRank>(vals, n, base, baseRank, levels, basePos, visit);
    case 3:
        return runNestedLoops<3, WithRank>(vals, n, base, baseRank, levels, basePos, visit);
    case 4:
        return runNestedLoops<4, WithRank>(vals, n, base, baseRank, levels, basePos, visit);
    case 5:
        return runNestedLoops<5, WithRank>(vals, n, base, baseRank, levels, basePos, visit);
    case 6:
        return runNestedLoops<6, WithRank>(vals, n, base, baseRank, levels, basePos, visit);
    default: break;
    }
    static_assert(kNestedSizes == 6);
    int32_t idx[kMaxHighest + 1];
    Mask partMask[kMaxHighest + 1];
    uint64_t partRank[kMaxHighest + 1];
    partMask[0] = base;
    partRank[0] = baseRank;
    int32_t j = 0;
    idx[0] = 0;
    for (;;) {
        if (idx[j] > n - r + j) {
            if (j == 0)
                return;
            --j;
            ++idx[j];
            continue;
        }
        if (j == r - 1) {
            // The last position runs through every remaining number at once.
            const uint64_t* lastTerms = WithRank ? levels[basePos + r] : nullptr;
            for (int32_t i = idx[j]; i < n; ++i) {
                const int32_t v = vals[i];
                if constexpr (WithRank)
                    visit(partMask[j] | bitOf(v), partRank[j] + lastTerms[v - 1]);
                else
                    visit(partMask[j] | bitOf(v), uint64_t{0});
            }
            if (j == 0)
                return;
            --j;
            ++idx[j];
            continue;
        }
        const int32_t v = vals[idx[j]];
        partMask[j + 1] = partMask[j] | bitOf(v);
        if constexpr (WithRank)
            partRank[j + 1] = partRank[j] + levels[basePos + j + 1][v - 1];
        idx[j + 1] = idx[j] + 1;
        ++j;
    }
}

// The ranks alone of the R-subsets of vals[from..n-1], one plain loop a
// position, added to `rank`: for counts that need no masks.
template <int32_t R, class Visit>
[[gnu::always_inline]] inline void rankLoopLevel(const uint64_t* const* terms, const uint8_t* vals, int32_t from,
                                                 int32_t n, uint64_t rank, Visit& visit)
{
    // Read before the loop: the visitor's writes could be taken to change it.
    const uint64_t* const level = terms[0];
    for (int32_t i = from; i <= n - R; ++i) {
        const uint64_t r = rank + level[vals[i] - 1];
        if constexpr (R == 1)
            visit(r);
        else
            rankLoopLevel<R - 1>(terms + 1, vals, i + 1, n, r, visit);
    }
}

// One more meeting of a combination; whether it is the first. Byte counters
// stop at 255, which their count then reads as "255 or more".
template <class C>
[[gnu::always_inline]] inline bool meet(C* count, uint64_t rank)
{
    const C c = count[rank];
    if constexpr (sizeof(C) == 1)
        count[rank] = static_cast<C>(c + (c != 0xFF));
    else
        count[rank] = static_cast<C>(c + 1);
    return c == 0;
}

// Draws b > a whose common numbers with draw a number at least k, and how
// many they share; returns how many were written to `partners` and `commons`.
// The bulk of the pairs method, so it gets the processor's popcount
// instruction where there is one (a clone chosen at run time).
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
int32_t collectPartners(const Mask* masks, int32_t a, int32_t count, int32_t k, int32_t* partners, int32_t* commons)
{
    const uint64_t lo = lowHalf(masks[a]);
    const uint64_t hi = highHalf(masks[a]);
    int32_t found = 0;
    for (int32_t b = a + 1; b < count; ++b) {
        const int32_t common = __builtin_popcountll(lo & lowHalf(masks[b])) +
                               __builtin_popcountll(hi & highHalf(masks[b]));
        if (common >= k) {
            partners[found] = b;
            commons[found++] = common;
        }
    }
    return found;
}

uint64_t hashOf(Mask m)
{
    uint64_t h = lowHalf(m) ^ (highHalf(m) * 0x9e3779b97f4a7c15ULL);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 32);
}

// Lookups into tables far larger than the caches mostly wait on memory.
// Gathering them in batches lets each slot be fetched well before its turn;
// the batch is worked through in order, so first appearances stay in order.
template <class Item, class Fetch, class Use>
class Batch {
public:
    Batch(Fetch fetch, Use use) : fetch_(fetch), use_(use) {}
    ~Batch() { Flush(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Add(const Item& item)
    {
        items_[count_++] = item;
        if (count_ == kSize)
            Flush();
    }

    void Flush()
    {
        for (std::size_t i = 0; i < count_ && i < kAhead; ++i)
            fetch_(items_[i]);
        for (std::size_t i = 0; i < count_; ++i) {
            if (i + kAhead < count_)
                fetch_(items_[i + kAhead]);
            use_(items_[i]);
        }
        count_ = 0;
    }

private:
    static constexpr std::size_t kSize = 512;
    static constexpr std::size_t kAhead = 16;
    Item items_[kSize];
    std::size_t count_ = 0;
    Fetch fetch_;
    Use use_;
};

// Hash slots for `entries` at a load of at most three quarters.
Count128 slotsFor(Count128 entries)
{
    const Count128 wanted = satAdd(satMul(entries, 4) / 3, 1);
    Count128 slots = 64;
    while (slots < wanted) {
        if (slots > (kMax128 >> 1))
            return kMax128;
        slots <<= 1;
    }
    return slots;
}

constexpr Count128 kEntryBytes = sizeof(FoundCombination);

// Progress over one stretch [from, to] of the 0..100 bar.
class Ticker {
public:
    explicit Ticker(const ProgressFn& fn) : fn_(fn) {}

    void Stretch(int32_t from, int32_t to)
    {
        from_ = from;
        to_ = to;
    }

    // Fraction done of the current stretch; false when cancelled.
    bool At(double fraction)
    {
        if (!fn_ || cancelled_)
            return !cancelled_;
        fraction = std::clamp(fraction, 0.0, 1.0);
        const int32_t percent = from_ + static_cast<int32_t>((to_ - from_) * fraction);
        const auto now = std::chrono::steady_clock::now();
        if (percent != last_ || now - lastCall_ >= std::chrono::milliseconds(40)) {
            last_ = percent;
            lastCall_ = now;
            if (!fn_(percent))
                cancelled_ = true;
        }
        return !cancelled_;
    }

    bool Cancelled() const { return cancelled_; }

private:
    const ProgressFn& fn_;
    int32_t from_ = 0;
    int32_t to_ = 100;
    int32_t last_ = -1;
    std::chrono::steady_clock::time_point lastCall_{};
    bool cancelled_ = false;
};

// Whether this thread may run on more than one processor.
bool spareProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) >= 2;
}

// Gives the helper a part of the work; false where no thread can be had, and
// the caller then does that part itself.
bool handOver(WaitingThread& helper, std::function<void()> task)
{
    try {
        helper.Run(std::move(task));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// A helper woken on the processor of the thread it helps would share that
// processor with it for the whole count: the scheduler leaves a thread that
// has just run where it is. It moves once to another it may run on, and may
// then run anywhere again.
void leaveProcessor(int processor)
{
    if (processor < 0 || sched_getcpu() != processor)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || !CPU_ISSET(processor, &allowed) ||
        CPU_COUNT(&allowed) < 2)
        return;
    cpu_set_t others = allowed;
    CPU_CLR(processor, &others);
    if (sched_setaffinity(0, sizeof(others), &others) == 0)
        sched_setaffinity(0, sizeof(allowed), &allowed);
}

bool listingBefore(const FoundCombination& a, const FoundCombination& b)
{
    const int32_t sa = lowestNumber(a.low, a.high);
    const int32_t sb = lowestNumber(b.low, b.high);
    if (sa != sb)
        return sa < sb;
    if (a.first_draw != b.first_draw)
        return a.first_draw < b.first_draw;
    // Same size, same numbers below the lowest difference: the one holding that
    // number comes first.
    if (const uint64_t x = a.low ^ b.low)
        return (a.low & (x & (~x + 1))) != 0;
    const uint64_t x = a.high ^ b.high;
    return (a.high & (x & (~x + 1))) != 0;
}

} // namespace

// A table of T in a TableBlock (table_memory.h): zero-filled unless asked
// otherwise; new blocks come zeroed from the system, so only the pages in use
// are ever touched.
template <class T>
class ZeroBuffer {
public:
    bool Allocate(std::size_t n, bool zeroed = true)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            block_.Release();
            return false;
        }
        // Unzeroed for a table whose every element is written before it is read.
        return block_.Allocate(n * sizeof(T), zeroed);
    }
    // Room for at least n elements, keeping the first ones.
    bool Grow(std::size_t n)
    {
        return n <= std::numeric_limits<std::size_t>::max() / sizeof(T) && block_.Grow(n * sizeof(T));
    }
    // Gives back the memory past the first n elements.
    void Shrink(std::size_t n) { block_.Shrink(n * sizeof(T)); }
    void Release() { block_.Release(); }
    T* Data() { return static_cast<T*>(block_.Data()); }
    const T* Data() const { return static_cast<const T*>(block_.Data()); }

private:
    TableBlock block_;
};

// A kept combination as its lexicographic rank, where C(H, k) < 2^32.
struct CompactEntry {
    uint32_t rank;
    int32_t count;
    int32_t first_draw;
};

// The table holds wide entries (FoundCombination) or, `compact`, CompactEntry
// ones in the same block: a hash table of wide slots is closed up into compact
// entries in place.
struct CombinationFinder::Storage {
    ZeroBuffer<FoundCombination> entries;
    std::size_t size = 0;
    bool compact = false;
    int32_t k = 0; // the size of the compact entries' combinations
    int32_t H = 0;

    CompactEntry* Compact() { return reinterpret_cast<CompactEntry*>(entries.Data()); }
    const CompactEntry* Compact() const { return reinterpret_cast<const CompactEntry*>(entries.Data()); }
    // Wide elements that hold n compact ones.
    static std::size_t wideFor(std::size_t n)
    {
        return (n * sizeof(CompactEntry) + sizeof(FoundCombination) - 1) / sizeof(FoundCombination);
    }
    bool AllocateCompact(std::size_t n, bool zeroed) { return entries.Allocate(wideFor(n), zeroed); }
    bool GrowCompact(std::size_t n) { return entries.Grow(wideFor(n)); }
    void ShrinkTo(std::size_t n) { entries.Shrink(compact ? wideFor(n) : n); }

    FoundCombination At(std::size_t i) const
    {
        if (!compact)
            return entries.Data()[i];
        const CompactEntry& e = Compact()[i];
        const Mask m = lexMask(e.rank, H, k);
        return {lowHalf(m), highHalf(m), e.count, e.first_draw};
    }
};

struct CombinationFinder::Impl {
    struct Plan {
        SearchEstimate estimate;
        Count128 pairHits = 0;      // subsets met in pairs of draws, repeats included
        bool pairsCounted = false;
        Count128 tableEntries = 0;  // hash entries needed, at most
        uint64_t listingBytes = 0;  // per kept combination, beside the table
        // Counted in passes (even if one): each pass's rank-table counters or
        // hash slots; 0 for one table.
        uint64_t passTable = 0;
        uint64_t limit = 0;
        WaitingThread* helper = nullptr;
        Count128 entryBytes = sizeof(FoundCombination); // per kept combination
    };

    static Plan plan(const CombinationFinder& f, int32_t k, const SearchOptions& options, Ticker& ticker);
    static FinderStatus runRankTable(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan,
                                     uint64_t limit, Ticker& ticker);
    static FinderStatus runHash(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan, uint64_t limit,
                                Ticker& ticker);
    static FinderStatus runPairs(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan,
                                 uint64_t limit, Ticker& ticker);
    static FinderStatus runRankPasses(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan, Ticker& ticker);
    static FinderStatus runHashPasses(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan, Ticker& ticker,
                                      bool pairs);
    static bool finish(CombinationFinder& f, int32_t keep, Ticker& ticker);
    // A search that turns out to keep more than the limit holds: what it
    // would need at least, for the refusal to name.
    static void refuse(CombinationFinder& f, Count128 bytes)
    {
        f.last_estimate_.status = FinderStatus::kMemoryLimit;
        f.last_estimate_.memory_bytes = std::max(f.last_estimate_.memory_bytes, saturate64(bytes));
    }
    // Turns the first n wide entries of the table into compact ones where the
    // combinations of size k have 32-bit ranks.
    static void makeCompact(CombinationFinder& f, int32_t k, std::size_t n);
};

int32_t FoundCombination::Size() const { return CountBits(low) + CountBits(high); }

int32_t FoundCombination::Smallest() const { return lowestNumber(low, high); }

std::vector<int32_t> FoundCombination::Numbers(int32_t Base) const
{
    uint8_t values[kMaxHighest];
    const int32_t n = numbersOf(maskOf(*this), values);
    std::vector<int32_t> numbers(values, values + n);
    for (int32_t& v : numbers)
        v += Base - 1;
    return numbers;
}

std::string FoundCombination::Text(int32_t Base) const
{
    std::string text;
    for (const int32_t v : Numbers(Base)) {
        if (!text.empty())
            text += " - ";
        text += qov_numbers::TwoDigitText(v);
    }
    return text;
}

CombinationFinder::CombinationFinder() : table_(std::make_unique<Storage>()) {}

CombinationFinder::~CombinationFinder() = default;

FinderStatus CombinationFinder::Reset(int32_t highest, int32_t lowest)
{
    masks_.clear();
    usable_.clear();
    skipped_ = 0;
    clearResult();
    // A game from 0 keeps 0 in bit 0; the masks hold number n at bit n - base_.
    base_ = lowest == 0 ? 0 : 1;
    const int32_t numbers = highest - base_ + 1;
    if (numbers < 1 || numbers > kMaxHighest) {
        highest_ = 0;
        base_ = 1;
        return FinderStatus::kUnsupportedHighest;
    }
    highest_ = numbers;
    return FinderStatus::kOk;
}

namespace {

template <class Number>
Mask drawMask(std::span<const Number> numbers, int32_t highest, int32_t base, bool& ok)
{
    ok = highest > 0;
    if (highest <= 64) {
        // Most games: one word, and a repeat or a number out of range shows
        // in the count of its bits.
        uint64_t m = 0;
        for (const Number n : numbers) {
            const uint64_t v = static_cast<uint64_t>(static_cast<int64_t>(n) - base);
            if (v >= static_cast<uint64_t>(highest)) {
                ok = false;
                return 0;
            }
            m |= uint64_t{1} << v;
        }
        ok = ok && static_cast<std::size_t>(CountBits(m)) == numbers.size();
        return ok ? Mask{m} : 0;
    }
    Mask m = 0;
    for (const Number n : numbers) {
        const int64_t v = static_cast<int64_t>(n) - base + 1;
        if (v < 1 || v > highest) {
            ok = false;
            break;
        }
        const Mask bit = bitOf(static_cast<int32_t>(v));
        if (m & bit) {
            ok = false;
            break;
        }
        m |= bit;
    }
    return ok ? m : 0;
}

} // namespace

bool CombinationFinder::AddDraw(std::span<const int32_t> numbers)
{
    bool ok = false;
    const Mask m = drawMask(numbers, highest_, base_, ok);
    clearResult();
    masks_.push_back(m);
    if (ok)
        usable_.push_back(static_cast<int32_t>(masks_.size() - 1));
    else
        ++skipped_;
    return ok;
}

bool CombinationFinder::AddDraw(std::span<const uint8_t> numbers)
{
    bool ok = false;
    const Mask m = drawMask(numbers, highest_, base_, ok);
    clearResult();
    masks_.push_back(m);
    if (ok)
        usable_.push_back(static_cast<int32_t>(masks_.size() - 1));
    else
        ++skipped_;
    return ok;
}

void CombinationFinder::Reserve(int32_t draws)
{
    if (draws <= 0)
        return;
    masks_.reserve(static_cast<std::size_t>(draws));
    usable_.reserve(static_cast<std::size_t>(draws));
}

int32_t CombinationFinder::DrawCount() const { return static_cast<int32_t>(masks_.size()); }

void CombinationFinder::clearResult()
{
    size_ = 0;
    kept_from_ = 0;
    method_ = FinderMethod::kAuto;
    distinct_ = 0;
    subsets_ = 0;
    minimum_ = 0;
    maximum_ = 0;
    if (table_) {
        table_->entries.Release();
        table_->size = 0;
        table_->compact = false;
    }
}

std::size_t CombinationFinder::TableSize() const
{
    return table_->size;
}

FoundCombination CombinationFinder::At(std::size_t position) const
{
    return table_->At(position);
}

uint64_t CombinationFinder::EntryBytes(int32_t k) const
{
    return k >= 1 && k <= highest_ && choose(highest_, k) < (Count128{1} << 32) ? sizeof(CompactEntry)
                                                                                : sizeof(FoundCombination);
}

CombinationFinder::Impl::Plan CombinationFinder::Impl::plan(const CombinationFinder& f, int32_t k,
                                                            const SearchOptions& options, Ticker& ticker)
{
    Plan p;
    SearchEstimate& e = p.estimate;
    if (f.highest_ < 1) {
        e.status = FinderStatus::kUnsupportedHighest;
        return p;
    }
    if (k < 2) {
        e.status = FinderStatus::kInvalidSize;
        return p;
    }
    const int32_t keep = std::max(options.keep_from, 1);
    const int32_t drawCount = static_cast<int32_t>(f.usable_.size());

    Count128 drawsOfSize[kMaxHighest + 1] = {};
    for (const int32_t d : f.usable_)
        drawsOfSize[popcount(f.masks_[static_cast<std::size_t>(d)])] += 1;
    for (int32_t s = k; s <= kMaxHighest; ++s)
        if (drawsOfSize[s] != 0)
            e.subsets = satAdd(e.subsets, satMul(drawsOfSize[s], choose(s, k)));
    e.possible = choose(f.highest_, k);
    e.distinct_bound = std::min(e.subsets, e.possible);
    const Count128 keptBound = keep <= 1 ? e.distinct_bound : std::min(e.subsets / keep, e.possible);
    p.listingBytes = options.listing_bytes;
    p.limit = options.memory_limit;
    p.helper = options.helper;
    p.entryBytes = f.EntryBytes(k);
    const Count128 listing = satMul(keptBound, options.listing_bytes);

    struct Candidate {
        FinderMethod method;
        bool allowed = false;
        Count128 memory = kMax128;
        Count128 cost = kMax128;
        Count128 kept = 0;
        Count128 table = 0;
        int32_t passes = 1;
        uint64_t passTable = 0;
    };
    // Costs in rough nanoseconds, as measured: a counter update (twice per
    // subset: counting and listing), a hash probe (three times a counter update
    // once out of the caches), a pair of draws compared.
    Candidate rank{FinderMethod::kRankTable};
    if (e.possible <= (Count128{1} << 31)) {
        rank.allowed = true;
        const Count128 counters = e.possible * 4;
        rank.memory = satAdd(satAdd(counters, satMul(keptBound, p.entryBytes)), listing);
        const Count128 perUpdate = counters > kCacheBytes ? 6 : 2;
        rank.cost = satAdd(satMul(e.subsets, 2 * perUpdate), e.possible);
        rank.kept = keptBound;
    }
    Candidate hash{FinderMethod::kSubsetHash};
    {
        hash.allowed = true;
        hash.table = e.distinct_bound;
        const Count128 slots = slotsFor(hash.table);
        hash.memory = satMul(slots, kEntryBytes);
        const Count128 perProbe = hash.memory > kCacheBytes ? 24 : 4;
        hash.memory = satAdd(hash.memory, listing);
        hash.cost = satAdd(satMul(e.subsets, perProbe), satMul(keptBound, 20));
        hash.kept = keptBound;
    }
    Candidate pairs{FinderMethod::kDrawPairs};
    const bool pairsPossible = keep >= 2 && drawCount <= kMaxPairDraws;
    const Count128 pairCount = Count128(drawCount) * Count128(std::max(drawCount - 1, 0)) / 2;
    const Count128 pairBase = pairCount * 2;
    // The pairs for a given tally of subsets met. Unlike a rank table's, their
    // table must be sorted into listing order afterwards, which for millions
    // of entries outweighs the counting. Every term grows with the tally.
    auto pricePairs = [&](Candidate& c, Count128 hits) {
        c.table = std::min({hits, e.possible, e.subsets / 2});
        c.memory = satMul(slotsFor(c.table), kEntryBytes);
        const Count128 perProbe = c.memory > kCacheBytes ? 24 : 4;
        c.kept = std::min(keptBound, c.table);
        c.cost = satAdd(satAdd(pairBase, satMul(hits, perProbe)), sortCost(c.kept));
        c.memory = satAdd(c.memory, satMul(c.kept, options.listing_bytes));
    };

    auto affordable = [&](const Candidate& c) { return c.allowed && c.memory <= options.memory_limit; };
    const Candidate* best = nullptr;
    auto consider = [&](const Candidate& c) {
        if (affordable(c) && (!best || c.cost < best->cost))
            best = &c;
    };

    bool wantPairs = false;
    switch (options.method) {
    case FinderMethod::kAuto:
        consider(rank);
        consider(hash);
        // Pricing the pairs walks every pair once, about as long as a small
        // search takes: only where their lowest price beats the best so far.
        // Comparing every pair is the part of that price known at once.
        if (pairsPossible && best && pairBase >= best->cost) {
            wantPairs = false;
        } else if (pairsPossible && best) {
            std::vector<uint64_t> holding(static_cast<std::size_t>(kMaxHighest));
            uint8_t values[kMaxHighest];
            for (const int32_t d : f.usable_) {
                const int32_t n = numbersOf(f.masks_[static_cast<std::size_t>(d)], values);
                for (int32_t i = 0; i < n; ++i)
                    ++holding[values[i] - 1u];
            }
            Candidate lowest{FinderMethod::kDrawPairs};
            pricePairs(lowest, PairSubsetsFloor(holding, drawCount, k));
            wantPairs = best->cost > lowest.cost;
        } else {
            wantPairs = pairsPossible;
        }
        break;
    case FinderMethod::kRankTable:
        if (!rank.allowed && e.possible > kMaxRankPasses) {
            e.status = FinderStatus::kMethodUnavailable;
            return p;
        }
        break;
    case FinderMethod::kSubsetHash:
        break;
    case FinderMethod::kDrawPairs:
        if (!pairsPossible) {
            e.status = FinderStatus::kMethodUnavailable;
            return p;
        }
        wantPairs = true;
        break;
    }

    // Every subset held by c >= 2 draws is met c(c - 1) / 2 times among the
    // common numbers of pairs; their total bounds what the table must hold.
    auto countPairHits = [&]() {
        std::vector<int32_t> partners(static_cast<std::size_t>(drawCount));
        std::vector<int32_t> commons(static_cast<std::size_t>(drawCount));
        std::vector<Mask> masks(static_cast<std::size_t>(drawCount));
        for (int32_t i = 0; i < drawCount; ++i)
            masks[static_cast<std::size_t>(i)] = f.masks_[static_cast<std::size_t>(f.usable_[static_cast<std::size_t>(i)])];
        Count128 hits = 0;
        const double total = static_cast<double>(pairCount) + 1.0;
        double done = 0;
        for (int32_t a = 0; a < drawCount; ++a) {
            if (!ticker.At(done / total))
                return false;
            const int32_t n = collectPartners(masks.data(), a, drawCount, k, partners.data(), commons.data());
            for (int32_t i = 0; i < n; ++i)
                hits = satAdd(hits, choose(commons[static_cast<std::size_t>(i)], k));
            done += static_cast<double>(drawCount - a - 1);
        }
        p.pairHits = hits;
        p.pairsCounted = true;
        return true;
    };

    if (wantPairs) {
        if (!countPairHits()) {
            e.status = FinderStatus::kCancelled;
            return p;
        }
        pairs.allowed = true;
        pricePairs(pairs, p.pairHits);
        consider(pairs);
    }

    // Counting in passes, where one table would not fit: the kept
    // combinations are held throughout, beside one pass's table; each pass
    // walks every subset (or pair) again and counts only those of its part.
    auto inPasses = [&](Candidate& c) {
        c.passes = 1;
        Count128 kept = keptBound;
        if (p.pairsCounted && keep >= 2)
            kept = std::min(kept, p.pairHits);
        if (c.method == FinderMethod::kDrawPairs)
            kept = std::min(kept, c.table);
        Count128 result = satMul(kept, p.entryBytes + Count128(options.listing_bytes));
        if (keep >= 2 && satAdd(result, kMinPassTable * kEntryBytes) > options.memory_limit &&
            options.memory_limit / 8 >= kMinPassTable * kEntryBytes) {
            // Repeated subsets are bounded far above their number: the kept
            // table then grows pass by pass to the exact count, beside pass
            // tables of an eighth of the limit, and the search is refused
            // only once the combinations it keeps pass the limit.
            result = options.memory_limit - options.memory_limit / 8;
        }
        if (result >= options.memory_limit) {
            // What a refusal names: the kept combinations and the least table.
            c.memory = satAdd(result, kMinPassTable * kEntryBytes);
            c.kept = kept;
            return false;
        }
        const Count128 room = options.memory_limit - result;
        Count128 passes = 0;
        Count128 table = 0;
        Count128 walks = 0;
        if (c.method == FinderMethod::kRankTable) {
            if (e.possible > kMaxRankPasses) {
                c.memory = kMax128;
                return false;
            }
            const Count128 width = drawCount <= 0xffff ? sizeof(uint16_t) : sizeof(uint32_t);
            const Count128 slice = room / width;
            if (slice < kMinPassTable) {
                c.memory = kMax128;
                return false;
            }
            passes = (e.possible + slice - 1) / slice;
            table = (e.possible + passes - 1) / passes; // counters of one pass
            c.memory = satAdd(result, table * width);
            // Two walks a pass: counting, then listing in draw order.
            walks = satMul(e.subsets, 2 * 6);
        } else {
            Count128 slots = kMinPassTable;
            while (slots * 2 * kEntryBytes <= room)
                slots *= 2;
            if (slots * kEntryBytes > room) {
                c.memory = kMax128;
                return false;
            }
            const Count128 entries = c.method == FinderMethod::kDrawPairs ? c.table : e.distinct_bound;
            const Count128 perPass = slots * 3 / 4;
            passes = std::max<Count128>(1, (entries + perPass - 1) / perPass);
            table = slots;
            c.memory = satAdd(result, slots * kEntryBytes);
            walks =
                c.method == FinderMethod::kDrawPairs ? satAdd(pairBase, satMul(p.pairHits, 24)) : satMul(e.subsets, 24);
        }
        if (passes > kMaxPasses) {
            c.memory = kMax128;
            return false;
        }
        c.allowed = true;
        c.passes = static_cast<int32_t>(passes);
        c.passTable = static_cast<uint64_t>(table);
        c.kept = kept;
        c.cost = satAdd(satMul(walks, passes), sortCost(kept));
        return c.memory <= options.memory_limit;
    };
    Candidate rankPasses{FinderMethod::kRankTable};
    Candidate hashPasses{FinderMethod::kSubsetHash};
    Candidate pairPasses{FinderMethod::kDrawPairs};
    const bool wanted = options.method == FinderMethod::kAuto ? !best : [&] {
        const Candidate& single = options.method == FinderMethod::kRankTable    ? rank
                                  : options.method == FinderMethod::kSubsetHash ? hash
                                                                                : pairs;
        return !affordable(single);
    }();
    if (wanted) {
        // The pairs bound the kept combinations far below the subsets.
        if (!p.pairsCounted && pairsPossible && !countPairHits()) {
            e.status = FinderStatus::kCancelled;
            return p;
        }
        if (p.pairsCounted && !pairs.allowed) {
            pairs.allowed = true;
            pricePairs(pairs, p.pairHits);
        }
        const Candidate* cheapest = nullptr;
        auto offer = [&](Candidate& c, bool asked) {
            if (asked && inPasses(c) && (!cheapest || c.cost < cheapest->cost))
                cheapest = &c;
        };
        const bool any = options.method == FinderMethod::kAuto;
        offer(rankPasses, any || options.method == FinderMethod::kRankTable);
        offer(hashPasses, any || options.method == FinderMethod::kSubsetHash);
        if (pairs.allowed) {
            pairPasses.table = pairs.table;
            offer(pairPasses, any || options.method == FinderMethod::kDrawPairs);
        }
        if (cheapest)
            best = cheapest;
    }

    const Candidate* chosen = nullptr;
    switch (options.method) {
    case FinderMethod::kAuto:
        chosen = best;
        if (!chosen) {
            // Nothing fits: report the smallest of what was considered.
            chosen = &hash;
            if (rank.allowed && rank.memory < chosen->memory)
                chosen = &rank;
            if (pairs.allowed && pairs.memory < chosen->memory)
                chosen = &pairs;
            for (const Candidate* c : {&rankPasses, &hashPasses, &pairPasses})
                if (c->memory < chosen->memory)
                    chosen = c;
        }
        break;
    case FinderMethod::kRankTable:
        chosen = best == &rankPasses || rankPasses.memory < rank.memory ? &rankPasses : &rank;
        break;
    case FinderMethod::kSubsetHash:
        chosen = best == &hashPasses || hashPasses.memory < hash.memory ? &hashPasses : &hash;
        break;
    case FinderMethod::kDrawPairs:
        chosen = best == &pairPasses || pairPasses.memory < pairs.memory ? &pairPasses : &pairs;
        break;
    }
    e.method = chosen->method;
    e.result_bound = chosen->kept;
    e.memory_bytes = saturate64(chosen->memory);
    e.passes = chosen->passes;
    p.tableEntries = chosen->table;
    p.passTable = chosen->passTable;
    if (chosen->memory > options.memory_limit)
        e.status = FinderStatus::kMemoryLimit;
    return p;
}

SearchEstimate CombinationFinder::Estimate(int32_t k, const SearchOptions& options,
                                           const ProgressFn& progress) const
{
    Ticker ticker(progress);
    return Impl::plan(*this, k, options, ticker).estimate;
}

FinderStatus CombinationFinder::Search(int32_t k, const SearchOptions& options, const ProgressFn& progress)
{
    clearResult();
    last_estimate_ = {};
    Ticker ticker(progress);
    ticker.Stretch(0, 20);
    if (!ticker.At(0))
        return FinderStatus::kCancelled;
    const Impl::Plan plan = Impl::plan(*this, k, options, ticker);
    last_estimate_ = plan.estimate;
    if (plan.estimate.status != FinderStatus::kOk)
        return plan.estimate.status;

    const int32_t keep = std::max(options.keep_from, 1);
    ticker.Stretch(plan.pairsCounted ? 20 : 0, 90);
    FinderStatus status = FinderStatus::kOk;
    if (plan.passTable != 0) {
        status =
            plan.estimate.method == FinderMethod::kRankTable
                ? Impl::runRankPasses(*this, k, keep, plan, ticker)
                : Impl::runHashPasses(*this, k, keep, plan, ticker, plan.estimate.method == FinderMethod::kDrawPairs);
    } else {
        switch (plan.estimate.method) {
        case FinderMethod::kRankTable:
            status = Impl::runRankTable(*this, k, keep, plan, options.memory_limit, ticker);
            break;
        case FinderMethod::kSubsetHash:
            status = Impl::runHash(*this, k, keep, plan, options.memory_limit, ticker);
            break;
        case FinderMethod::kDrawPairs:
            status = Impl::runPairs(*this, k, keep, plan, options.memory_limit, ticker);
            break;
        case FinderMethod::kAuto:
            break;
        }
    }
    if (status != FinderStatus::kOk) {
        clearResult();
        return status;
    }
    size_ = k;
    kept_from_ = keep;
    method_ = plan.estimate.method;
    subsets_ = plan.estimate.subsets;
    ticker.Stretch(100, 100);
    ticker.At(1.0);
    return FinderStatus::kOk;
}

FinderStatus CombinationFinder::Impl::runRankTable(CombinationFinder& f, int32_t k, int32_t keep,
                                                   const Plan& plan, uint64_t limit, Ticker& ticker)
{
    const std::size_t possible = static_cast<std::size_t>(plan.estimate.possible);
    const std::size_t drawCount = f.usable_.size();
    const int32_t H = f.highest_;
    uint8_t values[kMaxHighest];
    // A rank table exists only for fewer than 2^31 combinations: its entries
    // are their ranks.
    LexRanks lex;
    lex.Build(H, k);
    const uint64_t* const* levels = lex.Levels();
    Storage& store = *f.table_;
    store.compact = true;
    store.k = k;
    store.H = H;
    // Progress is told every 64K subsets or so, not at each draw: a small draw
    // takes well under a microsecond.
    const Count128 perDraw = drawCount == 0 ? 1 : plan.estimate.subsets / drawCount + 1;
    const std::size_t tickDraws = static_cast<std::size_t>(std::max<Count128>(1, Count128(65536) / perDraw));
    std::size_t untilTick = 0;
    // At draw i; a count in two parts is as far as the sum of both parts'
    // draws over twice the draws.
    auto tick = [&](std::size_t i, std::size_t other = 0, double share = 1.0) {
        if (untilTick-- != 0)
            return true;
        untilTick = tickDraws - 1;
        return ticker.At(0.7 * share * static_cast<double>(i + other) / static_cast<double>(drawCount));
    };
    std::size_t kept = 0;
    Count128 distinct = 0;
    uint32_t lowest = 0, highest = 0;
    auto tally = [&](uint32_t c) {
        ++distinct;
        if (c >= static_cast<uint32_t>(keep))
            ++kept;
        lowest = lowest == 0 ? c : std::min(lowest, c);
        highest = std::max(highest, c);
    };
    auto finish = [&](std::size_t written) {
        store.size = written;
        f.distinct_ = distinct;
        f.minimum_ = static_cast<int32_t>(lowest);
        f.maximum_ = static_cast<int32_t>(highest);
        return FinderStatus::kOk;
    };
    auto fits = [&] {
        return Count128(possible) * 4 + Count128(kept) * (plan.entryBytes + plan.listingBytes) <= limit;
    };

    // Counters the caches hold need no fetching ahead, and the first meeting of
    // each subset can be noted as it is counted: the draws are then read once.
    // Fewer draws than 2^16 count in half the bytes, which the caches hold better.
    const bool narrow = drawCount <= 0xffff;
    const Count128 counterBytes = Count128(possible) * (narrow ? sizeof(uint16_t) : sizeof(uint32_t));
    if (counterBytes <= kCacheBytes && plan.estimate.distinct_bound * kEntryBytes <= 4 * Count128(kCacheBytes)) {
        // Each first meeting is written straight into the table, in the stretch
        // of its smallest number m, which in listing order is the order of first
        // meetings. A stretch holds at most C(H - m, k - 1) combinations and at
        // most the subsets of the draws that start with m, and one spare place.
        // The stretches are closed up over the kept combinations afterwards, so
        // the table is the only large block the count writes, and it is then in
        // listing order.
        std::size_t first[kMaxHighest + 2] = {};
        if (plan.estimate.possible <= plan.estimate.subsets) {
            // Most combinations are met: the stretches take them all, and the
            // draws need no pass to bound them.
            for (int32_t m = 1; m <= H; ++m)
                first[m + 1] = first[m] + static_cast<std::size_t>(choose(H - m, k - 1)) + 1;
        } else {
            Count128 starting[kMaxHighest + 1] = {};
            for (std::size_t i = 0; i < drawCount; ++i) {
                const int32_t n = numbersOf(f.masks_[static_cast<std::size_t>(f.usable_[i])], values);
                for (int32_t j = 0; j + k <= n; ++j)
                    starting[values[j]] = satAdd(starting[values[j]], choose(n - 1 - j, k - 1));
            }
            for (int32_t m = 1; m <= H; ++m) {
                const Count128 room = std::min(choose(H - m, k - 1), starting[m]);
                first[m + 1] = first[m] + static_cast<std::size_t>(room) + 1;
            }
        }
        if (!store.AllocateCompact(first[H + 1], false))
            return FinderStatus::kMemoryLimit;
        CompactEntry* table = store.Compact();
        std::size_t next[kMaxHighest + 2];
        std::copy(std::begin(first), std::end(first), std::begin(next));
        bool saturated = false;
        // Where first meetings are common, every subset is written to the
        // next free place of its stretch and the place taken only at a first
        // meeting: a branch on the counter would be mispredicted about as
        // often as not. Sizes up to kNestedSizes run one plain loop a
        // position, the first one choosing the stretch.
        // The draws' subsets whose smallest number is in [lo, hi), counted
        // into `count`, their first meetings written to the table at the
        // places `free` gives; `go(i)` is false once the count is to stop.
        // Two threads may count beside each other over different numbers:
        // their counters, stretches and places are then apart.
        auto countDraws = [&](auto* count, auto oftenFirst, auto size, std::size_t* free, int32_t lo, int32_t hi,
                              auto& go) {
            constexpr int32_t K = decltype(size)::value;
            uint8_t values[kMaxHighest]; // each thread its own
            // Copies of what the loop reads: byte counters may alias any
            // memory, so the captured originals, on the stack of the thread
            // that started the count, would be read again after every
            // counter written, from a cache line that thread writes to.
            const std::size_t draws = drawCount;
            const int32_t* const usable = f.usable_.data();
            const Mask* const masks = f.masks_.data();
            const uint64_t* const* const terms = levels;
            CompactEntry* const into = table;
            for (std::size_t i = 0; i < draws; ++i) {
                if (!go(i))
                    return false;
                const int32_t draw = usable[i];
                const int32_t n = numbersOf(masks[static_cast<std::size_t>(draw)], values);
                if constexpr (K == 0) {
                    forEachSubset<true>(values, n, k, 0, 0, terms, 0, [&](Mask subset, uint64_t rank) {
                        const int32_t smallest = lowestNumber(lowHalf(subset), highHalf(subset));
                        if (smallest < lo || smallest >= hi)
                            return;
                        const bool met = meet(count, rank);
                        std::size_t& at = free[smallest];
                        if constexpr (decltype(oftenFirst)::value) {
                            into[at] = {static_cast<uint32_t>(rank), draw, 0};
                            at += met;
                        } else if (met) {
                            into[at++] = {static_cast<uint32_t>(rank), draw, 0};
                        }
                    });
                } else {
                    for (int32_t a = 0; a + K <= n; ++a) {
                        const int32_t v = values[a];
                        if (v < lo)
                            continue;
                        if (v >= hi)
                            break;
                        // The next free place of v's stretch, held in a
                        // register while the subsets from v are noted.
                        CompactEntry* at = into + free[v];
                        // The draw waits in the count field: rank and draw
                        // are then one 8-byte write.
                        const uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(draw)) << 32;
                        auto note = [&at, count, high](uint64_t rank) {
                            const bool met = meet(count, rank);
                            const uint64_t word = high | static_cast<uint32_t>(rank);
                            if constexpr (decltype(oftenFirst)::value) {
                                std::memcpy(static_cast<void*>(at), &word, sizeof(word));
                                at += met;
                            } else if (met) {
                                std::memcpy(static_cast<void*>(at++), &word, sizeof(word));
                            }
                        };
                        rankLoopLevel<K - 1>(terms + 2, values, a + 1, n, terms[1][v - 1], note);
                        free[v] = static_cast<std::size_t>(at - into);
                    }
                }
            }
            return true;
        };
        auto countNumbers = [&](auto* count, auto oftenFirst, std::size_t* free, int32_t lo, int32_t hi, auto& go) {
            static_assert(kNestedSizes == 6);
            switch (k) {
            case 2:
                return countDraws(count, oftenFirst, std::integral_constant<int32_t, 2>{}, free, lo, hi, go);
            case 3:
                return countDraws(count, oftenFirst, std::integral_constant<int32_t, 3>{}, free, lo, hi, go);
            case 4:
                return countDraws(count, oftenFirst, std::integral_constant<int32_t, 4>{}, free, lo, hi, go);
            case 5:
                return countDraws(count, oftenFirst, std::integral_constant<int32_t, 5>{}, free, lo, hi, go);
            case 6:
                return countDraws(count, oftenFirst, std::integral_constant<int32_t, 6>{}, free, lo, hi, go);
            default:
                return countDraws(count, oftenFirst, std::integral_constant<int32_t, 0>{}, free, lo, hi, go);
            }
        };
        // Where the helper takes the larger numbers: about half the subsets
        // have a smaller smallest number. 0 where the count runs alone.
        const int32_t split = [&]() -> int32_t {
            if (!plan.helper || k > kNestedSizes || plan.estimate.subsets < kSplitSubsets || !spareProcessor())
                return 0;
            // A sample of the draws tells the share of each smallest number.
            const std::size_t step = std::max<std::size_t>(1, drawCount / 4096);
            Count128 from[kMaxHighest + 1] = {};
            Count128 all = 0;
            for (std::size_t i = 0; i < drawCount; i += step) {
                const int32_t n = numbersOf(f.masks_[static_cast<std::size_t>(f.usable_[i])], values);
                for (int32_t j = 0; j + k <= n; ++j) {
                    const Count128 c = choose(n - 1 - j, k - 1);
                    from[values[j]] += c;
                    all += c;
                }
            }
            Count128 below = 0;
            for (int32_t m = 1; m <= H; ++m) {
                below += from[m];
                if (2 * below >= all)
                    return m + 1 <= H ? m + 1 : 0;
            }
            return 0;
        }();
        // What one thread found of the combinations whose smallest number is
        // in its part.
        struct Part {
            bool counted = false;
            bool stopped = false; // a byte counter reached 255
            std::size_t kept = 0;
            Count128 distinct = 0;
            uint32_t lowest = 0, highest = 0;
        };
        // The ranks of the combinations whose smallest number is below m.
        auto ranksBelow = [&](int32_t m) { return static_cast<std::size_t>(possible - choose(H - m + 1, k)); };
        // Counts the subsets whose smallest number is in [lo, hi) and closes
        // their stretches up from first[lo]: the counters and the stretches
        // are the part's own, so two parts run side by side.
        auto countPart = [&](auto* count, auto oftenFirst, std::size_t* free, int32_t lo, int32_t hi, auto& go,
                             Part& part) {
            part.counted = countNumbers(count, oftenFirst, free, lo, hi, go);
            if (!part.counted)
                return;
            if constexpr (sizeof(*count) == 1) {
                const std::size_t from = ranksBelow(lo);
                if (std::memchr(count + from, 0xFF, ranksBelow(hi) - from) != nullptr) {
                    part.stopped = true;
                    return;
                }
            }
            // One pass reads each first meeting's counter and closes the
            // stretches up.
            // The tallies stay in this thread's registers: the other part's
            // lie beside them.
            CompactEntry* const entries = table;
            const uint32_t least = static_cast<uint32_t>(keep);
            std::size_t written = first[lo];
            std::size_t met = 0;
            uint32_t lowestCount = 0xFFFFFFFFu, highestCount = 0;
            for (int32_t m = lo; m < hi; ++m) {
                const std::size_t end = free[m];
                for (std::size_t at = first[m]; at < end; ++at) {
                    const CompactEntry e = entries[at];
                    const uint32_t c = count[e.rank];
                    lowestCount = std::min(lowestCount, c);
                    highestCount = std::max(highestCount, c);
                    if (c >= least)
                        entries[written++] = {e.rank, static_cast<int32_t>(c), e.count};
                }
                met += end - first[m];
            }
            part.distinct = met;
            part.lowest = met == 0 ? 0 : lowestCount;
            part.highest = highestCount;
            part.kept = written - first[lo];
        };
        auto countOnce = [&](auto* count, auto oftenFirst) {
            Part low, high;
            auto go = [&](std::size_t i) { return tick(i); };
            if (split == 0) {
                countPart(count, oftenFirst, next, 1, H + 1, go, low);
                high.counted = true;
            } else {
                // The helper counts the subsets from `split` up beside this
                // thread, in its own copy of the free places.
                std::size_t laterNext[kMaxHighest + 2];
                std::copy(std::begin(next), std::end(next), std::begin(laterNext));
                std::atomic<bool> stop{false};
                // The later part is counted by whichever thread takes it
                // first: a helper that starts late leaves it to this one.
                std::atomic<bool> taken{false};
                // The draw the later part has reached, for the progress.
                std::atomic<std::size_t> laterAt{0};
                const int callerProcessor = sched_getcpu();
                auto later = [&](bool helping) {
                    if (taken.exchange(true))
                        return;
                    if (helping)
                        leaveProcessor(callerProcessor);
                    std::size_t untilPoll = 0;
                    auto poll = [&](std::size_t i) {
                        if (!helping) // this thread counts it after its own part
                            return tick(drawCount, i, 0.5);
                        if (untilPoll-- != 0)
                            return true;
                        untilPoll = tickDraws - 1;
                        laterAt.store(i, std::memory_order_relaxed);
                        return !stop.load(std::memory_order_relaxed);
                    };
                    countPart(count, oftenFirst, laterNext, split, H + 1, poll, high);
                };
                const bool helped = handOver(*plan.helper, [&] { later(true); });
                auto goBoth = [&](std::size_t i) { return tick(i, laterAt.load(std::memory_order_relaxed), 0.5); };
                countPart(count, oftenFirst, next, 1, split, goBoth, low);
                if (low.counted) {
                    later(false);
                } else {
                    stop.store(true, std::memory_order_relaxed);
                    taken.store(true);
                }
                if (helped) {
                    // Progress and a cancel are this thread's to tell while
                    // the helper counts on.
                    while (!plan.helper->Wait_For(20)) {
                        untilTick = 0;
                        if (!tick(drawCount, laterAt.load(std::memory_order_relaxed), 0.5))
                            stop.store(true, std::memory_order_relaxed);
                    }
                }
            }
            if (!low.counted || !high.counted)
                return FinderStatus::kCancelled;
            if (low.stopped || high.stopped) {
                // The count is made again wider.
                saturated = true;
                return FinderStatus::kOk;
            }
            if (split != 0)
                std::memmove(static_cast<void*>(table + low.kept), table + first[split],
                             high.kept * sizeof(CompactEntry));
            kept = low.kept + high.kept;
            distinct = low.distinct + high.distinct;
            lowest = low.lowest == 0 ? high.lowest : high.lowest == 0 ? low.lowest : std::min(low.lowest, high.lowest);
            highest = std::max(low.highest, high.highest);
            if (!fits())
                return FinderStatus::kMemoryLimit;
            store.ShrinkTo(kept);
            return finish(kept);
        };
        // At most one subset in ten met for the first time: the branch is
        // then nearly always foreseen and cheaper than a write per subset.
        const bool oftenFirst = plan.estimate.distinct_bound * 10 > plan.estimate.subsets;
        auto countIn = [&](auto* count) {
            return oftenFirst ? countOnce(count, std::true_type{}) : countOnce(count, std::false_type{});
        };
        if (narrow && plan.estimate.subsets <= Count128(possible) * 32) {
            // Most counts are small: bytes, which the caches hold better
            // still. Should one reach 255, the count is made again in 16 bits.
            ZeroBuffer<uint8_t> counters;
            if (!counters.Allocate(possible))
                return FinderStatus::kMemoryLimit;
            const FinderStatus status = countIn(counters.Data());
            if (!saturated)
                return status;
            std::copy(std::begin(first), std::end(first), std::begin(next));
            untilTick = 0;
        }
        if (narrow) {
            ZeroBuffer<uint16_t> counters;
            if (!counters.Allocate(possible))
                return FinderStatus::kMemoryLimit;
            return countIn(counters.Data());
        }
        ZeroBuffer<uint32_t> counters;
        if (!counters.Allocate(possible))
            return FinderStatus::kMemoryLimit;
        return countIn(counters.Data());
    }

    ZeroBuffer<uint32_t> counters;
    if (!counters.Allocate(possible))
        return FinderStatus::kMemoryLimit;
    uint32_t* count = counters.Data();
    {
        auto fetchCounter = [count](uint64_t rank) { __builtin_prefetch(count + rank, 1); };
        auto addOne = [count](uint64_t rank) { ++count[rank]; };
        Batch<uint64_t, decltype(fetchCounter), decltype(addOne)> counting(fetchCounter, addOne);
        for (std::size_t i = 0; i < drawCount; ++i) {
            if (!tick(i))
                return FinderStatus::kCancelled;
            const int32_t n = numbersOf(f.masks_[static_cast<std::size_t>(f.usable_[i])], values);
            forEachSubset<true>(values, n, k, 0, 0, levels, 0, [&](Mask, uint64_t rank) { counting.Add(rank); });
        }
        counting.Flush();
    }
    for (std::size_t r = 0; r < possible; ++r)
        if (count[r] != 0)
            tally(count[r]);
    if (!fits())
        return FinderStatus::kMemoryLimit;
    if (!store.AllocateCompact(kept, false))
        return FinderStatus::kMemoryLimit;

    // Listing order straight from the draws: for each smallest number, the
    // draws in order, and in each draw its subsets starting with that number.
    CompactEntry* out = store.Compact();
    std::size_t written = 0;
    struct Candidate {
        uint64_t rank;
        int32_t draw;
    };
    auto fetchCandidate = [count](const Candidate& c) { __builtin_prefetch(count + c.rank, 1); };
    auto list = [&](const Candidate& c) {
        uint32_t& n = count[c.rank];
        if ((n & kListed) || n < static_cast<uint32_t>(keep))
            return;
        out[written++] = {static_cast<uint32_t>(c.rank), static_cast<int32_t>(n), c.draw};
        n |= kListed;
    };
    Batch<Candidate, decltype(fetchCandidate), decltype(list)> listing(fetchCandidate, list);
    for (int32_t m = 1; m <= H && written < kept; ++m) {
        if (!ticker.At(0.7 + 0.3 * static_cast<double>(m) / static_cast<double>(H)))
            return FinderStatus::kCancelled;
        const Mask bit = bitOf(m);
        const Mask above = ~((bit << 1) - 1);
        for (std::size_t i = 0; i < drawCount; ++i) {
            const Mask draw = f.masks_[static_cast<std::size_t>(f.usable_[i])];
            if (!(draw & bit))
                continue;
            const int32_t n = numbersOf(draw & above, values);
            const int32_t drawIndex = f.usable_[i];
            forEachSubset<true>(values, n, k - 1, bit, levels[1][m - 1], levels, 1, [&](Mask, uint64_t rank) {
                listing.Add({rank, drawIndex});
            });
        }
        listing.Flush();
    }
    return finish(written);
}

namespace {

// Open addressing on masks with linear probing; a zero mask marks a free slot
// (every subset has at least two numbers).
class MaskTable {
public:
    // At most `most` entries (all slots when 0); a new subset beyond them is
    // not kept, and Overflowed() tells.
    MaskTable(FoundCombination* slots, std::size_t capacity, std::size_t most = 0)
        : slots_(slots), mask_(capacity - 1), most_(most == 0 ? capacity : most)
    {
    }

    struct Key {
        Mask subset;
        uint64_t hash;
        int32_t draw;
    };

    Key KeyOf(Mask m, int32_t drawIndex) const { return {m, hashOf(m), drawIndex}; }
    void Fetch(const Key& key) const { __builtin_prefetch(slots_ + (key.hash & mask_), 1); }

    FoundCombination& Find(const Key& key)
    {
        const uint64_t lo = lowHalf(key.subset);
        const uint64_t hi = highHalf(key.subset);
        const int32_t drawIndex = key.draw;
        std::size_t i = key.hash & mask_;
        for (;;) {
            FoundCombination& s = slots_[i];
            if (s.low == lo && s.high == hi)
                return s;
            if ((s.low | s.high) == 0) {
                if (used_ == most_) {
                    overflowed_ = true;
                    spare_ = {};
                    return spare_;
                }
                s.low = lo;
                s.high = hi;
                s.first_draw = drawIndex;
                ++used_;
                return s;
            }
            i = (i + 1) & mask_;
        }
    }

    std::size_t Used() const { return used_; }
    bool Overflowed() const { return overflowed_; }

private:
    FoundCombination* slots_;
    std::size_t mask_;
    std::size_t most_;
    std::size_t used_ = 0;
    bool overflowed_ = false;
    FoundCombination spare_{};
};

} // namespace

FinderStatus CombinationFinder::Impl::runHash(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan,
                                              uint64_t limit, Ticker& ticker)
{
    const Count128 slots = slotsFor(plan.tableEntries);
    if (satMul(slots, kEntryBytes) > limit || !f.table_->entries.Allocate(static_cast<std::size_t>(slots)))
        return FinderStatus::kMemoryLimit;
    MaskTable table(f.table_->entries.Data(), static_cast<std::size_t>(slots));
    auto fetch = [&table](const MaskTable::Key& key) { table.Fetch(key); };
    auto addOne = [&table](const MaskTable::Key& key) { ++table.Find(key).count; };
    Batch<MaskTable::Key, decltype(fetch), decltype(addOne)> counting(fetch, addOne);

    const std::size_t drawCount = f.usable_.size();
    uint8_t values[kMaxHighest];
    for (std::size_t i = 0; i < drawCount; ++i) {
        if (!ticker.At(static_cast<double>(i) / static_cast<double>(drawCount)))
            return FinderStatus::kCancelled;
        const int32_t drawIndex = f.usable_[i];
        const int32_t n = numbersOf(f.masks_[static_cast<std::size_t>(drawIndex)], values);
        forEachSubset<false>(values, n, k, 0, 0, nullptr, 0,
                             [&](Mask subset, uint64_t) { counting.Add(table.KeyOf(subset, drawIndex)); });
    }
    counting.Flush();

    FoundCombination* s = f.table_->entries.Data();
    int32_t lowest = 0, highest = 0;
    std::size_t written = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(slots); ++i) {
        if ((s[i].low | s[i].high) == 0)
            continue;
        const int32_t c = s[i].count;
        lowest = lowest == 0 ? c : std::min(lowest, c);
        highest = std::max(highest, c);
        if (c >= keep)
            s[written++] = s[i];
    }
    f.table_->size = written;
    makeCompact(f, k, written);
    f.distinct_ = table.Used();
    f.minimum_ = lowest;
    f.maximum_ = highest;
    return finish(f, keep, ticker) ? FinderStatus::kOk : FinderStatus::kCancelled;
}

FinderStatus CombinationFinder::Impl::runPairs(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan,
                                               uint64_t limit, Ticker& ticker)
{
    const Count128 slots = slotsFor(plan.tableEntries);
    if (satMul(slots, kEntryBytes) > limit || !f.table_->entries.Allocate(static_cast<std::size_t>(slots)))
        return FinderStatus::kMemoryLimit;
    MaskTable table(f.table_->entries.Data(), static_cast<std::size_t>(slots));
    auto fetch = [&table](const MaskTable::Key& key) { table.Fetch(key); };
    auto addPair = [&table](const MaskTable::Key& key) {
        FoundCombination& e = table.Find(key);
        e.count = static_cast<int32_t>(static_cast<uint32_t>(e.count) + 1u);
    };
    Batch<MaskTable::Key, decltype(fetch), decltype(addPair)> tally(fetch, addPair);

    const int32_t drawCount = static_cast<int32_t>(f.usable_.size());
    std::vector<Mask> masks(static_cast<std::size_t>(drawCount));
    for (int32_t i = 0; i < drawCount; ++i)
        masks[static_cast<std::size_t>(i)] = f.masks_[static_cast<std::size_t>(f.usable_[static_cast<std::size_t>(i)])];
    std::vector<int32_t> partners(static_cast<std::size_t>(drawCount));
    std::vector<int32_t> commons(static_cast<std::size_t>(drawCount));
    const double total = static_cast<double>(drawCount) * (drawCount - 1) / 2.0 + 1.0;
    double done = 0;
    uint8_t values[kMaxHighest];
    // Rows in draw order, so the first pair that meets a subset names the first
    // draw holding it. The count field tallies pairs here (up to 2^32 - 1).
    for (int32_t a = 0; a < drawCount; ++a) {
        if (!ticker.At(done / total))
            return FinderStatus::kCancelled;
        done += static_cast<double>(drawCount - a - 1);
        const int32_t drawIndex = f.usable_[static_cast<std::size_t>(a)];
        const Mask ma = masks[static_cast<std::size_t>(a)];
        const int32_t n = collectPartners(masks.data(), a, drawCount, k, partners.data(), commons.data());
        for (int32_t p = 0; p < n; ++p) {
            const int32_t common = numbersOf(ma & masks[static_cast<std::size_t>(partners[static_cast<std::size_t>(p)])], values);
            forEachSubset<false>(values, common, k, 0, 0, nullptr, 0,
                                 [&](Mask subset, uint64_t) { tally.Add(table.KeyOf(subset, drawIndex)); });
        }
    }
    tally.Flush();

    // c(c - 1) / 2 = t gives the count c back exactly.
    FoundCombination* s = f.table_->entries.Data();
    Count128 heldByMany = 0; // sum of the counts of the repeated subsets
    int32_t lowest = 0, highest = 0;
    std::size_t written = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(slots); ++i) {
        if ((s[i].low | s[i].high) == 0)
            continue;
        const uint64_t t = static_cast<uint32_t>(s[i].count);
        uint64_t c = static_cast<uint64_t>((1.0 + std::sqrt(1.0 + 8.0 * static_cast<double>(t))) / 2.0);
        while (c * (c - 1) / 2 > t)
            --c;
        while ((c + 1) * c / 2 <= t)
            ++c;
        const int32_t count = static_cast<int32_t>(c);
        heldByMany += c;
        lowest = lowest == 0 ? count : std::min(lowest, count);
        highest = std::max(highest, count);
        if (count >= keep) {
            s[written] = s[i];
            s[written].count = count;
            ++written;
        }
    }
    // What the pairs never meet is held by a single draw.
    const Count128 single = plan.estimate.subsets - heldByMany;
    if (single > 0) {
        lowest = 1;
        highest = std::max(highest, 1);
    }
    f.table_->size = written;
    makeCompact(f, k, written);
    f.distinct_ = single + table.Used();
    f.minimum_ = lowest;
    f.maximum_ = highest;
    return finish(f, keep, ticker) ? FinderStatus::kOk : FinderStatus::kCancelled;
}

namespace {

// Turns a pair tally t = c(c - 1) / 2 back into the count c.
int32_t countOfPairs(uint64_t t)
{
    uint64_t c = static_cast<uint64_t>((1.0 + std::sqrt(1.0 + 8.0 * static_cast<double>(t))) / 2.0);
    while (c * (c - 1) / 2 > t)
        --c;
    while ((c + 1) * c / 2 <= t)
        ++c;
    return static_cast<int32_t>(c);
}

} // namespace

FinderStatus CombinationFinder::Impl::runRankPasses(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan,
                                                    Ticker& ticker)
{
    const uint64_t possible = static_cast<uint64_t>(plan.estimate.possible);
    const uint64_t slice = plan.passTable;
    const std::size_t drawCount = f.usable_.size();
    const int32_t H = f.highest_;
    LexRanks lex;
    lex.Build(H, k);
    const uint64_t* const* levels = lex.Levels();
    Storage& store = *f.table_;
    const bool compact = plan.entryBytes == sizeof(CompactEntry);
    store.compact = compact;
    store.k = k;
    store.H = H;
    std::size_t written = 0;
    Count128 distinct = 0;
    uint32_t lowest = 0, highest = 0;
    uint8_t values[kMaxHighest];
    const double passes = static_cast<double>((possible + slice - 1) / slice);
    // Progress is asked every 64K subsets or so: a draw may hold many.
    const std::size_t tickDraws = static_cast<std::size_t>(
        std::max<Count128>(1, Count128(65536) / (plan.estimate.subsets / std::max<std::size_t>(drawCount, 1) + 1)));

    auto countIn = [&](auto* count) {
        const Count128 counterBytes = Count128(slice) * sizeof(*count);
        int32_t pass = 0;
        for (uint64_t from = 0; from < possible; from += slice, ++pass) {
            const uint64_t n = std::min(slice, possible - from);
            if (pass > 0)
                std::memset(count, 0, static_cast<std::size_t>(n) * sizeof(*count));
            {
                auto fetch = [count](uint64_t r) { __builtin_prefetch(count + r, 1); };
                auto addOne = [count](uint64_t r) { ++count[r]; };
                Batch<uint64_t, decltype(fetch), decltype(addOne)> counting(fetch, addOne);
                for (std::size_t i = 0; i < drawCount; ++i) {
                    if (i % tickDraws == 0 &&
                        !ticker.At((pass + 0.5 * static_cast<double>(i) / static_cast<double>(drawCount)) / passes))
                        return FinderStatus::kCancelled;
                    const int32_t m = numbersOf(f.masks_[static_cast<std::size_t>(f.usable_[i])], values);
                    forEachSubset<true>(values, m, k, 0, 0, levels, 0, [&](Mask, uint64_t rank) {
                        if (rank - from < n)
                            counting.Add(rank - from);
                    });
                }
            }
            // The counters tell the pass's distinct and kept combinations: the
            // table grows by just the kept ones.
            std::size_t passKept = 0;
            for (uint64_t r = 0; r < n; ++r) {
                const uint32_t c = count[r];
                if (c == 0)
                    continue;
                ++distinct;
                lowest = lowest == 0 ? c : std::min(lowest, c);
                highest = std::max(highest, c);
                passKept += c >= static_cast<uint32_t>(keep);
            }
            const std::size_t total = written + passKept;
            const Count128 keptBytes = Count128(total) * plan.entryBytes;
            if (keptBytes + counterBytes > plan.limit || keptBytes + Count128(total) * plan.listingBytes > plan.limit) {
                refuse(f, std::max(keptBytes + counterBytes, satAdd(keptBytes + Count128(total) * plan.listingBytes,
                                                                    kMinPassTable * sizeof(*count))));
                return FinderStatus::kMemoryLimit;
            }
            if (!(compact ? store.GrowCompact(total) : store.entries.Grow(total)))
                return FinderStatus::kMemoryLimit;
            // For each smallest number of the pass, the draws holding it in
            // order and in each its subsets from that number: the first meeting
            // of each lists it in listing order, and its counter is then
            // cleared, so later meetings pass it by.
            struct Met {
                Mask subset;
                uint64_t at;
                int32_t draw;
            };
            auto fetch = [count](const Met& m) { __builtin_prefetch(count + m.at, 1); };
            auto list = [&](const Met& m) {
                const uint32_t c = count[m.at];
                if (c < static_cast<uint32_t>(keep))
                    return;
                count[m.at] = 0;
                if (written == total)
                    return; // never: the counters counted them
                if (compact)
                    store.Compact()[written++] = {static_cast<uint32_t>(from + m.at), static_cast<int32_t>(c), m.draw};
                else
                    store.entries.Data()[written++] = {lowHalf(m.subset), highHalf(m.subset), static_cast<int32_t>(c),
                                                       m.draw};
            };
            Batch<Met, decltype(fetch), decltype(list)> listing(fetch, list);
            const int32_t firstSmallest = lexSmallest(from, H, k);
            const int32_t lastSmallest = lexSmallest(from + n - 1, H, k);
            for (int32_t s = firstSmallest; s <= lastSmallest && passKept > 0; ++s) {
                if (!ticker.At((pass + 0.5 +
                                0.5 * static_cast<double>(s - firstSmallest + 1) /
                                    static_cast<double>(lastSmallest - firstSmallest + 1)) /
                               passes))
                    return FinderStatus::kCancelled;
                const Mask bit = bitOf(s);
                const Mask above = ~((bit << 1) - 1);
                for (std::size_t i = 0; i < drawCount; ++i) {
                    const int32_t draw = f.usable_[i];
                    const Mask numbers = f.masks_[static_cast<std::size_t>(draw)];
                    if (!(numbers & bit))
                        continue;
                    const int32_t m = numbersOf(numbers & above, values);
                    forEachSubset<true>(values, m, k - 1, bit, levels[1][s - 1], levels, 1,
                                        [&](Mask subset, uint64_t rank) {
                                            if (rank - from < n)
                                                listing.Add({subset, rank - from, draw});
                                        });
                }
                listing.Flush();
            }
        }
        return FinderStatus::kOk;
    };
    FinderStatus status;
    if (drawCount <= 0xffff) {
        ZeroBuffer<uint16_t> counters;
        if (!counters.Allocate(static_cast<std::size_t>(slice)))
            return FinderStatus::kMemoryLimit;
        status = countIn(counters.Data());
    } else {
        ZeroBuffer<uint32_t> counters;
        if (!counters.Allocate(static_cast<std::size_t>(slice)))
            return FinderStatus::kMemoryLimit;
        status = countIn(counters.Data());
    }
    if (status != FinderStatus::kOk)
        return status;
    store.size = written;
    f.distinct_ = distinct;
    f.minimum_ = static_cast<int32_t>(lowest);
    f.maximum_ = static_cast<int32_t>(highest);
    return finish(f, keep, ticker) ? FinderStatus::kOk : FinderStatus::kCancelled;
}

FinderStatus CombinationFinder::Impl::runHashPasses(CombinationFinder& f, int32_t k, int32_t keep, const Plan& plan,
                                                    Ticker& ticker, bool pairs)
{
    const std::size_t slots = static_cast<std::size_t>(plan.passTable);
    ZeroBuffer<FoundCombination> work;
    if (!work.Allocate(slots))
        return FinderStatus::kMemoryLimit;
    Storage& store = *f.table_;
    const bool compact = plan.entryBytes == sizeof(CompactEntry);
    LexRanks lex;
    if (compact)
        lex.Build(f.highest_, k);
    store.compact = compact;
    store.k = k;
    store.H = f.highest_;
    std::size_t written = 0;
    Count128 distinct = 0;
    Count128 heldByMany = 0; // pairs: the counts of the repeated subsets
    int32_t lowest = 0, highest = 0;

    const int32_t drawCount = static_cast<int32_t>(f.usable_.size());
    std::vector<Mask> masks(static_cast<std::size_t>(drawCount));
    for (int32_t i = 0; i < drawCount; ++i)
        masks[static_cast<std::size_t>(i)] = f.masks_[static_cast<std::size_t>(f.usable_[static_cast<std::size_t>(i)])];
    std::vector<int32_t> partners(pairs ? static_cast<std::size_t>(drawCount) : 0);
    std::vector<int32_t> commons(pairs ? static_cast<std::size_t>(drawCount) : 0);
    uint8_t values[kMaxHighest];

    // A part is a range of the upper 32 bits of the subsets' hashes (the
    // lower bits place a subset in its slot). A part that holds more than
    // the table takes is split in two and both halves are counted again.
    struct Part {
        uint64_t from, width;
    };
    std::vector<Part> parts;
    const uint64_t all = uint64_t{1} << 32;
    const uint64_t passes = static_cast<uint64_t>(plan.estimate.passes);
    const uint64_t width = (all + passes - 1) / passes;
    for (uint64_t from = all; from > 0;) {
        const uint64_t start = from > width ? from - width : 0;
        parts.push_back({start, from - start});
        from = start;
    }
    // Progress is asked every 64K subsets or so, and at every row of pairs.
    const int32_t tickDraws =
        pairs ? 1
              : static_cast<int32_t>(std::max<Count128>(
                    1, Count128(65536) / (plan.estimate.subsets / static_cast<uint32_t>(std::max(drawCount, 1)) + 1)));
    uint64_t doneWidth = 0;
    bool fresh = true;
    while (!parts.empty()) {
        const Part part = parts.back();
        parts.pop_back();
        if (!fresh)
            std::memset(static_cast<void*>(work.Data()), 0, slots * sizeof(FoundCombination));
        fresh = false;
        MaskTable table(work.Data(), slots, slots - slots / 8);
        auto fetch = [&table](const MaskTable::Key& key) { table.Fetch(key); };
        auto addOne = [&table](const MaskTable::Key& key) {
            FoundCombination& e = table.Find(key);
            e.count = static_cast<int32_t>(static_cast<uint32_t>(e.count) + 1u);
        };
        auto at = [&](double fraction) {
            return ticker.At((static_cast<double>(doneWidth) + fraction * static_cast<double>(part.width)) /
                             static_cast<double>(all));
        };
        {
            Batch<MaskTable::Key, decltype(fetch), decltype(addOne)> counting(fetch, addOne);
            auto offer = [&](Mask subset, int32_t drawIndex) {
                const MaskTable::Key key = table.KeyOf(subset, drawIndex);
                if ((key.hash >> 32) - part.from < part.width)
                    counting.Add(key);
            };
            for (int32_t a = 0; a < drawCount && !table.Overflowed(); ++a) {
                if (a % tickDraws == 0 && !at(static_cast<double>(a) / static_cast<double>(drawCount)))
                    return FinderStatus::kCancelled;
                const int32_t drawIndex = f.usable_[static_cast<std::size_t>(a)];
                const Mask ma = masks[static_cast<std::size_t>(a)];
                if (!pairs) {
                    const int32_t n = numbersOf(ma, values);
                    forEachSubset<false>(values, n, k, 0, 0, nullptr, 0,
                                         [&](Mask subset, uint64_t) { offer(subset, drawIndex); });
                    continue;
                }
                const int32_t n = collectPartners(masks.data(), a, drawCount, k, partners.data(), commons.data());
                for (int32_t q = 0; q < n; ++q) {
                    const int32_t common =
                        numbersOf(ma & masks[static_cast<std::size_t>(partners[static_cast<std::size_t>(q)])], values);
                    forEachSubset<false>(values, common, k, 0, 0, nullptr, 0,
                                         [&](Mask subset, uint64_t) { offer(subset, drawIndex); });
                }
            }
            counting.Flush();
        }
        if (table.Overflowed()) {
            if (part.width < 2)
                return FinderStatus::kMemoryLimit;
            const uint64_t half = part.width / 2;
            parts.push_back({part.from + half, part.width - half});
            parts.push_back({part.from, half});
            continue;
        }
        FoundCombination* s = work.Data();
        std::size_t partKept = 0;
        for (std::size_t i = 0; i < slots; ++i) {
            if ((s[i].low | s[i].high) == 0)
                continue;
            const int32_t c = pairs ? countOfPairs(static_cast<uint32_t>(s[i].count)) : s[i].count;
            s[i].count = c;
            heldByMany += static_cast<uint32_t>(c);
            lowest = lowest == 0 ? c : std::min(lowest, c);
            highest = std::max(highest, c);
            partKept += c >= keep;
        }
        // The table grows by just the part's kept combinations.
        const std::size_t total = written + partKept;
        const Count128 keptBytes = Count128(total) * plan.entryBytes;
        if (keptBytes + Count128(slots) * kEntryBytes > plan.limit ||
            keptBytes + Count128(total) * plan.listingBytes > plan.limit) {
            refuse(f, std::max(keptBytes + Count128(slots) * kEntryBytes,
                               satAdd(keptBytes + Count128(total) * plan.listingBytes, kMinPassTable * kEntryBytes)));
            return FinderStatus::kMemoryLimit;
        }
        if (!(compact ? store.GrowCompact(total) : store.entries.Grow(total)))
            return FinderStatus::kMemoryLimit;
        for (std::size_t i = 0; i < slots && written < total; ++i) {
            const FoundCombination& e = s[i];
            if ((e.low | e.high) == 0 || e.count < keep)
                continue;
            if (compact)
                store.Compact()[written++] = {static_cast<uint32_t>(lex.RankOf(maskOf(e))), e.count, e.first_draw};
            else
                store.entries.Data()[written++] = e;
        }
        distinct += table.Used();
        doneWidth += part.width;
    }
    if (pairs) {
        // What the pairs never meet is held by a single draw.
        const Count128 single = plan.estimate.subsets - heldByMany;
        if (single > 0) {
            lowest = 1;
            highest = std::max(highest, 1);
        }
        distinct += single;
    }
    store.size = written;
    f.distinct_ = distinct;
    f.minimum_ = lowest;
    f.maximum_ = highest;
    return finish(f, keep, ticker) ? FinderStatus::kOk : FinderStatus::kCancelled;
}

namespace {

struct SortCancelled {};

// A comparison that asks the ticker now and then and leaves the sort by an
// exception when it is cancelled: a sort of millions must stop in time too.
template <class Less>
class CancellableLess {
public:
    CancellableLess(Less less, Ticker& ticker, double expected) : less_(less), ticker_(&ticker), expected_(expected) {}

    template <class T>
    bool operator()(const T& a, const T& b)
    {
        if ((++calls_ & 0xFFFF) == 0 && !ticker_->At(static_cast<double>(calls_) / expected_))
            throw SortCancelled{};
        return less_(a, b);
    }

private:
    Less less_;
    Ticker* ticker_;
    double expected_;
    uint64_t calls_ = 0;
};

template <class It, class Less>
bool cancellableSort(It first, It last, Less less, Ticker& ticker)
{
    const double n = static_cast<double>(last - first);
    try {
        std::sort(first, last, CancellableLess<Less>(less, ticker, n * std::log2(n + 2.0) + 1.0));
    } catch (const SortCancelled&) {
        return false;
    }
    return !ticker.Cancelled();
}

// The order of the numbers' own texts ("0#"): 10 before 100 before 11.
struct TextRanks {
    int32_t rank[kMaxHighest + 1] = {};

    TextRanks()
    {
        std::vector<std::pair<std::string, int32_t>> texts;
        for (int32_t v = 0; v <= kMaxHighest; ++v)
            texts.emplace_back(qov_numbers::TwoDigitText(v), v);
        std::sort(texts.begin(), texts.end());
        for (std::size_t i = 0; i < texts.size(); ++i)
            rank[texts[i].second] = static_cast<int32_t>(i);
    }
};

} // namespace

void CombinationFinder::Impl::makeCompact(CombinationFinder& f, int32_t k, std::size_t n)
{
    Storage& store = *f.table_;
    if (f.EntryBytes(k) != sizeof(CompactEntry))
        return;
    LexRanks lex;
    lex.Build(f.highest_, k);
    // Entry i moves to bytes 12i.. from 24i..: never over one still to be read.
    auto* bytes = reinterpret_cast<unsigned char*>(store.entries.Data());
    for (std::size_t i = 0; i < n; ++i) {
        FoundCombination e;
        std::memcpy(&e, bytes + i * sizeof(FoundCombination), sizeof(e));
        const CompactEntry c{static_cast<uint32_t>(lex.RankOf(maskOf(e))), e.count, e.first_draw};
        std::memcpy(bytes + i * sizeof(CompactEntry), &c, sizeof(c));
    }
    store.compact = true;
    store.k = k;
    store.H = f.highest_;
}

bool CombinationFinder::Impl::finish(CombinationFinder& f, int32_t, Ticker& ticker)
{
    ticker.Stretch(90, 100);
    ticker.At(0);
    Storage& store = *f.table_;
    store.ShrinkTo(store.size);
    if (!store.compact) {
        FoundCombination* s = store.entries.Data();
        return !s || cancellableSort(s, s + store.size, listingBefore, ticker);
    }
    // Ranks follow the numbers, so the smallest number is a stretch of ranks:
    // the entries are put in place by it (each moved once), and in each
    // stretch ordered by first draw and then rank, the order of the subsets
    // of one draw. Counts in passes leave most stretches in order already.
    CompactEntry* e = store.Compact();
    const std::size_t n = store.size;
    const int32_t H = store.H, k = store.k;
    if (n == 0)
        return !ticker.Cancelled();
    std::size_t start[kMaxHighest + 2] = {};
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 0xFFFFF) == 0 && !ticker.At(0.2 * static_cast<double>(i) / static_cast<double>(n)))
            return false;
        ++start[lexSmallest(e[i].rank, H, k) + 1];
    }
    for (int32_t m = 1; m <= H + 1; ++m)
        start[m] += start[m - 1];
    std::size_t next[kMaxHighest + 2];
    std::copy(std::begin(start), std::end(start), std::begin(next));
    for (int32_t m = 1; m <= H; ++m) {
        for (std::size_t i = next[m]; i < start[m + 1];) {
            const int32_t to = lexSmallest(e[i].rank, H, k);
            if (to == m)
                next[m] = ++i;
            else
                std::swap(e[i], e[next[to]++]);
        }
    }
    auto before = [](const CompactEntry& a, const CompactEntry& b) {
        return a.first_draw != b.first_draw ? a.first_draw < b.first_draw : a.rank < b.rank;
    };
    for (int32_t m = 1; m <= H; ++m) {
        CompactEntry* from = e + start[m];
        CompactEntry* to = e + start[m + 1];
        if (!ticker.At(0.2 + 0.8 * static_cast<double>(start[m]) / static_cast<double>(n)))
            return false;
        if (!std::is_sorted(from, to, before) && !cancellableSort(from, to, before, ticker))
            return false;
    }
    return !ticker.Cancelled();
}

FinderStatus CombinationFinder::TextOrder(Positions& order, const ProgressFn& progress, WaitingThread* helper) const
{
    const Storage& store = *table_;
    order.resize(store.size);
    Ticker ticker(progress);
    if (!ticker.At(0))
        return FinderStatus::kCancelled;
    static const TextRanks ranks;
    if (store.compact && Highest() <= 99 && helper && store.size >= kSplitOrder && spareProcessor() &&
        choose(store.H, store.k) <= Count128(store.size) * 4) {
        // Two-digit texts in the rank order, most ranks taken: each rank's
        // position is placed at the rank and the ranks walked in order. The
        // table runs by smallest number, whose ranks follow each other, so
        // the positions from a smallest number on are the ranks from that
        // number's first: a helper orders those beside this thread.
        const CompactEntry* t = store.Compact();
        const std::size_t places = static_cast<std::size_t>(choose(store.H, store.k));
        ZeroBuffer<int32_t> taken;
        if (!taken.Allocate(places, false))
            throw std::bad_alloc();
        int32_t* at = taken.Data();
        const int32_t middle = lexSmallest(t[store.size / 2].rank, store.H, store.k);
        const std::size_t split = static_cast<std::size_t>(
            std::partition_point(t, t + store.size,
                                 [&](const CompactEntry& e) { return lexSmallest(e.rank, store.H, store.k) < middle; }) -
            t);
        const std::size_t splitRank = static_cast<std::size_t>(choose(store.H, store.k) -
                                                               choose(store.H - middle + 1, store.k));
        int32_t* out = order.data();
        // Positions [from, to) hold the ranks [low, high).
        auto part = [t, at, out](std::size_t from, std::size_t to, std::size_t low, std::size_t high) {
            std::fill(at + low, at + high, -1);
            for (std::size_t i = from; i < to; ++i)
                at[t[i].rank] = static_cast<int32_t>(i);
            std::size_t w = from;
            for (std::size_t r = low; r < high; ++r)
                if (at[r] >= 0)
                    out[w++] = at[r];
        };
        const bool helped = handOver(*helper, [&] { part(split, store.size, splitRank, places); });
        part(0, split, 0, splitRank);
        if (helped)
            helper->Wait();
        else
            part(split, store.size, splitRank, places);
        return ticker.At(1) ? FinderStatus::kOk : FinderStatus::kCancelled;
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    if (store.compact) {
        const CompactEntry* t = store.Compact();
        if (Highest() > 99) {
            // Three-digit numbers: texts compare number by number in the order
            // of the numbers' texts.
            auto less = [t, &store, shift = base_ - 1](int32_t a, int32_t b) {
                uint8_t x[kMaxHighest], y[kMaxHighest];
                const int32_t n = numbersOf(lexMask(t[a].rank, store.H, store.k), x);
                numbersOf(lexMask(t[b].rank, store.H, store.k), y);
                for (int32_t i = 0; i < n; ++i)
                    if (x[i] != y[i])
                        return ranks.rank[x[i] + shift] < ranks.rank[y[i] + shift];
                return false;
            };
            return cancellableSort(order.begin(), order.end(), less, ticker) ? FinderStatus::kOk
                                                                             : FinderStatus::kCancelled;
        }
        // Two-digit texts sort as the numbers do, and so as the ranks do.
        const Count128 places = choose(store.H, store.k);
        if (places <= std::max<Count128>(Count128(order.size()) * 4, Count128{1} << 20)) {
            // The position at each rank taken, and a bit a rank telling which
            // are: only the bits need zeroing, and they are a 32nd of the places.
            const std::size_t words = static_cast<std::size_t>((places + 63) / 64);
            ZeroBuffer<int32_t> taken;
            ZeroBuffer<uint64_t> marked;
            if (!taken.Allocate(static_cast<std::size_t>(places), false) || !marked.Allocate(words))
                throw std::bad_alloc();
            int32_t* at = taken.Data();
            uint64_t* bits = marked.Data();
            for (std::size_t i = 0; i < order.size(); ++i) {
                const uint32_t r = t[i].rank;
                at[r] = static_cast<int32_t>(i);
                bits[r / 64] |= uint64_t{1} << (r % 64);
            }
            if (!ticker.At(0.5))
                return FinderStatus::kCancelled;
            std::size_t w = 0;
            for (std::size_t word = 0; word < words; ++word)
                for (uint64_t b = bits[word]; b != 0; b &= b - 1)
                    order[w++] = at[word * 64 + static_cast<std::size_t>(__builtin_ctzll(b))];
            return FinderStatus::kOk;
        }
        // The table runs by smallest number, whose ranks follow each other:
        // each run sorts on its own, as rank and position in one word where
        // the run's copy is small beside the table, else through the table.
        constexpr std::size_t kKeyBytes = std::size_t{64} << 20;
        std::vector<uint64_t> keys;
        auto less = [t](int32_t a, int32_t b) { return t[a].rank < t[b].rank; };
        auto byKey = [](uint64_t a, uint64_t b) { return a < b; };
        std::size_t from = 0;
        while (from < order.size()) {
            const int32_t smallest = lexSmallest(t[from].rank, store.H, store.k);
            const uint64_t end =
                smallest < store.H
                    ? static_cast<uint64_t>(choose(store.H, store.k) - choose(store.H - smallest, store.k))
                    : ~uint64_t{0};
            std::size_t to = from + 1;
            while (to < order.size() && t[to].rank < end)
                ++to;
            ticker.Stretch(static_cast<int32_t>(100 * from / order.size()),
                           static_cast<int32_t>(100 * to / order.size()));
            if ((to - from) * sizeof(uint64_t) <= kKeyBytes) {
                keys.resize(to - from);
                for (std::size_t i = from; i < to; ++i)
                    keys[i - from] = (static_cast<uint64_t>(t[i].rank) << 31) | i;
                if (!cancellableSort(keys.begin(), keys.end(), byKey, ticker))
                    return FinderStatus::kCancelled;
                for (std::size_t i = from; i < to; ++i)
                    order[i] = static_cast<int32_t>(keys[i - from] & 0x7FFFFFFF);
            } else if (!cancellableSort(order.begin() + static_cast<std::ptrdiff_t>(from),
                                        order.begin() + static_cast<std::ptrdiff_t>(to), less, ticker)) {
                return FinderStatus::kCancelled;
            }
            from = to;
        }
        return FinderStatus::kOk;
    }
    const FoundCombination* t = store.entries.Data();
    if (Highest() <= 99) {
        // Two-digit texts sort as the numbers do: of two combinations of one
        // size the first holds the lowest number they differ in. The table is
        // already by smallest number, so each run of one sorts on its own.
        auto less = [t](int32_t a, int32_t b) {
            const FoundCombination& x = t[a];
            const FoundCombination& y = t[b];
            if (const uint64_t low = x.low ^ y.low)
                return (x.low & low & (~low + 1)) != 0;
            const uint64_t high = x.high ^ y.high;
            return (x.high & high & (~high + 1)) != 0;
        };
        const std::size_t k = order.empty() ? 0 : static_cast<std::size_t>(t[0].Size());
        // Each combination of one size has its own place in that order, its
        // lexicographic rank: where the table fills a fair share of the places,
        // one pass over them sorts it. The rank is the colex rank of the
        // complement counted from the other end.
        const Count128 places = k == 0 ? 0 : choose(highest_, static_cast<int32_t>(k));
        if (k > 0 && places <= std::max<Count128>(Count128(order.size()) * 4, Count128{1} << 20)) {
            // Position + 1 at each place taken, 0 at the others: a new block is
            // zero already, so only the places written are ever touched.
            ZeroBuffer<int32_t> taken;
            if (!taken.Allocate(static_cast<std::size_t>(places)))
                throw std::bad_alloc();
            int32_t* at = taken.Data();
            const RankTerms& terms = rankTerms();
            uint8_t v[kMaxHighest];
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (i % 65536 == 0 && !ticker.At(0.8 * static_cast<double>(i) / static_cast<double>(order.size())))
                    return FinderStatus::kCancelled;
                const int32_t n = numbersOf(maskOf(t[i]), v);
                uint64_t colex = 0;
                for (int32_t j = 0; j < n; ++j)
                    colex += terms.term[j + 1][highest_ - v[n - 1 - j]];
                at[static_cast<std::size_t>(places) - 1 - colex] = static_cast<int32_t>(i) + 1;
            }
            std::size_t w = 0;
            for (std::size_t p = 0; p < static_cast<std::size_t>(places); ++p)
                if (at[p] != 0)
                    order[w++] = at[p] - 1;
            return FinderStatus::kOk;
        }
        // Within a run, lexicographic order is a stable counting sort on each
        // later position, last position first: linear in the run. A run too
        // long for its small working copy sorts its positions in place.
        constexpr std::size_t kRadixBytes = std::size_t{64} << 20;
        std::vector<uint8_t> numbers;
        std::vector<int32_t> from_, to_;
        std::size_t from = 0;
        while (from < order.size()) {
            const int32_t smallest = t[from].Smallest();
            std::size_t to = from + 1;
            while (to < order.size() && t[to].Smallest() == smallest)
                ++to;
            ticker.Stretch(static_cast<int32_t>(100 * from / order.size()), static_cast<int32_t>(100 * to / order.size()));
            const std::size_t m = to - from;
            if (m * (k + 2 * sizeof(int32_t)) <= kRadixBytes) {
                numbers.resize(m * k);
                for (std::size_t i = 0; i < m; ++i)
                    numbersOf(maskOf(t[from + i]), numbers.data() + i * k);
                from_.resize(m);
                to_.resize(m);
                for (std::size_t i = 0; i < m; ++i)
                    from_[i] = static_cast<int32_t>(i);
                for (std::size_t pos = k; pos-- > 1;) {
                    if (!ticker.At(static_cast<double>(k - pos) / static_cast<double>(k)))
                        return FinderStatus::kCancelled;
                    std::size_t start[kMaxHighest + 2] = {};
                    for (std::size_t i = 0; i < m; ++i)
                        ++start[numbers[i * k + pos] + 1];
                    for (std::size_t v = 1; v <= kMaxHighest + 1; ++v)
                        start[v] += start[v - 1];
                    for (std::size_t i = 0; i < m; ++i) {
                        const int32_t e = from_[i];
                        to_[start[numbers[static_cast<std::size_t>(e) * k + pos]]++] = e;
                    }
                    from_.swap(to_);
                }
                for (std::size_t i = 0; i < m; ++i)
                    order[from + i] = static_cast<int32_t>(from) + from_[i];
            } else if (!cancellableSort(order.begin() + static_cast<std::ptrdiff_t>(from),
                                        order.begin() + static_cast<std::ptrdiff_t>(to), less, ticker)) {
                return FinderStatus::kCancelled;
            }
            from = to;
        }
        return FinderStatus::kOk;
    }
    // Three-digit numbers: texts compare number by number in the order of the
    // numbers' texts, a shorter text first where one begins the other.
    auto less = [t, shift = base_ - 1](int32_t a, int32_t b) {
        uint8_t x[kMaxHighest], y[kMaxHighest];
        const int32_t n = numbersOf(maskOf(t[a]), x);
        const int32_t m = numbersOf(maskOf(t[b]), y);
        for (int32_t i = 0; i < n && i < m; ++i)
            if (x[i] != y[i])
                return ranks.rank[x[i] + shift] < ranks.rank[y[i] + shift];
        return n < m;
    };
    return cancellableSort(order.begin(), order.end(), less, ticker) ? FinderStatus::kOk : FinderStatus::kCancelled;
}

namespace {

template <class Entry, class Keep>
void collect(const Entry* table, std::size_t size, std::span<const int32_t> order, std::vector<int32_t>& found,
             Keep keep)
{
    found.clear();
    if (order.size() == size && !order.empty()) {
        for (const int32_t i : order)
            if (keep(table[static_cast<std::size_t>(i)].count))
                found.push_back(i);
        return;
    }
    for (std::size_t i = 0; i < size; ++i)
        if (keep(table[i].count))
            found.push_back(static_cast<int32_t>(i));
}

template <class Keep>
void collect(const CombinationFinder::Storage& store, std::span<const int32_t> order, std::vector<int32_t>& found,
             Keep keep)
{
    if (store.compact)
        collect(store.Compact(), store.size, order, found, keep);
    else
        collect(store.entries.Data(), store.size, order, found, keep);
}

} // namespace

FinderStatus CombinationFinder::ListAtThreshold(int32_t threshold, std::vector<int32_t>& found,
                                                CountLimits& limits, std::span<const int32_t> order) const
{
    const Count128 missing = distinct_ - table_->size;
    if (size_ > 0 && missing > 0 && threshold < kept_from_)
        return FinderStatus::kNeedsFullTable;
    if (threshold <= kept_from_ && (order.empty() || order.size() == table_->size)) {
        // The table keeps nothing below kept_from_: every row is listed.
        if (order.empty()) {
            found.resize(table_->size);
            std::iota(found.begin(), found.end(), 0);
        } else {
            found.assign(order.begin(), order.end());
        }
    } else {
        collect(*table_, order, found, [threshold](int32_t count) { return count >= threshold; });
    }
    if (distinct_ > 0) {
        limits.minimum = std::min(limits.minimum, minimum_);
        limits.maximum = std::max(limits.maximum, maximum_);
    }
    if (found.empty())
        limits = {};
    return FinderStatus::kOk;
}

bool CombinationFinder::ListsAll(int32_t threshold, CountLimits& limits) const
{
    const Count128 missing = distinct_ - table_->size;
    if (table_->size == 0 || threshold > kept_from_ || (size_ > 0 && missing > 0 && threshold < kept_from_))
        return false;
    limits.minimum = std::min(limits.minimum, minimum_);
    limits.maximum = std::max(limits.maximum, maximum_);
    return true;
}

FinderStatus CombinationFinder::ListInRange(int32_t low, int32_t high, std::vector<int32_t>& found,
                                            std::span<const int32_t> order) const
{
    const Count128 missing = distinct_ - table_->size;
    if (size_ > 0 && missing > 0 && low < kept_from_ && high >= 1 && low <= high)
        return FinderStatus::kNeedsFullTable;
    collect(*table_, order, found, [low, high](int32_t count) { return count >= low && count <= high; });
    return FinderStatus::kOk;
}

int32_t CombinationFinder::FindText(std::string_view text) const
{
    Mask m = 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = text.find(" - ", pos);
        const std::string_view part = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (part.empty() || part.size() > 3)
            return -1;
        int32_t v = 0;
        for (const char ch : part) {
            if (ch < '0' || ch > '9')
                return -1;
            v = v * 10 + (ch - '0');
        }
        v -= base_ - 1;
        if (v < 1 || v > kMaxHighest)
            return -1;
        m |= bitOf(v);
        if (end == std::string_view::npos)
            break;
        pos = end + 3;
    }
    const Storage& store = *table_;
    if (store.compact) {
        if (popcount(m) != store.k || (store.H < kMaxHighest && (m >> store.H) != 0))
            return -1;
        LexRanks lex;
        lex.Build(store.H, store.k);
        const uint32_t rank = static_cast<uint32_t>(lex.RankOf(m));
        const CompactEntry* t = store.Compact();
        for (std::size_t i = 0; i < store.size; ++i)
            if (t[i].rank == rank)
                return store.At(i).Text(base_) == text ? static_cast<int32_t>(i) : -1;
        return -1;
    }
    const FoundCombination* t = store.entries.Data();
    for (std::size_t i = 0; i < store.size; ++i)
        if (maskOf(t[i]) == m)
            return t[i].Text(base_) == text ? static_cast<int32_t>(i) : -1;
    return -1;
}

bool CombinationFinder::DrawHolds(int32_t draw, const FoundCombination& combination) const
{
    if (draw < 0 || static_cast<std::size_t>(draw) >= masks_.size())
        return false;
    const Mask c = maskOf(combination);
    return c != 0 && (masks_[static_cast<std::size_t>(draw)] & c) == c;
}

std::vector<int32_t> CombinationFinder::DrawsHolding(const FoundCombination& combination) const
{
    std::vector<int32_t> draws;
    const Mask c = maskOf(combination);
    if (c == 0)
        return draws;
    for (const int32_t d : usable_)
        if ((masks_[static_cast<std::size_t>(d)] & c) == c)
            draws.push_back(d);
    return draws;
}

} // namespace qov_finder
