// Fuzz target: the keyword rule of the Massive page against a slow reference.
// Input: name (raw bytes, as on disk), NUL, keyword, NUL, replacement.

#include "FuzzSupport.h"

#include "batch/RenameRules.h"
#include "names/FileName.h"
#include "names/Wildcard.h"

namespace {

// Where the keyword's characters occur among the name's, read from left to right: after a
// match the search goes on behind it, so matches never overlap.
std::vector<size_t> referenceOccurrences(const std::vector<fuzz::Character>& name,
                                         const std::vector<fuzz::Character>& key) {
    std::vector<size_t> found;
    if (key.empty())
        return found;
    size_t i = 0;
    while (i + key.size() <= name.size()) {
        if (fuzz::sameCharactersAt(name, i, key)) {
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

    const QString result = RenameRules::KeywordRule(keyword, replacement)(name);
    const std::vector<fuzz::Character> nameCharacters = fuzz::characters(name);
    const std::vector<fuzz::Character> keyCharacters = fuzz::characters(keyword);
    const std::vector<size_t> found = referenceOccurrences(nameCharacters, keyCharacters);

    if (found.empty() && result != name)
        fuzz::fail("a name without the keyword changed", {name, keyword, replacement, result});

    if (!keyCharacters.empty()) {
        // Every match takes at least one code point per character of the keyword.
        const size_t namePoints = fuzz::points(name).size();
        const size_t keyLength = keyCharacters.size();
        const size_t replacementLength = fuzz::points(replacement).size();
        const size_t growth = replacementLength > keyLength ? replacementLength - keyLength : 0;
        const size_t worst = namePoints + nameCharacters.size() / keyLength * growth;
        if (fuzz::points(result).size() > worst)
            fuzz::fail("the new name is longer than the worst case",
                       {name, keyword, replacement, result});
    }

    // Exactly those occurrences replaced; everything between them kept unit for unit.
    QString expected;
    qsizetype keptFrom = 0;
    for (size_t at : found) {
        const qsizetype start = nameCharacters[at].offset;
        expected += name.mid(keptFrom, start - keptFrom);
        expected += replacement;
        const size_t after = at + keyCharacters.size();
        keptFrom = after < nameCharacters.size() ? nameCharacters[after].offset : name.size();
    }
    expected += name.mid(keptFrom);
    if (result != expected)
        fuzz::fail("the replaced occurrences differ from the reference's",
                   {name, keyword, replacement, result, expected});
    // A batch prepares the rule once and gives it every name.
    const RenameRules::KeywordRule rule(keyword, replacement);
    if (rule(name) != result)
        fuzz::fail("the prepared rule differs from the rule", {name, keyword, replacement});
    fuzz::checkByteRule(rule, in, expected);
    // The keyword mode's list shows the names the rule finds the keyword in, every name for an
    // empty keyword, wildcard characters taken as they stand.
    if (WildcardPattern::containing(keyword).matches(name) !=
        (keyCharacters.empty() || !found.empty()))
        fuzz::fail("the keyword list and the rule disagree", {name, keyword});
    return 0;
}
