// Awkward file names: each one is renamed and deleted as exactly itself, and no other file is
// ever mistaken for it.

#include "support/BatchSupport.h"

#include "names/FileName.h"

#include <gtest/gtest.h>

namespace {

using test::Batch;
using test::FormFixture;
using test::Snapshot;
using test::TempFolder;

QByteArray longName(int bytes, const QByteArray& ending) {
    return QByteArray(bytes - ending.size(), 'x') + ending;
}

// Names ending in ".txt"; every one has a content of its own.
const QByteArray awkwardNames[] = {
    "bad\xff.txt",
    "\xc3(.txt",        // a sequence cut short
    "\xed\xa0\x80.txt", // an encoded surrogate
    "\xc0\xaf.txt",     // an overlong '/'
    "new\nline.txt",
    " leading space.txt",
    "trailing space .txt",
    "-rf.txt",
    "--help.txt",
    "$HOME.txt",
    "a;b.txt",
    "it's.txt",
    "star*.txt",
    "q?.txt",
    "back\\slash.txt",
    "tab\t.txt",
    "Stra\xc3\x9f"
    "e.txt",
    "STRASSE.txt",
    "\xc4\xb0.txt", // capital I with dot above
    "i.txt",
    "caf\xc3\xa9.txt",  // composed
    "cafe\xcc\x81.txt", // decomposed
    "UPPER.TXT",
    "\xef\xbb\xbf"
    "bom.txt", // a byte-order mark in front of the next name
    "bom.txt",
    "\xef\xbf\xbe.txt", // U+FFFE
    "\xef\xb7\x90.txt", // the noncharacter U+FDD0
    longName(255, ".txt"),
};

// Entries that look like the names above but are not listed by *.txt or are not files.
void addDecoys(TempFolder& folder) {
    folder.file("trailing.txt ", "decoy");
    folder.file(".hidden.txt", "decoy");
    folder.file("caf\xef\xbf\xbd.doc", "decoy");
    folder.folder("folder.txt");
}

Snapshot withAwkwardNames(TempFolder& folder) {
    for (const QByteArray& name : awkwardNames)
        folder.file(name, "content of " + name);
    addDecoys(folder);
    return folder.tree();
}

// The extension rename gives each listed name its new ending, the delete removes exactly the
// listed ones, and nothing else changes. The composed and the decomposed "caf\u00e9.txt" would
// both become "caf\u00e9.bak", one name to a person: those two keep their names, and the others
// are renamed on the question's Yes.
TEST(AwkwardNames, BatchesActOnExactlyTheListedNames) {
    const QByteArray composed = "caf\xc3\xa9.txt", decomposed = "cafe\xcc\x81.txt";
    for (Batch batch : {Batch::Extension, Batch::Delete}) {
        SCOPED_TRACE(test::batchName(batch));
        TempFolder folder;
        Snapshot expected = withAwkwardNames(folder);
        FormFixture f(folder.path());
        f.start();
        test::prepareBatch(f, batch);
        ASSERT_EQ(f->File1->ListCount(), qsizetype(std::size(awkwardNames)));
        const bool clash = batch == Batch::Extension;
        for (const QByteArray& name : awkwardNames)
            if (!clash || (name != composed && name != decomposed))
                test::applyBatch(expected, batch, name);
        test::clickBatch(f, batch);
        EXPECT_EQ(f->status->text(), "Status: Completed");
        EXPECT_EQ(folder.tree(), expected);
        EXPECT_EQ(f->Label3->text(), clash ? "2" : "0");
        EXPECT_EQ(f.confirmation.questions.size(), 1u);
    }
}

// The Single page acts on the one file the From box names, found by its exact name.
TEST(AwkwardNames, SinglePageRenamesAndDeletesEachByItsOwnName) {
    int number = 0;
    for (const QByteArray& name : awkwardNames) {
        SCOPED_TRACE(name.toStdString());
        TempFolder folder;
        Snapshot renamed = withAwkwardNames(folder);
        FormFixture f(folder.path());
        f.start();
        f->onefile_ext_text->setText(QStringLiteral("*"));
        const QString from = FileNames::fromBytes(name);
        const QByteArray to = "renamed-" + QByteArray::number(++number);
        f->OneRenameFrom->setText(from);
        f->OneRenameTo->setText(QString::fromUtf8(to));
        f->singlefileok->click();
        EXPECT_EQ(f->status->text(), "Status: Rename completed");
        renamed[to] = renamed.at(name);
        renamed.erase(name);
        EXPECT_EQ(folder.tree(), renamed);

        f->OneRenameFrom->setText(QString::fromUtf8(to));
        f.confirmation.answer = true;
        f->Command6->click();
        EXPECT_EQ(f->status->text(), "Status: Delete completed");
        renamed.erase(to);
        EXPECT_EQ(folder.tree(), renamed);
    }
}

TEST(LongNames, ANewNameOverTheLimitFailsAndKeepsTheFile) {
    TempFolder folder;
    const QByteArray atLimit = longName(255, ".txt");
    folder.file(atLimit, "long");
    folder.file("zz.txt", "short"); // listed after the long one
    const Snapshot before = folder.tree();
    FormFixture f(folder.path());
    f.start();
    f->TabStrip1->setCurrentIndex(0);
    f->Label41_Click();
    f->Text1->setText(QStringLiteral("txt"));
    f->Text2->setText(QStringLiteral("text")); // one byte more than the limit for the long one
    f->Command1->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(atLimit));
    EXPECT_EQ(folder.tree(), before);
}

TEST(LongNames, SinglePageRenamesUpToTheLimitOnly) {
    TempFolder folder;
    const QByteArray from = longName(255, ".txt");
    folder.file(from, "long");
    FormFixture f(folder.path());
    f.start();
    f->OneRenameFrom->setText(QString::fromUtf8(from));
    f->OneRenameTo->setText(QString::fromUtf8(longName(256, ".txt")));
    const Snapshot before = folder.tree();
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: ERROR - " + QString::fromUtf8(from));
    EXPECT_EQ(folder.tree(), before);

    const QByteArray to = longName(255, ".bak");
    f->OneRenameTo->setText(QString::fromUtf8(to));
    f->singlefileok->click();
    EXPECT_EQ(f->status->text(), "Status: Rename completed");
    EXPECT_EQ(folder.tree(), (Snapshot{{to, "long"}}));
}

// Keyword mode with letters whose case partners are not what they seem: simple case folding
// pairs ß with ẞ but not with SS, and İ with nothing.
struct PairCase {
    const char* name;
    const char* keyword;
    const char* replacement;
    std::vector<std::pair<QByteArray, QByteArray>> renamed;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

const QByteArray pairNames[] = {
    "Stra\xc3\x9f"
    "e.txt",
    "STRA\xe1\xba\x9e"
    "E.txt",
    "STRASSE.txt",
    "\xc4\xb0.txt",
    "i.txt",
    "I.doc",
    "caf\xc3\xa9.txt",
    "cafe\xcc\x81.txt",
};

const PairCase pairCases[] = {
    {"SharpS",
     "\xc3\x9f",
     "ss",
     {{"Stra\xc3\x9f"
       "e.txt",
       "Strasse.txt"},
      {"STRA\xe1\xba\x9e"
       "E.txt",
       "STRAssE.txt"}}},
    {"CapitalSharpS",
     "\xe1\xba\x9e",
     "-",
     {{"Stra\xc3\x9f"
       "e.txt",
       "Stra-e.txt"},
      {"STRA\xe1\xba\x9e"
       "E.txt",
       "STRA-E.txt"}}},
    {"DottedCapitalI", "\xc4\xb0", "dot", {{"\xc4\xb0.txt", "dot.txt"}}},
};

class CasePairs : public testing::TestWithParam<PairCase> {};

TEST_P(CasePairs, KeywordRenamesOnlyTrueCaseMatches) {
    const PairCase& c = GetParam();
    TempFolder folder;
    for (const QByteArray& name : pairNames)
        folder.file(name, "content of " + name);
    Snapshot expected = folder.tree();
    for (const auto& [from, to] : c.renamed) {
        expected[to] = expected.at(from);
        expected.erase(from);
    }
    FormFixture f(folder.path());
    f.start();
    f->TabStrip1->setCurrentIndex(0);
    f->Label40_Click();
    f->Text5->setText(QString::fromUtf8(c.keyword));
    f->Text6->setText(QString::fromUtf8(c.replacement));
    EXPECT_EQ(f->File1->ListCount(), qsizetype(c.renamed.size()));
    f->Command8->click();
    EXPECT_EQ(f->status->text(), "Status: Completed");
    EXPECT_EQ(folder.tree(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CasePairs, testing::ValuesIn(pairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A composed and a decomposed accent are one letter: a keyword typed either way finds both
// spellings of "café.txt". They are still two files, and a batch that would give both the
// same name renames neither: each keeps its name and content.
TEST(CanonicalPairs, BothSpellingsAreFoundAndNeverMerged) {
    for (const char* keyword : {"\xc3\xa9", "e\xcc\x81"}) {
        TempFolder folder;
        for (const QByteArray& name : pairNames)
            folder.file(name, "content of " + name);
        const Snapshot expected = folder.tree();
        FormFixture f(folder.path());
        f.start();
        f->TabStrip1->setCurrentIndex(0);
        f->Label40_Click();
        f->Text5->setText(QString::fromUtf8(keyword));
        f->Text6->setText(QStringLiteral("E"));
        EXPECT_EQ(f->File1->ListCount(), 2) << keyword;
        // Natural order puts "e" + U+0301 before U+00E9.
        EXPECT_EQ(f->File1->List(0), QString::fromUtf8("cafe\xcc\x81.txt")) << keyword;
        f->Command8->click();
        EXPECT_EQ(f.confirmation.questions, std::vector<QString>{}) << keyword;
        EXPECT_EQ(f->status->text(), QString::fromUtf8("Status: ERROR - cafe\xcc\x81.txt"))
            << keyword;
        EXPECT_EQ(folder.tree(), expected) << keyword;
    }
}

} // namespace
