// The "&Massive" page of the real window over real files: extension mode, keyword mode, the
// guards, the confirmation and the batches as a person meets them.

#include "names/FileName.h"
#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"
#include "window/RepaintTicker.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

// The window started in `folder`, on the "&Massive" page in extension mode.
void showExtensionMode(FormFixture& f) {
    // This starts the window itself, so anything the window takes from the fixture, such as a file
    // system or a repaint clock of the test's own, is set on the fixture before this helper is
    // called. A failed ASSERT below returns from the helper alone; the calling test goes on.
    f.start();
    f->TabStrip1->setCurrentIndex(0);
    f->Label41_Click();
    // Frame7 is what tells the modes apart: hidden in extension mode, shown in keyword mode.
    // Frame1 stays visible in both, so it could not serve as the test for the mode.
    ASSERT_FALSE(f->Frame7->isVisible());
    ASSERT_TRUE(f->Frame1->isVisible());
}

// The window started in `folder`, on the "&Massive" page in keyword mode.
void showKeywordMode(FormFixture& f) {
    // Going through extension mode first gives Label40 a real switch to make, and brings the
    // checks of the other helper along.
    showExtensionMode(f);
    f->Label40_Click();
    ASSERT_TRUE(f->Frame7->isVisible());
}

// The page's filter, count and readiness follow the mode's From box: as it is typed into, and
// as it is found when the page is shown again.
TEST(MassivePage, FilterCountAndReadinessFollowTheTextTypedOrFoundOnArrival) {
    TempFolder folder;
    for (const char* n : {"a.txt", "b.TXT", "c.doc", "README", "Makefile", "x.tx",
                          "Temp-plan-TEMP.doc", "temp.txt", "notes.txt", "a*b.txt", "key.bin"})
        folder.file(n);
    // A folder whose name fits "*.txt". The "txt" case expects 5, the files a.txt, b.TXT,
    // temp.txt, notes.txt and a*b.txt; a folder taken for a file would make it 6.
    folder.folder("folder.txt");
    // One text in the From box of one mode, with what the page must then show. The count is kept
    // as text because it is compared with the label as well as with the list's own number of rows.
    struct Case {
        bool extensionMode;
        const char* text;
        const char* filter;
        const char* count;
        const char* status;
    };
    // "Ready" takes two things: at least one listed file, and a text that does not stand for every
    // file. So an empty extension is ready, listing the two names without a dot, while an empty
    // keyword lists all eleven and is not. "**" lists nine, the eleven less README and Makefile,
    // and is refused all the same.
    const Case cases[] = {
        {true, "*", "*.*", "11", "Status: Not ready"},
        {true, "", "*.", "2", "Status: Ready"},
        {true, "txt", "*.txt", "5", "Status: Ready"},
        {true, "?xt", "*.?xt", "5", "Status: Ready"},
        {true, "pdf", "*.pdf", "0", "Status: Not ready"},
        // Every file, or every file with an extension, however it is spelt: nothing to run a
        // batch on.
        {true, "**", "*.**", "9", "Status: Not ready"},
        {true, "?*", "*.?*", "9", "Status: Not ready"},
        {true, "txt;*", "*.txt;*", "11", "Status: Not ready"},
        {true, "*;", "*.*;", "11", "Status: Not ready"},
        {false, "TEMP", "*TEMP*", "2", "Status: Ready"},
        {false, "", "**", "11", "Status: Not ready"},
        {false, "*", "***", "11", "Status: Not ready"},
        {false, "zzz", "*zzz*", "0", "Status: Not ready"},
        {false, ".TXT", "*.TXT*", "5", "Status: Ready"},
        {false, "key", "*key*", "1", "Status: Ready"},
        {false, " ", "* *", "0", "Status: Not ready"},
    };
    // One window serves the whole table, so each case also starts from what the case before it
    // left in the boxes, the list and the status.
    FormFixture f(folder.path());
    f.start();
    test::chooseTab(f.form(), test::MassiveTab);
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.extensionMode ? "extension" : "keyword") + " mode, \"" + c.text + '"';
        // Frame7 holds keyword mode's boxes.
        if (c.extensionMode == f->Frame7->isVisible())
            c.extensionMode ? f->Label41_Click() : f->Label40_Click();
        // Each mode has a From box of its own, and only the box of the mode in view may decide the
        // filter.
        TextBox* from = c.extensionMode ? f->Text1 : f->Text5;
        // The same seven checks run after typing and after coming back to the page. Label5 differs
        // by mode: for the extension "txt" it shows the filter "*.txt", but for the keyword "TEMP"
        // it shows the bare keyword while the list filters by "*TEMP*".
        const auto expectShown = [&](const char* when) {
            EXPECT_EQ(f->Label9->text(), c.extensionMode ? "Files" : "Keyword") << what << when;
            EXPECT_EQ(f->Label5->text(), c.extensionMode ? c.filter : c.text) << what << when;
            EXPECT_EQ(f->File1->Pattern(), c.filter) << what << when;
            EXPECT_EQ(f->Label3->text(), c.count) << what << when;
            EXPECT_EQ(QString::number(f->File1->ListCount()), c.count) << what << when;
            EXPECT_EQ(f->status->text(), c.status) << what << when;
            EXPECT_EQ(f->ProgressBar->Value(), 0) << what << when;
        };

        // Wrong values are planted first, so that a right value afterwards proves the page wrote
        // it and did not merely keep it from the previous case.
        f->ProgressBar->setValue(40);
        f->Label3->setText(QStringLiteral("stale"));
        // The box may already hold the text of this case, and setting an equal text need not count
        // as a change. Emptied first, the box changes with every text that is not empty.
        from->clear();
        from->setText(QString::fromUtf8(c.text));
        expectShown(", typed");

        // Nothing is typed in this second half. The values are spoilt while another page is in
        // front, so only the arrival on the page can put them right, from the text it finds in the
        // box.
        test::chooseTab(f.form(), test::SingleTab);
        f->ProgressBar->setValue(100);
        f->Label3->setText(QStringLiteral("stale"));
        f->Label23->setText(QStringLiteral("stale"));
        test::chooseTab(f.form(), test::MassiveTab);
        expectShown(", on arrival");
        EXPECT_EQ(f->Label23->text(), c.count) << what;
        EXPECT_EQ(f->CurrentSelection.text(), "1") << what;
    }
    // The table ends in keyword mode, hence the switch back. An empty extension means names
    // without a dot, not names with any ending, so exactly these two are left.
    f->Label41_Click();
    f->Text1->setText(QString());
    EXPECT_EQ(test::listOf(*f->File1), (std::vector<QString>{"Makefile", "README"}));
}

// Real key presses, one at a time: the page must follow every state the box passes through,
// including those that match nothing on the way to a longer extension.
TEST(ExtensionMode, EveryKeystrokeFiltersCountsAndDecides) {
    TempFolder folder;
    for (const char* n : {"a.t", "b.txt", "c.txt", "d.text"})
        folder.file(n);
    FormFixture f(folder.path());
    showExtensionMode(f);
    // The box is emptied so that the keys alone build its text, and it needs the focus that a
    // typing person would have given it.
    f->Text1->setText(QString());
    f->Text1->setFocus();
    // The expected state after one key. The keys "\b" stand for Backspace and are sent as that
    // key, not typed as a character.
    struct Step {
        const char* keys;
        const char* filter;
        const char* count;
        const char* status;
    };
    // The steps build on each other, so their order matters: the box holds t, tx, txt, tx, t,
    // nothing and then *. Only a.t ends in ".t", b.txt and c.txt end in ".txt", and no name ends
    // in ".tx" or lacks a dot, which gives the counts 1, 0, 2, 0, 1, 0 and 4.
    for (const Step& s :
         {Step{"t", "*.t", "1", "Status: Ready"}, Step{"x", "*.tx", "0", "Status: Not ready"},
          Step{"t", "*.txt", "2", "Status: Ready"}, Step{"\b", "*.tx", "0", "Status: Not ready"},
          Step{"\b", "*.t", "1", "Status: Ready"}, Step{"\b", "*.", "0", "Status: Not ready"},
          Step{"*", "*.*", "4", "Status: Not ready"}}) {
        if (s.keys[0] == '\b')
            QTest::keyClick(f->Text1, Qt::Key_Backspace);
        else
            QTest::keyClicks(f->Text1, QString::fromUtf8(s.keys));
        EXPECT_EQ(f->Label5->text(), s.filter);
        EXPECT_EQ(f->Label3->text(), s.count) << s.filter;
        EXPECT_EQ(f->status->text(), s.status) << s.filter;
    }
}

// The button a guard case presses. It also settles the mode: KeywordRename works in keyword mode
// with its own boxes, the other two in extension mode.
enum class Button { Rename, Delete, KeywordRename };

// A press that must be refused: the files in the folder, the text in the From box of the button's
// mode, and the status text that gives the reason.
struct GuardCase {
    // Becomes part of the test's name through the generator at the end of the suite. GoogleTest
    // wants such names unique within the suite and made of letters, digits and underscores only.
    const char* what;
    std::vector<const char*> files;
    const char* from;
    Button button;
    const char* status;
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// GuardCase. Without it a failing case would be shown as raw bytes and not by its name.
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.what;
}

class Guards : public testing::TestWithParam<GuardCase> {};

// A refusal has to come before the confirmation and before the first change on disk: no question
// is recorded, and the folder is compared whole, names and contents.
TEST_P(Guards, RefuseWithTheirTextAndTouchNothing) {
    const GuardCase& c = GetParam();
    TempFolder folder;
    // Each file contains its own name, so the comparison of snapshots would also notice two files
    // that had changed places.
    for (const char* n : c.files)
        folder.file(n, n);
    const Snapshot before = folder.snapshot();
    FormFixture f(folder.path());
    if (c.button == Button::KeywordRename) {
        showKeywordMode(f);
        f->Text5->setText(QString::fromUtf8(c.from));
        // A usable new text is filled in for both rename buttons, so that the count or the From
        // text is the only ground left for refusing.
        f->Text6->setText(QStringLiteral("x"));
    } else {
        showExtensionMode(f);
        f->Text1->setText(QString::fromUtf8(c.from));
        f->Text2->setText(QStringLiteral("bak"));
    }
    // The bar starts away from zero, so the 0 expected below shows that the refused press itself
    // reset it.
    f->ProgressBar->setValue(60);
    QPushButton* button = c.button == Button::Rename   ? f->Command1
                          : c.button == Button::Delete ? f->Command7
                                                       : f->Command8;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(f->status->text(), c.status);
    EXPECT_EQ(f->ProgressBar->Value(), 0);
    // This matters most for Delete, which does ask when it is not refused: a guard that ran after
    // the question would be caught here.
    EXPECT_TRUE(f.confirmation.questions.empty());
    EXPECT_EQ(folder.snapshot(), before);
}

// Two guards are told apart by their order. With an empty folder and "*" both apply and the count
// wins; with a.txt there and "*" only the second applies. "txt;doc" does list a.txt, yet a list of
// endings is refused as well, while "doc" alone fails on the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, Guards,
    testing::Values(
        // The count is tested before the star: an empty folder never hears about "*.*".
        GuardCase{
            "RenameCountBeforeStar", {}, "*", Button::Rename, "Status: cannot find any files"},
        GuardCase{
            "DeleteCountBeforeStar", {}, "*", Button::Delete, "Status: cannot find any files"},
        GuardCase{"RenameStar", {"a.txt"}, "*", Button::Rename, "Status: not support *.* rename"},
        GuardCase{"DeleteStar", {"a.txt"}, "*", Button::Delete, "Status: not support *.* delete"},
        // Other spellings of "every file" are refused the same way.
        GuardCase{"DeleteListWithStar",
                  {"a.txt", "b.doc"},
                  "txt;*",
                  Button::Delete,
                  "Status: not support *.* delete"},
        GuardCase{"DeleteStarThenSemicolon",
                  {"a.txt"},
                  "*;",
                  Button::Delete,
                  "Status: not support *.* delete"},
        GuardCase{
            "DeleteDoubleStar", {"a.txt"}, "**", Button::Delete, "Status: not support *.* delete"},
        GuardCase{"DeleteAnyExtension",
                  {"a.txt"},
                  "?*",
                  Button::Delete,
                  "Status: not support *.* delete"},
        GuardCase{
            "RenameDoubleStar", {"a.txt"}, "**", Button::Rename, "Status: not support *.* rename"},
        GuardCase{"RenameListOfTwo",
                  {"a.txt"},
                  "txt;doc",
                  Button::Rename,
                  "Status: not support *.* rename"},
        GuardCase{
            "RenameNoSuchFile", {"a.txt"}, "doc", Button::Rename, "Status: cannot find any files"},
        GuardCase{
            "DeleteNoSuchFile", {"a.txt"}, "doc", Button::Delete, "Status: cannot find any files"},
        GuardCase{"KeywordCountBeforeStar",
                  {},
                  "*",
                  Button::KeywordRename,
                  "Status: cannot find any files"},
        GuardCase{
            "KeywordStar", {"a.txt"}, "*", Button::KeywordRename, "Status: not support *.* rename"},
        GuardCase{
            "KeywordEmpty", {"a.txt"}, "", Button::KeywordRename, "Status: not support *.* rename"},
        GuardCase{"KeywordNowhere",
                  {"a.txt"},
                  "zzz",
                  Button::KeywordRename,
                  "Status: cannot find any files"}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.what); });

// Matching ignores letter case, but the new ending is written exactly as typed: B.TXT becomes
// B.bak.
TEST(ExtensionMode, RenameGivesEveryListedFileTheNewExtension) {
    TempFolder folder;
    folder.file("a.txt", "a");
    folder.file("B.TXT", "b");
    // The old extension also stands at the beginning of this name. Only the ending may change, so
    // the result is txt_list.bak and not bak_list.bak.
    folder.file("txt_list.txt", "list");
    folder.file("c.doc", "c");
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("bak"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->ProgressBar->Value(), 100);
    // The list is read again after the batch with the filter still "*.txt". All three matches now
    // end in ".bak", so nothing is left to show.
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(f->File1->ListCount(), 0);
    EXPECT_EQ(folder.snapshot(),
              (Snapshot{{"B.bak", "b"}, {"a.bak", "a"}, {"c.doc", "c"}, {"txt_list.bak", "list"}}));
    EXPECT_TRUE(f.confirmation.questions.empty());
}

// '?' takes exactly one character, so "JP?" fits JPG and JPE in any letter case but neither jpeg,
// which has one too many, nor jp, which has one too few. Whatever the wildcard matched, the new
// ending is the plain "jpg".
TEST(ExtensionMode, WildcardFromRenamesTheEndingsItMatches) {
    TempFolder folder;
    folder.file("a.JPG", "a");
    folder.file("b.JPE", "b");
    folder.file("c.jpeg", "c");
    folder.file("d.jp", "d");
    folder.file("e.txt", "e");
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("JP?"));
    EXPECT_EQ(f->Label3->text(), "2");
    EXPECT_EQ(f->status->text(), "Status: Ready");
    f->Text2->setText(QStringLiteral("jpg"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->ProgressBar->Value(), 100);
    // The new names still match "*.JP?": the refreshed list holds them.
    EXPECT_EQ(f->Label3->text(), "2");
    EXPECT_EQ(test::listOf(*f->File1), (std::vector<QString>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(
        folder.snapshot(),
        (Snapshot{{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpeg", "c"}, {"d.jp", "d"}, {"e.txt", "e"}}));
}

// The wildcards of the From extension take characters within one extension: the list shows,
// and Rename and Delete change, only the files whose last extension (or last two, for a From
// with a dot) it matches.
TEST(ExtensionMode, WildcardFromStaysWithinOneExtension) {
    // What the list must show for a wildcard text, and the whole folder after the button: Command1
    // when `rename` is set, Command7 otherwise.
    struct Case {
        const char* from;
        bool rename;
        std::vector<QString> listed;
        Snapshot after;
    };
    // Several names hold a tempting part in the wrong place: notes.jpg.txt has "jpg" before its
    // last extension, and report.j2.final.docx has "j2" two dots further in. A '*' that ran across
    // dots would take both for "j*".
    const Snapshot files = {{"notes.jpg.txt", "1"}, {"report.j2.final.docx", "2"},
                            {"photo.jpg", "3"},     {"b.JPEG", "4"},
                            {"c.txt.jpg", "5"},     {"archive.tar.gz", "6"}};
    // The number of dots in the text decides how much of the name is compared. "j*" has none and
    // looks at the last extension alone. "t?r.*" has one and looks at the last two, so
    // archive.tar.gz is matched on ".tar.gz" and becomes archive.png, losing both.
    const Case cases[] = {
        {"j*",
         true,
         {"b.JPEG", "c.txt.jpg", "photo.jpg"},
         {{"notes.jpg.txt", "1"},
          {"report.j2.final.docx", "2"},
          {"photo.png", "3"},
          {"b.png", "4"},
          {"c.txt.png", "5"},
          {"archive.tar.gz", "6"}}},
        {"j*",
         false,
         {"b.JPEG", "c.txt.jpg", "photo.jpg"},
         {{"notes.jpg.txt", "1"}, {"report.j2.final.docx", "2"}, {"archive.tar.gz", "6"}}},
        {"t?r.*",
         true,
         {"archive.tar.gz"},
         {{"notes.jpg.txt", "1"},
          {"report.j2.final.docx", "2"},
          {"photo.jpg", "3"},
          {"b.JPEG", "4"},
          {"c.txt.jpg", "5"},
          {"archive.png", "6"}}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.rename ? "rename " : "delete ") + c.from;
        TempFolder folder;
        for (const auto& [name, content] : files)
            folder.file(name, content);
        // The delete case sets no answer for the confirmation and still expects "Completed", so it
        // relies on the fixture answering yes by default.
        FormFixture f(folder.path());
        showExtensionMode(f);
        f->Text1->setText(QString::fromUtf8(c.from));
        // Filled in for the delete case too, where it must have no effect: the files expected
        // there are gone, not renamed to ".png".
        f->Text2->setText(QStringLiteral("png"));
        EXPECT_EQ(test::listOf(*f->File1), c.listed) << what;
        EXPECT_EQ(f->Label3->text(), QString::number(c.listed.size())) << what;
        EXPECT_EQ(f->status->text(), "Status: Ready") << what;
        (c.rename ? f->Command1 : f->Command7)->click();
        EXPECT_EQ(f->status->text(), "Status: Completed") << what;
        EXPECT_EQ(folder.snapshot(), c.after) << what;
    }
}

// Names copied from a Mac are decomposed ("e" + U+0301); the keyboard types U+00E9.
TEST(ExtensionMode, ComposedFromRenamesDecomposedNames) {
    // The two accented endings differ in their bytes and in letter case, yet both equal the typed
    // one. "the" without the accent is another text and stays. In the first part of "Crème" the
    // decomposed bytes must come through unchanged, as only the ending is replaced.
    TempFolder folder;
    folder.file("Menu.THE\xcc\x81", "1");
    folder.file("Cre\xcc\x80me.th\xc3\xa9", "2");
    folder.file("plain.the", "3");
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QString::fromUtf8("th\xc3\xa9"));
    EXPECT_EQ(f->Label3->text(), "2");
    f->Text2->setText(QStringLiteral("tea"));
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(folder.snapshot(),
              (Snapshot{{"Cre\xcc\x80me.tea", "2"}, {"Menu.tea", "1"}, {"plain.the", "3"}}));
}

// With no old extension there is nothing to take away, so the new one is appended: README becomes
// README.md. A name that has a dot is not listed and keeps its ending.
TEST(ExtensionMode, EmptyFromGivesFilesWithoutExtensionOne) {
    TempFolder folder;
    folder.file("README", "r");
    folder.file("notes.txt", "n");
    FormFixture f(folder.path());
    showExtensionMode(f);
    // The detour over "x" makes the empty text a change whatever the box held at the start, so
    // that the page filters again.
    f->Text1->setText(QStringLiteral("x"));
    f->Text1->setText(QString());
    f->Text2->setText(QStringLiteral("md"));
    EXPECT_EQ(f->status->text(), "Status: Ready");
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(folder.snapshot(), (Snapshot{{"README.md", "r"}, {"notes.txt", "n"}}));
}

// The question names the filter, not the files. Since the filter ignores letter case, the yes to
// "*.tmp" also covers b.TMP.
TEST(ExtensionMode, DeleteAnsweredYesDeletesEveryListedFile) {
    TempFolder folder;
    folder.file("a.tmp");
    folder.file("b.TMP");
    folder.file("keep.txt", "keep");
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("tmp"));
    // The answer is given in advance because the question is put and answered within the click
    // below.
    f.confirmation.answer = true;
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    EXPECT_EQ(f.confirmation.questions,
              std::vector<QString>{"Are you sure to delete all *.tmp in this directory?"});
    EXPECT_EQ(f.confirmation.titles, std::vector<QString>{"Confirmation"});
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->ProgressBar->Value(), 100);
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(folder.snapshot(), (Snapshot{{"keep.txt", "keep"}}));
}

// Two refusals in one window. The answer no must not pass for an error: the page stays ready, the
// bar stays at 0, and a second press with another text simply asks again.
TEST(ExtensionMode, DeleteAnsweredNoLeavesEverything) {
    TempFolder folder;
    folder.file("a.tmp", "a");
    folder.file("README", "r");
    const Snapshot before = folder.snapshot();
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("tmp"));
    f.confirmation.answer = false;
    f->Command7->click();
    // An empty extension is a legitimate filter for Delete too. README is the one file listed now,
    // which explains the count of 1 and the "*." in the second question.
    f->Text1->setText(QString());
    f->Command7->click();
    EXPECT_EQ(f.confirmation.questions,
              (std::vector<QString>{"Are you sure to delete all *.tmp in this directory?",
                                    "Are you sure to delete all *. in this directory?"}));
    EXPECT_EQ(f.confirmation.titles, (std::vector<QString>{"Confirmation", "Confirmation"}));
    EXPECT_EQ(f->status->text(), "Status: Ready");
    EXPECT_EQ(f->ProgressBar->Value(), 0);
    EXPECT_EQ(f->Label3->text(), "1");
    EXPECT_EQ(folder.snapshot(), before);
}

// The plan is advisory: another program takes a new name after it was made, and the rename
// that meets it stops the batch there, replacing nothing.
TEST(ExtensionMode, NameTakenAfterThePlanStopsTheBatchThereAndIsNeverReplaced) {
    TempFolder folder;
    test::addNumberedFiles(folder, 4);
    FormFixture f(folder.path());
    // The wrapper passes calls on to the real file system and gives the test a moment just before
    // each of them.
    test::FaultyFileSystem faulty(f.realFileSystem);
    // The first rename is the earliest point at which the plan surely exists. A file created here
    // is one the plan could not know of, so f3.bak still counted as free when the batch began.
    faulty.before = [&](test::FaultyFileSystem::Call call, int number, const QByteArray&) {
        if (call == test::FaultyFileSystem::Rename && number == 1)
            folder.file("f3.bak", "theirs");
    };
    f.fileSystem = &faulty;
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    EXPECT_EQ(f.confirmation.questions, std::vector<QString>{});
    EXPECT_EQ(f->status->text(), "Status: ERROR - f3.txt");
    // f1 and f2 are done, yet the bar stands at one quarter and not at one half: it trails the
    // finished files by one.
    EXPECT_EQ(f->ProgressBar->Value(), 25);
    EXPECT_EQ(f->Label3->text(), "2");
    EXPECT_EQ(test::listOf(*f->File1), (std::vector<QString>{"f3.txt", "f4.txt"}));
    // The files before the clash keep their new names, f3.txt stays beside the stranger's f3.bak
    // with both contents intact, and f4.txt is not tried any more.
    EXPECT_EQ(folder.snapshot(), (Snapshot{{"f1.bak", "one"},
                                           {"f2.bak", "two"},
                                           {"f3.bak", "theirs"},
                                           {"f3.txt", "three"},
                                           {"f4.txt", "four"}}));
}

TEST(ExtensionMode, FileRemovedBehindTheListsBackStopsTheBatchThere) {
    // The buttons are kept as pointers to members because each round builds its own window; the
    // pointer is applied to that window's form further down.
    for (QPushButton* Form1::*button : {&Form1::Command1, &Form1::Command7}) {
        TempFolder folder;
        folder.file("a.txt", "a");
        folder.file("b.txt", "b");
        folder.file("c.txt", "c");
        FormFixture f(folder.path());
        // Gone once the batch has begun: after the rename's plan was made.
        test::FaultyFileSystem faulty(f.realFileSystem);
        // Both kinds of call are watched, as one round renames and the other moves to the trash.
        // In either, b.txt vanishes while a.txt is being handled, so the batch meets the gap at
        // its second file.
        faulty.before = [&](test::FaultyFileSystem::Call call, int number, const QByteArray&) {
            if ((call == test::FaultyFileSystem::Rename ||
                 call == test::FaultyFileSystem::MoveToTrash) &&
                number == 1) {
                // The plain system call goes past the watched file system, as another program
                // would, and does not run this hook a second time.
                ASSERT_EQ(unlink((folder.pathBytes() + "/b.txt").constData()), 0);
            }
        };
        f.fileSystem = &faulty;
        showExtensionMode(f);
        f->Text1->setText(QStringLiteral("txt"));
        f->Text2->setText(QStringLiteral("bak"));
        (f.form().*button)->click();
        EXPECT_EQ(f->status->text(), "Status: ERROR - b.txt");
        // Only c.txt is left: a.txt was handled, and b.txt is gone from the list that is read
        // again after the failure.
        EXPECT_EQ(f->Label3->text(), "1");
        // Both batches keep what they did to a.txt and leave c.txt alone. The difference is only
        // whether a.txt lives on as a.bak.
        const Snapshot expected = button == &Form1::Command1
                                      ? Snapshot{{"a.bak", "a"}, {"c.txt", "c"}}
                                      : Snapshot{{"c.txt", "c"}};
        EXPECT_EQ(folder.snapshot(), expected);
    }
}

TEST(ExtensionMode, FourtyThousandFilesAreAllRenamed) {
    TempFolder folder;
    constexpr int Count = 40000;
    for (int i = 1; i <= Count; ++i)
        folder.file("n" + QByteArray::number(i) + ".txt");
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("txt"));
    EXPECT_EQ(f->Label3->text(), "40000");
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->ProgressBar->Value(), 100);
    EXPECT_EQ(f->Label3->text(), "0");
    const std::vector<QByteArray> names = folder.names();
    // The number is checked first and ends the test if wrong, because the check after it is also
    // true of an empty list and would not notice lost files.
    ASSERT_EQ(names.size(), size_t(Count));
    EXPECT_TRUE(std::all_of(names.begin(), names.end(),
                            [](const QByteArray& n) { return n.endsWith(".bak"); }));
    f->Text1->setText(QStringLiteral("bak"));
    EXPECT_EQ(f->Label3->text(), "40000");
    // The list orders digits by their value. Compared character by character, n9999.bak would be
    // the last row and not n40000.bak.
    EXPECT_EQ(f->File1->List(Count - 1), "n40000.bak");
}

// However long the files take, the window shows nothing new between two ticks of the repaint
// clock; at a tick it shows the batch's latest status and progress.
TEST(ExtensionMode, LongBatchShowsItsProgressAtEachRepaintTick) {
    TempFolder folder;
    for (int i = 1; i <= 8; ++i)
        folder.file(test::numberedFile(i));
    // What the widgets show at the start of each rename, one entry per file: the state a person
    // would have in view at that moment.
    std::vector<QString> seen;
    std::vector<float> values;
    FormFixture f(folder.path());
    // A clock worked by hand replaces the running one, so the outcome does not depend on how fast
    // the machine renames files.
    RepaintTicker ticker;
    f.repaintTicker = &ticker;
    test::FaultyFileSystem watched(f.realFileSystem);
    watched.before = [&](test::FaultyFileSystem::Call call, int number, const QByteArray&) {
        // Calls of other kinds would add entries of their own and shift the eight that are
        // compared below.
        if (call != test::FaultyFileSystem::Rename)
            return;
        // The widgets are read before the clock may tick, so the entries for files 3 and 6 still
        // hold the old text. What a tick brings first appears in the entries for files 4 and 7.
        seen.push_back(f->status->text());
        values.push_back(f->ProgressBar->Value());
        // The clock ticks while the third and the sixth file are renamed.
        if (number == 3 || number == 6)
            ticker.tick();
    };
    f.fileSystem = &watched;
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->ProgressBar->Value(), 100);
    // Each tick shows the text after that file and the progress after the one before it.
    EXPECT_EQ(seen, (std::vector<QString>{"Status: Ready", "Status: Ready", "Status: Ready",
                                          "Status: Renamed to f3.bak", "Status: Renamed to f3.bak",
                                          "Status: Renamed to f3.bak", "Status: Renamed to f6.bak",
                                          "Status: Renamed to f6.bak"}));
    // 12.5 is one eighth and 50 is four eighths: after a tick during file k of these eight, the
    // bar stands at (k - 2) / 8, here for k = 3 and k = 6.
    EXPECT_EQ(values, (std::vector<float>{0, 0, 0, 12.5, 12.5, 12.5, 50, 50}));
}

// Covers several matches in one name, matches in any letter case, a keyword that reaches into the
// extension, and removal by an empty replacement.
TEST(KeywordMode, RenameReplacesTheKeywordInEveryListedName) {
    TempFolder folder;
    folder.file("Temp-plan-TEMP.doc", "1");
    folder.file("aaa.txt", "2");
    folder.file("photo.jpeg", "3");
    folder.file("report_old.txt", "4");
    struct Step {
        const char* keyword;
        const char* replacement;
    };
    FormFixture f(folder.path());
    showKeywordMode(f);
    // "aa" in aaa.txt is matched from the left, and the search goes on behind the match. The last
    // "a" finds no partner, so the result is ba.txt. Each keyword fits one file and is absent from
    // that file's new name, hence the count of 0 after every step.
    for (const Step& s :
         {Step{"temp", "final"}, Step{"aa", "b"}, Step{".jpeg", ".jpg"}, Step{"_old", ""}}) {
        f->Text5->setText(QString::fromUtf8(s.keyword));
        f->Text6->setText(QString::fromUtf8(s.replacement));
        QTest::mouseClick(f->Command8, Qt::LeftButton);
        EXPECT_EQ(f->status->text(), "Status: Completed") << s.keyword;
        EXPECT_EQ(f->ProgressBar->Value(), 100);
        EXPECT_EQ(f->Label3->text(), "0") << s.keyword;
    }
    EXPECT_EQ(folder.snapshot(), (Snapshot{{"ba.txt", "2"},
                                           {"final-plan-final.doc", "1"},
                                           {"photo.jpg", "3"},
                                           {"report.txt", "4"}}));
}

// A keyword typed composed finds the names stored decomposed and composed, in any letter case,
// and replaces only the matched letters: the rest of each stored name keeps its bytes.
TEST(KeywordMode, ComposedKeywordRenamesDecomposedNames) {
    TempFolder folder;
    // A hex escape in C++ swallows every hex digit that follows it, so a literal such as this one
    // must not go on with a digit or a letter from a to f right after the escape. The '-' ends it
    // here.
    folder.file("cafe\xcc\x81-menu.txt", "1");
    folder.file("CAF\xc3\x89-bar.txt", "2");
    folder.file("re\xcc\x81sume\xcc\x81-Cafe\xcc\x81.doc", "3");
    folder.file("cafe.txt", "4");
    FormFixture f(folder.path());
    showKeywordMode(f);
    f->Text5->setText(QString::fromUtf8("caf\xc3\xa9"));
    // cafe.txt is the one not counted: without the accent its last letter is a different
    // character, even though the decomposed names begin with the same four bytes.
    EXPECT_EQ(f->Label3->text(), "3");
    EXPECT_EQ(f->status->text(), "Status: Ready");
    f->Text6->setText(QStringLiteral("tea"));
    QTest::mouseClick(f->Command8, Qt::LeftButton);
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->Label3->text(), "0");
    // The third name shows that the match alone is rewritten: its "résumé" stays decomposed
    // although the keyword was typed composed.
    EXPECT_EQ(folder.snapshot(), (Snapshot{{"cafe.txt", "4"},
                                           {"re\xcc\x81sume\xcc\x81-tea.doc", "3"},
                                           {"tea-bar.txt", "2"},
                                           {"tea-menu.txt", "1"}}));
}

TEST(KeywordMode, NewNameMustStayInTheFolder) {
    TempFolder folder;
    folder.file("a.txt", "a");
    // The folder really exists, so "sub/a" would be a workable path for the system. The refusal
    // has to come from the rule for names, not from a failed move.
    folder.folder("sub");
    FormFixture f(folder.path());
    showKeywordMode(f);
    for (const char* replacement : {"sub/a", "..", ""}) {
        // The keyword is the entire name, which makes the replacement the entire new name: a path
        // into another folder, the parent folder, and an empty name.
        f->Text5->setText(QStringLiteral("a.txt"));
        f->Text6->setText(QString::fromUtf8(replacement));
        f->Command8->click();
        EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt") << replacement;
        EXPECT_EQ(folder.snapshot(), (Snapshot{{"a.txt", "a"}, {"sub", "<folder>"}}));
    }
}

// A keyword that looks like a pattern is plain text in the list as in the rename: the list and
// its count show exactly the names that hold it, and Rename changes exactly those. "*" alone
// lists every file and is refused, as the empty keyword is.
TEST(KeywordMode, KeywordWithWildcardCharactersIsPlainText) {
    // A keyword made of pattern characters, the names that must be listed for it, and the
    // readiness that goes with them.
    struct Case {
        const char* keyword;
        std::vector<QString> listed;
        const char* status;
    };
    // Read as a pattern, "x;*" would list every file; as text it stands in box;*.txt alone. "*" is
    // the exception: as text it would list only the three names that hold a star, but it lists all
    // five and is not ready.
    const Case cases[] = {
        {"**", {"a**b.txt"}, "Status: Ready"},
        {"?", {"why?.txt"}, "Status: Ready"},
        {"x;*", {"box;*.txt"}, "Status: Ready"},
        {"*;", {"a*;b.txt"}, "Status: Ready"},
        {"*", {"a**b.txt", "a*;b.txt", "box;*.txt", "plain.txt", "why?.txt"}, "Status: Not ready"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (const char* n : {"a**b.txt", "why?.txt", "box;*.txt", "a*;b.txt", "plain.txt"})
            folder.file(n, n);
        FormFixture f(folder.path());
        showKeywordMode(f);
        f->Text5->setText(QString::fromUtf8(c.keyword));
        f->Text6->setText(QStringLiteral("_"));
        EXPECT_EQ(test::listOf(*f->File1), c.listed) << c.keyword;
        EXPECT_EQ(f->Label3->text(), QString::number(c.listed.size())) << c.keyword;
        EXPECT_EQ(f->status->text(), c.status) << c.keyword;
        // The expected folder is worked out from the real one: each listed name is taken out and
        // put back under its new name. For the refused "*" it stays as it was.
        Snapshot expected = folder.snapshot();
        // Made a std::string on purpose: comparing two character pointers with == would compare
        // addresses, not texts.
        const bool refused = c.keyword == std::string("*");
        if (!refused) {
            for (const QString& n : c.listed) {
                const QByteArray name = n.toUtf8();
                expected.erase(name);
                // The copy matters, since replace() changes the array it is called on and the old
                // name is still needed as the content. For "**" the file a**b.txt is expected as
                // a_b.txt, still containing "a**b.txt".
                expected[QByteArray(name).replace(c.keyword, "_")] = name;
            }
        }
        f->Command8->click();
        EXPECT_EQ(f->status->text(),
                  refused ? "Status: not support *.* rename" : "Status: Completed")
            << c.keyword;
        EXPECT_EQ(folder.snapshot(), expected) << c.keyword;
    }
}

// A replacement that puts a control character (line break, tab, escape, DEL) or a
// bidirectional control into a name fails that file, which keeps its name.
TEST(KeywordMode, ControlCharacterInTheNewNameFailsThatFile) {
    for (const QString& replacement :
         {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\t"),
          QStringLiteral("\x1b"), QString(QChar(0x7F)), QString(QChar(0x202E)),
          QString(QChar(0x2067))}) {
        TempFolder folder;
        folder.file("a-x.txt", "a");
        folder.file("b-x.txt", "b");
        FormFixture f(folder.path());
        showKeywordMode(f);
        // Taking "-x" out of the middle puts the forbidden character inside the name, before
        // ".txt", so a check of the first or last character alone would not find it.
        f->Text5->setText(QStringLiteral("-x"));
        f->Text6->setText(replacement);
        f->Command8->click();
        // No file can get its new name: nothing to ask.
        EXPECT_EQ(f.confirmation.questions, std::vector<QString>{});
        EXPECT_EQ(f->status->text(), "Status: ERROR - a-x.txt");
        // The status line names only the first file; the reason is given in the tip. The text
        // describes the new name without repeating the character in it.
        EXPECT_EQ(f->status->toolTip(), "\"a-x.txt\" would get a name that is not allowed");
        EXPECT_EQ(folder.snapshot(), (Snapshot{{"a-x.txt", "a"}, {"b-x.txt", "b"}}));
    }
}

// The keyword in the Details frame, and a batch's error on the status line, keep the end of a
// long text in view: the middle gives way.
TEST(KeywordMode, LongKeywordAndLongNameKeepTheirEndsInView) {
    TempFolder folder;
    folder.file(test::LongName, "a");
    // This is the name that the long one would get once the keyword below is cut out, and its
    // presence is what makes the rename fail.
    folder.file("Holiday in Lisbon.jpg", "b");
    FormFixture f(folder.path());
    showKeywordMode(f);
    f->Text5->setText(QStringLiteral("exported from the phone gallery"));
    EXPECT_TRUE(test::showsBothEnds(*f->Label5, QStringLiteral("e"), QStringLiteral("y")));

    // The whole name but its beginning and ending is the keyword: the new name is taken.
    f->Text5->setText(
        QStringLiteral(" with the whole family, exported from the phone gallery, final"));
    f->Text6->setText(QString());
    f->Command8->click();
    // The label's text remains complete; only its display is shortened. The test stops here if the
    // text is wrong, as a check of how it is displayed would then say nothing.
    ASSERT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(test::LongName));
    EXPECT_TRUE(test::showsBothEnds(*f->status, QStringLiteral("Status: ERROR - H"),
                                    QStringLiteral("final.jpg")));
}

// Rename pressed with files whose new names are taken asks first; No (the default) changes
// nothing and names the first of them, Yes renames the others in the plan's order and leaves
// those files as they are. With no file that can get its new name, nothing is asked.
struct ClashCase {
    // Also the test's name, under the same limits as the names of the guard cases.
    const char* what;
    // Chooses the mode, and with it the pair of boxes and the rename button.
    bool keyword;
    const char* from;
    const char* to;
    // The content "<folder>" stands for a folder of that name, as it does in a snapshot, so this
    // table can be compared with the disk directly.
    Snapshot files;
    // The question; empty: none is asked.
    const char* question;
    // The file the status line names when nothing was renamed, either after No or because no file
    // could be renamed at all.
    const char* firstBlocked;
    // After Yes.
    Snapshot renamed;
};

void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.what;
}

// In the first case seven of the eight names hold " (copy)" and one new name is taken, which
// leaves six. In the second, a.JPE and a.JPG both want a.jpg: neither gets it, so two of four are
// blocked. In the last, each new name is there already, no file remains to rename, and the
// question is left out.
const ClashCase clashCases[] = {
    {"CopiesBesideTheirOriginals",
     true,
     " (copy)",
     "",
     {{"Invoice 1043 (copy).pdf", "copy of 1043"},
      {"Invoice 1043.pdf", "1043"},
      {"Invoice 1044 (copy).pdf", "1044"},
      {"Invoice 1045 (copy).pdf", "1045"},
      {"Letter (copy).odt", "letter"},
      {"Photo (copy).jpg", "photo"},
      {"Plan (copy).ods", "plan"},
      {"Report (copy).doc", "report"}},
     "1 of 7 files cannot be renamed: \"Invoice 1043 (copy).pdf\" would become \"Invoice "
     "1043.pdf\", which is already there. Rename the other 6?",
     "Invoice 1043 (copy).pdf",
     {{"Invoice 1043 (copy).pdf", "copy of 1043"},
      {"Invoice 1043.pdf", "1043"},
      {"Invoice 1044.pdf", "1044"},
      {"Invoice 1045.pdf", "1045"},
      {"Letter.odt", "letter"},
      {"Photo.jpg", "photo"},
      {"Plan.ods", "plan"},
      {"Report.doc", "report"}}},
    {"TwoFilesOneNewName",
     false,
     "JP?",
     "jpg",
     {{"a.JPE", "1"}, {"a.JPG", "2"}, {"b.JPG", "3"}, {"c.JPG", "4"}},
     "2 of 4 files cannot be renamed: \"a.JPE\" would become \"a.jpg\", as would \"a.JPG\". "
     "Rename the other 2?",
     "a.JPE",
     {{"a.JPE", "1"}, {"a.JPG", "2"}, {"b.jpg", "3"}, {"c.jpg", "4"}}},
    {"NewNameOfAFolder",
     true,
     "a",
     "b",
     {{"x-a.txt", "a"}, {"x-b.txt", "<folder>"}, {"y-a.txt", "c"}},
     "1 of 2 files cannot be renamed: \"x-a.txt\" would become \"x-b.txt\", which is already "
     "there. Rename the other one?",
     "x-a.txt",
     {{"x-a.txt", "a"}, {"x-b.txt", "<folder>"}, {"y-b.txt", "c"}}},
    {"NoFileCanBeRenamed",
     false,
     "txt",
     "doc",
     {{"a.txt", "1"}, {"a.doc", "2"}, {"b.txt", "3"}, {"b.doc", "4"}},
     "",
     "a.txt",
     {{"a.txt", "1"}, {"a.doc", "2"}, {"b.txt", "3"}, {"b.doc", "4"}}},
};

class Clashes : public testing::TestWithParam<ClashCase> {};

TEST_P(Clashes, AskBeforeRenamingTheOthers) {
    const ClashCase& c = GetParam();
    // Both answers start from a folder and a window of their own, because a Yes changes the files
    // that the other round needs.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TempFolder folder;
        for (const auto& [name, content] : c.files) {
            if (content == "<folder>")
                folder.folder(name);
            else
                folder.file(name, content);
        }
        FormFixture f(folder.path());
        f.confirmation.answer = yes;
        c.keyword ? showKeywordMode(f) : showExtensionMode(f);
        (c.keyword ? f->Text5 : f->Text1)->setText(QString::fromUtf8(c.from));
        (c.keyword ? f->Text6 : f->Text2)->setText(QString::fromUtf8(c.to));
        (c.keyword ? f->Command8 : f->Command1)->click();
        if (*c.question) {
            EXPECT_EQ(f.confirmation.questions,
                      std::vector<QString>{QString::fromUtf8(c.question)});
            EXPECT_EQ(f.confirmation.titles, std::vector<QString>{"Confirmation"});
            EXPECT_EQ(f.confirmation.defaults,
                      std::vector<Confirmation::Default>{Confirmation::Default::No});
        } else {
            EXPECT_EQ(f.confirmation.questions, std::vector<QString>{});
        }
        // A Yes counts as a completed batch with a full bar, although the blocked files were
        // passed over. The other branch also covers the answer Yes when no question was put, as
        // there was nothing it could allow.
        if (yes && *c.question) {
            EXPECT_EQ(f->status->text(), "Status: Completed");
            EXPECT_EQ(f->ProgressBar->Value(), 100);
            EXPECT_EQ(folder.snapshot(), c.renamed);
        } else {
            EXPECT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(c.firstBlocked));
            EXPECT_EQ(f->ProgressBar->Value(), 0);
            EXPECT_EQ(folder.snapshot(), c.files);
            // Nothing was done, so nothing is taken back.
            f->Form1_Undo();
            EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Clashes, testing::ValuesIn(clashCases),
                         [](const testing::TestParamInfo<ClashCase>& info) {
                             return std::string(info.param.what);
                         });

// The tip tells why a rename refused, until the next status text.
TEST(KeywordMode, RefusedRenameSaysWhyInTheTip) {
    TempFolder folder;
    folder.file("x-a.txt", "a");
    folder.file("x-b.txt", "b");
    // The one file that can get its new name. Without it no question would be asked, and the No
    // set below would play no part.
    folder.file("y-a.txt", "c");
    FormFixture f(folder.path());
    f.confirmation.answer = false;
    showKeywordMode(f);
    f->Text5->setText(QStringLiteral("a"));
    f->Text6->setText(QStringLiteral("b"));
    f->Command8->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - x-a.txt");
    EXPECT_EQ(f->status->toolTip(), "\"x-a.txt\" would become \"x-b.txt\", which is already there");
    // Typing changes the status text, and the old reason must go with it: a tip left behind would
    // explain an error no longer shown.
    f->Text5->setText(QStringLiteral("x"));
    EXPECT_EQ(f->status->text(), "Status: Ready");
    EXPECT_EQ(f->status->toolTip(), "");
}

// Keyword 1 -> 11 over v1.txt, v11.txt and w1.txt: v11.txt makes room for v1.txt first, and
// the batch completes; Ctrl+Z takes the chain back in reverse, every file under its old name.
TEST(KeywordMode, ChainOfNewNamesCompletesAndIsTakenBack) {
    // Every "1" in a name is replaced, so v1 wants v11, v11 wants v1111 and w1 wants w11. The name
    // v11.txt is taken at the start but given up within the same batch, so it is no clash and
    // nothing is asked.
    TempFolder folder;
    folder.file("v1.txt", "v1");
    folder.file("v11.txt", "v11");
    folder.file("w1.txt", "w1");
    const Snapshot before = folder.snapshot();
    FormFixture f(folder.path());
    showKeywordMode(f);
    f->Text5->setText(QStringLiteral("1"));
    f->Text6->setText(QStringLiteral("11"));
    f->Command8->click();
    EXPECT_EQ(f.confirmation.questions, std::vector<QString>{});
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(folder.snapshot(),
              (Snapshot{{"v11.txt", "v1"}, {"v1111.txt", "v11"}, {"w11.txt", "w1"}}));
    // The way back depends on the order as well: v11.txt must become v1.txt again before v1111.txt
    // can return to v11.txt. The contents in the snapshot would show the two mixed up.
    f->Form1_Undo();
    EXPECT_EQ(f->status->text(), "Status: Undo completed");
    EXPECT_EQ(folder.snapshot(), before);
}

// The rows of the list, each as accessibility reads it.
std::vector<QString> accessibleRows(FileList& list) {
    std::vector<QString> rows;
    // Qt makes this interface on the first query and keeps it for later ones, which is why it is
    // deleted by its id once the rows have been read.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    if (!view)
        return rows;
    for (int i = 0; i < view->childCount(); ++i)
        rows.push_back(view->child(i)->text(QAccessible::Name));
    // The offscreen platform has no screen reader to tell of the list's changes: the next
    // reading starts afresh, as a screen reader told of them would.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(view));
    return rows;
}

// While the page is ready for a rename, each row says what Rename would do to its file: "old →
// new", or why it cannot; a row that keeps its name, and every row when the page is not ready
// or shows another page, reads as the name alone. The list's tips say the same.
TEST(MassivePage, ListRowsPreviewWhatRenameWouldDo) {
    TempFolder folder;
    for (const char* n : {"a.txt", "b.TXT", "notes.txt.txt", "v1-x.doc", "w-x.doc"})
        folder.file(n);
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->File1->setVisible(true);
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("bak"));
    // In the last row only the final ".txt" gives way, so the preview follows the same rule as the
    // rename and does not touch the first one.
    EXPECT_EQ(accessibleRows(*f->File1),
              (std::vector<QString>{u"a.txt \u2192 a.bak"_s, u"b.TXT \u2192 b.bak"_s,
                                    u"notes.txt.txt \u2192 notes.txt.bak"_s}));
    EXPECT_EQ(f->File1->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
              u"b.TXT \u2192 b.bak"_s);
    // The To box alone changes what the rows say.
    f->Text2->setText(QStringLiteral("md"));
    EXPECT_EQ(accessibleRows(*f->File1)[0], u"a.txt \u2192 a.md"_s);

    showKeywordMode(f);
    f->Text5->setText(QStringLiteral("-x"));
    f->Text6->setText(QStringLiteral("\t"));
    EXPECT_EQ(accessibleRows(*f->File1),
              (std::vector<QString>{u"\"v1-x.doc\" would get a name that is not allowed"_s,
                                    u"\"w-x.doc\" would get a name that is not allowed"_s}));
    // The role is addressed by its number here, so a change of that number in the list's model has
    // to be made in this line too.
    EXPECT_TRUE(f->File1->model()->index(0, 0).data(Qt::UserRole + 1).toBool());
    // The keyword is replaced by itself. The names are matched but stay the same, and a row must
    // not announce a change from a name to itself.
    f->Text6->setText(QStringLiteral("-x"));
    EXPECT_EQ(accessibleRows(*f->File1), (std::vector<QString>{"v1-x.doc", "w-x.doc"}))
        << "names that stay read as they are";
    f->Text5->setText(QStringLiteral("*"));
    EXPECT_EQ(f->status->text(), "Status: Not ready");
    EXPECT_EQ(accessibleRows(*f->File1),
              (std::vector<QString>{"a.txt", "b.TXT", "notes.txt.txt", "v1-x.doc", "w-x.doc"}))
        << "no preview when the page is not ready";

    // The page is made ready again with a replacement that does change names. Missing arrows after
    // the switch of page are then due to the other page, not to a page that had nothing to
    // preview.
    f->Text5->setText(QStringLiteral("-x"));
    f->Text6->setText(QStringLiteral("-y"));
    test::chooseTab(f.form(), test::SingleTab);
    for (const QString& row : accessibleRows(*f->File1))
        EXPECT_FALSE(row.contains(u'\u2192')) << row.toStdString();
}

TEST(ModeLinks, SwitchingBackAndForthKeepsEveryText) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("temp.doc");
    FormFixture f(folder.path());
    showExtensionMode(f);
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("bak"));
    // The first round meets the keyword box as the window starts it, not ready; the second finds
    // the "temp" typed in the first. Only the second shows that switching alone brings the filter,
    // the count and the readiness back.
    for (int round = 0; round < 2; ++round) {
        f->ProgressBar->setValue(30);
        QTest::mouseClick(f->Label40, Qt::LeftButton);
        EXPECT_TRUE(f->Frame7->isVisible());
        EXPECT_TRUE(f->Frame1->isVisible());
        EXPECT_EQ(f->Label9->text(), "Keyword");
        // The sub-selection records the mode: "0" for keyword mode, "1" for extension mode.
        EXPECT_FALSE(f->CurrentSubSelection.equalsOne());
        EXPECT_EQ(f->CurrentSubSelection.text(), "0");
        EXPECT_EQ(f->File1->Pattern(), QStringLiteral("*") + f->Text5->text() + "*");
        EXPECT_EQ(f->ProgressBar->Value(), 0);
        EXPECT_EQ(f->status->text(), round == 0 ? "Status: Not ready" : "Status: Ready");
        if (round == 0) {
            f->Text5->setText(QStringLiteral("temp"));
            f->Text6->setText(QStringLiteral("final"));
        }
        // temp.doc is the only name with "temp". In the second round nothing is typed, so the 1
        // comes from the text kept in the box.
        EXPECT_EQ(f->Label3->text(), "1");

        f->ProgressBar->setValue(30);
        QTest::mouseClick(f->Label41, Qt::LeftButton);
        EXPECT_FALSE(f->Frame7->isVisible());
        EXPECT_TRUE(f->Frame1->isVisible());
        EXPECT_EQ(f->Label9->text(), "Files");
        EXPECT_EQ(f->CurrentSubSelection.text(), "1");
        EXPECT_EQ(f->File1->Pattern(), "*.txt");
        EXPECT_EQ(f->Label5->text(), "*.txt");
        EXPECT_EQ(f->Label3->text(), "1");
        EXPECT_EQ(f->ProgressBar->Value(), 0);
        EXPECT_EQ(f->status->text(), "Status: Ready");
        // The boxes of both modes are checked, the hidden ones as well: switching must not clear
        // or copy a text from one mode to the other.
        EXPECT_EQ(f->Text1->text(), "txt");
        EXPECT_EQ(f->Text2->text(), "bak");
        EXPECT_EQ(f->Text5->text(), "temp");
        EXPECT_EQ(f->Text6->text(), "final");
    }
}

TEST(ModeLinks, TurnBlueUnderThePointerAndBackOnTheFrame) {
    TempFolder folder;
    FormFixture f(folder.path());
    showExtensionMode(f);
    // The resting color is asked of the form rather than written out, so the test holds whatever
    // that color is. The blue is fixed.
    const QColor rest = Form1::linkRestColor();
    const QColor blue(0, 0, 255);
    EXPECT_EQ(f->Label40->textColor(), rest);
    EXPECT_EQ(f->Label41->textColor(), rest);

    // Each link is put back by one particular frame: Label40 by Frame1 and Label41 by Frame7. The
    // handlers are called directly here, and each link is also tried with the wrong frame, which
    // must leave it blue.
    f->Label40_MouseMove();
    EXPECT_EQ(f->Label40->textColor(), blue);
    f->Frame7_MouseMove(); // the other frame leaves this link alone
    EXPECT_EQ(f->Label40->textColor(), blue);
    f->Frame1_MouseMove();
    EXPECT_EQ(f->Label40->textColor(), rest);

    // Frame7 is hidden in extension mode, so no pointer can move over it here; this link is tested
    // through the handlers only.
    f->Label41_MouseMove();
    EXPECT_EQ(f->Label41->textColor(), blue);
    f->Frame1_MouseMove();
    EXPECT_EQ(f->Label41->textColor(), blue);
    f->Frame7_MouseMove();
    EXPECT_EQ(f->Label41->textColor(), rest);

    // The same through the pointer itself: over the link, then over the frame's bare surface.
    QTest::mouseMove(f->Label40, f->Label40->rect().center());
    EXPECT_EQ(f->Label40->textColor(), blue);
    // Three pixels in from the lower left corner, a spot of the frame that no other control
    // covers. Over a child control the frame itself might not hear of the movement.
    QTest::mouseMove(f->Frame1, QPoint(3, f->Frame1->height() - 3));
    EXPECT_EQ(f->Label40->textColor(), rest);
}

} // namespace
