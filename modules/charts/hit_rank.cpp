#include "modules/charts/hit_rank.h"

#include "framework/combinatorics.h"
#include "modules/shared/matrix_offsets/matrix_offsets.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace qov_hit_rank {

int32_t Set_Hit_Ranks::Number_At(int32_t Row, int32_t Rank) const
{
    if (Row < 0 || Row > draws_ || Rank < 1 || Rank > Rank_Count())
        return -1;
    return rankOrder_[static_cast<std::size_t>(Row) * Rank_Count() + (Rank - 1)];
}

int8_t Set_Hit_Ranks::Mark_At(int32_t Row, int32_t Rank) const
{
    if (!Is_Draw_Row(Row) || Rank < 1 || Rank > Rank_Count())
        return kNoMark;
    return marks_[static_cast<std::size_t>(Row) * Rank_Count() + (Rank - 1)];
}

std::span<const int32_t> Set_Hit_Ranks::Hit_Ranks(int32_t Row) const
{
    if (!Is_Draw_Row(Row))
        return {};
    return {hitRanks_.data() + static_cast<std::size_t>(Row) * Selections,
            static_cast<std::size_t>(hitCounts_[Row])};
}

bool Set_Hit_Ranks::Has_Matrix_ID(int32_t Row) const
{
    return Is_Draw_Row(Row) && complete_[Row] != 0;
}

int32_t Set_Hit_Ranks::Matrix_ID(int32_t Row) const
{
    return Shows_Matrix_ID(Row) ? ids_[Row] : 0;
}

std::string Set_Hit_Ranks::Hit_Ranks_Text(int32_t Row) const
{
    if (!Has_Matrix_ID(Row))
        return std::string();
    std::string text;
    for (int32_t rank : Hit_Ranks(Row)) {
        if (!text.empty())
            text += " - ";
        text += qov_numbers::TwoDigitText(rank);
    }
    return text;
}

bool Tracks_Second_Set(const TQOV_Lotto_DBase& Lotto)
{
    if (Lotto.Main_Number_Sets.Length() < 2)
        return false;
    const Lotto_Numbers_Framework& s1 = Lotto.Main_Number_Sets[1];
    return s1.Separate_Draw && !s1.Multiplier;
}

Set_Hit_Ranks Track_Set_Hits(const TQOV_Lotto_DBase& Lotto, int32_t SetIndex,
                             const std::function<void(int32_t)>& Progress)
{
    if (!Lotto.Main_Number_Sets.InRange(SetIndex))
        throw std::invalid_argument("no such number set");
    const Lotto_Numbers_Framework& set = Lotto.Main_Number_Sets[SetIndex];
    const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
    const int32_t L = numbers.Lowest;
    const int32_t H = numbers.Highest;
    const int32_t N = numbers.Count();
    const int32_t K = set.Total_Selections;
    if (N < 1 || K < 1 || K > N)
        throw std::invalid_argument("number set cannot be ranked");
    const auto slot = [L](int32_t v) { return static_cast<std::size_t>(v - L); };
    const auto inSet = [L, H](int32_t v) { return v >= L && v <= H; };

    // A second number from the first set's own pool is shown on set 0's
    // ranking but neither counted nor part of the Matrix ID.
    const bool sameDrumBonus = SetIndex == 0 && Lotto.Main_Number_Sets.Length() >= 2 &&
                               !Lotto.Main_Number_Sets[1].Separate_Draw && !Lotto.Main_Number_Sets[1].Multiplier;
    const int8_t mark = SetIndex == 0 || set.Separate_Draw ? kMainHit : kBonusHit;

    const int32_t D = Lotto.Draws.Length();
    const std::size_t n = static_cast<std::size_t>(N);
    Set_Hit_Ranks r;
    r.Set_Index = SetIndex;
    r.Lowest = L;
    r.Highest = H;
    r.Selections = K;
    r.Exact_IDs = qov_offsets::SetOffsetsExact(N, K);
    r.draws_ = D;
    r.rankOrder_.resize((static_cast<std::size_t>(D) + 1) * n);
    r.marks_.assign(static_cast<std::size_t>(D) * n, kNoMark);
    r.hitRanks_.assign(static_cast<std::size_t>(D) * K, -1);
    r.hitCounts_.assign(static_cast<std::size_t>(D), 0);
    r.ids_.assign(static_cast<std::size_t>(D), 0);
    r.complete_.assign(static_cast<std::size_t>(D), 0);

    // Number_Counts, Rank_Order and the position of every number in it, all
    // indexed by number - Lowest.
    std::vector<int32_t> counts(n, 0);
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), L);
    std::vector<int32_t> position(n);
    std::vector<int32_t> lastDrawOf(n, -1); // finds a number repeated within one draw
    const auto byCount = [&counts, &slot](int32_t a, int32_t b) {
        const int32_t ca = counts[slot(a)];
        const int32_t cb = counts[slot(b)];
        return ca != cb ? ca > cb : a < b;
    };
    const auto rankNumbers = [&](int32_t row) {
        // One draw moves only its K numbers up, so the order before is nearly
        // sorted and an insertion pass beats a full sort. byCount has no ties,
        // so any correct sort gives this same order.
        for (std::size_t p = 1; p < n; ++p) {
            const int32_t v = order[p];
            std::size_t q = p;
            for (; q > 0 && byCount(v, order[q - 1]); --q)
                order[q] = order[q - 1];
            order[q] = v;
        }
        uint8_t* out = r.rankOrder_.data() + static_cast<std::size_t>(row) * n;
        for (std::size_t p = 0; p < n; ++p) {
            out[p] = static_cast<uint8_t>(order[p]);
            position[slot(order[p])] = static_cast<int32_t>(p);
        }
    };

    std::string loc;
    int32_t percent = -1;
    for (int32_t i = 0; i < D; ++i) {
        if (Progress) {
            const int32_t now = Progress_Percent(i, D - 1);
            if (now != percent)
                Progress(percent = now);
        }
        rankNumbers(i);
        int8_t* marks = r.marks_.data() + static_cast<std::size_t>(i) * n;
        int32_t* hits = r.hitRanks_.data() + static_cast<std::size_t>(i) * K;
        int32_t filled = 0;
        bool damaged = false;

        const TQOV_Database_Structure& draw = Lotto.Draws[i];
        const DynArray<uint8_t>* numbers = draw.Numbers.InRange(SetIndex) ? &draw.Numbers[SetIndex] : nullptr;
        const int32_t stored = numbers ? std::min(numbers->Length(), K) : 0;
        for (int32_t k = 0; k < stored; ++k) {
            const int32_t v = (*numbers)[k];
            // Only numbers of the set, each once, are counted and ranked.
            if (!inSet(v) || lastDrawOf[slot(v)] == i) {
                damaged = true;
                continue;
            }
            lastDrawOf[slot(v)] = i;
            ++counts[slot(v)];
            const int32_t p = position[slot(v)];
            marks[p] = mark;
            hits[filled++] = p + 1;
        }
        if (sameDrumBonus && draw.Numbers.InRange(1)) {
            const DynArray<uint8_t>& bonus = draw.Numbers[1];
            for (int32_t k = 0; k < bonus.Length(); ++k) {
                const int32_t v = bonus[k];
                if (!inSet(v)) // off the main range: holds no rank
                    continue;
                int8_t& cell = marks[position[slot(v)]];
                if (cell == kNoMark)
                    cell = kBonusHit;
            }
        }
        std::sort(hits, hits + filled);
        r.hitCounts_[static_cast<std::size_t>(i)] = filled;
        if (!damaged && filled == K) {
            r.complete_[static_cast<std::size_t>(i)] = 1;
            r.ids_[static_cast<std::size_t>(i)] = CombinationRank(N, K, hits, loc);
        }
    }
    rankNumbers(D);
    if (Progress)
        Progress(0);
    return r;
}

const Set_Hit_Ranks* Hit_Rank_Tracking::List(int32_t Tag) const
{
    for (const Set_Hit_Ranks& s : Sets)
        if (s.Set_Index == Tag)
            return &s;
    return nullptr;
}

int32_t Hit_Rank_Tracking::Draw_Hit_ID(int32_t Tag, int32_t Draw) const
{
    const Set_Hit_Ranks* s = List(Tag);
    return s ? s->Matrix_ID(Draw) : 0;
}

Hit_Rank_Tracking Track_All_Sets(const TQOV_Lotto_DBase& Lotto, const std::function<void(int32_t)>& Progress)
{
    Hit_Rank_Tracking t;
    t.Sets.push_back(Track_Set_Hits(Lotto, 0, Progress));
    if (Tracks_Second_Set(Lotto))
        t.Sets.push_back(Track_Set_Hits(Lotto, 1, Progress));
    return t;
}

bool Add_Send_Entry(const Hit_Rank_Tracking& Tracking, const TQOV_Lotto_DBase& Lotto, int32_t Tag, int32_t Draw,
                    TQOV_User_DBase_Misc& Out, std::string& Location)
{
    const Set_Hit_Ranks* row = Tracking.List(Tag);
    if (!row || !row->Has_Matrix_ID(Draw))
        return false;

    const int32_t userSets = Lotto.User_Number_Sets.Length();
    for (int32_t s = 0; s < Out.Number_Sets.Length() && s < Lotto.Main_Number_Sets.Length(); ++s) {
        Out.Number_Sets[s].Separate_Draw = Lotto.Main_Number_Sets[s].Separate_Draw;
        Out.Number_Sets[s].Multiplier = Lotto.Main_Number_Sets[s].Multiplier;
    }
    const int32_t index = Out.Entries.Length();
    Out.Entries.SetLength(index + 1);
    std::vector<int32_t> lengths(static_cast<std::size_t>(userSets));
    for (int32_t s = 0; s < userSets; ++s)
        lengths[static_cast<std::size_t>(s)] = std::max(0, Lotto.User_Number_Sets[s].Total_Selections);
    Out.AllocEntry(index, userSets, lengths.data(), Location);
    TQOV_User_Database_Structure& entry = Out.Entries[index];

    // With one user set the offset is set 0's ID alone, even when a second
    // set was tracked: the entry has nowhere to hold that set's ranks.
    const int32_t id0 = Tracking.Draw_Hit_ID(0, Draw);
    // Past the exact range the entry has no offset (0), as the editor gives
    // its own entries; the hit ranks below still fill every tracked set.
    const Set_Hit_Ranks* list0 = Tracking.List(0);
    const Set_Hit_Ranks* list1 = Tracking.List(1);
    const bool exact = Out.OffsetsInRange() && list0 && list0->Exact_IDs && (!list1 || list1->Exact_IDs);
    if (!exact) {
        entry.Matrix_Offset = 0;
    } else if (userSets < 2) {
        entry.Matrix_Offset = id0;
    } else {
        const Lotto_Numbers_Framework& s1 =
            Out.Number_Sets.InRange(1) ? Out.Number_Sets[1] : Lotto.User_Number_Sets[1];
        // Set 1's IDs rank its hit ranks 1 .. its count of numbers.
        const uint64_t count1 =
            static_cast<uint64_t>(Binomial64(qov_numbers::NumbersOf(s1).Count(), s1.Total_Selections, Location));
        const uint64_t offset = (static_cast<uint64_t>(static_cast<int64_t>(id0)) - 1u) * count1 +
                                static_cast<uint64_t>(static_cast<int64_t>(Tracking.Draw_Hit_ID(1, Draw)));
        entry.Matrix_Offset = static_cast<int32_t>(static_cast<uint32_t>(offset));
    }

    std::vector<std::vector<int32_t>> decoded;
    Out.EntryFromMatrixOffset(index, decoded, Location);
    bool shifted = false;
    for (int32_t s = 0; s < userSets; ++s) {
        DynArray<uint8_t>& numbers = entry.Numbers[s];
        // The ranks themselves wherever the set was tracked: the offset only
        // decodes to them inside the exact range and for kinds 1 and 2.
        const Set_Hit_Ranks* list = Tracking.List(s);
        const std::span<const int32_t> ranks = list ? list->Hit_Ranks(Draw) : std::span<const int32_t>();
        if (list && list->Has_Matrix_ID(Draw) && static_cast<int32_t>(ranks.size()) == numbers.Length()) {
            // Rank r is written as the set's r-th number, so a game that does
            // not start at 1 gets an entry its card can show.
            shifted = shifted || list->Lowest != 1;
            for (int32_t k = 0; k < numbers.Length(); ++k)
                numbers[k] = static_cast<uint8_t>(ranks[static_cast<std::size_t>(k)] + list->Lowest - 1);
            continue;
        }
        const std::vector<int32_t>* values =
            static_cast<std::size_t>(s) < decoded.size() ? &decoded[static_cast<std::size_t>(s)] : nullptr;
        for (int32_t k = 0; k < numbers.Length(); ++k)
            numbers[k] = values && static_cast<std::size_t>(k) < values->size()
                             ? static_cast<uint8_t>((*values)[static_cast<std::size_t>(k)])
                             : 0;
    }
    // The rank index is not the offset of numbers so moved: the entry gets its
    // own (none in a game numbered from 0).
    if (shifted)
        entry.Matrix_Offset = Out.EntryMatrixOffset(index, Location);
    entry.Label = "Ambrit: Quarvel";
    return true;
}

std::vector<int32_t> Fill_Send_Entries(const Hit_Rank_Tracking& Tracking, const TQOV_Lotto_DBase& Lotto,
                                       int32_t Tag, const std::vector<int32_t>& Draws, TQOV_User_DBase_Misc& Out,
                                       std::string& Location)
{
    Out.Entries.Clear();
    std::vector<int32_t> indices;
    for (int32_t d : Draws)
        if (Add_Send_Entry(Tracking, Lotto, Tag, d, Out, Location))
            indices.push_back(static_cast<int32_t>(indices.size()));
    return indices;
}

} // namespace qov_hit_rank
