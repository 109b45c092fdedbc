// One count of the combination finder on a worker thread. The window fills a
// finder with its draws (the worker's own copy, so the database may change
// meanwhile), starts the job and polls it; the worker touches nothing else.
#pragma once

#include "modules/shared/finder/combination_finder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace qov_finder {

// What a count hands the window: the table and the order of its texts.
struct FinderResult {
    CombinationFinder finder;
    std::vector<int32_t> text_order; // every table position, by text
    FinderStatus status = FinderStatus::kOk;
};

// Bytes a list keeps per kept combination: its text order and its rows.
inline constexpr uint64_t kListingBytes = 2 * sizeof(int32_t);

class FinderJob {
public:
    FinderJob() = default;
    ~FinderJob();
    FinderJob(const FinderJob&) = delete;
    FinderJob& operator=(const FinderJob&) = delete;

    // Counts size k of `result`'s finder on a new thread, then orders the
    // table by text. A job still running is cancelled first.
    void Start(std::unique_ptr<FinderResult> result, int32_t k, const SearchOptions& options);

    // Started and not yet taken or cancelled.
    bool Active() const { return worker_.joinable(); }
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    int32_t Percent() const { return percent_.load(std::memory_order_relaxed); }

    // Waits up to `ms` milliseconds for the worker; whether it has finished.
    // A small count then shows at once, without a round through the poll.
    bool Wait_For(int32_t ms) const;
    // Stops the worker (it looks at least every few tens of milliseconds) and
    // waits for it; the result is dropped.
    void Cancel();
    // Waits for the worker and hands its result over; nothing when none ran.
    std::unique_ptr<FinderResult> Take();

private:
    std::thread worker_;
    std::unique_ptr<FinderResult> result_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int32_t> percent_{0};
};

} // namespace qov_finder
