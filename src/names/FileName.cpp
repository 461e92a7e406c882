#include "names/FileName.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace FileNames {

namespace {

constexpr char32_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when it is not valid.
int validSequenceLength(QByteArrayView bytes, qsizetype i) {
    const qsizetype n = bytes.size();
    auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char c = at(i);
    if (c < 0x80)
        return 1;
    auto cont = [&](qsizetype k) { return i + k < n && (at(i + k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xE0 && c1 < 0xA0)
            return 0; // overlong
        if (c == 0xED && c1 >= 0xA0)
            return 0; // encoded surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xF0 && c1 < 0x90)
            return 0;
        if (c == 0xF4 && c1 >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

// The code point of the valid UTF-8 sequence of `len` bytes at bytes[i].
char32_t decodeSequence(QByteArrayView bytes, qsizetype i, int len) {
    auto at = [&](qsizetype k) { return char32_t(static_cast<unsigned char>(bytes[i + k])); };
    switch (len) {
    case 1:
        return at(0);
    case 2:
        return (at(0) & 0x1F) << 6 | (at(1) & 0x3F);
    case 3:
        return (at(0) & 0x0F) << 12 | (at(1) & 0x3F) << 6 | (at(2) & 0x3F);
    default:
        return (at(0) & 0x07) << 18 | (at(1) & 0x3F) << 12 | (at(2) & 0x3F) << 6 | (at(3) & 0x3F);
    }
}

void appendCodePoint(QString& out, char32_t c) {
    if (c < 0x10000) {
        out.append(QChar(char16_t(c)));
    } else {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    }
}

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

// Looked at four units at a time.
bool isAscii(QStringView text) {
    const QChar* p = text.data();
    qsizetype n = text.size();
    for (; n >= 4; p += 4, n -= 4) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if (chunk & 0xFF80FF80FF80FF80u)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (p->unicode() >= 0x80)
            return false;
    return true;
}

QString fromBytes(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), n);

    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const int len = validSequenceLength(bytes, i);
        if (len == 0) {
            out.append(QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else {
            // Decoded here, not by QString::fromUtf8(), which drops a byte-order mark: a name
            // beginning with U+FEFF would then read as another file's name.
            appendCodePoint(out, decodeSequence(bytes, i, len));
            i += len;
        }
    }
    return out;
}

QByteArray toBytes(QStringView name) {
    // Most names are ASCII, which converts in one go.
    if (isAscii(name))
        return name.toLatin1();

    QByteArray out;
    out.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = name[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out.append(char(u - EscapeBase));
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString shownBytes(QByteArrayView bytes) {
    return shown(fromBytes(bytes));
}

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

char32_t codePointAt(QStringView text, qsizetype i, qsizetype& units) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(u, text[i + 1].unicode());
    }
    units = 1;
    return u;
}

std::u32string codePoints(QStringView text) {
    std::u32string out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0, units = 0; i < text.size(); i += units)
        out.push_back(codePointAt(text, i, units));
    return out;
}

char32_t foldCaseBeyondAscii(char32_t c) {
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

std::u32string_view foldedFromBytes(QByteArrayView bytes, std::u32string& buffer) {
    const qsizetype n = bytes.size();
    auto at = [&](qsizetype k) { return char32_t(static_cast<unsigned char>(bytes[k])); };
    // Never more code points than bytes.
    if (buffer.size() < size_t(n))
        buffer.resize(size_t(n));
    char32_t* out = buffer.data();
    size_t count = 0;
    qsizetype i = 0;
    while (i < n) {
        const char32_t c = at(i);
        if (c < 0x80) {
            out[count++] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
            ++i;
            continue;
        }
        const int len = validSequenceLength(bytes, i);
        const char32_t point = len == 0 ? EscapeBase + c : decodeSequence(bytes, i, len);
        out[count++] = foldCase(point);
        i += len == 0 ? 1 : len;
    }
    return std::u32string_view(out, count);
}

namespace {

constexpr char32_t HangulSBase = 0xAC00;
constexpr char32_t HangulLBase = 0x1100;
constexpr char32_t HangulVBase = 0x1161;
constexpr char32_t HangulTBase = 0x11A7;
constexpr char32_t HangulVCount = 21;
constexpr char32_t HangulTCount = 28;
constexpr char32_t HangulSCount = 19 * HangulVCount * HangulTCount;

// The jamo kinds of Hangul: leading consonants, vowels, trailing consonants (old ones too).
bool isLeadingJamo(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C);
}
bool isVowelJamo(char32_t c) {
    return (c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6);
}
bool isTrailingJamo(char32_t c) {
    return (c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB);
}

bool isSurrogatePoint(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The canonical combining class; nothing below U+0300 has one.
int combiningClass(char32_t c) {
    return c < 0x300 || isSurrogatePoint(c) ? 0 : QChar::combiningClass(c);
}

// Whether `c`, in decomposed text, belongs to the character of `previous`: a combining mark
// (a spacing one too: the second half of a two-part vowel sign is one), or a jamo that goes
// on the Hangul syllable of `previous`.
bool continuesCharacter(char32_t previous, char32_t c) {
    if (c < 0x300)
        return false;
    if (combiningClass(c) != 0 || (!isSurrogatePoint(c) && QChar::isMark(c)))
        return true;
    if (isLeadingJamo(previous))
        return isLeadingJamo(c) || isVowelJamo(c);
    if (isVowelJamo(previous))
        return isVowelJamo(c) || isTrailingJamo(c);
    return isTrailingJamo(previous) && isTrailingJamo(c);
}

void appendFullDecomposition(char32_t c, std::u32string& out) {
    if (QChar::decompositionTag(c) != QChar::Canonical) {
        out.push_back(c);
        return;
    }
    // One level at a time: the parts may decompose further.
    const QString parts = QChar::decomposition(c);
    for (qsizetype i = 0, units = 0; i < parts.size(); i += units)
        appendFullDecomposition(codePointAt(parts, i, units), out);
}

// The full canonical decomposition of `c`, which has one. Qt hands decompositions out as
// strings: the last ones found are kept, so that a folder of accented names is not paid for
// in allocations at every keystroke.
std::u32string_view fullDecomposition(char32_t c) {
    struct Entry {
        char32_t of = 0;
        unsigned char size = 0; // nothing kept when 0
        char32_t parts[8];
    };
    thread_local std::array<Entry, 512> kept;
    thread_local std::u32string found;
    Entry& entry = kept[c % kept.size()];
    if (entry.size != 0 && entry.of == c)
        return std::u32string_view(entry.parts, entry.size);
    found.clear();
    appendFullDecomposition(c, found);
    if (found.size() <= std::size(entry.parts)) {
        entry.of = c;
        entry.size = static_cast<unsigned char>(found.size());
        std::copy(found.begin(), found.end(), entry.parts);
    }
    return found;
}

// Writes the match key of one text, code point after code point, at the end of `key`.
class KeyWriter {
public:
    KeyWriter(std::u32string& key, std::vector<qsizetype>* origins)
        : key_(key)
        , origins_(origins)
        , start_(key.size()) {}

    // One code point of the text, which begins at `origin` in it.
    void add(char32_t c, qsizetype origin) {
        if (c < 0xC0 || isSurrogatePoint(c)) {
            push(c, origin);
        } else if (c >= HangulSBase && c < HangulSBase + HangulSCount) {
            const char32_t s = c - HangulSBase;
            push(HangulLBase + s / (HangulVCount * HangulTCount), origin);
            push(HangulVBase + s % (HangulVCount * HangulTCount) / HangulTCount, origin);
            if (s % HangulTCount != 0)
                push(HangulTBase + s % HangulTCount, origin);
        } else if (QChar::decompositionTag(c) == QChar::Canonical) {
            for (char32_t part : fullDecomposition(c))
                push(part, origin);
        } else {
            push(c, origin);
        }
    }

    // Marks the characters, then folds.
    void finish() {
        for (size_t k = start_ + 1; k < key_.size(); ++k) {
            if (continuesCharacter(key_[k - 1] & KeyPointBits, key_[k] & KeyPointBits)) {
                key_[k] |= InsideCharacter;
                key_[k - 1] |= CharacterGoesOn;
            }
        }
        for (size_t k = start_; k < key_.size(); ++k) {
            const char32_t c = key_[k] & KeyPointBits;
            key_[k] = (key_[k] & ~KeyPointBits) | foldCase(c);
        }
    }

private:
    // Appends a code point that does not decompose; a combining mark moves before the marks
    // of a higher class that it follows (canonical order), never before a code point of class 0.
    // The origins stay in the order of the text: marks only move inside their character, and
    // where a character begins is where its first code point in the text begins, even when a
    // name begins with marks out of order.
    void push(char32_t c, qsizetype origin) {
        key_.push_back(c);
        if (origins_)
            origins_->push_back(origin);
        const int cls = combiningClass(c);
        if (cls == 0)
            return;
        for (size_t k = key_.size() - 1; k > start_; --k) {
            const int before = combiningClass(key_[k - 1]);
            if (before <= cls)
                break;
            std::swap(key_[k - 1], key_[k]);
        }
    }

    std::u32string& key_;
    std::vector<qsizetype>* origins_;
    size_t start_;
};

void writeKey(QStringView text, std::u32string& key, std::vector<qsizetype>* origins) {
    KeyWriter writer(key, origins);
    for (qsizetype i = 0, units = 0; i < text.size(); i += units)
        writer.add(codePointAt(text, i, units), i);
    writer.finish();
}

} // namespace

std::u32string matchKey(QStringView text) {
    std::u32string key;
    key.reserve(size_t(text.size()));
    writeKey(text, key, nullptr);
    return key;
}

void appendMatchKey(QStringView text, std::u32string& key) {
    writeKey(text, key, nullptr);
}

void matchKeyWithOrigins(QStringView text, std::u32string& key, std::vector<qsizetype>& origins) {
    key.clear();
    origins.clear();
    writeKey(text, key, &origins);
}

std::u32string_view matchKeyFromBytes(QByteArrayView bytes, std::u32string& buffer) {
    const qsizetype n = bytes.size();
    if (buffer.size() < size_t(n))
        buffer.resize(size_t(n));
    char32_t* out = buffer.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            // Beyond ASCII a code point may decompose, and its key be longer than its bytes.
            buffer.clear();
            KeyWriter writer(buffer, nullptr);
            for (qsizetype k = 0; k < n;) {
                const int len = validSequenceLength(bytes, k);
                writer.add(len == 0 ? EscapeBase + static_cast<unsigned char>(bytes[k])
                                    : decodeSequence(bytes, k, len),
                           k);
                k += len == 0 ? 1 : len;
            }
            writer.finish();
            return buffer;
        }
        out[i] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    return std::u32string_view(out, size_t(n));
}

std::u32string_view decomposedFromBytes(QByteArrayView bytes, std::u32string& buffer) {
    buffer.clear();
    KeyWriter writer(buffer, nullptr);
    for (qsizetype k = 0; k < bytes.size();) {
        const int len = validSequenceLength(bytes, k);
        writer.add(len == 0 ? EscapeBase + static_cast<unsigned char>(bytes[k])
                            : decodeSequence(bytes, k, len),
                   k);
        k += len == 0 ? 1 : len;
    }
    return buffer;
}

namespace {

bool isControlCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The control characters of a text, sorted.
std::u16string controlCharactersOf(QStringView text) {
    std::u16string found;
    for (QChar c : text)
        if (isControlCharacter(c))
            found.push_back(c.unicode());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

bool holdsControlCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

bool gainsControlCharacter(QStringView name, QStringView newName) {
    if (!holdsControlCharacter(newName))
        return false;
    const std::u16string had = controlCharactersOf(name);
    const std::u16string has = controlCharactersOf(newName);
    return !std::includes(had.begin(), had.end(), has.begin(), has.end());
}

bool isPlainName(QStringView name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\0')
            return false;
    return true;
}

bool isPlainName(QByteArrayView name) {
    const size_t n = size_t(name.size());
    if (n == 0 || name == ".." || name == ".")
        return false;
    return !std::memchr(name.data(), '/', n) && !std::memchr(name.data(), '\0', n);
}

} // namespace FileNames

QByteArray FolderPrefix(const QByteArray& path) {
    return path.endsWith('/') ? path : path + '/';
}
