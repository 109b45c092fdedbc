// The draw list: draws holding a clicked number (or found by a search), each
// with its date, its numbers set by set (the numbers that put it there in the
// mark colour) and how many draws ago it was. On the list frame: selection
// commands, sorting, drag and "Send To" of draws, "Highlight Entries" through
// the draw-list window's cell, and the HTML report.
#pragma once

#include "modules/statistics/active_search.h"
#include "modules/list_frame/list_frame.h"
#include "modules/statistics/stats_data.h"

#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class TQOV_Lotto;

class TQOV_LottoList_Model : public TQOV_List_Model {
public:
    using Lotto_Function = std::function<const TQOV_Lotto*()>;
    explicit TQOV_LottoList_Model(Lotto_Function Lotto, QObject* parent = nullptr);

    // The columns follow the database's sets (Prepare_Columns).
    void Prepare_Columns();
    qov_statistics::Draw_Rows& Rows() { return rows_; }
    const qov_statistics::Draw_Rows& Rows() const { return rows_; }
    const TQOV_Lotto* Lotto() const { return lotto_(); }
    int Set_Count() const { return sets_; }
    // The first and last column of the sets' numbers.
    int First_Set_Column() const { return 2; }
    int XAgo_Column() const { return 2 + sets_; }
    // The row's draw, -1 when the database no longer holds it.
    int32_t Draw_Of(int SourceRow) const;
    // Draws after the row's draw; -1 when the draw is gone.
    int64_t Draws_Ago(int SourceRow) const;

    int Source_Row_Count() const override { return rows_.Count(); }
    int Column_Count() const override { return 3 + sets_; }
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override;
    QString Cell_Text(int SourceRow, int Column) const override;
    Sort_Rule Column_Sort_Rule(int Column) const override;
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;

private:
    Lotto_Function lotto_;
    qov_statistics::Draw_Rows rows_;
    QStringList setTitles_;
    int sets_ = 0;
};

// Paints a set's numbers label by label in the colours of their marks.
class TQOV_Marked_Numbers_Delegate : public QStyledItemDelegate {
public:
    TQOV_Marked_Numbers_Delegate(const TQOV_LottoList_Model* Model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TQOV_LottoList_Model* model_; // not owned
};

// What the list needs of the window around it.
struct QOV_LottoList_Hooks {
    // The ball statistics panel's labels by their names ("Label1" ... "Label11").
    std::function<QString(const char* Label)> Panel_Text;
};

class TMainFrame_LottoList : public QWidget {
    Q_OBJECT

public:
    TMainFrame_LottoList(QOV_List_Module Module, TQOV_LottoList_Model* Model, QOV_LottoList_Hooks Hooks,
                         QWidget* parent);

    TQOV_List_Frame* List() const { return frame_; }
    TQOV_LottoList_Model* Model() const { return model_; }

    void Prepare_Columns();
    void Clear_Draw_List();
    // The model's rows were refilled: shows them in the present sort.
    void Finish_Draw_List();
    void List_Draws_With_Ball(int32_t Ball, const qov_statistics::Graph_Target& Target,
                              const std::function<bool(int32_t)>& Passes = {});
    // Empties the list and fills it with the draws passing the search, their
    // marked numbers marked; Finish_Draw_List shows them.
    void List_Search_Draws(const Active_Search& Search, const std::function<void(int Percent)>& Progress);
    // The draws changed under the same rows: their texts are drawn again.
    void Repaint_Rows();

    // "Highlight Entries".
    void Highlight_Selected_Draws();
    // "Save to HTML File" (also the panel's).
    bool Html_Allowed() const;
    void Save_Html();

    QAction* HighlightEntries1 = nullptr;
    QAction* SavetoHTMLFile1 = nullptr;

signals:
    // The rows changed (filled or cleared).
    void Rows_Changed();

private:
    QString htmlTag(const QOV_Html_Tag& Tag) const;
    void popupOpening();

    TQOV_List_Frame* frame_;       // a child
    TQOV_LottoList_Model* model_;  // the frame's child
    QOV_LottoList_Hooks hooks_;
};
