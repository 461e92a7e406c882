// The engine's operations and their way back, without a window: a real folder, the real
// engine and journal, a home trash of the test's own, and a scripted UndoUser.

#include "support/Printers.h"
#include "support/TestSupport.h"
#include "support/UndoSupport.h"

#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/UndoRecord.h"
#include "batch/UndoService.h"
#include "files/FileSystem.h"
#include "files/Trash.h"
#include "files/UndoJournal.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

using ScriptedUser = test::ScriptedUndoUser;
using test::Snapshot;
using test::TempFolder;

// Listens to a batch and keeps nothing.
struct Silent : BatchReport {
    void item(const ItemEvent&) override {}
};

// The folder every case starts with, and a home trash of its own.
struct Bench {
    Bench() {
        folder.file("f1.txt", "one");
        folder.file("f2.txt", "two");
        folder.file("keep.doc", "keep");
        original = folder.tree();
    }
    ~Bench() { UndoJournal::remove(); }
    TempFolder folder;
    TempFolder trashHome;
    FreedesktopTrash trash{trashHome.pathBytes() + "/Trash", geteuid()};
    PosixFileSystem files;
    Snapshot original;
};

// One operation and what the folder holds after it.
struct OperationCase {
    const char* name;
    OperationDone (*run)(Bench& bench, const std::shared_ptr<HeldFolder>& folder);
    Snapshot (*after)(const Snapshot& before);
    bool renames;
    // How many files it changes.
    qsizetype count;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

const OperationCase operationCases[] = {
    {"RenameOne",
     [](Bench&, const std::shared_ptr<HeldFolder>& folder) {
         return renameOne(folder, "f2.txt", "g2.txt");
     },
     [](const Snapshot& before) {
         Snapshot out = before;
         out["g2.txt"] = out.at("f2.txt");
         out.erase("f2.txt");
         return out;
     },
     true, 1},
    {"DeleteOne",
     [](Bench& bench, const std::shared_ptr<HeldFolder>& folder) {
         return deleteOne(folder, bench.trash, "f2.txt");
     },
     [](const Snapshot& before) {
         Snapshot out = before;
         out.erase("f2.txt");
         return out;
     },
     false, 1},
    {"DeleteBatch",
     [](Bench& bench, const std::shared_ptr<HeldFolder>& folder) {
         static const QByteArray names[] = {"f1.txt", "f2.txt"};
         const BatchItems items{2, [](qsizetype i) { return QByteArrayView(names[i]); }};
         Silent report;
         return deleteBatch(items, folder, bench.trash, report);
     },
     [](const Snapshot& before) {
         Snapshot out = before;
         out.erase("f1.txt");
         out.erase("f2.txt");
         return out;
     },
     false, 2},
};

// Where Ctrl+Z comes: in the same run, or with the record in memory gone (a new service, as
// after a restart) in the folder itself, in another folder, or with none shown.
enum class Where { SameRun, JournalInItsFolder, JournalElsewhere, JournalNothingShown };

struct UndoCase {
    const char* name;
    Where where;
    // Whether the undo asks first.
    bool asks;
};

void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

const UndoCase undoCases[] = {
    {"SameRun", Where::SameRun, false},
    {"JournalInItsFolder", Where::JournalInItsFolder, false},
    {"JournalElsewhere", Where::JournalElsewhere, true},
    {"JournalNothingShown", Where::JournalNothingShown, true},
};

using Param = std::tuple<OperationCase, UndoCase>;
class OperationAndUndo : public testing::TestWithParam<Param> {};

// The operation changes the disk; the undo, from the record or from the journal, brings the
// folder back exactly, asking first only where the journal's folder is not the one shown; a
// second undo has nothing to take back.
TEST_P(OperationAndUndo, TakesTheFolderBackExactly) {
    const auto& [op, c] = GetParam();
    Bench bench;
    const std::shared_ptr<HeldFolder> folder = test::hold(bench.folder);
    ASSERT_TRUE(folder);
    auto history = std::make_unique<UndoService>(bench.files, bench.trash);
    OperationDone done = op.run(bench, folder);
    ASSERT_EQ(done.error, 0);
    ASSERT_TRUE(done.wayBack);
    ASSERT_EQ(bench.folder.tree(), op.after(bench.original));
    history->record(std::move(done));
    EXPECT_TRUE(history->holdsRecord());

    TempFolder other;
    std::shared_ptr<HeldFolder> shown = folder;
    if (c.where != Where::SameRun) {
        history = std::make_unique<UndoService>(bench.files, bench.trash);
        EXPECT_FALSE(history->holdsRecord());
        if (c.where == Where::JournalElsewhere)
            shown = test::hold(other);
        else if (c.where == Where::JournalNothingShown)
            shown = nullptr;
    }
    ScriptedUser user;
    EXPECT_TRUE(history->undo(shown, user));
    EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{});
    ASSERT_EQ(user.questions.size(), c.asks ? 1u : 0u);
    if (c.asks) {
        EXPECT_EQ(user.questions[0].renames, op.renames);
        EXPECT_FALSE(user.questions[0].cutShort);
        EXPECT_EQ(user.questions[0].folderPath, bench.folder.pathBytes());
        EXPECT_EQ(user.questions[0].count, op.count);
    }
    EXPECT_EQ(user.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
    EXPECT_EQ(bench.folder.tree(), bench.original);
    EXPECT_TRUE(other.names().empty());

    ScriptedUser again;
    EXPECT_FALSE(history->undo(shown, again));
    EXPECT_EQ(again.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToUndo});
    EXPECT_TRUE(again.runs.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, OperationAndUndo,
                         testing::Combine(testing::ValuesIn(operationCases),
                                          testing::ValuesIn(undoCases)),
                         [](const testing::TestParamInfo<Param>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The journal's operation in another folder, answered No: nothing is touched, and the journal
// stays for a later Yes.
TEST(UndoService, NoToTheQuestionLeavesEverythingAndTheJournal) {
    Bench bench;
    const std::shared_ptr<HeldFolder> folder = test::hold(bench.folder);
    ASSERT_EQ(renameOne(folder, "f1.txt", "g1.txt").error, 0);
    const Snapshot renamed = bench.folder.tree();
    UndoService afterRestart(bench.files, bench.trash);
    ScriptedUser no;
    no.answer = false;
    EXPECT_FALSE(afterRestart.undo(nullptr, no));
    EXPECT_EQ(no.questions.size(), 1u);
    EXPECT_TRUE(no.runs.empty());
    EXPECT_EQ(bench.folder.tree(), renamed);
    ScriptedUser yes;
    EXPECT_TRUE(afterRestart.undo(nullptr, yes));
    EXPECT_EQ(bench.folder.tree(), bench.original);
}

// A rename or delete that changed nothing hands back no way back, and the one before it stays
// the one taken back.
TEST(UndoService, AnOperationThatChangedNothingLeavesTheOneBefore) {
    Bench bench;
    const std::shared_ptr<HeldFolder> folder = test::hold(bench.folder);
    UndoService history(bench.files, bench.trash);
    history.record(renameOne(folder, "f1.txt", "g1.txt"));
    struct Failing {
        const char* name;
        OperationDone (*run)(Bench& bench, const std::shared_ptr<HeldFolder>& folder);
    };
    const Failing failing[] = {
        {"rename onto a name that is there",
         [](Bench&, const std::shared_ptr<HeldFolder>& f) {
             return renameOne(f, "f2.txt", "keep.doc");
         }},
        {"delete of a file that is not there",
         [](Bench& b, const std::shared_ptr<HeldFolder>& f) {
             return deleteOne(f, b.trash, "none.txt");
         }},
    };
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.name);
        OperationDone done = f.run(bench, folder);
        EXPECT_NE(done.error, 0);
        EXPECT_FALSE(done.wayBack);
        history.record(std::move(done));
    }
    ScriptedUser user;
    EXPECT_TRUE(history.undo(folder, user));
    EXPECT_EQ(bench.folder.tree(), bench.original);
}

} // namespace
