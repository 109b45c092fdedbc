#include "modules/shared/finder/finder_job.h"

#include <chrono>
#include <new>

namespace qov_finder {

FinderJob::~FinderJob() { Cancel(); }

void FinderJob::Start(std::unique_ptr<FinderResult> result, int32_t k, const SearchOptions& options)
{
    Cancel();
    cancel_.store(false);
    finished_.store(false);
    percent_.store(0);
    result_ = std::move(result);
    FinderResult* r = result_.get();
    worker_ = std::thread([this, r, k, options] {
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
                r->status = r->finder.TextOrder(r->text_order, progress(90, 100));
        } catch (const std::bad_alloc&) {
            r->status = FinderStatus::kMemoryLimit;
        } catch (...) {
            r->status = FinderStatus::kCancelled; // nothing to show, and no exception may leave the thread
        }
        if (r->status != FinderStatus::kOk)
            r->text_order = {};
        finished_.store(true, std::memory_order_release);
    });
}

bool FinderJob::Wait_For(int32_t ms) const
{
    if (!worker_.joinable())
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return Finished();
}

void FinderJob::Cancel()
{
    if (!worker_.joinable())
        return;
    cancel_.store(true);
    worker_.join();
    result_.reset();
    finished_.store(false);
}

std::unique_ptr<FinderResult> FinderJob::Take()
{
    if (!worker_.joinable())
        return nullptr;
    worker_.join();
    finished_.store(false);
    return std::move(result_);
}

} // namespace qov_finder
