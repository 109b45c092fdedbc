// One running host per user and program file. The first start holds a lock
// file and listens on a local socket, both named from the user and the
// program's path; a later start finds the lock taken, asks the first through
// the socket to restore itself and come to the front, and then ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

namespace qov_platform {

class SingleInstance {
public:
    // The name is private to the user: lock and socket sit in the user's
    // runtime folder.
    SingleInstance(const QString& userName, const QString& programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first start: it keeps the lock until destroyed and
    // calls onRestore (on the event loop) each time a later start asks.
    bool Claim(std::function<void()> onRestore);

    // A later start: asks the running instance to restore itself. False when
    // it could not be reached within the timeout (the caller ends anyway).
    bool AskFirstToRestore(int timeoutMs = 3000);

    const QString& ServerName() const { return serverName_; }
    const QString& LockPath() const { return lockPath_; }

private:
    void acceptConnections();

    QString serverName_;
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onRestore_;
};

} // namespace qov_platform
