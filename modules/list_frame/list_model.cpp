#include "modules/list_frame/list_model.h"

#include "modules/list_frame/list_sort.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

TQOV_List_Model::TQOV_List_Model(QObject* parent) : QAbstractTableModel(parent) {}

TQOV_List_Model::~TQOV_List_Model() = default;

QString TQOV_List_Model::Cell_Text(int SourceRow, int Column) const
{
    return Column == 0 ? QString::number(Row_Number(SourceRow)) : QString();
}

TQOV_List_Model::Sort_Rule TQOV_List_Model::Column_Sort_Rule(int Column) const
{
    if (Column == 0)
        return Sort_Rule::Caption;
    const QString caption = Column_Caption(Column);
    if (caption == QLatin1String("Date") || caption == QLatin1String("Draw Machine"))
        return Sort_Rule::Text;
    return Sort_Rule::Integer;
}

std::optional<int64_t> TQOV_List_Model::Integer_Value(int SourceRow, int Column) const
{
    return qov_list::Integer_Text_Value(Cell_Text(SourceRow, Column));
}

Qt::Alignment TQOV_List_Model::Column_Alignment(int Column) const
{
    return Column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
}

int32_t TQOV_List_Model::Send_Index(int SourceRow) const
{
    return static_cast<int32_t>(Row_Number(SourceRow) - 1);
}

void TQOV_List_Model::Csv_Header(QOV_Csv_Line&) const {}

void TQOV_List_Model::Csv_Row(int, QOV_Csv_Line&) const {}

void TQOV_List_Model::Reload()
{
    beginResetModel();
    order_.clear();
    order_.shrink_to_fit();
    endResetModel();
}

void TQOV_List_Model::Remove_Source_Rows(const std::vector<int32_t>& Removed)
{
    beginResetModel();
    if (!order_.empty()) {
        // Old source row -> new source row, -1 for a removed one.
        std::vector<int32_t> renumbered(order_.size());
        std::size_t next = 0;
        int32_t kept = 0;
        for (std::size_t r = 0; r < renumbered.size(); ++r) {
            if (next < Removed.size() && Removed[next] == static_cast<int32_t>(r)) {
                renumbered[r] = -1;
                ++next;
            } else {
                renumbered[r] = kept++;
            }
        }
        std::size_t out = 0;
        for (const int32_t source : order_) {
            const int32_t now = source >= 0 && static_cast<std::size_t>(source) < renumbered.size()
                                    ? renumbered[static_cast<std::size_t>(source)]
                                    : -1;
            if (now >= 0)
                order_[out++] = now;
        }
        order_.resize(out);
        // Not the module's count: the caller's data and the order disagree, so start again.
        if (static_cast<int>(order_.size()) != Source_Row_Count())
            order_.clear();
        bool identity = true;
        for (std::size_t i = 0; i < order_.size() && identity; ++i)
            identity = order_[i] == static_cast<int32_t>(i);
        if (identity)
            order_.clear();
    }
    endResetModel();
}

int TQOV_List_Model::Display_Row(int SourceRow) const
{
    if (SourceRow < 0 || SourceRow >= Source_Row_Count())
        return -1;
    if (order_.empty())
        return SourceRow;
    const auto found = std::find(order_.begin(), order_.end(), SourceRow);
    return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

namespace {

// Sorts (key, source row) pairs; the row breaks ties, which keeps the order stable.
template <typename Key, typename Less>
std::vector<int32_t> orderBy(std::vector<std::pair<Key, int32_t>>& keyed, bool ascending, Less less)
{
    if (ascending) {
        std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            return less(a.first, b.first) || (!less(b.first, a.first) && a.second < b.second);
        });
    } else {
        std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            return less(b.first, a.first) || (!less(a.first, b.first) && a.second < b.second);
        });
    }
    std::vector<int32_t> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
    return order;
}

// Sorts the values a byte at a time from the lowest (a stable radix sort),
// passing over the bytes every value shares. The counts of all eight bytes
// are taken in one read.
void radixSort(std::vector<uint64_t>& values)
{
    std::vector<std::array<std::size_t, 257>> start(8);
    for (uint64_t v : values)
        for (int b = 0; b < 8; ++b)
            ++start[static_cast<std::size_t>(b)][((v >> (8 * b)) & 0xff) + 1];
    std::vector<uint64_t> spare(values.size());
    for (int b = 0; b < 8; ++b) {
        std::array<std::size_t, 257>& at = start[static_cast<std::size_t>(b)];
        if (std::find(at.begin() + 1, at.end(), values.size()) != at.end())
            continue;
        std::partial_sum(at.begin(), at.end(), at.begin());
        const int shift = 8 * b;
        for (uint64_t v : values)
            spare[at[(v >> shift) & 0xff]++] = v;
        values.swap(spare);
    }
}

// The rows ordered by whole-number keys (a missing key after every number,
// ascending), rows with equal keys in the module's order. Keys whose range
// fits 32 bits go with their row into one 64-bit value each and are radix
// sorted: a list may have ten million rows.
std::vector<int32_t> orderByIntegers(const std::vector<int64_t>& keys, const std::vector<char>& missing,
                                     bool ascending)
{
    const std::size_t n = keys.size();
    int64_t low = 0, high = 0;
    bool any = false;
    for (std::size_t r = 0; r < n; ++r) {
        if (missing[r])
            continue;
        low = any ? std::min(low, keys[r]) : keys[r];
        high = any ? std::max(high, keys[r]) : keys[r];
        any = true;
    }
    // The span of the keys, one more place for a missing key.
    const uint64_t spread = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    if (any && spread < 0xffffffffull) {
        const uint64_t span = spread + 1;
        std::vector<uint64_t> packed(n);
        for (std::size_t r = 0; r < n; ++r) {
            uint64_t k = missing[r] ? span : static_cast<uint64_t>(keys[r]) - static_cast<uint64_t>(low);
            if (!ascending)
                k = span - k;
            packed[r] = (k << 32) | static_cast<uint32_t>(r);
        }
        radixSort(packed);
        std::vector<int32_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = static_cast<int32_t>(static_cast<uint32_t>(packed[i]));
        return order;
    }
    using Key = std::pair<bool, int64_t>;
    std::vector<std::pair<Key, int32_t>> keyed(n);
    for (std::size_t r = 0; r < n; ++r)
        keyed[r] = {Key{missing[r] != 0, missing[r] ? 0 : keys[r]}, static_cast<int32_t>(r)};
    return orderBy(keyed, ascending, std::less<Key>());
}

} // namespace

void TQOV_List_Model::Sort_Rows(int Column, bool Ascending)
{
    const int n = Source_Row_Count();
    std::vector<int32_t> order;
    if (Column < 0 || Column >= Column_Count())
        Column = 0;
    switch (Column_Sort_Rule(Column)) {
    case Sort_Rule::Caption: {
        std::vector<int64_t> keys(static_cast<std::size_t>(n));
        bool natural = Ascending;
        for (int r = 0; r < n; ++r) {
            keys[static_cast<std::size_t>(r)] = Row_Number(r);
            if (r > 0 && keys[static_cast<std::size_t>(r)] < keys[static_cast<std::size_t>(r) - 1])
                natural = false;
        }
        if (natural)
            break; // the module's order already is the ascending order
        order = orderByIntegers(keys, std::vector<char>(static_cast<std::size_t>(n), 0), Ascending);
        break;
    }
    case Sort_Rule::Integer: {
        // A cell that shows no number sorts after every number.
        std::vector<int64_t> keys(static_cast<std::size_t>(n));
        std::vector<char> missing(static_cast<std::size_t>(n), 0);
        for (int r = 0; r < n; ++r) {
            const std::optional<int64_t> v = Integer_Value(r, Column);
            keys[static_cast<std::size_t>(r)] = v.value_or(0);
            missing[static_cast<std::size_t>(r)] = v.has_value() ? 0 : 1;
        }
        order = orderByIntegers(keys, missing, Ascending);
        break;
    }
    case Sort_Rule::Text: {
        std::vector<std::pair<QString, int32_t>> keyed(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r)
            keyed[static_cast<std::size_t>(r)] = {Cell_Text(r, Column).toCaseFolded(), r};
        order = orderBy(keyed, Ascending, std::less<QString>());
        break;
    }
    }
    applyOrder(std::move(order));
}

void TQOV_List_Model::applyOrder(std::vector<int32_t> order)
{
    bool identity = true;
    for (std::size_t i = 0; i < order.size() && identity; ++i)
        identity = order[i] == static_cast<int32_t>(i);
    if (identity)
        order.clear();
    if (order == order_)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int32_t> sources;
    sources.reserve(static_cast<std::size_t>(persistent.size()));
    for (const QModelIndex& index : persistent)
        sources.push_back(Source_Row(index.row()));
    order_ = std::move(order);
    order_.shrink_to_fit();
    if (!persistent.isEmpty()) {
        // Where each source row now stands, built only when someone holds an index.
        std::vector<int32_t> where(static_cast<std::size_t>(Source_Row_Count()));
        for (int d = 0; d < static_cast<int>(where.size()); ++d)
            where[static_cast<std::size_t>(Source_Row(d))] = d;
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (qsizetype i = 0; i < persistent.size(); ++i)
            moved.push_back(index(where[static_cast<std::size_t>(sources[static_cast<std::size_t>(i)])],
                                  persistent[i].column()));
        changePersistentIndexList(persistent, moved);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TQOV_List_Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Source_Row_Count();
}

int TQOV_List_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Column_Count();
}

QVariant TQOV_List_Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Source_Row_Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cell_Text(Source_Row(index.row()), index.column());
    case Qt::TextAlignmentRole:
        return static_cast<int>(Column_Alignment(index.column()));
    default:
        return {};
    }
}

QVariant TQOV_List_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Column_Count())
        return {};
    if (role == Qt::DisplayRole)
        return Column_Caption(section);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Column_Alignment(section));
    return {};
}

Qt::ItemFlags TQOV_List_Model::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
