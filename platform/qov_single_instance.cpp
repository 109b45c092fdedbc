#include "platform/qov_single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace qov_platform {

namespace {

const QByteArray kRestoreRequest = "restore\n";
constexpr qint64 kMaxRequest = 64;

QString runtimeFolder()
{
    // Private to the user (mode 0700); Qt falls back to a folder of its own
    // under /tmp when the session has none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder;
}

// Only a process of the same user may ask for a restore.
bool peerIsSameUser(QLocalSocket* socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& userName, const QString& programPath)
{
    const QString program = QFileInfo(programPath).absoluteFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(userName.toUtf8());
    hash.addData(QByteArray(1, '\0'));
    hash.addData(program.toUtf8());
    const QString base = QStringLiteral("qov-") + QString::fromLatin1(hash.result().toHex().left(24));
    const QString folder = runtimeFolder();
    serverName_ = folder + QLatin1Char('/') + base + QStringLiteral(".socket");
    lockPath_ = folder + QLatin1Char('/') + base + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    server_.reset();
    lock_.reset(); // unlocks
}

bool SingleInstance::Claim(std::function<void()> onRestore)
{
    if (lock_ && lock_->isLocked())
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath_);
    lock->setStaleLockTime(0); // only a lock of a live process counts
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    onRestore_ = std::move(onRestore);

    // Holding the lock, any socket file left by a crashed instance is stale.
    QLocalServer::removeServer(serverName_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(8);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { acceptConnections(); });
    // Without the socket this instance still runs; later starts just end.
    server_->listen(serverName_);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        auto handle = [this, socket] {
            if (!socket->canReadLine() && socket->bytesAvailable() < kMaxRequest)
                return; // wait for the whole line
            const QByteArray request = socket->read(kMaxRequest);
            socket->disconnectFromServer();
            if (request == kRestoreRequest && onRestore_)
                onRestore_();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, handle);
        if (socket->bytesAvailable() > 0)
            handle();
    }
}

bool SingleInstance::AskFirstToRestore(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRestoreRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

} // namespace qov_platform
