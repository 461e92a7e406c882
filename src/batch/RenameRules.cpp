#include "batch/RenameRules.h"

#include "names/FileName.h"
#include "names/Wildcard.h"

#include <cstring>
#include <vector>

namespace RenameRules {

namespace {

// Where the last `count` code points of `text` begin, in UTF-16 units; -1 when it has fewer.
qsizetype startOfLast(QStringView text, size_t count) {
    qsizetype i = text.size();
    for (; count > 0; --count) {
        if (i == 0)
            return -1;
        --i;
        if (i > 0 && QChar::isLowSurrogate(text[i].unicode()) &&
            QChar::isHighSurrogate(text[i - 1].unicode()))
            --i;
    }
    return i;
}

// Whether the folded code points of `text` from `i` on begin with `folded`; `end` is set to
// where that beginning ends. For names of ASCII only, whose key is their folded code points.
bool foldedMatchAt(QStringView text, qsizetype i, const std::u32string& folded, qsizetype& end) {
    for (char32_t wanted : folded) {
        if (i >= text.size())
            return false;
        qsizetype units;
        if (FileNames::foldCase(FileNames::codePointAt(text, i, units)) != wanted)
            return false;
        i += units;
    }
    end = i;
    return true;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

std::string lowerAscii(QStringView text) {
    std::string lower;
    lower.reserve(size_t(text.size()));
    for (QChar c : text)
        lower.push_back(lowerAscii(char(c.unicode())));
    return lower;
}

std::string asciiBytes(QStringView text) {
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (QChar c : text)
        bytes.push_back(char(c.unicode()));
    return bytes;
}

// Whether `bytes` from `at` on begin with `lower` (ASCII, in lower case), in any letter case.
bool asciiMatchAt(QByteArrayView bytes, size_t at, const std::string& lower) {
    if (at + lower.size() > size_t(bytes.size()))
        return false;
    for (size_t k = 0; k < lower.size(); ++k)
        if (lowerAscii(bytes[qsizetype(at + k)]) != lower[k])
            return false;
    return true;
}

// Where the whole characters of a key from its code point `k` on begin in the keyed text.
qsizetype originOf(const std::vector<qsizetype>& origins, size_t k, qsizetype textSize) {
    return k < origins.size() ? origins[k] : textSize;
}

} // namespace

ExtensionRule::ExtensionRule(const QString& from, const QString& to)
    : fromEmpty_(from.isEmpty())
    , wildcard_(from.contains(u'*') || from.contains(u'?'))
    , ending_(wildcard_ ? wildcardKey(QString(u'.' + from))
                        : FileNames::matchKey(QString(u'.' + from)))
    , endingDots_(dotsIn(ending_))
    , newEnding_(to.isEmpty() ? QString() : u'.' + to) {
    asciiTexts_ = FileNames::isAscii(from) && FileNames::isAscii(to);
    if (asciiTexts_) {
        newEndingBytes_ = asciiBytes(newEnding_);
        if (!wildcard_)
            endingBytes_ = lowerAscii(QString(u'.' + from));
    }
}

bool ExtensionRule::newNameBytes(QByteArrayView name, std::string& out) const {
    if (!asciiTexts_ || !FileNames::isAscii(name))
        return false;
    out.assign(name.data(), size_t(name.size()));
    if (fromEmpty_) {
        out += newEndingBytes_;
        return true;
    }
    size_t start = std::string::npos;
    if (!wildcard_) {
        if (endingBytes_.size() <= size_t(name.size()) &&
            asciiMatchAt(name, size_t(name.size()) - endingBytes_.size(), endingBytes_))
            start = size_t(name.size()) - endingBytes_.size();
    } else {
        // An ASCII name's key is its bytes, letters in lower case: key and bytes share places.
        thread_local std::u32string buffer;
        const std::u32string_view key = FileNames::matchKeyFromBytes(name, buffer);
        const size_t k = extensionStart(key, endingDots_);
        if (k != std::u32string::npos && globMatch(key.substr(k), ending_))
            start = k;
    }
    if (start != std::string::npos) {
        out.resize(start);
        out += newEndingBytes_;
    }
    return true;
}

QString ExtensionRule::operator()(const QString& name) const {
    if (fromEmpty_)
        return name + newEnding_;
    qsizetype start = -1;
    if (!wildcard_ && FileNames::isAscii(name)) {
        // Most batches: a plain ending on names of ASCII only.
        start = startOfLast(name, ending_.size());
        qsizetype end;
        if (start >= 0 && !foldedMatchAt(name, start, ending_, end))
            start = -1;
    } else {
        std::u32string key;
        std::vector<qsizetype> origins;
        FileNames::matchKeyWithOrigins(name, key, origins);
        if (!wildcard_) {
            if (std::u32string_view(key).ends_with(ending_))
                start = origins[key.size() - ending_.size()];
        } else {
            // The wildcards stay within the extensions `from` names: the ending from the dot
            // that leaves as many dots after it as "." + from holds.
            const size_t k = extensionStart(key, endingDots_);
            if (k != std::u32string::npos && globMatch(std::u32string_view(key).substr(k), ending_))
                start = origins[k];
        }
    }
    if (start < 0)
        return name;
    QString renamed;
    renamed.reserve(start + newEnding_.size());
    renamed.append(QStringView(name).first(start));
    renamed.append(newEnding_);
    return renamed;
}

KeywordRule::KeywordRule(const QString& keyword, const QString& replacement)
    : keyword_(FileNames::matchKey(keyword))
    , replacement_(replacement)
    , asciiTexts_(FileNames::isAscii(keyword) && FileNames::isAscii(replacement))
    , keywordBytes_(asciiTexts_ ? lowerAscii(keyword) : std::string())
    , replacementBytes_(asciiTexts_ ? asciiBytes(replacement) : std::string()) {}

bool KeywordRule::newNameBytes(QByteArrayView name, std::string& out) const {
    if (!asciiTexts_ || !FileNames::isAscii(name))
        return false;
    out.clear();
    if (keywordBytes_.empty()) {
        out.assign(name.data(), size_t(name.size()));
        return true;
    }
    const size_t n = size_t(name.size());
    size_t copiedUpTo = 0;
    size_t i = 0;
    while (i + keywordBytes_.size() <= n) {
        if (asciiMatchAt(name, i, keywordBytes_)) {
            out.append(name.data() + copiedUpTo, i - copiedUpTo);
            out += replacementBytes_;
            i += keywordBytes_.size();
            copiedUpTo = i;
        } else {
            ++i;
        }
    }
    out.append(name.data() + copiedUpTo, n - copiedUpTo);
    return true;
}

QString KeywordRule::operator()(const QString& name) const {
    if (keyword_.empty())
        return name;
    const QStringView text(name);
    QString renamed;
    qsizetype copiedUpTo = 0;
    bool found = false;
    if (FileNames::isAscii(name)) {
        qsizetype i = 0;
        while (i < text.size()) {
            qsizetype end;
            if (foldedMatchAt(text, i, keyword_, end)) {
                renamed.append(text.sliced(copiedUpTo, i - copiedUpTo));
                renamed.append(replacement_);
                i = end;
                copiedUpTo = end;
                found = true;
            } else {
                ++i;
            }
        }
    } else {
        std::u32string key;
        std::vector<qsizetype> origins;
        FileNames::matchKeyWithOrigins(name, key, origins);
        const std::u32string_view keyView(key);
        size_t i = 0;
        while (i + keyword_.size() <= key.size()) {
            // Equal code points with equal flags: whole characters at both ends.
            if (keyView.substr(i, keyword_.size()) == keyword_) {
                const qsizetype start = origins[i];
                renamed.append(text.sliced(copiedUpTo, start - copiedUpTo));
                renamed.append(replacement_);
                i += keyword_.size();
                copiedUpTo = originOf(origins, i, text.size());
                found = true;
            } else {
                ++i;
            }
        }
    }
    if (!found)
        return name;
    renamed.append(text.sliced(copiedUpTo));
    return renamed;
}

} // namespace RenameRules
