#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>
#include <vector>

// A file list pattern: one or more patterns joined by ';'. Only '*' (any run of characters)
// and '?' (one character) are wildcards; every other character, '[' included, is literal.
// Matching compares match keys (see FileNames::matchKey): it ignores letter case (simple case
// folding) and takes canonically equivalent texts as equal, and a wildcard always takes whole
// characters, so '?' is one letter with its accents however they are stored. "*.*" matches
// every name; a pattern ending in '.' matches only names without a dot.
class WildcardPattern {
public:
    explicit WildcardPattern(QStringView pattern = u"*");

    // The names that hold `text`, taken as it stands: '*', '?' and ';' are characters like any
    // other. An empty text is held by every name.
    static WildcardPattern containing(QStringView text);
    // The names that are `name`, in any letter case, taken as it stands.
    static WildcardPattern named(QStringView name);
    // The names whose extension is `from`, as the extension rule reads it (see extensionStart):
    // its '*' and '?' take characters within one extension, never a dot, and a `from` that holds
    // dots is that many extensions more. An empty `from` takes the names without a dot, and "*"
    // every name, as "*.*" does. A `from` holding ';' is read as the list of patterns "*." +
    // `from`.
    static WildcardPattern extension(QStringView from);

    bool matches(QStringView name) const;
    // The same test on a name already keyed by FileNames::matchKey().
    bool matchesKey(std::u32string_view nameKey) const;
    // Whether every text of the pattern keys to ASCII code points; then matchesAsciiName()
    // may be asked.
    bool keysAreAscii() const;
    // The same test on a name of ASCII bytes only (FileNames::isAscii()), for a pattern whose
    // keys are ASCII: a byte is then a whole character, and its key is the byte with ASCII
    // letters in lower case, so no key needs to be made.
    bool matchesAsciiName(QByteArrayView name) const;

private:
    // Most patterns are a text with a star before, after or around it: those are matched
    // without the general search, which a list of 100,000 names would feel.
    // Ending: the body is a wildcard key that begins with a dot, matched by the ending of the
    // name from its `dots`-th dot from the right.
    enum class Shape { Everything, Exact, Prefix, Suffix, Contains, General, Ending };
    struct Alternative {
        std::u32string body;
        // The body without its stars, for the shapes other than General and Ending.
        std::u32string text;
        Shape shape = Shape::General;
        bool onlyWithoutDot = false;
        size_t dots = 0;
    };
    explicit WildcardPattern(Alternative alternative);
    std::vector<Alternative> alternatives_;
};

// The key of one pattern (without ';' alternatives): every '*' and '?' stays as it is, a
// wildcard, and every text between them is keyed on its own.
std::u32string wildcardKey(QStringView pattern);

// '*' / '?' glob of a name's match key against a wildcardKey().
bool globMatch(std::u32string_view name, std::u32string_view pattern);

// The dots of a match key.
size_t dotsIn(std::u32string_view key);

// Where the ending of a name's match key that holds its last `dots` dots begins: at the dot
// `dots` places from the right. npos when the name has fewer dots (or `dots` is 0). An
// extension pattern of n dots is compared with that ending only, so that its wildcards never
// reach into the name before its last n extensions: "j*" is the last extension, "tar.*" the
// last two.
size_t extensionStart(std::u32string_view nameKey, size_t dots);
