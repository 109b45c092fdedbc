// Frees what a large delete removed on a thread of its own. A hundred thousand
// small arrays scattered over the heap take tens of milliseconds to free, and
// the window thread need not wait for that. The releaser waits for its last
// batch when it is destroyed, so no code of the owner's library runs after
// the owner is gone (a module's library may be unloaded next).
#pragma once

#include <thread>
#include <utility>
#include <vector>

template <typename T>
class QOV_Background_Release {
public:
    QOV_Background_Release() = default;
    QOV_Background_Release(const QOV_Background_Release&) = delete;
    QOV_Background_Release& operator=(const QOV_Background_Release&) = delete;
    ~QOV_Background_Release() { Wait(); }

    // Takes the items and frees them on a worker; the batch before is waited
    // for first, so at most one runs. Where no thread can be started, the
    // items are freed here.
    void Release(std::vector<T> Items)
    {
        Wait();
        if (Items.empty())
            return;
        auto release = [items = std::move(Items)]() mutable {
            items.clear();
            items.shrink_to_fit();
        };
        try {
            worker_ = std::thread(std::move(release));
        } catch (...) {
            // The task, and with it the items, was destroyed here.
        }
    }

    // Returns once the last batch is freed.
    void Wait()
    {
        if (worker_.joinable())
            worker_.join();
    }

private:
    std::thread worker_;
};
