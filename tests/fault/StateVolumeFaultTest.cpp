// A state volume that fills up under a delete batch: the journal that could not be written whole
// goes at once, the batch goes on with its undo in memory, and a kill afterwards leaves no
// damaged journal for the next Ctrl+Z nor a file that keeps the volume full.

#include "batch/BatchJournal.h"
#include "batch/BatchRunner.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/Trash.h"
#include "files/UndoJournal.h"
#include "support/TestSupport.h"
#include "support/TrashSupport.h"

#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using test::TempFolder;

QByteArray numberedName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.txt", i);
    return name;
}

// Fills the volume of `folder` to its last byte with one file.
void fillVolume(const QByteArray& folder) {
    const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    static const std::vector<char> block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
}

// The delete batch of `names` in `path` into `trash`, journaled as the Delete button journals
// it: every item planned and made durable first (then `afterCommit` runs), then the batch with
// the journal and the undo record listening. The number of items the record can take back, or
// -1 when the journal was not begun on disk.
long deleteJournaled(const QByteArray& path, const std::vector<QByteArray>& names, Trash& trash,
                     const std::function<void()>& afterCommit) {
    PosixFileSystem fileSystem;
    int error = 0;
    const std::shared_ptr<HeldFolder> folder = fileSystem.holdFolder(path, error);
    if (!folder)
        return -1;
    UndoRecord record;
    record.start(folder);
    BatchJournal journal;
    journal.start(UndoJournal::Operation::Trash, *folder);
    for (const QByteArray& name : names) {
        FileIdentity now;
        journal.planTrash(name, folder->identify(name, now) == 0 ? now.inode : 0);
    }
    if (!journal.commit())
        return -1;
    afterCommit();
    struct Listening : BatchReport {
        Listening(BatchJournal& journal, UndoRecord& record)
            : journal_(journal)
            , record_(record) {}
        void item(const ItemEvent& event) override {
            record_.note(event);
            journal_.note(event);
        }
        void ended(const BatchEnd& end) override { journal_.ended(end); }
        BatchJournal& journal_;
        UndoRecord& record_;
    } report(journal, record);
    const BatchItems items{qsizetype(names.size()),
                           [&names](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    runBatch(items, *folder, deleteOperation(trash), report);
    return long(record.size());
}

std::vector<QByteArray> journalsIn(const QByteArray& stateFolder) {
    std::vector<QByteArray> journals;
    for (const QByteArray& name : test::entriesOf(stateFolder))
        if (name.startsWith("undo-journal"))
            journals.push_back(name);
    return journals;
}

// A delete batch whose journal's appends find the state volume (a small tmpfs) full, in a child
// process killed once the batch has ended: while it still runs, its journal is already gone
// and the batch took every item; after the kill the next Ctrl+Z finds nothing to take back
// rather than a damaged journal.
TEST(FullStateVolume, AJournalCutShortIsRemovedAtOnceAndTheUndoStaysInMemory) {
    struct Case {
        const char* name;
        int files;
        // Another program fills the volume once the plan is durable; else the places appended
        // are what fills it.
        bool filledByAnother;
    };
    const Case cases[] = {
        {"the places in the Trash fill the volume", 2000, false},
        {"another program fills the volume after the plan", 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir stateHome;
        const QByteArray home = stateHome.path().toLocal8Bit();
        // The plan of 2,000 items takes about 44 KB, their places about 84 KB more.
        test::TmpfsMount volume(home, "size=64k,mode=0700");
        REQUIRE_MOUNT(volume);
        const QByteArray previous = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", home);
        TempFolder folder;
        TempFolder data;
        std::vector<QByteArray> names;
        for (int i = 1; i <= c.files; ++i) {
            names.push_back(numberedName(i));
            folder.file(names.back(), names.back());
        }
        int report[2], hold[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(hold), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            ::close(hold[1]);
            static QByteArray logged;
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context,
                                      const QString& message) {
                if (context.category && QByteArrayView(context.category) == "tavelo.files.journal")
                    logged += message.toUtf8() + '\n';
            });
            FreedesktopTrash trash(data.pathBytes() + "/Trash", ::geteuid());
            const long recorded = deleteJournaled(folder.pathBytes(), names, trash, [&] {
                if (c.filledByAnother)
                    fillVolume(home);
            });
            const QByteArray said = QByteArray::number(recorded) + '\n' + logged;
            if (::write(report[1], said.constData(), size_t(said.size())) != said.size())
                ::_exit(3);
            ::close(report[1]);
            // Held here until killed.
            char byte;
            while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(hold[0]);
        QByteArray said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            said.append(buffer, qsizetype(n));
        }
        ::close(report[0]);
        const QList<QByteArray> lines = said.split('\n');
        // While the batch's process still runs: every item done and in its record, the journal
        // gone with one log line of why, and the room it took free again.
        EXPECT_EQ(lines.value(0), QByteArray::number(c.files)) << said.constData();
        ASSERT_EQ(lines.size(), 3) << said.constData();
        EXPECT_TRUE(lines[1].contains(std::strerror(ENOSPC))) << said.constData();
        EXPECT_EQ(journalsIn(home + "/tavelo"), std::vector<QByteArray>{});
        if (!c.filledByAnother) {
            struct statvfs room;
            ASSERT_EQ(::statvfs(home.constData(), &room), 0);
            EXPECT_EQ(room.f_bfree, room.f_blocks);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(hold[1]);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        // The next Ctrl+Z: nothing to take back, not a damaged journal; every file is in the
        // Trash, where the file manager can restore it.
        UndoJournal::Journal journal;
        EXPECT_EQ(UndoJournal::read(journal), UndoJournal::ReadResult::Missing);
        EXPECT_EQ(test::entriesOf(data.pathBytes() + "/Trash/files").size(), size_t(c.files));
        EXPECT_EQ(folder.names(), std::vector<QByteArray>{});
        qputenv("XDG_STATE_HOME", previous);
    }
}

} // namespace
