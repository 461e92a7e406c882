// The one-instance lock: a lock left by a process that died is taken over, a lock that cannot
// be made never keeps the program from starting, and the lock lives only in a folder of the
// user's own.

#include "support/TestSupport.h"

#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::TempFolder;

TEST(InstanceLock, LockOfADeadProcessIsTakenOver) {
    TempFolder runtime;
    const QString lockPath = runtime.path() + QStringLiteral("/tavelo.lock");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock and dies without letting it go.
        QLockFile lock(lockPath);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(lockPath));

    LockFileInstance next(lockPath);
    EXPECT_FALSE(next.anotherInstanceRunning());
    QFile lockFile(lockPath);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(lockFile.readLine().trimmed(), QByteArray::number(getpid()));
}

TEST(InstanceLock, LockThatCannotBeMadeDoesNotStopTheStart) {
    TempFolder runtime;
    runtime.file("not-a-folder", "x");
    runtime.folder("tavelo.lock");
    for (const char* path : {"/not-a-folder/tavelo.lock", "/tavelo.lock"}) {
        LockFileInstance lock(runtime.path() + QString::fromUtf8(path));
        EXPECT_FALSE(lock.anotherInstanceRunning()) << path;
    }
}

// Where the lock goes, for runtime folders that are the user's alone and for those that are
// not: never into a folder that someone else can write to or owns.
struct FolderCase {
    const char* name;
    // How the runtime folder is made ("" for none).
    const char* runtime;
    // How the cache folder's parent is made: "own" (0700), "shared" (another user's, 0777).
    const char* cacheParent;
    // Where the lock must go: "runtime", "cache" or "" (nowhere: no lock).
    const char* expected;
    bool needsRoot;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class PrivateFolder : public testing::TestWithParam<FolderCase> {};

INSTANTIATE_TEST_SUITE_P(
    Lock, PrivateFolder,
    testing::Values(FolderCase{"PrivateRuntime", "private", "own", "runtime", false},
                    FolderCase{"NoRuntime", "", "own", "cache", false},
                    FolderCase{"OpenRuntime", "open", "own", "cache", false},
                    FolderCase{"LinkedRuntime", "link", "own", "cache", false},
                    FolderCase{"RelativeRuntime", "relative", "own", "cache", false},
                    FolderCase{"OthersRuntime", "others", "own", "cache", true},
                    FolderCase{"NoRuntimeAndSharedCache", "", "shared", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrivateFolder, TakesOnlyAFolderOfTheUsersOwn) {
    const FolderCase& c = GetParam();
    if (c.needsRoot && getuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    TempFolder base;
    const QByteArray root = base.pathBytes();
    QByteArray runtime;
    const std::string kind = c.runtime;
    if (!kind.empty()) {
        base.folder("runtime");
        runtime = root + "/runtime";
        ASSERT_EQ(chmod(runtime.constData(), kind == "open" ? 0755 : 0700), 0);
        if (kind == "others") {
            ASSERT_EQ(chown(runtime.constData(), 65534, 65534), 0);
        }
        if (kind == "link") {
            ASSERT_EQ(symlink("runtime", (root + "/linked").constData()), 0);
            runtime = root + "/linked";
        }
        if (kind == "relative")
            runtime = "runtime";
    }
    base.folder("cacheparent");
    const QByteArray cacheParent = root + "/cacheparent";
    if (std::string(c.cacheParent) == "shared") {
        ASSERT_EQ(chmod(cacheParent.constData(), 0777), 0);
        ASSERT_EQ(chown(cacheParent.constData(), 65534, 65534), 0);
    }
    const QByteArray cache = cacheParent + "/cache";

    const QByteArray folder = privateInstanceFolder(runtime, cache, root + "/home", getuid());

    const std::string expected = c.expected;
    if (expected == "runtime") {
        EXPECT_EQ(folder, runtime);
    } else if (expected == "cache") {
        EXPECT_EQ(folder, cache + "/tavelo");
        struct stat st;
        ASSERT_EQ(lstat(folder.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
    } else {
        EXPECT_EQ(folder, QByteArray());
    }
}

TEST(PrivateFolder, FallsBackToTheHomeCacheWithoutACacheHome) {
    TempFolder home;
    EXPECT_EQ(privateInstanceFolder({}, "relative/cache", home.pathBytes(), getuid()),
              home.pathBytes() + "/.cache/tavelo");
    EXPECT_EQ(privateInstanceFolder({}, {}, {}, getuid()), QByteArray());
}

TEST(InstanceLock, WithoutAFolderNoStartIsKeptFromRunning) {
    LockFileInstance none{QString()};
    EXPECT_FALSE(none.anotherInstanceRunning());
    LockFileInstance again{QString()};
    EXPECT_FALSE(again.anotherInstanceRunning());
}

} // namespace
