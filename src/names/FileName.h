#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// File names are kept as the exact bytes on disk. Inside the program a name is a QString in
// which every byte that is not part of valid UTF-8 is carried as a lone surrogate U+DC80..U+DCFF,
// so that the text round-trips to the original bytes and no file is mistaken for another.
namespace FileNames {

// Lossless: bytes that are not valid UTF-8 become lone surrogates.
QString fromBytes(QByteArrayView bytes);

// The inverse of fromBytes(); other text is encoded as UTF-8.
QByteArray toBytes(QStringView name);

// The text to show a person: carried bytes appear as U+FFFD.
QString shown(QStringView name);
// shown(fromBytes(bytes)): the text to show a person for the bytes of a name.
QString shownBytes(QByteArrayView bytes);

// Code points of a name, lone surrogates kept as they are.
std::u32string codePoints(QStringView text);

// The code point that begins at `i` (a surrogate pair counts as one), and in `units` its
// length in UTF-16 units. A lone surrogate (a carried byte) stands for itself.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype& units);

// Unicode simple case folding of one code point (one code point in, one out).
char32_t foldCaseBeyondAscii(char32_t c);
inline char32_t foldCase(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return foldCaseBeyondAscii(c);
}

// codePoints() with every code point case-folded.
std::u32string folded(QStringView text);

// folded(fromBytes(bytes)) without the text in between: written into `buffer`, whose storage
// is reused from one name to the next, and valid until the buffer changes.
std::u32string_view foldedFromBytes(QByteArrayView bytes, std::u32string& buffer);

// Whether every UTF-16 unit of the text is ASCII.
bool isAscii(QStringView text);
// Whether every byte is below 0x80. Inline, looked at eight bytes at a time: the rename plan
// asks it of every name it keys.
inline bool isAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if (chunk & 0x8080808080808080u)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

// Names and typed texts are compared through their match keys, so that canonically equivalent
// texts in any letter case are equal: "café" typed on a keyboard (with U+00E9) and "café" as
// another system stored it ("e" + U+0301) have one key. A key is the text canonically
// decomposed (NFD: every character decomposed, the combining marks after each base put in
// their canonical order), then each code point simply case-folded.
//
// A character is a code point with the combining marks that follow it; the jamo of one Hangul
// syllable are one character too. Two flags on the key's code points say where a character
// goes on, so that equal keys are always whole characters of both texts: "e" does not match the
// "e" of a decomposed "é", and a lone combining mark matches no mark that belongs to a
// character. Where characters begin and end is decided before the folding. A text of ASCII only
// keys to its folded code points, without flags.
constexpr char32_t InsideCharacter = 0x40000000; // not the first code point of its character
constexpr char32_t CharacterGoesOn = 0x20000000; // not the last code point of its character
constexpr char32_t KeyPointBits = 0x1FFFFF;

std::u32string matchKey(QStringView text);

// Appends the match key of `text` to `key`, as a text of its own: its first code point begins
// a character whatever `key` ends with.
void appendMatchKey(QStringView text, std::u32string& key);

// matchKey() of `text` into `key`, and into `origins`, for each code point of the key, where
// in `text` (in UTF-16 units) the key's code points from there on come from. Where a character
// of the key begins, that is where the character begins in `text`: everything before it in
// the key comes from `text` before it, everything from it on from there on, so whole
// characters of the key are a range of `text`.
void matchKeyWithOrigins(QStringView text, std::u32string& key, std::vector<qsizetype>& origins);

// matchKey(fromBytes(bytes)) without the text in between: written into `buffer`, whose storage
// is reused from one name to the next, and valid until the buffer changes. A name of ASCII only
// is keyed byte by byte, with nothing to decompose.
std::u32string_view matchKeyFromBytes(QByteArrayView bytes, std::u32string& buffer);

// The code points of fromBytes(bytes) canonically decomposed (NFD: every character decomposed,
// the combining marks after each base in their canonical order), neither folded nor marked as a
// match key is: two names are canonically equivalent when these are equal. Written into
// `buffer`, whose storage is reused from one name to the next, and valid until it changes.
std::u32string_view decomposedFromBytes(QByteArrayView bytes, std::u32string& buffer);

// Whether the text holds a character that no new name is given: a C0 control (U+0000 to
// U+001F: newline, carriage return, tab...), DEL, or a bidirectional embedding, override or
// isolate control (U+202A to U+202E, U+2066 to U+2069), which makes a name read as another.
bool holdsControlCharacter(QStringView text);

// Whether `newName` holds one of those characters more often than `name`, the name it replaces,
// does: a file may keep what its name holds already, but a new name never gains one.
bool gainsControlCharacter(QStringView name, QStringView newName);

// A plain name of one folder: not empty, not "." or "..", without '/' or NUL.
bool isPlainName(QStringView name);
// The same test on a name's bytes.
bool isPlainName(QByteArrayView name);

} // namespace FileNames

// The folder's path followed by '/', unless it already ends with '/' (the root): the full path
// of an entry is FolderPrefix(folder) followed by its name.
QByteArray FolderPrefix(const QByteArray& path);
