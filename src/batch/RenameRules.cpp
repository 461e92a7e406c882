#include "batch/RenameRules.h"

#include "names/FileName.h"
#include "names/Wildcard.h"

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
    , newEnding_(to.isEmpty() ? QString() : u'.' + to) {}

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
    , replacement_(replacement) {}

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
