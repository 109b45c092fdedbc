// One count of the combination finder on a worker thread. The window fills a
// finder with its draws (the worker's own copy, so the database may change
// meanwhile) and starts the job; the worker counts, orders the table by text
// and lists it as asked, touches nothing else, and tells the window through
// the callback when it is done. The window only reads its progress.
#pragma once

#include "framework/background_release.h"
#include "modules/shared/finder/combination_finder.h"
#include "modules/shared/finder/waiting_thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qov_finder {

// What is listed once a count is done: the combinations held at least
// `threshold` times, or those with low <= count <= high.
struct FinderListing {
    bool range = false;
    int32_t threshold = 2;
    int32_t low = 0, high = 0;
    // The limits a threshold listing starts from; without them, the count's.
    bool keep_limits = false;
    CountLimits limits;
};

// What a count hands the window: the table, the order of its texts and the
// listing it was asked for.
struct FinderResult {
    CombinationFinder finder;
    Positions text_order; // every table position, by text
    FinderStatus status = FinderStatus::kOk;
    // The listed table positions in text order. When every combination is
    // listed they are the text order itself and `all_listed` is set instead,
    // so the rows are not held twice.
    std::vector<int32_t> rows;
    bool all_listed = false;
    FinderStatus listing_status = FinderStatus::kOk;
    CountLimits limits; // after a threshold listing
};

// Bytes a list keeps per kept combination: its text order. When every
// combination is listed the rows are the order itself; a listing of fewer
// keeps fewer rows. The list's view keeps nothing per row.
inline constexpr uint64_t kListingBytes = sizeof(int32_t);

class FinderJob {
public:
    FinderJob() = default;
    ~FinderJob();
    FinderJob(const FinderJob&) = delete;
    FinderJob& operator=(const FinderJob&) = delete;

    // Counts size k of `result`'s finder on the job's thread, orders the table
    // by text and lists it. A job still running is cancelled first. `ended`
    // runs on the worker at its very end unless the job was cancelled; it
    // should only post to the window (which then calls Take).
    void Start(std::unique_ptr<FinderResult> result, int32_t k, const SearchOptions& options,
               const FinderListing& listing = {}, std::function<void()> ended = {});

    // Started and not yet taken or cancelled.
    bool Active() const { return active_; }
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    int32_t Percent() const { return percent_.load(std::memory_order_relaxed); }

    // Waits up to `ms` milliseconds for the worker; whether it has finished.
    bool Wait_For(int32_t ms) const;
    // Stops the worker (it looks at least every few tens of milliseconds) and
    // waits for it; the result is dropped.
    void Cancel();
    // Waits for the worker and hands its result over; nothing when none ran.
    std::unique_ptr<FinderResult> Take();

    // Frees a result no longer shown on a thread of the job's: a large count's
    // result takes a tenth of a second to give back. The job waits for that
    // thread when it goes (a module's code must not run after it is unloaded).
    // Where no thread can be started, the result is freed here.
    void Release(std::shared_ptr<const FinderResult> result);

private:
    // Runs one count on the worker.
    void run(FinderResult& r, int32_t k, const SearchOptions& options, const FinderListing& listing,
             const std::function<void()>& ended);
    // The worker is started at the first count and then waits for the next
    // one; the helper takes part of a large count where a second processor
    // is free.
    WaitingThread worker_;
    WaitingThread helper_;
    bool active_ = false; // window thread only
    std::unique_ptr<FinderResult> result_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int32_t> percent_{0};
    QOV_Background_Release<std::shared_ptr<const FinderResult>> released_;
};

} // namespace qov_finder
