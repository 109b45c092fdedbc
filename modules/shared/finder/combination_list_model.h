// The rows of a combinations list over a finder's own table: one table
// position per row, texts made only when a row is shown. The rows follow the
// text order the count made, so they read as a sorted list of the texts.
#pragma once

#include "modules/shared/finder/finder_job.h"

#include <QAbstractListModel>

#include <cstdint>
#include <memory>
#include <vector>

class TQOV_Combination_List_Model : public QAbstractListModel {
public:
    // The count of a row's combination, for sorting and tests.
    static constexpr int CountRole = Qt::UserRole + 1;

    explicit TQOV_Combination_List_Model(QObject* parent = nullptr);

    // The count whose combinations are listed; nothing to list without one.
    void Set_Result(std::shared_ptr<const qov_finder::FinderResult> Result);
    const qov_finder::FinderResult* Result() const { return result_.get(); }
    // Lists the rows (table positions), or the line "No Combinations Found"
    // when there are none and NoneLine is set. One reset per listing.
    void Set_Rows(std::vector<int32_t> Rows, bool NoneLine);
    void Clear();

    // Combinations listed (the "No Combinations Found" line is none).
    int32_t Listed() const { return static_cast<int32_t>(rows_.size()); }
    // The combination of a row; nothing for the "No Combinations Found" line.
    const qov_finder::FoundCombination* Combination(int Row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const qov_finder::FinderResult> result_;
    std::vector<int32_t> rows_;
    bool noneLine_ = false;
};
