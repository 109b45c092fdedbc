/*
 * Keeps a list's row selection as bit words instead of Qt's selection ranges, so even large lists
 * stay cheap. kept_ holds the finished selection, and pending_ holds the rows of the selection in
 * progress, with pendingOp_ saying how they combine. word() merges the two on every read, so a
 * drag can mark its rows again without touching kept_. Each change takes a snapshot of the merged
 * words, applies itself, and then announce compares word by word and emits Spans_Changed with the
 * runs added and dropped. The base QItemSelectionModel is quietly made to hold only the first
 * selected row. The model's insert, remove and layout signals move the bits, and a sort carries
 * them through source rows.
 */
#include "modules/list_frame/row_selection.h"

#include "modules/list_frame/list_model.h"

#include <QSignalBlocker>

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t wordsFor(int rows)
{
    // One bit per row: 65 rows take 2 words, and 0 or fewer rows take none.
    return rows > 0 ? (static_cast<std::size_t>(rows) + 63) / 64 : 0;
}

// Sets the bits of rows First..Last (inclusive).
void setBits(std::vector<uint64_t>& words, int first, int last)
{
    // Rows must satisfy 0 <= first <= last < rows. Example for 3..130: a=0 and b=2. head sets bits
    // 3..63 of word 0, word 1 is filled, and tail (~0 >> 61) sets bits 0..2 of word 2.
    const std::size_t a = static_cast<std::size_t>(first) >> 6;
    const std::size_t b = static_cast<std::size_t>(last) >> 6;
    const uint64_t head = ~uint64_t{0} << (first & 63);
    const uint64_t tail = ~uint64_t{0} >> (63 - (last & 63));
    if (a == b) {
        words[a] |= head & tail;
        return;
    }
    words[a] |= head;
    std::fill(words.begin() + static_cast<std::ptrdiff_t>(a + 1), words.begin() + static_cast<std::ptrdiff_t>(b),
              ~uint64_t{0});
    words[b] |= tail;
}

} // namespace

TQOV_Row_Selection_Model::TQOV_Row_Selection_Model(TQOV_List_Model* Model, QObject* parent)
    : QItemSelectionModel(Model, parent), list_(Model)
{
    resize(Model->rowCount());
    // Only top-level rows are followed, since a table has no child rows.
    connect(Model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            insertRows(first, last - first + 1);
    });
    connect(Model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            removeRows(first, last - first + 1);
    });
    connect(Model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { layoutAboutToChange(); });
    connect(Model, &QAbstractItemModel::layoutChanged, this, [this] { layoutChanged(); });
}

uint64_t TQOV_Row_Selection_Model::word(std::size_t w) const
{
    // pending_ is applied to kept_ according to the operation in progress: OR for Select, AND-NOT
    // for Deselect, XOR for Toggle.
    switch (pendingOp_) {
    case Pending::None:
        return kept_[w];
    case Pending::Select:
        return kept_[w] | pending_[w];
    case Pending::Deselect:
        return kept_[w] & ~pending_[w];
    case Pending::Toggle:
        return kept_[w] ^ pending_[w];
    }
    return kept_[w];
}

void TQOV_Row_Selection_Model::resize(int Rows)
{
    rows_ = std::max(Rows, 0);
    kept_.assign(wordsFor(rows_), 0);
    pending_.assign(wordsFor(rows_), 0);
    pendingOp_ = Pending::None;
}

bool TQOV_Row_Selection_Model::Is_Row_Selected(int Row) const
{
    if (Row < 0 || Row >= rows_)
        return false;
    // A row's bit is bit Row % 64 of word Row / 64, read through the merged view.
    return (word(static_cast<std::size_t>(Row) >> 6) >> (Row & 63)) & 1;
}

bool TQOV_Row_Selection_Model::Any_Selected() const
{
    return First_Selected() >= 0;
}

int TQOV_Row_Selection_Model::Selected_Count() const
{
    int count = 0;
    for (std::size_t w = 0; w < kept_.size(); ++w)
        count += std::popcount(word(w));
    return count;
}

int TQOV_Row_Selection_Model::First_Selected() const
{
    for (std::size_t w = 0; w < kept_.size(); ++w) {
        if (const uint64_t bits = word(w))
            return static_cast<int>(w * 64) + std::countr_zero(bits);
    }
    return -1;
}

std::vector<int> TQOV_Row_Selection_Model::Selected_Rows() const
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(Selected_Count()));
    for (std::size_t w = 0; w < kept_.size(); ++w) {
        // bits &= bits - 1 clears the lowest set bit, so each pass yields one selected row, in
        // ascending order.
        for (uint64_t bits = word(w); bits; bits &= bits - 1)
            rows.push_back(static_cast<int>(w * 64) + std::countr_zero(bits));
    }
    return rows;
}

std::vector<char> TQOV_Row_Selection_Model::Selected_Flags() const
{
    std::vector<char> flags(static_cast<std::size_t>(rows_), 0);
    for (std::size_t w = 0; w < kept_.size(); ++w) {
        for (uint64_t bits = word(w); bits; bits &= bits - 1)
            flags[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = 1;
    }
    return flags;
}

void TQOV_Row_Selection_Model::Select_Flags(const std::vector<char>& Flags)
{
    // If the model's row count changed without a signal, the selection starts empty so the flags
    // map onto the current rows.
    if (rows_ != list_->rowCount())
        clearAll();
    snapshot(before_);
    keepFlags(Flags);
    announce(before_);
}

void TQOV_Row_Selection_Model::keepFlags(const std::vector<char>& Flags)
{
    std::fill(kept_.begin(), kept_.end(), 0);
    std::fill(pending_.begin(), pending_.end(), 0);
    pendingOp_ = Pending::None;
    // Flags shorter than the row count leave the remaining rows unselected; extra flags are
    // ignored.
    const std::size_t n = std::min(Flags.size(), static_cast<std::size_t>(rows_));
    // Sixty-four flags to a word without a branch: "Select All" packs a million.
    for (std::size_t w = 0; w * 64 < n; ++w) {
        const std::size_t first = w * 64;
        const std::size_t count = std::min<std::size_t>(64, n - first);
        uint64_t bits = 0;
        for (std::size_t b = 0; b < count; ++b)
            bits |= uint64_t{Flags[first + b] != 0} << b;
        kept_[w] = bits;
    }
}

void TQOV_Row_Selection_Model::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    // An invalid index selects nothing but still ends the selection in progress.
    select(QItemSelection(index, index), command);
}

void TQOV_Row_Selection_Model::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    // NoUpdate changes nothing and does not finish the selection in progress.
    if (command == NoUpdate)
        return;
    if (rows_ != list_->rowCount())
        clearAll(); // the rows changed unannounced: nothing selected can be trusted
    snapshot(before_);
    // Clear also drops the selection in progress, so the command's own rows are all that remain.
    if (command & Clear) {
        std::fill(kept_.begin(), kept_.end(), 0);
        std::fill(pending_.begin(), pending_.end(), 0);
        pendingOp_ = Pending::None;
    }
    // Without Current the selection in progress is kept and a new one starts;
    // with it, the new rows replace those of the one in progress (a drag, a
    // Shift+click).
    if (!(command & Current))
        finish();
    if (command & (Select | Deselect | Toggle)) {
        // With Current, the rows of the earlier pending operation are discarded before the new
        // rows are marked.
        if (pendingOp_ != Pending::None)
            std::fill(pending_.begin(), pending_.end(), 0);
        markRows(selection);
        // When flags are combined, Deselect wins over Toggle and Toggle over Select.
        // ClearAndSelect, for example, empties kept_ and makes the new rows a pending Select.
        pendingOp_ = command & Deselect ? Pending::Deselect : command & Toggle ? Pending::Toggle : Pending::Select;
    }
    announce(before_);
}

void TQOV_Row_Selection_Model::clear()
{
    select(QItemSelection(), Clear);
    // Clearing the current index as well makes clear() drop both the selection and the current
    // index.
    clearCurrentIndex();
}

void TQOV_Row_Selection_Model::reset()
{
    // Qt calls this at every reset of the model, quietly, as its own reset is.
    const QSignalBlocker quiet(this);
    // The bits are resized to the model's new row count, and any selection held for a sort is
    // dropped.
    clearAll();
    QItemSelectionModel::reset();
}

void TQOV_Row_Selection_Model::finish()
{
    if (pendingOp_ == Pending::None)
        return;
    // Folds the selection in progress into kept_, so later commands start from the merged result.
    for (std::size_t w = 0; w < kept_.size(); ++w)
        kept_[w] = word(w);
    std::fill(pending_.begin(), pending_.end(), 0);
    pendingOp_ = Pending::None;
}

void TQOV_Row_Selection_Model::markRows(const QItemSelection& Selection)
{
    for (const QItemSelectionRange& range : Selection) {
        // Ranges from another model are ignored. Each range is clamped to the existing rows, so
        // out-of-range parts select nothing.
        if (!range.isValid() || range.model() != list_)
            continue;
        const int top = std::max(range.top(), 0);
        const int bottom = std::min(range.bottom(), rows_ - 1);
        if (top <= bottom)
            setBits(pending_, top, bottom);
    }
}

void TQOV_Row_Selection_Model::snapshot(Words& Into) const
{
    Into.resize(kept_.size());
    for (std::size_t w = 0; w < kept_.size(); ++w)
        Into[w] = word(w);
}

void TQOV_Row_Selection_Model::announce(const Words& Before)
{
    // Every run of rows that changed, found a word at a time; a listener is
    // told of no row that is not selected.
    QOV_Row_Spans added, dropped;
    auto runs = [](QOV_Row_Spans& into, uint64_t bits, int base) {
        while (bits) {
            const int first = std::countr_zero(bits);
            // For bits 0b01110000: first = 4, and countr_one of bits >> 4 gives length 3, which is
            // the run 4..6.
            const int length = std::countr_one(bits >> first);
            // A run that starts at bit 0 right after a run ending at bit 63 of the previous word
            // is joined to it.
            if (!into.empty() && into.back().Last == base + first - 1)
                into.back().Last = base + first + length - 1; // a run that goes on from the last word
            else
                into.push_back({base + first, base + first + length - 1});
            // Shifting a 64-bit value by 64 is undefined, so a run reaching the top bit ends the
            // scan directly.
            bits = first + length >= 64 ? 0 : bits & (~uint64_t{0} << (first + length));
        }
    };
    for (std::size_t w = 0; w < kept_.size(); ++w) {
        const uint64_t now = word(w);
        const uint64_t was = Before[w];
        if (now == was)
            continue;
        const int base = static_cast<int>(w * 64);
        runs(added, now & ~was, base);
        runs(dropped, was & ~now, base);
    }
    // The held row is checked even when no bits changed, because the base selection may be out of
    // step after a resize.
    holdFirstRow();
    if (added.empty() && dropped.empty())
        return;
    emit Spans_Changed(added, dropped);
}

void TQOV_Row_Selection_Model::holdFirstRow()
{
    const int first = First_Selected();
    // Nothing is done when the same row is held and the base selection agrees on whether anything
    // is selected. heldRow_ = -2 never matches, so it forces the row to be selected again.
    if (first == heldRow_ && QItemSelectionModel::hasSelection() == (first >= 0))
        return;
    const int columns = list_->columnCount();
    // Changes to the base selection are made silently; listeners learn of changes only through
    // Spans_Changed.
    const QSignalBlocker quiet(this);
    if (first < 0 || columns <= 0)
        QItemSelectionModel::select(QItemSelection(), Clear);
    else
        QItemSelectionModel::select(QItemSelection(list_->index(first, 0), list_->index(first, columns - 1)),
                                    ClearAndSelect);
    heldRow_ = first;
}

void TQOV_Row_Selection_Model::clearAll()
{
    resize(list_->rowCount());
    bySource_.clear();
    heldRow_ = -1;
}

void TQOV_Row_Selection_Model::insertRows(int First, int Count)
{
    std::vector<char> flags = Selected_Flags();
    First = std::clamp(First, 0, static_cast<int>(flags.size()));
    // Inserted rows start unselected, and the rows after them shift down with their flags.
    flags.insert(flags.begin() + First, static_cast<std::size_t>(std::max(Count, 0)), 0);
    resize(list_->rowCount());
    keepFlags(flags);
    heldRow_ = -2; // Qt moved the row it held
    holdFirstRow();
}

void TQOV_Row_Selection_Model::removeRows(int First, int Count)
{
    std::vector<char> flags = Selected_Flags();
    First = std::clamp(First, 0, static_cast<int>(flags.size()));
    const int end = std::clamp(First + Count, First, static_cast<int>(flags.size()));
    // lost records whether any removed row was selected; only then are owners told that something
    // changed.
    const bool lost = std::find(flags.begin() + First, flags.begin() + end, 1) != flags.begin() + end;
    flags.erase(flags.begin() + First, flags.begin() + end);
    resize(list_->rowCount());
    keepFlags(flags);
    heldRow_ = -2; // Qt dropped or moved the row it held
    holdFirstRow();
    // The rows are gone, so there is nothing to name: owners ask again.
    if (lost)
        emit Spans_Changed({}, {});
}

void TQOV_Row_Selection_Model::layoutAboutToChange()
{
    // Sorting reorders the display rows: the selection is kept by source row.
    finish();
    bySource_.clear();
    if (!Any_Selected())
        return; // a list of ten million rows sorts without a pass for nothing
    bySource_.assign(static_cast<std::size_t>(rows_), 0);
    for (int d = 0; d < rows_; ++d) {
        if (!Is_Row_Selected(d))
            continue;
        const int source = list_->Source_Row(d);
        if (source >= 0 && source < rows_)
            bySource_[static_cast<std::size_t>(source)] = 1;
    }
}

void TQOV_Row_Selection_Model::layoutChanged()
{
    const std::vector<char> bySource = std::move(bySource_);
    bySource_.clear();
    const QSignalBlocker quiet(this); // the view repaints a new layout whole
    // Nothing was selected before or after, so only the base selection is brought into line.
    if (bySource.empty() && rows_ == list_->rowCount() && !Any_Selected()) {
        holdFirstRow();
        return;
    }
    // When the row count changed or no map was taken, the old marks cannot be placed, so the
    // selection is dropped.
    if (rows_ != list_->rowCount() || bySource.size() != static_cast<std::size_t>(rows_)) {
        clearAll();
        holdFirstRow();
        return;
    }
    std::fill(kept_.begin(), kept_.end(), 0);
    // Each display row's bit is set again from its source row under the new order.
    for (int d = 0; d < rows_; ++d) {
        const int source = list_->Source_Row(d);
        if (source >= 0 && source < rows_ && bySource[static_cast<std::size_t>(source)])
            kept_[static_cast<std::size_t>(d) >> 6] |= uint64_t{1} << (d & 63);
    }
    heldRow_ = -2; // Qt moved the row it held with its persistent index
    holdFirstRow();
}
