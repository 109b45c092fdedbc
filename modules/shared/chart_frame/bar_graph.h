// A bar graph of numbers: bar i (0-based, left to right) shows one number,
// which the graph's owner chooses (number i+1, or the number at place i of an
// order). The graph keeps that mapping, so clicks, hints and the selected bar
// speak of numbers, not of bar positions. One bar series on Qt Charts.
#pragma once

#include <QChartView>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QBarSeries;
class QBarSet;
class QGraphicsSimpleTextItem;
class QBarCategoryAxis;
class QValueAxis;

class TQOV_Bar_Graph : public QChartView {
    Q_OBJECT

public:
    struct Bar {
        int Number = 0;
        double Value = 0;
        QString Label; // the category under the bar
    };

    explicit TQOV_Bar_Graph(QWidget* parent = nullptr);
    ~TQOV_Bar_Graph() override;

    // Replaces every bar; the selected bar is cleared.
    void Set_Bars(const std::vector<Bar>& Bars);
    // The title as given; shown as plain text.
    void Set_Title(const QString& Title);
    QString Title() const { return title_; }
    // The value of each bar written on it.
    void Set_Values_Visible(bool Visible);
    bool Values_Visible() const;
    void Set_Axes_Visible(bool Visible);
    bool Axes_Visible() const;

    int Bar_Count() const { return static_cast<int>(bars_.size()); }
    const Bar& Bar_At(int Index) const { return bars_[static_cast<std::size_t>(Index)]; }
    // -1 when no bar shows the number.
    int Bar_Of_Number(int Number) const;
    int Number_Of_Bar(int Index) const;

    // The red bar; -1 for none.
    void Highlight_Bar(int Index);
    void Clear_Highlight() { Highlight_Bar(-1); }
    int Highlighted_Bar() const { return highlighted_; }

    // Where the hint of bar Index comes from, set once by the owner: plain
    // text (a carriage return also breaks the line); an empty text shows none.
    void Set_Hint_Source(std::function<QString(int Index)> Source) { hintSource_ = std::move(Source); }
    // The hint the source gives bar Index as it gives it; empty without one.
    QString Hint_For(int Index) const { return hintSource_ ? hintSource_(Index) : QString(); }
    // Whether hints may show at all (off while a click is handled).
    void Set_Hints_Enabled(bool Enabled);
    void Hide_Hint();

    // The hint shown now, lines broken by "\n"; empty when none.
    QString Hint_Text() const { return hint_; }
    // Where a user points at bar Index (its middle, in viewport coordinates).
    QPoint Bar_Point(int Index) const;

signals:
    // A left click on bar Index (a right click is the menu's).
    void Bar_Clicked(int Index);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hovered(bool Status, int Index);
    void clicked(int Index);
    void showHint(const QPoint& Global);
    void placeNumbers();

    std::function<QString(int)> hintSource_;
    std::vector<Bar> bars_;
    QString title_;
    QString hint_;
    QChart* chart_;               // owned by the view
    QBarSeries* series_;          // owned by the chart
    QBarSet* set_;                // owned by the series
    QBarCategoryAxis* axisX_;     // owned by the chart
    QValueAxis* axisY_;           // owned by the chart
    std::vector<QGraphicsSimpleTextItem*> numbers_; // under the bars; children of the chart
    int highlighted_ = -1;
    bool hints_ = true;
    Qt::MouseButton lastButton_ = Qt::LeftButton;
};
