/*
 * Installs Qt's and the program's translators for a locale, then refreshes every Text; destruction
 * reverses this.
 */
#include "window/Translations.h"

#include "window/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QString Translations::ownFolder() {
    return QStringLiteral(":/i18n");
}

Translations::Translations(const QLocale& locale) {
    const QString separator = QStringLiteral("_");
    if (qt_.load(locale, QStringLiteral("qtbase"), separator,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled_ = QCoreApplication::installTranslator(&qt_);
    // Installed second, so searched first: Qt asks the latest translator before earlier ones.
    if (own_.load(locale, QStringLiteral("tavelo"), separator, ownFolder()))
        ownInstalled_ = QCoreApplication::installTranslator(&own_);
    Texts::Text::translateAll();
}

Translations::~Translations() {
    if (ownInstalled_)
        QCoreApplication::removeTranslator(&own_);
    if (qtInstalled_)
        QCoreApplication::removeTranslator(&qt_);
    // Without these two, texts that no other translator covers return to English.
    Texts::Text::translateAll();
}
