#include "names/Wildcard.h"

#include "names/FileName.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* pattern;
    const char* name;
    bool matches;
};

const Case cases[] = {
    {"*.txt", "notes.txt", true},
    {"*.txt", "NOTES.TXT", true},
    {"*.txt", "notes.txt.bak", false},
    {"*.txt", "txt", false},
    {"*.", "README", true},
    {"*.", "notes.txt", false},
    {"*.*", "README", true},
    {"*.*", "a.b.c", true},
    {"*abc*", "xxABCyy", true},
    {"*abc*", "ab_c", false},
    {"**", "anything", true},
    {"?.txt", "a.txt", true},
    {"?.txt", "ab.txt", false},
    {"?", "é", true},
    {"file[1].txt", "file[1].txt", true},
    {"file[1].txt", "file1.txt", false},
    {"*.jpg;*.png", "x.PNG", true},
    {"*.jpg;*.png", "x.gif", false},
    {"*Straße*", "STRASSE", false},
    {"*ÉTÉ*", "un été", true},
    {"a*b*c", "aXbYbZc", true},
    {"a*b*c", "aXbYbZ", false},
    {"*.prn", ".hidden.prn", true}, // hiding dot-files is the list's job, not the matcher's
};

// Names written by other systems are often decomposed ("e" + U+0301), typed patterns are
// composed (U+00E9): both spellings match each other in any letter case, and the wildcards and
// the letters of a pattern always take whole letters with their accents.
const Case acrossNormalForms[] = {
    {"*caf\u00e9*", "Cafe\u0301.txt", true},
    {"*cafe\u0301*", "CAF\u00c9.txt", true},
    {"*CAF\u00c9*", "cafe\u0301.txt", true},
    {"*.th\u00e9", "x.THE\u0301", true},
    {"*cafe*", "cafe\u0301.txt", false},
    {"*cafe*", "caf\u00e9.txt", false},
    {"*e", "cafe\u0301", false},
    {"*e?", "cafe\u0301", false},
    {"caf?", "cafe\u0301", true},
    {"caf?", "caf\u00e9", true},
    {"caf??", "cafe\u0301", false},
    {"caf?*", "cafe\u0301", true},
    {"*\u0301*", "cafe\u0301", false},
    {"*\u00e1*", "ae\u0301", false},
    {"*\u1ead*", "a\u0302\u0323", true}, // marks in either order: a with dot below, circumflex
    {"*\u1ead*", "a\u0323\u0302", true},
    {"?", "\u1112\u1161\u11ab", true}, // one Hangul syllable as three jamo
    {"*\ud55c*", "\u1112\u1161\u11ab", true},
    {"*\ud558*", "\u1112\u1161\u11ab", false},
    {"*\ud558*", "\ud55c", false},
    {"*\u00e5*", "10\u212b", true}, // ANGSTROM SIGN is A with ring above
    {"*.", "cafe\u0301", true},
    {"*.", "a.\u0301", false},
};

TEST(WildcardMatching, FollowsTheFileListRules) {
    for (const Case& c : cases)
        EXPECT_EQ(WildcardPattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.name)),
                  c.matches)
            << c.pattern << " vs " << c.name;
}

TEST(WildcardMatching, TakesCanonicallyEquivalentTextAsEqual) {
    for (const Case& c : acrossNormalForms) {
        const QString name = QString::fromUtf8(c.name);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(WildcardPattern(pattern).matches(name), c.matches)
            << c.pattern << " vs " << c.name;
        // The file lists key the name straight from its bytes.
        std::u32string buffer;
        EXPECT_EQ(WildcardPattern(pattern).matchesKey(
                      FileNames::matchKeyFromBytes(name.toUtf8(), buffer)),
                  c.matches)
            << c.pattern << " vs " << c.name;
    }
}

// A pattern built from plain text: '*', '?' and ';' are characters like any other. The keyword
// filter holds names that contain the text, the Single page's probe names that are the text;
// both in any letter case and normal form, with whole characters.
TEST(WildcardMatching, PlainTextMatchesOnlyItself) {
    struct TextCase {
        bool containing; // containing() or named()
        const char* text;
        const char* name;
        bool matches;
    };
    const TextCase textCases[] = {
        {true, "**", "a**b.txt", true},
        {true, "**", "a*b.txt", false},
        {true, "**", "anything", false},
        {true, "?", "why?.txt", true},
        {true, "?", "a.txt", false},
        {true, "x;*", "box;*.txt", true},
        {true, "x;*", "box.txt", false},
        {true, "*;", "a*;b", true},
        {true, "*;", "a;b", false},
        {true, "", "anything", true},
        {true, "TEMP", "my-temp.txt", true},
        {true, "caf\u00e9", "CAFE\u0301.txt", true},
        {true, "cafe", "cafe\u0301.txt", false},
        {false, "a;b.txt", "a;b.txt", true},
        {false, "a;b.txt", "a", false},
        {false, "a;b.txt", "b.txt", false},
        {false, "name.", "name.", true},
        {false, "name.", "name", false},
        {false, "*.txt", "a.txt", false},
        {false, "*.txt", "*.txt", true},
        {false, "?", "a", false},
        {false, "a.txt", "A.TXT", true},
        {false, "a.txt", "a.txt.bak", false},
    };
    for (const TextCase& c : textCases) {
        const QString text = QString::fromUtf8(c.text);
        const WildcardPattern pattern =
            c.containing ? WildcardPattern::containing(text) : WildcardPattern::named(text);
        EXPECT_EQ(pattern.matches(QString::fromUtf8(c.name)), c.matches)
            << (c.containing ? "holding " : "named ") << c.text << " vs " << c.name;
    }
}

// The extension filter: the wildcards of the extension take characters within one extension;
// an extension with dots is that many extensions more.
TEST(WildcardMatching, ExtensionWildcardsStayWithinOneExtension) {
    const Case extensionCases[] = {
        {"j*", "photo.jpg", true},
        {"j*", "notes.jpg.txt", false},
        {"j*", "report.j2.final.docx", false},
        {"j*", "notes.txt.JPEG", true},
        {"j*", "jpg", false},
        {"t*t", "a.t.xt", false},
        {"?", "a.b", true},
        {"?", "a.bc", false},
        {"tar.*", "archive.tar.gz", true},
        {"tar.*", "a.tar.old.gz", false},
        {"*.gz", "x.gz", false},
        {"*.gz", "x.y.gz", true},
        {"txt", "notes.TXT", true},
        {"txt", "notes.txt.bak", false},
        {"", "README", true},
        {"", "a.txt", false},
        {"*", "README", true},
        {"txt;*", "anything", true},
    };
    for (const Case& c : extensionCases)
        EXPECT_EQ(WildcardPattern::extension(QString::fromUtf8(c.pattern))
                      .matches(QString::fromUtf8(c.name)),
                  c.matches)
            << "extension " << c.pattern << " vs " << c.name;
}

} // namespace
