// The marks of the number cards: per user number set, which numbers are marked,
// how many, and how many may be (the set's Total_Selections in the editor; the
// wheel modules set their own pick limits). Plain C++, so the operations on the
// user database and their tests need no widgets.
#pragma once

#include "framework/user_dbase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qov_userdb {

class Card_Marks {
public:
    // One card per set, every mark cleared, each limit the set's Total_Selections.
    void Build(const DynArray<Lotto_Numbers_Framework>& Sets);
    // Every mark cleared; the sets and limits stay (ResetCardMarks).
    void Reset();

    int32_t Set_Count() const { return static_cast<int32_t>(cards_.size()); }
    const Lotto_Numbers_Framework& Set(int32_t S) const { return cards_.at(static_cast<std::size_t>(S)).Set; }
    bool Marked(int32_t S, int32_t Number) const;
    int32_t Count(int32_t S) const { return cards_.at(static_cast<std::size_t>(S)).Count; }
    int32_t Pick_Limit(int32_t S) const { return cards_.at(static_cast<std::size_t>(S)).Limit; }
    void Set_Pick_Limit(int32_t S, int32_t Limit);

    // The number in cell (Col, Row) of card S, or -1 for a cell that holds none.
    int32_t Cell_Number(int32_t S, int32_t Col, int32_t Row) const;

    // Every card holds as many marks as its limit (CardsComplete).
    bool Complete() const;
    // The row and column rules (CanMarkCell).
    bool Can_Mark_Cell(int32_t S, int32_t Col, int32_t Row) const;
    // The shared-pool rule: sets drawn from one pool never share a number.
    bool Number_Allowed(int32_t S, int32_t Number) const;
    // A click on cell (Col, Row): toggles its number when the rules let it.
    // True when a mark changed.
    bool Cell_Click(int32_t S, int32_t Col, int32_t Row);

    // Marks the numbers of the entry, each set's count being the marks really
    // set: numbers outside Lowest_Value..Highest_Value (the numbers the card
    // shows, 0 among them in a game from 0) and repeats mark nothing more.
    void Show_Entry(const TQOV_User_DBase& DB, int32_t Entry);
    // The marked numbers of card S, ascending.
    std::vector<uint8_t> Marked_Numbers(int32_t S) const;
    // Writes the marks into the entry, set by set ascending, and empties its
    // label. A set whose card holds fewer marks than the entry has places
    // leaves zeros after them.
    void Copy_To_Entry(TQOV_User_DBase& DB, int32_t Entry) const;

private:
    struct Card {
        Lotto_Numbers_Framework Set;
        std::vector<uint8_t> Marked; // index = number, 0..Highest_Value; 1 when marked
        int32_t Count = 0;
        int32_t Limit = 0;
    };
    void mark(Card& card, int32_t number, bool on);

    std::vector<Card> cards_;
};

} // namespace qov_userdb
