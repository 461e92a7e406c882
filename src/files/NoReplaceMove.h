#pragma once

#include <QByteArray>

// The program's one never-replacing move, used by renames and by the Trash, and the record
// that keeps a move of more than one step findable across a kill.
//
// A move of more than one system call (through a reserved name or a temporary name) first
// writes down what it does in a small file of this process in the user's state folder
// ($XDG_STATE_HOME/tavelo, else ~/.local/state/tavelo; mode 0700, owned by the user), made
// durable before the first step and cleared after the last. recoverAll() and recoverIn() read
// what processes that have ended left there, and finish or undo their moves, so that every
// file ends under its old or its new name: never under a temporary name, never in the place of
// an empty reservation. Recovery never replaces anything.
namespace NoReplaceMove {

// Moves the entry `from` of the folder open as `fromDir` to the name `to` in the folder open
// as `toDir` (the same folder or another one of the same volume). Never replaces an existing
// entry: RENAME_NOREPLACE where the system has it, else link() + unlink(), else the name is
// first reserved by an empty file of our own and the entry renamed over it. 0 or an errno.
int move(int fromDir, const char* from, int toDir, const char* to);

// Renames `from` to `to` in the folder open as `dir` through a temporary name of this process,
// for two names that the volume takes for one entry (letters that differ only in case). Never
// replaces; when the second step fails the file goes back to `from`. 0 or an errno.
int moveThroughTemporaryName(int dir, const char* from, const char* to);

// Finishes or undoes the moves that ended processes of this user left unfinished, in every
// folder that is still the one its record names. Run at start; makes the state folder, which
// a batch's thread could not make.
void recoverAll();

// The same for the records that name the folder open as `dir` (a folder just opened).
void recoverIn(int dir);

// The state folder that holds the records.
QByteArray recordFolderPath();

// Opens the state folder into `fd`; `make`: made first (0700) where it is missing, else a
// missing folder is ENOENT. A folder that is not the user's own (one this user may not even
// open among them), or that others may write in, is refused (EPERM, logged with why): someone
// else could plant records there. 0 or an errno: where the folder could not be made, the errno
// of that (a state home that may not be written in is EACCES, not ENOENT).
int openStateFolder(int& fd, bool make);

} // namespace NoReplaceMove
