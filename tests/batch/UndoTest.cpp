// Ctrl+Z in the real window: the last rename or delete of the run is taken back on disk, with
// what others did to the folder meanwhile left as they left it.

#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"
#include "support/Folders.h"
#include "support/OtherProgram.h"
#include "support/TrashSupport.h"

#include "files/UndoJournal.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FormFixture;
using test::MoveAsideAndWriteAnother;
using test::runElsewhere;
using test::Snapshot;
using test::TempFolder;

// The window started and active (shortcuts answer only in the active window).
void startActive(FormFixture& f) {
    f.start();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.form()));
}

// Ctrl+Z where the keyboard focus is, as the keyboard sends it.
void pressCtrlZ(FormFixture& f) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f.form();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
}

// The Single page with the file list filtered to *.txt, f2.txt picked and, for a rename, the
// new name g2.txt typed.
void runSingle(FormFixture& f, bool rename) {
    f->TabStrip1->setCurrentIndex(1);
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    f->OneRenameFrom->setText(QStringLiteral("f2.txt"));
    if (rename)
        f->OneRenameTo->setText(QStringLiteral("g2.txt"));
    f.confirmation.answer = true;
    (rename ? f->singlefileok : f->Command6)->click();
}

// One kind of operation that can be taken back.
struct Operation {
    const char* name;
    // The Single page's rename or delete of f2.txt, or a batch of the Massive page.
    bool single;
    // The batch, or for the Single page the batch whose filter (*.txt) its count shares.
    Batch batch;
    // The names of the files it works on afterwards; empty: in the Trash.
    std::map<QByteArray, QByteArray> after;
    // A text box of its page, and its button.
    TextBox* Form1::*textBox;
    QPushButton* Form1::*button;

    bool trashes() const { return after.begin()->second.isEmpty(); }
    void run(FormFixture& f) const {
        if (single)
            runSingle(f, batch != Batch::Delete);
        else
            test::typeAndRunBatch(f, batch);
    }
    // The status it ends with.
    QString done() const {
        if (!single)
            return QStringLiteral("Status: Completed");
        return batch == Batch::Delete ? QStringLiteral("Status: Delete completed")
                                      : QStringLiteral("Status: Rename completed");
    }
    // The count label of its page.
    QLabel* counter(FormFixture& f) const { return single ? f->Label23 : f->Label3; }
};

void PrintTo(const Operation& c, std::ostream* os) {
    *os << c.name;
}

const Operation operations[] = {
    {"RenameExtension",
     false,
     Batch::Extension,
     {{"f1.txt", "f1.bak"}, {"f2.txt", "f2.bak"}, {"f3.txt", "f3.bak"}},
     &Form1::Text2,
     &Form1::Command1},
    {"RenameKeyword",
     false,
     Batch::Keyword,
     {{"f1.txt", "file-1.txt"}, {"f2.txt", "file-2.txt"}, {"f3.txt", "file-3.txt"}},
     &Form1::Text6,
     &Form1::Command8},
    {"DeleteMassive",
     false,
     Batch::Delete,
     {{"f1.txt", ""}, {"f2.txt", ""}, {"f3.txt", ""}},
     &Form1::Text2,
     &Form1::Command7},
    {"RenameSingle",
     true,
     Batch::Extension,
     {{"f2.txt", "g2.txt"}},
     &Form1::OneRenameFrom,
     &Form1::singlefileok},
    {"DeleteSingle",
     true,
     Batch::Delete,
     {{"f2.txt", ""}},
     &Form1::OneRenameFrom,
     &Form1::Command6},
};

Snapshot filled(TempFolder& folder) {
    test::fillUndoFolder(folder);
    return folder.tree();
}

// The four files, the window started and active, and `op` run on them.
struct OperationRun {
    explicit OperationRun(const Operation& op)
        : original(filled(folder))
        , f(folder.path()) {
        startActive(f);
        op.run(f);
    }
    TempFolder folder;
    // The folder before the operation.
    const Snapshot original;
    FormFixture f;
};

// Another program empties the Trash of f2.txt, and a new file of the same size that a third
// folder made on the inode number f2.txt freed goes into the Trash under the same entry, with a
// record of its own: $1 the Trash's files, $2 its records, $3 the third folder. Exits 3 when the
// volume gives that number to none of 2,000 new files.
constexpr char RefillTheTrashOnTheFreedInode[] = R"sh(
    freed=$(stat -c %i "$1/f2.txt") || exit 1
    rm "$1/f2.txt" "$2/f2.txt.trashinfo" || exit 1
    # A hundred files at a time, then one look at their numbers: a process per file would take
    # minutes on a loaded machine.
    i=0
    hit=
    while [ -z "$hit" ] && [ $i -lt 2000 ]; do
        end=$((i + 100))
        while [ $i -lt $end ]; do
            i=$((i + 1))
            printf TWO >"$3/n$i" || exit 1
        done
        hit=$(stat -c '%i %n' "$3"/n* | awk -v freed="$freed" '$1 == freed { print $2; exit }')
    done
    [ -n "$hit" ] || exit 3
    mv "$hit" "$1/f2.txt" || exit 1
    printf '[Trash Info]\nPath=%s/f2.txt\nDeletionDate=2026-01-01T00:00:00\n' "$3" \
        >"$2/f2.txt.trashinfo" || exit 1
    rm -f "$3"/n*
)sh";

// What happens between the operation and Ctrl+Z, and what the undo then gives.
struct UndoCase {
    const char* name;
    bool forRenames;
    bool forDeletes;
    // Someone else at work on the folder or the Trash; `f2Now` is the name the operation gave
    // f2.txt (empty: it went to the Trash).
    void (*meanwhile)(FormFixture& f, TempFolder& folder, const QByteArray& f2Now);
    // Whether f2.txt cannot be taken back, and whether it is then still in the Trash.
    bool f2Stays;
    bool f2StaysInTrash;
    // What the Trash then holds under f2.txt's entry.
    const char* inTrashUnderF2 = "two";
};

void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

const UndoCase undoCases[] = {
    {"Plain", true, true, [](FormFixture&, TempFolder&, const QByteArray&) {}, false, false},
    {"OldNameTakenMeanwhile", true, true,
     [](FormFixture&, TempFolder& folder, const QByteArray&) { folder.file("f2.txt", "newcomer"); },
     true, true},
    {"RemovedFromTheTrashMeanwhile", false, true,
     [](FormFixture& f, TempFolder&, const QByteArray&) {
         ASSERT_EQ(unlink((f.trashFiles() + "f2.txt").constData()), 0);
         ASSERT_EQ(unlink((f.trashInfo() + "f2.txt.trashinfo").constData()), 0);
     },
     true, false},
    // The file renamed is elsewhere now; the one under its new name was never renamed.
    {"NewNameGivenToAnotherFileMeanwhile", true, false,
     [](FormFixture&, TempFolder& folder, const QByteArray& f2Now) {
         ASSERT_EQ(
             runElsewhere(MoveAsideAndWriteAnother, {folder.path(), QString::fromUtf8(f2Now)}), 0);
     },
     true, false},
    {"NewNameReplacedByAnotherFileMeanwhile", true, false,
     [](FormFixture&, TempFolder& folder, const QByteArray& f2Now) {
         ASSERT_EQ(runElsewhere(R"sh(printf stranger >"$1/other" && mv -f "$1/other" "$1/$2")sh",
                                {folder.path(), QString::fromUtf8(f2Now)}),
                   0);
     },
     true, false},
    // The inode number alone would take the newcomer for f2.txt.
    {"TrashRefilledOnTheFreedInodeMeanwhile", false, true,
     [](FormFixture& f, TempFolder&, const QByteArray&) {
         TempFolder third;
         const int status = runElsewhere(
             RefillTheTrashOnTheFreedInode,
             {QString::fromUtf8(f.trashFiles()), QString::fromUtf8(f.trashInfo()), third.path()});
         if (status == 3)
             GTEST_SKIP() << "this volume gave the freed inode number to no new file";
         ASSERT_EQ(status, 0);
     },
     true, true, "TWO"},
};

using UndoParam = std::tuple<Operation, UndoCase, bool>;

// Every case with every operation it applies to, in the same run and after a restart.
std::vector<UndoParam> undoTable() {
    std::vector<UndoParam> out;
    for (const bool restart : {false, true})
        for (const Operation& op : operations)
            for (const UndoCase& c : undoCases)
                if (op.trashes() ? c.forDeletes : c.forRenames)
                    out.emplace_back(op, c, restart);
    return out;
}

// The page of `op` shown as it was when `op` ran, in a window that did not run it.
void showPageOf(FormFixture& f, const Operation& op) {
    if (op.single) {
        f->TabStrip1->setCurrentIndex(1);
        f->onefile_ext_text->setText(QStringLiteral("txt"));
    } else {
        test::prepareBatch(f, op.batch);
    }
}

// The window that ran the operation closed, its record in memory gone with it, and a new one
// started on the same folder with the same Trash: Ctrl+Z there has the undo journal only.
class Restart {
public:
    Restart(FormFixture& before, const TempFolder& shown, const Operation& op)
        : Restart(before, shown.pathBytes(), op) {}
    Restart(FormFixture& before, const QByteArray& shown, const Operation& op)
        : trash_(before.trashPath(), geteuid())
        , after_(shown) {
        before.keepJournal = true;
        before.close();
        after_.trash = &trash_;
        // Shown, rather than the folder the earlier window remembers.
        after_.startFolderGiven = true;
        startActive(after_);
        showPageOf(after_, op);
        (after_.form().*op.button)->setFocus();
    }
    FormFixture& window() { return after_; }

private:
    FreedesktopTrash trash_;
    FormFixture after_;
};

class Undo : public testing::TestWithParam<UndoParam> {};

// With a restart before Ctrl+Z, the journal takes the record's place, with the same checks.
TEST_P(Undo, TakesBackWhatItCanAndNamesWhatItCannot) {
    const auto& [op, c, restart] = GetParam();
    OperationRun run(op);
    auto& [folder, original, f] = run;
    ASSERT_EQ(f->status->text(), op.done());
    Snapshot afterOperation = original;
    for (const auto& [name, newName] : op.after) {
        if (!newName.isEmpty())
            afterOperation[newName] = original.at(name);
        afterOperation.erase(name);
    }
    ASSERT_EQ(folder.tree(), afterOperation);
    if (op.trashes()) {
        for (const auto& [name, where] : op.after)
            ASSERT_EQ(test::readAll(f.trashFiles() + name), original.at(name));
    }

    c.meanwhile(f, folder, op.after.at("f2.txt"));
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
        return;
    Snapshot expected = original;
    QString status = QStringLiteral("Status: Undo completed");
    if (c.f2Stays) {
        // The item stays where the operation put it, the newcomer keeps its name.
        expected = folder.tree();
        for (const auto& [name, newName] : op.after) {
            if (name == "f2.txt")
                continue;
            expected[name] = original.at(name);
            expected.erase(newName);
        }
        const QByteArray f2Now = op.after.at("f2.txt");
        status = "Status: ERROR - " + QString::fromUtf8(f2Now.isEmpty() ? "f2.txt" : f2Now);
    }

    std::optional<Restart> restarted;
    if (restart)
        restarted.emplace(run.f, folder, op);
    FormFixture& w = restart ? restarted->window() : run.f;
    (w.form().*op.button)->setFocus();
    const size_t questions = w.confirmation.questions.size();
    pressCtrlZ(w);
    // The folder shown, and a journal of this very process: no question.
    EXPECT_EQ(w.confirmation.questions.size(), questions);
    EXPECT_EQ(folder.tree(), expected);
    EXPECT_EQ(w->status->text(), status);
    EXPECT_EQ(w->ProgressBar->Value(), 100.0f);
    // The list and the page's count are those of the folder as the undo left it.
    EXPECT_EQ(test::listOf(*w->File1), test::listedAfter(expected, op.batch));
    EXPECT_EQ(op.counter(w)->text(), QString::number(test::listedAfter(expected, op.batch).size()));
    if (op.trashes()) {
        // Back from the Trash with their records gone; a file that could not come back keeps
        // its record.
        EXPECT_EQ(test::entriesOf(f.trashFiles()),
                  c.f2StaysInTrash ? std::vector<QByteArray>{"f2.txt"} : std::vector<QByteArray>{});
        EXPECT_EQ(test::entriesOf(f.trashInfo()), c.f2StaysInTrash
                                                      ? std::vector<QByteArray>{"f2.txt.trashinfo"}
                                                      : std::vector<QByteArray>{});
        if (c.f2StaysInTrash) {
            EXPECT_EQ(test::readAll(f.trashFiles() + "f2.txt"), c.inTrashUnderF2);
        }
    }

    // Taken back, the operation is no longer one to undo, whatever came of its items.
    const Snapshot undone = folder.tree();
    pressCtrlZ(w);
    EXPECT_EQ(w->status->text(), "Status: Nothing to undo");
    EXPECT_EQ(folder.tree(), undone);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, Undo, testing::ValuesIn(undoTable()),
                         [](const testing::TestParamInfo<UndoParam>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name +
                                    (std::get<2>(info.param) ? "_AfterRestart" : "");
                         });

const Operation& renameExtension = operations[0];

// The journal of another folder than the one shown: Ctrl+Z first asks, naming the folder, how
// many files and when; No leaves everything as it is, journal included; Yes takes the rename
// back there and nowhere else.
TEST(UndoJournal, InAnotherFolderAsksFirst) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        OperationRun run(renameExtension);
        const Snapshot renamed = run.folder.tree();
        TempFolder other;
        test::fillUndoFolder(other);
        const Snapshot otherBefore = other.tree();
        Restart restart(run.f, other, renameExtension);
        FormFixture& w = restart.window();
        w.confirmation.answer = yes;
        pressCtrlZ(w);
        ASSERT_EQ(w.confirmation.questions.size(), 1u) << w->status->text().toStdString();
        const QString question = w.confirmation.questions[0];
        EXPECT_TRUE(question.contains(run.folder.path())) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("rename of 3 files")))
            << question.toStdString();
        EXPECT_TRUE(question.contains(
            QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"))))
            << question.toStdString();
        EXPECT_EQ(w.confirmation.titles[0], QStringLiteral("Confirmation"));
        EXPECT_EQ(run.folder.tree(), yes ? run.original : renamed);
        EXPECT_EQ(other.tree(), otherBefore);
        // Taken back, the entry stays in the history for a redo.
        std::vector<UndoJournal::Entry> entries;
        ASSERT_EQ(UndoJournal::listEntries(entries), 0);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].applied, !yes);
        if (yes) {
            EXPECT_EQ(w->status->text(), QStringLiteral("Status: Undo completed"));
        }
    }
}

// Why a journal is refused, on the status line (the refusals themselves are tested on the
// undo service), for Ctrl+Z and for a redo after Ctrl+Z took the operation back: no question,
// and nothing touched.
TEST(UndoJournal, ARefusedJournalSaysWhyOnTheStatusLine) {
    struct Case {
        const char* name;
        // Spoils the journal, or moves the folder aside and returns where it went.
        QByteArray (*make)(const QByteArray& journal, const QByteArray& folder);
        // The status; %1 stands for the folder's path.
        const char* status;
    };
    const Case cases[] = {
        {"garbage",
         [](const QByteArray& journal, const QByteArray&) {
             QFile file(QString::fromLocal8Bit(journal));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(300, 'g'));
             return QByteArray();
         },
         "Status: Cannot undo - the undo journal is damaged"},
        {"a link",
         [](const QByteArray& journal, const QByteArray&) {
             const QByteArray aside = journal + ".aside";
             EXPECT_EQ(::rename(journal.constData(), aside.constData()), 0);
             EXPECT_EQ(::symlink(aside.constData(), journal.constData()), 0);
             return QByteArray();
         },
         "Status: Cannot undo - the undo journal is not yours"},
        {"a folder moved, another shown",
         [](const QByteArray&, const QByteArray& folder) {
             const QByteArray moved = folder + "-moved";
             EXPECT_EQ(::rename(folder.constData(), moved.constData()), 0);
             return moved;
         },
         "Status: Cannot undo - %1 does not exist"},
    };
    for (const Case& c : cases)
        for (const bool redo : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(redo ? "redo" : "Ctrl+Z");
            OperationRun run(renameExtension);
            if (redo) {
                pressCtrlZ(run.f);
                ASSERT_EQ(run.f->status->text(), QStringLiteral("Status: Undo completed"));
            }
            const Snapshot before = run.folder.tree();
            const QByteArray path = run.folder.pathBytes();
            const QByteArray moved = c.make(UndoJournal::path(), path);
            TempFolder other;
            {
                // The folder the journal names is shown, unless it moved.
                Restart restart(run.f, moved.isEmpty() ? path : other.pathBytes(), renameExtension);
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                              : &restart.window().form();
                if (redo)
                    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                else
                    pressCtrlZ(restart.window());
                QString status = QString::fromUtf8(c.status).replace(QStringLiteral("%1"),
                                                                     QString::fromUtf8(path));
                if (redo)
                    status.replace(QStringLiteral("Cannot undo"), QStringLiteral("Cannot redo"));
                EXPECT_EQ(restart.window()->status->text(), status);
                EXPECT_TRUE(restart.window().confirmation.questions.empty());
            }
            EXPECT_EQ(test::snapshotOf(moved.isEmpty() ? path : moved, true), before);
            if (!moved.isEmpty()) {
                ASSERT_EQ(::rename(moved.constData(), path.constData()), 0);
            }
            ::unlink((UndoJournal::path() + ".aside").constData());
        }
}

class UndoKey : public testing::TestWithParam<Operation> {};

// Inside a text box Ctrl+Z undoes the typing there, as in any text box, and nothing else.
TEST_P(UndoKey, InATextBoxUndoesTypingOnly) {
    const Operation& op = GetParam();
    OperationRun run(op);
    auto& [folder, original, f] = run;
    ASSERT_EQ(f->status->text(), op.done());
    const Snapshot afterOperation = folder.tree();

    TextBox* box = f.form().*op.textBox;
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    const QString typed = box->text();
    QTest::keyClicks(box, "xy");
    ASSERT_EQ(box->text(), typed + "xy");
    pressCtrlZ(f);
    EXPECT_EQ(box->text(), typed);
    EXPECT_EQ(folder.tree(), afterOperation);
    EXPECT_EQ(f->status->text(), op.done());

    // Out of the box, the operation is still there to take back.
    (f.form().*op.button)->setFocus();
    pressCtrlZ(f);
    EXPECT_EQ(f->status->text(), "Status: Undo completed");
    EXPECT_EQ(folder.tree(), original);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, UndoKey, testing::ValuesIn(operations),
                         [](const testing::TestParamInfo<Operation>& info) {
                             return std::string(info.param.name);
                         });

TEST(UndoRecord, NothingDoneYetLeavesNothingToUndo) {
    TempFolder folder;
    test::fillUndoFolder(folder);
    const Snapshot original = folder.tree();
    FormFixture f(folder.path());
    startActive(f);
    f->File1->setFocus();
    pressCtrlZ(f);
    EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
    EXPECT_EQ(folder.tree(), original);
}

// Only an operation that changed at least one file is an entry of the history: one that changed
// nothing, however it ended, leaves Ctrl+Z to take back the batch before it. First batch: the
// extension txt -> TXT, after which the filter (which ignores letter case) still lists the files.
TEST(UndoRecord, OnlyAnOperationThatChangedAFileIsAnEntry) {
    struct Case {
        const char* what;
        void (*then)(FormFixture& f, test::FaultyFileSystem& files);
        // Whether the first batch is what Ctrl+Z takes back (else only the one file that the
        // second operation renamed comes back).
        bool firstBatchTakenBack;
    };
    using Fault = test::FaultyFileSystem::Fault;
    static const auto failing = [](test::FaultyFileSystem::Call call, const char* name) {
        return Fault{call, 0, EACCES, QByteArray("/") + name};
    };
    const Case cases[] = {
        {"a Rename whose names all stay",
         [](FormFixture& f, test::FaultyFileSystem&) {
             f->Command1->click();
             ASSERT_EQ(f->status->text(), "Status: Completed");
         },
         true},
        {"a Rename that fails on its first item",
         [](FormFixture& f, test::FaultyFileSystem& files) {
             files.faults = {failing(test::FaultyFileSystem::Rename, "f1.TXT")};
             f->Text2->setText(QStringLiteral("bak"));
             f->Command1->click();
             ASSERT_EQ(f->status->text(), "Status: ERROR - f1.TXT");
         },
         true},
        {"a Delete that fails on its first item",
         [](FormFixture& f, test::FaultyFileSystem& files) {
             files.faults = {failing(test::FaultyFileSystem::MoveToTrash, "f1.TXT")};
             f.confirmation.answer = true;
             f->Command7->click();
             ASSERT_EQ(f->status->text(), "Status: ERROR - f1.TXT");
         },
         true},
        {"a Single rename that fails",
         [](FormFixture& f, test::FaultyFileSystem&) {
             f->TabStrip1->setCurrentIndex(1);
             f->onefile_ext_text->setText(QStringLiteral("*"));
             f->OneRenameFrom->setText(QStringLiteral("f1.TXT"));
             f->OneRenameTo->setText(QStringLiteral("keep.doc"));
             f->singlefileok->click();
             ASSERT_EQ(f->status->text(), "Status: ERROR - f1.TXT");
         },
         true},
        {"a Single delete that fails",
         [](FormFixture& f, test::FaultyFileSystem& files) {
             files.faults = {failing(test::FaultyFileSystem::MoveToTrash, "f1.TXT")};
             f->TabStrip1->setCurrentIndex(1);
             f->onefile_ext_text->setText(QStringLiteral("*"));
             f->OneRenameFrom->setText(QStringLiteral("f1.TXT"));
             f.confirmation.answer = true;
             f->Command6->click();
             ASSERT_EQ(f->status->text(), "Status: ERROR - f1.TXT");
         },
         true},
        {"a Delete answered No",
         [](FormFixture& f, test::FaultyFileSystem&) {
             f.confirmation.answer = false;
             f->Command7->click();
         },
         true},
        {"a Rename with no file listed",
         [](FormFixture& f, test::FaultyFileSystem&) {
             f->Text1->setText(QStringLiteral("pdf"));
             f->Command1->click();
             ASSERT_EQ(f->status->text(), "Status: cannot find any files");
         },
         true},
        // One file changed: this batch is the last operation now.
        {"a Rename that renames one file, then fails",
         [](FormFixture& f, test::FaultyFileSystem& files) {
             files.faults = {failing(test::FaultyFileSystem::Rename, "f2.TXT")};
             f->Text2->setText(QStringLiteral("bak"));
             f->Command1->click();
             ASSERT_EQ(f->status->text(), "Status: ERROR - f2.TXT");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        test::fillUndoFolder(folder);
        const Snapshot original = folder.tree();
        FormFixture f(folder.path());
        test::FaultyFileSystem files(f.realFileSystem);
        f.fileSystem = &files;
        startActive(f);
        test::prepareBatch(f, Batch::Extension);
        f->Text2->setText(QStringLiteral("TXT"));
        f->Command1->click();
        ASSERT_EQ(f->status->text(), "Status: Completed");
        const Snapshot renamed = folder.tree();
        ASSERT_NE(renamed, original);
        c.then(f, files);
        files.faults.clear();
        f->TabStrip1->setFocus();
        pressCtrlZ(f);
        EXPECT_EQ(f->status->text(), "Status: Undo completed");
        EXPECT_EQ(folder.tree(), c.firstBatchTakenBack ? original : renamed);
        // The first batch next, where the one after it is an operation of its own.
        if (!c.firstBatchTakenBack) {
            pressCtrlZ(f);
            EXPECT_EQ(f->status->text(), "Status: Undo completed");
            EXPECT_EQ(folder.tree(), original);
        }
        pressCtrlZ(f);
        EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
    }
}

// The undo works in the folder the operation worked in, whatever the window shows since.
TEST(UndoRecord, TakesBackInTheOperationsFolderAfterAnotherIsShown) {
    TempFolder parent;
    parent.folder("work");
    parent.file("work/f1.txt", "one");
    parent.folder("other");
    parent.file("other/f1.bak", "other's");
    FormFixture f(parent.path() + QStringLiteral("/work"));
    startActive(f);
    test::typeAndRunBatch(f, Batch::Extension);
    ASSERT_TRUE(parent.exists("work/f1.bak"));
    ASSERT_TRUE(f->Dir1->setPath(parent.path() + QStringLiteral("/other")));
    f->Text1->setText(QStringLiteral("bak"));
    ASSERT_EQ(f->Label3->text(), "1");

    f->TabStrip1->setFocus();
    pressCtrlZ(f);
    EXPECT_EQ(f->status->text(), "Status: Undo completed");
    EXPECT_EQ(parent.tree(), (Snapshot{{"other", "<folder>"},
                                       {"other/f1.bak", "other's"},
                                       {"work", "<folder>"},
                                       {"work/f1.txt", "one"}}));
    EXPECT_EQ(f->Label3->text(), "1");
}

TEST(UndoHint, TheRenameAndDeleteButtonsTellOfCtrlZAndDeleteOfTheTrash) {
    TempFolder folder;
    FormFixture f(folder.path());
    ASSERT_TRUE(f.load());
    for (QPushButton* button : {f->Command1, f->Command8, f->singlefileok}) {
        EXPECT_TRUE(button->toolTip().contains(u"Ctrl+Z undoes the last rename or delete"))
            << button->objectName().toStdString();
    }
    for (QPushButton* button : {f->Command7, f->Command6}) {
        EXPECT_TRUE(button->toolTip().contains(u"to the Trash"))
            << button->objectName().toStdString();
        EXPECT_TRUE(button->toolTip().contains(u"Ctrl+Z undoes the last rename or delete"))
            << button->objectName().toStdString();
    }
}

} // namespace
