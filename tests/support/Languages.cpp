/*
 * Switches the program's texts to another language while a Language object lives, using either a
 * shipped translation or a pseudo one computed from the source text. For the pseudo one, Qt asks
 * the installed translator for each text, and translateAll() runs after installing and after
 * removing it.
 */
#include "support/Languages.h"

#include "window/Texts.h"

#include <QCoreApplication>
#include <cmath>
#include <cstring>

namespace test {

QString PseudoTranslator::lengthened(const QString& source) {
    // Both strings run in parallel: a letter's index in the first picks its accented form in the
    // second.
    static const QString plain = QStringLiteral("aeiouyAEIOUcnszCNSZ");
    static const QString accented = QStringLiteral("áéíóúýÁÉÍÓÚçñšžÇÑŠŽ");
    const auto accent = [](QChar c) {
        const qsizetype at = plain.indexOf(c);
        return at < 0 ? c : accented.at(at);
    };
    const QString core = source.trimmed();
    if (core.isEmpty())
        return source;
    const qsizetype lead = source.indexOf(core);
    QString out = source.left(lead);
    QString letters;
    for (qsizetype i = 0; i < core.size(); ++i) {
        const QChar c = core.at(i);
        // Placeholders (%1, %n) and access keys (&M) stay as they are.
        if ((c == QLatin1Char('%') || c == QLatin1Char('&')) && i + 1 < core.size()) {
            out += c;
            out += core.at(++i);
            continue;
        }
        out += accent(c);
        if (c.isLetter())
            letters += accent(c).toLower();
    }
    // "Save" has 4 characters, so ceil(1.6) = 2 letters are added, repeated from its own:
    // "Šávéšá". A bare "%1" has no letters and becomes "%1é".
    const qsizetype extra = qsizetype(std::ceil(core.size() * 0.4));
    if (letters.isEmpty())
        letters = QStringLiteral("é");
    for (qsizetype i = 0; i < extra; ++i)
        out += letters.at(i % letters.size());
    out += source.mid(lead + core.size());
    return out;
}

QString PseudoTranslator::translate(const char* context, const char* source, const char*,
                                    int) const {
    // A null string tells Qt there is no translation here.
    if (!context || (std::strcmp(context, "Form1") != 0 && std::strcmp(context, "Texts") != 0))
        return {};
    return lengthened(QString::fromUtf8(source));
}

Language::Language(const QString& language) {
    if (language == QLatin1String("pseudo")) {
        pseudo_ = std::make_unique<PseudoTranslator>();
        QCoreApplication::installTranslator(pseudo_.get());
        Texts::Text::translateAll();
    } else if (language != QLatin1String("en")) {
        translations_ = std::make_unique<Translations>(QLocale(language));
    }
}

Language::~Language() {
    if (pseudo_) {
        // Removed first, so the refresh below no longer finds the pseudo texts.
        QCoreApplication::removeTranslator(pseudo_.get());
        Texts::Text::translateAll();
    }
}

// "en" creates neither object and counts as installed.
bool Language::installed() const {
    return pseudo_ || !translations_ || translations_->ownFound();
}

} // namespace test
