/*
 * Turns wildcard patterns into lists of alternatives and tests file names against them. Building
 * an alternative keys its text and picks the cheapest shape that can decide it, leaving the glob
 * search to patterns with wildcards inside. matchesKey() tries the alternatives in order on a
 * match key until one fits, and matchesAsciiName() does the same on raw bytes. Both switch over
 * the same shapes and share globOver(), so a change to a shape in one belongs in the other too.
 */
#include "names/Wildcard.h"

#include "names/FileName.h"

#include <QList>
#include <algorithm>

namespace {

bool hasWildcard(std::u32string_view text) {
    return text.find_first_of(U"*?") != std::u32string_view::npos;
}

// A dot of a key, an accented one too.
bool isDot(char32_t c) {
    // The mask drops the flag bits a key's code point can carry beside its character, so a dot is
    // found whatever its flags.
    return (c & FileNames::KeyPointBits) == U'.';
}

// Whether the name holds a dot.
bool hasDot(std::u32string_view nameKey) {
    return std::find_if(nameKey.begin(), nameKey.end(), isDot) != nameKey.end();
}

bool isAsciiKey(std::u32string_view key) {
    return std::all_of(key.begin(), key.end(), [](char32_t c) { return c < 0x80; });
}

char32_t lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char32_t(c + ('a' - 'A')) : char32_t(c);
}

// Whether the ASCII `name` holds the ASCII key `text` at `at`, in any letter case.
bool asciiAt(QByteArrayView name, size_t at, std::u32string_view text) {
    // Rules out a text that would run past the end of the name, so the loop below needs no bounds
    // check.
    if (at + text.size() > size_t(name.size()))
        return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (lowerAscii(name[qsizetype(at + k)]) != text[k])
            return false;
    return true;
}

// The glob of globMatch() over a name of `size` code points: `point(n)` is the n-th, and
// `inside(n)` tells whether it goes on a character begun before it.
template <typename Point, typename Inside>
bool globOver(size_t size, Point point, Inside inside, std::u32string_view pattern) {
    // Greedy match with a single backtrack point: linear in practice, never exponential. It
    // holds for characters as for code points: from a given place in the name, what follows a
    // star matches one way or not at all, over a fixed number of characters.
    size_t n = 0, p = 0;
    // The latest star and the place in the name where its retry starts; npos as long as no star
    // has been met. An earlier star never needs another try, since the latest one can take up any
    // further characters.
    size_t starP = std::u32string_view::npos, starN = 0;
    while (n < size) {
        // A '*' or '?' in the pattern is always a wildcard, even where the name holds one too.
        if (p < pattern.size() && pattern[p] == U'?' && !inside(n)) {
            // One whole character.
            ++n;
            while (n < size && inside(n))
                ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] != U'*' && pattern[p] != U'?' &&
                   pattern[p] == point(n)) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            // The star takes nothing at first; its place is noted so that it can take more later.
            starP = p++;
            starN = n;
        } else if (starP != std::u32string_view::npos) {
            // On a mismatch the latest star takes one more code point and the pattern restarts
            // behind it. For "aab" against "*ab", the first try matches 'a' at 0 and fails at 1;
            // the star then takes one 'a' and "ab" matches from 1 to the end.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which can take
    // nothing: "a*" matches "a", while "a*b" does not.
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

// globMatch() of an ASCII name, whose key is its bytes in lower case, every byte a character.
bool asciiGlobMatch(QByteArrayView name, std::u32string_view pattern) {
    return globOver(
        size_t(name.size()), [&](size_t n) { return lowerAscii(name[qsizetype(n)]); },
        [](size_t) { return false; }, pattern);
}

} // namespace

WildcardPattern::WildcardPattern(Alternative alternative) {
    alternatives_.push_back(std::move(alternative));
}

WildcardPattern WildcardPattern::containing(QStringView text) {
    Alternative alt;
    alt.text = FileNames::matchKey(text);
    alt.shape = alt.text.empty() ? Shape::Everything : Shape::Contains;
    return WildcardPattern(std::move(alt));
}

WildcardPattern WildcardPattern::named(QStringView name) {
    Alternative alt;
    alt.text = FileNames::matchKey(name);
    alt.shape = Shape::Exact;
    return WildcardPattern(std::move(alt));
}

WildcardPattern WildcardPattern::extension(QStringView from) {
    // Only the first pattern of the list gets the "*." put before it: "txt;*.jpg" becomes
    // "*.txt;*.jpg". A lone "*" becomes "*.*", which the pattern constructor reads as every name.
    if (from.contains(u';') || from == u"*")
        return WildcardPattern(QStringLiteral("*.") + from.toString());
    Alternative alt;
    if (from.isEmpty()) {
        alt.shape = Shape::Everything;
        alt.onlyWithoutDot = true;
        return WildcardPattern(std::move(alt));
    }
    alt.body = wildcardKey(QString(u'.' + from.toString()));
    // With wildcards the body must be held to the last extensions, which a plain "*.j*" would not
    // do: it takes "x.jpg.tar" too. Here "j*" gives the body ".j*" with one dot, which is compared
    // with ".tar" and fails. Without wildcards, comparing the end of the name is enough.
    if (hasWildcard(alt.body)) {
        alt.shape = Shape::Ending;
        alt.dots = dotsIn(alt.body);
    } else {
        alt.text = alt.body;
        alt.shape = Shape::Suffix;
    }
    return WildcardPattern(std::move(alt));
}

WildcardPattern::WildcardPattern(QStringView pattern) {
    // Empty parts are kept: an empty pattern, or the middle of "a;;b", becomes an Exact
    // alternative with an empty text, which fits an empty name alone.
    for (QStringView part : pattern.split(u';')) {
        Alternative alt;
        if (part == u"*.*") {
            alt.shape = Shape::Everything;
            alternatives_.push_back(std::move(alt));
            continue;
        }
        if (!part.isEmpty() && part.endsWith(u'.')) {
            alt.onlyWithoutDot = true;
            // The closing dot is a condition on the name, not text to find, so it is cut off
            // before keying: "abc." becomes Exact "abc" and "*." becomes Everything, both for
            // names without a dot.
            alt.body = wildcardKey(part.chopped(1));
        } else {
            alt.body = wildcardKey(part);
        }
        const std::u32string_view body = alt.body;
        const bool starFirst = !body.empty() && body.front() == U'*';
        // A body of one star counts as starFirst only. Counting it at both ends would take two
        // from a length of one, and the unsigned length of `inner` would wrap.
        const bool starLast = body.size() > (starFirst ? 1 : 0) && body.back() == U'*';
        const std::u32string_view inner =
            body.substr(starFirst ? 1 : 0, body.size() - (starFirst ? 1 : 0) - (starLast ? 1 : 0));
        // A wildcard left inside, as in "a*b" or "*?*", keeps the default shape General, which is
        // matched by `body` instead of `text`.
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
        case Shape::Ending: {
            const size_t start = extensionStart(name, alt.dots);
            matched = start != std::u32string_view::npos && globMatch(name.substr(start), alt.body);
            break;
        }
        }
        if (matched)
            return true;
    }
    return false;
}

bool WildcardPattern::keysAreAscii() const {
    return std::all_of(alternatives_.begin(), alternatives_.end(), [](const Alternative& alt) {
        // Both strings are checked because a shape reads just one of them, and containing() and
        // named() fill in `text` alone.
        return isAsciiKey(alt.body) && isAsciiKey(alt.text);
    });
}

bool WildcardPattern::matchesAsciiName(QByteArrayView name) const {
    const size_t size = size_t(name.size());
    for (const Alternative& alt : alternatives_) {
        if (alt.onlyWithoutDot && name.contains('.'))
            continue;
        bool matched = false;
        switch (alt.shape) {
        case Shape::Everything:
            matched = true;
            break;
        case Shape::Exact:
            // asciiAt() only tests that the text stands at a place, so the equal length is what
            // makes this a match of the whole name.
            matched = size == alt.text.size() && asciiAt(name, 0, alt.text);
            break;
        case Shape::Prefix:
            matched = asciiAt(name, 0, alt.text);
            break;
        case Shape::Suffix:
            // The length test comes first because the subtraction would wrap for a name shorter
            // than the text.
            matched = size >= alt.text.size() && asciiAt(name, size - alt.text.size(), alt.text);
            break;
        case Shape::Contains:
            // Stops at the last place where the text still fits, or at the first match.
            for (size_t at = 0; !matched && at + alt.text.size() <= size; ++at)
                matched = asciiAt(name, at, alt.text);
            break;
        case Shape::General:
            matched = asciiGlobMatch(name, alt.body);
            break;
        case Shape::Ending: {
            size_t dots = alt.dots;
            size_t start = size;
            // Walks left until the wanted dots are counted, leaving `start` on the last one found:
            // for "a.tar.gz" and two dots it stops at 1, and ".tar.gz" is compared.
            while (dots > 0 && start > 0)
                if (name[qsizetype(--start)] == '.')
                    --dots;
            // A count left above 0 means the name has too few dots. Zero wanted dots never match,
            // as with extensionStart().
            matched = alt.dots > 0 && dots == 0 &&
                      asciiGlobMatch(name.sliced(qsizetype(start)), alt.body);
            break;
        }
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
    // Runs one step past the end so that the text after the last wildcard is keyed too; pattern[i]
    // is not read there. "a*b" keys "a" at 1, adds the star, then keys "b" at 3.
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
    return globOver(
        name.size(), [&](size_t n) { return name[n]; },
        [&](size_t n) { return (name[n] & FileNames::InsideCharacter) != 0; }, pattern);
}

size_t dotsIn(std::u32string_view key) {
    return size_t(std::count_if(key.begin(), key.end(), isDot));
}

size_t extensionStart(std::u32string_view nameKey, size_t dots) {
    if (dots == 0)
        return std::u32string_view::npos;
    // `dots` goes down only at a dot, since && skips the decrement for other characters.
    for (size_t k = nameKey.size(); k-- > 0;)
        if (isDot(nameKey[k]) && --dots == 0)
            return k;
    return std::u32string_view::npos;
}
