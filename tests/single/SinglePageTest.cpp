/*
 * Exercises rename and delete on the Single page with real files in a temporary folder. clickFile
 * or name fills OneRenameFrom and OneRenameTo, singlefileok or Command6 starts the action, and the
 * outcome is read from the status line and its tool tip, the count in Label23, the progress bar
 * and the files themselves. Workspace puts the work folder inside a parent that is watched too, so
 * comparing snapshots reveals changes beside the folder as well as in it. From has to be filled
 * before To, because a change of From overwrites To.
 */
#include "names/FileName.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using test::FormFixture;
using test::TempFolder;

// Clicks the row with the mouse, so the list's own click handling runs as it does for a user. The
// name has to pass the current filter: without a row for it the assertion leaves the helper before
// a position is worked out from the row.
void clickFile(Form1& form, const QString& name) {
    const int row = test::rowOf(*form.File1, name);
    ASSERT_GE(row, 0) << name.toStdString();
    QTest::mouseClick(form.File1->viewport(), Qt::LeftButton, {},
                      form.File1->visualRect(form.File1->model()->index(row, 0)).center());
}

// From and To as the user leaves them: From first (To follows it), then To.
void name(Form1& form, const char* from, const char* to) {
    form.OneRenameFrom->setText(QString::fromUtf8(from));
    form.OneRenameTo->setText(QString::fromUtf8(to));
}

// A work folder inside a parent folder, so that a name that climbs out would show in the parent.
struct Workspace {
    TempFolder parent;
    QString path() const { return parent.path() + QStringLiteral("/work"); }
    // Names are given relative to the work folder. A test that needs something outside it, or a
    // subfolder, goes through parent directly.
    QByteArray bytes(const QByteArray& name) const { return "work/" + name; }
    Workspace() { parent.folder("work"); }
    void file(const QByteArray& n, const QByteArray& content = {}) {
        parent.file(bytes(n), content);
    }
    bool exists(const QByteArray& n) const { return parent.exists(bytes(n)); }
    QByteArray content(const QByteArray& n) const { return parent.content(bytes(n)); }
    // Every entry of the parent and of everything below it, hidden ones too.
    test::Snapshot snapshot() const { return parent.tree(); }
};

TEST(SingleRename, ChecksRunInOrderEachWithItsText) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* status;
    };
    // The cases follow the order of the checks: empty From, empty To, equal texts, a From that is
    // not found, and last the rename itself. Where two checks would refuse, the earlier one has to
    // win: "missing" to "missing" reports equal texts, not a missing file. Hidden files and
    // folders count as not existing.
    for (const Case& c : {
             Case{"both empty", "", "", "Status: no source file specified"},
             Case{"To emptied", "a.txt", "", "Status: assign rename target first"},
             Case{"To emptied, From missing", "missing", "", "Status: assign rename target first"},
             Case{"same texts", "a.txt", "a.txt", "Status: To and From cannot be the same"},
             Case{"same texts, From missing", "missing", "missing",
                  "Status: To and From cannot be the same"},
             Case{"From missing", "missing.txt", "new.txt", "Status: missing.txt does not exist"},
             Case{"From hidden", ".hidden", "shown", "Status: .hidden does not exist"},
             Case{"From a folder", "sub", "new", "Status: sub does not exist"},
             Case{"From missing, To unsafe", "missing.txt", "../x",
                  "Status: missing.txt does not exist"},
             Case{"To exists", "a.txt", "b.txt", "Status: ERROR - a.txt"},
         }) {
        Workspace w;
        w.file("a.txt", "A");
        w.file("b.txt", "B");
        w.file(".hidden", "H");
        w.parent.folder("work/sub");
        FormFixture f(w.path());
        f.start();
        f->onefile_ext_text->setText(QStringLiteral("txt"));
        name(f.form(), c.from, c.to);
        // 42 is neither the 0 of a fresh start nor the 100 of a finished action, so a refusal that
        // touched the bar would show. It is set after the boxes, because a change of From can
        // reset the bar.
        f->ProgressBar->setValue(42);
        const auto before = w.snapshot();
        f->singlefileok->click();
        EXPECT_EQ(f->status->text(), c.status) << c.name;
        EXPECT_EQ(w.snapshot(), before) << c.name;
        // Nothing else changes on a refusal.
        EXPECT_EQ(f->OneRenameFrom->text(), c.from) << c.name;
        EXPECT_EQ(f->OneRenameTo->text(), c.to) << c.name;
        EXPECT_EQ(f->ProgressBar->Value(), 42.0f) << c.name;
        EXPECT_EQ(f->Label23->text(), "2") << c.name;
    }
}

TEST(SingleRename, CompletedRenameEmptiesTheBoxesRecountsAndFillsTheBar) {
    Workspace w;
    w.file("a.txt", "A");
    w.file("b.txt", "B");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // The click fills both boxes with a.txt, so only To has to be changed afterwards. b.txt stays
    // behind as the witness that nothing but the picked file is renamed.
    clickFile(f.form(), QStringLiteral("a.txt"));
    f->OneRenameTo->setText(QStringLiteral("a.doc"));
    ASSERT_EQ(f->status->text(), "Status: Ready");
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_EQ(f->OneRenameFrom->text(), "");
    EXPECT_EQ(f->OneRenameTo->text(), "");
    // Renamed out of the filter: one file less.
    EXPECT_EQ(f->Label23->text(), "1");
    EXPECT_EQ(f->File1->ListCount(), 1);
    EXPECT_EQ(f->ProgressBar->Value(), 100.0f);
    EXPECT_FALSE(w.exists("a.txt"));
    EXPECT_EQ(w.content("a.doc"), "A");
    EXPECT_EQ(w.content("b.txt"), "B");

    // The next pick starts over.
    clickFile(f.form(), QStringLiteral("b.txt"));
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
}

// A plain POSIX rename replaces an existing target without asking. The contents of both files are
// therefore compared, since a status text alone would not show that b.txt had been overwritten.
TEST(SingleRename, ToNamingAnExistingFileFailsAndKeepsBoth) {
    Workspace w;
    w.file("a.txt", "first");
    w.file("b.txt", "second");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("*"));
    clickFile(f.form(), QStringLiteral("a.txt"));
    f->OneRenameTo->setText(QStringLiteral("b.txt"));
    f->ProgressBar->setValue(0);
    std::vector<QString> logged;
    {
        // The log is captured around the click only, and the messages are copied out before the
        // block ends. The single entry expected below therefore belongs to the refused rename and
        // not to the preparation.
        test::CapturedLog log(QStringLiteral("tavelo.files"));
        f->singlefileok->click();
        logged = log.messages();
    }
    EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt");
    EXPECT_EQ(w.content("a.txt"), "first");
    EXPECT_EQ(w.content("b.txt"), "second");
    EXPECT_EQ(f->OneRenameFrom->text(), "a.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "b.txt");
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
    // The status text names the file; its tip and the log tell why, until the next status text.
    EXPECT_EQ(f->status->toolTip(),
              "a.txt could not be renamed: a file named b.txt is already there");
    ASSERT_EQ(logged.size(), 1u);
    // The entry has to name both files and give the system's reason; "File exists" is the usual
    // text for the error EEXIST.
    for (const char* part : {"a.txt", "renamed", "b.txt", "File exists"})
        EXPECT_TRUE(logged[0].contains(QLatin1String(part))) << logged[0].toStdString();
    f->OneRenameTo->setText(QStringLiteral("c.txt"));
    EXPECT_EQ(f->status->text(), "Status: Ready");
    EXPECT_EQ(f->status->toolTip(), "");
}

// Where the file system tells letter case apart, the two spellings are different names, so the old
// one has to be gone afterwards. The filter ignores case and goes on counting the file under its
// new name.
TEST(SingleRename, ChangeOfLetterCaseOnlyIsCarriedOut) {
    Workspace w;
    w.file("Photo.JPG", "picture");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("jpg"));
    name(f.form(), "Photo.JPG", "Photo.jpg");
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_FALSE(w.exists("Photo.JPG"));
    EXPECT_EQ(w.content("Photo.jpg"), "picture");
    EXPECT_EQ(f->Label23->text(), "1");
}

// Needs a file system that tells letter case apart, or the two files would be one. Here the other
// spelling belongs to a second file, so the rename that succeeds in the test above has to be
// refused.
TEST(SingleRename, ChangeOfLetterCaseOntoAnotherFileFails) {
    Workspace w;
    w.file("Photo.JPG", "upper");
    w.file("Photo.jpg", "lower");
    FormFixture f(w.path());
    f.start();
    name(f.form(), "Photo.JPG", "Photo.jpg");
    const auto before = w.snapshot();
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - Photo.JPG");
    EXPECT_EQ(w.snapshot(), before);
}

// Read as a pattern, *.txt would fit a.txt as well. Read as a name it is exactly one file, and the
// contents show which one was renamed.
TEST(SingleRename, LiteralNameWithWildcardCharactersRenamesOnlyThatFile) {
    Workspace w;
    w.file("*.txt", "star");
    w.file("a.txt", "A");
    FormFixture f(w.path());
    f.start();
    name(f.form(), "*.txt", "star.txt");
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_EQ(w.content("star.txt"), "star");
    EXPECT_EQ(w.content("a.txt"), "A");
    EXPECT_FALSE(w.exists("*.txt"));
}

TEST(SingleRename, NameThatIsNotUtf8IsRenamedAndDeletedByItsOwnBytes) {
    Workspace w;
    // Three names that are easily confused: é as the single byte E9, é as the UTF-8 pair C3 A9,
    // and the single byte E8. An ordinary UTF-8 decoding turns both E9 and E8 into the same
    // replacement character, so an action on one of these files could hit the other.
    w.file("caf\xe9.txt", "latin1");
    w.file("caf\xc3\xa9.txt", "utf8");
    w.file("caf\xe8.txt", "other");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    ASSERT_EQ(f->File1->ListCount(), 3);
    clickFile(f.form(), FileNames::fromBytes("caf\xe9.txt"));
    f->OneRenameTo->setText(QStringLiteral("renamed.txt"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_EQ(w.content("renamed.txt"), "latin1");
    EXPECT_EQ(w.content("caf\xc3\xa9.txt"), "utf8");
    EXPECT_EQ(w.content("caf\xe8.txt"), "other");

    clickFile(f.form(), FileNames::fromBytes("caf\xe8.txt"));
    // No answer is set in this test: the fixture's confirmation says yes unless told otherwise, so
    // the click goes through to the delete.
    f->Command6->click();
    EXPECT_EQ(f->status->text(), "Status: Delete completed");
    EXPECT_FALSE(w.exists("caf\xe8.txt"));
    EXPECT_EQ(w.content("caf\xc3\xa9.txt"), "utf8");
    EXPECT_EQ(f->Label23->text(), "2");
}

// Names that must never be turned into a path, or that name a file only through a wildcard or
// another letter case: nothing anywhere changes. A name with wildcards is looked for as it
// stands, and no file has it.
TEST(SinglePageSafety, UnsafeNamesTouchNoFile) {
    enum Op { Rename, Delete };
    struct Case {
        Op op;
        const char* from;
        const char* to;
        // Selects the expected status. When set, the name was looked for as it stands and not
        // found; when unset, the name was refused with the ERROR text. A.TXT belongs to the second
        // group, because a.txt is there in another letter case.
        bool missing = false;
    };
    std::vector<Case> cases;
    // Sources neither the rename nor the delete may act on.
    for (const char* from : {".", "..", "sub/inner.txt", "../outside.txt", "A.TXT"}) {
        cases.push_back({Rename, from, "x.txt"});
        cases.push_back({Delete, from, ""});
    }
    for (const char* from : {"*.txt", "?.txt", "*", "a.txt;b.txt"}) {
        cases.push_back({Rename, from, "x.txt", true});
        cases.push_back({Delete, from, "", true});
    }
    // Targets a rename may not go to; "<parent>/" makes an absolute path into the parent, which
    // the snapshot watches.
    for (const char* to : {"../escaped.txt", "sub/a.txt", ".", "..", "<parent>/escaped.txt"})
        cases.push_back({Rename, "a.txt", to});
    // Every case starts from a new workspace, so a file changed by one case cannot disturb or hide
    // the result of the next.
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.op == Rename ? "rename " : "delete ") + c.from + " to " + c.to;
        Workspace w;
        w.file("a.txt", "A");
        w.file("b.txt", "B");
        w.parent.folder("work/sub");
        w.file("sub/inner.txt", "I");
        w.parent.file("outside.txt", "O");
        FormFixture f(w.path());
        f.start();
        f->onefile_ext_text->setText(QStringLiteral("*"));
        // The parent's path is known only once the workspace exists, so the placeholder is filled
        // in here and not in the table.
        const QByteArray to = QByteArray(c.to).replace("<parent>", w.parent.pathBytes());
        name(f.form(), c.from, to.constData());
        // Covers the parent as well, so both a file that climbs out to escaped.txt and a change to
        // outside.txt would make the comparison fail.
        const auto before = w.snapshot();
        if (c.op == Rename)
            f->singlefileok->click();
        else
            f->Command6->click();
        EXPECT_EQ(f->status->text(),
                  c.missing ? "Status: " + QString::fromUtf8(c.from) + " does not exist"
                            : "Status: ERROR - " + QString::fromUtf8(c.from))
            << what;
        EXPECT_EQ(w.snapshot(), before) << what;
        // A name that cannot be acted on is refused before the question.
        EXPECT_TRUE(f.confirmation.questions.empty()) << what;
    }
}

// Any name the list shows can be picked and acted on, however it is spelt: the check looks for
// the name as it stands, not as a pattern. Only that file changes.
TEST(SinglePageNames, EveryNameTheListShowsIsRenamedAndDeleted) {
    enum Op { Rename, Delete };
    // Each of these is an ordinary file name that means something else as a pattern: "a;b.txt"
    // would stand for a or b.txt, "why?" would also fit whyy, and "x;*" would fit every file in
    // the folder.
    for (const char* picked : {"a;b.txt", "name.", "a*b.txt", "why?", "[x].txt", "x;*"}) {
        for (Op op : {Rename, Delete}) {
            const std::string what = std::string(op == Rename ? "rename " : "delete ") + picked;
            Workspace w;
            w.file(picked, "picked");
            // The names a pattern reading of the picked name would find instead.
            for (const char* other : {"a", "b.txt", "name", "axb.txt", "whyy", "x.txt", "x"})
                w.file(other, "other");
            FormFixture f(w.path());
            f.start();
            // The filter has to let all names through, since some of the picked ones have no
            // extension to filter by and clickFile needs a row.
            f->onefile_ext_text->setText(QStringLiteral("*"));
            clickFile(f.form(), QString::fromUtf8(picked));
            // The expected state is worked out from the one before the action: the picked entry is
            // taken out and, for a rename, put back under the new name. Its content has to be
            // copied before the erase. Any change to another file then makes the final comparison
            // fail.
            auto expected = w.snapshot();
            const QByteArray content = expected.at(w.bytes(picked));
            expected.erase(w.bytes(picked));
            if (op == Rename) {
                f->OneRenameTo->setText(QStringLiteral("renamed"));
                f->singlefileok->click();
                EXPECT_EQ(f->status->text(), "Status: Rename completed") << what;
                expected[w.bytes("renamed")] = content;
            } else {
                f->Command6->click();
                EXPECT_EQ(f->status->text(), "Status: Delete completed") << what;
            }
            // The Trash is elsewhere: the work folder holds the other files, untouched.
            EXPECT_EQ(w.snapshot(), expected) << what;
        }
    }
}

// A To that holds a control character (line breaks, tabs, escapes, DEL) or a bidirectional
// control that makes the name read as another is refused as the file's error; nothing changes.
TEST(SingleRename, ToWithAControlCharacterIsRefused) {
    // U+202E makes the text after it run from right to left, so the sixth name, which really ends
    // in .exe, is displayed like photoexe.jpg. U+2066 is another of these direction controls, and
    // the last name holds it without any visible sign.
    for (const QString& to : std::initializer_list<QString>{
             QStringLiteral("a\nb.txt"), QStringLiteral("a\rb.txt"), QStringLiteral("a\tb.txt"),
             QStringLiteral("\x1b[31mred.txt"),
             QStringLiteral("a") + QChar(0x7F) + QStringLiteral(".txt"),
             QStringLiteral("photo") + QChar(0x202E) + QStringLiteral("gpj.exe"),
             QStringLiteral("a") + QChar(0x2066) + QStringLiteral(".txt")}) {
        Workspace w;
        w.file("a.txt", "A");
        FormFixture f(w.path());
        f.start();
        f->onefile_ext_text->setText(QStringLiteral("txt"));
        clickFile(f.form(), QStringLiteral("a.txt"));
        f->OneRenameTo->setText(to);
        const auto before = w.snapshot();
        f->singlefileok->click();
        EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt") << to.toStdString();
        EXPECT_EQ(f->status->toolTip(), "a.txt could not be renamed: the new name is not allowed")
            << to.toStdString();
        EXPECT_EQ(w.snapshot(), before) << to.toStdString();
    }
}

// A status text too long for the line keeps its beginning and the end of the file's name in
// view, and gives up the middle of the name; its text and accessible text stay whole.
TEST(SingleRename, LongNameKeepsTheErrorWordAndTheEndOfTheNameInView) {
    Workspace w;
    w.file(test::LongName, "photo");
    // This file is the target of the rename below. Because it already exists the rename fails, and
    // that is what brings the long name into the status text.
    w.file("taken.jpg", "other");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("jpg"));
    clickFile(f.form(), QString::fromUtf8(test::LongName));
    f->OneRenameTo->setText(QStringLiteral("taken.jpg"));
    f->singlefileok->click();
    ASSERT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(test::LongName));
    EXPECT_TRUE(test::showsBothEnds(*f->status, QStringLiteral("Status: ERROR - Holiday"),
                                    QStringLiteral("final.jpg")));
    // A short text is shown whole.
    f->OneRenameTo->setText(QStringLiteral("x.jpg"));
    EXPECT_EQ(f->status->shownText(), "Status: Ready");
}

TEST(SingleRename, FileGoneSinceTheProbeIsReportedAsAnError) {
    Workspace w;
    w.file("a.txt", "A");
    // The file list is re-read from the disk only on request: it still lists the removed file.
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    clickFile(f.form(), QStringLiteral("a.txt"));
    ::unlink((w.parent.pathBytes() + "/work/a.txt").constData());
    f->OneRenameTo->setText(QStringLiteral("b.txt"));
    // The list still has a row for a.txt, so the expected "does not exist" can come only from a
    // look at the disk at the moment of the click.
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: a.txt does not exist");
    EXPECT_FALSE(w.exists("b.txt"));
}

TEST(SingleBoxes, PickingAFileFillsFromAndToAndClickingItAgainKeepsTheTypedTo) {
    Workspace w;
    w.file("a.txt");
    w.file("b.txt");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // A text the form does not use by itself, so the check below shows that picking a file leaves
    // the status alone.
    f->status->setText(QStringLiteral("Status: earlier"));
    f->ProgressBar->setValue(100);
    clickFile(f.form(), QStringLiteral("a.txt"));
    EXPECT_EQ(f->OneRenameFrom->text(), "a.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "a.txt");
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
    EXPECT_EQ(f->status->text(), "Status: earlier");

    // With the whole text selected, the first key replaces a.txt; otherwise the typed letters
    // would be added to it.
    f->OneRenameTo->selectAll();
    QTest::keyClicks(f->OneRenameTo, "c.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "c.txt");
    EXPECT_EQ(f->status->text(), "Status: Ready");

    // Both displays are set to values that do not fit the state. Clicking the file that is already
    // in From must leave the bar at 100 and the typed To in place, while the count is worked out
    // again and becomes 2.
    f->ProgressBar->setValue(100);
    f->Label23->setText(QStringLiteral("stale"));
    clickFile(f.form(), QStringLiteral("a.txt"));
    EXPECT_EQ(f->OneRenameFrom->text(), "a.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "c.txt");
    EXPECT_EQ(f->ProgressBar->Value(), 100.0f);
    EXPECT_EQ(f->Label23->text(), "2");

    // Typing To back to the From text leaves "Ready"; Rename then refuses.
    f->OneRenameTo->setText(QStringLiteral("a.txt"));
    EXPECT_EQ(f->status->text(), "Status: Ready");
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: To and From cannot be the same");
}

TEST(SingleBoxes, TypingIntoToWhileFromIsEmptyIsUndoneAtOnce) {
    Workspace w;
    FormFixture f(w.path());
    f.start();
    f->status->setText(QStringLiteral("Status: earlier"));
    std::vector<QString> seen;
    // Records the box's text at each change. The form's handler empties the box while the change
    // is still being signalled, so this listener first hears of the inner change and then of the
    // outer one, and reads an empty text both times. Three keys thus give six empty entries and no
    // letter.
    QObject::connect(f->OneRenameTo, &TextBox::Change,
                     [&] { seen.push_back(f->OneRenameTo->text()); });
    QTest::keyClicks(f->OneRenameTo, "abc");
    EXPECT_EQ(f->OneRenameTo->text(), "");
    EXPECT_EQ(f->status->text(), "Status: earlier");
    // Each keystroke is a change that is taken back at once, by a second change to empty.
    EXPECT_EQ(seen, std::vector<QString>(6));
}

TEST(SingleBoxes, ToFollowsFromKeystrokeByKeystrokeAndEmptiesWithIt) {
    Workspace w;
    FormFixture f(w.path());
    f.start();
    f->status->setText(QStringLiteral("Status: earlier"));
    // To is given a text of its own, so that the checks below show it being overwritten as soon as
    // From changes.
    name(f.form(), "x", "typed");
    // Filling To has changed the status, so the marker text is set once more before the typing in
    // From is watched.
    f->status->setText(QStringLiteral("Status: earlier"));
    f->OneRenameFrom->selectAll();
    QTest::keyClicks(f->OneRenameFrom, "new");
    EXPECT_EQ(f->OneRenameTo->text(), "new");
    f->ProgressBar->setValue(100);
    f->OneRenameFrom->selectAll();
    // Clearing From is the second half of the rule: To is emptied with it and the bar goes back to
    // 0, while the status keeps its text.
    QTest::keyClick(f->OneRenameFrom, Qt::Key_Backspace);
    EXPECT_EQ(f->OneRenameFrom->text(), "");
    EXPECT_EQ(f->OneRenameTo->text(), "");
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
    EXPECT_EQ(f->status->text(), "Status: earlier");
}

TEST(SingleDelete, NoLeavesEverythingAndYesDeletesTheFile) {
    Workspace w;
    w.file("a.txt", "A");
    w.file("b.txt", "B");
    FormFixture f(w.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    clickFile(f.form(), QStringLiteral("a.txt"));
    // Delete goes by From alone. A To that differs must neither stop it nor be taken for the file
    // to delete.
    f->OneRenameTo->setText(QStringLiteral("ignored"));
    f->status->setText(QStringLiteral("Status: earlier"));
    f->ProgressBar->setValue(30);

    // After a no, the click may have done nothing but ask: the status, both boxes and the bar have
    // to keep the values set just above.
    f.confirmation.answer = false;
    f->Command6->click();
    ASSERT_EQ(f.confirmation.questions.size(), 1u);
    EXPECT_EQ(f.confirmation.questions[0], "Are you sure to delete this file?");
    EXPECT_EQ(f.confirmation.titles[0], "Confirmation");
    EXPECT_TRUE(w.exists("a.txt"));
    EXPECT_EQ(f->status->text(), "Status: earlier");
    EXPECT_EQ(f->OneRenameFrom->text(), "a.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "ignored");
    EXPECT_EQ(f->ProgressBar->Value(), 30.0f);

    // The same click is repeated without filling anything in again, which works only because the
    // refusal left From in place.
    f.confirmation.answer = true;
    f->Command6->click();
    EXPECT_FALSE(w.exists("a.txt"));
    EXPECT_EQ(w.content("b.txt"), "B");
    EXPECT_EQ(f->status->text(), "Status: Delete completed");
    EXPECT_EQ(f->OneRenameFrom->text(), "");
    EXPECT_EQ(f->OneRenameTo->text(), "");
    EXPECT_EQ(f->File1->ListCount(), 1);
    EXPECT_EQ(f->Label23->text(), "1");
    EXPECT_EQ(f->ProgressBar->Value(), 100.0f);
}

TEST(SingleDelete, ChecksComeBeforeTheQuestion) {
    struct Case {
        const char* from;
        const char* status;
    };
    for (const Case& c : {Case{"", "Status: no source file specified"},
                          Case{"missing.txt", "Status: missing.txt does not exist"},
                          Case{".hidden", "Status: .hidden does not exist"}}) {
        Workspace w;
        w.file("a.txt");
        w.file(".hidden");
        FormFixture f(w.path());
        f.start();
        name(f.form(), c.from, "");
        const auto before = w.snapshot();
        f->Command6->click();
        EXPECT_EQ(f->status->text(), c.status) << c.from;
        // The fixture's confirmation would say yes by itself, so the empty list is the proof that
        // the question was never reached.
        EXPECT_TRUE(f.confirmation.questions.empty()) << c.from;
        EXPECT_EQ(w.snapshot(), before) << c.from;
    }
}

TEST(SingleDelete, FailureAfterTheQuestionIsReportedAndChangesNothingElse) {
    struct Case {
        const char* name;
        // Runs after the user's yes and just before the file is moved to the Trash; it receives
        // the work folder's path as bytes.
        std::function<void(const QByteArray& work)> meddle;
        const char* tip;
    };
    for (const Case& c : {
             Case{"file removed meanwhile",
                  [](const QByteArray& work) { ::unlink((work + "/a.txt").constData()); },
                  "a.txt could not be moved to the Trash: it is no longer there"},
             Case{"replaced by a folder",
                  [](const QByteArray& work) {
                      ::unlink((work + "/a.txt").constData());
                      ::mkdir((work + "/a.txt").constData(), 0755);
                  },
                  "a.txt could not be moved to the Trash: a folder has taken its place"},
         }) {
        Workspace w;
        w.file("a.txt");
        w.file("b.txt", "B");
        const QByteArray work = w.parent.pathBytes() + "/work";
        FormFixture f(w.path());
        // Another program acts on the folder just before the delete.
        test::FaultyFileSystem fs(f.realFileSystem);
        // The wrapper is put in before the start and passes calls on to the real file system, so
        // the list and the checks see the actual folder.
        f.fileSystem = &fs;
        f.start();
        f->onefile_ext_text->setText(QStringLiteral("txt"));
        clickFile(f.form(), QStringLiteral("a.txt"));
        f->ProgressBar->setValue(0);
        f->status->setText(QStringLiteral("Status: earlier"));
        // The hook is called ahead of other file system calls too. Acting only on MoveToTrash lets
        // the checks and the question find the file in place, so the failure falls after the yes
        // and not before it.
        fs.before = [&](test::FaultyFileSystem::Call call, int, const QByteArray&) {
            if (call == test::FaultyFileSystem::MoveToTrash)
                c.meddle(work);
        };
        f->Command6->click();
        EXPECT_EQ(f.confirmation.questions.size(), 1u) << c.name;
        EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt") << c.name;
        EXPECT_EQ(f->status->toolTip(), c.tip) << c.name;
        EXPECT_EQ(f->OneRenameFrom->text(), "a.txt") << c.name;
        EXPECT_EQ(f->ProgressBar->Value(), 0.0f) << c.name;
        // The count stays at 2 although a.txt is no longer a file on the disk: after a failure the
        // list is not read again.
        EXPECT_EQ(f->Label23->text(), "2") << c.name;
        EXPECT_EQ(w.content("b.txt"), "B") << c.name;
        ::rmdir((work + "/a.txt").constData());
    }
}

TEST(SingleFilter, SearchExtensionNarrowsTheListAndRecountsAtOnce) {
    Workspace w;
    for (const char* n : {"a.txt", "b.TXT", "c.doc", "README", "Makefile", "x.tar.gz"})
        w.file(n);
    FormFixture f(w.path());
    f.start();
    struct Case {
        const char* ext;
        int count;
    };
    // README and Makefile have no extension, and an empty text lists exactly those two, while "*"
    // lists all six. "txt" and "TXT" both find a.txt and b.TXT, and "gz" finds x.tar.gz by the
    // part after its last dot.
    for (const Case& c : {Case{"", 2}, Case{"txt", 2}, Case{"TXT", 2}, Case{"*", 6}, Case{"gz", 1},
                          Case{"pdf", 0}}) {
        f->onefile_ext_text->setText(QString::fromUtf8(c.ext));
        EXPECT_EQ(f->File1->ListCount(), c.count) << c.ext;
        EXPECT_EQ(f->Label23->text(), QString::number(c.count)) << c.ext;
    }
}

} // namespace
