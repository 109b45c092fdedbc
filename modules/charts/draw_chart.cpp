/*
 * A widget plots draws, the draw selected in the draw list, dropped entries and block borders as
 * points on a plane of matrix offsets. qov_offsets splits each offset into a column X, up to
 * 1,000,000, and a row Y. Each kind of point lives in its own Series, indexed by row and then
 * column, so painting and hit testing search only the rows and columns in view. Plot_Draws sets
 * the lotto and the full ranges and precedes the other plot calls, which read lotto_.
 * Create_Chart_Database precedes Plot_Borders and the drop calls, which need chartDb_. Every
 * change marks the cached plane image stale, and paintEvent redraws it only then.
 */
#include "modules/charts/draw_chart.h"

#include "framework/combinatorics.h"
#include "framework/set_numbers.h"
#include "modules/shared/matrix_offsets/matrix_offsets.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"

#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Pointer half-sizes (a point covers 2h + 1 pixels), fill and outline colours.
struct Pointer_Style {
    // kStyles is indexed by the series index, so each entry's position must be the index of the
    // series it styles.
    int HalfWidth;
    int HalfHeight;
    bool Circle;
    QColor Fill;
    QColor Outline;
};

const Pointer_Style kStyles[4] = {
    {1, 10, false, QColor(255, 255, 0), QColor(255, 128, 64)}, // borders
    {6, 6, true, QColor(0, 255, 0), QColor(0, 96, 0)},         // selected draw
    {5, 5, true, QColor(0, 255, 255), QColor(0, 96, 128)},     // dropped entries
    {3, 3, true, QColor(255, 0, 0), QColor(128, 0, 0)},        // draws
};

// A pan may not carry the range this far past the plane's edges.
constexpr double kScrollRightLimit = 1000000.9;
// A pan that goes past these limits snaps back to the plane's edge, 0 or kPlaneRight.
constexpr double kScrollLeftLimit = -0.9;
constexpr double kPlaneRight = 1000000.0;
// The narrowest visible X width is one column, unless the full plane is narrower.
constexpr double kMinimumWidth = 1.0;
// A left-button drag shorter than 16 pixels either way neither zooms nor resets.
constexpr int kMouseZoomPixels = 16;

QString numberText(int64_t v)
{
    return qov_text::Grouped_Number(v);
}

QImage pointerImage(const Pointer_Style& s)
{
    // The border style, with half-sizes 1 and 10, gives a 3 x 21 image.
    QImage img(2 * s.HalfWidth + 1, 2 * s.HalfHeight + 1, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Only circles are antialiased, so the border bar stays crisp.
    p.setRenderHint(QPainter::Antialiasing, s.Circle);
    p.setPen(QPen(s.Outline, 1));
    p.setBrush(s.Fill);
    if (s.Circle)
        p.drawEllipse(QRectF(0.5, 0.5, img.width() - 1, img.height() - 1));
    else
        p.drawRect(QRect(0, 0, img.width() - 1, img.height() - 1));
    return img;
}

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double niceStep(double range, int count)
{
    // A range of 45.4 over 5 ticks gives raw 9.08 and f 9.08, so the step is 10. A range of
    // 1,000,000.4 over 4 ticks gives raw 250,000.1 and f 2.5, so the step is 5 x 100,000 =
    // 500,000.
    if (range <= 0 || count < 1)
        return 1.0;
    const double raw = range / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
}

} // namespace

void TMainFrame_Calvory_Graphs::Series::Clear()
{
    // Row_Start holds one entry per row plus a closing end marker, so an empty series keeps the
    // single 0.
    Points.clear();
    Order.clear();
    Row_Y.clear();
    Row_Start.assign(1, 0);
}

void TMainFrame_Calvory_Graphs::Series::Rebuild_Index()
{
    // Order lists point indexes sorted by Y, then X, then index, so equal points keep a fixed
    // order.
    Order.resize(Points.size());
    for (std::size_t i = 0; i < Order.size(); ++i)
        Order[i] = static_cast<int32_t>(i);
    std::sort(Order.begin(), Order.end(), [this](int32_t a, int32_t b) {
        const Chart_Point& pa = Points[static_cast<std::size_t>(a)];
        const Chart_Point& pb = Points[static_cast<std::size_t>(b)];
        if (pa.Y != pb.Y)
            return pa.Y < pb.Y;
        if (pa.X != pb.X)
            return pa.X < pb.X;
        return a < b;
    });
    Row_Y.clear();
    Row_Start.clear();
    // Row_Y gets each distinct Y once, and Row_Start records where that row begins in Order. The
    // final push makes Row_Start[r + 1] the end of row r. For example, Y values 3, 1, 3 give Row_Y
    // {1, 3} and Row_Start {0, 1, 3}.
    for (std::size_t i = 0; i < Order.size(); ++i) {
        const int32_t y = Points[static_cast<std::size_t>(Order[i])].Y;
        if (Row_Y.empty() || Row_Y.back() != y) {
            Row_Y.push_back(y);
            Row_Start.push_back(static_cast<int32_t>(i));
        }
    }
    Row_Start.push_back(static_cast<int32_t>(Order.size()));
}

TMainFrame_Calvory_Graphs::TMainFrame_Calvory_Graphs(QWidget* parent) : QWidget(parent)
{
    // Each series starts with the single end marker that an empty series needs for the row
    // searches.
    for (Series& s : series_)
        s.Clear();
    setMouseTracking(true);
    // Opaque painting is possible because paintEvent covers the whole widget with the cached
    // plane.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
}

TMainFrame_Calvory_Graphs::~TMainFrame_Calvory_Graphs()
{
    // Hides any tooltip still showing for this widget.
    Clear_Hint();
}

const std::vector<TMainFrame_Calvory_Graphs::Chart_Point>&
TMainFrame_Calvory_Graphs::Points(Series_Index Series) const
{
    return series_[Series].Points;
}

void TMainFrame_Calvory_Graphs::Plot_Draws(const TQOV_Lotto_Misc* Lotto, bool AddPoints)
{
    // Only the pointer is kept, so the lotto must stay alive until a later call replaces it.
    lotto_ = Lotto;
    series_[Draw_Series].Clear();
    // The dropped series is kept; only the draws, the selection and the borders are reset.
    series_[Selected_Series].Clear();
    series_[Border_Series].Clear();
    hoveredDraw_ = -1;
    if (!lotto_) {
        changed();
        return;
    }
    // Offsets that wrapped lie nowhere on the plane: no points at all.
    if (AddPoints && offsetsInRange()) {
        Series& s = series_[Draw_Series];
        const int32_t draws = lotto_->Draws.Length();
        s.Points.resize(static_cast<std::size_t>(draws));
        for (int32_t i = 0; i < draws; ++i) {
            // A point's Item is the draw index and its Label the 1-based draw number.
            const int32_t m = lotto_->Draws[i].Matrix_Offset;
            s.Points[static_cast<std::size_t>(i)] = {static_cast<double>(qov_offsets::PlaneX(m)),
                                                     qov_offsets::PlaneY(m), i, static_cast<int64_t>(i) + 1};
        }
        s.Rebuild_Index();
    }
    const int32_t kind = qov_offsets::ExactGameKind(*lotto_);
    // For kinds 1 and 2, the rows span the game's combinations, with the last row at
    // GameCombinations divided by the row width. Kind 1 adds a 0.2 margin on both axes, kind 2
    // only on Y.
    if (kind == 1 || kind == 2) {
        chartYMax_ = static_cast<int32_t>(qov_offsets::GameCombinations(*lotto_) / qov_offsets::kPlaneRowWidth);
        fullYMin_ = -0.2;
        fullYMax_ = chartYMax_ + 0.2;
        fullXMin_ = kind == 1 ? -0.2 : 0.0;
        fullXMax_ = kind == 1 ? kPlaneRight + 0.2 : kPlaneRight;
    } else {
        // The stored offsets say nothing about the game: show them where
        // they are, on the whole width, the vertical axis fitted to them.
        const Series& s = series_[Draw_Series];
        // The rows are fitted to the draws but always include row 0. Draws on rows 5..9 give a Y
        // range of -0.2 to 9.2.
        const int32_t low = s.Row_Y.empty() ? 0 : std::min(0, s.Row_Y.front());
        const int32_t high = s.Row_Y.empty() ? 0 : std::max(0, s.Row_Y.back());
        fullYMin_ = low - 0.2;
        fullYMax_ = high + 0.2;
        fullXMin_ = 0.0;
        fullXMax_ = kPlaneRight;
    }
    xMin_ = fullXMin_;
    xMax_ = fullXMax_;
    // Any zoom is dropped along with the old data.
    resetYRange();
    changed();
}

bool TMainFrame_Calvory_Graphs::offsetsInRange() const
{
    return lotto_ && GameOffsetsInRange(*lotto_);
}

void TMainFrame_Calvory_Graphs::Show_Selected_Draw(int32_t DrawIndex)
{
    Series& s = series_[Selected_Series];
    s.Clear();
    // An out-of-range index, -1 included, leaves the series empty and so clears the mark.
    if (lotto_ && lotto_->Draws.InRange(DrawIndex) && offsetsInRange()) {
        const int32_t m = lotto_->Draws[DrawIndex].Matrix_Offset;
        s.Points.push_back({static_cast<double>(qov_offsets::PlaneX(m)), qov_offsets::PlaneY(m), DrawIndex,
                            static_cast<int64_t>(DrawIndex) + 1});
    }
    s.Rebuild_Index();
    changed();
}

bool TMainFrame_Calvory_Graphs::Create_Chart_Database()
{
    if (!lotto_)
        return false;
    std::string loc;
    // Replaces any earlier chart database along with its entries. Success means the new database
    // has at least one number set.
    chartDb_ = std::make_unique<TQOV_User_Lotto_DBase>(lotto_->File_Name.Str(), loc);
    adoptMainSetFlags();
    return chartDb_->Number_Sets.Length() > 0;
}

void TMainFrame_Calvory_Graphs::adoptMainSetFlags()
{
    if (!chartDb_ || !lotto_)
        return;
    // Copies flags only for as many sets as both databases have.
    for (int32_t i = 0; i < chartDb_->Number_Sets.Length() && i < lotto_->Main_Number_Sets.Length(); ++i) {
        chartDb_->Number_Sets[i].Separate_Draw = lotto_->Main_Number_Sets[i].Separate_Draw;
        chartDb_->Number_Sets[i].Multiplier = lotto_->Main_Number_Sets[i].Multiplier;
    }
}

// For kind 1 with K = 6 and v = 10, returns the rank of the combination 10..15 among all 6-number
// combinations up to Highest_Value. Returns -1 without a chart database, for other kinds, or when
// K is 0 or too large.
int32_t TMainFrame_Calvory_Graphs::Border_Offset(int32_t v) const
{
    if (!chartDb_ || chartDb_->Number_Sets.Length() < 1)
        return -1;
    const int32_t kind = chartDb_->GameKind();
    if (kind != 1 && kind != 2)
        return -1;
    std::string loc;
    const Lotto_Numbers_Framework& s0 = chartDb_->Number_Sets[0];
    const int32_t K = s0.Total_Selections;
    if (K < 1 || K > kCombinationMaxHighest)
        return -1;
    // Ranked from plain integers: the last border's combination ends one past
    // the set, which a stored byte could not hold for the largest sets.
    std::vector<int32_t> numbers(static_cast<std::size_t>(K));
    for (int32_t k = 0; k < K; ++k)
        numbers[static_cast<std::size_t>(k)] = v + k;
    const int32_t rank = CombinationRank(s0.Highest_Value, K, numbers.data(), loc);
    // For kind 2, rank 3 with count1 = 20 gives (3 - 1) x 20 + 1 = 41.
    if (kind == 1)
        return rank;
    // Set 1 at its first combination 1 .. K1, whose rank is 1.
    const uint32_t count1 = static_cast<uint32_t>(chartDb_->CombinationCount(1, loc));
    return static_cast<int32_t>((static_cast<uint32_t>(rank) - 1u) * count1 + 1u);
}

void TMainFrame_Calvory_Graphs::Plot_Borders()
{
    Series& s = series_[Border_Series];
    s.Clear();
    if (lotto_ && chartDb_ && lotto_->Main_Number_Sets.InRange(0)) {
        const int32_t kind = qov_offsets::ExactGameKind(*lotto_);
        // Offsets count the numbers from 1, so a block led by 0 has none.
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(lotto_->Main_Number_Sets[0]);
        // A lowest number below 1 is raised to 1.
        const int32_t L0 = std::max(1, numbers.Lowest);
        const int32_t N0 = numbers.Highest;
        const int32_t K0 = qov_numbers::SelectionsOf(lotto_->Main_Number_Sets[0]);
        // Needs at least one block. With N0 = 45, K0 = 6 and L0 = 1, v runs from 2 to 41, giving
        // 40 border points; the last ranks 41..46, one past the set.
        if ((kind == 1 || kind == 2) && N0 - K0 + 1 >= L0) {
            // Blocks led by numbers below the game's first are never drawn.
            for (int32_t v = L0 + 1; v <= N0 - K0 + 2; ++v) {
                const int32_t a = Border_Offset(v);
                if (a == -1)
                    continue;
                // Placed half a column left of the first combination led by v, so it sits between
                // two blocks. Item holds v and Label the offset minus 1.
                s.Points.push_back({qov_offsets::PlaneX(a) - 0.5, qov_offsets::PlaneY(a), v,
                                    static_cast<int64_t>(a) - 1});
            }
        }
    }
    s.Rebuild_Index();
    changed();
}

int32_t TMainFrame_Calvory_Graphs::Append_Dropped_Entries(const TQOV_User_DBase& Source, const int32_t* Indices,
                                                          int32_t Count)
{
    // Returns how many entries were appended. Indexes outside Source's entries are skipped, so a
    // drop of only such indexes adds nothing.
    if (!chartDb_ || !Indices || Count <= 0)
        return 0;
    adoptMainSetFlags();
    std::vector<int32_t> valid;
    valid.reserve(static_cast<std::size_t>(Count));
    for (int32_t i = 0; i < Count; ++i)
        if (Source.Entries.InRange(Indices[i]))
            valid.push_back(Indices[i]);
    if (valid.empty())
        return 0;

    // Entries are shaped like the draw database's user sets.
    const DynArray<Lotto_Numbers_Framework>& shapes = lotto_ ? lotto_->User_Number_Sets : chartDb_->Number_Sets;
    // The selection count of each set, which AllocEntry uses to size each new entry.
    std::vector<int32_t> lengths(static_cast<std::size_t>(shapes.Length()));
    for (int32_t j = 0; j < shapes.Length(); ++j)
        lengths[static_cast<std::size_t>(j)] = qov_numbers::SelectionsOf(shapes[j]);

    std::string loc;
    const int32_t base = chartDb_->Entries.Length();
    // Sized once: a drop may bring a million entries.
    chartDb_->Entries.SetLength(base + static_cast<int32_t>(valid.size()));
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const int32_t index = base + static_cast<int32_t>(i);
        chartDb_->AllocEntry(index, shapes.Length(), lengths.data(), loc);
        TQOV_User_Database_Structure& entry = chartDb_->Entries[index];
        const TQOV_User_Database_Structure& from = Source.Entries[valid[i]];
        // Numbers missing from the source's sets or positions are written as 0.
        for (int32_t j = 0; j < chartDb_->Number_Sets.Length() && j < entry.Numbers.Length(); ++j) {
            DynArray<uint8_t>& to = entry.Numbers[j];
            const int32_t positions = std::min(qov_numbers::SelectionsOf(chartDb_->Number_Sets[j]), to.Length());
            for (int32_t k = 0; k < positions; ++k)
                to[k] = from.Numbers.InRange(j) && from.Numbers[j].InRange(k) ? from.Numbers[j][k] : 0;
        }
        entry.Label = from.Label.View();
        // A sender's offset past the exact range may have wrapped: none then.
        entry.Matrix_Offset = !offsetsInRange()        ? 0
                              : from.Matrix_Offset != 0 ? from.Matrix_Offset
                                                        : chartDb_->EntryMatrixOffset(index, loc);
    }
    return static_cast<int32_t>(valid.size());
}

void TMainFrame_Calvory_Graphs::Plot_Dropped_Entries()
{
    Series& s = series_[Dropped_Series];
    s.Clear();
    hoveredEntry_ = -1;
    // Points are built from every entry in the chart database, not only the latest drop, so each
    // call replots them all.
    if (chartDb_ && offsetsInRange()) {
        const int32_t entries = chartDb_->Entries.Length();
        s.Points.resize(static_cast<std::size_t>(entries));
        for (int32_t i = 0; i < entries; ++i) {
            const int32_t m = chartDb_->Entries[i].Matrix_Offset;
            s.Points[static_cast<std::size_t>(i)] = {static_cast<double>(qov_offsets::PlaneX(m)),
                                                     qov_offsets::PlaneY(m), i, static_cast<int64_t>(i) + 1};
        }
    }
    s.Rebuild_Index();
    changed();
}

void TMainFrame_Calvory_Graphs::Clear_Dropped_Entries()
{
    // Empties the database entries as well as the points, so later drops start again at index 0.
    if (chartDb_)
        chartDb_->Entries.Clear();
    series_[Dropped_Series].Clear();
    hoveredEntry_ = -1;
    changed();
}

void TMainFrame_Calvory_Graphs::setXRange(double lo, double hi)
{
    const double fullWidth = fullXMax_ - fullXMin_;
    // The width is kept between one column (or the full width if smaller) and the full width,
    // around the requested centre, then slid back inside the plane. With a full plane of
    // 0..1,000,000, a request for 900,000..1,200,000 keeps width 300,000 and is pulled back to
    // 700,000..1,000,000.
    double width = std::clamp(hi - lo, std::min(kMinimumWidth, fullWidth), fullWidth);
    const double centre = (lo + hi) / 2;
    lo = centre - width / 2;
    hi = centre + width / 2;
    if (lo < fullXMin_) {
        lo = fullXMin_;
        hi = lo + width;
    }
    if (hi > fullXMax_) {
        hi = fullXMax_;
        lo = hi - width;
    }
    xMin_ = lo;
    xMax_ = hi;
}

void TMainFrame_Calvory_Graphs::resetYRange()
{
    yMin_ = fullYMin_;
    yMax_ = fullYMax_;
}

void TMainFrame_Calvory_Graphs::Zoom_Percent(double Percent)
{
    // Zero or a negative percent does nothing.
    if (Percent <= 0)
        return;
    const double centre = (xMin_ + xMax_) / 2;
    // A percent above 100 narrows the view: width 1,000,000 at 125 percent becomes 800,000.
    const double width = (xMax_ - xMin_) * 100.0 / Percent;
    setXRange(centre - width / 2, centre + width / 2);
    // Every zoom shows all rows again; only X is zoomed.
    resetYRange();
    changed();
}

void TMainFrame_Calvory_Graphs::Zoom_To(double Min, double Max)
{
    if (Max <= Min)
        return;
    setXRange(Min, Max);
    resetYRange();
    changed();
}

void TMainFrame_Calvory_Graphs::Reset_Zoom()
{
    xMin_ = fullXMin_;
    xMax_ = fullXMax_;
    resetYRange();
    changed();
}

void TMainFrame_Calvory_Graphs::Scroll_Horizontally(double Delta)
{
    const double width = xMax_ - xMin_;
    double lo = xMin_ + Delta;
    double hi = xMax_ + Delta;
    // A view at 999,900..1,000,000 panned right by 1 reaches 1,000,001, past the limit, so it
    // snaps back to 999,900..1,000,000. A pan of 0.5 reaches 1,000,000.5, which is kept.
    if (Delta > 0 && hi >= kScrollRightLimit) {
        hi = kPlaneRight;
        lo = hi - width;
    } else if (Delta < 0 && lo <= kScrollLeftLimit) {
        lo = 0.0;
        hi = width;
    }
    xMin_ = lo;
    xMax_ = hi;
    changed();
}

void TMainFrame_Calvory_Graphs::Set_Show_Labels(bool On)
{
    showLabels_ = On;
    changed();
}

void TMainFrame_Calvory_Graphs::Set_Show_Hints(bool On)
{
    showHints_ = On;
    // Hints are not painted, so no repaint is needed. Turning them on waits for the next mouse
    // move.
    if (!On)
        Clear_Hint();
}

void TMainFrame_Calvory_Graphs::Set_Show_Borders(bool On)
{
    showBorders_ = On;
    changed();
}

void TMainFrame_Calvory_Graphs::Set_Show_Border_Captions(bool On)
{
    showBorderCaptions_ = On;
    changed();
}

void TMainFrame_Calvory_Graphs::Clear_Hint()
{
    if (!hint_.isEmpty())
        QToolTip::hideText();
    hint_.clear();
}

void TMainFrame_Calvory_Graphs::changed()
{
    // The cached plane is rebuilt on the next paint.
    planeValid_ = false;
    update();
}

QRectF TMainFrame_Calvory_Graphs::plotRect() const
{
    const QFontMetrics fm(font());
    // The left margin fits the longest row label, taken from the larger absolute Y bound, plus 14
    // pixels. The right margin is half the grouped text of 1000000 plus 4, so the last X label is
    // not cut.
    const int left = fm.horizontalAdvance(numberText(static_cast<int64_t>(std::floor(std::max(
                         std::abs(yMin_), std::abs(yMax_)))))) + 14;
    const int right = fm.horizontalAdvance(numberText(1000000)) / 2 + 4;
    const int top = 12;
    const int bottom = fm.height() + 10;
    // At least 1 pixel each way, so the scaling in the conversions below never divides by zero.
    return QRectF(left, top, std::max(1, width() - left - right), std::max(1, height() - top - bottom));
}

QPointF TMainFrame_Calvory_Graphs::Widget_Position(double X, double Y) const
{
    const QRectF r = plotRect();
    // Y grows upward: yMax_ maps to the top of the plot area.
    return QPointF(r.left() + (X - xMin_) * r.width() / (xMax_ - xMin_),
                   r.top() + (yMax_ - Y) * r.height() / (yMax_ - yMin_));
}

double TMainFrame_Calvory_Graphs::widgetToX(double px) const
{
    const QRectF r = plotRect();
    return xMin_ + (px - r.left()) * (xMax_ - xMin_) / r.width();
}

double TMainFrame_Calvory_Graphs::widgetToY(double py) const
{
    const QRectF r = plotRect();
    return yMax_ - (py - r.top()) * (yMax_ - yMin_) / r.height();
}

int32_t TMainFrame_Calvory_Graphs::pointAt(Series_Index si, QPoint position) const
{
    const Series& s = series_[si];
    if (s.Points.empty())
        return -1;
    const Pointer_Style& style = kStyles[si];
    const QRectF r = plotRect();
    const double xPerPixel = (xMax_ - xMin_) / r.width();
    const double yPerPixel = (yMax_ - yMin_) / r.height();
    // The pointer covers its half-size around the point, as it is painted.
    const double hx = style.HalfWidth + 0.5;
    const double hy = style.HalfHeight + 0.5;
    // Adding 0.5 uses the centre of the pixel under the mouse.
    const double cx = widgetToX(position.x() + 0.5);
    const double cy = widgetToY(position.y() + 0.5);
    const double xLo = cx - hx * xPerPixel, xHi = cx + hx * xPerPixel;
    const double yLo = cy - hy * yPerPixel, yHi = cy + hy * yPerPixel;

    int32_t best = -1;
    double bestDistance = 0;
    // A binary search finds the first row not below yLo. Within each row, a second binary search
    // finds the first X at or past xLo.
    auto row = std::lower_bound(s.Row_Y.begin(), s.Row_Y.end(), static_cast<int32_t>(std::ceil(yLo)));
    for (; row != s.Row_Y.end() && *row <= yHi; ++row) {
        const std::size_t r0 = static_cast<std::size_t>(row - s.Row_Y.begin());
        const auto begin = s.Order.begin() + s.Row_Start[r0];
        const auto end = s.Order.begin() + s.Row_Start[r0 + 1];
        auto it = std::lower_bound(begin, end, xLo, [&s](int32_t i, double x) {
            return s.Points[static_cast<std::size_t>(i)].X < x;
        });
        for (; it != end; ++it) {
            const Chart_Point& p = s.Points[static_cast<std::size_t>(*it)];
            if (p.X > xHi)
                break;
            const double dx = (p.X - cx) / xPerPixel;
            const double dy = (p.Y - cy) / yPerPixel;
            const double d = dx * dx + dy * dy;
            // The nearest point in pixels wins, and ties go to the lower point index.
            if (best < 0 || d < bestDistance || (d == bestDistance && *it < best)) {
                best = *it;
                bestDistance = d;
            }
        }
    }
    return best;
}

int32_t TMainFrame_Calvory_Graphs::Draw_At(QPoint Position) const
{
    const int32_t i = pointAt(Draw_Series, Position);
    // Returns the point's Item, the draw index, not its position in the series.
    return i < 0 ? -1 : series_[Draw_Series].Points[static_cast<std::size_t>(i)].Item;
}

int32_t TMainFrame_Calvory_Graphs::Entry_At(QPoint Position) const
{
    const int32_t i = pointAt(Dropped_Series, Position);
    return i < 0 ? -1 : series_[Dropped_Series].Points[static_cast<std::size_t>(i)].Item;
}

QString TMainFrame_Calvory_Graphs::drawHint(int32_t draw) const
{
    if (!lotto_ || !lotto_->Draws.InRange(draw))
        return QString();
    const TQOV_Database_Structure& d = lotto_->Draws[draw];
    // Draw index 0 gives "Draw: 1", then the date, one line per main set and the matrix offset.
    QString text = QStringLiteral("Draw: ") + numberText(static_cast<int64_t>(draw) + 1) +
                   QStringLiteral("\nDate: ") + qov_text::FromShort(d.Date);
    for (int32_t s = 0; s < lotto_->Main_Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = lotto_->Main_Number_Sets[s];
        // A draw lacking numbers for a set shows an empty list after that set's title.
        const std::string numbers =
            d.Numbers.InRange(s) ? qov_numbers::NumbersTextOf(set, d.Numbers[s]) : std::string();
        text += QLatin1Char('\n') + qov_text::FromShort(set.Title) + QStringLiteral(": ") +
                qov_text::FromLatin1(numbers);
    }
    return text + QStringLiteral("\nMatrix Offset: ") + numberText(d.Matrix_Offset);
}

QString TMainFrame_Calvory_Graphs::entryHint(int32_t entry) const
{
    // After a new chart database the old points find no entry: no hint.
    if (!chartDb_ || !chartDb_->Entries.InRange(entry))
        return QString();
    try {
        const TQOV_User_Database_Structure& e = chartDb_->Entries[entry];
        std::string loc;
        QString text = QStringLiteral("Seq: ") + numberText(static_cast<int64_t>(entry) + 1);
        for (int32_t j = 0; j < chartDb_->Number_Sets.Length(); ++j) {
            std::string numbers;
            chartDb_->EntryNumbersText(entry, j, loc, numbers);
            text += QLatin1Char('\n') + qov_text::FromShort(chartDb_->Number_Sets[j].Title) + QStringLiteral(": ") +
                    qov_text::FromLatin1(numbers);
        }
        text += QStringLiteral("\nMatrix Offset: ") + numberText(e.Matrix_Offset);
        if (e.Label.Length() > 0)
            text += QStringLiteral("\nFile: ") + qov_text::FromShort(e.Label);
        return text;
    } catch (const std::exception&) {
        return QString();
    }
}

void TMainFrame_Calvory_Graphs::hover(QPoint position, QPoint global)
{
    // Draws lie over the dropped entries, so they answer first.
    const int32_t draw = Draw_At(position);
    const int32_t entry = draw < 0 ? Entry_At(position) : -1;
    // moved is computed against the previous hover, before the stored values are updated.
    const bool moved = draw != hoveredDraw_ || entry != hoveredEntry_;
    if (draw != hoveredDraw_)
        emit drawHovered(hoveredDraw_ = draw);
    if (entry != hoveredEntry_)
        emit entryHovered(hoveredEntry_ = entry);
    if (!showHints_)
        return;
    // While the pointer stays on the same item and a hint is showing, the tooltip is not shown
    // again. With nothing under the pointer, the hint is cleared.
    if (!moved && !hint_.isEmpty())
        return;
    const QString text = draw >= 0 ? drawHint(draw) : entry >= 0 ? entryHint(entry) : QString();
    if (text.isEmpty()) {
        Clear_Hint();
        return;
    }
    hint_ = text;
    QToolTip::showText(global, hint_, this);
}

void TMainFrame_Calvory_Graphs::resizeEvent(QResizeEvent* event)
{
    // A new size needs a new plane image even when the data has not changed.
    planeValid_ = false;
    QWidget::resizeEvent(event);
}

void TMainFrame_Calvory_Graphs::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A Ctrl+left click only reports a draw and starts no drag.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        if (lotto_ && lotto_->Draws.Length() > 0) {
            const int32_t draw = Draw_At(pos);
            if (draw >= 0)
                emit drawCtrlClicked(draw);
        }
        return;
    }
    // Left starts a zoom box and right a pan; other buttons only move the start point.
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::Zoom;
    else if (event->button() == Qt::RightButton)
        drag_ = Drag::Pan;
    dragStart_ = dragNow_ = pos;
}

void TMainFrame_Calvory_Graphs::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (drag_ == Drag::Pan) {
        const double xPerPixel = (xMax_ - xMin_) / plotRect().width();
        // The range moves opposite to the mouse: dragging right by 10 pixels at 100 units per
        // pixel moves the view 1,000 units left.
        Scroll_Horizontally(-(pos.x() - dragNow_.x()) * xPerPixel);
        dragNow_ = pos;
        return;
    }
    if (drag_ == Drag::Zoom) {
        dragNow_ = pos;
        update();
        return;
    }
    // Without a drag, mouse moves drive the hover and the tooltip.
    hover(pos, event->globalPosition().toPoint());
}

void TMainFrame_Calvory_Graphs::mouseReleaseEvent(QMouseEvent* event)
{
    const Drag was = drag_;
    drag_ = Drag::None;
    if (was != Drag::Zoom)
        return;
    const int dx = event->position().toPoint().x() - dragStart_.x();
    // A drag from x 100 to x 140 zooms to the columns under those two pixels. A drag from 140 to
    // 100 resets the zoom. A drag of 10 pixels either way just repaints, which removes the box.
    if (dx >= kMouseZoomPixels)
        Zoom_To(widgetToX(dragStart_.x()), widgetToX(event->position().x()));
    else if (dx <= -kMouseZoomPixels)
        Reset_Zoom(); // dragging backwards undoes the zoom
    else
        update();
}

void TMainFrame_Calvory_Graphs::leaveEvent(QEvent* event)
{
    // Leaving clears both hovers, reporting -1 only for the one that was set.
    if (hoveredDraw_ >= 0)
        emit drawHovered(hoveredDraw_ = -1);
    if (hoveredEntry_ >= 0)
        emit entryHovered(hoveredEntry_ = -1);
    Clear_Hint();
    QWidget::leaveEvent(event);
}

void TMainFrame_Calvory_Graphs::paintSeries(QPainter& p, Series_Index si, bool labels)
{
    const Series& s = series_[si];
    if (s.Points.empty())
        return;
    const Pointer_Style& style = kStyles[si];
    const QImage sprite = pointerImage(style);
    const QRectF r = plotRect();
    const double sx = r.width() / (xMax_ - xMin_);
    const double sy = r.height() / (yMax_ - yMin_);
    // Points just outside the axes still show their part inside.
    const double xLo = xMin_ - (style.HalfWidth + 1) / sx, xHi = xMax_ + (style.HalfWidth + 1) / sx;
    const double yLo = yMin_ - (style.HalfHeight + 1) / sy, yHi = yMax_ + (style.HalfHeight + 1) / sy;
    const QFontMetrics fm(font());

    auto row = std::lower_bound(s.Row_Y.begin(), s.Row_Y.end(), static_cast<int32_t>(std::ceil(yLo)));
    for (; row != s.Row_Y.end() && *row <= yHi; ++row) {
        const std::size_t r0 = static_cast<std::size_t>(row - s.Row_Y.begin());
        const auto begin = s.Order.begin() + s.Row_Start[r0];
        const auto end = s.Order.begin() + s.Row_Start[r0 + 1];
        auto it = std::lower_bound(begin, end, xLo, [&s](int32_t i, double x) {
            return s.Points[static_cast<std::size_t>(i)].X < x;
        });
        // Each row gets one screen Y, rounded.
        const int iy = static_cast<int>(std::lround(r.top() + (yMax_ - *row) * sy));
        int lastX = std::numeric_limits<int>::min();
        int lastLabelRight = std::numeric_limits<int>::min();
        for (; it != end; ++it) {
            const Chart_Point& pt = s.Points[static_cast<std::size_t>(*it)];
            if (pt.X > xHi)
                break;
            const int ix = static_cast<int>(std::lround(r.left() + (pt.X - xMin_) * sx));
            // A row of a million combinations spans a few hundred pixels:
            // one stamp per pixel column is all that can be seen.
            if (ix != lastX) {
                p.drawImage(ix - style.HalfWidth, iy - style.HalfHeight, sprite);
                lastX = ix;
            }
            if (labels) {
                // A label is drawn only if it starts past the previous label's right end plus 2
                // pixels in the same row.
                const QString text = numberText(pt.Label);
                const int w = fm.horizontalAdvance(text);
                const int left = ix - w / 2;
                if (left > lastLabelRight) { // labels that would overlap are left out
                    p.drawText(left, iy - style.HalfHeight - 3, text);
                    lastLabelRight = left + w + 2;
                }
            }
        }
    }
}

void TMainFrame_Calvory_Graphs::renderPlane()
{
    const qreal dpr = devicePixelRatioF();
    // The cache is sized in device pixels, so it stays sharp on high-DPI screens.
    plane_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    plane_.setDevicePixelRatio(dpr);
    QPainter p(&plane_);
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(0, QColor(192, 192, 192)); // silver at the bottom
    gradient.setColorAt(1, QColor(128, 128, 128)); // grey at the top
    p.fillRect(rect(), gradient);

    const QRectF r = plotRect();
    const QFontMetrics fm(font());
    p.setPen(QPen(QColor(96, 96, 96), 1, Qt::DotLine));
    // Left axis: whole rows, values "#,##0".
    const double yStep = std::max(1.0, std::round(niceStep(yMax_ - yMin_, std::max(1, int(r.height() / 40)))));
    for (double y = std::ceil(yMin_ / yStep) * yStep; y <= yMax_; y += yStep) {
        const double py = Widget_Position(xMin_, y).y();
        p.setPen(QPen(QColor(96, 96, 96), 1, Qt::DotLine));
        p.drawLine(QPointF(r.left(), py), QPointF(r.right(), py));
        p.setPen(Qt::black);
        const QString text = numberText(static_cast<int64_t>(y));
        p.drawText(QPointF(r.left() - 6 - fm.horizontalAdvance(text), py + fm.ascent() / 2.0 - 1), text);
    }
    // Bottom axis: values.
    const double xStep = niceStep(xMax_ - xMin_, std::max(1, int(r.width() / (fm.horizontalAdvance(numberText(1000000)) + 24))));
    for (double x = std::ceil(xMin_ / xStep) * xStep; x <= xMax_; x += xStep) {
        const double px = Widget_Position(x, yMin_).x();
        p.setPen(QPen(QColor(96, 96, 96), 1, Qt::DotLine));
        p.drawLine(QPointF(px, r.top()), QPointF(px, r.bottom()));
        p.setPen(Qt::black);
        const QString text = xStep >= 1 ? numberText(static_cast<int64_t>(std::llround(x)))
                                        : QLocale().toString(x, 'f', 1);
        p.drawText(QPointF(px - fm.horizontalAdvance(text) / 2.0, r.bottom() + fm.ascent() + 4), text);
    }
    p.setPen(Qt::black);
    p.drawLine(r.bottomLeft(), r.topLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());

    // Later series paint over earlier ones: borders, then the selected draw, then dropped entries,
    // then draws.
    p.setPen(Qt::black);
    if (showBorders_)
        paintSeries(p, Border_Series, showBorderCaptions_);
    paintSeries(p, Selected_Series, false);
    paintSeries(p, Dropped_Series, showLabels_);
    paintSeries(p, Draw_Series, showLabels_);
    planeValid_ = true;
}

void TMainFrame_Calvory_Graphs::paintEvent(QPaintEvent*)
{
    // The plane is re-rendered when it is stale, or when the size or the device pixel ratio has
    // changed since the last render.
    if (!planeValid_ || plane_.size() != size() * devicePixelRatioF())
        renderPlane();
    QPainter p(this);
    p.drawImage(0, 0, plane_);
    // The zoom box is painted over the cached plane, so moving it never re-renders the chart. A
    // box under 2 pixels wide is not drawn.
    if (drag_ == Drag::Zoom && std::abs(dragNow_.x() - dragStart_.x()) >= 2) {
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(dragStart_, dragNow_).normalized());
    }
}
