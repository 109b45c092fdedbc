// The draw chart: every combination of the game on a plane, index m at
// x = m mod 1,000,000 and y = m div 1,000,000, so each row holds one million
// consecutive combinations. It shows the draws of the host's database, the
// draw the draw list has selected, entries dropped on it and the borders where
// the lowest number of a combination changes.
//
// The chart paints its own plane: histories of 10^5 draws and 10^6 dropped
// entries must set up and answer the pointer at once, so each series keeps a
// row index (points by plane row, then x) beside its points; hints and clicks
// find the point from the pointer through it.
#pragma once

#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class TMainFrame_Calvory_Graphs : public QWidget {
    Q_OBJECT

public:
    // In drawing order: later series are painted over earlier ones.
    enum Series_Index { Border_Series = 0, Selected_Series = 1, Dropped_Series = 2, Draw_Series = 3 };

    struct Chart_Point {
        double X = 0.0;
        int32_t Y = 0;
        int32_t Item = 0;  // the draw or entry index; for borders the lowest number v
        int64_t Label = 0; // what the point's label shows
    };

    explicit TMainFrame_Calvory_Graphs(QWidget* parent = nullptr);
    ~TMainFrame_Calvory_Graphs() override;

    // Clears the draws, the selected draw and the borders and sets the axes by
    // the game kind; with AddPoints every draw gets its point. Lotto is the
    // host's object (not owned): hints and clicks read it, bounded, later on.
    // Kinds whose stored offsets are no whole combination indexes keep
    // Chart_Y_Max, fit the vertical axis to the draws and get no borders.
    void Plot_Draws(const TQOV_Lotto_Misc* Lotto, bool AddPoints);
    // The selected draw's point; -1, or an index the database does not hold,
    // shows none.
    void Show_Selected_Draw(int32_t DrawIndex);
    // A new, empty chart user database made from the draw database's file,
    // which replaces the old one; the dropped entries' points stay until the
    // next drop or clear, without hints. False when the file gave no sets.
    bool Create_Chart_Database();
    const TQOV_User_Lotto_DBase* Chart_Database() const { return chartDb_.get(); }
    // One border per lowest number v = 2 .. N0 - K0 + 2, half a step before the
    // first combination starting with v, labelled with the last offset before it.
    void Plot_Borders();
    // The offset of the combination v, v + 1, ... (set 1 at its first
    // combination in kind 2), also when its last number is one past the set;
    // -1 for other kinds or without a chart database.
    int32_t Border_Offset(int32_t v) const;

    // Copies Source's entries Indices[0 .. Count - 1] into the chart database
    // (indices outside Source's entries are ignored); an offset of 0 is
    // recomputed. Returns how many were added.
    int32_t Append_Dropped_Entries(const TQOV_User_DBase& Source, const int32_t* Indices, int32_t Count);
    // One point per entry of the chart database; entries accumulate over drops.
    void Plot_Dropped_Entries();
    void Clear_Dropped_Entries();

    // 125 magnifies the horizontal range around its centre, 75 widens it; the
    // vertical axis returns to its full range after every zoom.
    void Zoom_Percent(double Percent);
    // A mouse zoom: the horizontal range Min .. Max, kept inside the plane.
    void Zoom_To(double Min, double Max);
    void Reset_Zoom();
    // Pans by Delta; a pan reaching past the plane stops at its edge (0 or
    // 1,000,000) with the range's width kept.
    void Scroll_Horizontally(double Delta);

    void Set_Show_Labels(bool On);
    void Set_Show_Hints(bool On);
    void Set_Show_Borders(bool On);
    void Set_Show_Border_Captions(bool On);
    bool Show_Hints() const { return showHints_; }
    // Hides a shown hint.
    void Clear_Hint();

    int32_t Chart_Y_Max() const { return chartYMax_; }
    double X_Min() const { return xMin_; }
    double X_Max() const { return xMax_; }
    double Y_Min() const { return yMin_; }
    double Y_Max() const { return yMax_; }
    const std::vector<Chart_Point>& Points(Series_Index Series) const;

    // Where the plane point (X, Y) lies in the widget.
    QPointF Widget_Position(double X, double Y) const;
    // The draw (or dropped entry) whose point is under Position, or -1.
    int32_t Draw_At(QPoint Position) const;
    int32_t Entry_At(QPoint Position) const;
    // The hint shown now; empty when none.
    QString Hint_Text() const { return hint_; }

signals:
    // Whenever the pointer reaches another draw or entry point; -1 off them.
    void drawHovered(int DrawIndex);
    void entryHovered(int EntryIndex);
    // Ctrl+click on a draw point.
    void drawCtrlClicked(int DrawIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Series {
        std::vector<Chart_Point> Points;
        // Points by (Y, X), and where each plane row starts in that order.
        std::vector<int32_t> Order;
        std::vector<int32_t> Row_Y;
        std::vector<int32_t> Row_Start; // one more than rows
        void Clear();
        void Rebuild_Index();
    };

    QRectF plotRect() const;
    double widgetToX(double px) const;
    double widgetToY(double py) const;
    int32_t pointAt(Series_Index s, QPoint position) const;
    void setXRange(double lo, double hi);
    void resetYRange();
    void changed();
    void renderPlane();
    void paintSeries(class QPainter& p, Series_Index s, bool labels);
    // The game's offsets are whole indexes (or there are none, kind 3): past
    // the exact range no offset is drawn or named.
    bool offsetsInRange() const;
    void hover(QPoint position, QPoint global);
    QString drawHint(int32_t draw) const;
    QString entryHint(int32_t entry) const;
    void adoptMainSetFlags();

    const TQOV_Lotto_Misc* lotto_ = nullptr; // not owned: the host's object
    std::unique_ptr<TQOV_User_Lotto_DBase> chartDb_;
    Series series_[4];

    int32_t chartYMax_ = 0;
    double fullXMin_ = 0.0, fullXMax_ = 1000000.0;
    double fullYMin_ = -0.2, fullYMax_ = 0.2;
    double xMin_ = 0.0, xMax_ = 1000000.0;
    double yMin_ = -0.2, yMax_ = 0.2;

    bool showLabels_ = false;
    bool showHints_ = true;
    bool showBorders_ = true;
    bool showBorderCaptions_ = false;

    QImage plane_;
    bool planeValid_ = false;

    int32_t hoveredDraw_ = -1;
    int32_t hoveredEntry_ = -1;
    QString hint_;

    enum class Drag { None, Zoom, Pan } drag_ = Drag::None;
    QPoint dragStart_;
    QPoint dragNow_;
};
