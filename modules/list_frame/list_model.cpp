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

// Keys are split by digits of at most this many bits: the rows of one digit
// value then go to few enough places at once for the caches to hold them.
constexpr int kDigitBits = 11;
// Groups of at most this many rows are sorted whole, by key and row.
constexpr std::size_t kGroupRows = std::size_t{1} << 14;

} // namespace

// The rows ordered by the whole-number keys of a column (rows without a key
// after every number, ascending), rows with equal keys in the module's order;
// false when that is the module's order. Keys whose range fits 32 bits are
// kept as 32 bits and counted or split by digits in place: a list may have
// ten million rows. Keys already in order take no buffer at all.
bool TQOV_List_Model::orderByIntegers(int Column, bool Caption, bool Ascending)
{
    Sort_Buffers& b = sort_;
    const int n = Source_Row_Count();
    auto key = [&](int r) -> std::optional<int64_t> {
        return Caption ? std::optional<int64_t>(Row_Number(r)) : Integer_Value(r, Column);
    };
    b.missing.clear();
    bool inOrder = true, stored = false, sawKey = false;
    int64_t low = 0, high = 0, previous = 0;
    for (int r = 0; r < n; ++r) {
        const std::optional<int64_t> v = key(r);
        if (v) {
            if (inOrder)
                inOrder = Ascending ? b.missing.empty() && (!sawKey || *v >= previous) : !sawKey || *v <= previous;
            low = sawKey ? std::min(low, *v) : *v;
            high = sawKey ? std::max(high, *v) : *v;
            previous = *v;
            sawKey = true;
        } else {
            b.missing.push_back(r);
            inOrder = inOrder && (Ascending || !sawKey);
        }
        if (!inOrder && !stored) {
            // The first row out of order: from here on the keys are kept, and
            // the rows before it are read again.
            b.narrow.resize(static_cast<std::size_t>(n));
            for (int e = 0; e < r; ++e)
                b.narrow[static_cast<std::size_t>(e)] = static_cast<uint32_t>(key(e).value_or(0));
            stored = true;
        }
        if (stored)
            b.narrow[static_cast<std::size_t>(r)] = static_cast<uint32_t>(v.value_or(0));
    }
    if (inOrder)
        return false;
    const uint64_t spread = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    if (spread >= 0xffffffffull) {
        using Key = std::pair<bool, int64_t>;
        std::vector<std::pair<Key, int32_t>> keyed(static_cast<std::size_t>(n));
        std::size_t nextMissing = 0;
        for (int r = 0; r < n; ++r) {
            const bool none = nextMissing < b.missing.size() && b.missing[nextMissing] == r;
            nextMissing += none ? 1 : 0;
            keyed[static_cast<std::size_t>(r)] = {Key{none, none ? 0 : key(r).value_or(0)}, r};
        }
        b.order = orderBy(keyed, Ascending, std::less<Key>());
        return true;
    }
    // Each key as its place in the span, one more place for a missing key.
    // The low 32 bits of two keys less than 2^32 apart give their distance.
    const uint32_t span = static_cast<uint32_t>(spread + 1);
    const uint32_t base = static_cast<uint32_t>(low);
    std::size_t nextMissing = 0;
    for (std::size_t r = 0; r < b.narrow.size(); ++r) {
        uint32_t k;
        if (nextMissing < b.missing.size() && static_cast<std::size_t>(b.missing[nextMissing]) == r) {
            ++nextMissing;
            k = span;
        } else {
            k = b.narrow[r] - base;
        }
        b.narrow[r] = Ascending ? k : span - k;
    }
    b.order.resize(static_cast<std::size_t>(n));
    // The highest digit (the only one of a short key), counted: where each
    // value's rows start, then the rows in their order.
    const int keyBits = std::bit_width(span);
    const int shift = std::max(0, keyBits - kDigitBits);
    std::vector<std::size_t> starts((std::size_t{1} << std::min(keyBits, kDigitBits)) + 1, 0);
    for (uint32_t k : b.narrow)
        ++starts[static_cast<std::size_t>(k >> shift) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t r = 0; r < b.narrow.size(); ++r)
        b.order[next[b.narrow[r] >> shift]++] = static_cast<int32_t>(r);
    if (shift > 0) {
        for (std::size_t d = 0; d + 1 < starts.size(); ++d)
            sortGroup(starts[d], starts[d + 1], shift, true);
    }
    return true;
}

// Orders the rows order[First..End), whose keys agree above their lowest
// Bits bits, by key and then by row.
void TQOV_List_Model::sortGroup(std::size_t First, std::size_t End, int Bits, bool RowsAscending)
{
    Sort_Buffers& b = sort_;
    if (End - First < 2)
        return;
    const auto begin = b.order.begin() + static_cast<std::ptrdiff_t>(First);
    const auto end = b.order.begin() + static_cast<std::ptrdiff_t>(End);
    if (Bits == 0) {
        // Equal keys: the module's order.
        if (!RowsAscending)
            std::sort(begin, end);
        return;
    }
    const uint32_t mask = Bits >= 32 ? ~uint32_t{0} : (uint32_t{1} << Bits) - 1;
    const std::size_t size = End - First;
    if (size <= kGroupRows) {
        b.group.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            const int32_t row = begin[static_cast<std::ptrdiff_t>(i)];
            b.group[i] = static_cast<uint64_t>(b.narrow[static_cast<std::size_t>(row)] & mask) << 32 |
                         static_cast<uint32_t>(row);
        }
        if (RowsAscending) {
            // Rows in order: a stable pass per digit of the key's low bits.
            const int passes = (Bits + kDigitBits - 1) / kDigitBits;
            const int width = (Bits + passes - 1) / passes;
            const std::size_t buckets = std::size_t{1} << width;
            b.spare.resize(size);
            std::size_t counts[(std::size_t{1} << kDigitBits) + 1];
            for (int p = 0; p < passes; ++p) {
                const int shift = 32 + p * width;
                std::fill(counts, counts + buckets + 1, 0);
                for (uint64_t v : b.group)
                    ++counts[((v >> shift) & (buckets - 1)) + 1];
                std::partial_sum(counts, counts + buckets + 1, counts);
                for (uint64_t v : b.group)
                    b.spare[counts[(v >> shift) & (buckets - 1)]++] = v;
                b.group.swap(b.spare);
            }
        } else {
            std::sort(b.group.begin(), b.group.end());
        }
        for (std::size_t i = 0; i < size; ++i)
            begin[static_cast<std::ptrdiff_t>(i)] = static_cast<int32_t>(static_cast<uint32_t>(b.group[i]));
        return;
    }
    // A big group is split by its next digit in place, which loses the
    // order of its rows: the parts are ordered by key and row again.
    const int width = std::min(Bits, kDigitBits);
    const int shift = Bits - width;
    const uint32_t digit = (uint32_t{1} << width) - 1;
    auto digitOf = [&](int32_t row) { return (b.narrow[static_cast<std::size_t>(row)] >> shift) & digit; };
    std::vector<std::size_t> starts((std::size_t{1} << width) + 1, 0);
    for (auto at = begin; at != end; ++at)
        ++starts[digitOf(*at) + 1];
    if (std::find(starts.begin() + 1, starts.end(), size) != starts.end()) {
        sortGroup(First, End, shift, RowsAscending); // one digit value for all: nothing to move
        return;
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t d = 0; d + 1 < starts.size(); ++d) {
        // Each place of digit d takes a row of digit d, swapped in from where it lies.
        while (next[d] < starts[d + 1]) {
            int32_t row = begin[static_cast<std::ptrdiff_t>(next[d])];
            for (uint32_t v = digitOf(row); v != d; v = digitOf(row))
                std::swap(row, begin[static_cast<std::ptrdiff_t>(next[v]++)]);
            begin[static_cast<std::ptrdiff_t>(next[d]++)] = row;
        }
    }
    for (std::size_t d = 0; d + 1 < starts.size(); ++d)
        sortGroup(First + starts[d], First + starts[d + 1], shift, false);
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
    case Sort_Rule::Integer:
        // A cell that shows no number sorts after every number.
        reordered = orderByIntegers(Column, Column_Sort_Rule(Column) == Sort_Rule::Caption, Ascending);
        break;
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
