#pragma once

#include "files/FileIdentity.h"
#include "files/Trash.h"
#include "names/PackedNames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

class HeldFolder;

// The history of renames and deletes, kept on disk so that it outlives a kill, a logout or a
// restart: in the user's state folder (NoReplaceMove::recordFolderPath(), made 0700 at start),
// one journal file per operation and phase, undo-journal-<when>-<sequence>-<run>-<phase><a|b>.
// An entry is one operation (a rename batch, a delete batch, one rename, one delete); its phase 0
// is the operation itself, each undo and each redo of it a later phase, whose journal is written
// whole before its first change and replaces the phase before once durable. A phase ending in
// "a" leaves the entry's files as the operation made them (undo takes them back), one in "b"
// leaves them as they were (redo does them again). Each journal holds the folder the operation
// worked in (its path, device and inode), and for renames every planned step, old name → new
// name byte for byte in the order the operation ran them, with what identifies each file; for
// deletes every item planned to go to the Trash, and each item's place there, appended as the
// items go there (a restore: the places it brings back from); then which items the phase did
// and how it ended. A process holds a lock (undo-run-<run>) for as long as it runs: the entries
// of another process still running are never replaced, removed nor read here.
//
// The file is a magic number followed by records, each its type, its size and a checksum of
// its contents: a journal cut short, or written over with anything else, is told from a whole
// one and refused. A rename plan written in two parts (Writer::commit(true)) is the one
// exception: cut short after its first part, it is read as an operation that ended there.
namespace UndoJournal {

enum class Operation : std::uint32_t { Rename = 1, Trash = 2 };

enum class Ending : std::uint32_t {
    // No end was written: the program ended during the operation.
    Interrupted = 0,
    Completed = 1,
    // The operation stopped at an item that failed.
    Stopped = 2,
};

// One entry of the history, as the name of its newest phase's journal tells it.
struct Entry {
    // The journal's name in the state folder.
    QByteArray file;
    // When the operation began (milliseconds since the epoch), its number among the entries
    // its process began in that millisecond, and that process's run.
    std::int64_t began = 0;
    std::uint32_t sequence = 0;
    std::uint64_t run = 0;
    // The phase's number (0: the operation), and whether its files are as the operation left
    // them ("a") or as they were before it ("b").
    std::uint32_t phase = 0;
    bool applied = true;
    // Whether this very process began the operation.
    bool thisRun = false;

    bool sameOperation(const Entry& other) const {
        return began == other.began && sequence == other.sequence && run == other.run;
    }
    // Ordered by when the operations began.
    bool before(const Entry& other) const;
};

// One journal as read back.
struct Journal {
    Operation operation = Operation::Rename;
    // The phase this journal is of (Entry::phase), and the direction it moves the files to.
    std::uint32_t phase = 0;
    bool applied = true;
    FolderId folder;
    // When the operation began, in milliseconds since the epoch.
    std::int64_t began = 0;
    // Whether this very process wrote it.
    bool thisRun = false;
    Ending ending = Ending::Interrupted;
    // Renames: every planned step in run order, those never carried out included; the files
    // as they were before the first step. Deletes: the items that went to the Trash, in order.
    PackedNames names;
    PackedNames newNames;
    LargeArray<FileIdentity> identities;
    LargeArray<TrashedItem> trashed;
    // Deletes: every item planned to go to the Trash, in the order they go, with its inode
    // number before the first (0: not known). Empty in a journal of a delete that planned none.
    PackedNames planned;
    LargeArray<std::uint64_t> plannedInodes;
    // Which of the planned renames, or of the places to bring back from, the phase did, one byte
    // each (1: done); empty where the journal does not tell (cut short, or a delete, whose
    // appended places are what it did).
    LargeArray<std::uint8_t> done;

    size_t size() const { return names.size(); }
};

enum class ReadResult {
    Read,
    // There is no journal.
    Missing,
    // Not a whole journal: cut short, or garbage.
    Damaged,
    // Not this user's own regular file (another user's, a link), or in a state folder others
    // may write in.
    NotOwn,
    // The file could not be read.
    Unreadable,
};

// The entries this process may act on, its own and those that processes which have ended left,
// oldest first; each once, by its newest phase (older phases a kill left are removed). The
// journal of an earlier version (undo-journal, undo-journal-<run>) of a process that has ended
// becomes an entry. An error leaves `out` empty: 0 or an errno (ENOENT: no state folder).
int listEntries(std::vector<Entry>& out);

// Reads the journal of `entry`. `out` is complete only for Read. A refusal is logged once.
ReadResult readEntry(const Entry& entry, Journal& out);

// Whether the journal of `entry` ends with how its phase ended: else it was cut short by a kill
// (or is damaged, which readEntry() tells). Reads its last bytes only.
bool entryEnded(const Entry& entry);

// Removes the journal of `entry`; never one of another process still running.
void removeEntry(const Entry& entry);

// The newest entry of listEntries(), read: what a later start finds of what a killed one left.
// Missing without one.
ReadResult read(Journal& out);

// How large the history may grow: the oldest entries go first once there are more than
// `entries` or their journals take more than `bytes` together; the newest entry always stays.
void setLimits(qsizetype entries, std::int64_t bytes);

// A delete's items that went to the Trash after the last place the journal appended: planned,
// gone from `folder` (the journal's, held open), and found in `trash` by the record of where
// they came from (HeldFolder::findInTrash()). Appended to `journal` in the order they went, so
// that the undo brings every item back. The items go in plan order, so the search stops at the
// first planned item still in the folder.
void findTrashedAfterTheLastAppend(Journal& journal, HeldFolder& folder, Trash& trash);

// After an operation that changed a file: the entries that could be done again go, then the
// oldest beyond the limits.
void trimHistory();

// Removes every entry this process began.
void remove();

// The path of the journal this process wrote or read last.
QByteArray path();

// Writes the journal of one operation. begin() and commit() run on a thread that may create
// files (the window's); the appends and end() only write to the file already open, which a
// thread restricted to regular files may do too.
class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Starts the journal of `operation` in `folder` (HeldFolder::folderId()), a new entry of the
    // history. Nothing is on disk until commit(); the entries that could be done again stay
    // until the operation has changed a file (trimHistory()).
    void begin(Operation operation, const FolderId& folder);
    // Starts the journal of the phase after `entry`'s, which moves its files to `applied`.
    void beginPhase(const Entry& entry, bool applied, Operation operation, const FolderId& folder);
    // The entry commit() wrote (Entry::file empty before, or where it could not be written).
    const Entry& entry() const { return entry_; }
    // Room for `steps` planned rename steps whose names take `nameBytes` in all: a journal
    // formed in place rather than grown and copied.
    void reserveSteps(size_t steps, size_t nameBytes);
    // One planned rename step, in the order the steps will run; `file` identifies the file
    // that has the name `from` now.
    void plan(QByteArrayView from, QByteArrayView to, const FileIdentity& file);
    // One item planned to go to the Trash, in the order the items will go; `inode` is its
    // number now (0: not known).
    void planTrash(QByteArrayView name, std::uint64_t inode);
    // One item planned to come back from its place in the Trash `where`, in the order they will.
    void planRestore(QByteArrayView name, const TrashedItem& where);
    // Writes the journal so far and makes it durable (the file and the state folder synced)
    // before the operation changes its first file. A new entry drops the entries that could be
    // done again, and the oldest beyond the limits (setLimits()); a later phase replaces the
    // entry's phase before. 0 or an errno; on failure nothing is journaled, and a later phase's
    // entry is removed, so that the history never tells a phase its files no longer are in.
    // With `planGoesOn`, the rename steps planned so far are only the first ones: the others
    // are planned after it and made durable by commitRest(), before any of them runs. A journal
    // cut short after those first steps is then read as an operation that ended there.
    int commit(bool planGoesOn = false);
    // Appends the steps planned since commit(planGoesOn), and the plan's end, and makes them
    // durable. 0 or an errno; on failure the journal is removed (logged): what it holds would
    // take back only part of the operation.
    int commitRest();
    // Gives up a journal begun with commit(true) whose rest cannot be formed (`why`, logged):
    // it is removed, as commitRest() removes it on failure.
    void abandon(const char* why);
    // The phase changed no file: its journal goes (a later phase's entry with it).
    void discard();
    // How many items were planned (rename steps, or places to bring back from).
    size_t plannedCount() const { return size_t(planned_); }
    // Whether commit() succeeded: the operation is journaled.
    bool active() const { return fd_ >= 0; }

    // An item that went to the Trash. Appended to the file about every 50 ms in one write, not
    // one write per item. An append that fails (a full volume) removes the journal at once,
    // which cut short would read as damage after a kill (logged); the undo stays in memory.
    void trashed(QByteArrayView name, const TrashedItem& where);
    // Appends what trashed() has gathered.
    void flush();
    // How the operation ended, and for a phase of renames or of a restore which of its planned
    // items it did (`done`, one byte each, or null): flushes and closes the journal.
    void end(Ending ending, const LargeArray<std::uint8_t>* done = nullptr);

private:
    void close();
    // An append that failed with `error` while writing `what`: the journal goes (logged).
    void giveUp(const char* what, int error);
    // Closes the steps record being filled, then ends the plan (PlanEnd), or with `planGoesOn`
    // marks the steps so far as its first ones.
    void endPlan(bool planGoesOn);
    // Around one planned item: opens a record of `type` for the next items where none is open,
    // then counts the item and closes the record once it holds its share.
    void startPlanned(std::uint32_t type);
    void endPlanned();

    // Removes the journal being written (`what` failed with `error`, logged).
    void removeWritten(const char* what, const char* why);

    int fd_ = -1;
    Operation operation_ = Operation::Rename;
    Entry entry_;
    // The entry whose phase this one follows (phase > 0).
    Entry previous_;
    // Whether the places planned are those to bring back from (a restore).
    bool restores_ = false;
    LargeArray<char> head_;
    LargeArray<char> pending_;
    // Where the steps record being filled begins in head_.
    size_t chunkAt_ = 0;
    std::uint32_t chunkCount_ = 0;
    std::uint64_t planned_ = 0;
    std::uint32_t pendingCount_ = 0;
    std::int64_t lastFlush_ = 0;
    bool pathKnown_ = false;
};

} // namespace UndoJournal
