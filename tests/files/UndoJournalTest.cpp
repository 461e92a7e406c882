#include "files/UndoJournal.h"
#include "files/FileSystem.h"
#include "files/RegularFilesOnly.h"
#include "files/Trash.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using test::CapturedLog;
using test::TempFolder;
using UndoJournal::Ending;
using UndoJournal::Journal;
using UndoJournal::Operation;
using UndoJournal::ReadResult;

// XDG_STATE_HOME pointed at a fresh folder for one test, and back after it.
class StateHome {
public:
    StateHome()
        : previous_(qgetenv("XDG_STATE_HOME")) {
        set(home_.path().toLocal8Bit());
    }
    ~StateHome() { qputenv("XDG_STATE_HOME", previous_); }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;
    void set(const QByteArray& path) { qputenv("XDG_STATE_HOME", path); }
    QByteArray path() const { return home_.path().toLocal8Bit(); }

private:
    QByteArray previous_;
    QTemporaryDir home_;
};

// The folder of `folder` held open, as the batches have it.
class JournalFolder {
public:
    explicit JournalFolder(const QByteArray& path)
        : fd_(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~JournalFolder() { ::close(fd_); }
    JournalFolder(const JournalFolder&) = delete;
    JournalFolder& operator=(const JournalFolder&) = delete;
    int fd() const { return fd_; }
    FolderId id() const {
        FolderId id;
        folderIdOf(fd_, id);
        return id;
    }

private:
    int fd_;
};

QByteArray readFile(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytesTo(const QByteArray& path, const QByteArray& data) {
    ::unlink(path.constData());
    QFile file(QString::fromLocal8Bit(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

QByteArray stepFrom(int i) {
    return "f" + QByteArray::number(i) + ".txt";
}
QByteArray stepTo(int i) {
    return "f" + QByteArray::number(i) + ".bak";
}

// A rename journal of `steps` steps; the names of the first step are raw bytes no text holds.
// With `firstSteps`, those are made durable first and the others appended after them, as a
// large batch writes them while it begins.
void writeRenames(const FolderId& folder, int steps, Ending ending, int firstSteps = -1) {
    UndoJournal::Writer writer;
    writer.begin(Operation::Rename, folder);
    const auto plan = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            writer.plan(i == 0 ? QByteArray("\xff\xfe name.txt") : stepFrom(i),
                        i == 0 ? QByteArray("\xff\xfe name.bak") : stepTo(i),
                        FileIdentity{std::uint64_t(1000 + i), i, std::int64_t(i) * 7});
    };
    plan(0, firstSteps < 0 ? steps : firstSteps);
    ASSERT_EQ(writer.commit(firstSteps >= 0), 0);
    ASSERT_TRUE(writer.active());
    if (firstSteps >= 0) {
        plan(firstSteps, steps);
        ASSERT_EQ(writer.commitRest(), 0);
        ASSERT_TRUE(writer.active());
    }
    writer.end(ending);
}

// A delete journal of `items` items, each flushed as a record of its own; with `planned`, the
// items planned first, as a batch plans them.
void writeTrashed(const FolderId& folder, int items, bool planned = false) {
    UndoJournal::Writer writer;
    writer.begin(Operation::Trash, folder);
    for (int i = 0; planned && i < items; ++i)
        writer.planTrash(stepFrom(i), std::uint64_t(i + 1));
    ASSERT_EQ(writer.commit(), 0);
    for (int i = 0; i < items; ++i) {
        writer.trashed(stepFrom(i), TrashedItem{std::uint64_t(i + 1), i, 5, 0, 1});
        writer.flush();
    }
    writer.end(Ending::Completed);
}

// Where each record of a journal ends: after the magic number, then after each record (its
// type, size and checksum, then its contents).
std::vector<qsizetype> recordEnds(const QByteArray& data) {
    std::vector<qsizetype> ends{8};
    qsizetype pos = 8;
    while (pos + 16 <= data.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, data.constData() + pos + 4, sizeof size);
        pos += 16 + qsizetype(size);
        ends.push_back(pos);
    }
    return ends;
}

TEST(UndoJournal, RenamePlanReadsBackByteForByteInRunOrder) {
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    // More steps than one record holds.
    writeRenames(open.id(), 5000, Ending::Completed);
    Journal journal;
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    EXPECT_EQ(journal.operation, Operation::Rename);
    EXPECT_EQ(journal.ending, Ending::Completed);
    EXPECT_TRUE(journal.thisRun);
    EXPECT_TRUE(isSameFolder(open.fd(), journal.folder));
    EXPECT_EQ(journal.folder.path, folder.pathBytes());
    ASSERT_EQ(journal.size(), 5000u);
    EXPECT_EQ(journal.names.at(0), QByteArrayView("\xff\xfe name.txt"));
    EXPECT_EQ(journal.newNames.at(0), QByteArrayView("\xff\xfe name.bak"));
    for (int i = 1; i < 5000; ++i) {
        ASSERT_EQ(journal.names.at(size_t(i)), stepFrom(i));
        ASSERT_EQ(journal.newNames.at(size_t(i)), stepTo(i));
        ASSERT_EQ(journal.identities[size_t(i)].inode, std::uint64_t(1000 + i));
        ASSERT_EQ(journal.identities[size_t(i)].size, i);
        ASSERT_EQ(journal.identities[size_t(i)].modified, std::int64_t(i) * 7);
    }
    // The journal is the user's own, and nobody else's to read.
    struct stat st;
    ASSERT_EQ(::stat(UndoJournal::path().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST(UndoJournal, TrashedItemsAreReadBackForTheTrashOfTheirVolume) {
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    UndoJournal::Writer writer;
    writer.begin(Operation::Trash, open.id());
    ASSERT_EQ(writer.commit(), 0);
    // Appended as they go, without a flush of each: what a kill leaves is what was written.
    for (int i = 0; i < 300; ++i)
        writer.trashed(stepFrom(i), TrashedItem{std::uint64_t(i + 1), 10 + i, 99, 3, 2});
    writer.flush();
    Journal interrupted;
    ASSERT_EQ(UndoJournal::read(interrupted), ReadResult::Read);
    EXPECT_EQ(interrupted.ending, Ending::Interrupted);
    EXPECT_EQ(interrupted.size(), 300u);
    writer.end(Ending::Stopped);
    Journal journal;
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    EXPECT_EQ(journal.operation, Operation::Trash);
    EXPECT_EQ(journal.ending, Ending::Stopped);
    ASSERT_EQ(journal.size(), 300u);
    for (size_t i = 0; i < 300; ++i) {
        ASSERT_EQ(journal.names.at(i), stepFrom(int(i)));
        ASSERT_EQ(journal.trashed[i].inode, i + 1);
        ASSERT_EQ(journal.trashed[i].size, std::int64_t(10 + i));
        ASSERT_EQ(journal.trashed[i].copy, 2u);
        ASSERT_EQ(journal.trashed[i].trash, TrashedItem::VolumeTrash);
    }
}

// The journals in the state folder of `state`.
std::vector<QByteArray> journalsOf(const QByteArray& stateHome) {
    std::vector<QByteArray> journals;
    for (const QByteArray& name : test::entriesOf(stateHome + "/tavelo"))
        if (name.startsWith("undo-journal"))
            journals.push_back(name);
    return journals;
}

// Each operation is an entry of its own, the newest last; remove() takes away this process's.
TEST(UndoJournal, EachOperationIsAnEntryOfItsOwnAndRemoveLeavesNone) {
    StateHome state;
    TempFolder first;
    TempFolder second;
    JournalFolder openFirst(first.pathBytes());
    JournalFolder openSecond(second.pathBytes());
    writeRenames(openFirst.id(), 10, Ending::Completed);
    writeTrashed(openSecond.id(), 2);
    Journal journal;
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    EXPECT_EQ(journal.operation, Operation::Trash);
    EXPECT_EQ(journal.folder.path, second.pathBytes());
    std::vector<UndoJournal::Entry> entries;
    ASSERT_EQ(UndoJournal::listEntries(entries), 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].before(entries[1]));
    ASSERT_EQ(UndoJournal::readEntry(entries[0], journal), ReadResult::Read);
    EXPECT_EQ(journal.operation, Operation::Rename);
    EXPECT_EQ(journal.size(), 10u);
    EXPECT_EQ(journalsOf(state.path()),
              (std::vector<QByteArray>{entries[0].file, entries[1].file}));
    UndoJournal::remove();
    EXPECT_EQ(UndoJournal::read(journal), ReadResult::Missing);
}

// A delete batch may go through its items on a thread that can make no file but a regular one
// (RegularFilesOnly): the journal, opened before, is appended to and ended from there.
TEST(UndoJournal, TrashedItemsAreAppendedFromARestrictedThread) {
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    UndoJournal::Writer writer;
    writer.begin(Operation::Trash, open.id());
    ASSERT_EQ(writer.commit(), 0);
    bool restricted = false;
    std::thread batch([&] {
        restricted = RegularFilesOnly::restrictThisThread();
        for (int i = 0; i < 3; ++i)
            writer.trashed(stepFrom(i), TrashedItem{std::uint64_t(i + 1), i, 5, 0, 1});
        writer.end(Ending::Completed);
    });
    batch.join();
    if (!restricted)
        GTEST_SKIP() << "this system restricts no thread (no Landlock)";
    Journal journal;
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal.ending, Ending::Completed);
}

// A journal cut at every record boundary and inside every record: a rename plan counts only
// whole (the crash it stands for cannot have renamed anything before the plan was whole) or,
// written in two parts, from its first part on; a delete counts every whole record of items.
// A record cut inside is damage, but for one cut after a rename plan's first part (the kill
// came while the rest was written, before any of its steps ran).
TEST(UndoJournal, TruncatedJournalIsReadOnlyUpToAWholePlan) {
    struct Case {
        const char* name;
        Operation operation;
        bool planned;
        // What reading gives when cut after record `cut` (0: the magic number alone, 1: the
        // head, ...), and for Read how many items.
        std::vector<std::pair<ReadResult, size_t>> atBoundary;
        // For a rename plan in two parts: the steps of its first part; cut inside a later
        // record, reading gives the steps before that record.
        int firstSteps = -1;
    };
    const std::vector<Case> cases = {
        // Head, phase, two step records (4096 + 904), the plan's end, the end.
        {"renames",
         Operation::Rename,
         false,
         {{ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Read, 5000},
          {ReadResult::Read, 5000}}},
        // Head, phase, the first part's step record (4096), the mark that more follow, the
        // rest's step record (904), the plan's end, the end.
        {"renames in two parts",
         Operation::Rename,
         false,
         {{ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Read, 4096},
          {ReadResult::Read, 5000},
          {ReadResult::Read, 5000},
          {ReadResult::Read, 5000}},
         4096},
        // Head, phase, three records of one item each, the end.
        {"deletes",
         Operation::Trash,
         false,
         {{ReadResult::Damaged, 0},
          {ReadResult::Read, 0},
          {ReadResult::Read, 0},
          {ReadResult::Read, 1},
          {ReadResult::Read, 2},
          {ReadResult::Read, 3},
          {ReadResult::Read, 3}}},
        // Head, phase, the planned items, the plan's end, three records of one item each, the
        // end.
        {"deletes with their plan",
         Operation::Trash,
         true,
         {{ReadResult::Damaged, 0},
          {ReadResult::Read, 0},
          {ReadResult::Read, 0},
          {ReadResult::Damaged, 0},
          {ReadResult::Read, 0},
          {ReadResult::Read, 1},
          {ReadResult::Read, 2},
          {ReadResult::Read, 3},
          {ReadResult::Read, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHome state;
        TempFolder folder;
        JournalFolder open(folder.pathBytes());
        CapturedLog quiet(QStringLiteral("tavelo.files.journal"));
        if (c.operation == Operation::Rename)
            writeRenames(open.id(), 5000, Ending::Completed, c.firstSteps);
        else
            writeTrashed(open.id(), 3, c.planned);
        const QByteArray whole = readFile(UndoJournal::path());
        const std::vector<qsizetype> ends = recordEnds(whole);
        ASSERT_EQ(ends.size(), c.atBoundary.size());
        ASSERT_EQ(ends.back(), whole.size());
        for (size_t i = 0; i < ends.size(); ++i) {
            SCOPED_TRACE(i);
            writeBytesTo(UndoJournal::path(), whole.left(ends[i]));
            Journal journal;
            EXPECT_EQ(UndoJournal::read(journal), c.atBoundary[i].first);
            if (c.atBoundary[i].first == ReadResult::Read) {
                EXPECT_EQ(journal.size(), c.atBoundary[i].second);
                EXPECT_EQ(journal.ending,
                          i + 1 == ends.size() ? Ending::Completed : Ending::Interrupted);
            }
            // Inside the next record: its head cut, then its contents.
            const bool cutIsAKill = c.firstSteps >= 0 && i >= 4 && i + 2 < ends.size();
            if (i + 1 < ends.size()) {
                for (const qsizetype inside : {ends[i] + 5, (ends[i] + ends[i + 1]) / 2}) {
                    writeBytesTo(UndoJournal::path(), whole.left(inside));
                    EXPECT_EQ(UndoJournal::read(journal),
                              cutIsAKill ? ReadResult::Read : ReadResult::Damaged)
                        << inside;
                    if (cutIsAKill) {
                        EXPECT_EQ(journal.size(), c.atBoundary[i].second) << inside;
                        EXPECT_EQ(journal.ending, Ending::Interrupted);
                    }
                }
            }
        }
        // One byte changed anywhere after the magic number, and garbage: damage too.
        for (const qsizetype at : {qsizetype(9), ends[1] + 20, whole.size() - 1}) {
            QByteArray changed = whole;
            changed[at] = char(changed[at] ^ 0x40);
            writeBytesTo(UndoJournal::path(), changed);
            Journal journal;
            EXPECT_EQ(UndoJournal::read(journal), ReadResult::Damaged) << at;
        }
        writeBytesTo(UndoJournal::path(), QByteArray(4096, 'x'));
        Journal journal;
        EXPECT_EQ(UndoJournal::read(journal), ReadResult::Damaged);
    }
}

// A delete killed right after some items went to the Trash, before their places were appended:
// its plan, and the records in the Trash of where each item came from, find them again, and
// no other file of the same name.
TEST(UndoJournal, ItemsTrashedAfterTheLastAppendAreFoundByTheirRecords) {
    StateHome state;
    TempFolder folder;
    TempFolder elsewhere;
    TempFolder data;
    FreedesktopTrash trash(data.pathBytes() + "/Trash", ::geteuid());
    PosixFileSystem fs;
    int error = 0;
    const std::shared_ptr<HeldFolder> held = fs.holdFolder(folder.pathBytes(), error);
    const std::shared_ptr<HeldFolder> other = fs.holdFolder(elsewhere.pathBytes(), error);
    ASSERT_TRUE(held && other) << std::strerror(error);
    // In the Trash already: c.txt of this folder, an hour ago, and b.txt of another folder.
    TrashedItem earlier;
    folder.file("c.txt", "c.txt of an hour ago");
    ASSERT_EQ(held->moveToTrash(trash, folder.pathBytes(), "c.txt", earlier), 0);
    const QByteArray oldRecord = data.pathBytes() + "/Trash/info/c.txt.trashinfo";
    ASSERT_TRUE(test::setWrittenAnHourAgo(oldRecord));
    elsewhere.file("b.txt", "b.txt from elsewhere");
    ASSERT_EQ(other->moveToTrash(trash, elsewhere.pathBytes(), "b.txt", earlier), 0);
    const std::vector<QByteArray> names{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    for (const QByteArray& name : names)
        folder.file(name, name + " mine");

    // The plan, with the numbers of the files now; d.txt's is another file's.
    UndoJournal::Writer writer;
    writer.begin(Operation::Trash, [&] {
        FolderId id;
        held->folderId(id);
        return id;
    }());
    for (const QByteArray& name : names) {
        FileIdentity now;
        ASSERT_EQ(held->identify(name, now), 0);
        writer.planTrash(name, name == "d.txt" ? now.inode + 1000 : now.inode);
    }
    ASSERT_EQ(writer.commit(), 0);
    // a.txt is appended; b.txt, c.txt and d.txt go before the next append; e.txt never goes.
    for (const QByteArray& name :
         {QByteArray("a.txt"), QByteArray("b.txt"), QByteArray("c.txt"), QByteArray("d.txt")}) {
        TrashedItem where;
        ASSERT_EQ(held->moveToTrash(trash, folder.pathBytes(), name, where), 0);
        if (name == "a.txt") {
            writer.trashed(name, where);
            writer.flush();
        }
    }

    // e.txt was about to go: its record is written, the file never followed.
    const QByteArray orphan = data.pathBytes() + "/Trash/info/e.txt.trashinfo";
    writeBytesTo(orphan, "[Trash Info]\nPath=" + folder.pathBytes() +
                             "/e.txt\nDeletionDate=2026-12-17T00:00:00\n");

    Journal journal;
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    ASSERT_EQ(journal.size(), 1u);
    ASSERT_EQ(journal.planned.size(), names.size());
    {
        CapturedLog log(QStringLiteral("tavelo.files.journal"));
        UndoJournal::findTrashedAfterTheLastAppend(journal, *held, trash);
    }
    std::vector<QByteArray> found;
    for (size_t i = 0; i < journal.size(); ++i)
        found.push_back(journal.names.at(i).toByteArray());
    // d.txt is another file by its number: it stays in the Trash.
    EXPECT_EQ(found, (std::vector<QByteArray>{"a.txt", "b.txt", "c.txt"}));
    for (size_t i = 0; i < journal.size(); ++i) {
        const QByteArray name = journal.names.at(i).toByteArray();
        EXPECT_EQ(held->restoreFromTrash(trash, journal.trashed[i], name), 0) << name.data();
        EXPECT_EQ(folder.content(name), name + " mine");
    }
    // The other files of those names are still in the Trash, with their records; the record
    // without its file is gone.
    EXPECT_EQ(test::entriesOf(data.pathBytes() + "/Trash/files"),
              (std::vector<QByteArray>{"b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(test::entriesOf(data.pathBytes() + "/Trash/info"),
              (std::vector<QByteArray>{"b.txt.trashinfo", "c.txt.trashinfo", "d.txt.trashinfo"}));
    EXPECT_EQ(folder.content("e.txt"), "e.txt mine");
}

// What is not this user's own regular file is refused, with one log line each, and left as it
// is.
TEST(UndoJournal, AJournalNotTheUsersOwnIsRefused) {
    constexpr uid_t Nobody = 65534;
    struct Case {
        const char* name;
        std::function<void(const QByteArray& journal, const QByteArray& stateFolder)> make;
        // The refusal of the state folder is the one every record of the folder gets.
        const char* loggedIn = "tavelo.files.journal";
    };
    const std::vector<Case> cases = {
        {"another user's file",
         [](const QByteArray& journal, const QByteArray&) {
             ASSERT_EQ(::chown(journal.constData(), Nobody, Nobody), 0);
         }},
        {"a link to a whole journal",
         [](const QByteArray& journal, const QByteArray& stateFolder) {
             const QByteArray target = stateFolder + "/elsewhere";
             ASSERT_EQ(::rename(journal.constData(), target.constData()), 0);
             ASSERT_EQ(::symlink(target.constData(), journal.constData()), 0);
         }},
        {"a pipe",
         [](const QByteArray& journal, const QByteArray&) {
             ::unlink(journal.constData());
             ASSERT_EQ(::mkfifo(journal.constData(), 0600), 0);
         }},
        {"a state folder of another user",
         [](const QByteArray&, const QByteArray& stateFolder) {
             ASSERT_EQ(::chown(stateFolder.constData(), Nobody, Nobody), 0);
         },
         "tavelo.files"},
        {"a state folder others may write in",
         [](const QByteArray&, const QByteArray& stateFolder) {
             ASSERT_EQ(::chmod(stateFolder.constData(), 0777), 0);
         },
         "tavelo.files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHome state;
        TempFolder folder;
        JournalFolder open(folder.pathBytes());
        writeTrashed(open.id(), 1);
        const QByteArray stateFolder = state.path() + "/tavelo";
        c.make(UndoJournal::path(), stateFolder);
        const std::vector<QByteArray> before = test::entriesOf(stateFolder);
        CapturedLog log(QString::fromLatin1(c.loggedIn));
        Journal journal;
        EXPECT_EQ(UndoJournal::read(journal), ReadResult::NotOwn);
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(test::entriesOf(stateFolder), before);
    }
}

// The head names the user who wrote the journal: one written by another user and put in
// this user's own file is refused too.
TEST(UndoJournal, AJournalWrittenByAnotherUserIsRefused) {
    constexpr uid_t Nobody = 65534;
    StateHome state;
    TempFolder folder;
    QTemporaryDir otherState;
    const QByteArray otherPath = otherState.path().toLocal8Bit();
    ASSERT_EQ(::chown(otherPath.constData(), Nobody, Nobody), 0);
    JournalFolder open(folder.pathBytes());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qputenv("XDG_STATE_HOME", otherPath);
        // The folder stays open; the process may still read where its descriptors lead.
        if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0 ||
            ::prctl(PR_SET_DUMPABLE, 1) != 0)
            ::_exit(2);
        UndoJournal::Writer writer;
        writer.begin(Operation::Trash, open.id());
        ::_exit(writer.commit() == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child's journal, under its own name.
    const std::vector<QByteArray> journals = journalsOf(otherPath);
    ASSERT_EQ(journals.size(), 1u);
    const QByteArray written = readFile(otherPath + "/tavelo/" + journals[0]);
    ASSERT_FALSE(written.isEmpty());
    writeTrashed(open.id(), 1);
    writeBytesTo(UndoJournal::path(), written);
    CapturedLog log(QStringLiteral("tavelo.files.journal"));
    Journal journal;
    EXPECT_EQ(UndoJournal::read(journal), ReadResult::NotOwn);
    EXPECT_EQ(log.messages().size(), 1u);
}

// The rename journal of `steps` steps, as one operation writes it: 0 or the commit's errno.
int journalRenames(const FolderId& folder, int steps) {
    UndoJournal::Writer writer;
    writer.begin(Operation::Rename, folder);
    for (int i = 0; i < steps; ++i)
        writer.plan(stepFrom(i), stepTo(i), FileIdentity{std::uint64_t(i + 1), i, 0});
    const int error = writer.commit();
    writer.end(Ending::Completed);
    return error;
}

// A second Tavelo on the same state folder: a process of its own that runs `work` once it is
// told to go, and reports what it gives (a number); then it lives on until it is killed.
class OtherProcess {
public:
    explicit OtherProcess(std::function<int()> work) {
        if (::pipe(report_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        ::close(report_[0]);
        ::close(go_[1]);
        char byte = 0;
        if (::read(go_[0], &byte, 1) != 1)
            ::_exit(2);
        const int result = work();
        if (::write(report_[1], &result, sizeof result) != ssize_t(sizeof result))
            ::_exit(3);
        while (::read(go_[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ~OtherProcess() { kill(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool running() const { return pid_ > 0; }
    void go() {
        const char byte = 1;
        if (::write(go_[1], &byte, 1) != 1)
            ADD_FAILURE() << "the other process is not there";
    }
    // What its work gave, once it has done it; -1 if it ended first.
    int result() {
        int result = -1;
        while (::read(report_[0], &result, sizeof result) < 0 && errno == EINTR) {
        }
        return result;
    }
    // Killed as a session is at a logout that does not wait, or as a crash ends it.
    void kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        for (const int fd : {report_[0], report_[1], go_[0], go_[1]})
            ::close(fd);
    }

private:
    pid_t pid_ = -1;
    int report_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

// Two processes on one state folder: another process's entry is neither replaced by this
// one's operations nor removed with their entries, nor read while that process runs; once it
// has been killed, it is an entry of the history here, as for a later start.
TEST(UndoJournal, AnotherProcessEntryStaysItsOwnAndOutlivesItsKill) {
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    OtherProcess other([&] { return journalRenames(open.id(), 7); });
    ASSERT_TRUE(other.running());
    other.go();
    ASSERT_EQ(other.result(), 0);
    const std::vector<QByteArray> written = journalsOf(state.path());
    ASSERT_EQ(written.size(), 1u);
    const QByteArray othersPath = state.path() + "/tavelo/" + written[0];
    const QByteArray othersJournal = readFile(othersPath);
    ASSERT_FALSE(othersJournal.isEmpty());

    ASSERT_EQ(journalRenames(open.id(), 3), 0);
    EXPECT_EQ(readFile(othersPath), othersJournal);
    Journal journal;
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    EXPECT_TRUE(journal.thisRun);
    EXPECT_EQ(journal.size(), 3u);
    UndoJournal::remove();
    EXPECT_EQ(readFile(othersPath), othersJournal);
    EXPECT_EQ(UndoJournal::read(journal), ReadResult::Missing);
    writeTrashed(open.id(), 2);
    EXPECT_EQ(readFile(othersPath), othersJournal);
    UndoJournal::remove();

    other.kill();
    ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
    EXPECT_FALSE(journal.thisRun);
    EXPECT_EQ(journal.operation, Operation::Rename);
    EXPECT_EQ(journal.size(), 7u);
    std::vector<UndoJournal::Entry> entries;
    ASSERT_EQ(UndoJournal::listEntries(entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].thisRun);
    EXPECT_EQ(entries[0].file, written[0]);
    UndoJournal::removeEntry(entries[0]);
    EXPECT_EQ(journalsOf(state.path()), std::vector<QByteArray>{});
}

// The journal an earlier version left under its one name (undo-journal, or undo-journal-<run>)
// is an ended process's: it becomes an entry of the history, dated when it was last written,
// older than the operations after it.
TEST(UndoJournal, TheJournalOfAnEarlierVersionIsKeptInTheHistory) {
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    for (const char* const name : {"undo-journal", "undo-journal-00000000000000ab"}) {
        SCOPED_TRACE(name);
        const QByteArray earlier = state.path() + "/tavelo/" + name;
        ASSERT_EQ(journalRenames(open.id(), 4), 0);
        ASSERT_EQ(::rename(UndoJournal::path().constData(), earlier.constData()), 0);
        const timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, earlier.constData(), times, 0), 0);
        writeTrashed(open.id(), 1);
        std::vector<UndoJournal::Entry> entries;
        ASSERT_EQ(UndoJournal::listEntries(entries), 0);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].began, std::int64_t(1'700'000'000) * 1000);
        EXPECT_FALSE(entries[0].thisRun);
        Journal journal;
        ASSERT_EQ(UndoJournal::readEntry(entries[0], journal), ReadResult::Read);
        EXPECT_EQ(journal.operation, Operation::Rename);
        EXPECT_EQ(journal.size(), 4u);
        ASSERT_EQ(UndoJournal::read(journal), ReadResult::Read);
        EXPECT_EQ(journal.operation, Operation::Trash);
        EXPECT_EQ(journalsOf(state.path()),
                  (std::vector<QByteArray>{entries[0].file, entries[1].file}));
        for (const UndoJournal::Entry& entry : entries)
            UndoJournal::removeEntry(entry);
    }
}

// Two processes writing, reading and removing their journals at once, many times over: each
// reads back its own last operation every time, and never the other's.
TEST(UndoJournal, TwoProcessesWritingAtOnceEachKeepTheirOwn) {
    constexpr int Rounds = 150;
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    // The number of rounds that went wrong: a commit that failed, or a read that did not give
    // this process's operation just written (`removing`: nothing once it was removed).
    const auto rounds = [&open](bool removing) {
        int wrong = 0;
        for (int round = 0; round < Rounds; ++round) {
            const int steps = 1 + round % 5;
            if (journalRenames(open.id(), steps) != 0) {
                ++wrong;
                continue;
            }
            Journal journal;
            if (UndoJournal::read(journal) != ReadResult::Read || !journal.thisRun ||
                journal.size() != size_t(steps))
                ++wrong;
            if (removing) {
                UndoJournal::remove();
                if (UndoJournal::read(journal) != ReadResult::Missing)
                    ++wrong;
            }
        }
        UndoJournal::remove();
        return wrong;
    };
    CapturedLog quiet(QStringLiteral("tavelo.files.journal"));
    OtherProcess other([&] { return rounds(false); });
    ASSERT_TRUE(other.running());
    other.go();
    EXPECT_EQ(rounds(true), 0);
    EXPECT_EQ(other.result(), 0);
    other.kill();
    EXPECT_EQ(journalsOf(state.path()), std::vector<QByteArray>{});
}

// What `work` gives, run in a child process as the user nobody, whom the system refuses what it
// never refuses root; "exit <status>" when it ended otherwise. Each line the child logged in
// the program's categories follows on a line of its own.
QByteArray asNobody(const std::function<QByteArray()>& work) {
    constexpr uid_t Nobody = 65534;
    int out[2];
    if (::pipe(out) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        static QByteArray logged;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& m) {
            if (context.category && QByteArrayView(context.category).startsWith("tavelo."))
                logged += '\n' + m.toUtf8();
        });
        if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0)
            ::_exit(2);
        const QByteArray said = work() + logged;
        ::_exit(::write(out[1], said.constData(), size_t(said.size())) == said.size() ? 0 : 3);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        said.append(buffer, qsizetype(n));
    }
    ::close(out[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return "exit " + QByteArray::number(status);
    return said;
}

const char* readResultName(ReadResult result) {
    switch (result) {
    case ReadResult::Read:
        return "read";
    case ReadResult::Missing:
        return "missing";
    case ReadResult::Damaged:
        return "damaged";
    case ReadResult::NotOwn:
        return "not own";
    case ReadResult::Unreadable:
        return "unreadable";
    }
    return "?";
}

// A state folder that this user cannot use, told by its real cause: another user's folder is
// not this user's (not one that cannot be read), and a state home that may not be written in
// is refused for that (not as a folder that does not exist). One log line each.
TEST(UndoJournal, AStateFolderThatCannotBeUsedIsToldByItsRealCause) {
    constexpr uid_t Nobody = 65534;
    struct Case {
        const char* name;
        // Makes the state home under `base`, for nobody; returns its path.
        std::function<QByteArray(const QByteArray& base)> make;
        // Reads the journal, else writes one.
        bool reads;
        // What the read gives, or the errno of the write.
        QByteArray expected;
        const char* logged;
    };
    const auto folderOf = [](const QByteArray& path, uid_t owner, mode_t mode) {
        return ::mkdir(path.constData(), 0700) == 0 &&
               ::chown(path.constData(), owner, owner) == 0 && ::chmod(path.constData(), mode) == 0;
    };
    const std::vector<Case> cases = {
        {"a state folder of another user",
         [&](const QByteArray& base) {
             EXPECT_TRUE(folderOf(base + "/home", Nobody, 0700));
             EXPECT_TRUE(folderOf(base + "/home/tavelo", 0, 0700));
             return base + "/home";
         },
         true, "not own", "it belongs to another user"},
        {"a state folder of its own that it may not read",
         [&](const QByteArray& base) {
             EXPECT_TRUE(folderOf(base + "/home", Nobody, 0700));
             EXPECT_TRUE(folderOf(base + "/home/tavelo", Nobody, 0000));
             return base + "/home";
         },
         true, "unreadable", std::strerror(EACCES)},
        {"a state home it may not write in",
         [&](const QByteArray& base) {
             EXPECT_TRUE(folderOf(base + "/home", 0, 0755));
             return base + "/home";
         },
         false, QByteArray::number(EACCES), std::strerror(EACCES)},
        {"a missing state home in a folder it may not write in",
         [&](const QByteArray& base) {
             EXPECT_TRUE(folderOf(base + "/home", 0, 0755));
             return base + "/home/missing";
         },
         false, QByteArray::number(EACCES), std::strerror(EACCES)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        const QByteArray basePath = base.path().toLocal8Bit();
        ASSERT_EQ(::chmod(basePath.constData(), 0755), 0);
        const QByteArray home = c.make(basePath);
        StateHome state;
        state.set(home);
        JournalFolder open(basePath);
        const QByteArray said = asNobody([&] {
            if (c.reads) {
                Journal journal;
                return QByteArray(readResultName(UndoJournal::read(journal)));
            }
            UndoJournal::Writer writer;
            writer.begin(Operation::Trash, open.id());
            return QByteArray::number(writer.commit());
        });
        const QList<QByteArray> lines = said.split('\n');
        EXPECT_EQ(lines.value(0), c.expected) << said.constData();
        ASSERT_EQ(lines.size(), 2) << said.constData();
        EXPECT_TRUE(lines[1].contains(c.logged)) << said.constData();
        // Root may remove what nobody could not.
        ::chmod((home + "/tavelo").constData(), 0700);
    }
}

// A state folder that cannot be written: nothing is journaled, one log line says so, and the
// previous journal, which no longer tells the last operation, goes where it can.
// The rest of a journal written in two parts that cannot be written (here the file may grow no
// further, partway through the rest): the journal goes, with one line in the log, since its
// first part alone would take back only part of the batch.
TEST(UndoJournal, ARestThatCannotBeWrittenRemovesTheJournal) {
    StateHome state;
    TempFolder folder;
    JournalFolder open(folder.pathBytes());
    CapturedLog log(QStringLiteral("tavelo.files.journal"));
    UndoJournal::Writer writer;
    writer.begin(Operation::Rename, open.id());
    for (int i = 0; i < 10; ++i)
        writer.plan(stepFrom(i), stepTo(i), FileIdentity{std::uint64_t(i + 1), 0, 0});
    ASSERT_EQ(writer.commit(true), 0);
    for (int i = 10; i < 5000; ++i)
        writer.plan(stepFrom(i), stepTo(i), FileIdentity{std::uint64_t(i + 1), 0, 0});
    struct stat written;
    ASSERT_EQ(::stat(UndoJournal::path().constData(), &written), 0);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = rlim_t(written.st_size) + 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = writer.commitRest();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(writer.active());
    writer.end(Ending::Completed);
    EXPECT_EQ(log.messages().size(), 1u);
    Journal journal;
    EXPECT_EQ(UndoJournal::read(journal), ReadResult::Missing);
}

// A journal that cannot be written: one line in the log, and the older entries as they were.
TEST(UndoJournal, AJournalThatCannotBeWrittenLeavesTheOlderEntries) {
    struct Case {
        const char* name;
        // Makes the state folder unwritable; true when the previous entry can still be read.
        std::function<bool(StateHome& state)> make;
    };
    const std::vector<Case> cases = {
        {"the state home is a file",
         [](StateHome& state) {
             const QByteArray file = state.path() + "/file";
             writeBytesTo(file, "x");
             state.set(file);
             return false;
         }},
        {"no file may grow past a few bytes",
         [](StateHome&) {
             ::signal(SIGXFSZ, SIG_IGN);
             rlimit small{};
             ::getrlimit(RLIMIT_FSIZE, &small);
             small.rlim_cur = 16;
             return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHome state;
        TempFolder folder;
        JournalFolder open(folder.pathBytes());
        writeTrashed(open.id(), 1);
        const bool removable = c.make(state);
        CapturedLog log(QStringLiteral("tavelo.files.journal"));
        UndoJournal::Writer writer;
        writer.begin(Operation::Rename, open.id());
        writer.plan("a", "b", FileIdentity{1, 0, 0});
        EXPECT_NE(writer.commit(), 0);
        EXPECT_FALSE(writer.active());
        writer.end(Ending::Completed);
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_TRUE(writer.entry().file.isEmpty());
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        unlimited.rlim_cur = unlimited.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        ::signal(SIGXFSZ, SIG_DFL);
        if (removable) {
            Journal journal;
            EXPECT_EQ(UndoJournal::read(journal), ReadResult::Read);
            EXPECT_EQ(journal.operation, Operation::Trash);
        }
    }
}

} // namespace
