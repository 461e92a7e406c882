/*
 * Converts file names between raw bytes, QString and code points while keeping bytes that are not
 * valid UTF-8. fromBytes() carries such a byte as a lone surrogate and toBytes() turns it back,
 * whereas shown() replaces it for good, so its result must not be used to reach a file. folded()
 * builds keys for caseless comparison from codePoints() and foldCase(), which leave carried bytes
 * unchanged.
 */
#include "platform/FileName.h"

#include <QChar>

namespace FileNames {

namespace {

// Added to a byte from 0x80 to 0xFF: 0xE9 is carried as U+DCE9.
constexpr char32_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
int validSequenceLength(const unsigned char* s, qsizetype i, qsizetype n) {
    const unsigned char c = s[i];
    if (c < 0x80)
        return 1;
    // The bounds test comes first, so a sequence cut off at the end is never read past it.
    auto cont = [&](qsizetype k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        const unsigned char c1 = s[i + 1];
        if (c == 0xE0 && c1 < 0xA0)
            return 0; // overlong
        // ED B3 A9 would otherwise stand for U+DCE9 and be confused with the carried byte E9.
        if (c == 0xED && c1 >= 0xA0)
            return 0; // encoded surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        const unsigned char c1 = s[i + 1];
        // Overlong: the value would be below U+10000.
        if (c == 0xF0 && c1 < 0x90)
            return 0;
        // The value would be above U+10FFFF, the last code point.
        if (c == 0xF4 && c1 >= 0x90)
            return 0;
        return 4;
    }
    // Reached by stray continuation bytes and by lead bytes that UTF-8 does not use.
    return 0;
}

// U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString fromBytes(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = s[i] < 0x80;
    if (ascii)
        return QString::fromLatin1(bytes);

    QString out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const int len = validSequenceLength(s, i, n);
        if (len == 0) {
            out.append(QChar(char16_t(EscapeBase + s[i])));
            // Only the one bad byte is skipped, so a valid sequence right after it is still
            // recognised.
            ++i;
        } else {
            out.append(QString::fromUtf8(bytes.constData() + i, len));
            i += len;
        }
    }
    return out;
}

QByteArray toBytes(QStringView name) {
    QByteArray out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name[i].unicode();
        // Pairs are tested first because their second half can lie in the carried range: U+1F480
        // is D83D DC80, and that DC80 is not a byte.
        if (QChar::isHighSurrogate(u) && i + 1 < n &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out.append(char(u - EscapeBase));
        } else if (QChar::isSurrogate(u)) {
            // Other lone surrogates carry no byte and have no UTF-8 form, so they cannot be turned
            // back.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// One unit replaces one unit, so the length and all positions stay the same.
QString shown(QStringView name) {
    QString out = name.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < out.size() &&
            QChar::isLowSurrogate(out[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

std::u32string codePoints(QStringView text) {
    std::u32string out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            out.push_back(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

QString fromCodePoints(std::u32string_view points) {
    QString out;
    out.reserve(qsizetype(points.size()));
    for (char32_t c : points) {
        if (c >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            // Lone surrogates pass through here unchanged, which makes this the inverse of
            // codePoints().
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

char32_t foldCase(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Carried bytes must keep their value, or two different names could get the same key.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    return QChar::toCaseFolded(c);
}

std::u32string folded(QStringView text) {
    std::u32string out = codePoints(text);
    for (char32_t& c : out)
        c = foldCase(c);
    return out;
}

// Only the exact names "." and ".." are refused; "..." and ".x" pass. A '/' would lead into
// another folder, and a NUL would cut the name short in a system call.
bool isPlainName(QStringView name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\0')
            return false;
    return true;
}

} // namespace FileNames
