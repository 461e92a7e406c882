/*
 * Names the store's entries in two sections: the check boxes under Setting, the last used entries
 * under LastLogin. Loading and saving share these constants, so after a change to one of the
 * texts, a value stored under the old text is no longer found.
 */
#pragma once

#include <QString>

// The sections and keys of the settings store, exactly as stored.
namespace SettingKeys {

inline const QString SettingSection = QStringLiteral("Setting");
inline const QString MassFileDisplay = QStringLiteral("Mass File Display");
inline const QString SingleFileDisplay = QStringLiteral("Single File Display");
inline const QString SingleFileDisplayOnly = QStringLiteral("Single File Display Only");

inline const QString LastLoginSection = QStringLiteral("LastLogin");
inline const QString Lastdrive = QStringLiteral("Lastdrive");
inline const QString LastDir = QStringLiteral("LastDir");
inline const QString LastExtMass = QStringLiteral("LastExt Mass");
inline const QString LastNormalMass = QStringLiteral("LastNormal Mass");
inline const QString LastExtOne = QStringLiteral("LastExt One");
inline const QString LastSelection = QStringLiteral("LastSelection");
inline const QString LastSubSelection = QStringLiteral("LastSubSelection");

} // namespace SettingKeys
