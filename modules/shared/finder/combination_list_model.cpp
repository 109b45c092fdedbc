/*
 * Presents a shared finder result as a flat Qt list model whose rows are table positions: either
 * its own row vector or, when all_ is set, the result's text_order, so a full listing copies
 * nothing. A row's text is made in data() only when the view asks for it. Each setter brackets its
 * changes in one model reset, and noneLine_ turns an empty listing into a single placeholder row.
 */
#include "modules/shared/finder/combination_list_model.h"

#include "modules/shared/finder/combination_list_view.h"

#include <utility>

TQOV_Combination_List_Model::TQOV_Combination_List_Model(QObject* parent) : QAbstractListModel(parent) {}

void TQOV_Combination_List_Model::Show_In(TQOV_Combination_List_View& View)
{
    View.setModel(this);
}

std::shared_ptr<const qov_finder::FinderResult>
TQOV_Combination_List_Model::Set_Result(std::shared_ptr<const qov_finder::FinderResult> Result)
{
    beginResetModel();
    // The old result is handed back, not released here, so it outlives endResetModel and the
    // caller decides where a large table is freed.
    std::shared_ptr<const qov_finder::FinderResult> before = std::exchange(result_, std::move(Result));
    // Freed, not only emptied: a finished count's rows may be many megabytes.
    std::vector<int32_t>().swap(rows_);
    all_ = false;
    noneLine_ = false;
    endResetModel();
    return before;
}

void TQOV_Combination_List_Model::Set_Rows(std::vector<int32_t>&& Rows, bool NoneLine)
{
    beginResetModel();
    std::vector<int32_t>().swap(rows_);
    // Without a result the rows are dropped and Rows is left as it was, so listed() never counts
    // positions that have no table to read.
    if (result_)
        rows_ = std::move(Rows);
    all_ = false;
    noneLine_ = NoneLine && rows_.empty();
    endResetModel();
}

void TQOV_Combination_List_Model::Set_All_Rows()
{
    beginResetModel();
    std::vector<int32_t>().swap(rows_);
    all_ = result_ && !result_->text_order.empty();
    noneLine_ = false;
    endResetModel();
}

void TQOV_Combination_List_Model::Show_Listing(std::unique_ptr<qov_finder::FinderResult> Result, bool NoneLine)
{
    if (!Result) {
        Set_Result(nullptr);
        return;
    }
    // The rows and the flag are taken out first: once the result is held as a shared pointer to
    // const, its rows can no longer be moved out.
    std::vector<int32_t> rows = std::move(Result->rows);
    const bool all = Result->all_listed;
    beginResetModel();
    result_ = std::shared_ptr<const qov_finder::FinderResult>(std::move(Result));
    rows_ = std::move(rows);
    all_ = all && !result_->text_order.empty();
    // The placeholder appears only when the listing is not the full text order and no rows were
    // found.
    noneLine_ = NoneLine && !all_ && rows_.empty();
    endResetModel();
}

void TQOV_Combination_List_Model::Clear()
{
    beginResetModel();
    std::vector<int32_t>().swap(rows_);
    all_ = false;
    noneLine_ = false;
    endResetModel();
}

std::size_t TQOV_Combination_List_Model::listed() const
{
    // Whenever all_ is true, result_ is set and text_order is non-empty, so this never reads
    // through a null result.
    return all_ ? result_->text_order.size() : rows_.size();
}

int32_t TQOV_Combination_List_Model::at(std::size_t Row) const
{
    return all_ ? result_->text_order[Row] : rows_[Row];
}

std::optional<qov_finder::FoundCombination> TQOV_Combination_List_Model::Combination(int Row) const
{
    if (!result_ || Row < 0 || static_cast<std::size_t>(Row) >= listed())
        return std::nullopt;
    const std::size_t position = static_cast<std::size_t>(at(static_cast<std::size_t>(Row)));
    // A position beyond the finder's table gives no combination rather than an out-of-range read.
    if (position >= result_->finder.TableSize())
        return std::nullopt;
    return result_->finder.At(position);
}

int TQOV_Combination_List_Model::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The placeholder is one row for the view, although Listed() counts it as none.
    return noneLine_ ? 1 : static_cast<int>(listed());
}

QVariant TQOV_Combination_List_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    if (noneLine_) {
        if (role == Qt::DisplayRole && index.row() == 0)
            return QStringLiteral("No Combinations Found");
        return {};
    }
    const std::optional<qov_finder::FoundCombination> c = Combination(index.row());
    if (!c)
        return {};
    if (role == Qt::DisplayRole) {
        const std::string text = c->Text(result_->finder.Base());
        // Text() yields only digits and " - ", so Latin-1 converts it without loss.
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == CountRole)
        return c->count;
    return {};
}
