/*
 * Runs the two combination tabs, each holding a size list, a view with its model, and the state of
 * one background count. Choosing a size calls FindCombinations, which clears the tab and has
 * startCount hand a worker its own filtered copy of the draws. The worker posts countEnded back to
 * this object, while a 30 ms timer only reports progress and watches for changed draws. A finished
 * count is listed by the worker or by ListCombinations and ListCombinationsInRange, which start a
 * count keeping single-draw subsets when a threshold or range needs them. The Range Limits window
 * is filled by ShowRangeLimits and its signals lead back to SetThreshold and
 * ListCombinationsInRange, and a chosen row runs a host search over the draws holding all its
 * numbers.
 */
#include "modules/statistics/search_combinations.h"
#include "platform/qov_pending_paint.h"

#include "modules/shared/finder/combination_list_model.h"
#include "modules/shared/finder/combination_list_view.h"
#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "framework/ui/message_page.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"
#include "modules/statistics/range_limits.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// One tab's widgets, its shown count and its running count; index 0 of lists_ is tab 1 and index 1
// is tab 2.
struct TQOV_Combination_Search::Combination_List {
    QWidget* Page = nullptr; // its tab
    int Number = 1; // 1 or 2
    int Set = 0;    // the main set it counts
    QComboBox* Sizes = nullptr;
    TQOV_Combination_List_View* Box = nullptr;
    TQOV_Combination_List_Model* Model = nullptr; // the shown count and its rows
    QPushButton* Cancel = nullptr;
    QMenu* Popup = nullptr;
    // One threshold per entry of Sizes, in the same order, each set to 2 when Setup fills the
    // list; ListCombinations may write 2 back when a lower one is refused.
    std::vector<int32_t> Thresholds;
    int32_t Minimum = 0, Maximum = 0;
    // Zero means no count is shown, and the listing methods then fill an empty box.
    int32_t Size = 0; // k of the shown count
    uint64_t Memory_Limit = qov_finder::kDefaultMemoryLimit;

    // The running count, and what it lists when it ends.
    qov_finder::FinderJob Job;
    // k of the running count; it becomes Size only when that count ends with kOk.
    int32_t Counted_K = 0;
    // The keep_from given to the worker: below 2, subsets found in a single draw are kept as well.
    int32_t Keep = 2;
    After Then = After::Threshold;
    // The range the worker lists when Then is After::Range; ListCombinationsInRange stores it
    // before startCount reads it.
    int32_t Low = 0, High = 0;
    uint64_t Fingerprint = 0; // of the draws it copied
    // Told apart from an earlier count whose end may still be on its way.
    uint64_t Generation = 0;
};

TQOV_Combination_Search::TQOV_Combination_Search(QOV_Search_Host& Host, QTabWidget& Tabs)
    : TQOV_Search_Kind(Host, Tabs)
{
    // The lists are made before buildPage, which reaches its tab through list().
    for (int i = 0; i < 2; ++i) {
        lists_[i] = std::make_unique<Combination_List>();
        lists_[i]->Number = i + 1;
        lists_[i]->Set = i;
    }
    tabs_.addTab(buildPage(1), QStringLiteral("Combinations"));
    tabs_.addTab(buildPage(2), QStringLiteral("Combinations 2"));
    // While Range Limits is open, switching to a combinations tab refills it with that tab's
    // figures.
    connect(&tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = tabs_.widget(index);
        if (page && (page == list(1).Page || page == list(2).Page) && rangeLimits_ && rangeLimits_->isVisible())
            ShowRangeLimits();
    });
    // Only the progress is polled: the end of a count comes from its worker.
    countTimer_ = new QTimer(this);
    countTimer_->setInterval(30);
    connect(countTimer_, &QTimer::timeout, this, [this] { pollCounts(); });

    // Host takes ownership of the window; if Own_Window gives back null, no signal is connected
    // and every later use checks rangeLimits_.
    auto limits = std::make_unique<TQOV_Statistics_Search_Sensitivity_Page>(Host.Window());
    rangeLimits_ = static_cast<TQOV_Statistics_Search_Sensitivity_Page*>(Host.Own_Window(std::move(limits)));
    if (rangeLimits_) {
        TQOV_Statistics_Search_Sensitivity_Page* limitsPage = rangeLimits_;
        connect(limitsPage, &TQOV_Statistics_Search_Sensitivity_Page::Threshold_Chosen, this,
                [this](int32_t value, int item, int list) { SetThreshold(value, item, list); });
        connect(limitsPage, &TQOV_Statistics_Search_Sensitivity_Page::Figures_Wanted, this,
                [this] { ShowRangeLimits(); });
        connect(limitsPage, &TQOV_Statistics_Search_Sensitivity_Page::Relist_Wanted, this,
                [this](int32_t low, int32_t high, int list) {
                    // When no count was needed the rows are ready now; otherwise countEnded calls
                    // Show_Relisted once the count ends.
                    ListCombinationsInRange(low, high, list);
                    if (!Counting(list) && rangeLimits_)
                        rangeLimits_->Show_Relisted(Listed_Count(list));
                });
    }
}

TQOV_Combination_Search::~TQOV_Combination_Search() = default;

TQOV_Combination_Search::Combination_List& TQOV_Combination_Search::list(int List)
{
    // Any List other than 2 means the first list, so 0 or 3 both reach tab 1.
    return *lists_[List == 2 ? 1 : 0];
}

const TQOV_Combination_Search::Combination_List& TQOV_Combination_Search::list(int List) const
{
    return *lists_[List == 2 ? 1 : 0];
}

int TQOV_Combination_Search::activeList() const
{
    // When neither combinations tab is current, tab 1 counts as active.
    return tabs_.currentWidget() == list(2).Page ? 2 : 1;
}

QWidget* TQOV_Combination_Search::buildPage(int List)
{
    Combination_List& l = list(List);
    auto* tab = l.Page = new QWidget();
    tab->setObjectName(List == 1 ? QStringLiteral("tsCombinations") : QStringLiteral("tsCombinations2"));
    auto* layout = new QVBoxLayout(tab);
    l.Sizes = new QComboBox(tab);
    l.Sizes->setObjectName(List == 1 ? QStringLiteral("ComboBox5") : QStringLiteral("ComboBox6"));
    // Editable but with NoInsert, so typed text never adds a size to the list.
    l.Sizes->setEditable(true);
    l.Sizes->setInsertPolicy(QComboBox::NoInsert);
    l.Box = new TQOV_Combination_List_View(tab);
    l.Box->setObjectName(List == 1 ? QStringLiteral("ListBox1") : QStringLiteral("ListBox2"));
    l.Model = new TQOV_Combination_List_Model(l.Box);
    l.Model->Show_In(*l.Box);
    l.Cancel = new QPushButton(QStringLiteral("Cancel"), tab);
    l.Cancel->setObjectName(List == 1 ? QStringLiteral("CancelButton1") : QStringLiteral("CancelButton2"));
    // Shown only while startCount's job runs, and hidden again by cancel or end.
    l.Cancel->hide();
    connect(l.Cancel, &QPushButton::clicked, this, [this, List] { Cancel_Count(List); });
    l.Box->setContextMenuPolicy(Qt::CustomContextMenu);
    l.Popup = new QMenu(l.Box);
    l.Popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* setRange = l.Popup->addAction(QStringLiteral("Set Range Limits"));
    setRange->setObjectName(QStringLiteral("SetRangeLimits1"));
    connect(setRange, &QAction::triggered, this, [this] { ShowRangeLimits(); });
    connect(l.Popup, &QMenu::aboutToShow, this, [this, setRange] {
        // It goes by the active tab, not by the tab whose popup this is, and needs a size chosen
        // there.
        setRange->setEnabled(list(activeList()).Sizes->currentIndex() >= 0);
    });
    connect(l.Box, &QWidget::customContextMenuRequested, this,
            [this, List](const QPoint& pos) { list(List).Popup->popup(list(List).Box->mapToGlobal(pos)); });
    // activated comes from the user only, so the clearing and setCurrentIndex(-1) in Setup start
    // no count.
    connect(l.Sizes, &QComboBox::activated, this, [this, List] { sizeChange(List); });
    connect(l.Box, &TQOV_Combination_List_View::Row_Chosen, this,
            [this, List](const QModelIndex& item) { showCombinationDraws(List, item); });
    layout->addWidget(l.Sizes);
    layout->addWidget(l.Box, 1);
    layout->addWidget(l.Cancel);
    return tab;
}

void TQOV_Combination_Search::Reset()
{
    // Setup gives the tabs "Combo's (set)" captions when two sets are shown; this restores the
    // plain ones.
    setTabCaption(list(1).Page, QStringLiteral("Combinations"));
    setTabCaption(list(2).Page, QStringLiteral("Combinations 2"));
}

void TQOV_Combination_Search::Setup(const qov_statistics::Search_Setup& Setup)
{
    const TQOV_Lotto& l = Setup.Lotto;
    // For a set with 6 selections, and a kMaxHighest of at least 6, this lists "2 title" to "6
    // title": index i stands for k = i + 2.
    auto fillSizes = [this, &l](int List, int32_t Set) {
        host_.Location("QOV Statistics 008021");
        Combination_List& c = list(List);
        c.Set = Set;
        c.Sizes->clear();
        const Lotto_Numbers_Framework& set = l.Main_Number_Sets[Set];
        const QString title = qov_text::FromShort(set.Title);
        for (int32_t k = 2; k <= std::min(set.Total_Selections, qov_finder::kMaxHighest); ++k)
            c.Sizes->addItem(QStringLiteral("%1 ").arg(k) + title);
        // No size is chosen, so nothing is counted until the user picks one.
        c.Sizes->setCurrentIndex(-1);
        c.Thresholds.assign(static_cast<std::size_t>(c.Sizes->count()), 2);
        // Any count of the old setup is stopped and its shown result handed back to the job, so no
        // stale rows remain.
        c.Job.Cancel();
        c.Cancel->hide();
        c.Job.Release(c.Model->Set_Result(nullptr));
        c.Size = 0;
        c.Minimum = c.Maximum = 0;
    };
    // A first set with fewer than 2 selections has no combinations to count, so its tab is hidden.
    if (Setup.First.Total_Selections >= 2)
        fillSizes(1, 0);
    else
        showTab(list(1).Page, false);
    // The second tab is used only for a separate second set with at least 2 selections.
    if (Setup.Kind() == qov_statistics::Search_Setup::Second_Kind::Separate && Setup.Second->Total_Selections >= 2) {
        fillSizes(2, 1);
        setTabCaption(list(1).Page, QStringLiteral("Combo's (") + setTitle(0) + QStringLiteral(")"));
        setTabCaption(list(2).Page, QStringLiteral("Combo's (") + setTitle(1) + QStringLiteral(")"));
    } else {
        showTab(list(2).Page, false);
    }
}

void TQOV_Combination_Search::sizeChange(int List)
{
    host_.Location(List == 1 ? "QOV Statistics 008022" : "QOV Statistics 008023");
    if (list(List).Sizes->currentIndex() < 0)
        return;
    FindCombinations(List);
}

void TQOV_Combination_Search::refused(int List, qov_finder::FinderStatus Status, int32_t K,
                                           const qov_finder::SearchEstimate& Estimate, uint64_t Limit)
{
    (void)List;
    QString text;
    // Only the memory limit and an unsupported set size produce a message.
    if (Status == qov_finder::FinderStatus::kMemoryLimit) {
        text = QStringLiteral("Searching for combinations of %1 numbers would need about %2 of memory, more than "
                              "the %3 it may use.\r\rPlease choose fewer numbers or a higher threshold.")
                   .arg(K)
                   .arg(qov_text::Megabytes_Text(Estimate.memory_bytes), qov_text::Megabytes_Text(Limit));
    } else if (Status == qov_finder::FinderStatus::kUnsupportedHighest) {
        text = QStringLiteral("Combinations can only be searched in number sets of up to %1 numbers.")
                   .arg(qov_finder::kMaxHighest);
    } else {
        return; // cancelled or nothing to count: no message
    }
    if (TQOV_Message_Page* messages = host_.Message_Page())
        messages->ShowPage(text, QStringLiteral("Combinations"), 2, {1}, {QStringLiteral("&OK")});
}

uint64_t TQOV_Combination_Search::drawsFingerprint(int Set) const
{
    // FNV-1a over the draws' numbers of the set: a reload that changes them
    // changes this, so a count of the old draws is never shown.
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ULL;
    };
    const TQOV_Lotto* l = lotto();
    // Zero when there is no lotto, so counts started without one compare equal.
    if (!l)
        return 0;
    // The draw count is mixed first, so adding or removing a draw changes the result.
    mix(static_cast<uint64_t>(l->Draws.Length()));
    for (const TQOV_Database_Structure& d : l->Draws) {
        if (!d.Numbers.InRange(Set)) {
            // A draw lacking the set still mixes a marker, so its place among the draws is kept.
            mix(0xFFFF);
            continue;
        }
        // The length with 0x100 set is at least 256, so it can never equal a mixed number byte.
        mix(static_cast<uint64_t>(d.Numbers[Set].Length()) | 0x100);
        for (uint8_t n : d.Numbers[Set])
            mix(n);
    }
    return h;
}

bool TQOV_Combination_Search::Counting(int List) const
{
    return list(List).Job.Active();
}

void TQOV_Combination_Search::Cancel_Count(int List)
{
    Combination_List& c = list(List);
    // Nothing is done when no count runs.
    if (!c.Job.Active())
        return;
    c.Job.Cancel();
    c.Cancel->hide();
    host_.Set_Progress(0);
    // Nothing of a stopped count is shown, in the list or in Range Limits.
    c.Model->Set_Result(nullptr);
    c.Minimum = c.Maximum = 0;
    c.Size = 0;
    if (rangeLimits_)
        rangeLimits_->Clear(List);
}

void TQOV_Combination_Search::startCount(int List, int32_t KeepFrom, After Then)
{
    host_.Location("QOV Statistics 208031");
    Combination_List& c = list(List);
    // A running count is stopped first, even when the checks below then return.
    c.Job.Cancel();
    const TQOV_Lotto* l = lotto();
    // The size index gives k: index 0 counts pairs, index 1 triples.
    const int32_t k = c.Sizes->currentIndex() + 2;
    if (!l || !l->Main_Number_Sets.InRange(c.Set))
        return;
    host_.Location("QOV Statistics 208032");
    const qov_numbers::Set_Numbers own = qov_numbers::NumbersOf(l->Main_Number_Sets[c.Set]);
    // The worker counts its own copy of the draws.
    auto result = std::make_unique<qov_finder::FinderResult>();
    // A set with no numbers, or one the finder rejects, is reported as an unsupported size and
    // shown as an empty box with its "none" row.
    if (own.Count() < 1 || result->finder.Reset(own.Highest, own.Lowest) != qov_finder::FinderStatus::kOk) {
        refused(List, qov_finder::FinderStatus::kUnsupportedHighest, k, {}, 0);
        c.Model->Set_Result(nullptr);
        fillBox(List, {}, true);
        return;
    }
    static const DynArray<uint8_t> none;
    // Each draw with only the numbers that count (qov_numbers::Counted_Numbers),
    // so the count never holds a number the set lacks, as "Combo's" does not.
    uint8_t counted[256];
    for (const TQOV_Database_Structure& d : l->Draws) {
        // A draw without this set still adds an empty draw.
        const DynArray<uint8_t>& numbers = d.Numbers.InRange(c.Set) ? d.Numbers[c.Set] : none;
        const int32_t kept = qov_numbers::Counted_Numbers(
            own, std::span<const uint8_t>(numbers.Data(), static_cast<std::size_t>(numbers.Length())), counted);
        result->finder.AddDraw(std::span<const uint8_t>(counted, static_cast<std::size_t>(kept)));
    }
    // Taken from the same draws just copied, so pollCounts and countEnded can tell when they
    // change.
    c.Fingerprint = drawsFingerprint(c.Set);
    c.Keep = KeepFrom;
    c.Then = Then;
    c.Counted_K = k;
    qov_finder::SearchOptions options;
    options.keep_from = KeepFrom;
    options.memory_limit = c.Memory_Limit;
    options.listing_bytes = qov_finder::kListingBytes;
    // The worker lists too; a listing after a count of every subset keeps
    // the limits the tab had.
    qov_finder::FinderListing listing;
    listing.range = Then == After::Range;
    listing.low = c.Low;
    listing.high = c.High;
    const int index = c.Sizes->currentIndex();
    // The size's threshold, or 2 when no valid size is chosen.
    listing.threshold =
        index >= 0 && index < static_cast<int>(c.Thresholds.size()) ? c.Thresholds[static_cast<std::size_t>(index)] : 2;
    // A recount of the size already shown that keeps single-draw subsets reuses the limits that
    // count found.
    listing.keep_limits = KeepFrom < 2 && c.Size == k;
    listing.limits = {c.Minimum, c.Maximum};
    // Each start gets a new number, captured below, so a post from an earlier count can be told
    // apart.
    const uint64_t generation = ++c.Generation;
    // Posted to this object, so it is dropped with it; the job is joined
    // before the object goes.
    c.Job.Start(std::move(result), k, options, listing, [this, List, generation] {
        QMetaObject::invokeMethod(this, [this, List, generation] { countEnded(List, generation); },
                                  Qt::QueuedConnection);
    });
    c.Cancel->show();
    host_.Set_Progress(0);
    // The timer runs until pollCounts finds no active job.
    countTimer_->start();
}

void TQOV_Combination_Search::pollCounts()
{
    bool running = false;
    for (int List = 1; List <= 2; ++List) {
        Combination_List& c = list(List);
        if (!c.Job.Active())
            continue;
        // If the draws changed since the copy, the count is cancelled and FindCombinations starts
        // one for the current size.
        if (drawsFingerprint(c.Set) != c.Fingerprint) {
            // The draws changed under the count: count the new ones instead.
            c.Job.Cancel();
            c.Cancel->hide();
            FindCombinations(List);
            running = running || c.Job.Active();
            continue;
        }
        // Progress is shown only while the worker counts.
        if (!c.Job.Finished())
            host_.Set_Progress(c.Job.Percent());
        // A finished job that countEnded has not yet taken keeps the timer running.
        running = true;
    }
    if (!running)
        countTimer_->stop();
}

void TQOV_Combination_Search::countEnded(int List, uint64_t Generation)
{
    Combination_List& c = list(List);
    // A count cancelled or replaced since its worker posted this.
    if (Generation != c.Generation || !c.Job.Active() || !c.Job.Finished())
        return;
    // Draws changed between the worker's end and this call, so the result is thrown away and a new
    // count started.
    if (drawsFingerprint(c.Set) != c.Fingerprint) {
        c.Job.Cancel();
        c.Cancel->hide();
        FindCombinations(List);
        return;
    }
    std::unique_ptr<qov_finder::FinderResult> result = c.Job.Take();
    c.Cancel->hide();
    host_.Set_Progress(0);
    if (!result)
        return;
    try {
        const qov_finder::FinderStatus status = result->status;
        const int index = c.Sizes->currentIndex();
        if (status != qov_finder::FinderStatus::kOk) {
            // A count keeping single-draw subsets for a threshold ran out of memory: after the
            // message the threshold goes back to 2 and a count keeping only repeated subsets
            // starts.
            if (status == qov_finder::FinderStatus::kMemoryLimit && c.Keep < 2 && c.Then == After::Threshold &&
                index >= 0 && index < static_cast<int>(c.Thresholds.size())) {
                // Single draws too were refused: the size goes back to the default threshold.
                refused(List, status, c.Counted_K, result->finder.LastEstimate(), c.Memory_Limit);
                c.Thresholds[static_cast<std::size_t>(index)] = 2;
                startCount(List, 2, After::Threshold);
                return;
            }
            refused(List, status, c.Counted_K, result->finder.LastEstimate(), c.Memory_Limit);
            c.Model->Set_Result(nullptr);
            c.Minimum = c.Maximum = 0;
            c.Size = 0;
            // A cancelled count shows no "none" row; any other failure does.
            fillBox(List, {}, status != qov_finder::FinderStatus::kCancelled);
            return;
        }
        // Size is set only on success, so a failed count leaves it at zero.
        c.Size = c.Counted_K;
        if (c.Then == After::Range) {
            if (result->listing_status != qov_finder::FinderStatus::kOk)
                result->rows.clear();
            c.Model->Show_Listing(std::move(result), false);
            // This is the Show_Relisted the Relist_Wanted handler leaves to the end of the count.
            if (rangeLimits_)
                rangeLimits_->Show_Relisted(Listed_Count(List));
            return;
        }
        if (result->listing_status == qov_finder::FinderStatus::kOk) {
            // Listed on the worker: the rows are only taken over here.
            c.Minimum = result->limits.minimum;
            c.Maximum = result->limits.maximum;
            c.Model->Show_Listing(std::move(result), true);
        } else {
            // The limits are copied before the result is moved into the model.
            const qov_finder::CountLimits limits = result->limits;
            c.Model->Show_Listing(std::move(result), true);
            c.Minimum = limits.minimum;
            c.Maximum = limits.maximum;
            // The model must hold the result and the limits must be set before ListCombinations,
            // which reads both.
            ListCombinations(List);
        }
        // An open Range Limits window is refreshed with the new figures.
        if (rangeLimits_ && rangeLimits_->isVisible())
            ShowRangeLimits();
    } catch (const std::exception&) {
        host_.Report(QStringLiteral("Error while Searching for Possible Combinations."));
    }
}

void TQOV_Combination_Search::FindCombinations(int List)
{
    host_.Location("QOV Statistics 208030");
    host_.Set_Progress(0);
    Combination_List& c = list(List);
    try {
        c.Job.Cancel();
        // The tab is cleared before the index checks, so a missing size leaves an empty tab.
        c.Job.Release(c.Model->Set_Result(nullptr));
        c.Size = 0;
        c.Minimum = c.Maximum = 0;
        const int index = c.Sizes->currentIndex();
        if (index < 0 || index >= static_cast<int>(c.Thresholds.size()))
            return;
        // Subsets of one draw are kept only when the listing reaches them.
        const int32_t threshold = c.Thresholds[static_cast<std::size_t>(index)];
        // A threshold of 1 starts with keep_from 1; 2 or more starts with keep_from 2.
        startCount(List, threshold < 2 ? 1 : 2, After::Threshold);
    } catch (const std::exception&) {
        host_.Set_Progress(0);
        host_.Report(QStringLiteral("Error while Searching for Possible Combinations."));
    }
}

void TQOV_Combination_Search::fillBox(int List, std::vector<int32_t>&& Found, bool NoneItem)
{
    Combination_List& c = list(List);
    // Found follows the text order, so the rows read as a sorted list.
    c.Model->Set_Rows(std::move(Found), NoneItem);
}

bool TQOV_Combination_Search::fullTableFits(int List)
{
    Combination_List& c = list(List);
    // Without a shown count there is nothing to estimate from.
    const qov_finder::FinderResult* shown = c.Model->Result();
    if (!shown)
        return false;
    // The shown count already holds the draws; keeping every subset is
    // planned without the pairs of draws, so this estimate is quick.
    qov_finder::SearchOptions options;
    options.keep_from = 1;
    options.memory_limit = c.Memory_Limit;
    options.listing_bytes = qov_finder::kListingBytes;
    const qov_finder::SearchEstimate e = shown->finder.Estimate(c.Size, options);
    if (e.status == qov_finder::FinderStatus::kOk)
        return true;
    // A refusal is shown to the user here, so callers only fall back.
    refused(List, e.status, c.Size, e, c.Memory_Limit);
    return false;
}

void TQOV_Combination_Search::ListCombinations(int List)
{
    host_.Location("QOV Statistics 208034");
    Combination_List& c = list(List);
    const int index = c.Sizes->currentIndex();
    const qov_finder::FinderResult* shown = c.Model->Result();
    // Nothing to list without a size, a finished count (Size 0) or a shown result.
    if (index < 0 || index >= static_cast<int>(c.Thresholds.size()) || c.Size == 0 || !shown) {
        fillBox(List, {}, true);
        return;
    }
    // A reference, so the fallback to 2 below is kept for this size.
    int32_t& threshold = c.Thresholds[static_cast<std::size_t>(index)];
    std::vector<int32_t> found;
    qov_finder::CountLimits limits{c.Minimum, c.Maximum};
    // When the text order covers the whole table and the threshold lists all of it, the model
    // shows every row in place with no copied indices.
    if (shown->text_order.size() == shown->finder.TableSize() && shown->finder.ListsAll(threshold, limits)) {
        // Every kept combination is listed: the rows are the count's text
        // order, not a copy of it beside it.
        c.Minimum = limits.minimum;
        c.Maximum = limits.maximum;
        c.Model->Set_All_Rows();
        return;
    }
    qov_finder::FinderStatus status = shown->finder.ListAtThreshold(threshold, found, limits, shown->text_order);
    if (status == qov_finder::FinderStatus::kNeedsFullTable) {
        // The table keeps repeated subsets only; this threshold reaches the others.
        if (fullTableFits(List)) {
            startCount(List, 1, After::Threshold);
            return;
        }
        // Refused: the size keeps the default threshold and its table.
        threshold = 2;
        // The refused threshold falls back to 2, which the current table can always be asked to
        // list.
        status = shown->finder.ListAtThreshold(threshold, found, limits, shown->text_order);
    }
    if (status != qov_finder::FinderStatus::kOk)
        found.clear();
    c.Minimum = limits.minimum;
    c.Maximum = limits.maximum;
    // An empty listing shows zero limits in Range Limits.
    if (found.empty())
        c.Minimum = c.Maximum = 0;
    fillBox(List, std::move(found), true);
}

void TQOV_Combination_Search::ListCombinationsInRange(int32_t Low, int32_t High, int List)
{
    host_.Location("QOV Statistics 208037");
    Combination_List& c = list(List);
    // A range is not listed while a count runs on this tab.
    if (c.Job.Active())
        return;
    const qov_finder::FinderResult* shown = c.Model->Result();
    if (c.Size == 0 || !shown) {
        // Range listings show no "none" row, unlike threshold listings.
        fillBox(List, {}, false);
        return;
    }
    std::vector<int32_t> found;
    qov_finder::FinderStatus status = shown->finder.ListInRange(Low, High, found, shown->text_order);
    if (status == qov_finder::FinderStatus::kNeedsFullTable) {
        if (fullTableFits(List)) {
            // Stored for startCount, which passes them to the worker's listing.
            c.Low = Low;
            c.High = High;
            startCount(List, 1, After::Range);
            return;
        }
        // When a full table does not fit, the range shows no rows after the refusal message.
        found.clear();
        status = qov_finder::FinderStatus::kOk;
    }
    if (status != qov_finder::FinderStatus::kOk)
        found.clear();
    fillBox(List, std::move(found), false);
}

void TQOV_Combination_Search::SetThreshold(int32_t Value, int ItemIndex, int List)
{
    host_.Location("QOV Statistics 208036");
    Combination_List& c = list(List);
    // Out-of-range items and requests during a count are ignored.
    if (ItemIndex < 0 || ItemIndex >= static_cast<int>(c.Thresholds.size()) || c.Job.Active())
        return;
    c.Thresholds[static_cast<std::size_t>(ItemIndex)] = Value;
    // ListCombinations may change the stored value back to 2 or start a count instead of listing.
    ListCombinations(List);
}

int32_t TQOV_Combination_Search::Listed_Count(int List) const
{
    return list(List).Model->Listed();
}

void TQOV_Combination_Search::ShowRangeLimits()
{
    host_.Location("QOV Statistics 208035");
    if (!rangeLimits_)
        return;
    try {
        const int active = activeList();
        const Combination_List& c = list(active);
        const int index = c.Sizes->currentIndex();
        const int32_t threshold =
            index >= 0 && index < static_cast<int>(c.Thresholds.size()) ? c.Thresholds[static_cast<std::size_t>(index)] : 0;
        const TQOV_Lotto* l = lotto();
        // An empty Set_Numbers when the lotto or its set is missing.
        const qov_numbers::Set_Numbers numbers = l && l->Main_Number_Sets.InRange(c.Set)
                                                      ? qov_numbers::NumbersOf(l->Main_Number_Sets[c.Set])
                                                      : qov_numbers::Set_Numbers{};
        rangeLimits_->Setup(Listed_Count(active), c.Maximum, active, c.Size, index, threshold, c.Minimum, numbers);
        // The title is the tab's caption followed by " Range Limits".
        rangeLimits_->setWindowTitle(tabs_.tabText(tabs_.indexOf(c.Page)) +
                                     QStringLiteral(" Range Limits"));
        rangeLimits_->show();
        rangeLimits_->raise();
        qov_platform::Paint_Pending();
    } catch (const std::exception&) {
        host_.Report(QStringLiteral("Error while setting up Range Limits page info."));
    }
}

bool TQOV_Combination_Search::drawHasCombination(int32_t Draw) const
{
    const TQOV_Lotto* l = lotto();
    const int set = list(chosen_.List).Set;
    // False with no lotto, a missing draw or set, or no chosen numbers.
    if (!l || !l->Draws.InRange(Draw) || !l->Draws[Draw].Numbers.InRange(set) || chosen_.Numbers.empty())
        return false;
    const DynArray<uint8_t>& numbers = l->Draws[Draw].Numbers[set];
    // Every number of the combination, each counted once.
    for (int32_t wanted : chosen_.Numbers) {
        bool held = false;
        for (uint8_t n : numbers)
            held = held || n == wanted;
        if (!held)
            return false;
    }
    return true;
}

void TQOV_Combination_Search::showCombinationDraws(int List, const QModelIndex& Item)
{
    host_.Location("QOV Statistics 008035");
    qov_platform::Paint_Pending();
    Combination_List& c = list(List);
    const std::optional<qov_finder::FoundCombination> combination =
        Item.isValid() ? c.Model->Combination(Item.row()) : std::nullopt;
    // An invalid row or a running count on this tab starts no search.
    if (!combination || c.Job.Active())
        return;
    const TQOV_Lotto* l = lotto();
    if (!l)
        return;
    try {
        const QString text = Item.data().toString();
        chosen_.List = List;
        chosen_.Text = text;
        chosen_.Description = QStringLiteral("(Combinations: ") + text + QStringLiteral(")");
        // The row's numbers are worked out against the finder's base, so they are real set numbers
        // and Marked can compare them directly.
        chosen_.Numbers = combination->Numbers(c.Model->Result()->finder.Base());
        chosen_.Item = Item.row();

        Active_Search search;
        search.Title = QStringLiteral("Combinations");
        // A later choice on the other tab changes chosen_.List, so this search then matches no
        // draw.
        search.Match = [this, List](int32_t d) { return chosen_.List == List && drawHasCombination(d); };
        search.Description = [this, List] { return describe(List); };
        // Repeat selects the stored row again only while it still exists in the model, then reruns
        // the search.
        search.Repeat = [this, List] {
            Combination_List& l = list(List);
            if (chosen_.Item >= 0 && chosen_.Item < l.Model->rowCount()) {
                const QModelIndex item = l.Model->index(chosen_.Item, 0);
                l.Box->setCurrentIndex(item);
                showCombinationDraws(List, item);
            }
        };
        search.Marked_Set = c.Set;
        search.Marked = [this](uint8_t n) {
            return std::find(chosen_.Numbers.begin(), chosen_.Numbers.end(), n) != chosen_.Numbers.end();
        };
        Search_Shown shown;
        shown.Subject = text;
        shown.Sub_Caption =
            tabShown(list(2).Page) ? QStringLiteral("\n(") + setTitle(c.Set) + QStringLiteral(")") : QString();
        shown.Listing_Location = "QOV Statistics 008036";
        host_.Run_Search(std::move(search), shown);
    } catch (const std::exception&) {
        showSearchError();
    }
}

QString TQOV_Combination_Search::describe(int List) const
{
    // List 1 gives the first set's title, list 2 the second's; with a single tab no title is
    // added.
    return chosen_.Description +
           (tabShown(list(2).Page) ? QStringLiteral(" [") + setTitle(List - 1) + QStringLiteral("]") : QString());
}
