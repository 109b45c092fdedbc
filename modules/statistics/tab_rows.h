// The tabs of a tab widget laid out on as many lines as the width needs, in
// place of the widget's own single row, which scrolls and so hides tabs
// behind arrows. The tab widget keeps its pages, captions, visibility and
// current tab; this row shows them and switches them.
#pragma once

#include <QWidget>

#include <vector>

class QTabWidget;

class TQOV_Tab_Rows : public QWidget {
public:
    // Hides the tab widget's own bar; Tabs must outlive nothing here (a sibling).
    TQOV_Tab_Rows(QTabWidget* Tabs, QWidget* parent);

    // Reads the captions and the visibility of the tabs again.
    void Sync();
    // Where tab Index is drawn; empty for a hidden tab.
    QRect Tab_Rect(int Index) const;
    int Tab_At(const QPoint& Position) const;
    int Row_Count() const;

    // The height of the lines at that width.
    int heightForWidth(int Width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit(int Width);
    QSize tabSize(int Index) const;
    std::vector<QRect> layoutFor(int Width) const;

    QTabWidget* tabs_; // not owned
    std::vector<QRect> rects_; // per tab; empty when hidden
};
