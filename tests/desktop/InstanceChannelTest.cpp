// The channel through which a later start reaches the running instance: it reaches it, a
// socket left by an instance that died never stops a start, and a channel or a request that is
// not this user's alone is not used.

#include "desktop/InstanceChannel.h"
#include "desktop/LinuxDesktop.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::TempFolder;

constexpr uid_t NobodyId = 65534;

// The lock and the socket beside it, in a temporary runtime folder.
struct Runtime {
    TempFolder folder;
    QString lock() const { return folder.path() + QStringLiteral("/tavelo.lock"); }
    QString socket() const { return folder.path() + QStringLiteral("/tavelo.socket"); }
    QByteArray socketBytes() const { return QFile::encodeName(socket()); }
};

sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    return address;
}

// What a killed instance leaves: a socket file that nobody listens at any more.
void leaveSocketFile(const QByteArray& path, mode_t mode) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const sockaddr_un address = addressOf(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_EQ(::chmod(path.constData(), mode), 0);
}

// A plain connection to the socket at `path`; -1 when it cannot be made.
int connectTo(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Whether the other end has closed the connection: end of stream, or a reset.
bool closedByPeer(int fd) {
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

struct FileState {
    bool socket;
    uid_t owner;
    mode_t mode;
};

FileState stateOf(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return {false, uid_t(-1), 0};
    return {S_ISSOCK(st.st_mode), st.st_uid, st.st_mode & 07777};
}

// The first instance: holds the lock and counts the requests of later starts.
struct FirstInstance {
    explicit FirstInstance(const Runtime& runtime)
        : lock(runtime.lock()) {
        EXPECT_FALSE(lock.anotherInstanceRunning());
        lock.listenForLaterStarts([this](const QByteArray& folder, const QByteArray& token) {
            ++requests;
            folders.push_back(folder);
            tokens.push_back(token);
        });
    }
    LockFileInstance lock;
    int requests = 0;
    std::vector<QByteArray> folders;
    std::vector<QByteArray> tokens;
};

// A later start, as its Load does it: finds the lock taken and asks the first to come forward.
bool laterStart(const Runtime& runtime) {
    LockFileInstance second(runtime.lock());
    EXPECT_TRUE(second.anotherInstanceRunning());
    return second.raiseRunningInstance();
}

void expectOwnPrivateSocket(const Runtime& runtime) {
    const FileState state = stateOf(runtime.socketBytes());
    EXPECT_TRUE(state.socket);
    EXPECT_EQ(state.owner, ::geteuid());
    EXPECT_EQ(state.mode, mode_t(0700));
}

TEST(Channel, LaterStartReachesTheRunningInstance) {
    Runtime runtime;
    FirstInstance first(runtime);
    expectOwnPrivateSocket(runtime);
    for (int start = 1; start <= 3; ++start) {
        EXPECT_TRUE(laterStart(runtime)) << start;
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.requests == start; }, 10000)) << start;
    }
}

TEST(Channel, SocketGoesWithTheInstance) {
    Runtime runtime;
    {
        FirstInstance first(runtime);
        ASSERT_TRUE(QFile::exists(runtime.socket()));
    }
    EXPECT_FALSE(QFile::exists(runtime.socket()));
    EXPECT_FALSE(InstanceChannel::send(runtime.socket()));
}

TEST(Channel, InstanceKilledOutrightDoesNotStopTheNextStart) {
    Runtime runtime;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock, listens, and dies without a word: no destructor runs.
        LockFileInstance lock(runtime.lock());
        if (lock.anotherInstanceRunning())
            _exit(1);
        lock.listenForLaterStarts([](const QByteArray&, const QByteArray&) {});
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(stateOf(runtime.socketBytes()).socket) << "the dead instance left no socket";
    EXPECT_FALSE(InstanceChannel::send(runtime.socket())) << "nobody listens there";

    FirstInstance next(runtime);
    expectOwnPrivateSocket(runtime);
    EXPECT_TRUE(laterStart(runtime));
    EXPECT_TRUE(QTest::qWaitFor([&] { return next.requests == 1; }, 10000));
}

TEST(Channel, SocketLeftWithAnyPermissionsIsReplaced) {
    for (const mode_t mode : {mode_t(0700), mode_t(0777), mode_t(0755), mode_t(0000)}) {
        Runtime runtime;
        leaveSocketFile(runtime.socketBytes(), mode);
        FirstInstance first(runtime);
        expectOwnPrivateSocket(runtime);
        EXPECT_TRUE(laterStart(runtime)) << std::oct << mode;
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.requests == 1; }, 10000))
            << std::oct << mode;
    }
}

TEST(Channel, SocketLeftByAnotherUserDoesNotStopTheStart) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file of another user needs root";
    Runtime runtime;
    leaveSocketFile(runtime.socketBytes(), 0777);
    ASSERT_EQ(::chown(runtime.socketBytes().constData(), NobodyId, NobodyId), 0);
    FirstInstance first(runtime);
    expectOwnPrivateSocket(runtime);
    EXPECT_TRUE(laterStart(runtime));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.requests == 1; }, 10000));
}

TEST(Channel, SomethingElseInThePlaceOfTheSocketDoesNotStopTheStart) {
    Runtime runtime;
    runtime.folder.folder("tavelo.socket");
    runtime.folder.file("tavelo.socket/kept", "x");
    FirstInstance first(runtime);
    // No channel: the first runs without one, and a later start does not reach it.
    EXPECT_FALSE(laterStart(runtime));
    EXPECT_EQ(runtime.folder.content("tavelo.socket/kept"), "x");
}

TEST(Channel, ChannelOthersCouldWriteToIsNotUsed) {
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
    };
    const Case cases[] = {
        {"world-writable", 0777, false},
        {"writable by others", 0702, false},
        {"group-writable", 0720, false},
        {"of another user", 0700, true},
    };
    for (const Case& c : cases) {
        if (c.otherOwner && ::geteuid() != 0)
            continue; // needs root; the other rows still run
        Runtime runtime;
        FirstInstance first(runtime);
        const QByteArray socket = runtime.socketBytes();
        ASSERT_EQ(::chmod(socket.constData(), c.mode), 0) << c.name;
        if (c.otherOwner) {
            ASSERT_EQ(::chown(socket.constData(), NobodyId, NobodyId), 0) << c.name;
        }
        EXPECT_FALSE(laterStart(runtime)) << c.name;

        // The same channel made private again is used, and only that one request arrives.
        ASSERT_EQ(::chown(socket.constData(), ::geteuid(), ::getegid()), 0) << c.name;
        ASSERT_EQ(::chmod(socket.constData(), 0700), 0) << c.name;
        EXPECT_TRUE(laterStart(runtime)) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.requests == 1; }, 10000)) << c.name;
        QTest::qWait(50);
        EXPECT_EQ(first.requests, 1) << c.name;
    }
}

TEST(Channel, RequestFromAnotherUserIsIgnored) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root";
    Runtime runtime;
    FirstInstance first(runtime);
    // Open to everybody, as if something had loosened it: the listener still checks who calls.
    ASSERT_EQ(::chmod(runtime.folder.pathBytes().constData(), 0711), 0);
    ASSERT_EQ(::chmod(runtime.socketBytes().constData(), 0777), 0);
    const QByteArray path = runtime.socketBytes();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
            _exit(2);
        const int fd = connectTo(path);
        if (fd < 0)
            _exit(3);
        if (::write(fd, "raise\n", 6) != 6)
            _exit(4);
        // Waits for the listener to hang up (a reset, when it did not read what was sent).
        char byte;
        _exit(::read(fd, &byte, 1) <= 0 ? 0 : 5);
    }
    int status = 0;
    const bool ended =
        QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 10000);
    if (!ended) {
        ::kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the listener never hung up on the other user";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(first.requests, 0);
}

TEST(Channel, OnlyTheRequestLineCounts) {
    Runtime runtime;
    FirstInstance first(runtime);
    for (const QByteArray& text :
         {QByteArray("hello\n"), QByteArray("raise now\n"), QByteArray(200, 'r')}) {
        const int fd = connectTo(runtime.socketBytes());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return closedByPeer(fd); }, 10000))
            << text.left(20).constData();
        ::close(fd);
    }
    EXPECT_EQ(first.requests, 0);
}

TEST(Channel, NobodyListeningIsNotReached) {
    Runtime runtime;
    EXPECT_FALSE(InstanceChannel::send(runtime.socket()));
    leaveSocketFile(runtime.socketBytes(), 0700);
    EXPECT_FALSE(InstanceChannel::send(runtime.socket()));
}

TEST(Channel, StartWithoutTheLockLeavesTheChannelAlone) {
    Runtime runtime;
    // A lock that cannot be made lets every start go on without it. One of them listens.
    runtime.folder.folder("tavelo.lock");
    InstanceChannel listening(runtime.socket());
    int reached = 0;
    ASSERT_TRUE(listening.listen([&](const InstanceChannel::Request&) { ++reached; }));

    LockFileInstance unlocked(runtime.lock());
    ASSERT_FALSE(unlocked.anotherInstanceRunning());
    int stolen = 0;
    unlocked.listenForLaterStarts([&](const QByteArray&, const QByteArray&) { ++stolen; });
    EXPECT_TRUE(InstanceChannel::send(runtime.socket()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reached == 1; }, 10000));
    EXPECT_EQ(stolen, 0);
}

// A later start given a folder hands it over byte for byte, whatever bytes its name holds;
// one without a folder only raises the window.
TEST(Channel, LaterStartHandsOverItsFolder) {
    Runtime runtime;
    FirstInstance first(runtime);
    const std::vector<QByteArray> folders = {"/home/me/Pictures", "/tmp/a b%20c",
                                             QByteArray("/tmp/caf\xe9\nnew line"),
                                             "/" + QByteArray(4000, 'x'), QByteArray()};
    for (const QByteArray& folder : folders) {
        LockFileInstance second(runtime.lock());
        ASSERT_TRUE(second.anotherInstanceRunning());
        EXPECT_TRUE(second.raiseRunningInstance(folder));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.requests == int(folders.size()); }, 10000));
    EXPECT_EQ(first.folders, folders);
}

// The launcher's activation token of a later start reaches the window as it was given, with or
// without a folder; a start that had none hands over none.
TEST(Channel, LaterStartHandsOverItsActivationToken) {
    Runtime runtime;
    FirstInstance first(runtime);
    struct Case {
        QByteArray folder;
        QByteArray token;
    };
    const std::vector<Case> cases = {
        {QByteArray(), "sway-token-1"},
        {"/tmp/a b", "gnome-shell/Tavelo/1234-5-host_TIME987654"},
        {"/tmp", "with spaces, % and caf\xc3\xa9"},
        {"/tmp", QByteArray()},
        {QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        LockFileInstance second(runtime.lock(), c.token);
        ASSERT_TRUE(second.anotherInstanceRunning());
        EXPECT_TRUE(second.raiseRunningInstance(c.folder));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.requests == int(cases.size()); }, 10000));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(first.folders[i], cases[i].folder) << i;
        EXPECT_EQ(first.tokens[i], cases[i].token) << i;
    }
}

// A request whose token's line is cut, or is not one, is no request; a token's line that comes
// later than its request's, in another write, still counts.
TEST(Channel, ATokensLineIsReadWholeOrNotAtAll) {
    Runtime runtime;
    FirstInstance first(runtime);
    for (const QByteArray& request :
         {QByteArray("raise\nopen x\n"), "raise\ntoken " + QByteArray(5000, 'x') + "\n"}) {
        QLocalSocket socket;
        socket.connectToServer(runtime.socket());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(request);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000))
            << request.left(20).constData();
    }
    QLocalSocket socket;
    socket.connectToServer(runtime.socket());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("raise\ntok");
    ASSERT_TRUE(socket.waitForBytesWritten(5000));
    socket.write("en late\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.requests == 1; }, 10000));
    EXPECT_EQ(first.tokens, std::vector<QByteArray>{"late"});
}

// Requests that are not ones, sent straight to the socket, reach the window as nothing.
TEST(Channel, MalformedRequestsAreIgnored) {
    Runtime runtime;
    FirstInstance first(runtime);
    for (const QByteArray& request :
         {QByteArray("show relative/folder\n"), QByteArray("show /a%00b\n"),
          QByteArray("open /tmp\n"), "show /" + QByteArray(20000, 'x') + "\n"}) {
        QLocalSocket socket;
        socket.connectToServer(runtime.socket());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(request);
        // The listener runs on this thread: the events are processed while waiting.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000))
            << request.left(20).constData();
    }
    // One good request after them: it arrives, and alone.
    EXPECT_TRUE(laterStart(runtime));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.requests >= 1; }, 10000));
    EXPECT_EQ(first.requests, 1);
    EXPECT_EQ(first.folders, std::vector<QByteArray>{QByteArray()});
}

} // namespace
