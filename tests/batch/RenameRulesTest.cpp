/*
 * Checks how rename rules turn a stored file name into a new one. Each table row gives a name, a
 * From, a To and the expected result; a parameterised test turns the first three from bytes into
 * text, builds a rule from From and To, calls it on the name and compares the result as bytes. One
 * table-driven test serves the extension rule and another the keyword rule. A separate plain test
 * runs the extension rule beside the wildcard pattern for listing files and requires the two to
 * agree. The cases share no state, so they can run in any order.
 */
#include "batch/RenameRules.h"
#include "names/FileName.h"
#include "names/Wildcard.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// Names are written as their bytes on disk, so that bytes that are not UTF-8 can be given too.
QString name(const char* bytes) {
    // QByteArray reads up to the first zero byte, so a name in these tables cannot hold one. Other
    // bytes go in unchanged: "bad\xff.txt" arrives as eight bytes, the fourth of them 0xFF.
    return FileNames::fromBytes(QByteArray(bytes));
}

// An aggregate filled by position from string literals, which live as long as the program, so the
// plain pointers need no owner. The five fields have the same type: swapping two of them in a row
// still compiles and only shows as a failing case.
struct Case {
    // Becomes the end of the test's name, so GoogleTest accepts only ASCII letters, digits and
    // underscores here, and no duplicate within one instantiation.
    const char* what;
    // A hex escape swallows the hex digits after it, which is why some literals are split: "b\xff"
    // followed directly by "d" in one literal would be read as a single, longer escape.
    const char* name;
    // For the extension rule this is the ending without its leading dot, and empty means that an
    // extension is added. For the keyword rule it is text looked for anywhere in the name.
    const char* from;
    // Inserted with its letter case kept. When empty, the extension rule takes the dot away too,
    // so "notes.txt" becomes "notes" and not "notes."; the keyword rule just drops the keyword.
    const char* to;
    // Where nothing matches, this repeats the name byte for byte, so a rule that quietly
    // normalised or refolded an unmatched name would fail.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct, which are only pointers.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Gives full names such as Cases/ExtensionRule.GivesTheNewName/FromWithADot. The instantiation's
// prefix keeps equal labels apart, so BytesThatAreNotUtf8AreKept can appear in more than one
// table.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.what);
}

// The fixture's class name is also the suite name that the tables refer to. It hides the rule of
// the same name inside the test body, so the rule has to be written there with its RenameRules
// qualifier.
class ExtensionRule : public testing::TestWithParam<Case> {};

TEST_P(ExtensionRule, GivesTheNewName) {
    const Case& c = GetParam();
    // Builds a temporary rule and calls it in the same expression, while the converted From and To
    // still exist. Comparing bytes makes a change of normal form count as a failure, even where
    // both names would look the same on screen.
    EXPECT_EQ(
        FileNames::toBytes(RenameRules::ExtensionRule(name(c.from), name(c.to))(name(c.name))),
        QByteArray(c.expected));
    // The rule a batch prepares once gives the same names.
    const RenameRules::ExtensionRule prepared(name(c.from), name(c.to));
    // The texts made from From and To are destroyed once the rule is constructed, so this call
    // also relies on the rule holding what it needs of them. The rule is const, so calling it must
    // not need to change it.
    EXPECT_EQ(FileNames::toBytes(prepared(name(c.name))), QByteArray(c.expected));
}

// From without wildcards: the dot and From must end the name, and both are replaced once.
// "archive.tar.gz" with "tar.gz" loses the seven characters ".tar.gz" and gains ".bak", while
// "fixtxt" has no dot before "txt" and stays. With From empty, a dot and To are appended, but
// nothing at all when To is empty as well. Folding maps one letter to one letter, so a sharp s
// never equals "SS".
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
        Case{"NameWithoutThatEndingStays", "report.txt", "doc", "bak", "report.txt"},
        Case{"EndingWithoutItsDotStays", "fixtxt", "txt", "bak", "fixtxt"},
        Case{"FromLongerThanTheNameStays", "a.t", "txt.txt", "bak", "a.t"},
        Case{"SameFromAndToGiveTheSameName", "a.txt", "txt", "txt", "a.txt"},
        Case{"UnicodeLettersFoldToo", "\xc3\x89T\xc3\x89.\xc3\x84\xc3\x96\xc3\x9c", // ÉTÉ.ÄÖÜ
             "\xc3\xa4\xc3\xb6\xc3\xbc", "x", "\xc3\x89T\xc3\x89.x"},
        Case{"FoldingIsSimpleSoSharpSDoesNotMatchSs", "Gru\xc3\x9f.SS", "\xc3\x9f", "x",
             "Gru\xc3\x9f.SS"},
        Case{"BytesThatAreNotUtf8AreKept", "bad\xff.txt", "txt", "bak", "bad\xff.bak"},
        Case{"ExtensionThatIsNotUtf8", "a.\xfe", "\xfe", "bin", "a.bin"},
        // Names written by other systems: "e" + U+0301 is the same letter as U+00E9.
        Case{"ComposedFromFindsADecomposedEnding", "x.the\xcc\x81", "th\xc3\xa9", "tea", "x.tea"},
        Case{"DecomposedFromFindsAComposedEnding", "x.TH\xc3\x89", "the\xcc\x81", "tea", "x.tea"},
        Case{"DecomposedNameKeepsItsBytesBeforeTheEnding", "Cafe\xcc\x81.TXT", "txt", "bak",
             "Cafe\xcc\x81.bak"},
        Case{"LetterWithoutItsAccentIsNotTheEnding", "x.the\xcc\x81", "the", "tea",
             "x.the\xcc\x81"}),
    caseName);

// With '*' or '?' in From, "." + From is a wildcard pattern, matched by the name's last
// extension.
INSTANTIATE_TEST_SUITE_P(
    ShortestWildcardEnding, ExtensionRule,
    testing::Values(
        Case{"QuestionMarkTakesTheLetterG", "a.JPG", "JP?", "jpg", "a.jpg"},
        Case{"QuestionMarkTakesTheLetterE", "b.JPE", "JP?", "jpg", "b.jpg"},
        Case{"EndingOfFourLettersIsNotJpQuestionMark", "c.jpeg", "JP?", "jpg", "c.jpeg"},
        Case{"AnyLetterCase", "d.jPg", "Jp?", "JPG", "d.JPG"},
        Case{"EmptyToRemovesTheEndingWithItsDot", "a.JPG", "JP?", "", "a"},
        Case{"StarInside", "notes.text", "t*t", "bak", "notes.bak"},
        Case{"StarTakesNothingToo", "notes.tt", "t*t", "bak", "notes.bak"},
        Case{"ShortestEndingOfSeveralDots", "a.txt.txt", "t*t", "bak", "a.txt.bak"},
        Case{"MatchMustReachTheEnd", "a.jpg.txt", "JP?", "bak", "a.jpg.txt"},
        Case{"NameWithoutADotStays", "README", "*", "md", "README"},
        Case{"StarAloneTakesTheLastExtension", "a.b.c", "*", "x", "a.b.x"},
        Case{"StarAloneTakesAnEmptyExtension", "a.", "*", "x", "a.x"},
        Case{"QuestionMarkAloneNeedsOneLetter", "a.", "?", "x", "a."},
        Case{"WildcardsAreNotEscapedInNames", "a.j*g", "j?g", "png", "a.png"},
        Case{"SemicolonIsAnOrdinaryCharacter", "a.jpg;x", "jpg;*", "bak", "a.bak"},
        Case{"SemicolonDoesNotSplitThePattern", "a.jpg", "jpg;*", "bak", "a.jpg"},
        Case{"QuestionMarkTakesALetterBeyondAscii", "x.\xc3\x89", "?", "e", "x.e"},
        Case{"QuestionMarkTakesADecomposedLetterWhole", "x.E\xcc\x81", "?", "e", "x.e"},
        Case{"ComposedFromWithWildcardFindsDecomposedName", "x.the\xcc\x81", "t?\xc3\xa9", "tea",
             "x.tea"},
        Case{"QuestionMarkTakesALetterOutsideTheBasicPlane", "x.\xf0\x90\x90\x80", "?", "y", "x.y"},
        Case{"BytesThatAreNotUtf8AreKept",
             "b\xff"
             "d.\xfeJPG",
             "?jp?", "jpg",
             "b\xff"
             "d.jpg"}),
    caseName);

// The wildcards of From take characters within one extension, never a dot: they never reach
// into the name before its last extension, or before its last n + 1 when From holds n dots.
INSTANTIATE_TEST_SUITE_P(
    WildcardsStayWithinOneExtension, ExtensionRule,
    testing::Values(
        Case{"StarDoesNotReachBackOverADot", "notes.jpg.txt", "j*", "png", "notes.jpg.txt"},
        Case{"StarDoesNotReachBackOverTwoDots", "report.j2.final.docx", "j*", "png",
             "report.j2.final.docx"},
        Case{"StarTakesTheLastExtension", "notes.txt.jpg", "j*", "png", "notes.txt.png"},
        Case{"StarDoesNotTakeADotInside", "a.t.xt", "t*t", "bak", "a.t.xt"},
        Case{"EarlierExtensionIsNotTried", "photo.jpg.old", "j*", "bak", "photo.jpg.old"},
        Case{"QuestionMarkDoesNotTakeADot", "a.j.g", "j?g", "png", "a.j.g"},
        Case{"FromWithADotTakesTwoExtensions", "archive.tar.gz", "tar.*", "tgz", "archive.tgz"},
        Case{"FromWithADotAndAWildcardBeforeIt", "x.y.tar.gz", "*.gz", "tgz", "x.y.tgz"},
        Case{"FromWithADotNeedsThatManyExtensions", "x.gz", "*.gz", "tgz", "x.gz"},
        Case{"FromWithADotDoesNotReachFurther", "a.tar.old.gz", "tar.*", "tgz", "a.tar.old.gz"},
        Case{"EmptyExtensionsCount", "a..txt", "*", "x", "a..x"}),
    caseName);

// The extension mode's file list shows exactly the names the rule finds an ending in: those it
// renames, and those the delete beside it removes. (A From of "*" or with ';' lists every file
// and is refused before any batch.)
TEST(ExtensionFilter, ListsExactlyTheNamesTheRuleRenames) {
    // Chosen for their dots: none, one at the end, two in a row, one at the start, and several
    // extensions. No results are written beside them, because this test only asks that filter and
    // rule agree; the tables above fix what the rule gives.
    const char* const names[] = {"notes.jpg.txt",
                                 "report.j2.final.docx",
                                 "photo.jpg",
                                 "a.JPEG",
                                 "README",
                                 "a.",
                                 "a..txt",
                                 "archive.tar.gz",
                                 "x.gz",
                                 "a.t.xt",
                                 "cafe\xcc\x81.th\xc3\xa9",
                                 "x.j;g",
                                 "j",
                                 ".jpg"};
    // Mixes plain endings with wildcards, and patterns with a dot of their own. An empty From has
    // no place here: the rule would then add an extension, so a changed name would no longer mean
    // that an ending was found.
    const char* const froms[] = {"j*",   "jpg", "J?G",        "*g",  "t*t", "tar.*",
                                 "*.gz", "?",   "th\xc3\xa9", "*.*", "**"};
    // Rule and pattern are built once for each From and then used on all 14 names, which makes 154
    // pairs with the 11 entries.
    for (const char* from : froms) {
        // A To that no name holds: the name changes exactly when the rule finds an ending.
        const RenameRules::ExtensionRule rule(name(from), QStringLiteral("\u00a7"));
        // Takes From as typed, without a leading dot, just as the rule does. To plays no part in
        // what is listed.
        const WildcardPattern listed = WildcardPattern::extension(name(from));
        for (const char* n : names) {
            // With From "j*", "photo.jpg" becomes "photo.§", so this is true; "notes.jpg.txt" has
            // "txt" as its last extension and comes back unchanged, so it is false.
            const bool renamed = rule(name(n)) != name(n);
            // A failed EXPECT lets the loops go on, so one run shows all the pairs that disagree.
            // The message names the pair, since these are not separate test cases.
            EXPECT_EQ(listed.matches(name(n)), renamed) << "From " << from << ", " << n;
        }
    }
}

// A fixture of its own ties the keyword tables to the keyword test body; the rows reuse Case, with
// From as the keyword.
class KeywordRule : public testing::TestWithParam<Case> {};

TEST_P(KeywordRule, GivesTheNewName) {
    const Case& c = GetParam();
    // Result and expectation meet as bytes, so text around a match must come back exactly as
    // stored, including bytes that are not UTF-8.
    EXPECT_EQ(FileNames::toBytes(RenameRules::KeywordRule(name(c.from), name(c.to))(name(c.name))),
              QByteArray(c.expected));
}

// Matches are taken from left to right, and the search goes on after each one in the original
// name. "aaa.txt" with "aa" to "b" matches at 0, goes on at 2 and finds a lone "a", giving
// "ba.txt"; "ab" with "a" to "aa" gives "aab" and does not loop on its own insertion. Unlike the
// extension rule, '*' and '?' stand for themselves here.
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
    caseName);

// Names copied from other systems are often decomposed ("e" + U+0301 for U+00E9), keyboards
// type composed letters: canonically equivalent texts match in any letter case, a match is
// always whole letters with their accents, and the rest of the stored name keeps its bytes.
INSTANTIATE_TEST_SUITE_P(
    AcrossNormalForms, KeywordRule,
    testing::Values(
        Case{"ComposedKeywordFindsDecomposedName", "cafe\xcc\x81.txt", "caf\xc3\xa9", "bar",
             "bar.txt"},
        Case{"DecomposedKeywordFindsComposedName", "caf\xc3\xa9.txt", "cafe\xcc\x81", "bar",
             "bar.txt"},
        Case{"CaseAndNormalFormTogether", "CAFE\xcc\x81 au lait", "caf\xc3\xa9", "bar",
             "bar au lait"},
        Case{"CapitalComposedKeywordFindsSmallDecomposedName", "cafe\xcc\x81", "CAF\xc3\x89", "bar",
             "bar"},
        Case{"RestOfTheNameKeepsItsBytes",
             "Cre\xcc\x80me-cafe\xcc\x81-\xc3\xa9t\xc3\xa9.TXT", // crème, café, été
             "caf\xc3\xa9", "X", "Cre\xcc\x80me-X-\xc3\xa9t\xc3\xa9.TXT"},
        Case{"LetterWithoutItsAccentDoesNotMatch", "cafe\xcc\x81", "cafe", "X", "cafe\xcc\x81"},
        Case{"OnlyTheLetterWithoutAccentMatches",
             "e\xcc\x81"
             "e.txt",
             "e", "X", "e\xcc\x81X.txt"},
        Case{"LoneAccentDoesNotMatchTheAccentOfALetter", "cafe\xcc\x81", "\xcc\x81", "X",
             "cafe\xcc\x81"},
        Case{"AccentsInAnyOrder", "a\xcc\x82\xcc\xa3.txt", "\xe1\xba\xad", "X",
             "X.txt"}, // U+1EAD is a with dot below and circumflex
        Case{"MarksOutOfOrderBeforeAnyLetter", "\xcc\x82\xcc\xa3x", "\xcc\xa3\xcc\x82", "X", "Xx"},
        Case{"AccentOfAnotherLetterIsNotTheLettersAccent", "ae\xcc\x81", "\xc3\xa1", "X",
             "ae\xcc\x81"},
        Case{"MatchesNeverOverlap",
             "e\xcc\x81"
             "e\xcc\x81"
             "e\xcc\x81",
             "\xc3\xa9\xc3\xa9", "X", "Xe\xcc\x81"},
        Case{"ComposedSyllableFindsItsJamo", "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt",
             "\xed\x95\x9c", "X", "X.txt"}, // U+D55C as U+1112 U+1161 U+11AB
        Case{"SyllableIsNotSplitWhenDecomposed", "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt",
             "\xed\x95\x98", "X",
             "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab.txt"}, // U+D558 is not U+D55C
        Case{"SyllableIsNotSplitWhenComposed", "\xed\x95\x9c.txt", "\xed\x95\x98", "X",
             "\xed\x95\x9c.txt"},
        Case{"SingletonsAreTheirLetter", "10\xe2\x84\xab.txt", "\xc3\xa5", "A",
             "10A.txt"}, // U+212B ANGSTROM SIGN is U+00C5
        Case{"BytesThatAreNotUtf8StayAroundAMatch",
             "\xff"
             "e\xcc\x81\xfe",
             "\xc3\xa9", "X", "\xffX\xfe"}),
    caseName);

} // namespace
