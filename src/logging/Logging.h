#pragma once

#include <QLoggingCategory>

// Every logging category of the program, declared here and defined in Logging.cpp: failures the
// window cannot show, quiet unless turned on with QT_LOGGING_RULES (QT_LOGGING_RULES=
// "tavelo.*=true" turns on all of them).

// tavelo.files: listings, renames and their clean-ups, the thread that renames only regular
// files, the records of moves of more than one step, and the cause of each failed item.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
// tavelo.files.journal: the undo journal: one that cannot be written (the operation then runs
// with its undo in memory only), and one that is refused.
Q_DECLARE_LOGGING_CATEGORY(lcJournal)
// tavelo.files.tree: the folder tree.
Q_DECLARE_LOGGING_CATEGORY(lcTree)
// tavelo.files.watch: the folder watch (each refresh it asks for, a watch the system refuses).
Q_DECLARE_LOGGING_CATEGORY(lcWatch)
// tavelo.settings: the settings store.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
// tavelo.input: input dropped while the window is busy with a batch.
Q_DECLARE_LOGGING_CATEGORY(lcInput)
// tavelo.signals: the requests to end.
Q_DECLARE_LOGGING_CATEGORY(lcSignals)
// tavelo.instance: the one-instance lock, its folder, and the channel later starts reach it
// through.
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
// tavelo.desktop: the notification area (how its icons are shown) and bringing the window to
// the front for a later start.
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
