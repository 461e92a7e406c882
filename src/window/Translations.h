#pragma once

#include <QLocale>
#include <QTranslator>

// The program in the user's language while this lives: Qt's own texts (the Yes and No of a
// question box) from Qt's translations, and Tavelo's from those built into the program, each
// for the first of the locale's languages that has one. A text a translation lacks, and every
// text in a language none has, stays English, the source.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Whether Tavelo's own texts are in the locale's language (not English).
    bool ownFound() const { return ownInstalled_; }
    // Whether Qt's own texts are.
    bool qtFound() const { return qtInstalled_; }

    // Where Tavelo's translations are: built into the program as resources.
    static QString ownFolder();

private:
    QTranslator qt_;
    QTranslator own_;
    bool qtInstalled_ = false;
    bool ownInstalled_ = false;
};
