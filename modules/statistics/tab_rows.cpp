/*
 * Lays out a tab widget's tabs on as many lines as the width needs and lets them be clicked.
 * layoutFor walks the visible tabs in order, measuring each as the style's tab bar would, and
 * starts a new line when the next tab would pass the right edge. fit keeps those rectangles in
 * rects_ and fixes the widget's height to the lines' total, so the height follows the width.
 * paintEvent draws each kept rectangle with the style's tab control, marking the tab widget's
 * current index, and a left click sets that index. rects_ changes only in fit, so Sync must be
 * called after captions or visibility change.
 */
#include "modules/statistics/tab_rows.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

TQOV_Tab_Rows::TQOV_Tab_Rows(QTabWidget* Tabs, QWidget* parent) : QWidget(parent), tabs_(Tabs)
{
    setObjectName(QStringLiteral("TabRows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // This widget takes the place of the hidden bar; captions, visibility and the current index
    // are still read from the tab widget.
    tabs_->tabBar()->hide();
    // Repaints for any change of the current tab, whether made by a click here or by code.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { update(); });
    Sync();
}

void TQOV_Tab_Rows::Sync()
{
    fit(width());
}

void TQOV_Tab_Rows::fit(int Width)
{
    // Before the first layout the row is as wide as the frame it lies in.
    const int width = Width > 0 ? Width : parentWidget() ? parentWidget()->width() : sizeHint().width();
    rects_ = layoutFor(width);
    const int height = heightForWidth(width);
    // setFixedHeight sets the minimum and maximum together; the second test also catches a height
    // that already matches but is not yet fixed.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
    update();
}

QSize TQOV_Tab_Rows::tabSize(int Index) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = tabs_->tabText(Index);
    // As the style's own tab bar measures a tab.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    const int hSpace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    // Lines of tabs stand close: the pages below need the height.
    const int vSpace = std::min(4, style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    // sizeFromContents adds the style's own frame around the text plus spacing.
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option,
                                     QSize(text.width() + hSpace, std::max(text.height(), fontMetrics().height()) + vSpace),
                                     this);
}

std::vector<QRect> TQOV_Tab_Rows::layoutFor(int Width) const
{
    std::vector<QRect> rects(static_cast<std::size_t>(tabs_->count()));
    int x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < tabs_->count(); ++i) {
        // A hidden tab keeps a default, empty QRect, which Tab_At, Row_Count, heightForWidth and
        // paintEvent all skip.
        if (!tabs_->isTabVisible(i))
            continue;
        const QSize size = tabSize(i);
        // A tab wider than the row still gets a line of its own.
        if (x > 0 && x + size.width() > Width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // The width is cut to the row, and to at least 1 so that a zero width still leaves a
        // non-empty rectangle and the tab is not taken for hidden; x still advances by the full
        // width.
        rects[static_cast<std::size_t>(i)] = QRect(QPoint(x, y), QSize(std::min(size.width(), std::max(Width, 1)), size.height()));
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

QRect TQOV_Tab_Rows::Tab_Rect(int Index) const
{
    // An index out of range answers the same as a hidden tab.
    return Index >= 0 && Index < static_cast<int>(rects_.size()) ? rects_[static_cast<std::size_t>(Index)] : QRect();
}

int TQOV_Tab_Rows::Tab_At(const QPoint& Position) const
{
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        // Lines never overlap, so at most one rectangle contains the point.
        if (!rects_[i].isEmpty() && rects_[i].contains(Position))
            return static_cast<int>(i);
    }
    return -1;
}

int TQOV_Tab_Rows::Row_Count() const
{
    // Tabs on one line share their top, so distinct tops count the lines.
    std::vector<int> tops;
    for (const QRect& r : rects_) {
        if (!r.isEmpty() && std::find(tops.begin(), tops.end(), r.top()) == tops.end())
            tops.push_back(r.top());
    }
    return static_cast<int>(tops.size());
}

int TQOV_Tab_Rows::heightForWidth(int Width) const
{
    int bottom = 0;
    // Lays out afresh instead of reading rects_, so it answers for any width; bottom() is
    // inclusive, hence the +1.
    for (const QRect& r : layoutFor(Width))
        bottom = std::max(bottom, r.isEmpty() ? 0 : r.bottom() + 1);
    return bottom;
}

QSize TQOV_Tab_Rows::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->isTabVisible(i))
            width += tabSize(i).width();
    }
    // All visible tabs on a single line.
    return QSize(width, heightForWidth(width));
}

QSize TQOV_Tab_Rows::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout narrow the widget so that the tabs wrap; the height is
    // whatever fit fixed.
    return QSize(0, height());
}

void TQOV_Tab_Rows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a change of width needs a new layout; the height change that fit itself causes returns
    // here with the same width and stops.
    if (event->size().width() != event->oldSize().width())
        fit(event->size().width());
}

void TQOV_Tab_Rows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int current = tabs_->currentIndex();
    for (int i = 0; i < tabs_->count(); ++i) {
        const QRect rect = Tab_Rect(i);
        if (rect.isEmpty())
            continue;
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = tabs_->tabText(i);
        option.rect = rect;
        // Every tab gets the Middle shape, whatever its place on its line.
        option.position = QStyleOptionTab::Middle;
        option.state &= ~QStyle::State_HasFocus;
        if (i == current)
            option.state |= QStyle::State_Selected;
        else
            option.state &= ~QStyle::State_Selected;
        // initFrom marks the whole widget as hovered; only the tab under the cursor keeps that
        // mark.
        if (!rect.contains(mapFromGlobal(QCursor::pos())))
            option.state &= ~QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    }
}

void TQOV_Tab_Rows::mousePressEvent(QMouseEvent* event)
{
    const int tab = Tab_At(event->position().toPoint());
    // Presses outside any tab, or with another button, leave the current tab as it is.
    if (event->button() == Qt::LeftButton && tab >= 0)
        tabs_->setCurrentIndex(tab);
    QWidget::mousePressEvent(event);
}
