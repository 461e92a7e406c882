#pragma once

#include <QLoggingCategory>

// Failures the window cannot show, quiet unless turned on with QT_LOGGING_RULES.
// tavelo.files: the file operations and listings.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
// tavelo.settings: the settings store.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
// tavelo.instance: the one-instance lock and the channel later starts reach it through.
Q_DECLARE_LOGGING_CATEGORY(instanceLog)
