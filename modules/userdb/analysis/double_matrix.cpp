/*
 * Builds the per-set orderings and makes the new entries of a Double Matrix Play.
 * Double_Matrix_Orders::Build keeps one front and one back recency ordering per set, made by
 * Recency_Order. DoubleMatrixPlay asks Order for every set and refuses the whole play if any
 * ordering fails Usable_Order. For each source it then runs Map_Set on every set into scratch
 * vectors, and appends and fills an entry only when all sets mapped.
 */
#include "modules/userdb/analysis/double_matrix.h"

#include "framework/combinatorics.h"
#include "modules/userdb/udbase_operations.h"

#include <algorithm>

namespace qov_analysis {

std::vector<uint8_t> Recency_Order(const TQOV_Lotto_DBase& Lotto, int32_t Set, const qov_numbers::Set_Numbers& Numbers,
                                   bool Front)
{
    const int32_t Lowest = Numbers.Lowest, Highest = Numbers.Highest;
    std::vector<uint8_t> order;
    for (int32_t n = Lowest; n <= Highest; ++n)
        order.push_back(static_cast<uint8_t>(n));
    // inDraw is indexed by number, so it needs Highest + 1 slots; it is cleared again after each
    // draw.
    std::vector<uint8_t> drawn, rest, inDraw(static_cast<std::size_t>(Highest + 1));
    // Example with numbers 1..5 and Front, starting from 1,2,3,4,5: draw [3,1] gives 3,1,2,4,5,
    // then draw [2] gives 2,3,1,4,5. Without Front the same draws give 2,4,5,3,1, then 4,5,3,1,2.
    for (int32_t d = 0; d < Lotto.Draws.Length(); ++d) {
        const DynArray<DynArray<uint8_t>>& sets = Lotto.Draws[d].Numbers;
        if (!sets.InRange(Set))
            continue;
        const DynArray<uint8_t>& numbers = sets[Set];
        drawn.clear();
        for (int32_t p = 0; p < numbers.Length(); ++p) {
            const int32_t n = numbers[p];
            if (n >= Lowest && n <= Highest && !inDraw[static_cast<std::size_t>(n)]) {
                inDraw[static_cast<std::size_t>(n)] = 1;
                drawn.push_back(static_cast<uint8_t>(n));
            }
        }
        // A draw with none of the set's numbers leaves the ordering as it was.
        if (drawn.empty())
            continue;
        rest.clear();
        for (uint8_t n : order) {
            if (!inDraw[n])
                rest.push_back(n);
        }
        order.clear();
        if (Front) {
            order.insert(order.end(), drawn.begin(), drawn.end());
            order.insert(order.end(), rest.begin(), rest.end());
        } else {
            order.insert(order.end(), rest.begin(), rest.end());
            order.insert(order.end(), drawn.begin(), drawn.end());
        }
        // Resetting only the drawn numbers returns inDraw to all zeros without a full clear.
        for (uint8_t n : drawn)
            inDraw[n] = 0;
    }
    return order;
}

bool Usable_Order(const std::vector<uint8_t>& Order, const qov_numbers::Set_Numbers& Numbers)
{
    // Right size, every number held and none repeated together make Order a permutation of the
    // set.
    if (Numbers.Count() < 1 || static_cast<int32_t>(Order.size()) != Numbers.Count())
        return false;
    std::vector<char> seen(static_cast<std::size_t>(Numbers.Highest) + 1);
    for (uint8_t n : Order) {
        // Short-circuit evaluation means seen[n] is read only after Holds has accepted n.
        if (!Numbers.Holds(n) || seen[n])
            return false;
        seen[n] = 1;
    }
    return true;
}

std::string Play_Label(int32_t Mode, bool Inverse)
{
    std::string label = std::to_string(Mode) + ": " + (Inverse ? "Double Matrix Play inv." : "Double Matrix Play");
    // For example "3: Double Matrix Play inv." has 26 characters and becomes "3: Double Matrix
    // Play inv".
    if (label.size() > 25)
        label.resize(25);
    return label;
}

void Double_Matrix_Orders::Build(const TQOV_Lotto_DBase& Lotto, const TQOV_User_DBase& DB)
{
    front_.clear();
    back_.clear();
    // Orders are indexed by set position, so a set added after Build has no order 2 or 3 until
    // Build runs again.
    for (int32_t s = 0; s < DB.Number_Sets.Length(); ++s) {
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(DB.Number_Sets[s]);
        front_.push_back(Recency_Order(Lotto, s, numbers, true));
        back_.push_back(Recency_Order(Lotto, s, numbers, false));
    }
}

std::vector<uint8_t> Double_Matrix_Orders::Order(int32_t Mode, int32_t Set, const Static_Stats_Framework* Stats) const
{
    if (Set < 0)
        return {};
    // Order 1 is copied from Stats on each call rather than cached by Build.
    if (Mode == 1) {
        if (!Stats || !Stats->Set_Order.InRange(Set))
            return {};
        const DynArray<uint8_t>& o = Stats->Set_Order[Set];
        return std::vector<uint8_t>(o.begin(), o.end());
    }
    const auto& orders = Mode == 2 ? front_ : back_;
    // For a mode other than 2 or 3, orders refers to back_, but this test rejects such a mode
    // before back_ is read.
    if ((Mode != 2 && Mode != 3) || static_cast<std::size_t>(Set) >= orders.size())
        return {};
    return orders[static_cast<std::size_t>(Set)];
}

bool Map_Set(const uint8_t* Source, int32_t K, const qov_numbers::Set_Numbers& Numbers,
             const std::vector<uint8_t>& Order, int32_t Mode, bool Inverse, std::vector<int32_t>& Values)
{
    const int32_t Lowest = Numbers.Lowest, Highest = Numbers.Highest;
    Values.assign(static_cast<std::size_t>(std::max(K, 0)), 0);
    // When not mapped, Values are just the source numbers, sorted.
    const bool mapped = Mode >= 1 && Mode <= 3 && Usable_Order(Order, Numbers);
    // Number Lowest + p stands for place p of the ordering (0-based), both ways,
    // so a play keeps to the numbers of the set.
    std::vector<int32_t> place;
    if (mapped && Inverse) {
        // Example with Lowest 1 and Order [3,1,2]: place[3]=1, place[1]=2 and place[2]=3. Forward
        // maps 1→3, 2→1 and 3→2; inverse maps 3→1, 1→2 and 2→3.
        place.assign(static_cast<std::size_t>(Highest) + 1, 0);
        for (std::size_t p = 0; p < Order.size(); ++p)
            place[Order[p]] = Lowest + static_cast<int32_t>(p);
    }
    for (int32_t j = 0; j < K; ++j) {
        const int32_t n = Source[j];
        // One foreign number rejects the whole set, leaving Values partly written.
        if (!Numbers.Holds(n))
            return false;
        int32_t value = n;
        if (mapped)
            value = Inverse ? place[static_cast<std::size_t>(n)] : Order[static_cast<std::size_t>(n - Lowest)];
        Values[static_cast<std::size_t>(j)] = value;
    }
    // Sorting stores each new entry's numbers in ascending order whatever the mapping did.
    std::stable_sort(Values.begin(), Values.end());
    return true;
}

Play_Result DoubleMatrixPlay(TQOV_User_Lotto_DBase& DB, const TQOV_Lotto_DBase* Lotto,
                             const Double_Matrix_Orders& Orders, const Static_Stats_Framework* Stats,
                             std::vector<int32_t> Sources, bool Inverse, int32_t Mode, std::string& Location,
                             const std::function<void(int Percent)>& Progress)
{
    Play_Result result;
    const int32_t sets = DB.Number_Sets.Length();
    // Orders are fetched once per play, so order 1 reads Stats once per set rather than once per
    // source.
    std::vector<std::vector<uint8_t>> orders;
    for (int32_t s = 0; s < sets; ++s)
        orders.push_back(Orders.Order(Mode, s, Stats));
    for (int32_t s = 0; s < sets; ++s) {
        const Lotto_Numbers_Framework& set = DB.Number_Sets[s];
        // A single bad set refuses the whole play and counts every source as skipped.
        if (Mode < 1 || Mode > 3 || !Usable_Order(orders[static_cast<std::size_t>(s)], qov_numbers::NumbersOf(set))) {
            result.Refused = "No entries were made: order " + std::to_string(Mode) + " of " + set.Title.Str() +
                             " does not list each of its numbers once.";
            result.Skipped = static_cast<int32_t>(Sources.size());
            return result;
        }
    }
    const std::string label = Play_Label(Mode, Inverse);
    if (Progress)
        Progress(0);
    const int64_t total = static_cast<int64_t>(Sources.size());
    std::vector<std::vector<int32_t>> values(static_cast<std::size_t>(sets));
    for (int64_t k = 0; k < total; ++k) {
        const int32_t source = Sources[static_cast<std::size_t>(k)];
        // The source must exist and hold numbers for every set before any mapping is tried.
        bool ok = DB.Entries.InRange(source) && DB.Entries[source].Numbers.Length() >= sets;
        // Mapped before the append, which may move the entries.
        for (int32_t s = 0; ok && s < sets; ++s) {
            const Lotto_Numbers_Framework& set = DB.Number_Sets[s];
            const DynArray<uint8_t>& numbers = DB.Entries[source].Numbers[s];
            // The null pointer is passed only when the set's numbers are empty; the length check
            // has already rejected that case unless Total_Selections is zero.
            ok = numbers.Length() >= set.Total_Selections &&
                 Map_Set(numbers.Length() ? &numbers[0] : nullptr, set.Total_Selections, qov_numbers::NumbersOf(set),
                         orders[static_cast<std::size_t>(s)], Mode, Inverse, values[static_cast<std::size_t>(s)]);
        }
        if (!ok) {
            ++result.Skipped;
        } else {
            const int32_t e = qov_userdb::Append_User_Entry(DB, Lotto, Location);
            TQOV_User_Database_Structure& target = DB.Entries[e];
            // Copying is bounded by both the new entry's lengths and the mapped values, so neither
            // is overrun.
            for (int32_t s = 0; s < sets && s < target.Numbers.Length(); ++s) {
                const std::vector<int32_t>& v = values[static_cast<std::size_t>(s)];
                for (int32_t j = 0; j < target.Numbers[s].Length() && j < static_cast<int32_t>(v.size()); ++j)
                    target.Numbers[s][j] = static_cast<uint8_t>(v[static_cast<std::size_t>(j)]);
            }
            target.Label = label;
            // The matrix offset is refreshed only after the new numbers and label are in place.
            qov_userdb::Update_Matrix_Offset(DB, e, Location);
            result.Added.push_back(e);
        }
        if (Progress)
            Progress(Progress_Percent(k, total - 1));
    }
    return result;
}

} // namespace qov_analysis
