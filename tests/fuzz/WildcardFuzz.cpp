// Fuzz target: the file lists' wildcard matcher, and their folding of names straight from
// their bytes, against a slow reference.
// Input: pattern, NUL, name (both raw bytes, as names come from the disk).

#include "FuzzSupport.h"

#include "platform/FileName.h"
#include "platform/Wildcard.h"

namespace {

// Whether all of `name` matches all of `pattern`: a table over every pair of positions, where
// '*' takes any run of code points and '?' exactly one.
bool referenceGlob(const std::u32string& name, const std::u32string& pattern) {
    const size_t n = name.size();
    const size_t m = pattern.size();
    // rest[i][j]: name from i matches pattern from j.
    std::vector<std::vector<char>> rest(n + 1, std::vector<char>(m + 1, 0));
    rest[n][m] = 1;
    for (size_t i = n + 1; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            if (pattern[j] == U'*')
                rest[i][j] = rest[i][j + 1] || (i < n && rest[i + 1][j]);
            else
                rest[i][j] =
                    i < n && (pattern[j] == U'?' || pattern[j] == name[i]) && rest[i + 1][j + 1];
        }
    }
    return rest[0][0];
}

// The file list's rules, read straight from their description: alternatives joined by ';',
// "*.*" takes every name, an alternative ending in '.' takes only names without a dot, and
// letter case is ignored.
bool referenceMatches(const QString& name, const QString& pattern) {
    const std::u32string foldedName = fuzz::foldedPoints(name);
    for (const QString& part : pattern.split(u';')) {
        if (part == u"*.*")
            return true;
        QString body = part;
        if (part.endsWith(u'.')) {
            if (name.contains(u'.'))
                continue;
            body.chop(1);
        }
        if (referenceGlob(foldedName, fuzz::foldedPoints(body)))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<QByteArray> in = fuzz::fields(data, size, 2);
    const QString pattern = FileNames::fromBytes(in[0]);
    const QString name = FileNames::fromBytes(in[1]);

    const bool expected = referenceMatches(name, pattern);
    if (matchesWildcard(name, pattern) != expected)
        fuzz::fail(expected ? "the matcher misses a name the reference takes"
                            : "the matcher takes a name the reference refuses",
                   {pattern, name});
    if (WildcardPattern(pattern).matchesFolded(FileNames::folded(name)) != expected)
        fuzz::fail("matching a folded name differs from matching the name", {pattern, name});

    // The file lists fold a name straight from its bytes.
    std::u32string buffer;
    const std::u32string_view fromBytes = FileNames::foldedFromBytes(in[1], buffer);
    if (fromBytes != FileNames::folded(name))
        fuzz::fail("folding the bytes differs from folding the name", {name});
    if (WildcardPattern(pattern).matchesFolded(fromBytes) != expected)
        fuzz::fail("the file list's way of matching differs from the reference", {pattern, name});
    return 0;
}
