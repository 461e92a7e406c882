// The Single page's rename and delete when the file system fails or the named file changes
// behind the page's back.

#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"
#include "support/Folders.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::FaultyFileSystem;
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

// The Single page with the files *.txt listed and `from` typed into the From box.
void pick(FormFixture& f, const QString& from, const QString& to = {}) {
    f->TabStrip1->setCurrentIndex(1);
    f->onefile_ext_text->setText(QStringLiteral("txt"));
    f->OneRenameFrom->setText(from);
    // An empty `to` leaves the To box as it is, which is how the delete cases call this.
    if (!to.isEmpty())
        f->OneRenameTo->setText(to);
}

struct OperationCase {
    bool rename;
    int error;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of OperationCase. It makes a failing parameter read as "Rename, EACCES" instead of a dump of
// bytes.
void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << (c.rename ? "Rename, " : "Delete, ") << strerrorname_np(c.error);
}

class SingleOperationFails : public testing::TestWithParam<OperationCase> {};

TEST_P(SingleOperationFails, ReportsTheFromNameAndChangesNothing) {
    const OperationCase c = GetParam();
    TempFolder folder;
    test::fillSingleFolder(folder);
    FormFixture f(folder.path());
    FaultyFileSystem faulty(f.realFileSystem);
    // Only the call under test is made to fail, and only for f2.txt: a rename case arms no fault
    // for the Trash, and a delete case none for renaming.
    faulty.faults.push_back({c.rename ? FaultyFileSystem::Rename : FaultyFileSystem::MoveToTrash, 0,
                             c.error, "f2.txt"});
    f.fileSystem = &faulty;
    f.start();
    pick(f, QStringLiteral("f2.txt"), c.rename ? QStringLiteral("g2.txt") : QString());
    // Taken after the form has started and the boxes are filled, so any difference found later
    // comes from the click.
    const Snapshot before = folder.tree();

    // Set before the click, because the click runs the operation and the checks follow directly.
    f.confirmation.answer = true;
    if (c.rename)
        f->singlefileok->click();
    else
        f->Command6->click();

    EXPECT_EQ(folder.tree(), before);
    EXPECT_EQ(f->status->text(), "Status: ERROR - f2.txt");
    EXPECT_EQ(f->OneRenameFrom->text(), "f2.txt");
    // Only rename cases typed a To name, so only they can check that it was kept for another try.
    if (c.rename) {
        EXPECT_EQ(f->OneRenameTo->text(), "g2.txt");
    }
    EXPECT_EQ(f->ProgressBar->Value(), 0.0f);
    EXPECT_EQ(f->Label23->text(), "3");
}

// Two operations times eleven errors give 22 cases, the renames first.
std::vector<OperationCase> operationCases() {
    std::vector<OperationCase> out;
    for (bool rename : {true, false})
        for (int error : {EACCES, EBUSY, ENOSPC, EXDEV, EROFS, ENAMETOOLONG, EINVAL, EPERM, EIO,
                          ENOENT, EEXIST})
            out.push_back({rename, error});
    return out;
}

// Test names may hold only letters, digits and underscores and must be unique, so the PrintTo text
// with its comma and space cannot serve here. The first case becomes "Rename_EACCES".
INSTANTIATE_TEST_SUITE_P(EveryError, SingleOperationFails, testing::ValuesIn(operationCases()),
                         [](const testing::TestParamInfo<OperationCase>& info) {
                             return std::string(info.param.rename ? "Rename_" : "Delete_") +
                                    strerrorname_np(info.param.error);
                         });

// What someone else does to f2.txt after the user picked it, and where.
struct ChangeCase {
    // Also the test's name suffix, so it must be unique and free of spaces and punctuation.
    const char* name;
    bool rename;
    bool duringOperation; // false: before the click, so the existence check sees it
    std::function<void(TempFolder&)> change;
    const char* status;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class PickedFileChanged : public testing::TestWithParam<ChangeCase> {};

TEST_P(PickedFileChanged, NothingButTheChangeItselfHappens) {
    const ChangeCase& c = GetParam();
    TempFolder folder;
    test::fillSingleFolder(folder);
    FormFixture f(folder.path());
    FaultyFileSystem faulty(f.realFileSystem);
    Snapshot expected;
    if (c.duringOperation) {
        // The hook makes the change just before the rename or the move to the Trash goes ahead,
        // when the form's own checks have already passed. `expected` is taken right after it, so
        // whatever the operation itself does shows as a difference. If neither call were made,
        // `expected` would stay empty and the comparison would fail.
        faulty.before = [&](FaultyFileSystem::Call call, int, const QByteArray&) {
            if (call == FaultyFileSystem::Rename || call == FaultyFileSystem::MoveToTrash) {
                c.change(folder);
                expected = folder.tree();
            }
        };
    }
    f.fileSystem = &faulty;
    f.start();
    pick(f, QStringLiteral("f2.txt"), c.rename ? QStringLiteral("g2.txt") : QString());
    // The name is already in the From box here, so the form has to notice the change when the
    // button is clicked.
    if (!c.duringOperation) {
        c.change(folder);
        expected = folder.tree();
    }

    f.confirmation.answer = true;
    if (c.rename)
        f->singlefileok->click();
    else
        f->Command6->click();

    EXPECT_EQ(folder.tree(), expected);
    EXPECT_EQ(f->status->text(), QString::fromUtf8(c.status));
    EXPECT_EQ(f->OneRenameFrom->text(), "f2.txt");
}

// ASSERT_EQ needs a void function, and a failure leaves only this helper: the caller carries on.
void removeF2(TempFolder& folder) {
    ASSERT_EQ(unlink((folder.pathBytes() + "/f2.txt").constData()), 0);
}

// The file inside makes the folder non-empty, so moving or emptying it would alter the tree.
void replaceF2ByFolder(TempFolder& folder) {
    removeF2(folder);
    folder.folder("f2.txt");
    folder.file("f2.txt/inside", "theirs");
}

void createTarget(TempFolder& folder) {
    folder.file("g2.txt", "theirs");
}

const ChangeCase changeCases[] = {
    {"RemovedBeforeRename", true, false, removeF2, "Status: f2.txt does not exist"},
    {"RemovedBeforeDelete", false, false, removeF2, "Status: f2.txt does not exist"},
    {"RemovedDuringRename", true, true, removeF2, "Status: ERROR - f2.txt"},
    {"RemovedDuringDelete", false, true, removeF2, "Status: ERROR - f2.txt"},
    {"ReplacedByFolderBeforeRename", true, false, replaceF2ByFolder,
     "Status: f2.txt does not exist"},
    {"ReplacedByFolderDuringRename", true, true, replaceF2ByFolder, "Status: ERROR - f2.txt"},
    {"ReplacedByFolderDuringDelete", false, true, replaceF2ByFolder, "Status: ERROR - f2.txt"},
    {"TargetCreatedBeforeRename", true, false, createTarget, "Status: ERROR - f2.txt"},
    {"TargetCreatedDuringRename", true, true, createTarget, "Status: ERROR - f2.txt"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PickedFileChanged, testing::ValuesIn(changeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A To that names a folder or leaves the folder is refused; nothing moves anywhere.
TEST(SingleRenameTarget, FolderOrPathTargetsAreRefused) {
    // Each target gets a fresh folder and form, so one wrongly accepted cannot disturb the next. A
    // move out of the folder, as to /tmp, would show as f2.txt missing from the tree.
    for (const char* to : {"sub", "sub/", "sub/f2.txt", "../f2.txt", "..", ".", "/tmp/f2.txt"}) {
        TempFolder folder;
        test::fillSingleFolder(folder);
        FormFixture f(folder.path());
        f.start();
        pick(f, QStringLiteral("f2.txt"), QString::fromUtf8(to));
        const Snapshot before = folder.tree();
        f->singlefileok->click();
        EXPECT_EQ(folder.tree(), before) << to;
        EXPECT_EQ(f->status->text(), "Status: ERROR - f2.txt") << to;
    }
}

} // namespace
