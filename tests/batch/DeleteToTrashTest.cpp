// Delete on the Massive and the Single page, as the window shows it: its status texts, the
// list and the counts. Where the files go in the Trash, with their records, and how they come
// back are tested on the engine's calls (TrashOperationsTest.cpp).

#include "names/FileName.h"
#include "support/BatchSupport.h"
#include "support/FatVolume.h"
#include "support/OtherVolume.h"
#include "support/TrashSupport.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FormFixture;
using test::TempFolder;

// Names that the list must show, and the window must hand to the engine, byte for byte.
const QByteArray AwkwardNames[] = {
    "plain.txt",     "not utf-8 \xff\xfe.txt",       "100% sure%41.txt",     "two  spaces .txt",
    "new\nline.txt", "caf\xc3\xa9 \xe2\x82\xac.txt", "?#&=+;,:@[]!$'().txt",
};

// Deletes `name` on the Single page, answered Yes.
void deleteOnSinglePage(FormFixture& f, const QByteArray& name) {
    f->TabStrip1->setCurrentIndex(1);
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    f->OneRenameFrom->setText(FileNames::fromBytes(name));
    f.confirmation.answer = true;
    f->Command6->click();
}

TEST(DeleteToTrash, MassiveDeleteOfAwkwardNamesCompletesAndEmptiesTheList) {
    TempFolder folder;
    for (const QByteArray& name : AwkwardNames)
        folder.file(name, "content of " + name);
    folder.file("keep.doc", "keep");
    FormFixture f(folder.path());
    f.start();
    test::prepareBatch(f, Batch::Delete);
    ASSERT_EQ(f->File1->ListCount(), qsizetype(std::size(AwkwardNames)));
    test::clickBatch(f, Batch::Delete);
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(f->Label3->text(), "0");
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"keep.doc"});
}

TEST(DeleteToTrash, SingleDeleteOfAwkwardNamesCompletesAndCountsNone) {
    TempFolder folder;
    const QByteArray names[] = {"not utf-8 \xff\xfe.txt", "100% sure%41.txt"};
    for (const QByteArray& name : names)
        folder.file(name, "content of " + name);
    folder.file("keep.doc", "keep");
    FormFixture f(folder.path());
    f.start();
    for (const QByteArray& name : names) {
        deleteOnSinglePage(f, name);
        EXPECT_EQ(f->status->text(), "Status: Delete completed") << name.toStdString();
    }
    EXPECT_EQ(f->Label23->text(), "0");
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"keep.doc"});
}

void deleteEveryTxt(FormFixture& f, bool single) {
    if (single) {
        for (const char* name : {"f1.txt", "f2.txt"})
            deleteOnSinglePage(f, name);
    } else {
        test::typeAndRunBatch(f, Batch::Delete);
    }
}

TEST(DeleteToTrash, OnAnotherVolumeDeleteAndUndoComplete) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        test::OtherVolume volume;
        REQUIRE_MOUNT(volume.mount);
        FormFixture f(QString::fromUtf8(volume.folder));
        f.start();
        deleteEveryTxt(f, single);
        EXPECT_EQ(f->status->text(), single ? "Status: Delete completed" : "Status: Completed");
        EXPECT_EQ(test::entriesOf(volume.folder), std::vector<QByteArray>{"keep.doc"});

        // And back from there.
        f->TabStrip1->setFocus();
        f->Form1_Undo();
        EXPECT_EQ(f->status->text(), "Status: Undo completed");
        // The Single page's last delete, or the whole batch.
        EXPECT_EQ(test::entriesOf(volume.folder),
                  single ? (std::vector<QByteArray>{"f2.txt", "keep.doc"})
                         : (std::vector<QByteArray>{"f1.txt", "f2.txt", "keep.doc"}));
    }
}

// A FAT volume (a camera card, a USB stick) through FUSE has neither RENAME_NOREPLACE nor hard
// links: the files still go to the volume's own trash, and Ctrl+Z brings them back.
TEST(DeleteToTrash, OnAFatVolumeDeleteAndUndoComplete) {
    const QByteArray own = "/.Trash-" + QByteArray::number(geteuid());
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        test::FatVolume volume;
        REQUIRE_FAT_VOLUME(volume);
        for (const char* name : {"f1.txt", "f2.txt", "keep.doc"})
            volume.file(name, name);
        const QByteArray top = volume.pathBytes();
        FormFixture f(volume.path());
        f.start();
        deleteEveryTxt(f, single);
        EXPECT_EQ(f->status->text(), single ? "Status: Delete completed" : "Status: Completed");
        EXPECT_EQ(test::entriesOf(top), (std::vector<QByteArray>{own.mid(1), "keep.doc"}));

        f->TabStrip1->setFocus();
        f->Form1_Undo();
        EXPECT_EQ(f->status->text(), "Status: Undo completed");
        // The Single page's last delete, or the whole batch.
        EXPECT_EQ(test::entriesOf(top),
                  single ? (std::vector<QByteArray>{own.mid(1), "f2.txt", "keep.doc"})
                         : (std::vector<QByteArray>{own.mid(1), "f1.txt", "f2.txt", "keep.doc"}));
    }
}

// A read-only volume has no trash and cannot get one: the file stays, and the item fails.
TEST(DeleteToTrash, AFileThatCannotGoToATrashIsNamedAndNothingIsUndone) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        test::OtherVolume volume;
        REQUIRE_MOUNT(volume.mount);
        ASSERT_TRUE(volume.mount.makeReadOnly()) << std::strerror(errno);
        FormFixture f(QString::fromUtf8(volume.folder));
        f.start();
        deleteEveryTxt(f, single);
        EXPECT_EQ(f->status->text(), single ? "Status: ERROR - f2.txt" : "Status: ERROR - f1.txt");
        EXPECT_EQ(test::entriesOf(volume.folder),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt", "keep.doc"}));

        f->TabStrip1->setFocus();
        f->Form1_Undo();
        EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
    }
}

} // namespace
