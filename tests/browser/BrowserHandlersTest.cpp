/*
 * Apart from one plain table for shell arguments, the tests drive the real window through a
 * FormFixture over temporary folders, then compare its labels, lists and status text with what the
 * folders hold. Substitutes feed in the hard cases: FaultyFileSystem runs a hook before file
 * system calls, f.volumes sets the volumes on offer, and f.shell records what was opened. They are
 * set, like stored settings, before f.start() or f.load(), so that the window comes up with them.
 * The window's handlers run inside the call that triggers them, so expectations follow directly,
 * without waiting.
 */
#include "names/FileName.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"
#include "widgets/DirTree.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::FaultyFileSystem;
using test::FormFixture;
using test::TempFolder;

// The point is in viewport coordinates, so clicks at it have to go to list->viewport(), not to the
// list. The row must exist: an invalid index has an empty rectangle, whose centre says nothing
// about any row.
QPoint centreOfRow(FileList* list, int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
}

TEST(FolderRule, WritesPathAndBothCountersAfterListingAndBeforeTheRefresh) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("b.txt");
    folder.folder("sub");
    // Three files here against two in the parent: a counter reading "2" is still the old folder's,
    // "3" is the new one's.
    for (const char* name : {"sub/1", "sub/2", "sub/3"})
        folder.file(name);
    FormFixture f(folder.path());
    FaultyFileSystem fs(f.realFileSystem);
    f.fileSystem = &fs;
    ASSERT_TRUE(f.load());
    ASSERT_EQ(f->Label3->text(), "2");

    // The three label texts as they stood when one listing of the subfolder was about to run.
    struct Seen {
        QString label2, label3, label23;
    };
    std::vector<Seen> seen;
    const QByteArray sub = folder.pathBytes() + "/sub";
    // The hook runs inside setPath, before the listing is carried out, so it catches label states
    // that are gone once setPath returns. Listings of other folders are passed over, as they would
    // shift the positions in `seen`.
    fs.before = [&](FaultyFileSystem::Call call, int, const QByteArray& listed) {
        if (call != FaultyFileSystem::List || listed != sub)
            return;
        seen.push_back({f->Label2->text(), f->Label3->text(), f->Label23->text()});
        // A change the folder's watch sees, in a hidden file that no list shows: the refresh
        // then reads the folder again. Without a change the watch vouches for the names just
        // read, and the refresh needs no disk.
        if (seen.size() == 1)
            folder.file("sub/.seen");
    };
    // The snapshots are complete when this returns: both listings happen within the call, with no
    // event loop in between.
    ASSERT_TRUE(f->Dir1->setPath(QString::fromUtf8(sub)));

    // First the file list moves to the folder, then the labels follow, then the refresh.
    ASSERT_EQ(seen.size(), 2u);
    // The first listing fills the file list while the labels still describe the parent, with its
    // two files.
    EXPECT_EQ(seen[0].label2, folder.path());
    EXPECT_EQ(seen[0].label3, "2");
    EXPECT_EQ(seen[0].label23, "2");
    // By the second listing the path and both counters are already the subfolder's. If the refresh
    // came before the labels, this snapshot would still read "2".
    EXPECT_EQ(seen[1].label2, QString::fromUtf8(sub));
    EXPECT_EQ(seen[1].label3, "3");
    EXPECT_EQ(seen[1].label23, "3");
    EXPECT_EQ(f->File1->Path(), QString::fromUtf8(sub));
    // Still three, although the hook has added .seen to the folder: hidden files are neither
    // listed nor counted.
    EXPECT_EQ(f->File1->ListCount(), 3);
}

TEST(FolderRule, FolderWithoutMatchingFilesShowsZeroInBothCounters) {
    TempFolder folder;
    folder.file("a.txt");
    folder.folder("empty");
    FormFixture f(folder.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // A count of 1 first, so that the zeros below come from the change of folder and not from a
    // filter that matches nothing.
    ASSERT_EQ(f->Label23->text(), "1");
    ASSERT_TRUE(f->Dir1->setPath(folder.path() + QStringLiteral("/empty")));
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(f->Label23->text(), "0");
    EXPECT_EQ(f->Label2->text(), folder.path() + QStringLiteral("/empty"));
}

TEST(FolderRule, FolderThatVanishesBeforeItIsListedLeavesAnEmptyListAndGoesOn) {
    TempFolder folder;
    folder.file("a.txt");
    folder.folder("gone");
    FormFixture f(folder.path());
    FaultyFileSystem fs(f.realFileSystem);
    f.fileSystem = &fs;
    f.start();
    const QByteArray gone = folder.pathBytes() + "/gone";
    // Removed by another program between the tree's check and the file list's read.
    fs.before = [&](FaultyFileSystem::Call call, int, const QByteArray& path) {
        // rmdir succeeds because the folder is empty. Should the hook run again for the same path,
        // the second rmdir merely fails and changes nothing.
        if (call == FaultyFileSystem::Hold && path == gone)
            ::rmdir(gone.constData());
    };
    const QString status = f->status->text();
    ASSERT_TRUE(f->Dir1->setPath(QString::fromUtf8(gone)));
    // The steps below visit folders again and are meant to run without interference.
    fs.before = nullptr;
    EXPECT_FALSE(folder.exists("gone"));
    EXPECT_EQ(f->File1->ListCount(), 0);
    EXPECT_EQ(f->Label2->text(), QString::fromUtf8(gone));
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(f->Label23->text(), "0");
    // The vanished folder is shown as an empty one; the status line does not report it.
    EXPECT_EQ(f->status->text(), status);

    // The window goes on working: the pages re-read the missing folder, the tree can leave it.
    f->TabStrip1->setCurrentIndex(0);
    // Each page is checked by its own counter: Label3 for the first tab, Label23 for the second.
    EXPECT_EQ(f->Label3->text(), "0");
    f->TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(f->Label23->text(), "0");
    f->OneRenameFrom->setText(QStringLiteral("a.txt"));
    f->OneRenameTo->setText(QStringLiteral("b.txt"));
    f->singlefileok->click();
    // a.txt exists in the parent, so this message shows that the name is looked up in the vanished
    // folder and not in the one shown before it.
    EXPECT_EQ(f->status->text(), "Status: a.txt does not exist");
    EXPECT_TRUE(folder.exists("a.txt"));
    ASSERT_TRUE(f->Dir1->setPath(folder.path()));
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    EXPECT_EQ(f->Label23->text(), "1");
}

TEST(FolderRule, FolderRemovedWhileShownEmptiesTheListOnTheNextRead) {
    TempFolder folder;
    folder.folder("sub");
    folder.file("sub/x.txt");
    FormFixture f(folder.path());
    f.start();
    ASSERT_TRUE(f->Dir1->setPath(folder.path() + QStringLiteral("/sub")));
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // The file has been listed once, so the zeros below need a new read of the folder: names kept
    // from this one would still give 1.
    ASSERT_EQ(f->Label23->text(), "1");
    ::unlink((folder.pathBytes() + "/sub/x.txt").constData());
    ::rmdir((folder.pathBytes() + "/sub").constData());
    // Changing the pattern is what triggers the read. As "*" would match x.txt too, a zero can't
    // be put down to the filter.
    f->onefile_ext_text->setText(QStringLiteral("*"));
    EXPECT_EQ(f->Label23->text(), "0");
    EXPECT_EQ(f->Label3->text(), "0");
}

// A volume the tree cannot open: one whose mount point is gone, one that is not ready.
struct UnreadableVolume {
    // Also the suffix of the generated test's name, so it may hold just letters, digits and
    // underscores and must differ between the values.
    const char* name;
    // False gives the volume a path that does not exist; true gives it an existing temporary
    // folder, so that `ready` alone makes it fail.
    bool mountPointExists;
    bool ready;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UnreadableVolume. Without it a failure would print the struct's raw bytes.
void PrintTo(const UnreadableVolume& c, std::ostream* os) {
    *os << c.name;
}

class DriveFallback : public ::testing::TestWithParam<UnreadableVolume> {};

TEST_P(DriveFallback, ShowsTheErrorWithTheVolumesTextWhileTheListsShowTheRoot) {
    TempFolder work;
    work.file("w1.txt");
    TempFolder other;
    const UnreadableVolume c = GetParam();
    const QByteArray badMount =
        c.mountPointExists ? other.pathBytes() : QByteArray("/nonexistent/tavelo-volume");
    FormFixture f(work.path());
    // The start folder is a volume of its own, so the root has not been visited yet.
    f.volumes.volumes = {{"/", QString(), true},
                         {work.pathBytes(), QStringLiteral("Work"), true},
                         {badMount, QStringLiteral("Card"), c.ready}};
    f.start();
    // A volume's entry is its path, followed by its label in brackets if it has one; the root,
    // with no label, is just "/".
    ASSERT_EQ(f->Drive1->Drive(), work.path() + QStringLiteral(" [Work]"));
    f->TabStrip1->setCurrentIndex(0);
    const QString status = f->status->text();
    const QString badText = QString::fromUtf8(badMount) + QStringLiteral(" [Card]");

    // The text must match the entry exactly: findText gives -1 for an unknown text, and the
    // selection would then be cleared instead of moved to the bad volume.
    f->Drive1->setCurrentIndex(f->Drive1->findText(badText));

    // Label2 normally holds the folder's path and keeps the error even though the lists have moved
    // to the root. The leading space belongs to the text.
    EXPECT_EQ(f->Label2->text(), QStringLiteral(" ERROR: No media in drive ") + badText);
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(f->Dir1->Path(), "/");
    EXPECT_EQ(f->File1->Path(), "/");
    // How many files "/" holds depends on the machine, so the count is taken from the list and the
    // labels are compared with it.
    const QString rootCount = QString::number(f->File1->ListCount());
    EXPECT_EQ(f->Label3->text(), rootCount);
    EXPECT_EQ(f->Label23->text(), rootCount);
    EXPECT_EQ(f->status->text(), status);
}

INSTANTIATE_TEST_SUITE_P(Volumes, DriveFallback,
                         ::testing::Values(UnreadableVolume{"MountPointGone", false, true},
                                           UnreadableVolume{"NotReady", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveRule, FallbackReturnsToTheLastFolderShownOnTheRoot) {
    TempFolder work;
    work.file("w1.txt");
    work.file("w2.txt");
    FormFixture f(work.path());
    // The work folder is not a volume here, so it counts as a folder of "/". The fallback
    // therefore finds a remembered folder on the root and returns to it, where DriveFallback ends
    // at "/" itself.
    f.volumes.volumes = {{"/", QString(), true}, {"/nonexistent/tavelo-card", QString(), true}};
    f.start();
    f->Drive1->setCurrentIndex(f->Drive1->findText(QStringLiteral("/nonexistent/tavelo-card")));
    EXPECT_EQ(f->Label2->text(), " ERROR: No media in drive /nonexistent/tavelo-card");
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(f->Dir1->Path(), work.path());
    EXPECT_EQ(f->File1->Path(), work.path());
}

TEST(DriveRule, RootThatFailsTooLeavesTheListsWhereTheyWereAndGoesOn) {
    TempFolder work;
    work.file("w1.txt");
    work.folder("sub");
    FormFixture f(work.path());
    // The root is marked not ready, so the fallback from the bad card fails as well.
    f.volumes.volumes = {{"/", QString(), false},
                         {work.pathBytes(), QString(), true},
                         {"/nonexistent/tavelo-card", QString(), true}};
    f.start();
    const QString count = f->Label23->text();
    f->Drive1->setCurrentIndex(f->Drive1->findText(QStringLiteral("/nonexistent/tavelo-card")));
    EXPECT_EQ(f->Label2->text(), " ERROR: No media in drive /nonexistent/tavelo-card");
    // The drive list rests on "/" while the tree and the file list stay in the work folder: after
    // a double failure the two need not name the same volume.
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(f->Dir1->Path(), work.path());
    EXPECT_EQ(f->Label23->text(), count);

    // The folder tree still works afterwards.
    ASSERT_TRUE(f->Dir1->setPath(work.path() + QStringLiteral("/sub")));
    EXPECT_EQ(f->Label2->text(), work.path() + QStringLiteral("/sub"));
}

TEST(DriveRule, ReadableVolumeMovesTheTreeToItsCurrentFolder) {
    TempFolder work;
    work.folder("inner");
    work.file("inner/i.txt");
    TempFolder data;
    data.file("d1");
    data.file("d2");
    FormFixture f(work.path() + QStringLiteral("/inner"));
    f.volumes.volumes = {{"/", QString(), true},
                         {work.pathBytes(), QString(), true},
                         {data.pathBytes(), QStringLiteral("Data"), true}};
    f.start();
    // With every file listed, the count at the end is that of inner/i.txt alone.
    f->onefile_ext_text->setText(QStringLiteral("*"));
    f->Drive1->setCurrentIndex(f->Drive1->findText(data.path() + QStringLiteral(" [Data]")));
    // This volume has not been visited yet, so its own top folder is shown.
    EXPECT_EQ(f->Dir1->Path(), data.path());
    EXPECT_EQ(f->Label2->text(), data.path());
    // Back on the first volume, the tree returns to the folder it showed there.
    f->Drive1->setCurrentIndex(f->Drive1->findText(work.path()));
    EXPECT_EQ(f->Dir1->Path(), work.path() + QStringLiteral("/inner"));
    EXPECT_EQ(f->File1->ListCount(), 1);
}

// The tree shows the folder's ancestors up to its volume's root, and the drive list names that
// volume.
TEST(FolderTree, ClimbsToTheVolumesRootAndTheDriveListNamesTheVolume) {
    TempFolder card;
    card.folder("DCIM");
    card.folder("DCIM/100CANON");
    FormFixture f(card.path() + QStringLiteral("/DCIM/100CANON"));
    // The card's path lies under "/" too, so both volumes contain the folder. The nearer one has
    // to win, or the tree would climb past the card.
    f.volumes.volumes = {{"/", QString(), true}, {card.pathBytes(), QStringLiteral("CARD"), true}};
    f.start();
    ASSERT_EQ(f->Dir1->topLevelItemCount(), 1);
    const QTreeWidgetItem* top = f->Dir1->topLevelItem(0);
    EXPECT_EQ(top->text(0), card.path());
    // The card's top folder holds nothing but DCIM, so one child is both the way down and the full
    // content.
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(0), "DCIM");
    EXPECT_EQ(f->Drive1->Drive(), card.path() + QStringLiteral(" [CARD]"));

    // Out of the card: the root volume is named again, and the tree climbs to "/".
    ASSERT_TRUE(f->Dir1->setPath(QDir::tempPath()));
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(f->Dir1->topLevelItem(0)->text(0), "/");
}

// Double-click or Enter on any entry of the tree opens that very folder: "/" and a volume's
// root too, not the folder last shown on that volume.
TEST(FolderTree, ActivatingTheRootOrAMountPointOpensIt) {
    TempFolder card;
    card.folder("DCIM");
    card.file("DCIM/a.jpg");
    FormFixture f(card.path() + QStringLiteral("/DCIM"));
    f.volumes.volumes = {{"/", QString(), true}, {card.pathBytes(), QStringLiteral("CARD"), true}};
    f.start();
    // Both ways of activating an entry have to lead to the same folder.
    for (const bool byKey : {false, true}) {
        // Each round starts in DCIM again, since the round before ended at the card's top. It also
        // makes DCIM the folder last shown on the card, so an activation that went back to that
        // one would fail the checks below.
        ASSERT_TRUE(f->Dir1->setPath(card.path() + QStringLiteral("/DCIM")));
        QTreeWidgetItem* top = f->Dir1->topLevelItem(0);
        ASSERT_EQ(top->text(0), card.path());
        // The Return key acts on the current item; the mouse finds its item by position.
        f->Dir1->setCurrentItem(top);
        if (byKey) {
            QTest::keyClick(f->Dir1, Qt::Key_Return);
        } else {
            // A person's double-click: a click, then the second press.
            const QPoint at = f->Dir1->visualItemRect(top).center();
            QTest::mouseClick(f->Dir1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(f->Dir1->viewport(), Qt::LeftButton, {}, at);
        }
        EXPECT_EQ(f->Dir1->Path(), card.path()) << (byKey ? "Enter" : "double-click");
        EXPECT_EQ(f->Label2->text(), card.path()) << (byKey ? "Enter" : "double-click");
    }

    // The same for "/": the temporary folder is now the last one shown on the root volume, and the
    // tree must leave it.
    ASSERT_TRUE(f->Dir1->setPath(QDir::tempPath()));
    f->Dir1->setCurrentItem(f->Dir1->topLevelItem(0));
    QTest::keyClick(f->Dir1, Qt::Key_Return);
    EXPECT_EQ(f->Dir1->Path(), "/");
    EXPECT_EQ(f->Label2->text(), "/");
}

TEST(FolderTree, StoredRootFolderIsRestored) {
    TempFolder work;
    FormFixture f(work.path());
    // Stored before f.start(), which reads it. The fixture was given the work folder, so ending at
    // "/" shows that the stored value decided.
    ASSERT_TRUE(f.settings->SaveSetting(QStringLiteral("Tavelo 3.0"), QStringLiteral("LastLogin"),
                                        QStringLiteral("LastDir"), QStringLiteral("/")));
    f.start();
    EXPECT_EQ(f->Dir1->Path(), "/");
    EXPECT_EQ(f->Label2->text(), "/");
}

TEST(DriveList, StoredDriveTextSelectsOnlyThatVolume) {
    TempFolder work;
    FormFixture f(work.path());
    f.volumes.volumes = {{"/", QString(), true}, {work.pathBytes(), QStringLiteral("W"), true}};
    ASSERT_TRUE(f.load());
    struct Case {
        QString text;
        bool selects;
        // Compared just when `selects` is true; a refused text must leave the drive list on "/".
        QString selected;
    };
    const QString w = work.path();
    // The path decides and the label does not: "[Relabelled]" still finds the entry marked "[W]".
    // The path has to match whole, so a folder below the volume is refused.
    for (const Case& c : {
             Case{w + QStringLiteral(" [W]"), true, w + QStringLiteral(" [W]")},
             Case{w + QStringLiteral(" [Relabelled]"), true, w + QStringLiteral(" [W]")},
             Case{w, true, w + QStringLiteral(" [W]")},
             Case{QStringLiteral("/"), true, QStringLiteral("/")},
             // A volume that has gone is not mistaken for the root that holds its old place.
             Case{QStringLiteral("/media/tavelo-gone [Old]"), false, QString()},
             Case{w + QStringLiteral("/sub"), false, QString()},
             Case{QString(), false, QString()},
         }) {
        (void)f->Drive1->setDrive(QStringLiteral("/"));
        // The list was put back on "/" just before, so a selection left over from the previous
        // case can't pass for this one's.
        const bool selected = f->Drive1->setDrive(c.text);
        EXPECT_EQ(selected, c.selects) << c.text.toStdString();
        EXPECT_EQ(f->Drive1->Drive(), c.selects ? c.selected : QStringLiteral("/"))
            << c.text.toStdString();
    }
}

TEST(FilePickRule, ClickFillsFromAndToAndRecountsWithoutTouchingTheStatus) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("b.txt");
    FormFixture f(folder.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    // The bar and the counter get values the click has to replace, so a handler that skipped
    // either would show.
    f->ProgressBar->setValue(100);
    f->Label23->setText(QStringLiteral("stale"));
    const QString status = f->status->text();

    QTest::mouseClick(f->File1->viewport(), Qt::LeftButton, {},
                      centreOfRow(f->File1, test::rowOf(*f->File1, "b.txt")));

    EXPECT_EQ(f->OneRenameFrom->text(), "b.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "b.txt");
    EXPECT_EQ(f->Label23->text(), "2");
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
    EXPECT_EQ(f->status->text(), status);
}

TEST(FilePickRule, ClickOnTheMassivePageFillsTheSinglePageButNotItsOwnCounter) {
    TempFolder folder;
    folder.file("a.txt");
    folder.file("b.doc");
    FormFixture f(folder.path());
    f.start();
    f->Check1->setChecked(true);
    f->TabStrip1->setCurrentIndex(0);
    ASSERT_TRUE(f->File1->isVisible());
    // A marker that is not a number: a recount of Label3, even to the same figure, would overwrite
    // it.
    f->Label3->setText(QStringLiteral("untouched"));
    f->Label23->setText(QStringLiteral("stale"));

    QTest::mouseClick(f->File1->viewport(), Qt::LeftButton, {},
                      centreOfRow(f->File1, test::rowOf(*f->File1, "a.txt")));

    EXPECT_EQ(f->OneRenameFrom->text(), "a.txt");
    EXPECT_EQ(f->OneRenameTo->text(), "a.txt");
    EXPECT_EQ(f->Label23->text(), QString::number(f->File1->ListCount()));
    EXPECT_EQ(f->Label3->text(), "untouched");
}

TEST(FileOpenRule, DoubleClickHandsTheFullPathToTheShell) {
    TempFolder folder;
    folder.folder("sub");
    folder.file("sub/report.txt");
    // The byte E9 on its own is not valid UTF-8, so this name survives only if it is carried as
    // bytes all the way to the shell.
    folder.file(QByteArray("sub/caf\xe9.txt"));
    FormFixture f(folder.path() + QStringLiteral("/sub"));
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    const QString status = f->status->text();
    for (const QByteArray& name : {QByteArray("report.txt"), QByteArray("caf\xe9.txt")}) {
        f.shell.opened.clear();
        // Names go through fromBytes to be looked up in the list and back through toBytes for the
        // comparison, so both directions are tested. A missing name gives a negative row.
        const int row = test::rowOf(*f->File1, FileNames::fromBytes(name));
        ASSERT_GE(row, 0);
        // A real double-click: a first click, then the second press that the toolkit reports as
        // a double-click.
        QTest::mouseClick(f->File1->viewport(), Qt::LeftButton, {}, centreOfRow(f->File1, row));
        QTest::mouseDClick(f->File1->viewport(), Qt::LeftButton, {}, centreOfRow(f->File1, row));
        // Exactly one: the first click of the pair selects the file and must not open it as well.
        ASSERT_EQ(f.shell.opened.size(), 1u) << name.constData();
        // The exact bytes of the file, never a look-alike.
        EXPECT_EQ(FileNames::toBytes(f.shell.opened[0]), folder.pathBytes() + "/sub/" + name);
    }
    EXPECT_EQ(f->status->text(), status);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    ::unlink((folder.pathBytes() + "/sub/caf\xe9.txt").constData());
}

TEST(FileOpenRule, EnterOnTheListOpensTheSelectedFile) {
    TempFolder folder;
    folder.file("only.txt");
    FormFixture f(folder.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    f->File1->setFocus();
    // The click makes the row current for the Return key. As it opens nothing, the one recorded
    // entry comes from the key.
    QTest::mouseClick(f->File1->viewport(), Qt::LeftButton, {}, centreOfRow(f->File1, 0));
    QTest::keyClick(f->File1, Qt::Key_Return);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0], folder.path() + QStringLiteral("/only.txt"));
}

TEST(ShellArgument, PassesTextsOnAndSpellsNamesThatAreNotUtf8AsFileUrls) {
    struct Case {
        QString target;
        QString expected;
    };
    // A name in valid UTF-8 passes unchanged, spaces included. With the byte E9 the path turns
    // into a URL, and then the space is escaped too: "caf\xe9 x.txt" ends as "caf%E9%20x.txt".
    for (const Case& c : {
             Case{"https://example.org", "https://example.org"},
             Case{"mailto:support@example.org", "mailto:support@example.org"},
             Case{"/home/u/r\u00e9sum\u00e9 1.txt", "/home/u/r\u00e9sum\u00e9 1.txt"},
             Case{FileNames::fromBytes("/tmp/caf\xe9 x.txt"), "file:///tmp/caf%E9%20x.txt"},
         })
        EXPECT_EQ(shellArgument(c.target), c.expected) << c.target.toStdString();
}

TEST(CountRule, EverySinglePageFilterChangeRecountsBothCountersAtOnce) {
    TempFolder folder;
    for (const char* name : {"a.txt", "b.TXT", "c.doc", "README", "Makefile"})
        folder.file(name);
    FormFixture f(folder.path());
    f.start();
    struct Case {
        const char* ext;
        const char* count;
    };
    // Traced over the five names: "txt" finds a.txt and b.TXT, as case is ignored; an empty text
    // makes the pattern "*.", which finds README and Makefile, the names without a dot; "*" makes
    // "*.*", which lists all five, those two included.
    for (const Case& c :
         {Case{"txt", "2"}, Case{"", "2"}, Case{"*", "5"}, Case{"doc", "1"}, Case{"pdf", "0"}}) {
        f->onefile_ext_text->setText(QString::fromUtf8(c.ext));
        EXPECT_EQ(f->File1->Pattern(), QStringLiteral("*.") + QString::fromUtf8(c.ext));
        EXPECT_EQ(f->Label23->text(), c.count) << c.ext;
        EXPECT_EQ(f->Label3->text(), c.count) << c.ext;
    }
}

} // namespace

namespace {

// A drag of `urls` from another program, let go at `target`'s centre: whether the window took
// it. With `dataGoneAtDrop` the drop itself carries no data, as over X11 when the dragging
// program's answer comes too late.
bool dropOn(QWidget* target, const QList<QUrl>& urls, bool dataGoneAtDrop = false) {
    QMimeData data;
    data.setUrls(urls);
    // Has no urls: a drop with it can succeed only if the window kept what the enter event
    // carried.
    QMimeData none;
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A refused enter ends the drag for this widget, so no drop is sent and the answer is already
    // known.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, dataGoneAtDrop ? &none : &data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Encodes the raw bytes, keeping the slashes, so a name that is not UTF-8 gets through: E9 becomes
// "%E9". The encoded text is plain ASCII, which makes the Latin-1 conversion lossless.
QUrl urlOf(const QByteArray& path) {
    return QUrl(QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/")));
}

} // namespace

// A folder dropped on the window is shown, as one given on the command line; a file stands for
// its folder; a drop on a text box is the window's, and leaves the box's text alone. What is no
// local folder or file changes nothing.
TEST(DropRule, AFolderOrAFileDroppedOnTheWindowShowsItsFolder) {
    TempFolder start;
    TempFolder other;
    other.file("x.txt");
    other.file("y.txt");
    other.folder("sub");
    other.folder(QByteArray("caf\xe9"));
    other.file(QByteArray("caf\xe9/z"));
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool onTextBox;
        bool dataGoneAtDrop;
        // Whether the drop is accepted, which is not whether the folder changes: a path that is
        // not there is accepted and still leaves the start folder shown.
        bool taken;
        QByteArray shown; // empty: the start folder stays
    };
    const QByteArray o = other.pathBytes();
    // A folder given with a trailing slash is shown without it, and a web address ahead of a local
    // folder is skipped, not taken as a reason to refuse the drop.
    const std::vector<Case> cases = {
        {"a folder", {urlOf(o)}, false, false, true, o},
        {"a folder with a trailing slash", {urlOf(o + "/")}, false, false, true, o},
        {"a file", {urlOf(o + "/x.txt")}, false, false, true, o},
        {"a folder, on a text box", {urlOf(o + "/sub")}, true, false, true, o + "/sub"},
        {"a folder, its data gone at the drop", {urlOf(o)}, false, true, true, o},
        {"a folder, on a text box, its data gone", {urlOf(o)}, true, true, true, o},
        {"a folder whose name is not UTF-8",
         {urlOf(o + "/caf\xe9")},
         false,
         false,
         true,
         o + "/caf\xe9"},
        {"a web address first", {QUrl("https://example.org/"), urlOf(o)}, false, false, true, o},
        {"a path that is not there", {urlOf(o + "/gone")}, false, false, true, QByteArray()},
        {"only a web address", {QUrl("https://example.org/")}, false, false, false, QByteArray()},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that no folder or remembered drag data carries over.
        FormFixture f(start.path());
        f.start();
        // Serves twice: a path inserted into the box by the drop would change this text, and as a
        // filter it matches exactly x.txt and y.txt.
        f->Text1->setText(QStringLiteral("txt"));
        // The cast gives both branches of the conditional a common type, QWidget*.
        QWidget* target = c.onTextBox ? static_cast<QWidget*>(f->Text1) : &f.form();
        EXPECT_EQ(dropOn(target, c.urls, c.dataGoneAtDrop), c.taken) << c.name;
        const QByteArray expected = c.shown.isEmpty() ? start.pathBytes() : c.shown;
        EXPECT_EQ(FileNames::toBytes(f->Dir1->Path()), expected) << c.name;
        // Compared as bytes, because a folder name that is not UTF-8 could look right as text and
        // still be another name.
        EXPECT_EQ(f->File1->pathBytes(), expected) << c.name;
        EXPECT_EQ(f->Text1->text(), "txt") << c.name;
        // The count of two holds for this folder alone; its subfolders are not counted as files.
        if (c.shown == o)
            EXPECT_EQ(f->File1->ListCount(), 2) << c.name;
    }
}
