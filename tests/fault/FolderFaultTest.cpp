// The shown folder goes away, becomes unreadable, or its volume disappears while the window
// shows it; and folders whose names are not valid UTF-8.

#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"

#include "names/FileName.h"
#include "support/TrashSupport.h"

#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FaultyFileSystem;
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

void fillWork(TempFolder& parent) {
    parent.folder("work");
    parent.file("work/f1.txt", "one");
    parent.file("work/f2.txt", "two");
    parent.file("work/keep.doc", "keep");
}

QString workPath(const TempFolder& parent) {
    return parent.path() + QStringLiteral("/work");
}

// Another program moves the shown folder "work" to "moved" and puts a link to "other" at its
// path.
bool moveAwayAndLinkOtherAtItsPath(const TempFolder& parent) {
    const QByteArray work = parent.pathBytes() + "/work";
    return ::rename(work.constData(), (parent.pathBytes() + "/moved").constData()) == 0 &&
           symlink("other", work.constData()) == 0;
}

// After the folder has gone: every page refuses with its fixed texts and touches nothing.
void expectEveryPageRefuses(FormFixture& f, const TempFolder& parent) {
    const Snapshot before = parent.tree();
    f->TabStrip1->setCurrentIndex(0);
    f->Label41_Click();
    f->Text1->setText(QStringLiteral("tx"));
    f->Text1->setText(QStringLiteral("txt"));
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(f->status->text(), "Status: Not ready");
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: cannot find any files");
    f.confirmation.answer = true;
    f->Command7->click();
    EXPECT_EQ(f->status->text(), "Status: cannot find any files");

    f->TabStrip1->setCurrentIndex(1);
    f->OneRenameFrom->setText(QStringLiteral("f1.txt"));
    f->OneRenameTo->setText(QStringLiteral("g1.txt"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: f1.txt does not exist");
    f->Command6->click();
    EXPECT_EQ(f->status->text(), "Status: f1.txt does not exist");
    EXPECT_EQ(parent.tree(), before);
}

// Another program moves the shown folder away and puts a link to a different folder at its
// path: every operation still works on the folder the list read, never on the other one.
TEST(ShownFolder, MovedAwayAndItsPathTakenOverTheListedFolderIsWorkedOn) {
    for (const Batch batch : {Batch::Extension, Batch::Keyword, Batch::Delete}) {
        TempFolder parent;
        fillWork(parent);
        parent.folder("other");
        parent.file("other/f1.txt", "theirs");
        parent.file("other/f9.txt", "theirs too");
        FormFixture f(workPath(parent));
        f.start();
        test::prepareBatch(f, batch);
        ASSERT_EQ(f->File1->ListCount(), 2) << test::batchName(batch);

        ASSERT_TRUE(moveAwayAndLinkOtherAtItsPath(parent)) << strerror(errno);
        Snapshot expected = parent.tree();
        for (const QByteArray name : {"f1.txt", "f2.txt"}) {
            const QByteArray content = expected.at("moved/" + name);
            expected.erase("moved/" + name);
            if (batch == Batch::Extension)
                expected["moved/" + name.chopped(4) + ".bak"] = content;
            else if (batch == Batch::Keyword)
                expected["moved/file-" + name.mid(1)] = content;
        }
        test::clickBatch(f, batch);

        EXPECT_EQ(f->status->text(), "Status: Completed") << test::batchName(batch);
        EXPECT_EQ(parent.tree(), expected) << test::batchName(batch);
        if (batch == Batch::Delete) {
            // The Trash records where the files really were.
            for (const QByteArray name : {"f1.txt", "f2.txt"})
                EXPECT_EQ(test::recordedPath(f.trashInfo() + name + ".trashinfo"),
                          parent.pathBytes() + "/moved/" + name);
        }
    }
}

// The Single page's rename and delete, and the file list's double-click that opens a file.
TEST(ShownFolder, MovedAwayAndItsPathTakenOverOneFileIsActedOnInTheListedFolder) {
    enum class Act { Rename, Delete, Open };
    for (const Act act : {Act::Rename, Act::Delete, Act::Open}) {
        const char* what = act == Act::Rename ? "rename" : act == Act::Delete ? "delete" : "open";
        TempFolder parent;
        fillWork(parent);
        parent.folder("other");
        parent.file("other/f1.txt", "theirs");
        FormFixture f(workPath(parent));
        f.start();
        f->TabStrip1->setCurrentIndex(1);
        f->onefile_ext_text->setText(QStringLiteral("txt"));
        ASSERT_EQ(f->File1->ListCount(), 2);
        ASSERT_EQ(f->File1->List(0), "f1.txt");
        f->File1->setCurrentIndex(f->File1->model()->index(0, 0));
        f->OneRenameFrom->setText(QStringLiteral("f1.txt"));
        f->OneRenameTo->setText(QStringLiteral("g1.txt"));

        ASSERT_TRUE(moveAwayAndLinkOtherAtItsPath(parent)) << strerror(errno);
        Snapshot expected = parent.tree();
        if (act == Act::Rename)
            expected["moved/g1.txt"] = expected.at("moved/f1.txt");
        if (act != Act::Open)
            expected.erase("moved/f1.txt");

        f.confirmation.answer = true;
        if (act == Act::Open)
            f->File1_DblClick();
        else
            (act == Act::Rename ? f->singlefileok : f->Command6)->click();
        EXPECT_EQ(parent.tree(), expected) << what;
        if (act == Act::Rename) {
            EXPECT_EQ(f->status->text(), "Status: Rename completed");
        }
        if (act == Act::Delete) {
            EXPECT_EQ(f->status->text(), "Status: Delete completed");
            EXPECT_EQ(test::recordedPath(f.trashInfo() + "f1.txt.trashinfo"),
                      parent.pathBytes() + "/moved/f1.txt");
        }
        if (act == Act::Open) {
            ASSERT_EQ(f.shell.opened.size(), 1u);
            EXPECT_EQ(FileNames::toBytes(f.shell.opened[0]), parent.pathBytes() + "/moved/f1.txt");
        }
    }
}

// The path of the shown folder comes to name another folder, or none, and the list is read
// again before the window has heard of it (a pattern typed at once): the list stays empty, so
// nothing is done anywhere, and the window then leaves the folder as it leaves a removed one.
TEST(ShownFolder, ReadAgainAfterItsPathNamesAnotherFolderListsNothing) {
    struct Case {
        const char* name;
        // Run in the folder above "work".
        std::function<bool(const QByteArray& parent)> change;
    };
    const auto moveAway = [](const QByteArray& parent) {
        return ::rename((parent + "/work").constData(), (parent + "/moved").constData()) == 0;
    };
    const Case cases[] = {
        {"moved away", moveAway},
        {"replaced by a link",
         [&](const QByteArray& parent) {
             return moveAway(parent) && symlink("other", (parent + "/work").constData()) == 0;
         }},
        {"replaced by a folder",
         [&](const QByteArray& parent) {
             const QByteArray work = parent + "/work";
             return moveAway(parent) && mkdir(work.constData(), 0700) == 0 &&
                    symlink("../other/f1.txt", (work + "/f5.txt").constData()) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder parent;
        fillWork(parent);
        parent.folder("other");
        parent.file("other/f1.txt", "theirs");
        parent.file("other/f9.txt", "theirs too");
        FormFixture f(workPath(parent));
        f.start();
        test::prepareBatch(f, Batch::Extension);
        ASSERT_EQ(f->File1->ListCount(), 2);

        ASSERT_TRUE(c.change(parent.pathBytes())) << strerror(errno);
        const Snapshot changed = parent.tree();
        f->Text1->setText(QStringLiteral("tx"));
        f->Text1->setText(QStringLiteral("txt"));
        EXPECT_EQ(test::listOf(*f->File1), std::vector<QString>{});
        EXPECT_EQ(f->Label3->text(), "0");
        test::clickBatch(f, Batch::Extension);
        EXPECT_EQ(f->status->text(), "Status: cannot find any files");
        EXPECT_EQ(parent.tree(), changed);

        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Dir1->Path() == parent.path(); }, 10000));
        EXPECT_EQ(f->status->text(), "Status: " + workPath(parent) + " does not exist");
        EXPECT_EQ(f->File1->Path(), parent.path());
    }
}

TEST(ShownFolder, RemovedWhileShownLeavesNothingToDo) {
    TempFolder parent;
    fillWork(parent);
    FormFixture f(workPath(parent));
    f.start();
    for (const char* name : {"f1.txt", "f2.txt", "keep.doc"})
        ASSERT_EQ(unlink((parent.pathBytes() + "/work/" + name).constData()), 0);
    ASSERT_EQ(rmdir((parent.pathBytes() + "/work").constData()), 0);
    expectEveryPageRefuses(f, parent);
}

TEST(ShownFolder, RemovedBeforeTheStartGivesAnEmptyWindow) {
    TempFolder parent;
    parent.folder("gone");
    FormFixture f(parent.path() + QStringLiteral("/gone"));
    ASSERT_EQ(rmdir((parent.pathBytes() + "/gone").constData()), 0);
    parent.file("f1.txt", "one"); // beside the vanished start folder: never to be touched
    f.start();
    EXPECT_EQ(f->Label3->text(), "0");
    expectEveryPageRefuses(f, parent);
}

// Unreadable and unwritable, as a folder without access rights is to a normal user (the tests
// run as root, whom the rights would not stop).
void lockFolder(FaultyFileSystem& faulty, int error) {
    for (auto call :
         {FaultyFileSystem::Hold, FaultyFileSystem::List, FaultyFileSystem::ListFolders,
          FaultyFileSystem::OpenFolder, FaultyFileSystem::Rename, FaultyFileSystem::MoveToTrash})
        faulty.faults.push_back({call, 0, error, "/work"});
}

TEST(ShownFolder, MadeUnreadableWhileShown) {
    TempFolder parent;
    fillWork(parent);
    FormFixture f(workPath(parent));
    FaultyFileSystem faulty(f.realFileSystem);
    f.fileSystem = &faulty;
    f.start();
    test::prepareBatch(f, Batch::Extension);
    ASSERT_EQ(f->File1->ListCount(), 2);
    const Snapshot before = parent.tree();

    lockFolder(faulty, EACCES);
    test::clickBatch(f, Batch::Extension);
    EXPECT_EQ(f->status->text(), "Status: ERROR - f1.txt");
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(parent.tree(), before);
    expectEveryPageRefuses(f, parent);
}

TEST(ShownFolder, UnreadableFolderCannotBeOpened) {
    TempFolder parent;
    fillWork(parent);
    parent.file("top.txt", "top");
    FormFixture f(parent.path());
    FaultyFileSystem faulty(f.realFileSystem);
    lockFolder(faulty, EACCES);
    f.fileSystem = &faulty;
    f.start();
    const Snapshot before = parent.tree();
    EXPECT_FALSE(f->Dir1->setPath(workPath(parent)));
    EXPECT_EQ(f->Dir1->Path(), parent.path());
    EXPECT_EQ(f->Label2->text(), parent.path());
    EXPECT_EQ(f->File1->Path(), parent.path());
    EXPECT_EQ(parent.tree(), before);
}

TEST(Volume, DisappearingWhileShownStopsTheBatchAndReportsNoMedia) {
    TempFolder parent;
    parent.folder("usb");
    parent.file("usb/f1.txt", "one");
    parent.file("usb/f2.txt", "two");
    const QString usb = parent.path() + QStringLiteral("/usb");
    FormFixture f(usb);
    f.volumes.volumes.push_back({FileNames::toBytes(usb), QStringLiteral("USB"), true});
    f.start();
    EXPECT_EQ(f->Drive1->Drive(), usb + QStringLiteral(" [USB]"));
    test::prepareBatch(f, Batch::Extension);
    ASSERT_EQ(f->File1->ListCount(), 2);

    // Unplugged: the medium is gone, the empty mount point stays; its files are elsewhere now.
    f.volumes.volumes.back().ready = false;
    parent.folder("stick");
    for (const char* name : {"f1.txt", "f2.txt"})
        ASSERT_EQ(::rename((parent.pathBytes() + "/usb/" + name).constData(),
                           (parent.pathBytes() + "/stick/" + name).constData()),
                  0);
    const Snapshot unplugged = parent.tree();

    test::clickBatch(f, Batch::Extension);
    EXPECT_EQ(f->status->text(), "Status: ERROR - f1.txt");
    EXPECT_EQ(f->Label3->text(), "0");

    // Choosing the volume again: the drive list falls back and says why.
    ASSERT_TRUE(f->Drive1->setDrive(QStringLiteral("/")));
    ASSERT_TRUE(f->Drive1->setDrive(usb));
    EXPECT_EQ(f->Label2->text(), " ERROR: No media in drive " + usb + QStringLiteral(" [USB]"));
    EXPECT_EQ(f->Drive1->Drive(), "/");
    EXPECT_EQ(parent.tree(), unplugged);
}

// A folder whose name is not valid UTF-8, or begins with a byte-order mark, is worked on under
// its own name, never under a look-alike.
TEST(FolderName, OpenedAndWorkedOnByItsBytes) {
    struct Case {
        const char* what;
        QByteArray name;
        QByteArray lookalike;
    } cases[] = {
        // What a lossy decoding would give.
        {"not UTF-8", "caf\xe9", "caf\xef\xbf\xbd"},
        {"byte-order mark",
         "\xef\xbb\xbf"
         "work",
         "work"},
    };
    for (const Case& c : cases) {
        TempFolder parent;
        parent.folder(c.name);
        parent.file(c.name + "/f1.txt", "one");
        parent.folder(c.lookalike); // must stay untouched
        parent.file(c.lookalike + "/f1.txt", "decoy");
        const QByteArray real = parent.pathBytes() + '/' + c.name;

        FormFixture f(parent.path());
        f.start();
        ASSERT_TRUE(f->Dir1->setPath(FileNames::fromBytes(real))) << c.what;
        EXPECT_EQ(FileNames::toBytes(f->Dir1->Path()), real) << c.what;
        test::prepareBatch(f, Batch::Delete);
        ASSERT_EQ(f->File1->ListCount(), 1) << c.what;
        Snapshot expected = parent.tree();
        expected.erase(c.name + "/f1.txt");
        test::clickBatch(f, Batch::Delete);
        EXPECT_EQ(f->status->text(), "Status: Completed") << c.what;
        EXPECT_EQ(parent.tree(), expected) << c.what;
    }
}

TEST(FolderName, NotValidUtf8StartFolderIsListed) {
    TempFolder parent;
    parent.folder("caf\xe9");
    parent.file("caf\xe9/f1.txt", "one");
    FormFixture f(parent.pathBytes() + "/caf\xe9");
    ASSERT_TRUE(f.load());
    EXPECT_EQ(FileNames::toBytes(f->Dir1->Path()), parent.pathBytes() + "/caf\xe9");
    EXPECT_EQ(f->File1->ListCount(), 1);
}

// The folder tree could not open the start folder (too many open files, say) while the file
// list could read it: the window then shows no folder, and no operation may reach a path that
// is not inside the listed folder.
TEST(ShownFolder, TreeThatCouldNotOpenTheStartFolderLeadsNowhereElse) {
    TempFolder parent;
    fillWork(parent);
    FormFixture f(workPath(parent));
    FaultyFileSystem faulty(f.realFileSystem);
    faulty.faults.push_back({FaultyFileSystem::OpenFolder, 1, EMFILE});
    faulty.faults.push_back({FaultyFileSystem::OpenFolder, 2, EMFILE});
    std::vector<QByteArray> touched;
    faulty.before = [&](FaultyFileSystem::Call call, int, const QByteArray& path) {
        if (call == FaultyFileSystem::Rename || call == FaultyFileSystem::MoveToTrash)
            touched.push_back(path);
    };
    f.fileSystem = &faulty;
    ASSERT_TRUE(f.load());
    const Snapshot before = parent.tree();

    test::typeAndRunBatch(f, Batch::Extension);
    test::typeAndRunBatch(f, Batch::Delete);
    f->TabStrip1->setCurrentIndex(1);
    f->OneRenameFrom->setText(QStringLiteral("f1.txt"));
    f->OneRenameTo->setText(QStringLiteral("g1.txt"));
    f->singlefileok->click();
    f->Command6->click();

    const QByteArray inside = parent.pathBytes() + "/work/";
    for (const QByteArray& path : touched)
        EXPECT_TRUE(path.startsWith(inside)) << path.constData();
    const Snapshot after = parent.tree();
    for (const auto& [name, content] : before) {
        if (!name.startsWith("work/")) {
            EXPECT_EQ(after.count(name) ? after.at(name) : "<gone>", content) << name.constData();
        }
    }
}

} // namespace
