// Symbolic links: a link to a file is renamed and deleted as the link, its target untouched;
// links to folders, dangling links, pipes and links to pipes are not files and are never
// touched.

#include "support/BatchSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

void link(TempFolder& folder, const QByteArray& target, const QByteArray& name) {
    ASSERT_EQ(symlink(target.constData(), (folder.pathBytes() + '/' + name).constData()), 0);
}

// A folder with links of every kind, and a second folder that holds the outside target.
struct LinkFolders {
    TempFolder folder;
    TempFolder outside;

    LinkFolders() {
        folder.file("target.dat", "target");
        folder.file("plain.txt", "plain");
        folder.folder("sub");
        link(folder, "target.dat", "to-file.txt");
        link(folder, outside.pathBytes() + "/secret.txt", "to-outside.txt");
        link(folder, "sub", "to-folder.txt");
        link(folder, "nowhere", "dangling.txt");
        mkfifo((folder.pathBytes() + "/pipe.txt").constData(), 0644);
        link(folder, "pipe.txt", "to-pipe.txt");
        outside.file("secret.txt", "secret");
    }
};

// The batches list and change the links to files, as the files themselves; the targets, the
// links to folders, pipes and dangling links stay as they are.
TEST(Links, BatchesChangeTheLinksToFilesNeverTheirTargets) {
    for (const Batch batch : {Batch::Extension, Batch::Delete}) {
        LinkFolders d;
        const Snapshot outside = d.outside.tree();
        Snapshot expected = d.folder.tree();
        FormFixture f(d.folder.path());
        f.start();
        test::prepareBatch(f, batch);
        EXPECT_EQ(test::listOf(*f->File1),
                  (std::vector<QString>{"plain.txt", "to-file.txt", "to-outside.txt"}))
            << test::batchName(batch);
        for (const QByteArray name : {"plain.txt", "to-file.txt", "to-outside.txt"})
            test::applyBatch(expected, batch, name);
        test::clickBatch(f, batch);
        EXPECT_EQ(f->status->text(), "Status: Completed") << test::batchName(batch);
        EXPECT_EQ(d.folder.tree(), expected) << test::batchName(batch);
        EXPECT_EQ(d.outside.tree(), outside) << test::batchName(batch);
    }
}

TEST(Links, SinglePageTakesTheLinkAsTheFile) {
    LinkFolders d;
    const Snapshot outside = d.outside.tree();
    Snapshot expected = d.folder.tree();
    FormFixture f(d.folder.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    f->OneRenameFrom->setText(QStringLiteral("to-outside.txt"));
    f->OneRenameTo->setText(QStringLiteral("renamed.txt"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    expected["renamed.txt"] = expected.at("to-outside.txt");
    expected.erase("to-outside.txt");
    EXPECT_EQ(d.folder.tree(), expected);

    f->OneRenameFrom->setText(QStringLiteral("renamed.txt"));
    f.confirmation.answer = true;
    f->Command6->click();
    EXPECT_EQ(f->status->text(), "Status: Delete completed");
    expected.erase("renamed.txt");
    EXPECT_EQ(d.folder.tree(), expected);
    EXPECT_EQ(d.outside.tree(), outside);
}

TEST(Links, FolderLinksAndDanglingLinksAreNotFilesOnTheSinglePage) {
    LinkFolders d;
    const Snapshot before = d.folder.tree();
    FormFixture f(d.folder.path());
    f.start();
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    f.confirmation.answer = true;
    for (const char* name : {"to-folder.txt", "dangling.txt", "pipe.txt", "to-pipe.txt"}) {
        f->OneRenameFrom->setText(QString::fromUtf8(name));
        f->OneRenameTo->setText(QStringLiteral("renamed.txt"));
        f->singlefileok->click();
        EXPECT_EQ(f->status->text(), "Status: " + QString::fromUtf8(name) + " does not exist");
        f->Command6->click();
        EXPECT_EQ(f->status->text(), "Status: " + QString::fromUtf8(name) + " does not exist");
    }
    EXPECT_EQ(d.folder.tree(), before);
}

// A rename never replaces an entry of the new name, whatever it is: a dangling link, a link to
// a folder, a folder.
TEST(Links, ExistingLinksAreNeverReplacedByARename) {
    for (const char* to : {"dangling.txt", "to-folder.txt", "sub", "to-file.txt"}) {
        LinkFolders d;
        const Snapshot before = d.folder.tree();
        FormFixture f(d.folder.path());
        f.start();
        f->onefile_ext_text->setText(QStringLiteral("txt"));
        f->OneRenameFrom->setText(QStringLiteral("plain.txt"));
        f->OneRenameTo->setText(QString::fromUtf8(to));
        f->singlefileok->click();
        EXPECT_EQ(f->status->text(), "Status: ERROR - plain.txt") << to;
        EXPECT_EQ(d.folder.tree(), before) << to;
    }
}

// Two names of one file (a hard link): renaming one to the other would change nothing, so it
// must be reported as the failure it is, never as done.
TEST(HardLinks, RenamingOneNameOfAFileToItsOtherNameFails) {
    TempFolder folder;
    folder.file("a.txt", "shared");
    folder.file("b.txt", "b");
    ASSERT_EQ(::link((folder.pathBytes() + "/a.txt").constData(),
                     (folder.pathBytes() + "/a.bak").constData()),
              0);
    const Snapshot before = folder.tree();
    FormFixture f(folder.path());
    f.start();
    f->OneRenameFrom->setText(QStringLiteral("a.txt"));
    f->OneRenameTo->setText(QStringLiteral("a.bak"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt");
    EXPECT_EQ(folder.tree(), before);

    // The batch finds a.bak in the way before it starts, and asks; No leaves everything.
    f.confirmation.answer = false;
    test::typeAndRunBatch(f, Batch::Extension);
    EXPECT_EQ(f.confirmation.questions.size(), 1u);
    EXPECT_EQ(f->status->text(), "Status: ERROR - a.txt");
    EXPECT_EQ(folder.tree(), before);
}

} // namespace
