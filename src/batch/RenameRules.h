#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>

// The rules that give a file its new name in the batches. Names are lossless texts (see
// FileNames). Texts are compared through their match keys (FileNames::matchKey): letter case
// is ignored by simple case folding, canonically equivalent texts are equal (a name stored
// decomposed, as other systems write them, matches the same text typed composed), and a match
// is always made of whole characters: a letter is never taken without the combining marks
// that follow it. What is replaced is the matched part of the stored name; the rest of the
// name keeps its exact bytes.
namespace RenameRules {

// Extension mode, prepared once for a whole batch. With `from` not empty: a name ending in
// "." + from gets that ending replaced by "." + to, or removed with its dot when `to` is empty;
// any other name stays as it is. When `from` holds '*' or '?', "." + from is a wildcard pattern
// (as in the file lists) matched by the name's last extension, or by its last n + 1 when `from`
// holds n dots: a wildcard never takes a dot, so "j*" leaves notes.jpg.txt as it is. With
// `from` empty: the name followed by "." + to (unchanged when `to` is empty too). The extension
// mode's file list (WildcardPattern::extension) shows the names this rule finds an ending in.
class ExtensionRule {
public:
    ExtensionRule(const QString& from, const QString& to);
    QString operator()(const QString& name) const;
    // The same rule on the bytes of a name, for the common case where the name and both texts
    // are ASCII, in which a byte is a character and letter case folds within ASCII: writes
    // the new name's bytes to `out` (kept for the next name, so that its memory is reused)
    // and returns true. False otherwise, with `out` unspecified: the text rule decides. Where
    // it answers, the answer is the bytes of the text rule's.
    bool newNameBytes(QByteArrayView name, std::string& out) const;

private:
    bool asciiTexts_;
    std::string endingBytes_;    // "." + from, ASCII letters in lower case, when not `wildcard_`
    std::string newEndingBytes_; // newEnding_ in bytes, when `asciiTexts_`
    bool fromEmpty_;
    bool wildcard_;
    std::u32string ending_; // key of "." + from; a wildcard key when `wildcard_`
    size_t endingDots_;     // the dots of ending_
    QString newEnding_;     // "." + to, or nothing when `to` is empty
};

// Keyword mode, prepared once for a whole batch: every occurrence of `keyword`, found from the
// first character to the last, is replaced by `replacement` as typed. Matches never overlap and
// inserted text is never searched again. Wildcard characters in the keyword are literal. An
// empty keyword changes nothing.
class KeywordRule {
public:
    KeywordRule(const QString& keyword, const QString& replacement);
    QString operator()(const QString& name) const;
    // As ExtensionRule::newNameBytes(): the new name in bytes where the name, the keyword and
    // the replacement are ASCII; false otherwise.
    bool newNameBytes(QByteArrayView name, std::string& out) const;

private:
    std::u32string keyword_; // match key
    QString replacement_;
    bool asciiTexts_;
    std::string keywordBytes_;     // the keyword, ASCII letters in lower case
    std::string replacementBytes_; // the replacement's bytes
};

} // namespace RenameRules
