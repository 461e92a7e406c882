// Renames on a volume that ignores letter case (a real FAT file system, as on camera cards and
// USB sticks), and the same names on an ordinary volume, where letter case makes other files.

#include "support/BatchSupport.h"

#include "support/FatVolume.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using test::Batch;
using test::FatVolume;
using test::FormFixture;
using test::TempFolder;

using Names = std::vector<QByteArray>;

// Types From and To into the Massive page in the batch's mode and presses its Rename.
void renameOnMassivePage(FormFixture& f, Batch batch, const char* from, const char* to) {
    f->TabStrip1->setCurrentIndex(0);
    const bool keyword = batch == Batch::Keyword;
    keyword ? f->Label40_Click() : f->Label41_Click();
    (keyword ? f->Text5 : f->Text1)->setText(QString::fromUtf8(from));
    (keyword ? f->Text6 : f->Text2)->setText(QString::fromUtf8(to));
    (keyword ? f->Command8 : f->Command1)->click();
}

struct FatBatchCase {
    const char* what;
    Batch batch;
    const char* from;
    const char* to;
    Names before;
    Names after;
};

void PrintTo(const FatBatchCase& c, std::ostream* os) {
    *os << c.what;
}

const FatBatchCase fatBatchCases[] = {
    {"ExtensionToLowerCase",
     Batch::Extension,
     "JPG",
     "jpg",
     {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "notes.txt"},
     {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "notes.txt"}},
    {"ExtensionToUpperCase",
     Batch::Extension,
     "jpg",
     "JPG",
     {"a.jpg", "b.Jpg"},
     {"a.JPG", "b.JPG"}},
    {"WildcardFrom",
     Batch::Extension,
     "JP?",
     "jpg",
     {"a.JPG", "b.JPE", "c.jpeg"},
     {"a.jpg", "b.jpg", "c.jpeg"}},
    // A name the keyword already has as asked is left as it is; the batch goes on.
    {"KeywordToUpperCase",
     Batch::Keyword,
     "img",
     "IMG",
     {"IMG_3.jpg", "Img_2.jpg", "img_1.jpg", "other.txt"},
     {"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "other.txt"}},
};

class OnFatVolume : public testing::TestWithParam<FatBatchCase> {};

TEST_P(OnFatVolume, BatchChangesLetterCaseOnly) {
    const FatBatchCase& c = GetParam();
    FatVolume volume;
    REQUIRE_FAT_VOLUME(volume);
    for (const QByteArray& name : c.before)
        volume.file(name, "content of " + name);
    FormFixture f(volume.path());
    f.start();
    renameOnMassivePage(f, c.batch, c.from, c.to);
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(volume.names(), c.after);

    // And back, through the same temporary names.
    f->TabStrip1->setFocus();
    f->Form1_Undo();
    EXPECT_EQ(f->status->text(), "Status: Undo completed");
    EXPECT_EQ(volume.names(), c.before);
    for (const QByteArray& name : c.before)
        EXPECT_EQ(test::snapshotOf(volume.pathBytes(), false)[name], "content of " + name);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnFatVolume, testing::ValuesIn(fatBatchCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(OnFatVolume, SinglePageChangesLetterCaseOnly) {
    FatVolume volume;
    REQUIRE_FAT_VOLUME(volume);
    volume.file("photo.jpg", "picture");
    volume.file("other.jpg", "other");
    FormFixture f(volume.path());
    f.start();
    f->TabStrip1->setCurrentIndex(1);
    f->onefile_ext_text->setText(QStringLiteral("jpg"));
    f->OneRenameFrom->setText(QStringLiteral("photo.jpg"));
    f->OneRenameTo->setText(QStringLiteral("Photo.JPG"));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_EQ(volume.names(), (Names{"Photo.JPG", "other.jpg"}));
}

// The volume offers neither RENAME_NOREPLACE nor hard links: a rename to a new name still
// works, and a name that another file holds in any letter case is never taken from it.
TEST(OnFatVolume, RenameNeverReplacesAnotherFile) {
    FatVolume volume;
    REQUIRE_FAT_VOLUME(volume);
    volume.file("a.txt", "a");
    volume.file("B.TXT", "b");
    int error = 0;
    PosixFileSystem fs;
    const auto held = fs.holdFolder(volume.pathBytes(), error);
    ASSERT_NE(held, nullptr) << error;
    EXPECT_EQ(held->rename("a.txt", "b.txt"), EEXIST);
    EXPECT_EQ(held->rename("a.txt", "B.TXT"), EEXIST);
    EXPECT_EQ(volume.names(), (Names{"B.TXT", "a.txt"}));
    EXPECT_EQ(held->rename("a.txt", "c.txt"), 0);
    EXPECT_EQ(held->rename("B.TXT", "b.txt"), 0);
    EXPECT_EQ(volume.names(), (Names{"b.txt", "c.txt"}));
    FILE* f = fopen((volume.pathBytes() + "/b.txt").constData(), "rb");
    ASSERT_NE(f, nullptr);
    char content[8] = {};
    EXPECT_EQ(fread(content, 1, sizeof content, f), 1u);
    fclose(f);
    EXPECT_EQ(content[0], 'b');
}

// On a volume where letter case counts, a name in other letters is another file: the rename
// fails there and nothing is touched.
TEST(OnCaseSensitiveVolume, CaseVariantThatIsAnotherFileIsNeverReplaced) {
    for (const bool batch : {true, false}) {
        TempFolder folder;
        folder.file("a.TXT", "upper");
        folder.file("a.txt", "lower");
        const test::Snapshot before = folder.tree();
        FormFixture f(folder.path());
        f.start();
        if (batch) {
            test::prepareBatch(f, Batch::Extension);
            f->Text1->setText(QStringLiteral("TXT"));
            f->Text2->setText(QStringLiteral("txt"));
            f->Command1->click();
            EXPECT_EQ(f->status->text(), "Status: ERROR - a.TXT");
        } else {
            f->TabStrip1->setCurrentIndex(1);
            f->OneRenameFrom->setText(QStringLiteral("a.TXT"));
            f->OneRenameTo->setText(QStringLiteral("a.txt"));
            f->singlefileok->click();
            EXPECT_EQ(f->status->text(), "Status: ERROR - a.TXT");
        }
        EXPECT_EQ(folder.tree(), before) << (batch ? "batch" : "single");
    }
}

// A rule that leaves a name as it is asks no rename: the item is done as it stands.
TEST(UnchangedNames, AreDoneWithoutARename) {
    const FatBatchCase cases[] = {
        {"empty From and To", Batch::Extension, "", "", {"README", "a.txt"}, {"README", "a.txt"}},
        {"same extension", Batch::Extension, "jpg", "jpg", {"a.jpg", "b.JPG"}, {"a.jpg", "b.jpg"}},
        {"keyword by itself", Batch::Keyword, "a", "a", {"a.txt", "banana"}, {"a.txt", "banana"}},
        {"some change, some not", Batch::Keyword, "x", "x", {"X1", "x2"}, {"x1", "x2"}},
    };
    for (const FatBatchCase& c : cases) {
        TempFolder folder;
        for (const QByteArray& name : c.before)
            folder.file(name, name);
        FormFixture f(folder.path());
        f.start();
        renameOnMassivePage(f, c.batch, c.from, c.to);
        EXPECT_EQ(f->status->text(), "Status: Completed") << c.what;
        EXPECT_EQ(f->ProgressBar->Value(), 100) << c.what;
        EXPECT_EQ(folder.names(), c.after) << c.what;
    }
}

} // namespace
