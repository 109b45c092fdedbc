// The selection of a module list: one bit per display row. Qt's own selection
// keeps every run of selected rows as two persistent indexes, so a hundred
// thousand scattered rows are two hundred thousand heap objects that every
// read, reset and removal of rows walks one by one; a list of a million
// entries then takes a tenth of a second to delete a selection.
//
// The model answers Qt's virtual entry points (select, clear, reset) from its
// bits and follows its rows through sorts, insertions and removals. Qt's base
// class holds only the first selected row, so that its own non-virtual checks
// (hasSelection, clearSelection) still see whether anything is selected; its
// other non-virtual answers (isSelected, selectedRows, selection) would name
// that row alone, so the model is never handed out: it belongs to its list
// frame, which asks this class. A change is announced by Spans_Changed, which
// names exactly the rows that became selected and those that no longer are;
// Qt's selectionChanged is never emitted.
#pragma once

#include <QItemSelectionModel>

#include <cstdint>
#include <vector>

class TQOV_List_Model;

// Display rows First..Last, both included.
struct QOV_Row_Span {
    int First = 0;
    int Last = 0;
    friend bool operator==(const QOV_Row_Span&, const QOV_Row_Span&) = default;
};
using QOV_Row_Spans = std::vector<QOV_Row_Span>;
Q_DECLARE_METATYPE(QOV_Row_Spans)

class TQOV_Row_Selection_Model : public QItemSelectionModel {
    Q_OBJECT

public:
    // Not owned; the model outlives the selection (both are the frame's children).
    explicit TQOV_Row_Selection_Model(TQOV_List_Model* Model, QObject* parent = nullptr);

    bool Is_Row_Selected(int Row) const;
    bool Any_Selected() const;
    int Selected_Count() const;
    // The first selected display row, -1 when none.
    int First_Selected() const;
    // The selected display rows, ascending.
    std::vector<int> Selected_Rows() const;
    // One flag per display row.
    std::vector<char> Selected_Flags() const;
    // The selection becomes exactly the flagged rows (flags past the last row
    // are ignored), announced once.
    void Select_Flags(const std::vector<char>& Flags);

    // QItemSelectionModel: any index of a row stands for the whole row.
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void clear() override;
    void reset() override;

signals:
    // The runs of rows that became selected and of those that were selected
    // and are not now. Rows removed from the list are named by neither: a
    // removal that took selected rows is announced with both empty.
    void Spans_Changed(const QOV_Row_Spans& Selected, const QOV_Row_Spans& Deselected);

private:
    using Words = std::vector<uint64_t>;
    // How the rows of the selection in progress (Qt's "current" selection,
    // which the next command with Current replaces) change the kept ones.
    enum class Pending { None, Select, Deselect, Toggle };

    uint64_t word(std::size_t w) const;
    void resize(int Rows);
    void finish();
    // The kept rows become the flagged ones, with nothing in progress.
    void keepFlags(const std::vector<char>& Flags);
    void markRows(const QItemSelection& Selection);
    // Announces what changed against Before (the words as they were) and
    // keeps the base class's first row in step.
    void announce(const Words& Before);
    void snapshot(Words& Into) const;
    void holdFirstRow();
    void clearAll();
    void insertRows(int First, int Count);
    void removeRows(int First, int Count);
    void layoutAboutToChange();
    void layoutChanged();

    TQOV_List_Model* list_; // not owned
    int rows_ = 0;
    Words kept_;
    Words pending_;
    Pending pendingOp_ = Pending::None;
    Words before_;                    // scratch for announce, kept to spare an allocation per click
    std::vector<char> bySource_;      // the selection by source row while the rows are reordered
    int heldRow_ = -1;                // the row the base class holds
};
