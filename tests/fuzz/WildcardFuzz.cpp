// Fuzz target: the file lists' wildcard matcher, and their keying of names straight from their
// bytes, against a slow reference.
// Input: pattern, NUL, name (both raw bytes, as names come from the disk).

#include "FuzzSupport.h"

#include "names/FileName.h"
#include "names/Wildcard.h"

namespace {

// The file list's rules, read straight from their description: alternatives joined by ';',
// "*.*" takes every name, an alternative ending in '.' takes only names without a dot, and
// characters compare by their keys (canonically equivalent, in any letter case).
bool referenceMatches(const QString& name, const QString& pattern) {
    const std::vector<fuzz::Character> characters = fuzz::characters(name);
    for (const QString& part : pattern.split(u';')) {
        if (part == u"*.*")
            return true;
        QString body = part;
        if (part.endsWith(u'.')) {
            if (name.contains(u'.'))
                continue;
            body.chop(1);
        }
        if (fuzz::referenceGlob(characters, 0, fuzz::tokens(body)))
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
    if (WildcardPattern(pattern).matches(name) != expected)
        fuzz::fail(expected ? "the matcher misses a name the reference takes"
                            : "the matcher takes a name the reference refuses",
                   {pattern, name});
    if (WildcardPattern(pattern).matchesKey(FileNames::matchKey(name)) != expected)
        fuzz::fail("matching a keyed name differs from matching the name", {pattern, name});

    // The file lists key a name straight from its bytes, and fold it so for their order.
    std::u32string buffer;
    const std::u32string_view keyFromBytes = FileNames::matchKeyFromBytes(in[1], buffer);
    if (keyFromBytes != FileNames::matchKey(name))
        fuzz::fail("keying the bytes differs from keying the name", {name});
    if (WildcardPattern(pattern).matchesKey(keyFromBytes) != expected)
        fuzz::fail("the file list's way of matching differs from the reference", {pattern, name});
    // ASCII names are matched on their bytes wherever the pattern keys to ASCII, by each of
    // the file lists' patterns.
    if (FileNames::isAscii(in[1])) {
        const WildcardPattern lists[] = {
            WildcardPattern(pattern), WildcardPattern::extension(pattern),
            WildcardPattern::containing(pattern), WildcardPattern::named(pattern)};
        for (const WildcardPattern& list : lists)
            if (list.keysAreAscii() &&
                list.matchesAsciiName(in[1]) != list.matchesKey(keyFromBytes))
                fuzz::fail("matching the bytes differs from matching the key", {pattern, name});
        if (FileNames::isAscii(in[0]) && !lists[0].keysAreAscii())
            fuzz::fail("an ASCII pattern keys to more than ASCII", {pattern});
    }
    std::u32string foldBuffer;
    if (FileNames::foldedFromBytes(in[1], foldBuffer) != FileNames::folded(name))
        fuzz::fail("folding the bytes differs from folding the name", {name});
    return 0;
}
