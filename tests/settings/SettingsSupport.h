#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace test {

// The program's name in the settings store, as it has always been stored.
inline const QString SettingsApp = QStringLiteral("Tavelo 3.0");

// The settings file's bytes; empty when it cannot be read.
inline QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace test
