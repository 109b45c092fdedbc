#include "host/database_watch.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace qov_host {

File_Stamp File_Stamp::Of(const QString& File)
{
    File_Stamp stamp;
    struct stat info {};
    if (File.isEmpty() || ::stat(QFile::encodeName(File).constData(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = static_cast<uint64_t>(info.st_dev);
    stamp.Inode = static_cast<uint64_t>(info.st_ino);
    stamp.Size = static_cast<int64_t>(info.st_size);
    stamp.Modified_Ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.Changed_Ns = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

} // namespace qov_host

using qov_host::File_Stamp;

TQOV_Database_Watch::TQOV_Database_Watch(Settled_Step Settled, QObject* Parent)
    : QObject(Parent), settled_(std::move(Settled))
{
    settle_.setSingleShot(true);
    settle_.setInterval(Default_Settle_Ms);
    connect(&settle_, &QTimer::timeout, this, &TQOV_Database_Watch::settleOver);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TQOV_Database_Watch::changed);
    // A rename over the file or a delete and write anew: the file's own watch
    // goes with the old file, the folder's stays.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TQOV_Database_Watch::changed);
}

void TQOV_Database_Watch::Watch(const QString& File)
{
    const QString file = QFileInfo(File).absoluteFilePath();
    if (file == file_) {
        rewatch();
        return;
    }
    Stop();
    file_ = file;
    seen_ = settledAt_ = File_Stamp::Of(file_);
    rewatch();
}

void TQOV_Database_Watch::Stop()
{
    settle_.stop();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    file_.clear();
}

void TQOV_Database_Watch::rewatch()
{
    if (file_.isEmpty())
        return;
    const QString folder = QFileInfo(file_).absolutePath();
    if (!watcher_.directories().contains(folder))
        watcher_.addPath(folder);
    if (!watcher_.files().contains(file_) && QFileInfo::exists(file_))
        watcher_.addPath(file_);
}

void TQOV_Database_Watch::changed()
{
    if (file_.isEmpty())
        return;
    rewatch();
    const File_Stamp now = File_Stamp::Of(file_);
    // Other files of the folder change as well: only this one's counts.
    if (now == seen_ && !settle_.isActive())
        return;
    seen_ = now;
    settle_.start(); // again from the start while the writer goes on
}

void TQOV_Database_Watch::settleOver()
{
    rewatch();
    const File_Stamp now = File_Stamp::Of(file_);
    if (now != seen_) {
        // Written meanwhile without a word from the watcher: wait again.
        seen_ = now;
        settle_.start();
        return;
    }
    if (now == settledAt_)
        return;
    settledAt_ = now;
    settled_(now);
}
