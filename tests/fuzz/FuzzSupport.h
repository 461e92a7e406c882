#pragma once

// Shared pieces of the fuzz targets: how an input is cut into texts, and the slow, plainly
// correct reference operations the fast code is compared with.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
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

// Simple case folding, one code point at a time, straight from Qt's tables.
inline std::u32string foldedPoints(const QString& text) {
    std::u32string out;
    for (const Point& p : points(text))
        out.push_back(QChar::toCaseFolded(p.value));
    return out;
}

// Where code point number `index` begins in `text` (its size past the last one).
inline qsizetype unitOffset(const QString& text, size_t index) {
    const std::vector<Point> all = points(text);
    return index < all.size() ? all[index].offset : text.size();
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

} // namespace fuzz
