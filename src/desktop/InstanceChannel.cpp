#include "desktop/InstanceChannel.h"

#include "logging/Logging.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QVariant>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a later start sends: one line, "raise", or "show " and a folder's bytes percent-encoded
// (a name may hold a newline). Longer lines are not requests. A second line, "token " and the
// launcher's activation token percent-encoded, may follow: an instance that knows only the first
// line reads that one and leaves.
constexpr QByteArrayView RaiseRequest = "raise\n";
constexpr QByteArrayView ShowPrefix = "show ";
constexpr QByteArrayView TokenPrefix = "token ";
constexpr qsizetype LongestRequest = 5 + 3 * 4096 + 1;
constexpr qsizetype LongestToken = 6 + 3 * 1024 + 1;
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

bool InstanceChannel::listen(std::function<void(const Request&)> onRequest) {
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
    // The request's line, then the token's: the request is answered once the token's line is
    // there or the later start has gone without one.
    const QByteArray all = peer->peek(LongestRequest + LongestToken + 2);
    const qsizetype firstEnd = all.indexOf('\n');
    if (firstEnd < 0 || firstEnd + 1 > LongestRequest) {
        peer->abort();
        return;
    }
    const QByteArray line = all.left(firstEnd + 1);
    Request request;
    if (line.startsWith(ShowPrefix)) {
        request.folder = QByteArray::fromPercentEncoding(line.sliced(ShowPrefix.size()).chopped(1));
        // Only an absolute path names a folder without knowing where the later start ran.
        if (!request.folder.startsWith('/') || request.folder.contains('\0')) {
            peer->abort();
            return;
        }
    } else if (line != RaiseRequest) {
        peer->abort();
        return;
    }
    // The token's line may follow: the request is answered once it is there, or once the later
    // start has gone without one.
    const QByteArray rest = all.mid(firstEnd + 1);
    const bool tokenComplete = rest.contains('\n');
    const bool closed = peer->state() != QLocalSocket::ConnectedState;
    if (!tokenComplete && !closed) {
        if (!QByteArrayView(TokenPrefix).startsWith(rest.left(TokenPrefix.size())) ||
            rest.size() > LongestToken) {
            peer->abort();
            return;
        }
        if (!peer->property("tavelo.waits").toBool()) {
            peer->setProperty("tavelo.waits", true);
            connect(peer, &QLocalSocket::disconnected, this, [this, peer] { read(peer); });
        }
        return;
    }
    if (!rest.isEmpty()) {
        const qsizetype tokenEnd = rest.indexOf('\n');
        if (!rest.startsWith(TokenPrefix) || tokenEnd < 0 || tokenEnd + 1 != rest.size() ||
            rest.size() > LongestToken) {
            peer->abort();
            return;
        }
        request.activationToken =
            QByteArray::fromPercentEncoding(rest.left(tokenEnd).sliced(TokenPrefix.size()));
        if (request.activationToken.contains('\0')) {
            peer->abort();
            return;
        }
    }
    disconnect(peer, nullptr, this, nullptr);
    peer->disconnectFromServer();
    if (onRequest_)
        onRequest_(request);
}

bool InstanceChannel::send(const QString& socketPath, const Request& request) {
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
    const QByteArray line =
        request.folder.isEmpty()
            ? RaiseRequest.toByteArray()
            : ShowPrefix.toByteArray() + request.folder.toPercentEncoding("/") + '\n';
    if (line.size() > LongestRequest)
        return false;
    QByteArray token;
    if (!request.activationToken.isEmpty())
        token = TokenPrefix.toByteArray() + request.activationToken.toPercentEncoding() + '\n';
    // A token too long for the channel is left out: the window still comes, maybe behind.
    socket.write(token.size() <= LongestToken ? line + token : line);
    const bool sent = socket.waitForBytesWritten(TimeoutMs);
    socket.disconnectFromServer();
    return sent;
}
