#include "modules/list_frame/list_model.h"

#include "modules/list_frame/list_sort.h"

#include <algorithm>
#include <bit>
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
    // New rows: the buffers of the last sort are given back until the next.
    sort_ = Sort_Buffers();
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

// Keys are sorted by digits of at most this many bits: the rows of one digit
// value then go to few enough places at once for the caches to hold them.
constexpr int kDigitBits = 11;

// Sorts the values (key << 32 | row), keys below 2^KeyBits, by their keys a
// digit at a time from the lowest (a stable radix sort). The rows went in
// ascending, so their bits need no pass; neither does a digit every value
// shares. The counts of all digits are taken in one read.
void radixSortKeys(std::vector<uint64_t>& values, std::vector<uint64_t>& spare, int KeyBits)
{
    const int passes = std::max(1, (KeyBits + kDigitBits - 1) / kDigitBits);
    const int width = (KeyBits + passes - 1) / passes;
    const std::size_t buckets = std::size_t{1} << width;
    const uint64_t digit = buckets - 1;
    std::vector<std::size_t> start(static_cast<std::size_t>(passes) * (buckets + 1), 0);
    for (uint64_t v : values)
        for (int p = 0; p < passes; ++p)
            ++start[static_cast<std::size_t>(p) * (buckets + 1) + ((v >> (32 + p * width)) & digit) + 1];
    spare.resize(values.size());
    for (int p = 0; p < passes; ++p) {
        const auto at = start.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(p) * (buckets + 1));
        const auto end = at + static_cast<std::ptrdiff_t>(buckets + 1);
        if (std::find(at + 1, end, values.size()) != end)
            continue;
        std::partial_sum(at, end, at);
        const int shift = 32 + p * width;
        for (uint64_t v : values)
            spare[at[static_cast<std::ptrdiff_t>((v >> shift) & digit)]++] = v;
        values.swap(spare);
    }
}

} // namespace

// The rows ordered by the whole-number keys in keys (a missing key, the rows
// in missing, after every number, ascending), rows with equal keys in the
// module's order; false when that is the module's order. Keys whose range fits
// 32 bits are counted or radix sorted in the buffers of earlier sorts: a list
// may have ten million rows.
bool TQOV_List_Model::orderByIntegers(bool ascending)
{
    Sort_Buffers& b = sort_;
    const std::size_t n = b.keys.size();
    auto key = [&b](std::size_t r) { return static_cast<int64_t>(b.keys[r]); };
    int64_t low = 0, high = 0;
    bool any = false;
    std::size_t nextMissing = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (nextMissing < b.missing.size() && static_cast<std::size_t>(b.missing[nextMissing]) == r) {
            ++nextMissing;
            continue;
        }
        low = any ? std::min(low, key(r)) : key(r);
        high = any ? std::max(high, key(r)) : key(r);
        any = true;
    }
    if (!any)
        return false; // no row has a key: all are equal
    const uint64_t spread = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    if (spread >= 0xffffffffull) {
        using Key = std::pair<bool, int64_t>;
        std::vector<std::pair<Key, int32_t>> keyed(n);
        nextMissing = 0;
        for (std::size_t r = 0; r < n; ++r) {
            const bool none = nextMissing < b.missing.size() && static_cast<std::size_t>(b.missing[nextMissing]) == r;
            nextMissing += none ? 1 : 0;
            keyed[r] = {Key{none, none ? 0 : key(r)}, static_cast<int32_t>(r)};
        }
        b.order = orderBy(keyed, ascending, std::less<Key>());
        return true;
    }
    // Each key as its place in the span, one more place for a missing key;
    // a list already in that order (every key equal, say) needs no sort.
    const uint32_t span = static_cast<uint32_t>(spread + 1);
    b.narrow.resize(n);
    bool sorted = true;
    uint32_t previous = 0;
    nextMissing = 0;
    for (std::size_t r = 0; r < n; ++r) {
        uint32_t k;
        if (nextMissing < b.missing.size() && static_cast<std::size_t>(b.missing[nextMissing]) == r) {
            ++nextMissing;
            k = span;
        } else {
            k = static_cast<uint32_t>(b.keys[r] - static_cast<uint64_t>(low));
        }
        if (!ascending)
            k = span - k;
        b.narrow[r] = k;
        sorted = sorted && k >= previous;
        previous = k;
    }
    if (sorted)
        return false;
    b.order.resize(n);
    const int keyBits = std::bit_width(span);
    if (keyBits <= kDigitBits) {
        // One digit: where each key's rows start, then the rows in their order.
        b.counts.assign((std::size_t{1} << keyBits) + 1, 0);
        for (uint32_t k : b.narrow)
            ++b.counts[static_cast<std::size_t>(k) + 1];
        std::partial_sum(b.counts.begin(), b.counts.end(), b.counts.begin());
        for (std::size_t r = 0; r < n; ++r)
            b.order[b.counts[b.narrow[r]]++] = static_cast<int32_t>(r);
        return true;
    }
    // The keys are read: their buffer takes the packed values.
    std::vector<uint64_t>& packed = b.keys;
    for (std::size_t r = 0; r < n; ++r)
        packed[r] = (static_cast<uint64_t>(b.narrow[r]) << 32) | static_cast<uint32_t>(r);
    radixSortKeys(packed, b.spare, keyBits);
    for (std::size_t i = 0; i < n; ++i)
        b.order[i] = static_cast<int32_t>(static_cast<uint32_t>(packed[i]));
    return true;
}

void TQOV_List_Model::Sort_Rows(int Column, bool Ascending)
{
    const int n = Source_Row_Count();
    if (Column < 0 || Column >= Column_Count())
        Column = 0;
    Sort_Buffers& b = sort_;
    bool reordered = false;
    switch (Column_Sort_Rule(Column)) {
    case Sort_Rule::Caption:
    case Sort_Rule::Integer: {
        // A cell that shows no number sorts after every number.
        const bool caption = Column_Sort_Rule(Column) == Sort_Rule::Caption;
        b.keys.resize(static_cast<std::size_t>(n));
        b.missing.clear();
        for (int r = 0; r < n; ++r) {
            if (caption) {
                b.keys[static_cast<std::size_t>(r)] = static_cast<uint64_t>(Row_Number(r));
                continue;
            }
            const std::optional<int64_t> v = Integer_Value(r, Column);
            b.keys[static_cast<std::size_t>(r)] = static_cast<uint64_t>(v.value_or(0));
            if (!v)
                b.missing.push_back(r);
        }
        reordered = orderByIntegers(Ascending);
        break;
    }
    case Sort_Rule::Text: {
        std::vector<std::pair<QString, int32_t>> keyed(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r)
            keyed[static_cast<std::size_t>(r)] = {Cell_Text(r, Column).toCaseFolded(), r};
        b.order = orderBy(keyed, Ascending, std::less<QString>());
        reordered = true;
        break;
    }
    }
    applyOrder(reordered);
}

void TQOV_List_Model::applyOrder(bool Reordered)
{
    std::vector<int32_t>& next = sort_.order;
    if (Reordered) {
        bool identity = true;
        for (std::size_t i = 0; i < next.size() && identity; ++i)
            identity = next[i] == static_cast<int32_t>(i);
        Reordered = !identity;
    }
    if (Reordered ? next == order_ : order_.empty())
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int32_t> sources;
    sources.reserve(static_cast<std::size_t>(persistent.size()));
    for (const QModelIndex& index : persistent)
        sources.push_back(Source_Row(index.row()));
    // The old order's buffer serves the next sort.
    if (Reordered) {
        order_.swap(next);
    } else {
        std::vector<int32_t> old;
        old.swap(order_);
        if (old.capacity() > next.capacity())
            next.swap(old);
    }
    if (!persistent.isEmpty()) {
        // Where each held row now stands, found in one pass over the rows.
        std::vector<std::pair<int32_t, qsizetype>> held;
        held.reserve(sources.size());
        for (qsizetype i = 0; i < persistent.size(); ++i)
            held.emplace_back(sources[static_cast<std::size_t>(i)], i);
        std::sort(held.begin(), held.end());
        std::vector<bool> isHeld(static_cast<std::size_t>(Source_Row_Count()));
        for (const auto& h : held)
            if (h.first >= 0 && static_cast<std::size_t>(h.first) < isHeld.size())
                isHeld[static_cast<std::size_t>(h.first)] = true;
        QModelIndexList moved = persistent;
        for (int d = 0; d < static_cast<int>(isHeld.size()); ++d) {
            const int32_t source = Source_Row(d);
            if (!isHeld[static_cast<std::size_t>(source)])
                continue;
            auto at = std::lower_bound(held.begin(), held.end(), std::make_pair(source, qsizetype{0}));
            for (; at != held.end() && at->first == source; ++at)
                moved[at->second] = index(d, persistent[at->second].column());
        }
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
