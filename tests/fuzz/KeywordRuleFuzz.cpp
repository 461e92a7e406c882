// Fuzz target: the keyword rule of the Massive page against a slow reference.
// Input: name (raw bytes, as on disk), NUL, keyword, NUL, replacement.

#include "FuzzSupport.h"

#include "batch/RenameRules.h"
#include "platform/FileName.h"

namespace {

// Where the keyword occurs, without regard to case, read from left to right: after a match
// the search goes on behind it, so matches never overlap.
std::vector<size_t> referenceOccurrences(const std::u32string& name, const std::u32string& key) {
    std::vector<size_t> found;
    if (key.empty())
        return found;
    size_t i = 0;
    while (i + key.size() <= name.size()) {
        if (name.compare(i, key.size(), key) == 0) {
            found.push_back(i);
            i += key.size();
        } else {
            ++i;
        }
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<QByteArray> in = fuzz::fields(data, size, 3);
    const QString name = FileNames::fromBytes(in[0]);
    const QString keyword = FileNames::fromBytes(in[1]);
    const QString replacement = FileNames::fromBytes(in[2]);

    const QString result = RenameRules::keywordRule(name, keyword, replacement);
    const std::u32string foldedName = fuzz::foldedPoints(name);
    const std::u32string foldedKey = fuzz::foldedPoints(keyword);
    const std::vector<size_t> found = referenceOccurrences(foldedName, foldedKey);

    if (found.empty() && result != name)
        fuzz::fail("a name without the keyword changed", {name, keyword, replacement, result});

    if (!foldedKey.empty()) {
        const size_t nameLength = foldedName.size();
        const size_t keyLength = foldedKey.size();
        const size_t replacementLength = fuzz::points(replacement).size();
        const size_t growth = replacementLength > keyLength ? replacementLength - keyLength : 0;
        const size_t worst = nameLength + nameLength / keyLength * growth;
        if (fuzz::points(result).size() > worst)
            fuzz::fail("the new name is longer than the worst case",
                       {name, keyword, replacement, result});
    }

    // Exactly those occurrences replaced; everything between them kept unit for unit.
    QString expected;
    size_t keptFrom = 0;
    for (size_t at : found) {
        const qsizetype start = fuzz::unitOffset(name, keptFrom);
        expected += name.mid(start, fuzz::unitOffset(name, at) - start);
        expected += replacement;
        keptFrom = at + foldedKey.size();
    }
    expected += name.mid(fuzz::unitOffset(name, keptFrom));
    if (result != expected)
        fuzz::fail("the replaced occurrences differ from the reference's",
                   {name, keyword, replacement, result, expected});
    return 0;
}
