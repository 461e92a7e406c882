// Ctrl+Z in the real window: the last rename or delete of the run is taken back on disk, with
// what others did to the folder meanwhile left as they left it.

#include "support/BatchSupport.h"
#include "support/TrashSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

// The four files every case starts with; keep.doc is in no operation's list.
void fillFolder(TempFolder& folder) {
    test::addNumberedFiles(folder, 3);
    folder.file("keep.doc", "keep");
}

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
    fillFolder(folder);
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

// What happens between the operation and Ctrl+Z, and what the undo then gives.
struct UndoCase {
    const char* name;
    bool forRenames;
    bool forDeletes;
    // Someone else at work on the folder or the Trash.
    void (*meanwhile)(FormFixture& f, TempFolder& folder);
    // Whether f2.txt cannot be taken back, and whether it is then still in the Trash.
    bool f2Stays;
    bool f2StaysInTrash;
};

const UndoCase undoCases[] = {
    {"Plain", true, true, [](FormFixture&, TempFolder&) {}, false, false},
    {"OldNameTakenMeanwhile", true, true,
     [](FormFixture&, TempFolder& folder) { folder.file("f2.txt", "newcomer"); }, true, true},
    {"RemovedFromTheTrashMeanwhile", false, true,
     [](FormFixture& f, TempFolder&) {
         ASSERT_EQ(unlink((f.trashFiles() + "f2.txt").constData()), 0);
         ASSERT_EQ(unlink((f.trashInfo() + "f2.txt.trashinfo").constData()), 0);
     },
     true, false},
};

// Every case with every operation it applies to.
std::vector<std::pair<Operation, UndoCase>> undoTable() {
    std::vector<std::pair<Operation, UndoCase>> out;
    for (const Operation& op : operations)
        for (const UndoCase& c : undoCases)
            if (op.trashes() ? c.forDeletes : c.forRenames)
                out.emplace_back(op, c);
    return out;
}

class Undo : public testing::TestWithParam<std::pair<Operation, UndoCase>> {};

TEST_P(Undo, TakesBackWhatItCanAndNamesWhatItCannot) {
    const auto& [op, c] = GetParam();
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

    c.meanwhile(f, folder);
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

    (f.form().*op.button)->setFocus();
    pressCtrlZ(f);
    EXPECT_EQ(folder.tree(), expected);
    EXPECT_EQ(f->status->text(), status);
    EXPECT_EQ(f->ProgressBar->Value(), 100.0f);
    // The list and the page's count are those of the folder as the undo left it.
    EXPECT_EQ(test::listOf(*f->File1), test::listedAfter(expected, op.batch));
    EXPECT_EQ(op.counter(f)->text(), QString::number(test::listedAfter(expected, op.batch).size()));
    if (op.trashes()) {
        // Back from the Trash with their records gone; a file that could not come back keeps
        // its record.
        EXPECT_EQ(test::entriesOf(f.trashFiles()),
                  c.f2StaysInTrash ? std::vector<QByteArray>{"f2.txt"} : std::vector<QByteArray>{});
        EXPECT_EQ(test::entriesOf(f.trashInfo()), c.f2StaysInTrash
                                                      ? std::vector<QByteArray>{"f2.txt.trashinfo"}
                                                      : std::vector<QByteArray>{});
        if (c.f2StaysInTrash) {
            EXPECT_EQ(test::readAll(f.trashFiles() + "f2.txt"), "two");
        }
    }

    // One level: the record is gone, whatever came of its items.
    const Snapshot undone = folder.tree();
    pressCtrlZ(f);
    EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
    EXPECT_EQ(folder.tree(), undone);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, Undo, testing::ValuesIn(undoTable()),
                         [](const testing::TestParamInfo<std::pair<Operation, UndoCase>>& info) {
                             return std::string(info.param.first.name) + "_" +
                                    info.param.second.name;
                         });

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
    fillFolder(folder);
    const Snapshot original = folder.tree();
    FormFixture f(folder.path());
    startActive(f);
    f->File1->setFocus();
    pressCtrlZ(f);
    EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
    EXPECT_EQ(folder.tree(), original);
}

// Each rename or delete that runs replaces the record, even one that could do nothing: Ctrl+Z
// never reaches past it to an older operation. A click that is refused before anything runs
// leaves the record as it was.
TEST(UndoRecord, OnlyTheLastOperationThatRanCanBeTakenBack) {
    struct Case {
        const char* what;
        void (*then)(FormFixture& f);
        const char* status;    // after Ctrl+Z
        bool renamesTakenBack; // the first batch's renames
    };
    const Case cases[] = {
        {"a Single rename that fails",
         [](FormFixture& f) {
             f->TabStrip1->setCurrentIndex(1);
             f->onefile_ext_text->setText(QStringLiteral("*"));
             f->OneRenameFrom->setText(QStringLiteral("f1.bak"));
             f->OneRenameTo->setText(QStringLiteral("keep.doc"));
             f->singlefileok->click();
             ASSERT_EQ(f->status->text(), "Status: ERROR - f1.bak");
         },
         "Status: Nothing to undo", false},
        {"a Delete answered No",
         [](FormFixture& f) {
             f->Text1->setText(QStringLiteral("bak"));
             f.confirmation.answer = false;
             f->Command7->click();
         },
         "Status: Undo completed", true},
        {"a Rename with no file listed",
         [](FormFixture& f) {
             f->Text1->setText(QStringLiteral("pdf"));
             f->Command1->click();
             ASSERT_EQ(f->status->text(), "Status: cannot find any files");
         },
         "Status: Undo completed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fillFolder(folder);
        const Snapshot original = folder.tree();
        FormFixture f(folder.path());
        startActive(f);
        test::typeAndRunBatch(f, Batch::Extension);
        ASSERT_EQ(f->status->text(), "Status: Completed");
        Snapshot renamed = folder.tree();
        c.then(f);
        f->TabStrip1->setFocus();
        pressCtrlZ(f);
        EXPECT_EQ(f->status->text(), c.status);
        EXPECT_EQ(folder.tree(), c.renamesTakenBack ? original : renamed);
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
