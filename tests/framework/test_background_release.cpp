// Items handed to the background releaser are freed on another thread, each
// batch once, and none outlives the releaser.
#include "framework/background_release.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Notes the thread that destroys it; the first of a batch takes its time, so
// a releaser that did not wait would be caught with the batch still running.
struct Noted {
    struct Log {
        std::mutex Lock;
        std::set<std::thread::id> Threads;
        std::atomic<int> Destroyed{0};
    };
    std::shared_ptr<Log> log;
    bool slow = false;

    Noted(std::shared_ptr<Log> l, bool s) : log(std::move(l)), slow(s) {}
    Noted(Noted&& other) noexcept : log(std::move(other.log)), slow(other.slow) {}
    Noted& operator=(Noted&&) = delete;
    ~Noted()
    {
        if (!log)
            return;
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> hold(log->Lock);
        log->Threads.insert(std::this_thread::get_id());
        ++log->Destroyed;
    }
};

std::vector<Noted> batch(const std::shared_ptr<Noted::Log>& log, int n)
{
    std::vector<Noted> items;
    items.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        items.emplace_back(log, i == 0);
    return items;
}

} // namespace

TEST(BackgroundRelease, FreesEachBatchOffTheCallingThreadAndWaitsForTheLastWhenDestroyed)
{
    auto log = std::make_shared<Noted::Log>();
    {
        QOV_Background_Release<Noted> releaser;
        releaser.Release(batch(log, 1000));
        releaser.Release(batch(log, 500)); // waits for the first batch
        EXPECT_GE(log->Destroyed.load(), 1000);
        releaser.Release({});
    } // waits for the second
    EXPECT_EQ(log->Destroyed.load(), 1500);
    EXPECT_EQ(log->Threads.count(std::this_thread::get_id()), 0u);
}
