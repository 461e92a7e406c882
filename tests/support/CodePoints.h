#pragma once

// Texts built one code point at a time. Qt only: the fuzz targets, which build on their own,
// use it too.

#include <QChar>
#include <QString>
#include <string_view>

namespace test {

// The text of code points; a lone surrogate stays as it is, as names carry bytes.
inline QString textOf(std::u32string_view points) {
    QString out;
    for (char32_t c : points) {
        if (c >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

inline QString textOf(char32_t c) {
    return textOf(std::u32string_view(&c, 1));
}

} // namespace test
