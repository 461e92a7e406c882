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

TEST(FileNames, InvalidBytesAreShownAsReplacementCharacters) {
    const QString name = FileNames::fromBytes("a\xff.txt");
    EXPECT_EQ(FileNames::shown(name), QString::fromUtf8("a\xef\xbf\xbd.txt"));
    // Two different invalid names never become the same text.
    EXPECT_NE(FileNames::fromBytes("a\xff"), FileNames::fromBytes("a\xfe"));
}

TEST(FileNames, PlainNamesStayInTheFolder) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"a.txt", true}, {"", false},     {".", false},      {"..", false},
                 {"a/b", false},  {"/", false},    {"...", true},     {" lead", true},
                 {"-dash", true}, {"$x;'*", true}, {"..hidden", true}};
    for (const Case& c : cases)
        EXPECT_EQ(FileNames::isPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
    EXPECT_FALSE(FileNames::isPlainName(QString(QChar(u'\0'))));
}

TEST(FolderPrefix, AddsOneSeparatorExceptAtTheRoot) {
    EXPECT_EQ(FolderPrefix("/"), QByteArray("/"));
    EXPECT_EQ(FolderPrefix("/a"), QByteArray("/a/"));
    EXPECT_EQ(FolderPrefix("/home/user"), QByteArray("/home/user/"));
}

} // namespace
