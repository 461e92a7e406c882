#pragma once

#include "window/Translations.h"

#include <QTranslator>
#include <memory>

namespace test {

// A language of tomorrow: every text of Tavelo 40 % longer, its letters accented, its
// placeholders and access keys kept; Qt's own texts are left alone.
class PseudoTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override;
    static QString lengthened(const QString& source);
};

// The program in `language` while it lives: "en" (no translation), a shipped one ("de",
// "pt_BR"...) or "pseudo".
class Language {
public:
    explicit Language(const QString& language);
    ~Language();
    bool installed() const;

private:
    std::unique_ptr<Translations> translations_;
    std::unique_ptr<PseudoTranslator> pseudo_;
};

} // namespace test
