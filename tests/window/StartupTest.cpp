/*
 * Checks what the window shows and stores right after loading, under different starting
 * conditions: an empty folder, a filled one, an instance that already runs, and a folder given at
 * the start against a remembered one. Conditions such as instanceLock.running and startFolderGiven
 * are set on the fixture before load() or start(), which act on them. load() gives false when
 * another instance runs.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::FormFixture;
using test::TempFolder;

TEST(Startup, EmptyStartFolderShowsZeroAndNotReady) {
    TempFolder folder;
    FormFixture f(folder.path());
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(f->Label23->text(), "0");
    // The text is compared exactly: small r here, while the Smoke test expects "Not Ready" after
    // its start().
    EXPECT_EQ(f->status->text(), "Status: Not ready");
    EXPECT_EQ(f->Label2->text(), folder.path());
    EXPECT_EQ(f->Label5->text(), "*.*");
}

TEST(Startup, StartFolderWithFilesListsAllOfThemAndIsReady) {
    TempFolder folder;
    folder.file("b.txt");
    folder.file("README");
    folder.file("a10.txt");
    folder.file("a2.txt");
    folder.folder("sub");
    FormFixture f(folder.path());
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f->File1->Pattern(), "*.*");
    // The folder "sub" is not counted, and README is, so *.* also takes names without a dot.
    ASSERT_EQ(f->File1->ListCount(), 4);
    // Numbers in names sort by value: 2 comes before 10, where a plain text sort would put a10.txt
    // first.
    EXPECT_EQ(f->File1->List(0), "a2.txt");
    EXPECT_EQ(f->File1->List(1), "a10.txt");
    EXPECT_EQ(f->Label3->text(), "4");
    EXPECT_EQ(f->status->text(), "Status: Ready");
    EXPECT_EQ(f->Dir1->Path(), folder.path());
    // isVisibleTo() asks about the list relative to the form, so the answer does not depend on the
    // form being on screen.
    EXPECT_TRUE(f->File1->isVisibleTo(&f.form()));
}

TEST(Startup, SecondInstanceEndsAndTouchesNothing) {
    TempFolder folder;
    folder.file("a.txt", "a");
    // Taken before the fixture exists, so the comparison at the end covers the whole start.
    const test::Snapshot before = folder.tree();
    FormFixture f(folder.path());
    f.instanceLock.running = true;
    EXPECT_FALSE(f.load());
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(QFile::exists(f.settingsFile()));
    EXPECT_EQ(folder.tree(), before);
    // The one that runs was asked to come to the front; this one listens for nobody.
    EXPECT_EQ(f.instanceLock.raiseRequests, 1);
    EXPECT_FALSE(f.instanceLock.laterStart);
}

// A folder given on the command line is shown instead of the remembered one; a later start
// given one hands it to the instance that runs.
TEST(Startup, FolderGivenOnTheCommandLineStays) {
    TempFolder remembered;
    TempFolder given;
    given.file("a.txt", "a");
    for (const bool givenOnTheCommandLine : {false, true}) {
        FormFixture f(given.path());
        // The remembered folder must be stored before start(). The fixture is built on
        // given.path() in both passes, so the flag alone decides: false opens the remembered
        // folder, true the given one.
        ASSERT_TRUE(f.realSettings.SaveSetting(QStringLiteral("Tavelo 3.0"),
                                               QStringLiteral("LastLogin"),
                                               QStringLiteral("LastDir"), remembered.path()));
        f.startFolderGiven = givenOnTheCommandLine;
        f.start();
        EXPECT_EQ(f->Dir1->Path(), givenOnTheCommandLine ? given.path() : remembered.path());
        EXPECT_EQ(f->File1->Path(), f->Dir1->Path());
    }
}

TEST(Startup, SecondInstanceHandsOverTheFolderItWasGiven) {
    TempFolder folder;
    for (const bool givenOnTheCommandLine : {false, true}) {
        FormFixture f(folder.path());
        f.instanceLock.running = true;
        f.startFolderGiven = givenOnTheCommandLine;
        EXPECT_FALSE(f.load());
        // With the flag false the running instance gets an empty text, although the fixture was
        // built with a folder.
        EXPECT_EQ(f.instanceLock.raisedWith,
                  givenOnTheCommandLine ? folder.pathBytes() : QByteArray());
    }
}

TEST(Startup, WindowHasItsCaptionAndFixedSize) {
    TempFolder folder;
    FormFixture f(folder.path());
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f->windowTitle(), "Tavelo 3.05b");
    EXPECT_EQ(f->size(), QSize(396, 306));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
}

} // namespace
