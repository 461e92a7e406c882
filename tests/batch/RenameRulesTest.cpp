#include "batch/RenameRules.h"
#include "platform/FileName.h"

#include <gtest/gtest.h>

namespace {

// Names are written as their bytes on disk, so that bytes that are not UTF-8 can be given too.
QString name(const char* bytes) {
    return FileNames::fromBytes(QByteArray(bytes));
}

struct Case {
    const char* what;
    const char* name;
    const char* from;
    const char* to;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ExtensionRule : public testing::TestWithParam<Case> {};

TEST_P(ExtensionRule, GivesTheNewName) {
    const Case& c = GetParam();
    EXPECT_EQ(
        FileNames::toBytes(RenameRules::extensionRule(name(c.name), name(c.from), name(c.to))),
        QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionRule,
    testing::Values(
        Case{"OnlyTheEndingChanges", "notes.txt.txt", "txt", "bak", "notes.txt.bak"},
        Case{"FromTextInsideTheNameStays", "txt_list.txt", "txt", "bak", "txt_list.bak"},
        Case{"EndingInAnyLetterCase", "Holiday.JPG", "jpg", "jpeg", "Holiday.jpeg"},
        Case{"ToIsInsertedAsTyped", "a.txt", "TXT", "Bak", "a.Bak"},
        Case{"FromWithADot", "archive.tar.gz", "tar.gz", "bak", "archive.bak"},
        Case{"EmptyToRemovesTheExtensionWithItsDot", "notes.txt", "txt", "", "notes"},
        Case{"EmptyFromAddsTheExtension", "README", "", "md", "README.md"},
        Case{"EmptyFromAndToKeepTheName", "README", "", "", "README"},
        Case{"NameWithoutThatEndingStays", "report.txt", "t?t", "bak", "report.txt"},
        Case{"EndingWithoutItsDotStays", "fixtxt", "txt", "bak", "fixtxt"},
        Case{"FromLongerThanTheNameStays", "a.t", "txt.txt", "bak", "a.t"},
        Case{"SameFromAndToGiveTheSameName", "a.txt", "txt", "txt", "a.txt"},
        Case{"UnicodeLettersFoldToo", "\xc3\x89T\xc3\x89.\xc3\x84\xc3\x96\xc3\x9c", // ÉTÉ.ÄÖÜ
             "\xc3\xa4\xc3\xb6\xc3\xbc", "x", "\xc3\x89T\xc3\x89.x"},
        Case{"FoldingIsSimpleSoSharpSDoesNotMatchSs", "Gru\xc3\x9f.SS", "\xc3\x9f", "x",
             "Gru\xc3\x9f.SS"},
        Case{"BytesThatAreNotUtf8AreKept", "bad\xff.txt", "txt", "bak", "bad\xff.bak"},
        Case{"ExtensionThatIsNotUtf8", "a.\xfe", "\xfe", "bin", "a.bin"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

class KeywordRule : public testing::TestWithParam<Case> {};

TEST_P(KeywordRule, GivesTheNewName) {
    const Case& c = GetParam();
    EXPECT_EQ(FileNames::toBytes(RenameRules::keywordRule(name(c.name), name(c.from), name(c.to))),
              QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordRule,
    testing::Values(Case{"EveryOccurrenceInAnyCase", "Temp-plan-TEMP.doc", "temp", "final",
                         "final-plan-final.doc"},
                    Case{"MatchesNeverOverlap", "aaa.txt", "aa", "b", "ba.txt"},
                    Case{"InsertedTextIsNotSearchedAgain", "ab", "a", "aa", "aab"},
                    Case{"KeywordInsideTheExtension", "photo.jpeg", ".jpeg", ".jpg", "photo.jpg"},
                    Case{"EmptyReplacementRemovesTheKeyword", "report_old.txt", "_old", "",
                         "report.txt"},
                    Case{"ReplacementIsInsertedAsTyped", "x-TEMP", "temp", "Final", "x-Final"},
                    Case{"RestOfTheNameKeepsItsCase", "MyTempFile", "TEMP", "x", "MyxFile"},
                    Case{"NoOccurrenceKeepsTheName", "notes.txt", "zip", "x", "notes.txt"},
                    Case{"WildcardCharactersAreLiteral", "a*b.txt", "*", "X", "aXb.txt"},
                    Case{"QuestionMarkIsLiteral", "ab.txt", "?", "X", "ab.txt"},
                    Case{"WholeNameMatches", "Temp", "temp", "new", "new"},
                    Case{"GreekFinalSigmaFolds", "\xce\x9f\xce\x94\xce\x9f\xce\xa3.txt", // ΟΔΟΣ
                         "\xce\xbf\xce\xb4\xce\xbf\xcf\x82", "road", "road.txt"},
                    Case{"LettersOutsideTheBasicPlaneFold", "\xf0\x90\x90\x80x", // U+10400 then x
                         "\xf0\x90\x90\xa8", "y", "yx"},
                    Case{"BytesThatAreNotUtf8AreKept", "x\xffy.txt", "Y", "z", "x\xffz.txt"},
                    Case{"KeywordThatIsNotUtf8", "a\xfe\xfe.txt", "\xfe", "-", "a--.txt"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

} // namespace
