#pragma once

#include "files/FileIdentity.h"
#include "files/Trash.h"
#include "names/PackedNames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class HeldFolder;

// The way back from the last rename or delete, kept on disk so that it outlives a kill, a
// logout or a restart: one file per process, undo-journal-<its run's number>, in the user's
// state folder (NoReplaceMove::recordFolderPath(), made 0700 at start), locked by its process
// for as long as that runs, so that processes sharing the folder never meet. It holds the
// folder the operation worked in (its path, device and inode), and for renames every planned
// step, old name → new name byte for byte in the order they run, with what identifies each
// file; for deletes every item planned to go to the Trash, and each item's place there,
// appended as the items go there; then how the operation ended.
// A new journal replaces this process's previous one and those that processes which have ended
// left: one level of undo, as in memory. A journal of a process still running is never
// replaced, removed nor read here.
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

// One journal as read back.
struct Journal {
    Operation operation = Operation::Rename;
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

// Reads this process's journal, or where it has none the latest that a process which has
// ended left, which it takes over (renamed to this process's, under its lock): a later start
// finds what a killed one left, and no two processes take it back. `out` is complete only for
// Read. A refusal is logged once.
ReadResult read(Journal& out);

// A delete's items that went to the Trash after the last place the journal appended: planned,
// gone from `folder` (the journal's, held open), and found in `trash` by the record of where
// they came from (HeldFolder::findInTrash()). Appended to `journal` in the order they went, so
// that the undo brings every item back. The items go in plan order, so the search stops at the
// first planned item still in the folder.
void findTrashedAfterTheLastAppend(Journal& journal, HeldFolder& folder, Trash& trash);

// Removes this process's journal (the one read() took over, too), once its operation has been
// taken back; never another's.
void remove();

// The path of this process's journal.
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

    // Starts the journal of `operation` in `folder` (HeldFolder::folderId()). Nothing is on
    // disk until commit().
    void begin(Operation operation, const FolderId& folder);
    // Room for `steps` planned rename steps whose names take `nameBytes` in all: a journal
    // formed in place rather than grown and copied.
    void reserveSteps(size_t steps, size_t nameBytes);
    // One planned rename step, in the order the steps will run; `file` identifies the file
    // that has the name `from` now.
    void plan(QByteArrayView from, QByteArrayView to, const FileIdentity& file);
    // One item planned to go to the Trash, in the order the items will go; `inode` is its
    // number now (0: not known).
    void planTrash(QByteArrayView name, std::uint64_t inode);
    // Writes the journal so far in place of this process's previous one, and makes it durable
    // (the file and the state folder synced) before the operation changes its first file; the
    // journals that ended processes left go. 0 or an errno; on failure nothing is journaled,
    // and the previous journals are removed where they can be, so that an undo never takes
    // back an older operation than the last.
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
    // Whether commit() succeeded: the operation is journaled.
    bool active() const { return fd_ >= 0; }

    // An item that went to the Trash. Appended to the file about every 50 ms in one write, not
    // one write per item. An append that fails (a full volume) removes the journal at once,
    // which cut short would read as damage after a kill (logged); the undo stays in memory.
    void trashed(QByteArrayView name, const TrashedItem& where);
    // Appends what trashed() has gathered.
    void flush();
    // How the operation ended: flushes and closes the journal.
    void end(Ending ending);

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

    int fd_ = -1;
    Operation operation_ = Operation::Rename;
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
