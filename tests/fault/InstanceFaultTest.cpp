// The one-instance lock: a lock left by a process that died is taken over, and a lock that
// cannot be made never keeps the program from starting.

#include "support/TestSupport.h"

#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>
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

} // namespace
