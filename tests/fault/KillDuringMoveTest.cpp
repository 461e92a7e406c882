// A kill at each step of a move of more than one step. The move runs in a child process under a
// seccomp filter that holds it at every system call that changes a folder or writes a record,
// until the test lets it go on; at the n-th such call the test kills it instead, for every n
// in turn. Recovery then runs, as the next start or the next opening of the folder runs it,
// and every file must be whole under its old or its new name, with no temporary name and no
// empty reservation left.

#include "batch/BatchJournal.h"
#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/RenameRules.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/NoReplaceMove.h"
#include "files/Trash.h"
#include "files/UndoJournal.h"
#include "support/FatVolume.h"
#include "support/Seccomp.h"
#include "support/TestSupport.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test::FatVolume;
using test::Snapshot;
using test::TempFolder;

// The filter: each system call that changes a folder or a file's content is sent to the test
// (SECCOMP_RET_USER_NOTIF), which decides whether it goes on.
std::vector<sock_filter> stepFilter() {
    const std::vector<long> steps = {
        SYS_renameat2, SYS_renameat, SYS_linkat, SYS_unlinkat,
        SYS_mkdirat,   SYS_pwrite64, SYS_write,  SYS_fdatasync,
#ifdef SYS_rename
        SYS_rename,    SYS_link,     SYS_unlink, SYS_mkdir,
#endif
    };
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, test::ThisArch, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    // Each listed call jumps to the last instruction; openat only when it may create a file.
    const size_t first = program.size();
    for (const long nr : steps)
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(nr), 0, 0));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(SYS_openat), 0, 2));
    program.push_back(
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(__u64)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    const size_t notify = program.size() - 1;
    for (size_t i = first; i < first + steps.size(); ++i)
        program[i].jt = static_cast<__u8>(notify - i - 1);
    return program;
}

// One byte, and room for one descriptor passed with it (SCM_RIGHTS).
struct FdMessage {
    FdMessage() {
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    char data = 0;
    iovec io{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
};

void sendFd(int socket, int fd) {
    FdMessage m;
    cmsghdr* header = CMSG_FIRSTHDR(&m.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    (void)::sendmsg(socket, &m.message, 0);
}

int receiveFd(int socket) {
    FdMessage m;
    if (::recvmsg(socket, &m.message, 0) <= 0)
        return -1;
    const cmsghdr* header = CMSG_FIRSTHDR(&m.message);
    if (!header || header->cmsg_type != SCM_RIGHTS)
        return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
    return fd;
}

struct HeldRun {
    // Killed at the step asked for; else the operation ran to its end with this result.
    bool killed = false;
    int result = -1;
    // The system call the child was held at when it was killed.
    long heldAt = -1;
};

// Runs `operation` in a child held at each step; at step `killAt` (from 1), `whileHeld` runs
// while the child waits there, and the child is killed.
HeldRun runHeld(int killAt, const std::function<int()>& operation,
                const std::function<void()>& whileHeld) {
    HeldRun run;
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        ADD_FAILURE() << "socketpair: " << std::strerror(errno);
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(sockets[0]);
        std::vector<sock_filter> program = stepFilter();
        sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            _exit(254);
        const int listener = int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                           SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
        if (listener < 0)
            _exit(254);
        sendFd(sockets[1], listener);
        ::close(listener);
        _exit(operation() & 0xff);
    }
    ::close(sockets[1]);
    const int listener = child > 0 ? receiveFd(sockets[0]) : -1;
    ::close(sockets[0]);
    if (listener < 0) {
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the child could not be held at its steps";
        return run;
    }
    int step = 0;
    for (;;) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!(waiting.revents & POLLIN))
            break; // POLLHUP: the child has ended.
        seccomp_notif notification{};
        if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &notification) != 0)
            continue;
        if (++step == killAt) {
            whileHeld();
            run.killed = true;
            run.heldAt = long(notification.data.nr);
            ::kill(child, SIGKILL);
            break;
        }
        seccomp_notif_resp response{};
        response.id = notification.id;
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        (void)::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
    ::close(listener);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!run.killed)
        run.result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int removeEntry(const char* path, const struct stat*, int, FTW*) {
    return ::remove(path);
}

// Empties the folder at `path`, whatever it holds.
void empty(const QByteArray& path) {
    for (const QByteArray& name : test::entriesOf(path))
        ::nftw((path + '/' + name).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The record files of other processes than this one.
std::vector<QByteArray> recordFiles() {
    std::vector<QByteArray> names = test::entriesOf(NoReplaceMove::recordFolderPath());
    const QByteArray own = "moves-" + QByteArray::number(::getpid()) + '-';
    // The undo history the children's operations left beside them is no move's record.
    std::erase_if(names, [&](const QByteArray& name) {
        return name.startsWith(own) || !name.startsWith("moves-");
    });
    return names;
}

QByteArray ownTrash() {
    return ".Trash-" + QByteArray::number(geteuid());
}

// The folder under test, and what the child does there.
struct Scene {
    QByteArray folder;
    // A trash whose home trash is on another volume: files of the folder go to its volume's
    // trash.
    FreedesktopTrash* trash = nullptr;
    TrashedItem trashed;
};

std::shared_ptr<HeldFolder> holdIn(const Scene& scene, int& error) {
    static PosixFileSystem fileSystem;
    return fileSystem.holdFolder(scene.folder, error);
}

struct KillCase {
    const char* what;
    // The files before, each with its content.
    Snapshot before;
    // Run in the parent before each child (a file trashed for the restore).
    std::function<void(Scene&)> prepare;
    // What the child does; its errno is its exit status.
    std::function<int(Scene&)> operation;
    int expectedResult;
    // Where a file may be after a kill and its recovery, when not under its name before.
    std::map<QByteArray, std::vector<QByteArray>> mayBeAt;
    // Where a file is once the operation has run to its end.
    std::map<QByteArray, QByteArray> endsAt;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.what;
}

int renameIn(Scene& scene, const QByteArray& from, const QByteArray& to) {
    int error = 0;
    const auto held = holdIn(scene, error);
    return held ? held->rename(from, to) : error;
}

const QByteArray Photo = "photo bytes \x01\x02\x03";

const KillCase fatCases[] = {
    {"LetterCaseOnly",
     {{"IMG_0005.JPG", Photo}, {"IMG_0006.JPG", "another photo"}},
     {},
     [](Scene& s) { return renameIn(s, "IMG_0005.JPG", "IMG_0005.jpg"); },
     0,
     {{"IMG_0005.JPG", {"IMG_0005.JPG", "IMG_0005.jpg"}}},
     {{"IMG_0005.JPG", "IMG_0005.jpg"}}},
    {"NewNameThroughAReservation",
     {{"a.txt", "a text"}, {"c.txt", "c text"}},
     {},
     [](Scene& s) { return renameIn(s, "a.txt", "b.txt"); },
     0,
     {{"a.txt", {"a.txt", "b.txt"}}},
     {{"a.txt", "b.txt"}}},
    {"IntoTheVolumesTrash",
     {{"a.txt", "a text"}, {"c.txt", "c text"}},
     {},
     [](Scene& s) {
         int error = 0;
         const auto held = holdIn(s, error);
         TrashedItem item;
         return held ? held->moveToTrash(*s.trash, s.folder, "a.txt", item) : error;
     },
     0,
     {{"a.txt", {"a.txt", ownTrash() + "/files/a.txt"}}},
     {{"a.txt", ownTrash() + "/files/a.txt"}}},
    {"BackFromTheVolumesTrash",
     {{"a.txt", "a text"}, {"c.txt", "c text"}},
     [](Scene& s) {
         int error = 0;
         const auto held = holdIn(s, error);
         ASSERT_NE(held, nullptr) << error;
         ASSERT_EQ(held->moveToTrash(*s.trash, s.folder, "a.txt", s.trashed), 0);
     },
     [](Scene& s) {
         int error = 0;
         const auto held = holdIn(s, error);
         return held ? held->restoreFromTrash(*s.trash, s.trashed, "a.txt") : error;
     },
     0,
     {{"a.txt", {"a.txt", ownTrash() + "/files/a.txt"}}},
     {{"a.txt", "a.txt"}}},
};

enum class Recovery { AtStart, OnOpeningTheFolder };

// After a kill and recovery: each file of `c.before` is whole, once, under its old name or
// where it may be; nothing else holds its content, no temporary name and no empty file is left.
void expectEveryFileFindable(const KillCase& c, const Snapshot& after) {
    for (const auto& [name, content] : c.before) {
        std::vector<QByteArray> places;
        for (const auto& [path, held] : after)
            if (held == content)
                places.push_back(path);
        const auto may = c.mayBeAt.find(name);
        const std::vector<QByteArray> allowed =
            may == c.mayBeAt.end() ? std::vector<QByteArray>{name} : may->second;
        EXPECT_TRUE(places.size() == 1 &&
                    std::find(allowed.begin(), allowed.end(), places[0]) != allowed.end())
            << name.toStdString() << " is at " << testing::PrintToString(places);
    }
    for (const auto& [path, held] : after) {
        EXPECT_FALSE(path.contains(".tavelo-")) << path.toStdString();
        EXPECT_FALSE(held.isEmpty()) << "an empty file is left: " << path.toStdString();
    }
}

// The user's files of the volume: the trash's own folders and records left out.
Snapshot filesOf(const QByteArray& path) {
    Snapshot all = test::snapshotOf(path, true);
    for (auto it = all.begin(); it != all.end();)
        it = it->second == "<folder>" || it->first.endsWith(".trashinfo") ? all.erase(it)
                                                                          : std::next(it);
    return all;
}

class KillAtEachStep : public testing::TestWithParam<std::tuple<KillCase, Recovery>> {};

TEST_P(KillAtEachStep, OnAFatVolumeLeavesEveryFileWholeUnderItsOldOrNewName) {
    const auto& [c, recovery] = GetParam();
    if (test::ThisArch == 0)
        GTEST_SKIP() << "no seccomp filter for this architecture";
    FatVolume volume;
    REQUIRE_FAT_VOLUME(volume);
    // The state folder exists before the first child: making it is no step of a move.
    NoReplaceMove::recoverAll();
    int kills = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        empty(volume.pathBytes());
        for (const auto& [name, content] : c.before)
            volume.file(name, content);
        // The home trash is elsewhere: the volume's own trash takes the files.
        TempFolder home;
        FreedesktopTrash trash(home.pathBytes() + "/Trash", geteuid());
        Scene scene{volume.pathBytes(), &trash, {}};
        if (c.prepare)
            c.prepare(scene);
        const HeldRun run = runHeld(
            step, [&] { return c.operation(scene); }, [] {});
        if (!run.killed) {
            EXPECT_EQ(run.result, c.expectedResult);
            const Snapshot after = filesOf(volume.pathBytes());
            for (const auto& [name, path] : c.endsAt)
                EXPECT_EQ(after.count(path) ? after.at(path) : "<missing>", c.before.at(name))
                    << path.toStdString();
            break;
        }
        ++kills;
        SCOPED_TRACE("held at system call " + std::to_string(run.heldAt));
        if (recovery == Recovery::AtStart) {
            NoReplaceMove::recoverAll();
        } else {
            int error = 0;
            EXPECT_NE(holdIn(scene, error), nullptr) << error;
        }
        expectEveryFileFindable(c, filesOf(volume.pathBytes()));
        EXPECT_EQ(recordFiles(), std::vector<QByteArray>{}) << "a record is left";
        if (testing::Test::HasFailure())
            break;
    }
    EXPECT_GE(kills, 3) << "the move took fewer steps than a reserved name needs";
}

INSTANTIATE_TEST_SUITE_P(Cases, KillAtEachStep,
                         testing::Combine(testing::ValuesIn(fatCases),
                                          testing::Values(Recovery::AtStart,
                                                          Recovery::OnOpeningTheFolder)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) == Recovery::AtStart ? "_AtStart"
                                                                                  : "_OnOpen");
                         });

// On a volume where letter case counts, a.jpg is another file: the rename of a.JPG to it fails,
// and a.JPG never leaves its name, not even for a moment.
TEST(KillAtEachStep, AnotherFileInOtherLettersIsNeverMovedAside) {
    if (test::ThisArch == 0)
        GTEST_SKIP() << "no seccomp filter for this architecture";
    TempFolder folder;
    folder.file("a.JPG", "upper");
    folder.file("a.jpg", "lower");
    const Snapshot before = folder.snapshot();
    Scene scene{folder.pathBytes(), nullptr, {}};
    for (int step = 1;; ++step) {
        const HeldRun run = runHeld(
            step, [&] { return renameIn(scene, "a.JPG", "a.jpg"); },
            [&] { EXPECT_EQ(folder.snapshot(), before) << "step " << step; });
        if (!run.killed) {
            EXPECT_EQ(run.result, EEXIST);
            break;
        }
    }
    EXPECT_EQ(folder.snapshot(), before);
}

// The numbered names of the journal test's files.
QByteArray journalTestName(int i, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.%s", i, extension);
    return name;
}

// A rename batch txt -> bak over `names` in `path`, journaled as the Rename button journals it:
// the plan, its journal made durable, the batch with the journal listening. Its errno.
int renameJournaled(const QByteArray& path, const std::vector<QByteArray>& names) {
    PosixFileSystem fileSystem;
    int error = 0;
    const std::shared_ptr<HeldFolder> folder = fileSystem.holdFolder(path, error);
    if (!folder)
        return error;
    const RenameRules::ExtensionRule rule(QStringLiteral("txt"), QStringLiteral("bak"));
    FolderEntries entries;
    RenamePlan plan;
    const BatchItems items{qsizetype(names.size()),
                           [&names](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    if (const int failed = planRenames(items, rule, *folder, entries, plan,
                                       [&rule](QByteArrayView item, std::string& out) {
                                           return rule.newNameBytes(item, out);
                                       }))
        return failed;
    UndoRecord record;
    record.start(folder);
    BatchJournal journal;
    journal.start(UndoJournal::Operation::Rename, *folder);
    LargeArray<std::uint64_t> stepInodes;
    journalRenames(journal, plan, record, stepInodes);
    if (!journal.commit())
        return EIO;
    struct Listening : BatchReport {
        explicit Listening(BatchJournal& journal)
            : journal_(journal) {}
        void item(const ItemEvent& event) override { journal_.note(event); }
        void ended(const BatchEnd& end) override { journal_.ended(end); }
        BatchJournal& journal_;
    } report(journal);
    runPlan(plan, *folder, report);
    return 0;
}

// A batch large enough that its journal is written in two parts: the first steps made durable
// before the first rename, the others while the batch begins. Killed at each step of its start
// (the journal's writes and syncs, the first renames, the threads in whatever order they reach
// them) and at steps further on, the journal read back names every file renamed, and its undo
// brings every file back under its name.
TEST(KillAtEachStep, ARenameBatchWhoseJournalIsStillBeingWrittenIsTakenBackWhole) {
    if (test::ThisArch == 0)
        GTEST_SKIP() << "no seccomp filter for this architecture";
    TempFolder folder;
    const int count = int(BatchJournal::FirstSteps) + 300;
    std::vector<QByteArray> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(journalTestName(i, "txt"));
        folder.file(names.back(), QByteArray::number(i));
    }
    const Snapshot before = folder.snapshot();
    // The state folder exists before the first child: making it is no step of the batch.
    NoReplaceMove::recoverAll();
    std::vector<int> steps;
    for (int step = 1; step <= 16; ++step)
        steps.push_back(step);
    for (const int step : {200, count - 300, count - 290, count - 280, count})
        steps.push_back(step);
    for (const int step : steps) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        UndoJournal::remove();
        const HeldRun run = runHeld(
            step, [&] { return renameJournaled(folder.pathBytes(), names); }, [] {});
        ASSERT_TRUE(run.killed) << "the batch ended on its own: " << run.result;
        SCOPED_TRACE("held at system call " + std::to_string(run.heldAt));
        std::set<QByteArray> renamed;
        for (const QByteArray& name : folder.names())
            if (name.endsWith(".bak"))
                renamed.insert(name);
        UndoJournal::Journal journal;
        const UndoJournal::ReadResult read = UndoJournal::read(journal);
        if (read == UndoJournal::ReadResult::Missing) {
            EXPECT_TRUE(renamed.empty()) << renamed.size() << " files renamed with no journal";
            continue;
        }
        ASSERT_EQ(read, UndoJournal::ReadResult::Read);
        std::set<QByteArray> journaled;
        for (size_t i = 0; i < journal.size(); ++i)
            journaled.insert(journal.newNames.at(i).toByteArray());
        for (const QByteArray& name : renamed)
            ASSERT_TRUE(journaled.count(name)) << name.toStdString() << " renamed unjournaled";
        int error = 0;
        PosixFileSystem fileSystem;
        std::shared_ptr<HeldFolder> held = fileSystem.holdFolder(folder.pathBytes(), error);
        ASSERT_NE(held, nullptr) << error;
        UndoRecord record;
        record.startFromJournal(held, journal);
        TempFolder home;
        FreedesktopTrash trash(home.pathBytes() + "/Trash", geteuid());
        struct Quiet : BatchReport {
            void item(const ItemEvent&) override {}
        } report;
        runUndo(record, trash, report);
        ASSERT_EQ(folder.snapshot(), before);
    }
    UndoJournal::remove();
}

// Records that recovery must leave: a live process's, and one whose folder is not the one it
// names.
TEST(MoveRecords, RecoveryActsOnlyOnRecordsOfEndedProcessesInTheirOwnFolder) {
    if (test::ThisArch == 0)
        GTEST_SKIP() << "no seccomp filter for this architecture";
    FatVolume volume;
    REQUIRE_FAT_VOLUME(volume);
    NoReplaceMove::recoverAll();
    volume.file("a.JPG", Photo);
    Scene scene{volume.pathBytes(), nullptr, {}};
    // Killed at the first step after which the photo sits under its temporary name.
    bool hidden = false;
    for (int step = 1; !hidden; ++step) {
        Snapshot held;
        const HeldRun run = runHeld(
            step, [&] { return renameIn(scene, "a.JPG", "a.jpg"); },
            [&] { held = test::snapshotOf(volume.pathBytes(), false); });
        ASSERT_TRUE(run.killed) << "the photo never sat under a temporary name";
        for (const auto& [name, content] : held)
            hidden = hidden || (name.contains(".tavelo-") && content == Photo);
        if (!hidden) {
            NoReplaceMove::recoverAll();
            empty(volume.pathBytes());
            volume.file("a.JPG", Photo);
        }
    }
    const std::vector<QByteArray> names = volume.names();
    ASSERT_EQ(names.size(), 1u);
    // The name says what it is and whose: the old name, then "tavelo" and a process number.
    EXPECT_TRUE(names[0].startsWith("a.JPG.tavelo-")) << names[0].toStdString();
    ASSERT_EQ(recordFiles().size(), 1u);
    const QByteArray record = NoReplaceMove::recordFolderPath() + '/' + recordFiles()[0];

    // Another folder of the same volume is not the one recorded: opening it changes nothing.
    ASSERT_EQ(::mkdir((volume.pathBytes() + "/elsewhere").constData(), 0755), 0);
    {
        int error = 0;
        PosixFileSystem fileSystem;
        EXPECT_NE(fileSystem.holdFolder(volume.pathBytes() + "/elsewhere", error), nullptr);
    }
    EXPECT_EQ(volume.names(), (std::vector<QByteArray>{names[0], "elsewhere"}));

    // A record that its process still holds (a live process: here one that holds its lock).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(record.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0)
            (void)::write(ready[1], "x", 1);
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1) << "the lock was not taken";
    ::close(ready[0]);
    NoReplaceMove::recoverAll();
    EXPECT_EQ(volume.names(), (std::vector<QByteArray>{names[0], "elsewhere"}));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    // Once it has ended, the photo gets its new name.
    NoReplaceMove::recoverAll();
    EXPECT_EQ(volume.names(), (std::vector<QByteArray>{"a.jpg", "elsewhere"}));
    EXPECT_EQ(test::snapshotOf(volume.pathBytes(), false)["a.jpg"], Photo);
    EXPECT_EQ(recordFiles(), std::vector<QByteArray>{});
}

// A state folder that someone else could change is refused: a move that needs a record does
// not begin at all, and nothing changes.
TEST(MoveRecords, AStateFolderOthersCouldChangeIsRefusedAndNothingMoves) {
    FatVolume volume;
    REQUIRE_FAT_VOLUME(volume);
    struct Case {
        const char* what;
        bool (*make)(const QByteArray& folder);
    };
    const Case cases[] = {
        {"others may write in it",
         [](const QByteArray& folder) {
             return ::mkdir(folder.constData(), 0700) == 0 &&
                    ::chmod(folder.constData(), 0777) == 0;
         }},
        {"a link to a folder",
         [](const QByteArray& folder) {
             return ::mkdir((folder + "-real").constData(), 0700) == 0 &&
                    ::symlink((folder + "-real").constData(), folder.constData()) == 0;
         }},
        // Only root can give a folder to another user.
        {"another user's",
         [](const QByteArray& folder) {
             return ::geteuid() == 0 && ::mkdir(folder.constData(), 0700) == 0 &&
                    ::chown(folder.constData(), 1, 1) == 0;
         }},
    };
    Scene scene{volume.pathBytes(), nullptr, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder state;
        const QByteArray folder = state.pathBytes() + "/tavelo";
        if (!c.make(folder))
            continue;
        empty(volume.pathBytes());
        volume.file("a.txt", "a text");
        const HeldRun run = runHeld(
            std::numeric_limits<int>::max(),
            [&] {
                ::setenv("XDG_STATE_HOME", state.pathBytes().constData(), 1);
                return renameIn(scene, "a.txt", "b.txt");
            },
            [] {});
        EXPECT_NE(run.result, 0);
        EXPECT_EQ(volume.names(), std::vector<QByteArray>{"a.txt"});
        EXPECT_EQ(test::entriesOf(folder), std::vector<QByteArray>{});
    }
}

} // namespace
