// The Massive page's batches when the file system fails, and when someone else changes the
// folder between the listing and the batch.

#include "support/BatchSupport.h"
#include "support/FaultyFileSystem.h"
#include "support/Folders.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using test::Batch;
using test::FaultyFileSystem;
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

struct FailureCase {
    Batch batch;
    int error;
    int k; // the failing item, from 1
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << test::batchName(c.batch) << ", " << strerrorname_np(c.error) << " at item " << c.k;
}

std::string caseName(const testing::TestParamInfo<FailureCase>& info) {
    QString errorName = QString::fromLatin1(strerrorname_np(info.param.error));
    return std::string(test::batchName(info.param.batch)) + "_" + errorName.toStdString() +
           "_item" + std::to_string(info.param.k);
}

std::vector<FailureCase> failureCases() {
    const int errors[] = {EACCES, EBUSY, ENOSPC, EXDEV,  EROFS, ENAMETOOLONG,
                          EINVAL, EPERM, EIO,    ENOENT, EEXIST};
    const int ks[] = {1, 3, 5};
    std::vector<FailureCase> out;
    for (Batch batch : {Batch::Extension, Batch::Keyword, Batch::Delete})
        for (size_t i = 0; i < std::size(errors); ++i)
            out.push_back({batch, errors[i], ks[i % std::size(ks)]});
    return out;
}

class KthOperationFails : public testing::TestWithParam<FailureCase> {};

TEST_P(KthOperationFails, EarlierItemsStayDoneLaterOnesUntouched) {
    const FailureCase c = GetParam();
    TempFolder folder;
    test::fillBatchFolder(folder);
    FormFixture f(folder.path());
    FaultyFileSystem faulty(f.realFileSystem);
    const auto call =
        c.batch == Batch::Delete ? FaultyFileSystem::MoveToTrash : FaultyFileSystem::Rename;
    faulty.faults.push_back({call, c.k, c.error});
    f.fileSystem = &faulty;
    f.start();
    test::prepareBatch(f, c.batch);
    ASSERT_EQ(f->File1->ListCount(), 5);

    Snapshot expected = folder.tree();
    for (int i = 1; i < c.k; ++i)
        test::applyBatch(expected, c.batch, test::numberedFile(i));
    test::clickBatch(f, c.batch);

    EXPECT_EQ(folder.tree(), expected);
    EXPECT_EQ(faulty.calls[call], c.k) << "no item is attempted after the failing one";
    EXPECT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(test::numberedFile(c.k)));
    const float progress = c.k == 1 ? 0.0f : float(double(c.k - 2) / 5.0 * 100.0);
    EXPECT_EQ(f->ProgressBar->Value(), progress);
    // The list is read again: it shows the folder as it now is.
    EXPECT_EQ(test::listOf(*f->File1), test::listedAfter(expected, c.batch));
    EXPECT_EQ(f->Label3->text(), QString::number(f->File1->ListCount()));
}

INSTANTIATE_TEST_SUITE_P(EveryErrorAndBatch, KthOperationFails, testing::ValuesIn(failureCases()),
                         caseName);

// Changes made by someone else after the list was read and before Rename is pressed. A rename
// batch sees a listed file gone, or a new name taken, before its first rename, and asks whether
// to rename the others (answered Yes here); what it cannot see (an entry that has become a
// folder) stops it at that item.
struct BehindCase {
    const char* name;
    Batch batch;
    // What someone else does to the folder.
    std::function<void(TempFolder&)> change;
    const char* failingItem;      // nullptr: the batch completes
    std::vector<QByteArray> done; // the items the batch carries out
    bool asked = false;
};

void PrintTo(const BehindCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedBehindTheList : public testing::TestWithParam<BehindCase> {};

TEST_P(ChangedBehindTheList, OnlyListedFilesThatStillExistAreTouched) {
    const BehindCase& c = GetParam();
    TempFolder folder;
    test::fillBatchFolder(folder);
    FormFixture f(folder.path());
    f.start();
    test::prepareBatch(f, c.batch);
    ASSERT_EQ(f->File1->ListCount(), 5);

    c.change(folder);
    Snapshot expected = folder.tree();
    for (const QByteArray& name : c.done)
        test::applyBatch(expected, c.batch, name);
    test::clickBatch(f, c.batch);

    EXPECT_EQ(folder.tree(), expected);
    // The delete batch's own question, and the rename batch's when it finds files in the way.
    EXPECT_EQ(f.confirmation.questions.size(), size_t(c.batch == Batch::Delete) + size_t(c.asked));
    EXPECT_EQ(f->status->text(), c.failingItem
                                     ? "Status: ERROR - " + QString::fromUtf8(c.failingItem)
                                     : QStringLiteral("Status: Completed"));
    EXPECT_EQ(test::listOf(*f->File1), test::listedAfter(expected, c.batch));
    EXPECT_EQ(f->Label3->text(), QString::number(f->File1->ListCount()));
}

void removeFile(TempFolder& folder, const char* name) {
    ASSERT_EQ(unlink((folder.pathBytes() + '/' + name).constData()), 0);
}

void moveFile(TempFolder& folder, const char* from, const char* to) {
    ASSERT_EQ(::rename((folder.pathBytes() + '/' + from).constData(),
                       (folder.pathBytes() + '/' + to).constData()),
              0);
}

const BehindCase behindCases[] = {
    {"ListedFileRemoved",
     Batch::Extension,
     [](TempFolder& d) { removeFile(d, "f3.txt"); },
     nullptr,
     {"f1.txt", "f2.txt", "f4.txt", "f5.txt"},
     true},
    {"ListedFileRemovedBeforeDelete",
     Batch::Delete,
     [](TempFolder& d) { removeFile(d, "f2.txt"); },
     "f2.txt",
     {"f1.txt"}},
    {"ListedFileRenamedAway",
     Batch::Keyword,
     [](TempFolder& d) { moveFile(d, "f4.txt", "moved.txt"); },
     nullptr,
     {"f1.txt", "f2.txt", "f3.txt", "f5.txt"},
     true},
    {"UnlistedFileAdded",
     Batch::Extension,
     [](TempFolder& d) { d.file("f6.txt", "new"); },
     nullptr,
     {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt"}},
    {"UnlistedFileAddedBeforeDelete",
     Batch::Delete,
     [](TempFolder& d) { d.file("f0.txt", "new"); },
     nullptr,
     {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt"}},
    {"TargetNameCreated",
     Batch::Extension,
     [](TempFolder& d) { d.file("f2.bak", "theirs"); },
     nullptr,
     {"f1.txt", "f3.txt", "f4.txt", "f5.txt"},
     true},
    {"KeywordTargetCreated",
     Batch::Keyword,
     [](TempFolder& d) { d.file("file-5.txt", "theirs"); },
     nullptr,
     {"f1.txt", "f2.txt", "f3.txt", "f4.txt"},
     true},
    {"ListedFileReplacedByFolder",
     Batch::Extension,
     [](TempFolder& d) {
         removeFile(d, "f2.txt");
         d.folder("f2.txt");
         d.file("f2.txt/inside", "theirs");
     },
     "f2.txt",
     {"f1.txt"}},
    {"ListedFileReplacedByFolderBeforeKeyword",
     Batch::Keyword,
     [](TempFolder& d) {
         removeFile(d, "f1.txt");
         d.folder("f1.txt");
     },
     "f1.txt",
     {}},
    {"ListedFileReplacedByLinkToFolder",
     Batch::Extension,
     [](TempFolder& d) {
         removeFile(d, "f4.txt");
         ASSERT_EQ(symlink("sub", (d.pathBytes() + "/f4.txt").constData()), 0);
     },
     "f4.txt",
     {"f1.txt", "f2.txt", "f3.txt"}},
    {"ListedFileReplacedByFolderBeforeDelete",
     Batch::Delete,
     [](TempFolder& d) {
         removeFile(d, "f3.txt");
         d.folder("f3.txt");
         d.file("f3.txt/inside", "theirs");
     },
     "f3.txt",
     {"f1.txt", "f2.txt"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChangedBehindTheList, testing::ValuesIn(behindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Someone else creates the next item's target while the batch runs.
TEST(ChangedDuringTheBatch, TargetCreatedMidwayIsNeverReplaced) {
    TempFolder folder;
    test::fillBatchFolder(folder);
    FormFixture f(folder.path());
    FaultyFileSystem faulty(f.realFileSystem);
    faulty.before = [&](FaultyFileSystem::Call call, int number, const QByteArray&) {
        if (call == FaultyFileSystem::Rename && number == 3)
            folder.file("f3.bak", "theirs");
    };
    f.fileSystem = &faulty;
    f.start();
    test::prepareBatch(f, Batch::Extension);
    Snapshot expected = folder.tree();
    test::applyBatch(expected, Batch::Extension, "f1.txt");
    test::applyBatch(expected, Batch::Extension, "f2.txt");
    expected["f3.bak"] = "theirs";

    test::clickBatch(f, Batch::Extension);

    EXPECT_EQ(folder.tree(), expected);
    EXPECT_EQ(f->status->text(), "Status: ERROR - f3.txt");
}

// The undo of a batch, when the file operation that takes one item back fails: that item stays
// as the batch left it, every other item comes back, and the end names the item.
class KthUndoFails : public testing::TestWithParam<FailureCase> {};

TEST_P(KthUndoFails, TheOtherItemsComeBack) {
    const FailureCase c = GetParam();
    TempFolder folder;
    test::fillBatchFolder(folder);
    const Snapshot original = folder.tree();
    FormFixture f(folder.path());
    FaultyFileSystem faulty(f.realFileSystem);
    f.fileSystem = &faulty;
    f.start();
    test::typeAndRunBatch(f, c.batch);
    ASSERT_EQ(f->status->text(), "Status: Completed");

    // The undo takes f5.txt back first: its k-th operation is on item 6 - k.
    const auto call =
        c.batch == Batch::Delete ? FaultyFileSystem::Restore : FaultyFileSystem::Rename;
    faulty.calls.clear();
    faulty.faults.push_back({call, c.k, c.error});
    const QByteArray failing = test::numberedFile(6 - c.k);
    Snapshot expected = original;
    test::applyBatch(expected, c.batch, failing);
    f->Form1_Undo();

    EXPECT_EQ(folder.tree(), expected);
    EXPECT_EQ(faulty.calls[call], 5) << "every item is attempted";
    QByteArray failingNow = failing;
    if (c.batch != Batch::Delete) {
        Snapshot renamed{{failing, {}}};
        test::applyBatch(renamed, c.batch, failing);
        failingNow = renamed.begin()->first;
    }
    EXPECT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(failingNow));
    EXPECT_EQ(f->ProgressBar->Value(), 100.0f);
    if (c.batch == Batch::Delete) {
        EXPECT_EQ(test::entriesOf(f.trashFiles()), std::vector<QByteArray>{failing});
        EXPECT_EQ(test::entriesOf(f.trashInfo()), std::vector<QByteArray>{failing + ".trashinfo"});
    }
}

INSTANTIATE_TEST_SUITE_P(EveryErrorAndBatch, KthUndoFails, testing::ValuesIn(failureCases()),
                         caseName);

} // namespace
