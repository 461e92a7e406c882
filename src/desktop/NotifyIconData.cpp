/*
 * Converts between a caption and the record's fixed 64-byte Latin-1 tip field, in which the first
 * NUL ends the text.
 */
#include "desktop/NotifyIconData.h"

QString NotifyIconData::tipText() const {
    qsizetype length = 0;
    while (length < TipLength && szTip[size_t(length)] != '\0')
        ++length;
    return QString::fromLatin1(szTip.data(), length);
}

std::array<char, NotifyIconData::TipLength> trayTip(const QString& caption) {
    std::array<char, NotifyIconData::TipLength> tip;
    tip.fill(' ');
    // One byte per character: characters outside Latin-1 become '?'.
    const QByteArray text = caption.toLatin1() + '\0';
    // "Hi" gives 'H', 'i', NUL and 61 of the spaces.
    for (qsizetype i = 0; i < text.size() && i < NotifyIconData::TipLength; ++i)
        tip[size_t(i)] = text[i];
    return tip;
}
