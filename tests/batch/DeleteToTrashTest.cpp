// Delete on the Massive and the Single page moves the files into the desktop's Trash, on the
// volume they are on, and never deletes anything for good.

#include "names/FileName.h"
#include "support/BatchSupport.h"
#include "support/FatVolume.h"
#include "support/TrashSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FormFixture;
using test::TempFolder;

// Names that only a byte-exact record brings back.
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

// Each name in the Trash with its content and a record of where it came from; the folder
// keeps only keep.doc; trash-list, another reader of the Trash, shows the same.
void expectInTheHomeTrash(FormFixture& f, const TempFolder& folder,
                          const std::vector<QByteArray>& names) {
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"keep.doc"});
    std::vector<QByteArray> entries = names;
    std::vector<QByteArray> records;
    for (const QByteArray& name : names)
        records.push_back(name + ".trashinfo");
    std::sort(entries.begin(), entries.end());
    std::sort(records.begin(), records.end());
    EXPECT_EQ(test::entriesOf(f.trashFiles()), entries);
    EXPECT_EQ(test::entriesOf(f.trashInfo()), records);
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(test::readAll(f.trashFiles() + name), "content of " + name);
        EXPECT_EQ(test::recordedPath(f.trashInfo() + name + ".trashinfo"),
                  folder.pathBytes() + '/' + name);
    }
    const std::optional<QString> listed = test::trashList(f.dataHome.path());
    if (!listed) {
        ADD_FAILURE() << "trash-list (Debian package trash-cli) is not installed";
        return;
    }
    for (const QByteArray& name : names) {
        EXPECT_TRUE(listed->contains(test::trashListLine(f.trashInfo() + name + ".trashinfo")))
            << name.toStdString() << " not in:\n"
            << listed->toStdString();
    }
}

TEST(DeleteToTrash, MassiveDeleteMovesEveryListedFileWithItsExactPath) {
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
    expectInTheHomeTrash(f, folder, {std::begin(AwkwardNames), std::end(AwkwardNames)});
}

TEST(DeleteToTrash, SingleDeleteMovesTheFileWithItsExactPath) {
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
    expectInTheHomeTrash(f, folder, {std::begin(names), std::end(names)});
}

// A tmpfs mounted in a temporary folder: a volume of its own, with a folder of files on it.
struct OtherVolume {
    OtherVolume()
        : top(root.pathBytes() + "/volume")
        , made(::mkdir(top.constData(), 0755) == 0)
        , mount(top, "size=4m,mode=0755")
        , folder(top + "/sub") {
        if (mount.mounted() && ::mkdir(folder.constData(), 0755) == 0) {
            for (const char* name : {"f1.txt", "f2.txt", "keep.doc"}) {
                FILE* file = std::fopen((folder + '/' + name).constData(), "wb");
                if (file) {
                    std::fputs(name, file);
                    std::fclose(file);
                }
            }
        }
    }

    TempFolder root;
    QByteArray top;
    bool made;
    test::TmpfsMount mount;
    QByteArray folder;
};

void deleteEveryTxt(FormFixture& f, bool single) {
    if (single) {
        for (const char* name : {"f1.txt", "f2.txt"})
            deleteOnSinglePage(f, name);
    } else {
        test::typeAndRunBatch(f, Batch::Delete);
    }
}

TEST(DeleteToTrash, FilesOnAnotherVolumeGoToThatVolumesTrash) {
    const QByteArray own = "/.Trash-" + QByteArray::number(geteuid());
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        OtherVolume volume;
        REQUIRE_MOUNT(volume.mount);
        FormFixture f(QString::fromUtf8(volume.folder));
        f.start();
        deleteEveryTxt(f, single);
        EXPECT_EQ(f->status->text(), single ? "Status: Delete completed" : "Status: Completed");
        EXPECT_EQ(test::entriesOf(volume.folder), std::vector<QByteArray>{"keep.doc"});
        EXPECT_EQ(test::entriesOf(volume.top + own + "/files"),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt"}));
        EXPECT_EQ(test::recordedPath(volume.top + own + "/info/f2.txt.trashinfo"),
                  volume.folder + "/f2.txt");
        // Never the home trash: that is on another volume.
        struct stat st;
        EXPECT_NE(::lstat(f.trashPath().constData(), &st), 0);
        if (const std::optional<QString> listed = test::trashList(f.dataHome.path())) {
            EXPECT_TRUE(
                listed->contains(test::trashListLine(volume.top + own + "/info/f1.txt.trashinfo")))
                << listed->toStdString();
        }

        // And back from there.
        f->TabStrip1->setFocus();
        f->Form1_Undo();
        EXPECT_EQ(f->status->text(), "Status: Undo completed");
        // The Single page's last delete, or the whole batch.
        EXPECT_EQ(test::entriesOf(volume.folder),
                  single ? (std::vector<QByteArray>{"f2.txt", "keep.doc"})
                         : (std::vector<QByteArray>{"f1.txt", "f2.txt", "keep.doc"}));
        EXPECT_EQ(test::entriesOf(volume.top + own + "/files"),
                  single ? std::vector<QByteArray>{"f1.txt"} : std::vector<QByteArray>{});
    }
}

// A FAT volume (a camera card, a USB stick) through FUSE has neither RENAME_NOREPLACE nor hard
// links: the files still go to the volume's own trash, and Ctrl+Z brings them back.
TEST(DeleteToTrash, FilesOnAFatVolumeGoToItsTrashAndComeBack) {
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
        EXPECT_EQ(test::entriesOf(top + own + "/files"),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt"}));
        EXPECT_EQ(test::readAll(top + own + "/files/f2.txt"), "f2.txt");
        EXPECT_EQ(test::recordedPath(top + own + "/info/f2.txt.trashinfo"), top + "/f2.txt");

        f->TabStrip1->setFocus();
        f->Form1_Undo();
        EXPECT_EQ(f->status->text(), "Status: Undo completed");
        // The Single page's last delete, or the whole batch.
        EXPECT_EQ(test::entriesOf(top),
                  single ? (std::vector<QByteArray>{own.mid(1), "f2.txt", "keep.doc"})
                         : (std::vector<QByteArray>{own.mid(1), "f1.txt", "f2.txt", "keep.doc"}));
        EXPECT_EQ(test::readAll(top + "/f2.txt"), "f2.txt");
        EXPECT_EQ(test::entriesOf(top + own + "/files"),
                  single ? std::vector<QByteArray>{"f1.txt"} : std::vector<QByteArray>{});
    }
}

// A read-only volume has no trash and cannot get one: the file stays, and the item fails.
TEST(DeleteToTrash, AFileThatCannotGoToATrashStays) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        OtherVolume volume;
        REQUIRE_MOUNT(volume.mount);
        ASSERT_TRUE(volume.mount.makeReadOnly()) << std::strerror(errno);
        FormFixture f(QString::fromUtf8(volume.folder));
        f.start();
        deleteEveryTxt(f, single);
        EXPECT_EQ(f->status->text(), single ? "Status: ERROR - f2.txt" : "Status: ERROR - f1.txt");
        EXPECT_EQ(test::entriesOf(volume.folder),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt", "keep.doc"}));
        EXPECT_EQ(test::readAll(volume.folder + "/f1.txt"), "f1.txt");
        EXPECT_EQ(test::entriesOf(volume.top), std::vector<QByteArray>{"sub"});

        f->TabStrip1->setFocus();
        f->Form1_Undo();
        EXPECT_EQ(f->status->text(), "Status: Nothing to undo");
    }
}

} // namespace
