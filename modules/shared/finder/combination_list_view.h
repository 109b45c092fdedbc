// The list both combinations windows show a count in. A count lists millions
// of rows of one height; this view keeps nothing per row and asks the model
// only for the rows on screen, so showing a list costs the same for ten rows
// as for fifty million. It scrolls by rows, so no pixel offset can overflow.
#pragma once

#include <QAbstractItemView>

class TQOV_Combination_List_View : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TQOV_Combination_List_View(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

    // The first row on screen and the rows that fit in the viewport.
    int First_Row() const;
    int Rows_Shown() const;
    // The height of every row, from the first row's size hint.
    int Row_Height() const;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    int rowCount() const;
    int rowAt(int y) const;
    // The row's top in viewport coordinates, kept within a little beyond the
    // viewport for rows far off screen.
    int rowTop(int row) const;
    QSize itemSize() const;

    mutable QSize itemSize_; // invalid until measured
};
