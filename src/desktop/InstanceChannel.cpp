#include "desktop/InstanceChannel.h"

#include "logging/Logging.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a later start sends: one line, "raise", or "show " and a folder's bytes percent-encoded
// (a name may hold a newline). Longer lines are not requests.
constexpr QByteArrayView RaiseRequest = "raise\n";
constexpr QByteArrayView ShowPrefix = "show ";
constexpr qsizetype LongestRequest = 5 + 3 * 4096 + 1;
// A live instance accepts at once, even while it is busy (the system queues the connection),
// so only a hung or foreign listener ever makes a start wait this long.
constexpr int TimeoutMs = 1000;

// Whether the file at `path` is a socket of this user that nobody else may write to; connecting
// to a socket takes write permission.
bool ownSocket(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

} // namespace

InstanceChannel::InstanceChannel(QString socketPath)
    : path_(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen(std::function<void(const QByteArray& folder)> onRequest) {
    onRequest_ = std::move(onRequest);
    server_ = new QLocalServer(this);
    // Qt makes the socket under a temporary name, gives it these permissions and only then
    // moves it into place: at no moment can anybody else connect. The move replaces what an
    // instance that died left there (the caller holds the instance lock, so nothing else can
    // be listening); where it cannot, as for another user's file in a shared folder, there is
    // no channel.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        qCInfo(lcInstance) << "no channel for later starts at" << path_ << server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    if (!ownSocket(QFile::encodeName(path_))) {
        qCInfo(lcInstance) << "the channel at" << path_ << "is not this user's alone";
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!peerIsThisUser(peer->socketDescriptor())) {
            qCInfo(lcInstance) << "a request from another user was ignored";
            peer->abort();
            peer->deleteLater();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { read(peer); });
        read(peer);
    }
}

void InstanceChannel::read(QLocalSocket* peer) {
    if (!peer->canReadLine()) {
        // A request is one line that begins as one: anything else is not one.
        const QByteArray start = peer->peek(ShowPrefix.size());
        const bool mayBeRequest = RaiseRequest.startsWith(start) ||
                                  QByteArrayView(ShowPrefix).startsWith(start) ||
                                  start.startsWith(ShowPrefix);
        if (!mayBeRequest || peer->bytesAvailable() > LongestRequest)
            peer->abort();
        return;
    }
    const QByteArray line = peer->readLine(LongestRequest + 1);
    peer->disconnectFromServer();
    if (!onRequest_ || !line.endsWith('\n'))
        return;
    if (line == RaiseRequest) {
        onRequest_(QByteArray());
    } else if (line.startsWith(ShowPrefix)) {
        const QByteArray folder =
            QByteArray::fromPercentEncoding(line.sliced(ShowPrefix.size()).chopped(1));
        // Only an absolute path names a folder without knowing where the later start ran.
        if (folder.startsWith('/') && !folder.contains('\0'))
            onRequest_(folder);
    }
}

bool InstanceChannel::send(const QString& socketPath, const QByteArray& folder) {
    if (!ownSocket(QFile::encodeName(socketPath))) {
        qCInfo(lcInstance) << "no channel of this user's alone at" << socketPath;
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    // The file may have been swapped since it was checked: the listener itself must be ours.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCInfo(lcInstance) << "the listener at" << socketPath << "is not this user's";
        socket.abort();
        return false;
    }
    const QByteArray request =
        folder.isEmpty() ? RaiseRequest.toByteArray()
                         : ShowPrefix.toByteArray() + folder.toPercentEncoding("/") + '\n';
    if (request.size() > LongestRequest)
        return false;
    socket.write(request);
    const bool sent = socket.waitForBytesWritten(TimeoutMs);
    socket.disconnectFromServer();
    return sent;
}
