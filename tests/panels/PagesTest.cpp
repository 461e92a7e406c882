/*
 * Drives the form through its Massive, Single, Setting and About tabs and checks what the user
 * then sees: frames, folder tree, file list, labels, filter and progress. A test usually makes a
 * TempFolder, gives its path to a FormFixture, calls start() and switches pages with chooseTab.
 * Options are set before the switch, because the layout follows them when a file page is shown.
 * Visible state is gathered into small value types, so that a whole page can be compared at once.
 * The last test calls the page procedures directly, without the tabs.
 */
#include "panels/Panels.h"
#include "support/TestSupport.h"
#include "window/Twips.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::TempFolder;

using test::AboutTab;
using test::chooseTab;
using test::MassiveTab;
using test::SettingTab;
using test::SingleTab;

// The fields carry the numbers of the form's frames, so 6 is skipped. Values are given by
// position, here and in shownFrames, so the order has to stay the same in both.
struct Frames {
    bool f1, f2, f3, f4, f5, f7;
    bool operator==(const Frames&) const = default;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay in the same
// namespace as Frames. Without it a failure would show raw bytes.
void PrintTo(const Frames& v, std::ostream* os) {
    *os << "Frame1 " << v.f1 << " Frame2 " << v.f2 << " Frame3 " << v.f3 << " Frame4 " << v.f4
        << " Frame5 " << v.f5 << " Frame7 " << v.f7;
}

// isVisible() is true only while the widget and all its parents are shown, so the form must be on
// screen before this is called.
Frames shownFrames(Form1& form) {
    return {form.Frame1->isVisible(), form.Frame2->isVisible(), form.Frame3->isVisible(),
            form.Frame4->isVisible(), form.Frame5->isVisible(), form.Frame7->isVisible()};
}

struct PageCase {
    // Becomes part of the test's name through the lambda at the instantiation, so it may hold only
    // letters and digits and must be unique.
    const char* name;
    int tab;
    bool extensionMode;
    Frames expected;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class EachTab : public ::testing::TestWithParam<PageCase> {};

TEST_P(EachTab, ShowsExactlyItsFrames) {
    const PageCase c = GetParam();
    TempFolder folder;
    folder.file("a.txt");
    FormFixture f(folder.path());
    f.start();
    if (c.extensionMode)
        f->CurrentSubSelection = 1;
    // Start from every other page, so no frame is left over from the previous one by chance.
    for (int from : {MassiveTab, SingleTab, SettingTab, AboutTab}) {
        // Skipping the page under test leaves three passes, each arriving from a different page.
        if (from == c.tab)
            continue;
        chooseTab(f.form(), from);
        chooseTab(f.form(), c.tab);
        EXPECT_EQ(shownFrames(f.form()), c.expected) << "coming from tab " << from;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EachTab,
    ::testing::Values(
        PageCase{"MassiveKeywordMode", MassiveTab, false, {true, true, false, false, false, true}},
        PageCase{
            "MassiveExtensionMode", MassiveTab, true, {true, true, false, false, false, false}},
        PageCase{"Single", SingleTab, false, {false, false, false, true, false, false}},
        PageCase{"Setting", SettingTab, false, {false, false, false, false, true, false}},
        PageCase{"About", AboutTab, false, {false, false, true, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pages, AllFramesAreShownUntilAPageIsFirstChosen) {
    TempFolder folder;
    FormFixture f(folder.path());
    // load() and show() are called one by one in place of start(), which the other tests use to
    // reach a running window.
    ASSERT_TRUE(f.load());
    f->show();
    // Before the first restore has run: the state at start.
    EXPECT_EQ(shownFrames(f.form()), (Frames{true, true, true, true, true, true}));
}

TEST(Pages, KeywordModeComesBackAfterTheSinglePage) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    chooseTab(f.form(), MassiveTab);
    f->Text5->setText(QStringLiteral("key"));
    chooseTab(f.form(), SingleTab);
    // The Single page has put its own extension filter on File1 in the meantime, so coming back
    // must build the filter again from Text5: "key" gives "*key*".
    chooseTab(f.form(), MassiveTab);
    EXPECT_TRUE(f->Frame7->isVisible());
    EXPECT_EQ(f->Label9->text(), "Keyword");
    EXPECT_EQ(f->Label5->text(), "key");
    EXPECT_EQ(f->File1->Pattern(), "*key*");
}

// What the left column shows; a hidden list's place is not part of what the user sees.
struct Column {
    // Heights and tops are in twips and become pixels only in expectColumn. Those of a hidden
    // widget are not compared, so the tables give them as 0.
    bool dirVisible;
    int dirHeight;
    bool fileVisible;
    int fileTop;
    int fileHeight;
};

void expectColumn(Form1& form, const Column& expected, const std::string& what) {
    EXPECT_EQ(form.Dir1->isVisible(), expected.dirVisible) << what;
    EXPECT_EQ(form.File1->isVisible(), expected.fileVisible) << what;
    // The tree's top never moves.
    EXPECT_EQ(form.Dir1->y(), Twips::toPixels(720)) << what;
    if (expected.dirVisible) {
        EXPECT_EQ(form.Dir1->height(), Twips::toPixels(expected.dirHeight)) << what;
    }
    if (expected.fileVisible) {
        EXPECT_EQ(form.File1->y(), Twips::toPixels(expected.fileTop)) << what;
        EXPECT_EQ(form.File1->height(), Twips::toPixels(expected.fileHeight)) << what;
    }
}

// With both shown, the tree runs from 720 to 720 + 1665 = 2385 on the Massive page, or to 2370 on
// the Single page, and the list starts at 2520. Shown alone, either one starts at 720 and is 3465
// high.
TEST(LeftColumn, FollowsTheDisplayOptionsOfEachFilePage) {
    struct Case {
        const char* name;
        int tab;
        bool check1, check2, check3;
        Column expected;
    };
    // 1665 and 1650 differ on purpose: the two pages give the tree different heights.
    for (const Case& c : {
             // Boxes that belong to the other page are set against the expected result: the first
             // Massive case has Check1 on and Check2 off, so a page that read the wrong box would
             // fail. The last two cases differ only in Check2 and expect the same column, since
             // Check3 overrides it.
             Case{"Massive, Check1 checked",
                  MassiveTab,
                  true,
                  false,
                  false,
                  {true, 1665, true, 2520, 1650}},
             Case{
                 "Massive, Check1 clear", MassiveTab, false, true, true, {true, 3465, false, 0, 0}},
             Case{"Single, Check2 checked, Check3 clear",
                  SingleTab,
                  false,
                  true,
                  false,
                  {true, 1650, true, 2520, 1650}},
             Case{"Single, Check2 clear, Check3 clear",
                  SingleTab,
                  true,
                  false,
                  false,
                  {true, 3465, false, 0, 0}},
             Case{"Single, Check3 checked, Check2 checked",
                  SingleTab,
                  false,
                  true,
                  true,
                  {false, 0, true, 720, 3465}},
             Case{"Single, Check3 checked, Check2 clear",
                  SingleTab,
                  false,
                  false,
                  true,
                  {false, 0, true, 720, 3465}},
         }) {
        // A new folder and form for each case, so that no layout is carried over from the one
        // before.
        TempFolder folder;
        FormFixture f(folder.path());
        f.start();
        f->Check1->setChecked(c.check1);
        f->Check2->setChecked(c.check2);
        f->Check3->setChecked(c.check3);
        chooseTab(f.form(), c.tab);
        expectColumn(f.form(), c.expected, c.name);
    }
}

// The Single page with "files only" on: the file list moved up in place of the tree.
void showListAboveTheTree(FormFixture& f) {
    f->Check3->setChecked(true);
    chooseTab(f.form(), SingleTab);
    ASSERT_EQ(f->File1->y(), Twips::toPixels(720));
}

TEST(LeftColumn, SinglePageWithoutFilesPutsTheListBackBelowTheTree) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showListAboveTheTree(f);
    f->Check2->setChecked(false);
    f->Check3->setChecked(false);
    // The Single page is already the current one, so this relies on chooseTab running the page
    // again.
    chooseTab(f.form(), SingleTab);
    EXPECT_FALSE(f->File1->isVisible());
    // The place of the hidden list is read directly, because expectColumn skips a list that is not
    // visible.
    EXPECT_EQ(f->File1->y(), Twips::toPixels(2520));
    EXPECT_EQ(f->File1->height(), Twips::toPixels(1650));
}

TEST(LeftColumn, MassiveWithCheck1ClearHidesTheListWithoutMovingIt) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    showListAboveTheTree(f);
    ASSERT_EQ(f->File1->height(), Twips::toPixels(3465));

    f->Check1->setChecked(false);
    chooseTab(f.form(), MassiveTab);
    EXPECT_FALSE(f->File1->isVisible());
    EXPECT_TRUE(f->Dir1->isVisible());
    EXPECT_EQ(f->Dir1->height(), Twips::toPixels(3465));
    // The list still has the place the Single page gave it, which is the same as the tree's. The
    // overlap cannot be seen while the list is hidden.
    EXPECT_EQ(f->File1->y(), Twips::toPixels(720));
    EXPECT_EQ(f->File1->height(), Twips::toPixels(3465));

    // Going by way of the Single page makes the next choice a real change of tab. This time Check1
    // is on, so the list must get its place below the tree back and the tree must shrink from 3465
    // to 1665.
    chooseTab(f.form(), SingleTab);
    f->Check1->setChecked(true);
    chooseTab(f.form(), MassiveTab);
    EXPECT_TRUE(f->File1->isVisible());
    EXPECT_EQ(f->File1->y(), Twips::toPixels(2520));
    EXPECT_EQ(f->File1->height(), Twips::toPixels(1650));
    EXPECT_EQ(f->Dir1->height(), Twips::toPixels(1665));
}

TEST(LeftColumn, SettingAndAboutPagesKeepTheLastFilePagesLayoutAndFilter) {
    TempFolder folder;
    folder.file("a.txt");
    FormFixture f(folder.path());
    f.start();
    f->Check3->setChecked(true);
    chooseTab(f.form(), SingleTab);
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // A value that a reset would wipe out: running the Massive page again sets the bar to 0, so
    // 100 shows that no such reset took place.
    f->ProgressBar->setValue(100);
    for (int tab : {SettingTab, AboutTab}) {
        // A changed option takes effect only when a file page is shown again.
        f->Check3->setChecked(false);
        chooseTab(f.form(), tab);
        EXPECT_FALSE(f->Dir1->isVisible());
        EXPECT_EQ(f->File1->y(), Twips::toPixels(720));
        EXPECT_EQ(f->File1->Pattern(), "*.txt");
        EXPECT_EQ(f->status->text(), "Status: Not Ready");
        EXPECT_EQ(f->ProgressBar->Value(), 100.0f);
        EXPECT_EQ(f->Label23->text(), "1");
        EXPECT_EQ(f->CurrentSelection.text(), "2");
        // Checks the box again so that clearing it in the next pass is a real change;
        // setChecked(false) on a clear box does nothing.
        f->Check3->setChecked(true);
    }
}

TEST(MassivePage, ClickOnTheSelectedTabRunsThePageAgain) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("b.txt");
    FormFixture f(folder.path());
    f.start();
    chooseTab(f.form(), MassiveTab);
    f->Label41_Click();
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("bak"));
    f->Command1->click();
    ASSERT_EQ(f->status->text(), "Status: Completed");
    // Added after the run has finished, so it is counted only if the page looks at the folder
    // again. The run turned a.txt and b.txt into .bak files, so c.txt is the one match, and Label3
    // must show 1.
    folder.file("c.txt");

    QTabBar* bar = f->TabStrip1->tabBar();
    // QTabWidget does not emit currentChanged when the current tab is clicked. The count must stay
    // 0, which proves that the page ran again because of the click itself.
    int pageChanges = 0;
    QObject::connect(f->TabStrip1, &QTabWidget::currentChanged, [&] { ++pageChanges; });
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MassiveTab).center());
    EXPECT_EQ(f->TabStrip1->currentIndex(), MassiveTab);
    EXPECT_EQ(pageChanges, 0);
    EXPECT_EQ(f->Label3->text(), "1");
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
    EXPECT_EQ(f->status->text(), "Status: Ready");
}

TEST(MassivePage, ModeStoredAsTextOneOpensExtensionMode) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    // The text "1" counts as the number 1 and opens extension mode. An empty value, 0 and text
    // that is not a number all open keyword mode.
    for (const auto& [value, extension] :
         {std::pair{ViewValue(QStringLiteral("1")), true}, std::pair{ViewValue(), false},
          std::pair{ViewValue(0), false}, std::pair{ViewValue(QStringLiteral("x")), false}}) {
        f->CurrentSubSelection = value;
        chooseTab(f.form(), MassiveTab);
        EXPECT_EQ(f->Label9->text(), extension ? "Files" : "Keyword") << value.text().toStdString();
        EXPECT_EQ(f->Frame7->isVisible(), !extension) << value.text().toStdString();
    }
}

TEST(SinglePage, AlwaysArrivesNotReady) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("b.txt");
    struct Case {
        const char* name;
        const char* ext;
        const char* count;
    };
    // The folder holds two .txt files, so "txt" counts 2 and "doc" counts 0. "*" becomes the
    // filter "*.*", which takes both files as well.
    for (const Case& c : {Case{"matching files", "txt", "2"}, Case{"no match", "doc", "0"},
                          Case{"every file", "*", "2"}}) {
        FormFixture f(folder.path());
        f.start();
        f->onefile_ext_text->setText(QString::fromUtf8(c.ext));
        // Arriving from a ready MassiveTab page.
        f->CurrentSubSelection = 1;
        f->Text1->setText(QStringLiteral("txt"));
        chooseTab(f.form(), MassiveTab);
        ASSERT_EQ(f->status->text(), "Status: Ready");
        f->ProgressBar->setValue(100);
        // Text that no count could produce, so the check below passes only if the page writes
        // Label23 anew. The progress bar is the opposite case: its 100 must survive.
        f->Label23->setText(QStringLiteral("stale"));
        chooseTab(f.form(), SingleTab);
        EXPECT_EQ(f->status->text(), "Status: Not Ready") << c.name;
        EXPECT_EQ(f->File1->Pattern(), QStringLiteral("*.") + QString::fromUtf8(c.ext)) << c.name;
        EXPECT_EQ(f->Label23->text(), c.count) << c.name;
        EXPECT_EQ(f->Label3->text(), c.count) << c.name;
        EXPECT_EQ(f->ProgressBar->Value(), 100.0f) << c.name;
        EXPECT_EQ(f->CurrentSelection.text(), "2") << c.name;
    }
}

TEST(SettingPage, ShowingItHidesTheLastFeedback) {
    TempFolder folder;
    FormFixture f(folder.path());
    f.start();
    chooseTab(f.form(), SettingTab);
    f->reset_setting->click();
    // Makes sure that the label was really showing; otherwise the last check would pass without
    // the page having hidden anything.
    ASSERT_TRUE(f->Label26->isVisible());
    chooseTab(f.form(), AboutTab);
    chooseTab(f.form(), SettingTab);
    EXPECT_FALSE(f->Label26->isVisible());
}

// Everything a page procedure writes, to compare one run with two.
struct Snapshot {
    Frames frames;
    bool label26, dirVisible, fileVisible;
    QRect dir, file;
    QString label3, label5, label9, label23, status, pattern, selection;
    float progress;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(Form1& form) {
    return {shownFrames(form),
            form.Label26->isVisible(),
            form.Dir1->isVisible(),
            form.File1->isVisible(),
            form.Dir1->geometry(),
            form.File1->geometry(),
            form.Label3->text(),
            form.Label5->text(),
            form.Label9->text(),
            form.Label23->text(),
            form.status->text(),
            form.File1->Pattern(),
            form.CurrentSelection.text(),
            form.ProgressBar->Value()};
}

TEST(PageProcedures, RunningOneTwiceGivesTheSameWindowAsOnce) {
    TempFolder folder;
    // One file for each mode: a.txt matches the extension "txt" and the file "key" matches the
    // keyword, so neither filter leaves the list empty.
    folder.file("a.txt");
    folder.file("key");
    struct Case {
        const char* name;
        std::function<void(Form1&)> procedure;
    };
    const std::vector<Case> cases = {
        {"ShowMassivePanel", Setting::ShowMassivePanel},
        {"ShowSinglePanel", Setting::ShowSinglePanel},
        {"ShowSettingPanel", Setting::ShowSettingPanel},
        {"ShowAboutPanel", Setting::ShowAboutPanel},
        {"ApplyMassiveListLayout", Setting::ApplyMassiveListLayout},
        {"ApplySingleListLayout", Setting::ApplySingleListLayout},
    };
    for (const Case& c : cases) {
        for (bool extensionMode : {false, true}) {
            FormFixture f(folder.path());
            f.start();
            f->Check1->setChecked(true);
            f->Check3->setChecked(true);
            f->Text1->setText(QStringLiteral("txt"));
            f->Text5->setText(QStringLiteral("key"));
            f->onefile_ext_text->setText(QStringLiteral("*"));
            f->CurrentSubSelection = extensionMode ? 1 : 0;
            // The click brings up the feedback label and the next line moves the bar off 0, so the
            // first run has something to change and a difference on the second run would show.
            f->reset_setting->click();
            f->ProgressBar->setValue(50);
            c.procedure(f.form());
            const Snapshot once = snapshot(f.form());
            c.procedure(f.form());
            // Compared with == inside EXPECT_TRUE because Snapshot has no PrintTo, so EXPECT_EQ
            // would print it as raw bytes.
            EXPECT_TRUE(snapshot(f.form()) == once) << c.name << " extension " << extensionMode;
        }
    }
}

} // namespace
