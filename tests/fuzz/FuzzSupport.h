#pragma once

// Shared pieces of the fuzz targets: how an input is cut into texts, and the slow, plainly
// correct reference operations the fast code is compared with. The references use Qt's own
// normalization and case folding, never the program's match keys.

#include "../support/CodePoints.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// The input cut at its first `count - 1` NUL bytes: `count` byte strings, missing ones empty.
inline std::vector<QByteArray> fields(const uint8_t* data, size_t size, int count) {
    std::vector<QByteArray> out;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    for (int i = 0; i < count; ++i) {
        const char* stop = end;
        if (i + 1 < count) {
            stop = p;
            while (stop < end && *stop != '\0')
                ++stop;
        }
        out.emplace_back(p, qsizetype(stop - p));
        p = stop < end ? stop + 1 : end;
    }
    return out;
}

// One UTF-16 code unit or one surrogate pair: a code point, and where it starts in the text.
struct Point {
    char32_t value;
    qsizetype offset;
};

// The code points of a text; a surrogate without its partner stands for itself.
inline std::vector<Point> points(const QString& text) {
    std::vector<Point> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            out.push_back({QChar::surrogateToUcs4(u, text[i + 1].unicode()), i});
            ++i;
        } else {
            out.push_back({u, i});
        }
    }
    return out;
}

using test::textOf;

inline std::u32string pointsOf(const QString& text) {
    std::u32string out;
    for (const Point& p : points(text))
        out.push_back(p.value);
    return out;
}

// Whether the jamo `c` goes on the Hangul syllable that `previous` is part of.
inline bool jamoGoesOn(char32_t previous, char32_t c) {
    const auto leading = [](char32_t j) {
        return (j >= 0x1100 && j <= 0x115F) || (j >= 0xA960 && j <= 0xA97C);
    };
    const auto vowel = [](char32_t j) {
        return (j >= 0x1160 && j <= 0x11A7) || (j >= 0xD7B0 && j <= 0xD7C6);
    };
    const auto trailing = [](char32_t j) {
        return (j >= 0x11A8 && j <= 0x11FF) || (j >= 0xD7CB && j <= 0xD7FB);
    };
    return (leading(previous) && (leading(c) || vowel(c))) ||
           (vowel(previous) && (vowel(c) || trailing(c))) || (trailing(previous) && trailing(c));
}

// One character of a text: a code point with the combining marks that follow it (or the jamo
// of one Hangul syllable), where it begins in the text, and its key: Qt's canonical
// decomposition of the character, each code point then simply case-folded.
struct Character {
    qsizetype offset;
    QString text;
    std::u32string key;
};

// A text cut into characters, read straight from their description: a code point begins a new
// character unless its canonical decomposition begins with a combining mark (a mark, or a
// non-zero combining class), or with a jamo that goes on the syllable before it. The first
// code point always begins one. A lone surrogate (a byte that is not UTF-8) is a character of
// its own, never decomposed.
inline std::vector<Character> characters(const QString& text) {
    std::vector<Character> out;
    char32_t lastBefore = 0;
    for (const Point& p : points(text)) {
        const bool carried = p.value >= 0xD800 && p.value <= 0xDFFF;
        const std::u32string decomposed =
            carried ? std::u32string(1, p.value)
                    : pointsOf(textOf(p.value).normalized(QString::NormalizationForm_D));
        const char32_t first = decomposed.front();
        const bool goesOn = !out.empty() && !carried &&
                            (QChar::combiningClass(first) != 0 || QChar::isMark(first) ||
                             jamoGoesOn(lastBefore, first));
        if (!goesOn)
            out.push_back({p.offset, QString(), std::u32string()});
        out.back().text += textOf(p.value);
        lastBefore = decomposed.back();
    }
    for (Character& c : out) {
        // Only the first code point of a character can be a carried byte.
        const char32_t head = points(c.text).front().value;
        std::u32string decomposed;
        if (head >= 0xD800 && head <= 0xDFFF)
            decomposed = head + pointsOf(c.text.mid(1).normalized(QString::NormalizationForm_D));
        else
            decomposed = pointsOf(c.text.normalized(QString::NormalizationForm_D));
        for (char32_t point : decomposed)
            c.key.push_back(QChar::toCaseFolded(point));
    }
    return out;
}

// Whether characters `from`, `from` + 1, ... of `name` are, key for key, the characters `part`.
inline bool sameCharactersAt(const std::vector<Character>& name, size_t from,
                             const std::vector<Character>& part) {
    if (from + part.size() > name.size())
        return false;
    for (size_t k = 0; k < part.size(); ++k)
        if (name[from + k].key != part[k].key)
            return false;
    return true;
}

// One piece of a wildcard pattern: '*', '?', or the characters of the text between them.
struct Token {
    char kind; // '*', '?', or 't' for a text
    std::vector<Character> text;
};

inline std::vector<Token> tokens(const QString& pattern) {
    std::vector<Token> out;
    QString text;
    const auto endText = [&] {
        if (!text.isEmpty())
            out.push_back({'t', characters(text)});
        text.clear();
    };
    for (QChar c : pattern) {
        if (c == u'*' || c == u'?') {
            endText();
            out.push_back({char(c.unicode()), {}});
        } else {
            text += c;
        }
    }
    endText();
    return out;
}

// Whether the characters of `name` from `from` to the end match the whole `pattern`: a table
// over every pair of places, where '*' takes any run of characters, '?' exactly one, and a
// text the same characters.
inline bool referenceGlob(const std::vector<Character>& name, size_t from,
                          const std::vector<Token>& pattern) {
    const size_t n = name.size();
    const size_t m = pattern.size();
    // rest[i][t]: the name from character i matches the pattern from token t.
    std::vector<std::vector<char>> rest(n + 1, std::vector<char>(m + 1, 0));
    rest[n][m] = 1;
    for (size_t i = n + 1; i-- > from;) {
        for (size_t t = m; t-- > 0;) {
            const Token& token = pattern[t];
            if (token.kind == '*')
                rest[i][t] = rest[i][t + 1] || (i < n && rest[i + 1][t]);
            else if (token.kind == '?')
                rest[i][t] = i < n && rest[i + 1][t + 1];
            else
                rest[i][t] =
                    sameCharactersAt(name, i, token.text) && rest[i + token.text.size()][t + 1];
        }
    }
    return rest[from][0];
}

inline QString quoted(const QString& text) {
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    return u'"' + out + u'"';
}

// Reports a broken property with the texts involved and stops, so that the fuzzer keeps the
// input that shows it.
[[noreturn]] inline void fail(const char* property, const std::vector<QString>& texts) {
    std::fprintf(stderr, "Property broken: %s\n", property);
    for (const QString& t : texts)
        std::fprintf(stderr, "  %s\n", quoted(t).toUtf8().constData());
    std::abort();
}

// A batch works out a rule's new names in bytes wherever the name and the texts are ASCII: it
// must answer exactly there, with the bytes of the reference's new name.
template <typename Rule>
void checkByteRule(const Rule& rule, const std::vector<QByteArray>& in, const QString& expected) {
    std::string bytes;
    bool ascii = true;
    std::vector<QString> texts;
    for (const QByteArray& field : in) {
        ascii = ascii && std::all_of(field.begin(), field.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        texts.push_back(QString::fromUtf8(field));
    }
    if (rule.newNameBytes(in[0], bytes) != ascii)
        fail(ascii ? "the byte rule refuses ASCII texts" : "the byte rule takes other texts",
             texts);
    texts.push_back(expected);
    if (ascii && QByteArray::fromStdString(bytes) != expected.toLatin1())
        fail("the byte rule differs from the reference", texts);
}

} // namespace fuzz
