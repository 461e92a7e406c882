// Ctrl+Z from the undo journal, without a window: a journal that cannot be used, a folder moved
// since, a batch cut short, and a state folder that cannot be written, against the real engine
// and a scripted UndoUser.

#include "support/FaultyFileSystem.h"
#include "support/Folders.h"
#include "support/UndoSupport.h"

#include "files/Trash.h"
#include "files/UndoJournal.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::Ending;
using test::ScriptedUndoUser;
using test::Snapshot;
using test::TempFolder;

// The undo folder renamed txt -> bak by the engine, a home trash of its own, and the undo
// service of a later run, whose record in memory is gone: Ctrl+Z has the journal only.
struct AfterRestart {
    AfterRestart()
        : original((test::fillUndoFolder(folder), folder.tree())) {
        const std::shared_ptr<HeldFolder> held = test::hold(folder);
        test::EndingReport report;
        EXPECT_TRUE(test::renameTxtToBak(folder, held, report).wayBack);
        EXPECT_EQ(report.ending, Ending{BatchEnd::Completed});
        renamed = folder.tree();
    }
    ~AfterRestart() { UndoJournal::remove(); }
    TempFolder folder;
    const Snapshot original;
    Snapshot renamed;
    TempFolder trashHome;
    FreedesktopTrash trash{trashHome.pathBytes() + "/Trash", geteuid()};
    PosixFileSystem files;
    UndoService history{files, trash};
};

// A journal that cannot be used: refused for what it is, one log line, no question, and
// nothing touched.
TEST(UndoFromJournal, AJournalThatCannotBeUsedIsRefusedAndNothingIsTouched) {
    struct Case {
        const char* name;
        void (*make)(const QByteArray& journal);
        UndoRefusal why;
    };
    const Case cases[] = {
        {"garbage",
         [](const QByteArray& journal) {
             QFile file(QString::fromLocal8Bit(journal));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(300, 'g'));
         },
         UndoRefusal::JournalDamaged},
        {"cut short",
         [](const QByteArray& journal) { ASSERT_EQ(::truncate(journal.constData(), 60), 0); },
         UndoRefusal::JournalDamaged},
        {"another user's",
         [](const QByteArray& journal) {
             ASSERT_EQ(::chown(journal.constData(), 65534, 65534), 0);
         },
         UndoRefusal::JournalNotOwn},
        {"a link",
         [](const QByteArray& journal) {
             const QByteArray aside = journal + ".aside";
             ASSERT_EQ(::rename(journal.constData(), aside.constData()), 0);
             ASSERT_EQ(::symlink(aside.constData(), journal.constData()), 0);
         },
         UndoRefusal::JournalNotOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AfterRestart run;
        c.make(UndoJournal::path());
        test::CapturedLog log(QStringLiteral("tavelo.files.journal"));
        ScriptedUndoUser user;
        EXPECT_FALSE(run.history.undo(test::hold(run.folder), user));
        EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{c.why});
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_TRUE(user.questions.empty());
        EXPECT_TRUE(user.runs.empty());
        EXPECT_EQ(run.folder.tree(), run.renamed);
        ::unlink((UndoJournal::path() + ".aside").constData());
    }
}

// A folder moved since its journal was written is found when it is the folder shown (the same
// device and inode); from anywhere else it is no longer where the journal says: refused, naming
// the journal's path, with one log line, and nothing touched.
TEST(UndoFromJournal, AMovedFolderIsFoundWhereItIsShownAndRefusedElsewhere) {
    AfterRestart run;
    const QByteArray path = run.folder.pathBytes();
    const QByteArray moved = path + "-moved";
    ASSERT_EQ(::rename(path.constData(), moved.constData()), 0);
    {
        TempFolder other;
        test::CapturedLog log(QStringLiteral("tavelo.files.journal"));
        ScriptedUndoUser user;
        EXPECT_FALSE(run.history.undo(test::hold(other), user));
        EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{UndoRefusal::FolderGone});
        EXPECT_EQ(user.refusedFolders, std::vector<QByteArray>{path});
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_TRUE(user.questions.empty());
        EXPECT_EQ(test::snapshotOf(moved, true), run.renamed);
        EXPECT_TRUE(other.names().empty());
    }
    {
        int error = 0;
        ScriptedUndoUser user;
        EXPECT_TRUE(run.history.undo(run.files.holdFolder(moved, error), user));
        EXPECT_EQ(user.runs, std::vector<Ending>{{BatchEnd::Completed}});
        EXPECT_EQ(test::snapshotOf(moved, true), run.original);
    }
    ASSERT_EQ(::rename(moved.constData(), path.constData()), 0);
}

// A batch cut short leaves steps never done, and a step may be taken back by hand: those items
// are already as they were, and the undo passes them without an error. A batch that changed no
// file leaves no journal behind: after a restart there is nothing to undo, rather than an undo
// of nothing.
TEST(UndoFromJournal, ItemsNeverDoneOrAlreadyBackArePassedWithoutAnError) {
    using Fault = test::FaultyFileSystem::Fault;
    struct Case {
        const char* name;
        // The renames that fail, which stop the batch.
        const char* failing;
        // After the batch: f1.bak renamed back to f1.txt by hand.
        bool f1BackByHand;
        Ending batch;
        // Whether the undo runs (else there is nothing to undo).
        bool undoes;
    };
    const Case cases[] = {
        {"stopped at f2", "/f2.txt", false, {BatchEnd::Stopped, "f2.txt"}, true},
        {"f1 back by hand", nullptr, true, {BatchEnd::Completed}, true},
        {"stopped at f1, nothing changed", "/f", false, {BatchEnd::Stopped, "f1.txt"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        test::fillUndoFolder(folder);
        const Snapshot original = folder.tree();
        PosixFileSystem real;
        test::FaultyFileSystem files(real);
        if (c.failing)
            files.faults = {Fault{test::FaultyFileSystem::Rename, 0, EACCES, c.failing}};
        int error = 0;
        const std::shared_ptr<HeldFolder> held = files.holdFolder(folder.pathBytes(), error);
        ASSERT_TRUE(held) << strerror(error);
        test::EndingReport report;
        test::renameTxtToBak(folder, held, report);
        ASSERT_EQ(report.ending, c.batch);
        if (c.f1BackByHand) {
            ASSERT_EQ(::rename((folder.pathBytes() + "/f1.bak").constData(),
                               (folder.pathBytes() + "/f1.txt").constData()),
                      0);
        }
        files.faults.clear();
        TempFolder trashHome;
        FreedesktopTrash trash(trashHome.pathBytes() + "/Trash", geteuid());
        UndoService afterRestart(real, trash);
        ScriptedUndoUser user;
        EXPECT_EQ(afterRestart.undo(test::hold(folder), user), c.undoes);
        if (c.undoes) {
            EXPECT_EQ(user.runs, std::vector<Ending>{{BatchEnd::Completed}});
            EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{});
        } else {
            EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToUndo});
        }
        EXPECT_TRUE(user.questions.empty());
        EXPECT_EQ(folder.tree(), original);
        UndoJournal::remove();
    }
}

// A state folder that cannot be written: the batch runs as ever, one log line says why, and
// the undo is in memory only.
TEST(UndoFromJournal, AStateFolderThatCannotBeWrittenLeavesTheUndoInMemory) {
    const QByteArray previous = qgetenv("XDG_STATE_HOME");
    TempFolder stateHome;
    qputenv("XDG_STATE_HOME", stateHome.file("not-a-folder"));
    TempFolder trashHome;
    FreedesktopTrash trash(trashHome.pathBytes() + "/Trash", geteuid());
    PosixFileSystem files;
    struct Case {
        const char* name;
        OperationDone (*run)(const TempFolder& folder, const std::shared_ptr<HeldFolder>& held,
                             Trash& trash, BatchReport& report);
    };
    const Case cases[] = {
        {"RenameExtension",
         [](const TempFolder& folder, const std::shared_ptr<HeldFolder>& held, Trash&,
            BatchReport& report) { return test::renameTxtToBak(folder, held, report); }},
        {"DeleteMassive",
         [](const TempFolder&, const std::shared_ptr<HeldFolder>& held, Trash& trash,
            BatchReport& report) {
             static const QByteArray names[] = {"f1.txt", "f2.txt", "f3.txt"};
             const BatchItems items{3, [](qsizetype i) { return QByteArrayView(names[i]); }};
             return deleteBatch(items, held, trash, report);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        test::fillUndoFolder(folder);
        const Snapshot original = folder.tree();
        const std::shared_ptr<HeldFolder> held = test::hold(folder);
        test::CapturedLog log(QStringLiteral("tavelo.files.journal"));
        UndoService history(files, trash);
        test::EndingReport report;
        history.record(c.run(folder, held, trash, report));
        EXPECT_EQ(report.ending, Ending{BatchEnd::Completed});
        EXPECT_NE(folder.tree(), original);
        EXPECT_EQ(log.messages().size(), 1u);
        ScriptedUndoUser user;
        EXPECT_TRUE(history.undo(held, user));
        EXPECT_EQ(user.runs, std::vector<Ending>{{BatchEnd::Completed}});
        EXPECT_EQ(folder.tree(), original);
        // Gone with the run.
        history.record(c.run(folder, held, trash, report));
        UndoService afterRestart(files, trash);
        ScriptedUndoUser later;
        EXPECT_FALSE(afterRestart.undo(held, later));
        EXPECT_EQ(later.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToUndo});
    }
    qputenv("XDG_STATE_HOME", previous);
}

} // namespace
