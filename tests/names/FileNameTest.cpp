/*
 * Checks how raw file name bytes become QString and back, and the keys by which names are
 * compared. Most tests run a table: bytes go in through fromBytes, and the resulting text is
 * converted back, folded or keyed and compared with the expected value. Where a key can also be
 * built straight from the bytes, that route is run beside the QString route and has to agree with
 * it. The later tests cover yes-or-no questions about a name and the joining of a folder path with
 * its separator.
 */
#include "names/FileName.h"
#include "support/CodePoints.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, RoundTripEveryByteSequence) {
    // Valid UTF-8 stands beside a sequence cut short (C3 alone), an encoded surrogate (ED A0 80),
    // an overlong form (E0 80 80) and stray bytes. Each sample is built from a C string, so none
    // can hold a zero byte.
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
    // Some literals below are split in two because a hex escape swallows every hex digit that
    // follows: "\xbf" directly before "a.txt" would be read as one escape, \xbfa.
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
        // One buffer serves both calls. Each result is compared within its own statement, before
        // the next call gets the buffer.
        std::u32string buffer;
        EXPECT_EQ(FileNames::foldedFromBytes(c.bytes, buffer), FileNames::folded(text)) << c.what;
        EXPECT_EQ(FileNames::matchKeyFromBytes(c.bytes, buffer), FileNames::matchKey(text))
            << c.what;
    }
}

// The flags tell where in a letter an element stands: a letter of one element has neither, the
// first of several has GoesOn, a middle one has both and the last has Inside. So "e" alone differs
// from the "e" of "é", which carries GoesOn.
constexpr char32_t Inside = FileNames::InsideCharacter;
constexpr char32_t GoesOn = FileNames::CharacterGoesOn;

// The keys names and typed texts are compared by: decomposed, marks in canonical order, folded,
// and flagged where a letter goes on.
TEST(MatchKeys, AreDecomposedFoldedAndMarkWholeLetters) {
    // Canonical order goes by combining class: dot below (220) comes before circumflex (230), so
    // U+0302 U+0323 is keyed as 0x323, 0x302. U+1FBC decomposes to alpha and the mark U+0345,
    // which folds to the letter iota, 0x3B9; it must keep its Inside flag although it no longer
    // looks like a mark.
    struct Case {
        const char* what;
        QByteArray bytes;
        std::u32string key;
    } cases[] = {
        {"ASCII is folded only", "AbC.Txt", U"abc.txt"},
        {"a composed letter is decomposed",
         "\xc3\x89t\xc3\xa9", // Été
         {U'e' | GoesOn, 0x301 | Inside, U't', U'e' | GoesOn, 0x301 | Inside}},
        {"a decomposed letter stays so", "E\xcc\x81", {U'e' | GoesOn, 0x301 | Inside}},
        {"marks in canonical order",
         "a\xcc\x82\xcc\xa3", // circumflex, then dot below
         {U'a' | GoesOn, 0x323 | Inside | GoesOn, 0x302 | Inside}},
        {"decomposition in several steps",
         "\xe1\xb9\xa9", // U+1E69 s, dot below, dot above
         {U's' | GoesOn, 0x323 | Inside | GoesOn, 0x307 | Inside}},
        {"a Hangul syllable is its jamo",
         "\xed\x95\x9c", // U+D55C
         {0x1112 | GoesOn, 0x1161 | Inside | GoesOn, 0x11AB | Inside}},
        {"a lone mark first is a character", "\xcc\x81x", {0x301, U'x'}},
        {"a mark folded to a letter stays in its letter",
         "\xe1\xbe\xbc", // U+1FBC
         {0x3B1 | GoesOn, 0x3B9 | Inside}},
        {"a singleton becomes its letter", "\xe2\x84\xaa", U"k"}, // KELVIN SIGN
        {"bytes that are not UTF-8 are characters",
         "\xff\xcc\x81",
         {0xDCFF | GoesOn, 0x301 | Inside}},
    };
    for (const Case& c : cases) {
        const QString text = FileNames::fromBytes(c.bytes);
        EXPECT_EQ(FileNames::matchKey(text), c.key) << c.what;
        std::u32string buffer;
        EXPECT_EQ(FileNames::matchKeyFromBytes(c.bytes, buffer), c.key) << c.what;
    }
}

// Every place of a key knows where in the text it comes from; where a letter of the key
// begins, that is where the letter begins in the text, also when its marks were reordered.
TEST(MatchKeys, KnowWhereEachLetterBeginsInTheText) {
    struct Case {
        const char* what;
        QByteArray bytes;
        std::u32string key;
        // One entry for each element of the key, counted in UTF-16 units of the text. In the first
        // case both parts of "é" come from unit 1, and U+10400 takes units 5 and 6, so the final
        // dot is at 7. After reordering, origins still rise: in "a", U+0302, U+0323 the dot below
        // moves to the front of the marks and gets 1, not its own 2.
        std::vector<qsizetype> origins;
    } cases[] = {
        {"composed, decomposed and beyond the basic plane",
         "x\xc3\xa9"
         "a\xcc\xa3\xcc\x82\xf0\x90\x90\x80.",
         {U'x', U'e' | GoesOn, 0x301 | Inside, U'a' | GoesOn, 0x323 | Inside | GoesOn,
          0x302 | Inside, 0x10428, U'.'},
         {0, 1, 1, 2, 3, 4, 5, 7}},
        {"marks out of order after a letter",
         "a\xcc\x82\xcc\xa3!",
         {U'a' | GoesOn, 0x323 | Inside | GoesOn, 0x302 | Inside, U'!'},
         {0, 1, 2, 3}},
        {"marks out of order before any letter",
         "\xcc\x82\xcc\xa3x",
         {0x323 | GoesOn, 0x302 | Inside, U'x'},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        std::u32string key;
        std::vector<qsizetype> origins;
        FileNames::matchKeyWithOrigins(FileNames::fromBytes(c.bytes), key, origins);
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(origins, c.origins) << c.what;
    }
}

// The two spellings of every letter have one key, and no code point's decomposition is cut
// into several letters: checked over the whole of Unicode, against Qt's own normalization.
TEST(MatchKeys, EveryCodePointKeysLikeItsNormalForms) {
    // ASCII is left out because normalization does not change it, and surrogates because they are
    // not characters on their own. The checks are ASSERTs, so the first bad code point ends the
    // loop instead of flooding the output.
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text = test::textOf(c);
        const std::u32string key = FileNames::matchKey(text);
        ASSERT_EQ(key, FileNames::matchKey(text.normalized(QString::NormalizationForm_D)))
            << std::hex << unsigned(c);
        ASSERT_EQ(key, FileNames::matchKey(text.normalized(QString::NormalizationForm_C)))
            << std::hex << unsigned(c);
        ASSERT_FALSE(key.empty()) << std::hex << unsigned(c);
        // The first element has to begin a letter even when the code point is itself a mark:
        // U+0344 gives 0x308 without Inside, then 0x301 with it.
        ASSERT_FALSE(key.front() & Inside) << std::hex << unsigned(c);
        for (size_t k = 1; k < key.size(); ++k)
            ASSERT_TRUE(key[k] & Inside) << std::hex << unsigned(c) << " at " << k;
    }
}

TEST(FileNames, InvalidBytesAreShownAsReplacementCharacters) {
    const QString name = FileNames::fromBytes("a\xff.txt");
    EXPECT_EQ(FileNames::shown(name), QString::fromUtf8("a\xef\xbf\xbd.txt"));
    // Two different invalid names never become the same text.
    EXPECT_NE(FileNames::fromBytes("a\xff"), FileNames::fromBytes("a\xfe"));
}

TEST(FileNames, PlainNamesStayInTheFolder) {
    // Only the exact names "." and ".." are refused for their dots; "..." and "..hidden" are
    // ordinary names. Leading spaces, dashes and shell characters are accepted too.
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"a.txt", true}, {"", false},     {".", false},      {"..", false},
                 {"a/b", false},  {"/", false},    {"...", true},     {" lead", true},
                 {"-dash", true}, {"$x;'*", true}, {"..hidden", true}};
    for (const Case& c : cases)
        EXPECT_EQ(FileNames::isPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
    // Tested apart from the table because fromUtf8 on a C string stops at the zero, which would
    // test the empty name instead.
    EXPECT_FALSE(FileNames::isPlainName(QString(QChar(u'\0'))));
}

// Characters that break lines and scripts, or make a name read as another: C0 controls, DEL,
// and the bidirectional embeddings, overrides and isolates; their neighbours are ordinary.
TEST(FileNames, ControlCharactersAreFound) {
    // The values sit on both sides of each range's ends: 0x202A and 0x202E are found, 0x2029 and
    // 0x202F are not. 0xDCFF is how the invalid byte FF is held in the text, and that does not
    // make it a control character.
    struct Case {
        char16_t c;
        bool control;
    } cases[] = {{u'\0', true},   {u'\t', true},   {u'\n', true},   {u'\r', true},
                 {0x1B, true},    {0x1F, true},    {0x7F, true},    {0x202A, true},
                 {0x202E, true},  {0x2066, true},  {0x2069, true},  {u' ', false},
                 {u'~', false},   {0x80, false},   {0xA0, false},   {0x2029, false},
                 {0x202F, false}, {0x2065, false}, {0x206A, false}, {0x200F, false},
                 {0xDCFF, false}};
    for (const Case& c : cases) {
        const QString name = QStringLiteral("a") + QChar(c.c) + QStringLiteral("b.txt");
        EXPECT_EQ(FileNames::holdsControlCharacter(name), c.control) << std::hex << unsigned(c.c);
    }
    EXPECT_FALSE(FileNames::holdsControlCharacter(QStringLiteral("plain name.txt")));
}

TEST(FileNames, NewNameGainsAControlCharacterOnlyWhereItHasMore) {
    // Each control character is counted separately. Tab to newline gains one, although the total
    // stays at one, while swapping the places of a tab and a newline gains nothing.
    struct Case {
        const char* name;
        const char* newName;
        bool gains;
    } cases[] = {
        {"a.txt", "a.bak", false},
        {"a.txt", "a\n.txt", true},
        {"a\tb.txt", "a\tb.bak", false},
        {"a\tb.txt", "a\t\tb.txt", true},
        {"a\tb.txt", "a\nb.txt", true},
        {"a\tb\n.txt", "a\n\tb.txt", false},
        {"a\tb.txt", "ab.txt", false},
        {"a.txt",
         "\xe2\x80\xae"
         "b.txt",
         true},
        {"\xe2\x80\xae.txt", "\xe2\x80\xae.bak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNames::gainsControlCharacter(QString::fromUtf8(c.name),
                                                   QString::fromUtf8(c.newName)),
                  c.gains)
            << c.name << " -> " << c.newName;
}

TEST(FolderPrefix, AddsOneSeparatorExceptAtTheRoot) {
    EXPECT_EQ(FolderPrefix("/"), QByteArray("/"));
    EXPECT_EQ(FolderPrefix("/a"), QByteArray("/a/"));
    EXPECT_EQ(FolderPrefix("/home/user"), QByteArray("/home/user/"));
}

} // namespace
