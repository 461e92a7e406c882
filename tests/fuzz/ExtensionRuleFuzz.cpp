// Fuzz target: the extension rule of the Massive page.
// Input: name (raw bytes, as on disk), NUL, From extension, NUL, To extension.

#include "FuzzSupport.h"

#include "batch/RenameRules.h"
#include "platform/FileName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<QByteArray> in = fuzz::fields(data, size, 3);
    const QString name = FileNames::fromBytes(in[0]);
    const QString from = FileNames::fromBytes(in[1]);
    const QString to = FileNames::fromBytes(in[2]);

    const QString result = RenameRules::extensionRule(name, from, to);
    const QString newEnding = to.isEmpty() ? QString() : u'.' + to;

    if (from.isEmpty()) {
        if (result != name + newEnding)
            fuzz::fail("an empty From must only append the To extension", {name, to, result});
        return 0;
    }

    // The ending "." + From, in any letter case, and nothing before it, is all that may change.
    const std::u32string foldedName = fuzz::foldedPoints(name);
    const std::u32string ending = fuzz::foldedPoints(u'.' + from);
    const bool hasEnding =
        foldedName.size() >= ending.size() &&
        foldedName.compare(foldedName.size() - ending.size(), ending.size(), ending) == 0;
    if (!hasEnding) {
        if (result != name)
            fuzz::fail("a name without the From extension changed", {name, from, to, result});
        return 0;
    }
    const QString stem = name.left(fuzz::unitOffset(name, foldedName.size() - ending.size()));
    if (!result.startsWith(stem))
        fuzz::fail("the name before its extension changed", {name, from, to, result});
    if (result.mid(stem.size()) != newEnding)
        fuzz::fail("the extension was not replaced by the To extension", {name, from, to, result});
    return 0;
}
