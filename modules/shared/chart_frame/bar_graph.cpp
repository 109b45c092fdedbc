#include "modules/shared/chart_frame/bar_graph.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBarColour(0, 128, 128); // teal
const QColor kSelectedColour(Qt::red);

} // namespace

TQOV_Bar_Graph::TQOV_Bar_Graph(QWidget* parent)
    // The view gets its chart at once: one it made itself would be released,
    // not deleted, by setChart.
    : QChartView(new QChart(), parent), chart_(chart()), series_(new QBarSeries()), set_(new QBarSet(QString()))
{
    setRenderHint(QPainter::Antialiasing, false);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);

    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, QColor(128, 128, 128));
    background.setColorAt(1, QColor(192, 192, 192));
    chart_->setBackgroundBrush(background);
    chart_->setPlotAreaBackgroundBrush(QColor(192, 192, 192));
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setMargins(QMargins(4, 0, 4, 2 + QFontMetrics(QFont()).height()));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(9);
    title.setBold(true);
    chart_->setTitleFont(title);
    chart_->setTitleBrush(kBarColour);

    set_->setColor(kBarColour);
    set_->setBorderColor(kBarColour.darker(130));
    set_->setSelectedColor(kSelectedColour);
    QFont values = set_->labelFont();
    values.setPointSize(7);
    set_->setLabelFont(values);
    series_->append(set_);
    series_->setBarWidth(1.0);
    series_->setLabelsVisible(false);
    series_->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series_->setLabelsFormat(QStringLiteral("@value"));
    // Upright, the values of 49 narrow bars would run into each other.
    series_->setLabelsAngle(-90);
    chart_->addSeries(series_);

    axisX_ = new QBarCategoryAxis();
    axisX_->setGridLineVisible(false);
    QFont small = axisX_->labelsFont();
    small.setPointSize(7);
    axisX_->setLabelsFont(small);
    // Two digits fit under a bar even at 49 numbers; never "..." for a number.
    axisX_->setTruncateLabels(false);
    // Qt Charts hides a number that is wider than its bar at either end (so
    // 49 under the last bar of a narrow graph): the numbers are our own
    // items, one centred under each bar, and the axis keeps their room.
    axisX_->setLabelsVisible(false);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    series_->attachAxis(axisX_);
    axisY_ = new QValueAxis();
    axisY_->setMin(0);
    axisY_->setVisible(false);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisY_);

    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeNumbers(); });
    connect(set_, &QBarSet::hovered, this, [this](bool status, int index) { hovered(status, index); });
    connect(set_, &QBarSet::clicked, this, [this](int index) { clicked(index); });
}

TQOV_Bar_Graph::~TQOV_Bar_Graph() = default;

void TQOV_Bar_Graph::Set_Bars(const std::vector<Bar>& Bars)
{
    Hide_Hint();
    set_->deselectAllBars();
    highlighted_ = -1;
    bars_ = Bars;
    QList<qreal> values;
    QStringList labels;
    values.reserve(static_cast<qsizetype>(bars_.size()));
    labels.reserve(static_cast<qsizetype>(bars_.size()));
    double highest = 0;
    for (const Bar& bar : bars_) {
        values.append(bar.Value);
        labels.append(bar.Label);
        highest = std::max(highest, bar.Value);
    }
    if (set_->count() > 0)
        set_->remove(0, set_->count());
    axisX_->clear();
    axisX_->append(labels);
    for (QGraphicsSimpleTextItem* item : numbers_)
        delete item;
    numbers_.clear();
    for (const QString& label : labels) {
        auto* item = new QGraphicsSimpleTextItem(label, chart_);
        item->setFont(axisX_->labelsFont());
        item->setBrush(axisX_->labelsBrush());
        numbers_.push_back(item);
    }
    set_->append(values);
    // Room above the tallest bar for its value.
    axisY_->setRange(0, highest > 0 ? highest * 1.08 : 1.0);
    placeNumbers();
}

void TQOV_Bar_Graph::placeNumbers()
{
    const QRectF plot = chart_->plotArea();
    const auto centre = [this](std::size_t i) {
        return chart_->mapToPosition(QPointF(static_cast<qreal>(i), 0), series_).x();
    };
    // Where the numbers do not fit side by side (80 of them on a narrow
    // graph), every step-th shows, the last always: none covers another.
    constexpr qreal kGap = 3;
    qreal widest = 0;
    for (const QGraphicsSimpleTextItem* item : numbers_)
        widest = std::max(widest, item->boundingRect().width());
    const qreal pitch = numbers_.size() > 1 ? centre(1) - centre(0) : plot.width();
    const std::size_t step =
        pitch > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((widest + kGap) / pitch))) : 1;
    const std::size_t last = numbers_.empty() ? 0 : numbers_.size() - 1;
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        QGraphicsSimpleTextItem* item = numbers_[i];
        const QRectF box = item->boundingRect();
        item->setPos(centre(i) - box.width() / 2, plot.bottom() + 2);
        item->setVisible(i == last || (i % step == 0 && last - i >= step));
    }
}

void TQOV_Bar_Graph::Set_Title(const QString& Title)
{
    // Qt Charts lays titles out as HTML; set titles are the user's text.
    title_ = Title;
    chart_->setTitle(Title.toHtmlEscaped());
}

void TQOV_Bar_Graph::Set_Values_Visible(bool Visible)
{
    series_->setLabelsVisible(Visible);
}

bool TQOV_Bar_Graph::Values_Visible() const
{
    return series_->isLabelsVisible();
}

void TQOV_Bar_Graph::Set_Axes_Visible(bool Visible)
{
    // The numbers under the bars stay: without them an ordered graph would
    // not say which bar is which number. The axis line goes.
    axisX_->setLineVisible(Visible);
}

bool TQOV_Bar_Graph::Axes_Visible() const
{
    return axisX_->isLineVisible();
}

int TQOV_Bar_Graph::Bar_Of_Number(int Number) const
{
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        if (bars_[i].Number == Number)
            return static_cast<int>(i);
    }
    return -1;
}

int TQOV_Bar_Graph::Number_Of_Bar(int Index) const
{
    return Index >= 0 && Index < Bar_Count() ? bars_[static_cast<std::size_t>(Index)].Number : -1;
}

void TQOV_Bar_Graph::Highlight_Bar(int Index)
{
    set_->deselectAllBars();
    highlighted_ = Index >= 0 && Index < Bar_Count() ? Index : -1;
    if (highlighted_ >= 0)
        set_->selectBar(highlighted_);
}

void TQOV_Bar_Graph::Set_Hints_Enabled(bool Enabled)
{
    hints_ = Enabled;
    if (!Enabled)
        Hide_Hint();
}

void TQOV_Bar_Graph::Hide_Hint()
{
    const bool shown = !hint_.isEmpty();
    hint_.clear();
    setToolTip(QString());
    if (shown)
        QToolTip::hideText();
}

void TQOV_Bar_Graph::showHint(const QPoint& Global)
{
    // Qt guesses rich text from a leading tag; the hint is plain text. Its
    // blanks do not break: the tip narrows a short text to look compact and
    // would otherwise wrap a line of the hint into two.
    QToolTip::showText(Global, Qt::convertFromPlainText(hint_, Qt::WhiteSpacePre), this);
}

QPoint TQOV_Bar_Graph::Bar_Point(int Index) const
{
    if (Index < 0 || Index >= Bar_Count())
        return QPoint(-1, -1);
    const double value = bars_[static_cast<std::size_t>(Index)].Value;
    const QPointF inChart = chart_->mapToPosition(QPointF(Index, std::max(value, 0.0) / 2), series_);
    // A bar of no height has no area to hit; its foot is the nearest point.
    return mapFromScene(chart_->mapToScene(inChart));
}

bool TQOV_Bar_Graph::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The hint is shown by hand; the widget's tool tip would be guessed as rich text.
        if (!hint_.isEmpty())
            showHint(static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QChartView::event(event);
}

bool TQOV_Bar_Graph::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // The scene answers a resting mouse with the tool tip of its items,
        // which have none, and so would hide the bar's hint.
        if (!hint_.isEmpty())
            showHint(static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    case QEvent::Leave:
        Hide_Hint();
        break;
    default:
        break;
    }
    return QChartView::viewportEvent(event);
}

void TQOV_Bar_Graph::mousePressEvent(QMouseEvent* event)
{
    lastButton_ = event->button();
    QChartView::mousePressEvent(event);
}

void TQOV_Bar_Graph::leaveEvent(QEvent* event)
{
    Hide_Hint();
    QChartView::leaveEvent(event);
}

void TQOV_Bar_Graph::hovered(bool Status, int Index)
{
    if (!Status || !hints_ || !hintSource_ || Index < 0 || Index >= Bar_Count()) {
        Hide_Hint();
        return;
    }
    QString text = hintSource_(Index);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty()) {
        Hide_Hint();
        return;
    }
    hint_ = text;
    setToolTip(text);
    showHint(QCursor::pos());
}

void TQOV_Bar_Graph::clicked(int Index)
{
    if (lastButton_ != Qt::LeftButton || Index < 0 || Index >= Bar_Count())
        return;
    emit Bar_Clicked(Index);
}
