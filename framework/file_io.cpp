#include "framework/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace qov_file {

namespace {

bool writeAll(int fd, const unsigned char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t done = ::write(fd, p, n);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Reads until n bytes are in or the file ends; -1 on a read error.
ssize_t readUpTo(int fd, unsigned char* p, std::size_t n)
{
    std::size_t have = 0;
    while (have < n) {
        const ssize_t got = ::read(fd, p + have, n - have);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(have);
}

int openRegular(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A writer's temporary file: "." + the file's name + "." + mkstemp's six letters or digits.
bool isTemporaryOf(const char* entry, const std::string& base)
{
    const std::size_t n = std::strlen(entry);
    if (n != base.size() + 8 || entry[0] != '.' || std::strncmp(entry + 1, base.c_str(), base.size()) != 0 ||
        entry[base.size() + 1] != '.')
        return false;
    for (std::size_t i = base.size() + 2; i < n; ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes what a save killed half-way left of this file. A writer holds its
// temporary file locked from just after it is made until it is renamed or
// removed; only unlocked ones older than a minute go, so neither a live writer
// (of any version) nor one that has just made its file loses it.
void removeStaleTemporaries(const std::string& folder, const std::string& base, const std::string& own)
{
    constexpr time_t kStaleSeconds = 60;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, base))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        if (path == own)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the file we looked at: a rename since would have moved it.
            struct stat now_st;
            if (::lstat(path.c_str(), &now_st) == 0 && now_st.st_ino == st.st_ino && now_st.st_dev == st.st_dev)
                ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

bool Exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool ReadAll(const std::string& path, std::vector<unsigned char>& out)
{
    out.clear();
    const int fd = openRegular(path);
    if (fd < 0)
        return false;
    bool ok = true;
    try {
        struct stat st;
        std::size_t size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
        std::size_t have = 0;
        for (;;) {
            out.resize(size + 1); // one byte more shows whether the file grew
            const ssize_t got = readUpTo(fd, out.data() + have, out.size() - have);
            if (got < 0) {
                ok = false;
                break;
            }
            have += static_cast<std::size_t>(got);
            if (have < out.size())
                break;
            size = out.size() + 65536;
        }
        out.resize(ok ? have : 0);
    } catch (...) {
        ok = false;
        out.clear();
    }
    ::close(fd);
    return ok;
}

bool ReadPrefix(const std::string& path, std::size_t n, std::vector<unsigned char>& out)
{
    out.clear();
    const int fd = openRegular(path);
    if (fd < 0)
        return false;
    out.resize(n);
    const ssize_t got = readUpTo(fd, out.data(), n);
    ::close(fd);
    out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return got >= 0;
}

AtomicWriter::AtomicWriter(const std::string& path)
{
    if (path.empty()) {
        fail(ENOENT);
        return;
    }
    // Write through a symbolic link to the file it names, keeping the link.
    target_ = path;
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved)) {
            fail(errno);
            return;
        }
        target_ = resolved;
    }

    folder_ = folderOf(target_);
    const auto slash = target_.find_last_of('/');
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    tmp_ = folder_ + "/." + base + ".XXXXXX";
    fd_ = ::mkstemp(tmp_.data());
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    (void)::flock(fd_, LOCK_EX | LOCK_NB); // marks it in use for the clean-up of other writers
    removeStaleTemporaries(folder_, base, tmp_);

    mode_t mode;
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    (void)::fchmod(fd_, mode); // best effort: the content matters more
}

AtomicWriter::~AtomicWriter()
{
    drop();
}

void AtomicWriter::Write(const void* data, std::size_t size)
{
    if (!Ok())
        return;
    const auto* p = static_cast<const unsigned char*>(data);
    if (buf_.size() + size > Buffer_Size)
        flush();
    if (size >= Buffer_Size) { // a large piece goes straight out
        if (!writeAll(fd_, p, size))
            fail(errno);
        return;
    }
    if (buf_.capacity() == 0)
        buf_.reserve(Buffer_Size);
    buf_.insert(buf_.end(), p, p + size);
}

bool AtomicWriter::Commit()
{
    flush();
    if (Ok() && ::fsync(fd_) != 0)
        fail(errno);
    if (!Ok()) {
        drop();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(tmp_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        ::unlink(tmp_.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the save.
    const int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void AtomicWriter::flush()
{
    if (Ok() && !buf_.empty() && !writeAll(fd_, buf_.data(), buf_.size()))
        fail(errno);
    buf_.clear();
}

void AtomicWriter::fail(int Errno)
{
    ok_ = false;
    if (error_ == 0)
        error_ = Errno != 0 ? Errno : EIO;
}

std::string AtomicWriter::Error() const
{
    return error_ != 0 ? std::generic_category().message(error_) : std::string();
}

void AtomicWriter::drop()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(tmp_.c_str());
    fd_ = -1;
}

bool WriteAtomically(const std::string& path, const void* data, std::size_t size)
{
    std::string reason;
    return WriteAtomically(path, data, size, reason);
}

bool WriteAtomically(const std::string& path, const void* data, std::size_t size, std::string& Reason)
{
    AtomicWriter writer(path);
    writer.Write(data, size);
    const bool written = writer.Commit();
    Reason = written ? std::string() : writer.Error();
    return written;
}

} // namespace qov_file
