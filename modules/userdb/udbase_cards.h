// The number card frame: one painted, clickable card per user number set,
// laid out like the game's playing form. The marks live in a Card_Marks the
// frame owns; the editor and the wheel modules read and set them through it.
#pragma once

#include "modules/userdb/card_marks.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace qov_userdb {

class Number_Card;

class TMainFrame_UDBase_Selections : public QWidget {
    Q_OBJECT

public:
    // Pixels of one cell and of the line after it.
    static constexpr int Cell_Size = 17;
    static constexpr int Cell_Pitch = 18;
    static constexpr int Card_Gap = 17;
    static constexpr int Margin = 5;

    explicit TMainFrame_UDBase_Selections(QWidget* Parent = nullptr);
    ~TMainFrame_UDBase_Selections() override;

    // One card per set of DB, standing side by side when DB.Grid_Horizontal.
    void BuildCards(const TQOV_User_DBase& DB);
    void FreeCards();
    void ResetCardMarks();
    void ClearCards();
    void ShowEntryOnCards(const TQOV_User_DBase& DB, int32_t EntryIndex);
    void CopySelectionToEntry(TQOV_User_DBase& DB, int32_t EntryIndex) const;
    bool CardsComplete() const { return marks_.Complete(); }
    bool NumberAllowed(int32_t SetIndex, int32_t Number) const { return marks_.Number_Allowed(SetIndex, Number); }
    // The text of cell (Col, Row): its number, or empty above Highest.
    static void CellNumberText(int Col, int Row, int ColCount, int Lowest, int Highest, QString& Text);
    // What cell (Col, Row) of card SetIndex shows.
    QString Cell_Text(int32_t SetIndex, int Col, int Row) const;

    Card_Marks& Marks() { return marks_; }
    const Card_Marks& Marks() const { return marks_; }
    int Card_Count() const { return static_cast<int>(cards_.size()); }
    Number_Card* Card(int SetIndex) const { return cards_.at(static_cast<std::size_t>(SetIndex)); }
    // Repaints every card after the marks were changed from outside.
    void Repaint_Cards();

    QSize sizeHint() const override { return extent_; }
    QSize minimumSizeHint() const override { return extent_; }

signals:
    // A mark was toggled: the command buttons follow.
    void Marks_Changed();
    // A failure while marking, reported not fatal.
    void Marking_Failed(const QString& Msg);

private:
    friend class Number_Card;
    void cellClicked(int SetIndex, int Col, int Row);

    Card_Marks marks_;
    std::vector<Number_Card*> cards_; // children of the frame
    QSize extent_;
};

// One card: Columns.Count x Rows.Count cells of 17 pixels with 1-pixel lines.
class Number_Card : public QWidget {
public:
    Number_Card(TMainFrame_UDBase_Selections& Frame, int SetIndex);

    int Set_Index() const { return set_; }
    // The cell under the cursor keys.
    int Current_Col() const { return col_; }
    int Current_Row() const { return row_; }
    // Makes (Col, Row) the current cell, which toggles its number (click or keys).
    void Select_Cell(int Col, int Row);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TMainFrame_UDBase_Selections& frame_;
    int set_;
    int col_ = 0;
    int row_ = 0;
};

} // namespace qov_userdb
