// Undo on a FAT volume, without a window: the engine's renames, the undo service and a
// scripted UndoUser on a real FAT file system.

#include "support/FatVolume.h"
#include "support/OtherProgram.h"
#include "support/TrashSupport.h"
#include "support/UndoSupport.h"

#include "files/Trash.h"
#include "files/UndoJournal.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using test::Ending;
using test::ScriptedUndoUser;
using test::TempFolder;

// On FAT through fusefat a file gets a new inode number at every lookup: there the undo tells
// the files it renamed by size and modification time, takes them back, and leaves another file
// put under a new name; after a restart too, from the journal.
TEST(UndoOnFatVolume, TakesBackWhatItRenamedAndNothingElse) {
    struct Case {
        const char* what;
        bool single;
        bool swapped;
        bool restart = false;
    };
    const Case cases[] = {
        {"letter case by the Massive page", false, false},
        {"letter case by the Massive page, one name given to another file", false, true},
        {"a Single rename", true, false},
        {"a Single rename, its name given to another file", true, true},
        {"letter case by the Massive page, after a restart", false, false, true},
        {"a Single rename, its name given to another file, after a restart", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's journal goes with it, however it ends, so that the next finds none.
        struct JournalGone {
            ~JournalGone() { UndoJournal::remove(); }
        } journalGone;
        test::FatVolume volume;
        REQUIRE_FAT_VOLUME(volume);
        volume.file("IMG_1.JPG", "one");
        volume.file("IMG_2.JPG", "two");
        volume.file("notes.txt", "keep");
        // Written an hour ago: the volume stamps a rename with its own time.
        for (const char* name : {"/IMG_1.JPG", "/IMG_2.JPG"})
            ASSERT_TRUE(test::setWrittenAnHourAgo(volume.pathBytes() + name));
        const std::vector<QByteArray> original = volume.names();
        TempFolder trashHome;
        FreedesktopTrash trash{trashHome.pathBytes() + "/Trash", geteuid()};
        PosixFileSystem files;
        auto history = std::make_unique<UndoService>(files, trash);
        std::shared_ptr<HeldFolder> shown = test::hold(volume.pathBytes());
        ASSERT_TRUE(shown);
        QByteArray img2Now;
        if (c.single) {
            OperationDone done = renameOne(shown, "IMG_2.JPG", "photo.jpg");
            ASSERT_EQ(done.error, 0);
            history->record(std::move(done));
            img2Now = "photo.jpg";
        } else {
            test::EndingReport report;
            history->record(test::renameExtension({"IMG_1.JPG", "IMG_2.JPG"}, QStringLiteral("JPG"),
                                                  QStringLiteral("jpg"), shown, report));
            ASSERT_EQ(report.ending, Ending{BatchEnd::Completed});
            img2Now = "IMG_2.jpg";
        }
        std::vector<QByteArray> expected = original;
        Ending undoEnds{BatchEnd::Completed};
        if (c.swapped) {
            ASSERT_EQ(test::runElsewhere(test::MoveAsideAndWriteAnother,
                                         {volume.path(), QString::fromUtf8(img2Now)}),
                      0);
            expected = {"IMG_1.JPG", img2Now, "aside", "notes.txt"};
            std::sort(expected.begin(), expected.end());
            undoEnds = Ending{BatchEnd::EndedWithFailures, img2Now};
        }
        if (c.restart) {
            // The record in memory gone with the run; the same folder shown by the next one.
            history = std::make_unique<UndoService>(files, trash);
            shown = test::hold(volume.pathBytes());
        }
        ScriptedUndoUser user;
        EXPECT_TRUE(history->undo(shown, user));
        EXPECT_EQ(user.refusals, std::vector<UndoRefusal>{});
        EXPECT_TRUE(user.questions.empty());
        EXPECT_EQ(user.runs, std::vector<Ending>{undoEnds});
        EXPECT_EQ(volume.names(), expected);
        EXPECT_EQ(test::readAll(volume.pathBytes() + "/IMG_1.JPG"), "one");
        EXPECT_EQ(test::readAll(volume.pathBytes() + (c.swapped ? "/aside" : "/IMG_2.JPG")), "two");
    }
}

} // namespace
