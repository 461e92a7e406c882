#include "batch/RenameRules.h"

#include "platform/FileName.h"

namespace RenameRules {

namespace {

// Where the last `count` code points of `text` begin, in UTF-16 units; -1 when it has fewer.
qsizetype startOfLast(QStringView text, size_t count) {
    qsizetype i = text.size();
    for (; count > 0; --count) {
        if (i == 0)
            return -1;
        --i;
        if (i > 0 && QChar::isLowSurrogate(text[i].unicode()) &&
            QChar::isHighSurrogate(text[i - 1].unicode()))
            --i;
    }
    return i;
}

// Whether the folded code points of `text` from `i` on begin with `folded`; `end` is set to
// where that beginning ends.
bool foldedMatchAt(QStringView text, qsizetype i, const std::u32string& folded, qsizetype& end) {
    for (char32_t wanted : folded) {
        if (i >= text.size())
            return false;
        qsizetype units;
        if (FileNames::foldCase(FileNames::codePointAt(text, i, units)) != wanted)
            return false;
        i += units;
    }
    end = i;
    return true;
}

} // namespace

ExtensionRule::ExtensionRule(const QString& from, const QString& to)
    : fromEmpty_(from.isEmpty())
    , ending_(FileNames::folded(QString(u'.' + from)))
    , newEnding_(to.isEmpty() ? QString() : u'.' + to) {}

QString ExtensionRule::operator()(const QString& name) const {
    if (fromEmpty_)
        return name + newEnding_;
    const qsizetype start = startOfLast(name, ending_.size());
    qsizetype end;
    if (start < 0 || !foldedMatchAt(name, start, ending_, end))
        return name;
    QString renamed;
    renamed.reserve(start + newEnding_.size());
    renamed.append(QStringView(name).first(start));
    renamed.append(newEnding_);
    return renamed;
}

KeywordRule::KeywordRule(const QString& keyword, const QString& replacement)
    : keyword_(FileNames::folded(keyword))
    , replacement_(replacement) {}

QString KeywordRule::operator()(const QString& name) const {
    if (keyword_.empty())
        return name;
    const QStringView text(name);
    QString renamed;
    qsizetype copiedUpTo = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end;
        if (foldedMatchAt(text, i, keyword_, end)) {
            renamed.append(text.sliced(copiedUpTo, i - copiedUpTo));
            renamed.append(replacement_);
            i = end;
            copiedUpTo = end;
        } else {
            qsizetype units;
            FileNames::codePointAt(text, i, units);
            i += units;
        }
    }
    if (copiedUpTo == 0)
        return name;
    renamed.append(text.sliced(copiedUpTo));
    return renamed;
}

QString extensionRule(const QString& name, const QString& from, const QString& to) {
    return ExtensionRule(from, to)(name);
}

QString keywordRule(const QString& name, const QString& keyword, const QString& replacement) {
    return KeywordRule(keyword, replacement)(name);
}

} // namespace RenameRules
