/*
 * Checks the conversion between the bytes of a file name on disk and the QString that stands for
 * it in the program. A name may hold bytes that are not valid UTF-8, and it must still come back
 * unchanged, or it would no longer lead to the same file. The comparison key, the text for
 * display, the test for plain names and the folder prefix are checked on top of that.
 */
#include "platform/FileName.h"
#include "window/Form1.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, RoundTripEveryByteSequence) {
    const QByteArray samples[] = {
        "plain.txt",    "caf\xc3\xa9.txt",       "bad\xff\xfe.txt",      "\xc3",
        "\xed\xa0\x80", "emoji\xf0\x9f\x98\x80", "\xe0\x80\x80overlong", "mixed\xc3\xa9\x80"};
    for (const QByteArray& bytes : samples)
        EXPECT_EQ(FileNames::toBytes(FileNames::fromBytes(bytes)), bytes)
            << bytes.toHex().constData();
}

// Names that a decoder could take for another name: each must stay itself, and stay apart
// from the name it resembles.
TEST(FileNames, LookalikeNamesKeepTheirOwnBytes) {
    // The lookalike is what a decoder would make of the bytes if it dropped, replaced or
    // normalized a part of them. Some literals are split because a hex escape takes in every hex
    // digit that follows: "\xbfa" would be read as one escape.
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray lookalike;
    } cases[] = {
        {"byte-order mark",
         "\xef\xbb\xbf"
         "a.txt",
         "a.txt"},
        {"byte-order mark inside",
         "b\xef\xbb\xbf"
         "om.txt",
         "bom.txt"},
        {"U+FFFE",
         "\xef\xbf\xbe"
         "a.txt",
         "a.txt"},
        {"noncharacter U+FDD0",
         "\xef\xb7\x90"
         "a",
         "a"},
        {"noncharacter U+10FFFF", "a\xf4\x8f\xbf\xbf", "a"},
        {"lone continuation byte", "a\x80.txt", "a.txt"},
        {"overlong slash",
         "a\xc0\xaf"
         "b",
         "a/b"},
        {"overlong NUL", "a\xc0\x80", "a"},
        {"encoded surrogate", "\xed\xa0\x80", "\xef\xbf\xbd"},
        {"replacement character", "\xef\xbf\xbd", "\xff"},
    };
    for (const Case& c : cases) {
        const QString text = FileNames::fromBytes(c.bytes);
        EXPECT_EQ(FileNames::toBytes(text), c.bytes) << c.what;
        EXPECT_NE(text, FileNames::fromBytes(c.lookalike)) << c.what;
        std::u32string buffer;
        // The key made straight from the bytes must equal the key made by way of the text, so that
        // both routes find the same names.
        EXPECT_EQ(FileNames::foldedFromBytes(c.bytes, buffer), FileNames::folded(text)) << c.what;
    }
}

// shown() works in one direction only: a replacement character no longer tells which byte it
// stands for, so the shown text cannot be used to find the file.
TEST(FileNames, InvalidBytesAreShownAsReplacementCharacters) {
    const QString name = FileNames::fromBytes("a\xff.txt");
    EXPECT_EQ(FileNames::shown(name), QString::fromUtf8("a\xef\xbf\xbd.txt"));
    // Two different invalid names never become the same text.
    EXPECT_NE(FileNames::fromBytes("a\xff"), FileNames::fromBytes("a\xfe"));
}

// Only the exact names "." and ".." are refused, not names that merely begin with dots.
TEST(FileNames, PlainNamesStayInTheFolder) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"a.txt", true}, {"", false},     {".", false},      {"..", false},
                 {"a/b", false},  {"/", false},    {"...", true},     {" lead", true},
                 {"-dash", true}, {"$x;'*", true}, {"..hidden", true}};
    for (const Case& c : cases)
        EXPECT_EQ(FileNames::isPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
    // Tested apart from the table, because fromUtf8() on a C string stops at the first NUL and
    // would deliver an empty name.
    EXPECT_FALSE(FileNames::isPlainName(QString(QChar(u'\0'))));
}

// A file name can be appended directly to the result: "/a/" + "b" gives "/a/b", and the root gives
// "/b" instead of "//b".
TEST(FolderPrefix, AddsOneSeparatorExceptAtTheRoot) {
    EXPECT_EQ(FolderPrefix("/"), QByteArray("/"));
    EXPECT_EQ(FolderPrefix("/a"), QByteArray("/a/"));
    EXPECT_EQ(FolderPrefix("/home/user"), QByteArray("/home/user/"));
}

} // namespace
