#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>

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

// A plain name of one folder: not empty, not "." or "..", without '/' or NUL.
bool isPlainName(QStringView name);

} // namespace FileNames
