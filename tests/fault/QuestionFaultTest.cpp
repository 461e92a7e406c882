// While a question box is open, another program changes the folder it asks about, or a later
// start asks for another folder: Yes acts on the files asked about, in the folder asked about
// wherever it is now, or on nothing when that folder is gone, and says so; the later start's
// folder waits for the answer. The shown folder itself is held by what it is: when its path
// comes to name another folder, or none, the window leaves it as it leaves a removed one.

#include "support/BatchSupport.h"
#include "support/TrashSupport.h"

#include "files/UndoJournal.h"
#include "names/FileName.h"

#include <QProcess>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

// Another program at work: a shell run to its end in `folder`.
void otherProgram(const QString& folder, const char* script) {
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    ASSERT_TRUE(shell.waitForFinished(60000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
}

// Waits until the window has shown every change its folder watch has seen.
bool settled(FormFixture& f) {
    return QTest::qWaitFor([&] { return !f->folderWatch().changesPending(); }, 20000);
}

// The question box as a person meets it while another program is at work: once it is open,
// `meanwhile` runs; the box's own event loop lets the window handle what that set off; then
// Yes. What the window showed and said at that moment is kept.
class BusyConfirmation : public Confirmation {
public:
    bool ask(QWidget*, const QString& text, const QString&, Default) override {
        questions.push_back(text);
        if (meanwhile) {
            meanwhile();
            // Only once: a later question is asked with nobody else at work.
            meanwhile = nullptr;
            // The window hears of the other program's work when the system tells it, which a
            // loaded machine may do a while later: until then no change is pending yet.
            if (seen)
                EXPECT_TRUE(QTest::qWaitFor(seen, 20000)) << "the window never heard of it";
            EXPECT_TRUE(settled(*fixture));
            shownWhileOpen = (*fixture)->Dir1->Path();
            statusWhileOpen = (*fixture)->status->text();
        }
        return true;
    }
    FormFixture* fixture = nullptr;
    std::function<void()> meanwhile;
    // Whether the window has heard of what `meanwhile` did, where it shows.
    std::function<bool()> seen;
    std::vector<QString> questions;
    QString shownWhileOpen;
    QString statusWhileOpen;
};

// The folder asked about, "work", with two *.txt files and a name in the way of f1.txt's
// rename; beside it a file of the same extension in the folder above, and another folder of
// the user's, "other", with files of the same names.
struct Folders {
    Folders() {
        parent.folder("work");
        parent.file("work/f1.txt", "one");
        parent.file("work/f2.txt", "two");
        parent.file("work/f1.bak", "in the way");
        parent.file("work/keep.doc", "keep");
        parent.file("p1.txt", "the folder above");
        parent.folder("other");
        parent.file("other/f1.txt", "other one");
        parent.file("other/f2.txt", "other two");
    }
    QString path(const char* name) const { return parent.path() + u'/' + QString::fromUtf8(name); }
    TempFolder parent;
};

// What happens while the box is open, and where the folder asked about is then.
struct Meanwhile {
    const char* name;
    // A shell script run in the folder above "work", or empty for a later start asking for
    // "other".
    const char* script;
    // Where the folder asked about is now; empty: it is gone.
    QByteArray nowAt;
    // Whether the path "work" still names it.
    bool stillAtItsPath;
};

void PrintTo(const Meanwhile& c, std::ostream* os) {
    *os << c.name;
}

const Meanwhile meanwhileCases[] = {
    {"LaterStartOfAnotherFolder", "", "work", true},
    {"FilesMade", "echo late >work/f3.txt && echo late >work/f4.txt", "work", true},
    {"MovedAway", "mv work moved", "moved", false},
    {"Removed", "rm -r work", "", false},
    {"ReplacedByALink", "mv work moved && ln -s other work", "moved", false},
    {"ReplacedByAFolder", "mv work moved && mkdir work && echo new >work/f1.txt", "moved", false},
};

// The questions, each as a person reaches it.
enum class Question { DeleteBatch, RenameClash, SingleDelete, UndoOfAnotherFolder };

const char* questionName(Question q) {
    switch (q) {
    case Question::DeleteBatch:
        return "DeleteBatch";
    case Question::RenameClash:
        return "RenameClash";
    case Question::SingleDelete:
        return "SingleDelete";
    case Question::UndoOfAnotherFolder:
        return "UndoOfAnotherFolder";
    }
    return "?";
}

// Each question's work on the files it asked about, in the folder at `at`.
void applyAnswer(Question q, Snapshot& tree, const QByteArray& at) {
    const QByteArray in = at + '/';
    switch (q) {
    case Question::DeleteBatch:
        tree.erase(in + "f1.txt");
        tree.erase(in + "f2.txt");
        break;
    case Question::RenameClash:
        // f1.txt cannot become f1.bak; the other one is renamed.
        tree[in + "f2.bak"] = tree.at(in + "f2.txt");
        tree.erase(in + "f2.txt");
        break;
    case Question::SingleDelete:
        tree.erase(in + "f2.txt");
        break;
    case Question::UndoOfAnotherFolder:
        // The delete of an earlier run is taken back.
        tree[in + "f1.txt"] = "one";
        tree[in + "f2.txt"] = "two";
        break;
    }
}

class AnsweredYes : public testing::TestWithParam<std::tuple<Question, Meanwhile>> {};

TEST_P(AnsweredYes, ActsOnWhatItAskedAboutOrOnNothing) {
    const auto& [question, c] = GetParam();
    Folders folders;
    const TempFolder& parent = folders.parent;
    const QString work = folders.path("work");

    // The undo's question is of an earlier window: its delete, in "work", taken back from a
    // window in the folder above, with the same Trash.
    std::optional<FormFixture> earlier;
    std::optional<FreedesktopTrash> earlierTrash;
    if (question == Question::UndoOfAnotherFolder) {
        earlier.emplace(work);
        earlier->keepJournal = true;
        earlier->start();
        test::typeAndRunBatch(*earlier, test::Batch::Delete);
        ASSERT_EQ(earlier->form().status->text(), "Status: Completed");
        earlierTrash.emplace(earlier->trashPath(), geteuid());
        earlier->close();
    }
    FormFixture f(question == Question::UndoOfAnotherFolder ? parent.path() : work);
    if (earlierTrash)
        f.trash = &*earlierTrash;
    BusyConfirmation box;
    box.fixture = &f;
    f.confirmationService = &box;
    f.startFolderGiven = true;
    f.start();

    Snapshot afterMeanwhile;
    box.meanwhile = [&] {
        if (*c.script)
            otherProgram(parent.path(), c.script);
        else
            f.instanceLock.laterStart(FileNames::toBytes(folders.path("other")), QByteArray());
        afterMeanwhile = parent.tree();
    };
    // A folder moved away, removed or replaced is left for the one above.
    if (*c.script && !c.stillAtItsPath && question != Question::UndoOfAnotherFolder)
        box.seen = [&] { return f->Dir1->Path() == parent.path(); };
    const QString shownWhenAsked = f->Dir1->Path();
    switch (question) {
    case Question::DeleteBatch:
        test::typeAndRunBatch(f, test::Batch::Delete);
        break;
    case Question::RenameClash:
        test::typeAndRunBatch(f, test::Batch::Extension);
        break;
    case Question::SingleDelete:
        f->TabStrip1->setCurrentIndex(1);
        f->onefile_ext_text->setText(QStringLiteral("txt"));
        f->OneRenameFrom->setText(QStringLiteral("f2.txt"));
        f->Command6->click();
        break;
    case Question::UndoOfAnotherFolder:
        f->Form1_Undo();
        break;
    }
    ASSERT_EQ(box.questions.size(), 1u) << f->status->text().toStdString();

    Snapshot expected = afterMeanwhile;
    if (!c.nowAt.isEmpty())
        applyAnswer(question, expected, c.nowAt);
    EXPECT_EQ(parent.tree(), expected);

    const QString gone = c.nowAt.isEmpty() ? (question == Question::UndoOfAnotherFolder
                                                  ? QStringLiteral("Status: Cannot undo - ")
                                                  : QStringLiteral("Status: ")) +
                                                 work + QStringLiteral(" does not exist")
                                           : QString();
    if (!gone.isEmpty()) {
        EXPECT_EQ(f->status->text(), gone);
    } else if (question == Question::UndoOfAnotherFolder) {
        EXPECT_EQ(f->status->text(), "Status: Undo completed");
    } else {
        EXPECT_EQ(f->status->text(), question == Question::SingleDelete ? "Status: Delete completed"
                                                                        : "Status: Completed");
    }

    // The files that went to the Trash, and where its records say they came from; an undo
    // that did nothing leaves them there.
    if (question == Question::UndoOfAnotherFolder) {
        const Snapshot left = test::snapshotOf(earlier->trashFiles(), false);
        EXPECT_EQ(left.size(), c.nowAt.isEmpty() ? 2u : 0u);
    } else if (question != Question::RenameClash) {
        std::map<QByteArray, QByteArray> trashed;
        for (const auto& [name, content] : test::snapshotOf(f.trashFiles(), false))
            trashed[name] = test::recordedPath(f.trashInfo() + name + ".trashinfo");
        std::map<QByteArray, QByteArray> expectedTrash;
        if (!c.nowAt.isEmpty()) {
            const QByteArray from = parent.pathBytes() + '/' + c.nowAt + '/';
            expectedTrash["f2.txt"] = from + "f2.txt";
            if (question == Question::DeleteBatch)
                expectedTrash["f1.txt"] = from + "f1.txt";
        }
        EXPECT_EQ(trashed, expectedTrash);
    }

    // While the box was open: a later start's folder waited; a folder moved away, removed or
    // replaced was left for the one above, as the status line said.
    if (c.stillAtItsPath || question == Question::UndoOfAnotherFolder) {
        EXPECT_EQ(box.shownWhileOpen, shownWhenAsked);
    } else {
        EXPECT_EQ(box.shownWhileOpen, parent.path());
        EXPECT_EQ(box.statusWhileOpen, "Status: " + work + " does not exist");
    }
    if (!*c.script) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return f->Dir1->Path() == folders.path("other"); }, 10000))
            << "the later start's folder was never shown: " << f->Dir1->Path().toStdString();
    } else {
        EXPECT_TRUE(settled(f));
        EXPECT_EQ(f->Dir1->Path(), box.shownWhileOpen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, AnsweredYes,
    testing::Combine(testing::Values(Question::DeleteBatch, Question::RenameClash,
                                     Question::SingleDelete, Question::UndoOfAnotherFolder),
                     testing::ValuesIn(meanwhileCases)),
    [](const auto& info) {
        return std::string(questionName(std::get<0>(info.param))) + "_" +
               std::get<1>(info.param).name;
    });

} // namespace
