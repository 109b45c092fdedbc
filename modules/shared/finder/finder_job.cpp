#include "modules/shared/finder/finder_job.h"

#include <chrono>
#include <new>

namespace qov_finder {

FinderJob::~FinderJob()
{
    Cancel();
    released_.Wait();
}

namespace {

void list(FinderResult& r, const FinderListing& listing)
{
    const std::size_t table = r.finder.TableSize();
    if (listing.range) {
        r.listing_status = r.finder.ListInRange(listing.low, listing.high, r.rows, r.text_order);
    } else {
        r.limits = listing.keep_limits ? listing.limits : CountLimits{r.finder.Minimum(), r.finder.Maximum()};
        if (r.text_order.size() == table && r.finder.ListsAll(listing.threshold, r.limits)) {
            // The rows are the text order itself: a copy of tens of millions
            // of them would pass the memory limit the count kept to.
            r.listing_status = FinderStatus::kOk;
            r.rows = {};
            r.all_listed = true;
            return;
        }
        r.listing_status = r.finder.ListAtThreshold(listing.threshold, r.rows, r.limits, r.text_order);
    }
    if (r.listing_status != FinderStatus::kOk) {
        r.rows = {};
        return;
    }
    if (table > 0 && r.rows.size() == table && r.text_order.size() == table) {
        r.rows = {};
        r.all_listed = true;
    } else {
        r.rows.shrink_to_fit();
    }
}

} // namespace

void FinderJob::Start(std::unique_ptr<FinderResult> result, int32_t k, const SearchOptions& options,
                      const FinderListing& listing, std::function<void()> ended)
{
    Cancel();
    cancel_.store(false);
    finished_.store(false);
    percent_.store(0);
    result_ = std::move(result);
    FinderResult* r = result_.get();
    SearchOptions counting = options;
    counting.helper = &helper_;
    worker_.Run([this, r, k, counting, listing, ended = std::move(ended)] { run(*r, k, counting, listing, ended); });
    active_ = true;
}

void FinderJob::run(FinderResult& result, int32_t k, const SearchOptions& options, const FinderListing& listing,
                    const std::function<void()>& ended)
{
    FinderResult* r = &result;
    // Counting up to 90, the text order after it.
    auto progress = [this](int32_t from, int32_t to) {
        return [this, from, to](int32_t percent) {
            percent_.store(from + (to - from) * percent / 100, std::memory_order_relaxed);
            return !cancel_.load(std::memory_order_relaxed);
        };
    };
    try {
        r->status = r->finder.Search(k, options, progress(0, 90));
        if (r->status == FinderStatus::kOk)
            r->status = r->finder.TextOrder(r->text_order, progress(90, 100), options.helper);
        // The listing too runs here: on millions of combinations it is a
        // stretch the window thread must not spend.
        if (r->status == FinderStatus::kOk)
            list(*r, listing);
    } catch (const std::bad_alloc&) {
        r->status = FinderStatus::kMemoryLimit;
    } catch (...) {
        r->status = FinderStatus::kCancelled; // nothing to show, and no exception may leave the thread
    }
    if (r->status != FinderStatus::kOk) {
        r->text_order = {};
        r->rows = {};
    }
    finished_.store(true, std::memory_order_release);
    if (ended && !cancel_.load())
        ended();
}

bool FinderJob::Wait_For(int32_t ms) const
{
    if (!active_)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return Finished();
}

void FinderJob::Cancel()
{
    if (!active_)
        return;
    cancel_.store(true);
    worker_.Wait();
    active_ = false;
    result_.reset();
    finished_.store(false);
}

void FinderJob::Release(std::shared_ptr<const FinderResult> result)
{
    if (!result)
        return;
    // One release at a time; the one before is done long before the next count is.
    std::vector<std::shared_ptr<const FinderResult>> batch;
    batch.push_back(std::move(result));
    released_.Release(std::move(batch));
}

std::unique_ptr<FinderResult> FinderJob::Take()
{
    if (!active_)
        return nullptr;
    worker_.Wait();
    active_ = false;
    finished_.store(false);
    return std::move(result_);
}

} // namespace qov_finder
