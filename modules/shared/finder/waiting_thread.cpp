/*
 * Runs tasks one at a time on a single worker thread that is started by the first Run and then
 * kept waiting for the next task. A mutex guards the task slot, the busy flag, the stop flag and
 * the count, and one condition variable wakes both the worker and any caller of Wait. Run waits
 * for the task before it, so at most one task is ever held or running. The destructor stops the
 * worker and joins it.
 */
#include "modules/shared/finder/waiting_thread.h"

#include <chrono>

namespace qov_finder {

WaitingThread::~WaitingThread()
{
    // A default-constructed object that never ran a task has no thread, so there is nothing to
    // stop or join.
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WaitingThread::Run(std::function<void()> task)
{
    // The slot holds one task, so the previous task must finish before a new one may take its
    // place.
    Wait();
    if (!thread_.joinable()) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            for (;;) {
                wake_.wait(lock, [this] { return stop_ || task_; });
                // A task given before the stop still runs: its giver waits for it.
                if (!task_)
                    return;
                const std::function<void()> next = std::move(task_);
                task_ = nullptr;
                // The task runs without the lock, so Wait, Wait_For and Given are not blocked
                // while it works.
                lock.unlock();
                next();
                lock.lock();
                // Cleared under the lock, and then every waiter is woken, so Wait returns only
                // once the task has returned.
                busy_ = false;
                wake_.notify_all();
            }
        });
    }
    {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
        busy_ = true;
        ++given_;
    }
    wake_.notify_all();
}

void WaitingThread::Wait()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
}

bool WaitingThread::Wait_For(int32_t ms)
{
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !busy_; });
}

int64_t WaitingThread::Given() const
{
    const std::lock_guard lock(mutex_);
    return given_;
}

} // namespace qov_finder
