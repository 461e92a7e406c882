// The list the batches walk: which names File1 holds for a pattern, and in which order.

#include "files/FileSystem.h"
#include "names/FileName.h"
#include "names/NaturalOrder.h"
#include "names/Wildcard.h"
#include "support/CodePoints.h"
#include "support/TestSupport.h"
#include "widgets/FileList.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using test::TempFolder;
using test::textOf;

std::vector<QByteArray> listed(const FileList& list) {
    std::vector<QByteArray> out;
    for (qsizetype i = 0; i < list.ListCount(); ++i) {
        EXPECT_EQ(FileNames::toBytes(list.List(i)), list.listBytes(i).toByteArray());
        out.push_back(list.listBytes(i).toByteArray());
    }
    return out;
}

TEST(Listing, NaturalOrderWithoutRegardToCase) {
    TempFolder folder;
    for (const char* n : {"file10.txt", "file2.txt", "File1.txt", "file1.txt", "b.txt", "A.txt",
                          "file002.txt", "file02.txt", "x\xff.txt", "\xc3\x89t\xc3\xa9.txt"})
        folder.file(n);
    folder.folder("sub.txt");
    folder.file(".hidden.txt");
    PosixFileSystem fs;
    FileList list(fs);
    list.setPattern(QStringLiteral("*.TXT"));
    list.setPath(folder.path());
    // Equal values: fewer leading zeros first; equal but for case: a fixed order.
    const std::vector<QByteArray> expected = {
        "A.txt",      "b.txt",       "File1.txt",  "file1.txt", "file2.txt",
        "file02.txt", "file002.txt", "file10.txt", "x\xff.txt", "\xc3\x89t\xc3\xa9.txt"};
    EXPECT_EQ(listed(list), expected);
}

// Names that share long beginnings, in groups large enough that the list orders each group by
// key bytes far past the first eight: numbered series (p1_7, p11_7, p1_0007), a long common
// stem, names equal but for letter case, stems that end where another goes on, and names that
// are not UTF-8; checked against the natural order of their texts, one pair at a time.
TEST(Listing, LargeGroupsThatShareLongBeginningsAreInNaturalOrder) {
    TempFolder folder;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> number(0, 5000), letter(0, 3);
    const std::vector<QByteArray> stems = {"p1_",
                                           "p11_",
                                           "p1_0",
                                           "Report 2026-12-31 final ",
                                           "report 2026-12-31 final ",
                                           "aaaaaaaaaaaaaaaaaaaaaaaa",
                                           "aaaaaaaaaaaaaaaaaaaaaaaaa",
                                           "x\xff\xfe stem "};
    std::set<QByteArray> names;
    for (const QByteArray& stem : stems) {
        while (names.size() < 300 * size_t(&stem - stems.data() + 1)) {
            QByteArray name = stem + QByteArray::number(number(random));
            if (letter(random) == 0)
                name += QByteArray(1, char("aAbB"[letter(random)])) +
                        QByteArray::number(number(random));
            names.insert(name + (letter(random) == 0 ? ".TXT" : ".txt"));
        }
        names.insert(stem + ".txt");
    }
    for (const QByteArray& name : names)
        folder.file(name);
    PosixFileSystem fs;
    FileList list(fs);
    list.setPattern(QStringLiteral("*.txt"));
    list.setPath(folder.path());
    const std::vector<QByteArray> order = listed(list);
    ASSERT_EQ(order.size(), names.size());
    for (size_t i = 1; i < order.size(); ++i) {
        const QString a = FileNames::fromBytes(order[i - 1]);
        const QString b = FileNames::fromBytes(order[i]);
        const int natural = naturalCompare(FileNames::folded(a), FileNames::folded(b));
        ASSERT_TRUE(natural < 0 || (natural == 0 && a < b))
            << order[i - 1].toStdString() << " before " << order[i].toStdString();
    }
}

TEST(Listing, EveryReadSeesTheDiskAsItIsNow) {
    TempFolder folder;
    folder.file("a.txt");
    PosixFileSystem fs;
    FileList list(fs);
    list.setPattern(QStringLiteral("*.txt"));
    list.setPath(folder.path());
    EXPECT_EQ(list.ListCount(), 1);
    folder.file("b.txt");
    list.Refresh();
    EXPECT_EQ(listed(list), (std::vector<QByteArray>{"a.txt", "b.txt"}));
    ASSERT_EQ(unlink(folder.file("a.txt").constData()), 0);
    list.setPattern(QStringLiteral("*.txt"));
    EXPECT_EQ(listed(list), (std::vector<QByteArray>{"b.txt"}));
}

// A name of up to 8 code points from a small alphabet that meets every rule: digits, letters
// in both cases, dots, stars and question marks, a letter beyond ASCII, a carried byte that is
// not UTF-8, and a letter beyond the basic plane.
std::u32string randomText(std::mt19937& random, bool forPattern) {
    static const std::u32string letters = U"0019aAbB.xX\u00e9\u00c9\U00010400\U00010428";
    const std::u32string alphabet = forPattern ? letters + U"**?" : letters + U"\xdcff";
    std::uniform_int_distribution<size_t> length(0, 8), pick(0, alphabet.size() - 1);
    std::u32string out;
    for (size_t n = length(random); n > 0; --n)
        out.push_back(alphabet[pick(random)]);
    return out;
}

void appendNaturalKey(std::string& key, std::u32string_view folded) {
    const size_t start = key.size();
    key.resize(start + naturalKeyCapacity(folded.size()));
    key.resize(start + writeNaturalKey(key.data() + start, folded));
}

TEST(Listing, SortKeysGiveTheNaturalOrder) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::u32string a = FileNames::folded(textOf(randomText(random, false)));
        const std::u32string b = FileNames::folded(textOf(randomText(random, false)));
        std::string keyA, keyB;
        appendNaturalKey(keyA, a);
        appendNaturalKey(keyB, b);
        const int byKey = keyA.compare(keyB);
        const int byNames = naturalCompare(a, b);
        ASSERT_EQ(byKey < 0, byNames < 0)
            << textOf(a).toStdString() << " / " << textOf(b).toStdString();
        ASSERT_EQ(byKey == 0, byNames == 0) << textOf(a).toStdString();
        ASSERT_LE(keyA.size(), naturalKeyCapacity(a.size()));
    }
    // Long runs of digits, beyond what one byte counts.
    const std::u32string many(300, U'7'), more(301, U'1'), zeros(300, U'0');
    std::string k1, k2, k3;
    appendNaturalKey(k1, many);
    appendNaturalKey(k2, more);
    appendNaturalKey(k3, zeros + U"7");
    EXPECT_LT(k1, k2);
    EXPECT_LT(naturalCompare(many, more), 0);
    EXPECT_EQ(k3.compare(k1) < 0, naturalCompare(zeros + U"7", many) < 0);
}

// The matcher as the rules state it: '*' any run, '?' one code point, "*.*" every name, a
// pattern ending in '.' only names without a dot; each ';' part on its own.
bool reference(std::u32string_view name, std::u32string_view pattern) {
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == U'*')
        return reference(name, pattern.substr(1)) ||
               (!name.empty() && reference(name.substr(1), pattern));
    return !name.empty() && (pattern[0] == U'?' || pattern[0] == name[0]) &&
           reference(name.substr(1), pattern.substr(1));
}

bool referenceMatches(const QString& name, const QString& patterns) {
    const std::u32string folded = FileNames::folded(name);
    for (const QString& part : patterns.split(u';')) {
        if (part == u"*.*")
            return true;
        if (part.endsWith(u'.')) {
            if (folded.find(U'.') == std::u32string::npos &&
                reference(folded, FileNames::folded(part.chopped(1))))
                return true;
        } else if (reference(folded, FileNames::folded(part))) {
            return true;
        }
    }
    return false;
}

TEST(Listing, PatternsMatchAsTheRulesSay) {
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        const QString name = textOf(randomText(random, false));
        QString pattern = textOf(randomText(random, true));
        if (i % 3 == 0)
            pattern = QStringLiteral("*") + pattern + QStringLiteral("*");
        else if (i % 3 == 1)
            pattern = QStringLiteral("*.") + pattern;
        if (i % 7 == 0)
            pattern += QStringLiteral(";") + textOf(randomText(random, true));
        ASSERT_EQ(WildcardPattern(pattern).matches(name), referenceMatches(name, pattern))
            << name.toStdString() << " against " << pattern.toStdString();
    }
}

} // namespace
