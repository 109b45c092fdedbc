// Keeps the process's file size limit at a few bytes while it lives, with
// SIGXFSZ ignored, so a write past it fails as on a full disk ("File too
// large") without special rights or a file system of its own.
#pragma once

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

namespace qov_test {

class File_Size_Limit {
public:
    explicit File_Size_Limit(std::size_t Bytes)
    {
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        held_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (held_) {
            rlimit small = old_;
            small.rlim_cur = static_cast<rlim_t>(Bytes);
            held_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        }
    }
    ~File_Size_Limit()
    {
        if (held_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;

    // Whether the limit is in force.
    bool Held() const { return held_; }

private:
    rlimit old_{};
    bool held_ = false;
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace qov_test
