// The hit-rank list of one main set: a row per draw with the ranking before
// it, the ranks it hit (marked) and their Matrix ID, and the extra final row
// with the ranking after the last draw. It sends entries whose numbers are
// the hit ranks, by drag and by "Send To".
#pragma once

#include "modules/charts/hit_rank.h"
#include "modules/list_frame/list_frame.h"
#include "modules/list_frame/list_model.h"

#include <QStyledItemDelegate>

// The rows of one list, read from the tracking at each call; empty until
// "Setup The Stats" has run.
class Ambrit_Rank_Model : public TQOV_List_Model {
public:
    // The mark of a rank cell: qov_hit_rank::kNoMark, kMainHit or kBonusHit.
    static constexpr int Mark_Role = Qt::UserRole + 1;
    enum Column { Column_Draw = 0, Column_Matrix_ID = 1, Column_Hit_Ranks = 2, Column_First_Rank = 3 };

    // Tracking is the module's (not owned); Tag the tracked set; Ranks how
    // many numbers it has, one rank column each; Title the set's column caption.
    Ambrit_Rank_Model(const qov_hit_rank::Hit_Rank_Tracking* Tracking, int32_t Tag, int32_t Ranks, QString Title,
                      QObject* parent = nullptr);

    int32_t Tag() const { return tag_; }
    // The list as the tracking holds it now, or null before "Setup The Stats".
    const qov_hit_rank::Set_Hit_Ranks* Ranks() const;
    // Draws walked: rows with a smaller number - 1 are draw rows.
    int32_t Draw_Count() const;

    int Source_Row_Count() const override;
    int Column_Count() const override;
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override { return static_cast<int64_t>(SourceRow) + 1; }
    QString Cell_Text(int SourceRow, int Column) const override;
    Sort_Rule Column_Sort_Rule(int Column) const override;
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const qov_hit_rank::Hit_Rank_Tracking* tracking_; // not owned
    int32_t tag_;
    int32_t ranks_;
    QString title_;
};

// Rows keep the list's background when selected; marked rank cells are aqua
// (a hit) or white (a second number from the same pool).
class Ambrit_Rank_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TMainFrame_Lotto_Ambrit_List;

// Fills the outgoing database a list's drag or "Send To" hands over.
class Ambrit_Send_Store {
public:
    virtual bool Store_Send_Selection(TMainFrame_Lotto_Ambrit_List* List) = 0;

protected:
    ~Ambrit_Send_Store() = default;
};

class TMainFrame_Lotto_Ambrit_List : public TQOV_List_Frame {
    Q_OBJECT

public:
    TMainFrame_Lotto_Ambrit_List(QOV_List_Module Module, Ambrit_Rank_Model* Model, int SetSelections,
                                 QWidget* parent = nullptr);

    Ambrit_Rank_Model* Rank_Model() const { return rankModel_; }

    QAction* SetupTheStats1 = nullptr;
    QAction* OrganizeIDs1 = nullptr;
    QAction* ResetSortOrder1 = nullptr;
    QAction* HighlightEntries1 = nullptr;
    QAction* WinningDivisions1 = nullptr;

    // The items "Setup The Stats" hides and shows once the list is filled.
    void Show_Filled_Commands();
    // The rows changed (filled or cleared).
    void Rows_Changed();
    // Selects exactly the rows of the given draws; the first one is scrolled to.
    void Select_Draws(const std::vector<int32_t>& Draws);
    // Draw indexes of the selected draw rows, in display order (the extra row skipped).
    std::vector<int32_t> Selected_Draws() const;
    // Whether the first selected row, in display order, is a draw row.
    bool First_Selected_Is_Draw() const;
    // The selected draw when exactly one draw row with a Matrix ID is selected, else -1.
    int32_t Single_Selected_Draw() const;

    // "Organize ID's" and "Reset Sort Order".
    void Organize_IDs();
    void Reset_Sort_Order();

    // The rows sent are the store's entries, not the list's draws.
    void Set_Send_Store(Ambrit_Send_Store* Store) { sendStore_ = Store; }

signals:
    // The list's commands the page carries out, and its selection.
    void Setup_Requested();
    void Highlight_Requested();
    void Winning_Divisions_Requested();
    void Selection_Changed();

protected:
    void Popup_Rules() override;
    bool Store_Selection() override;

private:
    void sortAndKeepSelection(int Column);

    Ambrit_Rank_Model* rankModel_; // a child of the frame
    Ambrit_Send_Store* sendStore_ = nullptr; // not owned
};
