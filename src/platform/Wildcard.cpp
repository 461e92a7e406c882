#include "platform/Wildcard.h"

#include "platform/FileName.h"

#include <QList>

namespace {

bool hasWildcard(std::u32string_view text) {
    return text.find_first_of(U"*?") != std::u32string_view::npos;
}

// Whether the name holds a dot, an accented one too.
bool hasDot(std::u32string_view nameKey) {
    for (char32_t c : nameKey)
        if ((c & FileNames::KeyPointBits) == U'.')
            return true;
    return false;
}

} // namespace

WildcardPattern::WildcardPattern(QStringView pattern) {
    for (QStringView part : pattern.split(u';')) {
        Alternative alt;
        if (part == u"*.*") {
            alt.shape = Shape::Everything;
            alternatives_.push_back(std::move(alt));
            continue;
        }
        if (!part.isEmpty() && part.endsWith(u'.')) {
            alt.onlyWithoutDot = true;
            alt.body = wildcardKey(part.chopped(1));
        } else {
            alt.body = wildcardKey(part);
        }
        const std::u32string_view body = alt.body;
        const bool starFirst = !body.empty() && body.front() == U'*';
        const bool starLast = body.size() > (starFirst ? 1 : 0) && body.back() == U'*';
        const std::u32string_view inner =
            body.substr(starFirst ? 1 : 0, body.size() - (starFirst ? 1 : 0) - (starLast ? 1 : 0));
        if (!hasWildcard(inner)) {
            alt.text = inner;
            if (starFirst && starLast)
                alt.shape = inner.empty() ? Shape::Everything : Shape::Contains;
            else if (starFirst)
                alt.shape = inner.empty() ? Shape::Everything : Shape::Suffix;
            else if (starLast)
                alt.shape = Shape::Prefix;
            else
                alt.shape = Shape::Exact;
        }
        alternatives_.push_back(std::move(alt));
    }
}

bool WildcardPattern::matches(QStringView name) const {
    return matchesKey(FileNames::matchKey(name));
}

// The flags of the keys make a plain comparison of code points take whole characters only.
bool WildcardPattern::matchesKey(std::u32string_view name) const {
    for (const Alternative& alt : alternatives_) {
        if (alt.onlyWithoutDot && hasDot(name))
            continue;
        bool matched = false;
        switch (alt.shape) {
        case Shape::Everything:
            matched = true;
            break;
        case Shape::Exact:
            matched = name == alt.text;
            break;
        case Shape::Prefix:
            matched = name.starts_with(alt.text);
            break;
        case Shape::Suffix:
            matched = name.ends_with(alt.text);
            break;
        case Shape::Contains:
            matched = name.find(alt.text) != std::u32string_view::npos;
            break;
        case Shape::General:
            matched = globMatch(name, alt.body);
            break;
        }
        if (matched)
            return true;
    }
    return false;
}

std::u32string wildcardKey(QStringView pattern) {
    std::u32string key;
    key.reserve(size_t(pattern.size()));
    qsizetype textStart = 0;
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        if (i < pattern.size() && pattern[i] != u'*' && pattern[i] != u'?')
            continue;
        FileNames::appendMatchKey(pattern.sliced(textStart, i - textStart), key);
        if (i < pattern.size())
            key.push_back(pattern[i].unicode());
        textStart = i + 1;
    }
    return key;
}

bool globMatch(std::u32string_view name, std::u32string_view pattern) {
    // Greedy match with a single backtrack point: linear in practice, never exponential. It
    // holds for characters as for code points: from a given place in the name, what follows a
    // star matches one way or not at all, over a fixed number of characters.
    size_t n = 0, p = 0;
    size_t starP = std::u32string_view::npos, starN = 0;
    while (n < name.size()) {
        // A '*' or '?' in the pattern is always a wildcard, even where the name holds one too.
        if (p < pattern.size() && pattern[p] == U'?' && !(name[n] & FileNames::InsideCharacter)) {
            // One whole character.
            ++n;
            while (n < name.size() && (name[n] & FileNames::InsideCharacter))
                ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] != U'*' && pattern[p] != U'?' &&
                   pattern[p] == name[n]) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u32string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}
