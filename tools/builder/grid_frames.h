// The card-layout pages: the size of each set's number card, the arrangement
// of the cards, and a live preview of them.
#pragma once

#include "framework/lotto.h"

#include <QList>
#include <QWidget>

class QListWidget;
class QRadioButton;
class QScrollArea;
class QSpinBox;

// One card preview: 18 x 18 pixel cells with 1 pixel grid lines, each showing
// its number at the top-left corner.
class TBuilder_Preview_Grid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellSize = 18;
    static constexpr int kPitch = kCellSize + 1;

    TBuilder_Preview_Grid(const Lotto_Numbers_Framework& set, QWidget* parent);

    int ColumnCount() const { return columns_; }
    int RowCount() const { return rows_; }
    // What the cell in column c and row r (from 0) shows; empty past the highest number.
    QString CellText(int column, int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int columns_;
    int rows_;
    int lowest_;
    int highest_;
};

class TBuilder_Grids_Frame : public QWidget {
    Q_OBJECT

public:
    void Bind(TQOV_Lotto* db) { db_ = db; }
    // Entering the page: the list, the arrangement, the previews, the first set.
    void EnterPage();

    void SetListClick(int row);
    void SizeChange();
    void RebuildPreviews();

    QListWidget* SetList = nullptr;
    QRadioButton* Horizontal = nullptr;
    QRadioButton* Vertical = nullptr;
    QWidget* SizePanel = nullptr;
    QSpinBox* Columns = nullptr;
    QSpinBox* Rows = nullptr;
    QScrollArea* PreviewScroll = nullptr;
    QWidget* PreviewArea = nullptr;
    QList<TBuilder_Preview_Grid*> Previews;

signals:
    // A card size or the arrangement was stored into the database.
    void Changed();

protected:
    TBuilder_Grids_Frame(bool userSets, QWidget* parent);

private:
    DynArray<Lotto_Numbers_Framework>& sets();
    bool& horizontalFlag();

    const bool user_;
    TQOV_Lotto* db_ = nullptr;
    bool filling_ = false;
};

class TMainFrame_DBase_Grids : public TBuilder_Grids_Frame {
    Q_OBJECT

public:
    explicit TMainFrame_DBase_Grids(QWidget* parent = nullptr) : TBuilder_Grids_Frame(false, parent) {}
};

class TMainFrame_User_DBase_Grids : public TBuilder_Grids_Frame {
    Q_OBJECT

public:
    explicit TMainFrame_User_DBase_Grids(QWidget* parent = nullptr) : TBuilder_Grids_Frame(true, parent) {}
};
