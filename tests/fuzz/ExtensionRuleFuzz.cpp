// Fuzz target: the extension rule of the Massive page against a slow reference.
// Input: name (raw bytes, as on disk), NUL, From extension, NUL, To extension.

#include "FuzzSupport.h"

#include "batch/RenameRules.h"
#include "platform/FileName.h"

namespace {

// The new name as the rule reads: with an empty From, the name with "." + To after it; else
// every dot that begins a character, from the right, is tried until the ending from it
// matches "." + From, a wildcard pattern when From holds '*' or '?' (a plain text otherwise,
// which only an ending of the same characters matches). That ending, the shortest, becomes
// "." + To, or goes with its dot when To is empty.
QString referenceRule(const QString& name, const QString& from, const QString& to) {
    const QString newEnding = to.isEmpty() ? QString() : u'.' + to;
    if (from.isEmpty())
        return name + newEnding;
    const std::vector<fuzz::Character> characters = fuzz::characters(name);
    const std::vector<fuzz::Token> pattern = fuzz::tokens(u'.' + from);
    for (size_t i = characters.size(); i-- > 0;) {
        if (characters[i].text.startsWith(u'.') && fuzz::referenceGlob(characters, i, pattern))
            return name.left(characters[i].offset) + newEnding;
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
    if (RenameRules::ExtensionRule(from, to)(name) != result)
        fuzz::fail("the prepared rule differs from the rule", {name, from, to, result});
    return 0;
}
