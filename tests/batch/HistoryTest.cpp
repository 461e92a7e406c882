// The history of operations on the engine's calls, without a window: Ctrl+Z again and again,
// redo, a restart between any two steps, a kill in the middle of an undo or a redo, files
// changed by another program meanwhile, the size limits, a state folder that takes no journal,
// and a damaged entry.

#include "support/Printers.h"
#include "support/TestSupport.h"
#include "support/TrashSupport.h"
#include "support/UndoSupport.h"

#include "batch/Operations.h"
#include "batch/RenameRules.h"
#include "batch/UndoService.h"
#include "files/FileSystem.h"
#include "files/NoReplaceMove.h"
#include "files/Trash.h"
#include "files/UndoJournal.h"

#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ScriptedUser = test::ScriptedUndoUser;
using test::Snapshot;
using test::TempFolder;

struct QuietReport : BatchReport {
    void item(const ItemEvent&) override {}
};

// The names of `folder` that `keep` keeps, in the list's order.
std::vector<QByteArray> namesOf(const TempFolder& folder, const char* ending) {
    std::vector<QByteArray> names;
    for (const QByteArray& name : folder.names())
        if (name.endsWith(ending))
            names.push_back(name);
    return names;
}

// The Massive page's keyword rename of every name of `folder` that holds `keyword`.
OperationDone renameKeyword(const TempFolder& folder, const QString& keyword, const QString& to) {
    std::vector<QByteArray> names;
    for (const QByteArray& name : folder.names())
        if (QString::fromUtf8(name).contains(keyword, Qt::CaseInsensitive))
            names.push_back(name);
    const BatchItems items{qsizetype(names.size()),
                           [&](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    const std::shared_ptr<HeldFolder> held = test::hold(folder);
    FolderEntries entries;
    RenamePlan plan;
    const RenameRules::KeywordRule rule(keyword, to);
    if (const int error = planRenames(items, rule, *held, entries, plan))
        ADD_FAILURE() << "cannot plan: " << strerror(error);
    QuietReport report;
    return renameBatch(plan, held, report);
}

// The delete batch of `folder`'s files that end in `ending`.
OperationDone deleteEnding(const TempFolder& folder, const char* ending, Trash& trash) {
    const std::vector<QByteArray> names = namesOf(folder, ending);
    const BatchItems items{qsizetype(names.size()),
                           [&](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    QuietReport report;
    return deleteBatch(items, test::hold(folder), trash, report);
}

// Two folders, a trash of their own, and the history as a window keeps it; restart() drops
// what memory holds, as a new start does.
struct TwoFolders {
    TwoFolders() {
        for (const char* name : {"photo1.jpg", "photo12.jpg", "notes.txt"})
            photos.file(name, QByteArray("content of ") + name);
        for (const char* name : {"a.tmp", "b.tmp", "keep.doc"})
            drafts.file(name, QByteArray("content of ") + name);
    }
    ~TwoFolders() { UndoJournal::remove(); }
    void restart() { history = std::make_unique<UndoService>(files, trash); }
    // Both folders, the drafts' names marked.
    Snapshot both() const {
        Snapshot out = photos.tree();
        for (const auto& [name, content] : drafts.tree())
            out["drafts/" + name] = content;
        return out;
    }
    std::vector<QByteArray> inTrash() const {
        return test::entriesOf(trashHome.pathBytes() + "/Trash/files");
    }

    TempFolder photos;
    TempFolder drafts;
    TempFolder trashHome;
    FreedesktopTrash trash{trashHome.pathBytes() + "/Trash", geteuid()};
    PosixFileSystem files;
    std::unique_ptr<UndoService> history = std::make_unique<UndoService>(files, trash);
};

// A rename, the same rename again (keyword 1 -> 11 applies to what the first made), and a
// delete in another folder: Ctrl+Z three times brings the first state back exactly, redo three
// times the last, each with nothing more to do after; with or without a restart between any two
// steps (the history then read back from the journals).
TEST(History, ThreeOperationsInTwoFoldersGoBackAndComeAgain) {
    for (const bool restarts : {false, true}) {
        SCOPED_TRACE(restarts ? "a restart between every two steps" : "one run");
        TwoFolders t;
        std::vector<Snapshot> states{t.both()};
        const auto step = [&] {
            if (restarts)
                t.restart();
        };
        for (int i = 0; i < 2; ++i) {
            OperationDone done = renameKeyword(t.photos, QStringLiteral("1"), QStringLiteral("11"));
            ASSERT_EQ(done.error, 0);
            t.history->record(std::move(done));
            states.push_back(t.both());
            step();
        }
        OperationDone deleted = deleteEnding(t.drafts, ".tmp", t.trash);
        ASSERT_EQ(deleted.error, 0);
        t.history->record(std::move(deleted));
        states.push_back(t.both());
        step();
        ASSERT_EQ(states[2].count("photo1111.jpg"), 1u);
        ASSERT_EQ(states[3].count("drafts/a.tmp"), 0u);
        ASSERT_EQ(t.inTrash().size(), 2u);

        const std::shared_ptr<HeldFolder> shown = test::hold(t.photos);
        for (int back = 3; back > 0; --back) {
            SCOPED_TRACE("undo down to state " + std::to_string(back - 1));
            ScriptedUser user;
            EXPECT_TRUE(t.history->undo(shown, user));
            EXPECT_EQ(user.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
            EXPECT_EQ(t.both(), states[size_t(back - 1)]);
            // The delete was in the other folder: asked about, with its folder and count.
            if (back == 3 && restarts) {
                ASSERT_EQ(user.questions.size(), 1u);
                EXPECT_EQ(user.questions[0].folderPath, t.drafts.pathBytes());
                EXPECT_EQ(user.questions[0].count, 2);
                EXPECT_FALSE(user.questions[0].redo);
            }
            step();
        }
        EXPECT_EQ(t.inTrash(), std::vector<QByteArray>{});
        ScriptedUser nothing;
        EXPECT_FALSE(t.history->undo(shown, nothing));
        EXPECT_EQ(nothing.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToUndo});

        for (int again = 1; again <= 3; ++again) {
            SCOPED_TRACE("redo up to state " + std::to_string(again));
            ScriptedUser user;
            EXPECT_TRUE(t.history->redo(shown, user));
            EXPECT_EQ(user.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
            EXPECT_EQ(t.both(), states[size_t(again)]);
            step();
        }
        EXPECT_EQ(t.inTrash().size(), 2u);
        ScriptedUser noRedo;
        EXPECT_FALSE(t.history->redo(shown, noRedo));
        EXPECT_EQ(noRedo.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToRedo});
        // And back down once more, from the redone entries.
        for (int back = 3; back > 0; --back) {
            ScriptedUser user;
            EXPECT_TRUE(t.history->undo(shown, user));
            step();
        }
        EXPECT_EQ(t.both(), states[0]);
        EXPECT_EQ(t.inTrash(), std::vector<QByteArray>{});
    }
}

// A new operation after an undo drops what could be done again.
TEST(History, ANewOperationDropsWhatCouldBeRedone) {
    TwoFolders t;
    t.history->record(renameKeyword(t.photos, QStringLiteral("photo"), QStringLiteral("pic")));
    ScriptedUser user;
    ASSERT_TRUE(t.history->undo(nullptr, user));
    ASSERT_TRUE(t.history->nextRedo().has_value());
    t.history->record(deleteEnding(t.drafts, ".tmp", t.trash));
    EXPECT_FALSE(t.history->nextRedo().has_value());
    t.restart();
    ScriptedUser redo;
    EXPECT_FALSE(t.history->redo(nullptr, redo));
    EXPECT_EQ(redo.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToRedo});
    const std::optional<UndoSummary> next = t.history->nextUndo();
    ASSERT_TRUE(next.has_value());
    EXPECT_FALSE(next->renames);
    EXPECT_EQ(next->count, 2);
    EXPECT_EQ(next->folderPath, t.drafts.pathBytes());
}

// Another program changes a file between two steps: the undo or redo does the others, names
// the first that stayed, and the next step acts only on the files the last one did.
TEST(History, AFileChangedByAnotherProgramStaysOutOfTheStepsAfter) {
    for (const bool restarts : {false, true}) {
        SCOPED_TRACE(restarts ? "with restarts" : "one run");
        TwoFolders t;
        const Snapshot before = t.both();
        t.history->record(renameKeyword(t.photos, QStringLiteral("photo"), QStringLiteral("pic")));
        const Snapshot renamed = t.both();
        if (restarts)
            t.restart();
        // Another program renames one of them back by hand, and another elsewhere.
        ASSERT_EQ(::rename((t.photos.pathBytes() + "/pic12.jpg").constData(),
                           (t.photos.pathBytes() + "/moved.jpg").constData()),
                  0);
        ScriptedUser undo;
        EXPECT_TRUE(t.history->undo(nullptr, undo));
        EXPECT_EQ(undo.runs,
                  (std::vector<test::Ending>{{BatchEnd::EndedWithFailures, "pic12.jpg"}}));
        Snapshot expected = before;
        expected["moved.jpg"] = expected.at("photo12.jpg");
        expected.erase("photo12.jpg");
        EXPECT_EQ(t.both(), expected);
        if (restarts)
            t.restart();
        // Its old name is free again: the redo still leaves the file another program has.
        ASSERT_EQ(::rename((t.photos.pathBytes() + "/moved.jpg").constData(),
                           (t.photos.pathBytes() + "/other.jpg").constData()),
                  0);
        ScriptedUser redo;
        EXPECT_TRUE(t.history->redo(nullptr, redo));
        EXPECT_EQ(redo.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
        Snapshot redone = renamed;
        redone["other.jpg"] = redone.at("pic12.jpg");
        redone.erase("pic12.jpg");
        EXPECT_EQ(t.both(), redone);
        if (restarts)
            t.restart();
        ScriptedUser again;
        EXPECT_TRUE(t.history->undo(nullptr, again));
        EXPECT_EQ(again.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
        Snapshot back = before;
        back["other.jpg"] = back.at("photo12.jpg");
        back.erase("photo12.jpg");
        EXPECT_EQ(t.both(), back);
    }
}

// A trashed file another program brings back from the Trash between an undo and a redo is not
// trashed again by the redo under its name when it is another file: a redo moves only the files
// the undo brought back, while their names still hold them.
TEST(History, ARedoOfADeleteTrashesOnlyTheFilesTheUndoBroughtBack) {
    TwoFolders t;
    t.history->record(deleteEnding(t.drafts, ".tmp", t.trash));
    ScriptedUser undo;
    ASSERT_TRUE(t.history->undo(nullptr, undo));
    // Another file takes b.tmp's name.
    ASSERT_EQ(::unlink((t.drafts.pathBytes() + "/b.tmp").constData()), 0);
    t.drafts.file("b.tmp", "a new file");
    t.restart();
    ScriptedUser redo;
    EXPECT_TRUE(t.history->redo(nullptr, redo));
    EXPECT_EQ(redo.runs, (std::vector<test::Ending>{{BatchEnd::EndedWithFailures, "b.tmp"}}));
    EXPECT_EQ(t.drafts.tree(),
              (Snapshot{{"b.tmp", "a new file"}, {"keep.doc", "content of keep.doc"}}));
    ScriptedUser back;
    EXPECT_TRUE(t.history->undo(nullptr, back));
    EXPECT_EQ(back.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
    EXPECT_EQ(t.drafts.names(), (std::vector<QByteArray>{"a.tmp", "b.tmp", "keep.doc"}));
    EXPECT_EQ(t.inTrash(), std::vector<QByteArray>{});
}

// How many entries the history keeps: the oldest go beyond the count or the size, and the newest
// always stays.
TEST(History, TheOldestEntriesGoBeyondTheLimits) {
    struct Case {
        const char* name;
        qsizetype entries;
        // The size as so many journals of one operation.
        double journals;
        // How many of the five operations Ctrl+Z then takes back.
        int kept;
    };
    const Case cases[] = {
        {"three entries", 3, 1000, 3},
        {"a size that two take", 100, 2.5, 2},
        {"a size smaller than one", 100, 0.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoJournal::setLimits(100, std::int64_t(1) << 30);
        TempFolder folder;
        for (int i = 0; i < 20; ++i)
            folder.file("file-with-a-long-name-" + QByteArray::number(i) + ".a");
        PosixFileSystem files;
        TempFolder trashHome;
        FreedesktopTrash trash(trashHome.pathBytes() + "/Trash", geteuid());
        UndoService history(files, trash);
        for (const char* const ending : {"b", "c", "d", "e", "f"}) {
            QuietReport report;
            const QString from = QString::fromLatin1(folder.names().front()).section('.', -1);
            history.record(test::renameExtension(folder.names(), from, QString::fromLatin1(ending),
                                                 test::hold(folder), report));
            std::vector<UndoJournal::Entry> entries;
            if (ending[0] == 'b' && UndoJournal::listEntries(entries) == 0 && !entries.empty()) {
                struct stat st;
                ASSERT_EQ(
                    ::stat((NoReplaceMove::recordFolderPath() + '/' + entries[0].file).constData(),
                           &st),
                    0);
                UndoJournal::setLimits(c.entries, std::int64_t(double(st.st_size) * c.journals));
            }
        }
        ASSERT_EQ(namesOf(folder, ".f").size(), 20u);
        std::vector<UndoJournal::Entry> entries;
        ASSERT_EQ(UndoJournal::listEntries(entries), 0);
        EXPECT_EQ(entries.size(), size_t(c.kept));
        UndoService afterRestart(files, trash);
        int undone = 0;
        for (ScriptedUser user; afterRestart.undo(nullptr, user); user = ScriptedUser())
            ++undone;
        EXPECT_EQ(undone, c.kept);
        const char* const reached[] = {"", ".e", ".d", ".c", ".b", ".a"};
        EXPECT_EQ(namesOf(folder, reached[c.kept]).size(), 20u);
        UndoJournal::remove();
    }
    UndoJournal::setLimits(100, std::int64_t(200) << 20);
}

// A damaged entry stops the way back where Ctrl+Z reaches it: the newer ones are taken back as
// usual, the damaged one says so and touches nothing, again on the next Ctrl+Z; a redo still
// does the newer ones again.
TEST(History, ADamagedEntryStopsTheWayBackThere) {
    TwoFolders t;
    const Snapshot first = t.both();
    t.history->record(renameKeyword(t.photos, QStringLiteral("photo"), QStringLiteral("pic")));
    const Snapshot second = t.both();
    t.history->record(renameKeyword(t.photos, QStringLiteral("notes"), QStringLiteral("memo")));
    const Snapshot third = t.both();
    t.history->record(deleteEnding(t.drafts, ".tmp", t.trash));
    std::vector<UndoJournal::Entry> entries;
    ASSERT_EQ(UndoJournal::listEntries(entries), 0);
    ASSERT_EQ(entries.size(), 3u);
    // The middle one: a byte changed in its plan.
    const QByteArray path = NoReplaceMove::recordFolderPath() + '/' + entries[1].file;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char byte = 0;
    ASSERT_EQ(::pread(fd, &byte, 1, 70), 1);
    byte = char(byte ^ 0x20);
    ASSERT_EQ(::pwrite(fd, &byte, 1, 70), 1);
    ::close(fd);
    t.restart();
    test::CapturedLog log(QStringLiteral("tavelo.files.journal"));
    ScriptedUser newest;
    EXPECT_TRUE(t.history->undo(nullptr, newest));
    EXPECT_EQ(t.both(), third);
    for (int i = 0; i < 2; ++i) {
        ScriptedUser damaged;
        EXPECT_FALSE(t.history->undo(nullptr, damaged));
        EXPECT_EQ(damaged.refusals, std::vector<UndoRefusal>{UndoRefusal::JournalDamaged});
        EXPECT_TRUE(damaged.runs.empty());
        EXPECT_EQ(t.both(), third);
    }
    EXPECT_EQ(log.messages().size(), 2u);
    ScriptedUser redo;
    EXPECT_TRUE(t.history->redo(nullptr, redo));
    EXPECT_EQ(t.inTrash().size(), 2u);
    EXPECT_NE(t.both(), first);
    EXPECT_NE(t.both(), second);
}

// The state volume full, or mounted read-only: every operation still runs, with one log line,
// and the history lives in memory for this run, several levels down and up again.
TEST(History, AStateVolumeThatTakesNoJournalKeepsTheHistoryInMemory) {
    for (const char* const options : {"size=16k,mode=0700", "ro,mode=0700"}) {
        SCOPED_TRACE(options);
        QTemporaryDir stateHome;
        const QByteArray home = stateHome.path().toLocal8Bit();
        ASSERT_EQ(::mkdir((home + "/tavelo").constData(), 0700), 0);
        test::TmpfsMount volume(home + "/tavelo", options);
        REQUIRE_MOUNT(volume);
        const QByteArray previous = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", home);
        {
            TwoFolders t;
            // Full: a filler takes every byte.
            if (QByteArrayView(options).startsWith("size")) {
                const int fd = ::open((home + "/tavelo/filler").constData(),
                                      O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                static const std::vector<char> block(4096, 'x');
                while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
                }
                while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
                }
                ::close(fd);
            }
            test::CapturedLog log(QStringLiteral("tavelo.files.journal"));
            std::vector<Snapshot> states{t.both()};
            t.history->record(
                renameKeyword(t.photos, QStringLiteral("photo"), QStringLiteral("pic")));
            states.push_back(t.both());
            t.history->record(deleteEnding(t.drafts, ".tmp", t.trash));
            states.push_back(t.both());
            ASSERT_NE(states[1], states[0]);
            ASSERT_NE(states[2], states[1]);
            EXPECT_EQ(log.messages().size(), 2u)
                << QStringList(log.messages().begin(), log.messages().end())
                       .join('\n')
                       .toStdString();
            for (int back = 2; back > 0; --back) {
                ScriptedUser user;
                EXPECT_TRUE(t.history->undo(nullptr, user));
                EXPECT_EQ(t.both(), states[size_t(back - 1)]);
            }
            for (int again = 1; again <= 2; ++again) {
                ScriptedUser user;
                EXPECT_TRUE(t.history->redo(nullptr, user));
                EXPECT_EQ(t.both(), states[size_t(again)]);
            }
            EXPECT_EQ(log.messages().size(), 2u);
        }
        qputenv("XDG_STATE_HOME", previous);
    }
}

// Tens of thousands of files, the undo or the redo killed in its middle: at the next start,
// either key goes on from where it stopped, and every file ends under exactly one name of its
// own, none taken back twice nor replaced.
struct KillCase {
    const char* name;
    // The run killed: an undo, else a redo (after an undo that completed).
    bool killUndo;
    // The key pressed after the restart: the same one, else the other.
    bool sameKey;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class KilledHistory : public testing::TestWithParam<KillCase> {};

// What `work` gives, run in a process of its own that then ends.
int inProcess(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_P(KilledHistory, EitherKeyGoesOnFromWhereItStopped) {
    const KillCase& c = GetParam();
    constexpr int Files = 20000;
    TempFolder folder;
    TempFolder trashHome;
    FreedesktopTrash trash(trashHome.pathBytes() + "/Trash", geteuid());
    PosixFileSystem files;
    for (int i = 0; i < Files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        folder.file(name, name);
    }
    const Snapshot original = folder.snapshot();
    // The rename (and its undo, before a redo) in a start that has ended.
    ASSERT_EQ(inProcess([&] {
                  QuietReport report;
                  UndoService history(files, trash);
                  history.record(test::renameTxtToBak(folder, test::hold(folder), report));
                  ScriptedUser user;
                  return c.killUndo || history.undo(nullptr, user) ? 0 : 1;
              }),
              0);
    ASSERT_EQ(folder.snapshot().size(), original.size());
    Snapshot renamed;
    for (const auto& [name, content] : original)
        renamed[name.chopped(3) + "bak"] = content;
    // The run in a process of its own, killed once it has moved some files and not all.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UndoService history(files, trash);
        ScriptedUser user;
        const bool ran = c.killUndo ? history.undo(nullptr, user) : history.redo(nullptr, user);
        ::_exit(ran ? 0 : 1);
    }
    const auto count = [&](const char* ending) {
        size_t n = 0;
        for (const QByteArray& name : folder.names())
            n += name.endsWith(ending) ? 1 : 0;
        return n;
    };
    const char* const moving = c.killUndo ? ".txt" : ".bak";
    if (!c.killUndo)
        ASSERT_EQ(count(".txt"), size_t(Files));
    while (count(moving) < Files / 10) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the run ended before it was killed";
        ::usleep(200);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    const size_t movedBeforeTheKill = count(moving);
    ASSERT_LT(movedBeforeTheKill, size_t(Files));
    // Every file under one name.
    ASSERT_EQ(count(".txt") + count(".bak"), size_t(Files));

    UndoService afterRestart(files, trash);
    ScriptedUser user;
    const bool undo = c.killUndo == c.sameKey;
    ASSERT_TRUE(undo ? afterRestart.undo(nullptr, user) : afterRestart.redo(nullptr, user));
    EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{});
    // Asked about as an earlier run's operation: every file of it, and the rename was whole
    // (only its undo or redo was cut short).
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].count, Files);
    EXPECT_FALSE(user.questions[0].cutShort);
    EXPECT_EQ(user.questions[0].redo, !undo);
    EXPECT_EQ(user.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
    EXPECT_EQ(folder.snapshot(), undo ? original : renamed);
    // And the other way, whole: the entry tells every file.
    UndoService later(files, trash);
    ScriptedUser back;
    ASSERT_TRUE(undo ? later.redo(nullptr, back) : later.undo(nullptr, back));
    EXPECT_EQ(back.runs, std::vector<test::Ending>{{BatchEnd::Completed}});
    EXPECT_EQ(folder.snapshot(), undo ? renamed : original);
    UndoJournal::remove();
}

const KillCase killCases[] = {
    {"UndoKilledThenUndo", true, true},
    {"UndoKilledThenRedo", true, false},
    {"RedoKilledThenRedo", false, true},
    {"RedoKilledThenUndo", false, false},
};

INSTANTIATE_TEST_SUITE_P(EveryWay, KilledHistory, testing::ValuesIn(killCases),
                         [](const testing::TestParamInfo<KillCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
