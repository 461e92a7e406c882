#pragma once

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

    bool matches(QStringView name) const;
    // The same test on a name already keyed by FileNames::matchKey().
    bool matchesKey(std::u32string_view nameKey) const;

private:
    // Most patterns are a text with a star before, after or around it: those are matched
    // without the general search, which a list of 100,000 names would feel.
    enum class Shape { Everything, Exact, Prefix, Suffix, Contains, General };
    struct Alternative {
        std::u32string body;
        // The body without its stars, for the shapes other than General.
        std::u32string text;
        Shape shape = Shape::General;
        bool onlyWithoutDot = false;
    };
    std::vector<Alternative> alternatives_;
};

// The key of one pattern (without ';' alternatives): every '*' and '?' stays as it is, a
// wildcard, and every text between them is keyed on its own.
std::u32string wildcardKey(QStringView pattern);

// '*' / '?' glob of a name's match key against a wildcardKey().
bool globMatch(std::u32string_view name, std::u32string_view pattern);
