#pragma once

#include <QString>
#include <string>

// The rules that give a file its new name in the batches. Names are lossless texts (see
// FileNames); letter case is ignored by simple case folding.
namespace RenameRules {

// Extension mode. With `from` not empty: a name ending, in any letter case, in "." + from gets
// that ending replaced by "." + to, or removed with its dot when `to` is empty; any other name
// stays as it is. With `from` empty: the name followed by "." + to (unchanged when `to` is
// empty too).
QString extensionRule(const QString& name, const QString& from, const QString& to);

// Keyword mode: every occurrence of `keyword`, found without regard to case from the first
// character to the last, is replaced by `replacement` as typed. Matches never overlap and
// inserted text is never searched again. An empty keyword changes nothing.
QString keywordRule(const QString& name, const QString& keyword, const QString& replacement);

// extensionRule() for one `from` and `to`, prepared once for a whole batch.
class ExtensionRule {
public:
    ExtensionRule(const QString& from, const QString& to);
    QString operator()(const QString& name) const;

private:
    bool fromEmpty_;
    std::u32string ending_; // "." + from, folded
    QString newEnding_;     // "." + to, or nothing when `to` is empty
};

// keywordRule() for one keyword and replacement, prepared once for a whole batch.
class KeywordRule {
public:
    KeywordRule(const QString& keyword, const QString& replacement);
    QString operator()(const QString& name) const;

private:
    std::u32string keyword_; // folded
    QString replacement_;
};

} // namespace RenameRules
