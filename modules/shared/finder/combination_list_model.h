// The rows of a combinations list over a finder's own table: one table
// position per row, texts made only when a row is shown. The rows follow the
// text order the count made, so they read as a sorted list of the texts.
#pragma once

#include "modules/shared/finder/finder_job.h"

#include <QAbstractListModel>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TQOV_Combination_List_View;

class TQOV_Combination_List_Model : public QAbstractListModel {
public:
    // The count of a row's combination, for sorting and tests.
    static constexpr int CountRole = Qt::UserRole + 1;

    explicit TQOV_Combination_List_Model(QObject* parent = nullptr);

    // Shows the rows in View, which asks only for the rows on screen.
    void Show_In(TQOV_Combination_List_View& View);

    // The count whose combinations are listed; nothing to list without one.
    // Returns the result shown before, for the caller to free where it suits.
    std::shared_ptr<const qov_finder::FinderResult> Set_Result(std::shared_ptr<const qov_finder::FinderResult> Result);
    const qov_finder::FinderResult* Result() const { return result_.get(); }
    // Lists the rows (table positions, taken over, never copied), or the
    // line "No Combinations Found" when there are none and NoneLine is set.
    // One reset per listing.
    void Set_Rows(std::vector<int32_t>&& Rows, bool NoneLine);
    // Lists every combination of the count, in its text order.
    void Set_All_Rows();
    // The listing a count made on its worker: its rows are moved out of it.
    // The model then shows that count.
    void Show_Listing(std::unique_ptr<qov_finder::FinderResult> Result, bool NoneLine);
    void Clear();

    // Combinations listed (the "No Combinations Found" line is none).
    int32_t Listed() const { return static_cast<int32_t>(listed()); }
    // The combination of a row; nothing for the "No Combinations Found" line.
    std::optional<qov_finder::FoundCombination> Combination(int Row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::size_t listed() const;
    int32_t at(std::size_t Row) const;

    std::shared_ptr<const qov_finder::FinderResult> result_;
    std::vector<int32_t> rows_;
    bool all_ = false; // the rows are the count's text order
    bool noneLine_ = false;
};
