// Renames on a file system without RENAME_NOREPLACE. The whole program runs under a seccomp
// filter that answers renameat2() with EINVAL, as such a file system does, so the real
// PosixFileSystem must take its link() + unlink() way, and that way must never replace a file.

#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"
#include "support/Seccomp.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

// Installs a system call filter once before the tests run and then checks renames twice over:
// directly through a held folder, and through the form with a batch and the Single page. The
// filter stays for the life of the process, so tests that need further refusals run their rename
// in a forked child, whose errno comes back as its exit status. Each test first asks whether the
// filter went in and skips itself otherwise, since the ordinary rename would prove nothing here.
// Each Refusal pairs a system call number with the errno that call then gives.
struct Refusal {
    int syscallNumber;
    int error;
};

// From now on, in this process and its children, each listed system call fails with its error
// without doing anything. False where seccomp filters cannot be installed.
bool refuse(std::initializer_list<Refusal> refusals) {
    // A zero ThisArch ends the function before anything about the process has changed.
    if (test::ThisArch == 0)
        return false;
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    // System call numbers differ between architectures, so they are compared only once the
    // architecture matches. A match jumps over the next instruction, which lets calls of a foreign
    // architecture through unfiltered.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, test::ThisArch, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (const Refusal& r : refusals) {
        // Each refusal is a pair: on a match control falls into the return with the errno,
        // otherwise it jumps one instruction on to the next pair. One refusal makes a program of 4
        // + 2 + 1 = 7 instructions, two make 9.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(r.syscallNumber), 0, 1));
        program.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(r.error) & SECCOMP_RET_DATA)));
    }
    // Reached when no pair matched; a filter program must end in a return, or the kernel rejects
    // it.
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // The filter points into the vector's memory, so nothing may be added to program from here on.
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Without this flag the kernel lets only a privileged process install a filter. Neither the
    // flag nor the filter can be taken back later.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    // TSYNC puts the filter on all threads of the process, not just the calling one. If a thread
    // cannot follow, the call returns that thread's id, a positive number, so only 0 counts as
    // success.
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

// Stays false until SetUp() has run, and after it if the filter was refused.
bool noReplaceRefused = false;

class WithoutNoReplace : public testing::Environment {
public:
    void SetUp() override { noReplaceRefused = refuse({{SYS_renameat2, EINVAL}}); }
};

// The variable exists to make the call happen during static initialization, before the tests are
// run. GoogleTest owns the environment and deletes it.
const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new WithoutNoReplace);

// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body,
// ahead of any work; in a helper it would leave only the helper.
#define REQUIRE_FILTER()                                                                           \
    if (!noReplaceRefused)                                                                         \
    GTEST_SKIP() << "seccomp filters cannot be installed here"

// Callers take constData() of the returned temporary, which is valid only until the end of that
// full expression.
QByteArray in(const TempFolder& folder, const QByteArray& name) {
    return folder.pathBytes() + '/' + name;
}

TEST(WithoutNoReplace, TheFileSystemReallyLacksIt) {
    REQUIRE_FILTER();
    TempFolder folder;
    folder.file("a.txt", "a");
    errno = 0;
    // The call is made raw, past the program's own file system class, so it tests the filter
    // alone. The name b.txt is free, so nothing but the filter stands in the way.
    EXPECT_EQ(syscall(SYS_renameat2, AT_FDCWD, in(folder, "a.txt").constData(), AT_FDCWD,
                      in(folder, "b.txt").constData(), 1),
              -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"a.txt"});
}

TEST(WithoutNoReplace, RenameGoesThroughLinkAndUnlink) {
    REQUIRE_FILTER();
    TempFolder folder;
    folder.file("a.txt", "content");
    folder.file("other", "other");
    const auto held = test::hold(folder);
    EXPECT_EQ(held->rename("a.txt", "b.txt"), 0);
    EXPECT_EQ(folder.tree(), (Snapshot{{"b.txt", "content"}, {"other", "other"}}));
    struct stat st;
    ASSERT_EQ(stat(in(folder, "b.txt").constData(), &st), 0);
    // While both names exist the link count is 2; only the unlink of the old name brings it back
    // to 1.
    EXPECT_EQ(st.st_nlink, 1u) << "no second name is left behind";

    EXPECT_EQ(held->rename("b.txt", "B.TXT"), 0); // letter case only
    EXPECT_EQ(folder.tree(), (Snapshot{{"B.TXT", "content"}, {"other", "other"}}));
}

TEST(WithoutNoReplace, RenameNeverReplacesWhateverHasTheNewName) {
    REQUIRE_FILTER();
    TempFolder folder;
    folder.file("a.txt", "mine");
    folder.file("file", "theirs");
    folder.folder("folder");
    folder.file("folder/inside", "inside");
    ASSERT_EQ(symlink("nowhere", in(folder, "dangling").constData()), 0);
    ASSERT_EQ(symlink("file", in(folder, "link").constData()), 0);
    // A plain rename() between two names of one file reports success and does nothing. link()
    // fails because the name exists, which is the answer wanted here, also for a.txt onto itself.
    ASSERT_EQ(link(in(folder, "a.txt").constData(), in(folder, "same-file").constData()), 0);
    const Snapshot before = folder.tree();
    const auto held = test::hold(folder);
    for (const QByteArray to : {"file", "folder", "dangling", "link", "same-file", "a.txt"}) {
        EXPECT_NE(held->rename("a.txt", to), 0) << to.constData();
        EXPECT_EQ(folder.tree(), before) << to.constData();
    }
    EXPECT_NE(held->rename("missing", "new"), 0);
    EXPECT_EQ(folder.tree(), before);
}

TEST(WithoutNoReplace, BatchStopsAtAnExistingTargetAndKeepsIt) {
    REQUIRE_FILTER();
    TempFolder folder;
    test::addNumberedFiles(folder, 3);
    FormFixture f(folder.path());
    // Another program takes f2.bak once the batch's plan is made: the rename itself meets it.
    test::FaultyFileSystem faulty(f.realFileSystem);
    faulty.before = [&](test::FaultyFileSystem::Call call, int number, const QByteArray&) {
        if (call == test::FaultyFileSystem::Rename && number == 1)
            folder.file("f2.bak", "theirs");
    };
    f.fileSystem = &faulty;
    f.start();
    test::prepareBatch(f, test::Batch::Extension);
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - f2.txt");
    // The batch is left half done: f1.txt already has its new name, f2.txt keeps its content
    // beside the foreign f2.bak, and f3.txt is untouched.
    EXPECT_EQ(
        folder.tree(),
        (Snapshot{
            {"f1.bak", "one"}, {"f2.bak", "theirs"}, {"f2.txt", "two"}, {"f3.txt", "three"}}));
}

TEST(WithoutNoReplace, SinglePageRenamesAndRefusesAnExistingTarget) {
    REQUIRE_FILTER();
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file("b.txt", "b");
    FormFixture f(folder.path());
    f.start();
    f->OneRenameFrom->setText(QStringLiteral("a.txt"));
    f->OneRenameTo->setText(QStringLiteral("b.txt"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt");
    EXPECT_EQ(folder.tree(), (Snapshot{{"a.txt", "a"}, {"b.txt", "b"}}));
    // Only the To box changes, as the From box still holds a.txt after the failure.
    f->OneRenameTo->setText(QStringLiteral("c.txt"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_EQ(folder.tree(), (Snapshot{{"b.txt", "b"}, {"c.txt", "a"}}));
}

// Runs one rename in a child process that refuses more system calls; its errno comes back.
int renameInChild(std::initializer_list<Refusal> refusals, const TempFolder& folder,
                  const QByteArray& from, const QByteArray& to) {
    // A filter cannot be removed, so the extra refusals go into a child and end with it. The child
    // also inherits the refusal of renameat2.
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the exit handlers and buffered output copied from the parent. The 255
        // matches none of the results the tests expect.
        if (!refuse(refusals))
            _exit(255);
        // An exit status carries 8 bits, enough for the errnos expected here, such as ENOENT (2)
        // and EEXIST (17).
        _exit(test::hold(folder)->rename(from, to) & 0xff);
    }
    int status = 0;
    // A failed fork is tested first, because waitpid(-1) would wait for any child. The -1 is no
    // errno, so the caller's comparison fails.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Neither RENAME_NOREPLACE nor hard links, as on FAT, exFAT and NTFS through FUSE: the new
// name is reserved by an empty file first, so a name someone else holds is still never taken.
TEST(WithoutNoReplace, WithoutHardLinksEitherTheNameIsReservedFirst) {
    REQUIRE_FILTER();
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file("taken.txt", "theirs");
    // Both calls are refused because the C library may implement link() with either one.
    const std::initializer_list<Refusal> noLinks = {{SYS_link, EPERM}, {SYS_linkat, EPERM}};
    const Snapshot before = folder.tree();
    EXPECT_EQ(renameInChild(noLinks, folder, "a.txt", "taken.txt"), EEXIST);
    EXPECT_EQ(renameInChild(noLinks, folder, "missing", "new.txt"), ENOENT);
    EXPECT_EQ(folder.tree(), before) << "a failed rename leaves no reservation behind";
    EXPECT_EQ(renameInChild(noLinks, folder, "a.txt", "b.txt"), 0);
    // b.txt holds "a", so the real file has taken the place of the empty reservation.
    EXPECT_EQ(folder.tree(), (Snapshot{{"b.txt", "a"}, {"taken.txt", "theirs"}}));
}

TEST(WithoutNoReplace, WithoutRenameat2AtAllTheFallbackIsTaken) {
    REQUIRE_FILTER();
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file("c.txt", "c");
    // Both filters answer renameat2 here. Among filters that return an errno the one installed
    // last wins, so the child sees ENOSYS, as on a kernel without the call, and not EINVAL.
    EXPECT_EQ(renameInChild({{SYS_renameat2, ENOSYS}}, folder, "a.txt", "b.txt"), 0);
    EXPECT_EQ(folder.tree(), (Snapshot{{"b.txt", "a"}, {"c.txt", "c"}}));
    EXPECT_EQ(renameInChild({{SYS_renameat2, ENOSYS}}, folder, "b.txt", "c.txt"), EEXIST);
    EXPECT_EQ(folder.tree(), (Snapshot{{"b.txt", "a"}, {"c.txt", "c"}}));
}

} // namespace
