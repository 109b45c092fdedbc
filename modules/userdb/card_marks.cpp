/*
 * Keeps the mark state of the number cards and applies the editor's marking rules without widgets.
 * Build copies each set and its Total_Selections limit, then clears the marks. Each card's Marked
 * vector is sized by the set's highest number, so a number indexes it directly. A click maps a
 * grid cell to a number through Cell_Number, checks the row and column rules in Can_Mark_Cell and
 * the shared-pool rule in Number_Allowed. Apart from Reset, mark is the only place that changes
 * Marked and Count, which keeps Count equal to the number of set flags. Show_Entry and
 * Copy_To_Entry move marks between the cards and a database entry.
 */
#include "modules/userdb/card_marks.h"

#include "framework/set_numbers.h"

#include <algorithm>
#include <stdexcept>

namespace qov_userdb {

void Card_Marks::Build(const DynArray<Lotto_Numbers_Framework>& Sets)
{
    cards_.clear();
    // Clearing before resizing default-constructs every card, so no old marks, counts or limits
    // survive; Reset then sizes the flags.
    cards_.resize(static_cast<std::size_t>(Sets.Length()));
    for (int32_t s = 0; s < Sets.Length(); ++s) {
        Card& card = cards_[static_cast<std::size_t>(s)];
        card.Set = Sets[s];
        card.Limit = Sets[s].Total_Selections;
    }
    Reset();
}

void Card_Marks::Reset()
{
    for (Card& card : cards_) {
        // Numbers are bytes, so no card needs more than 256 marks.
        const int32_t highest = std::max(qov_numbers::NumbersOf(card.Set).Highest, 0);
        card.Marked.assign(static_cast<std::size_t>(highest) + 1, 0);
        card.Count = 0;
    }
}

bool Card_Marks::Marked(int32_t S, int32_t Number) const
{
    const Card& card = cards_.at(static_cast<std::size_t>(S));
    // Numbers outside the vector, negative ones included, read as unmarked instead of throwing;
    // only a bad S throws, from at().
    return Number >= 0 && Number < static_cast<int32_t>(card.Marked.size()) &&
           card.Marked[static_cast<std::size_t>(Number)] != 0;
}

void Card_Marks::Set_Pick_Limit(int32_t S, int32_t Limit)
{
    // A negative limit is stored as 0, so Complete then expects no marks on that card.
    cards_.at(static_cast<std::size_t>(S)).Limit = std::max(0, Limit);
}

int32_t Card_Marks::Cell_Number(int32_t S, int32_t Col, int32_t Row) const
{
    const Lotto_Numbers_Framework& set = Set(S);
    const int32_t columns = set.Grid.Columns.Count;
    if (Col < 0 || Row < 0 || Col >= columns || Row >= set.Grid.Rows.Count)
        return -1;
    // Cells fill row by row from Lowest_Value: with Lowest_Value 1 and 10 columns, cell (2, 3)
    // gives 1 + 2 + 30 = 33. The sum is taken in 64 bits so it cannot overflow before the range
    // check.
    const int64_t n = static_cast<int64_t>(set.Lowest_Value) + Col + static_cast<int64_t>(Row) * columns;
    if (n > INT32_MAX || !qov_numbers::NumbersOf(set).Holds(static_cast<int32_t>(n)))
        return -1;
    return static_cast<int32_t>(n);
}

bool Card_Marks::Complete() const
{
    // A card with limit 0 and no marks counts as complete, and so does an empty card list.
    for (const Card& card : cards_)
        if (card.Count != card.Limit)
            return false;
    return true;
}

bool Card_Marks::Can_Mark_Cell(int32_t S, int32_t Col, int32_t Row) const
{
    const int32_t n = Cell_Number(S, Col, Row);
    if (n < 0)
        return false;
    // A marked cell always passes, so a click can unmark it even when its row or column would
    // refuse a new mark.
    if (Marked(S, n))
        return true;
    const Selection_Grid_Framework& grid = Set(S).Grid;
    // With the columns flag set, only one mark is allowed per row: another marked cell in the same
    // row refuses this one. The rows flag does the same down the column.
    if (grid.Columns.One_Per_Line == 1) {
        for (int32_t c = 0; c < grid.Columns.Count; ++c) {
            const int32_t other = Cell_Number(S, c, Row);
            if (c != Col && other >= 0 && Marked(S, other))
                return false;
        }
    }
    if (grid.Rows.One_Per_Line == 1) {
        for (int32_t r = 0; r < grid.Rows.Count; ++r) {
            const int32_t other = Cell_Number(S, Col, r);
            if (r != Row && other >= 0 && Marked(S, other))
                return false;
        }
    }
    return true;
}

bool Card_Marks::Number_Allowed(int32_t S, int32_t Number) const
{
    const Lotto_Numbers_Framework& set = Set(S);
    // A separately drawn set never conflicts with another set.
    if (set.Separate_Draw)
        return true;
    for (int32_t k = 0; k < Set_Count(); ++k) {
        const Lotto_Numbers_Framework& other = Set(k);
        // Sets share a pool when neither is drawn separately and their grids match in size. k
        // equal to S is checked as well, which refuses nothing from Cell_Click because the number
        // is known to be unmarked there.
        if (!other.Separate_Draw && other.Grid.Columns.Count == set.Grid.Columns.Count &&
            other.Grid.Rows.Count == set.Grid.Rows.Count && Marked(k, Number))
            return false;
    }
    return true;
}

void Card_Marks::mark(Card& card, int32_t number, bool on)
{
    if (number < 0 || number >= static_cast<int32_t>(card.Marked.size()))
        return;
    uint8_t& bit = card.Marked[static_cast<std::size_t>(number)];
    // Setting a flag to the state it already has changes nothing, so a repeated number cannot be
    // counted twice.
    if ((bit != 0) == on)
        return;
    bit = on ? 1 : 0;
    card.Count += on ? 1 : -1;
}

bool Card_Marks::Cell_Click(int32_t S, int32_t Col, int32_t Row)
{
    const int32_t n = Cell_Number(S, Col, Row);
    if (n < 0 || !Can_Mark_Cell(S, Col, Row))
        return false;
    Card& card = cards_.at(static_cast<std::size_t>(S));
    // Unmarking needs only the cell rules, while marking also needs room under the limit and the
    // shared-pool rule.
    if (Marked(S, n)) {
        mark(card, n, false);
        return true;
    }
    if (card.Count < card.Limit && Number_Allowed(S, n)) {
        mark(card, n, true);
        return true;
    }
    return false;
}

void Card_Marks::Show_Entry(const TQOV_User_DBase& DB, int32_t Entry)
{
    Reset();
    const TQOV_User_Database_Structure& entry = DB.Entries.At(Entry);
    // Sets beyond either the cards or the entry's number lists are skipped, and numbers the set
    // does not hold are ignored, so Count may end up below the entry's length.
    const int32_t sets = std::min(Set_Count(), entry.Numbers.Length());
    for (int32_t s = 0; s < sets; ++s) {
        Card& card = cards_[static_cast<std::size_t>(s)];
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(card.Set);
        for (uint8_t n : entry.Numbers[s])
            if (numbers.Holds(n))
                mark(card, n, true);
    }
}

std::vector<uint8_t> Card_Marks::Marked_Numbers(int32_t S) const
{
    const Card& card = cards_.at(static_cast<std::size_t>(S));
    std::vector<uint8_t> numbers;
    // Scanning the flags by index yields the numbers in ascending order.
    for (std::size_t n = 0; n < card.Marked.size(); ++n)
        if (card.Marked[n])
            numbers.push_back(static_cast<uint8_t>(n));
    return numbers;
}

void Card_Marks::Copy_To_Entry(TQOV_User_DBase& DB, int32_t Entry) const
{
    TQOV_User_Database_Structure& entry = DB.Entries.At(Entry);
    const int32_t sets = std::min(Set_Count(), entry.Numbers.Length());
    for (int32_t s = 0; s < sets; ++s) {
        DynArray<uint8_t>& numbers = entry.Numbers[s];
        const std::vector<uint8_t> marked = Marked_Numbers(s);
        for (int32_t j = 0; j < numbers.Length(); ++j)
            numbers[j] = static_cast<std::size_t>(j) < marked.size() ? marked[static_cast<std::size_t>(j)] : 0;
    }
    entry.Label = std::string_view();
}

} // namespace qov_userdb
