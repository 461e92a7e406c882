#include "platform/Wildcard.h"

#include "platform/FileName.h"

#include <QList>

WildcardPattern::WildcardPattern(QStringView pattern) {
    for (QStringView part : pattern.split(u';')) {
        Alternative alt;
        if (part == u"*.*") {
            alt.everything = true;
        } else if (!part.isEmpty() && part.endsWith(u'.')) {
            alt.onlyWithoutDot = true;
            alt.body = FileNames::folded(part.chopped(1));
        } else {
            alt.body = FileNames::folded(part);
        }
        alternatives_.push_back(std::move(alt));
    }
}

bool WildcardPattern::matches(QStringView name) const {
    return matchesFolded(FileNames::folded(name));
}

bool WildcardPattern::matchesFolded(std::u32string_view name) const {
    for (const Alternative& alt : alternatives_) {
        if (alt.everything)
            return true;
        if (alt.onlyWithoutDot && name.find(U'.') != std::u32string_view::npos)
            continue;
        if (globMatch(name, alt.body))
            return true;
    }
    return false;
}

bool matchesWildcard(QStringView name, QStringView pattern) {
    return WildcardPattern(pattern).matches(name);
}

bool globMatch(std::u32string_view name, std::u32string_view pattern) {
    // Greedy match with a single backtrack point: linear in practice, never exponential.
    size_t n = 0, p = 0;
    size_t starP = std::u32string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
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
