// Widths for list columns that hold numbers, so no value is cut short: the
// entry list and the summary lists of the editor frames share them.
#pragma once

class QFontMetrics;
class QHeaderView;

namespace qov_userdb {

// Room a list cell leaves around its text.
inline constexpr int Number_Cell_Margin = 12;

// Keeps a "Seq." column wide enough for the highest row number.
class Sequence_Column_Fit {
public:
    explicit Sequence_Column_Fit(int Minimum = 50) : minimum_(Minimum) {}

    // The column was given another width: the next Fit sets it again.
    void Reset() { fitted_ = 0; }
    // Column 0 under Header, its cells written in Cells, for Rows rows;
    // changes nothing while the number of digits stays, as rows come one by one.
    void Fit(QHeaderView* Header, const QFontMetrics& Cells, int Rows);

private:
    int minimum_;
    int digitWidth_ = 0; // of the widest digit in the view's font
    int fitted_ = 0;     // digits the column is wide enough for
};

} // namespace qov_userdb
