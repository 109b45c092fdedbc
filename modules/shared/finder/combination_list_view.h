// The list both combinations windows show a count in. A count lists millions
// of rows of one height; this view keeps nothing per row and asks the model
// only for the rows on screen, so showing a list costs the same for ten rows
// as for fifty million. It scrolls by rows, so no pixel offset can overflow.
// Its rows are in the order of their texts, so typed text finds its row by
// halving the list, never by reading it row by row.
#pragma once

#include <QAbstractItemView>
#include <QElapsedTimer>

#include <utility>

class TQOV_Combination_List_View : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TQOV_Combination_List_View(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    // The first row from the current one whose text begins with what was
    // typed (a pause starts the text anew, past the current row), wrapping
    // round at the end.
    void keyboardSearch(const QString& search) override;

    // The first row on screen and the rows that fit in the viewport.
    int First_Row() const;
    int Rows_Shown() const;
    // The height of every row, from the first row's size hint.
    int Row_Height() const;

signals:
    // The user chose Row as a click does: clicked it, or moved the selection
    // to it with a key (arrows, pages, Home, End, typing its text). Rows
    // chosen by the program are not told.
    void Row_Chosen(const QModelIndex& Row);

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
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int rowCount() const;
    int rowAt(int y) const;
    // The row's top in viewport coordinates, kept within a little beyond the
    // viewport for rows far off screen.
    int rowTop(int row) const;
    QSize itemSize() const;
    int selectedRow() const;
    QString textOf(int row) const;
    // The rows whose texts begin with Prefix, as [First, End); empty when none.
    std::pair<int, int> rowsBeginning(const QString& Prefix) const;

    mutable QSize itemSize_; // invalid until measured
    QString typed_;          // the text typed so far
    QElapsedTimer typedAt_;  // when its last key came
    int pressedRow_ = -2;    // the selected row when the left button went down; -2 when it is up
};
