// The winning-division view's data: for three bands of the frequency ranking,
// how many numbers of each draw fell inside the band, filed by division.
#pragma once

#include "modules/charts/hit_rank.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qov_hit_rank {

// One division row of a band's tab.
struct Winning_Division_Hits_Framework {
    std::string Name;                  // the row text (Latin-1, like the set titles)
    std::vector<int32_t> Draw_Indices; // 0-based draws, in filing order
    int32_t Main_Hits = 0;
    int32_t Bonus_Hits = 0;
    int32_t Count = 0;
};

// One tab: its band of ranks per set (index 0 set 0, 1 set 1) and its rows.
struct Division_Range {
    std::array<int32_t, 2> Range_From{};
    std::array<int32_t, 2> Range_To{};
    std::vector<Winning_Division_Hits_Framework> Rows;
};

inline constexpr int32_t kTopRange = 1;
inline constexpr int32_t kMiddleRange = 2;
inline constexpr int32_t kBottomRange = 3;

// The band of range 1, 2 or 3 for a set of N numbers (N ranks): Top 1 .. ceil(N/2),
// Middle ceil(N/4) - 1 .. ceil(N/2) + ceil(N/4), Bottom ceil(N/2) + 1 .. N.
// The bands overlap, and the middle one may name ranks no number holds.
void Division_Range_Bounds(int32_t Range, int32_t N, int32_t& From, int32_t& To);

class Division_Ranges {
public:
    // Ranges 1, 2, 3 (Top, Middle, Bottom) in tab order.
    std::array<Division_Range, 3> Ranges;

    // The rows of every range, all totals 0: K0 down to 0 hits of set 0, each
    // paired with K1 down to 0 hits of set 1 when the game has two main sets.
    void Build_Division_Rows(const TQOV_Lotto_DBase& Lotto);

    // Files every draw row of list 0 once per range (the extra row is not a
    // draw). With a list for set 1 the bonus hits come from it; otherwise
    // they are the same-pool numbers marked on list 0. Filing again starts
    // from empty totals.
    void File_Division_Hits(const Hit_Rank_Tracking& Tracking);

    // Range 1 .. 3, or null.
    const Division_Range* Range(int32_t Range) const;
    // The row of Range holding Draw, or -1 (also for Draw -1).
    int32_t Division_Of_Draw(int32_t Range, int32_t Draw) const;
    // "(01 - 25)": the band of set SetTab (0 or 1) in Range.
    std::string Band_Text(int32_t Range, int32_t SetTab) const;

private:
    // Per range, the row of each filed draw.
    std::array<std::vector<int32_t>, 3> rowOfDraw_;
};

} // namespace qov_hit_rank
