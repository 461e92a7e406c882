// Fuzz target: the extension rule of the Massive page against a slow reference.
// Input: name (raw bytes, as on disk), NUL, From extension, NUL, To extension.

#include "FuzzSupport.h"

#include "batch/RenameRules.h"
#include "names/FileName.h"
#include "names/Wildcard.h"

namespace {

// The new name as the rule reads: with an empty From, the name with "." + To after it; else
// the ending of the name from the dot that has as many dots after it as From holds (the last
// extension, or the last n + 1 for a From of n dots) is compared with "." + From, a wildcard
// pattern when From holds '*' or '?' (a plain text otherwise, which only an ending of the same
// characters matches). A matching ending becomes "." + To, or goes with its dot when To is
// empty.
QString referenceRule(const QString& name, const QString& from, const QString& to) {
    const QString newEnding = to.isEmpty() ? QString() : u'.' + to;
    if (from.isEmpty())
        return name + newEnding;
    const std::vector<fuzz::Character> characters = fuzz::characters(name);
    const std::vector<fuzz::Token> pattern = fuzz::tokens(u'.' + from);
    // Every dot is a character of its own (nothing combines with a dot's decomposition first).
    qsizetype dotsLeft = from.count(u'.') + 1;
    for (size_t i = characters.size(); i-- > 0;) {
        if (!characters[i].text.startsWith(u'.') || --dotsLeft > 0)
            continue;
        if (fuzz::referenceGlob(characters, i, pattern))
            return name.left(characters[i].offset) + newEnding;
        break;
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<QByteArray> in = fuzz::fields(data, size, 3);
    const QString name = FileNames::fromBytes(in[0]);
    const QString from = FileNames::fromBytes(in[1]);
    const QString to = FileNames::fromBytes(in[2]);

    const QString result = RenameRules::ExtensionRule(from, to)(name);
    const QString expected = referenceRule(name, from, to);
    if (result != expected)
        fuzz::fail("the new name differs from the reference's", {name, from, to, result, expected});
    // A batch prepares the rule once and gives it every name.
    const RenameRules::ExtensionRule rule(from, to);
    if (rule(name) != result)
        fuzz::fail("the prepared rule differs from the rule", {name, from, to, result});
    fuzz::checkByteRule(rule, in, expected);
    // The extension mode's list shows the names the rule finds an ending in (a From of "*", or
    // with ';', lists every file and is refused before any batch).
    if (!from.isEmpty() && from != u"*" && !from.contains(u';')) {
        const bool found = referenceRule(name, from, QStringLiteral("\u00a7")) != name ||
                           referenceRule(name, from, QStringLiteral("\u00b6")) != name;
        if (WildcardPattern::extension(from).matches(name) != found)
            fuzz::fail("the extension list and the rule disagree", {name, from});
    }
    return 0;
}
