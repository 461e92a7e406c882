/*
 * Gives each declared logging category its single definition, tying the name that filter rules
 * match to a default threshold.
 */
#include "logging/Logging.h"

// With QtWarningMsg, warnings and critical messages are on by default; debug and info ones need a
// rule such as tavelo.files.debug=true.
Q_LOGGING_CATEGORY(lcFiles, "tavelo.files", QtWarningMsg)
Q_LOGGING_CATEGORY(lcJournal, "tavelo.files.journal", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTree, "tavelo.files.tree", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWatch, "tavelo.files.watch", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "tavelo.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInput, "tavelo.input", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSignals, "tavelo.signals", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInstance, "tavelo.instance", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDesktop, "tavelo.desktop", QtWarningMsg)
