#include "batch/RenameRules.h"

#include "platform/FileName.h"

namespace RenameRules {

QString extensionRule(const QString& name, const QString& from, const QString& to) {
    if (from.isEmpty())
        return to.isEmpty() ? name : name + u'.' + to;

    const std::u32string points = FileNames::codePoints(name);
    const std::u32string ending = FileNames::folded(QString(u'.' + from));
    if (points.size() < ending.size())
        return name;
    const size_t start = points.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (FileNames::foldCase(points[start + i]) != ending[i])
            return name;
    QString renamed = FileNames::fromCodePoints(std::u32string_view(points).substr(0, start));
    if (!to.isEmpty())
        renamed += u'.' + to;
    return renamed;
}

QString keywordRule(const QString& name, const QString& keyword, const QString& replacement) {
    if (keyword.isEmpty())
        return name;
    const std::u32string points = FileNames::codePoints(name);
    const std::u32string key = FileNames::folded(keyword);
    if (points.size() < key.size())
        return name;

    QString renamed;
    size_t copiedUpTo = 0;
    size_t i = 0;
    while (i + key.size() <= points.size()) {
        size_t k = 0;
        while (k < key.size() && FileNames::foldCase(points[i + k]) == key[k])
            ++k;
        if (k == key.size()) {
            renamed += FileNames::fromCodePoints(
                std::u32string_view(points).substr(copiedUpTo, i - copiedUpTo));
            renamed += replacement;
            i += key.size();
            copiedUpTo = i;
        } else {
            ++i;
        }
    }
    if (copiedUpTo == 0)
        return name;
    renamed += FileNames::fromCodePoints(std::u32string_view(points).substr(copiedUpTo));
    return renamed;
}

} // namespace RenameRules
