// The engine's deletes move the files into the desktop's Trash, on the volume they are on,
// never delete anything for good, and come back through the undo service; without a window: a
// real folder, a home trash of the test's own, and a scripted UndoUser.

#include "support/FatVolume.h"
#include "support/OtherVolume.h"
#include "support/TrashSupport.h"
#include "support/UndoSupport.h"

#include "files/Trash.h"
#include "files/UndoJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using test::Ending;
using test::ScriptedUndoUser;
using test::TempFolder;

// Names that only a byte-exact record brings back.
const QByteArray AwkwardNames[] = {
    "plain.txt",     "not utf-8 \xff\xfe.txt",       "100% sure%41.txt",     "two  spaces .txt",
    "new\nline.txt", "caf\xc3\xa9 \xe2\x82\xac.txt", "?#&=+;,:@[]!$'().txt",
};

// A home trash in a data folder ($XDG_DATA_HOME) of its own, and the undo service of the run;
// the undo journal goes with it, so that no later test finds it.
struct Desk {
    ~Desk() { UndoJournal::remove(); }
    QByteArray trashPath() const { return dataHome.pathBytes() + "/Trash"; }
    QByteArray trashFiles() const { return trashPath() + "/files/"; }
    QByteArray trashInfo() const { return trashPath() + "/info/"; }

    TempFolder dataHome;
    FreedesktopTrash trash{trashPath(), geteuid()};
    PosixFileSystem files;
    UndoService history{files, trash};
};

// The Massive page's Delete of `names`, in their order, its way back kept; how it ended.
Ending deleteBatchOf(Desk& desk, const std::shared_ptr<HeldFolder>& folder,
                     const std::vector<QByteArray>& names) {
    const BatchItems items{qsizetype(names.size()),
                           [&](qsizetype i) { return QByteArrayView(names[size_t(i)]); }};
    test::EndingReport report;
    desk.history.record(deleteBatch(items, folder, desk.trash, report));
    return report.ending;
}

// The Single page's Delete of `name`, its way back kept; the errno of its failure, 0 if none.
int deleteOneOf(Desk& desk, const std::shared_ptr<HeldFolder>& folder, const QByteArray& name) {
    OperationDone done = deleteOne(folder, desk.trash, name);
    const int error = done.error;
    desk.history.record(std::move(done));
    return error;
}

// Every .txt of the other volume's folder, by the Massive page's batch or the Single page's
// deletes one at a time.
void deleteEveryTxt(Desk& desk, const std::shared_ptr<HeldFolder>& folder, bool single,
                    const Ending& batchEnds, bool deletes) {
    if (single) {
        for (const char* name : {"f1.txt", "f2.txt"}) {
            const int error = deleteOneOf(desk, folder, name);
            if (deletes)
                EXPECT_EQ(error, 0) << name << ": " << std::strerror(error);
            else
                EXPECT_NE(error, 0) << name;
        }
    } else {
        EXPECT_EQ(deleteBatchOf(desk, folder, {"f1.txt", "f2.txt"}), batchEnds);
    }
}

// Each name in the Trash with its content and a record of where it came from; the folder
// keeps only keep.doc; trash-list, another reader of the Trash, shows the same.
void expectInTheHomeTrash(const Desk& desk, const TempFolder& folder,
                          const std::vector<QByteArray>& names) {
    EXPECT_EQ(folder.names(), std::vector<QByteArray>{"keep.doc"});
    std::vector<QByteArray> entries = names;
    std::vector<QByteArray> records;
    for (const QByteArray& name : names)
        records.push_back(name + ".trashinfo");
    std::sort(entries.begin(), entries.end());
    std::sort(records.begin(), records.end());
    EXPECT_EQ(test::entriesOf(desk.trashFiles()), entries);
    EXPECT_EQ(test::entriesOf(desk.trashInfo()), records);
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(test::readAll(desk.trashFiles() + name), "content of " + name);
        EXPECT_EQ(test::recordedPath(desk.trashInfo() + name + ".trashinfo"),
                  folder.pathBytes() + '/' + name);
    }
    const std::optional<QString> listed = test::trashList(desk.dataHome.path());
    if (!listed) {
        ADD_FAILURE() << "trash-list (Debian package trash-cli) is not installed";
        return;
    }
    for (const QByteArray& name : names) {
        EXPECT_TRUE(listed->contains(test::trashListLine(desk.trashInfo() + name + ".trashinfo")))
            << name.toStdString() << " not in:\n"
            << listed->toStdString();
    }
}

// The awkward names and keep.doc, each file holding "content of " and its name.
void fillAwkward(TempFolder& folder, const std::vector<QByteArray>& names) {
    for (const QByteArray& name : names)
        folder.file(name, "content of " + name);
    folder.file("keep.doc", "keep");
}

TEST(TrashOperation, DeleteBatchMovesEveryFileWithItsExactPath) {
    const std::vector<QByteArray> names(std::begin(AwkwardNames), std::end(AwkwardNames));
    TempFolder folder;
    fillAwkward(folder, names);
    Desk desk;
    EXPECT_EQ(deleteBatchOf(desk, test::hold(folder), names), Ending{BatchEnd::Completed});
    expectInTheHomeTrash(desk, folder, names);
}

TEST(TrashOperation, DeleteOneMovesTheFileWithItsExactPath) {
    const std::vector<QByteArray> names = {"not utf-8 \xff\xfe.txt", "100% sure%41.txt"};
    TempFolder folder;
    fillAwkward(folder, names);
    Desk desk;
    const std::shared_ptr<HeldFolder> held = test::hold(folder);
    for (const QByteArray& name : names)
        EXPECT_EQ(deleteOneOf(desk, held, name), 0) << name.toStdString();
    expectInTheHomeTrash(desk, folder, names);
}

TEST(TrashOperation, FilesOnAnotherVolumeGoToThatVolumesTrash) {
    const QByteArray own = "/.Trash-" + QByteArray::number(geteuid());
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        test::OtherVolume volume;
        REQUIRE_MOUNT(volume.mount);
        Desk desk;
        const std::shared_ptr<HeldFolder> held = test::hold(volume.folder);
        deleteEveryTxt(desk, held, single, Ending{BatchEnd::Completed}, true);
        EXPECT_EQ(test::entriesOf(volume.folder), std::vector<QByteArray>{"keep.doc"});
        EXPECT_EQ(test::entriesOf(volume.top + own + "/files"),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt"}));
        EXPECT_EQ(test::recordedPath(volume.top + own + "/info/f2.txt.trashinfo"),
                  volume.folder + "/f2.txt");
        // Never the home trash: that is on another volume.
        struct stat st;
        EXPECT_NE(::lstat(desk.trashPath().constData(), &st), 0);
        if (const std::optional<QString> listed = test::trashList(desk.dataHome.path())) {
            EXPECT_TRUE(
                listed->contains(test::trashListLine(volume.top + own + "/info/f1.txt.trashinfo")))
                << listed->toStdString();
        }

        // And back from there.
        ScriptedUndoUser user;
        EXPECT_TRUE(desk.history.undo(held, user));
        EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{});
        EXPECT_EQ(user.runs, std::vector<Ending>{{BatchEnd::Completed}});
        // The Single page's last delete, or the whole batch.
        EXPECT_EQ(test::entriesOf(volume.folder),
                  single ? (std::vector<QByteArray>{"f2.txt", "keep.doc"})
                         : (std::vector<QByteArray>{"f1.txt", "f2.txt", "keep.doc"}));
        EXPECT_EQ(test::entriesOf(volume.top + own + "/files"),
                  single ? std::vector<QByteArray>{"f1.txt"} : std::vector<QByteArray>{});
    }
}

// A FAT volume (a camera card, a USB stick) through FUSE has neither RENAME_NOREPLACE nor hard
// links: the files still go to the volume's own trash, and the undo brings them back.
TEST(TrashOperation, FilesOnAFatVolumeGoToItsTrashAndComeBack) {
    const QByteArray own = "/.Trash-" + QByteArray::number(geteuid());
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        test::FatVolume volume;
        REQUIRE_FAT_VOLUME(volume);
        for (const char* name : {"f1.txt", "f2.txt", "keep.doc"})
            volume.file(name, name);
        const QByteArray top = volume.pathBytes();
        Desk desk;
        const std::shared_ptr<HeldFolder> held = test::hold(top);
        deleteEveryTxt(desk, held, single, Ending{BatchEnd::Completed}, true);
        EXPECT_EQ(test::entriesOf(top), (std::vector<QByteArray>{own.mid(1), "keep.doc"}));
        EXPECT_EQ(test::entriesOf(top + own + "/files"),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt"}));
        EXPECT_EQ(test::readAll(top + own + "/files/f2.txt"), "f2.txt");
        EXPECT_EQ(test::recordedPath(top + own + "/info/f2.txt.trashinfo"), top + "/f2.txt");

        ScriptedUndoUser user;
        EXPECT_TRUE(desk.history.undo(held, user));
        EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{});
        EXPECT_EQ(user.runs, std::vector<Ending>{{BatchEnd::Completed}});
        // The Single page's last delete, or the whole batch.
        EXPECT_EQ(test::entriesOf(top),
                  single ? (std::vector<QByteArray>{own.mid(1), "f2.txt", "keep.doc"})
                         : (std::vector<QByteArray>{own.mid(1), "f1.txt", "f2.txt", "keep.doc"}));
        EXPECT_EQ(test::readAll(top + "/f2.txt"), "f2.txt");
        EXPECT_EQ(test::entriesOf(top + own + "/files"),
                  single ? std::vector<QByteArray>{"f1.txt"} : std::vector<QByteArray>{});
    }
}

// A read-only volume has no trash and cannot get one: the file stays, the item fails, and
// there is nothing to take back.
TEST(TrashOperation, AFileThatCannotGoToATrashStays) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "Single page" : "Massive page");
        test::OtherVolume volume;
        REQUIRE_MOUNT(volume.mount);
        ASSERT_TRUE(volume.mount.makeReadOnly()) << std::strerror(errno);
        Desk desk;
        const std::shared_ptr<HeldFolder> held = test::hold(volume.folder);
        deleteEveryTxt(desk, held, single, Ending{BatchEnd::Stopped, "f1.txt"}, false);
        EXPECT_EQ(test::entriesOf(volume.folder),
                  (std::vector<QByteArray>{"f1.txt", "f2.txt", "keep.doc"}));
        EXPECT_EQ(test::readAll(volume.folder + "/f1.txt"), "f1.txt");
        EXPECT_EQ(test::entriesOf(volume.top), std::vector<QByteArray>{"sub"});

        ScriptedUndoUser user;
        EXPECT_FALSE(desk.history.undo(held, user));
        EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{UndoRefusal::NothingToUndo});
        EXPECT_TRUE(user.runs.empty());
    }
}

} // namespace
