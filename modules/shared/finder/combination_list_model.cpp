#include "modules/shared/finder/combination_list_model.h"

TQOV_Combination_List_Model::TQOV_Combination_List_Model(QObject* parent) : QAbstractListModel(parent) {}

void TQOV_Combination_List_Model::Set_Result(std::shared_ptr<const qov_finder::FinderResult> Result)
{
    beginResetModel();
    result_ = std::move(Result);
    rows_.clear();
    noneLine_ = false;
    endResetModel();
}

void TQOV_Combination_List_Model::Set_Rows(std::vector<int32_t> Rows, bool NoneLine)
{
    beginResetModel();
    rows_ = result_ ? std::move(Rows) : std::vector<int32_t>{};
    noneLine_ = NoneLine && rows_.empty();
    endResetModel();
}

void TQOV_Combination_List_Model::Clear()
{
    beginResetModel();
    rows_.clear();
    noneLine_ = false;
    endResetModel();
}

const qov_finder::FoundCombination* TQOV_Combination_List_Model::Combination(int Row) const
{
    if (!result_ || Row < 0 || static_cast<std::size_t>(Row) >= rows_.size())
        return nullptr;
    const auto table = result_->finder.Table();
    const std::size_t at = static_cast<std::size_t>(rows_[static_cast<std::size_t>(Row)]);
    return at < table.size() ? &table[at] : nullptr;
}

int TQOV_Combination_List_Model::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return noneLine_ ? 1 : static_cast<int>(rows_.size());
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
    const qov_finder::FoundCombination* c = Combination(index.row());
    if (!c)
        return {};
    if (role == Qt::DisplayRole) {
        const std::string text = c->Text();
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == CountRole)
        return c->count;
    return {};
}
