// A thread that waits for one task at a time: a thread started per task costs
// a short count a few tenths of a millisecond before it runs, and a new
// thread tends to start on the processor of the one that made it, beside
// it, where a waiting one is woken on a free processor. The thread is
// joined when the object goes, so no code of a module's library runs after
// the module is unloaded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace qov_finder {

class WaitingThread {
public:
    WaitingThread() = default;
    ~WaitingThread();
    WaitingThread(const WaitingThread&) = delete;
    WaitingThread& operator=(const WaitingThread&) = delete;

    // Hands `task` to the thread, started at the first task, once the task
    // before is done. Throws std::system_error when no thread can be started.
    void Run(std::function<void()> task);
    // Returns once the last task is done.
    void Wait();
    // Waits up to `ms` milliseconds for the last task; whether it is done.
    bool Wait_For(int32_t ms);
    // Tasks given so far.
    int64_t Given() const;

private:
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> task_; // given and not yet taken
    bool busy_ = false;          // a task is given and not yet done
    bool stop_ = false;
    int64_t given_ = 0;
};

} // namespace qov_finder
