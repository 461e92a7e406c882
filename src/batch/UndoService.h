#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>

class BatchReport;
class FileSystem;
class HeldFolder;
class Trash;
class UndoRecord;
struct OperationDone;

// Why Ctrl+Z takes nothing back.
enum class UndoRefusal : std::uint8_t {
    NothingToUndo,
    // The journal is cut short or garbage; not the user's own; could not be read.
    JournalDamaged,
    JournalNotOwn,
    JournalUnreadable,
    // The journal's folder is no longer there (or was removed while the question was open).
    FolderGone,
};

// What the undo journal would take back, for the question asked before an operation of
// another folder or of an earlier run is taken back.
struct UndoSummary {
    // Renames, else moves to the Trash.
    bool renames = true;
    // The operation did not complete (it stopped at a failing file, or the program ended).
    bool cutShort = false;
    qsizetype count = 0;
    QByteArray folderPath;
    // When the operation began, in milliseconds since the epoch.
    std::int64_t began = 0;
};

// What the undo must ask or tell the person who asked for it, and where its run is shown: the
// window implements it, tests script it.
class UndoUser {
public:
    virtual ~UndoUser() = default;
    // Nothing is taken back, for `why`; `folderPath` is the journal's folder for FolderGone.
    virtual void refused(UndoRefusal why, const QByteArray& folderPath) = 0;
    // Whether to take back `what`, an operation of another folder or of an earlier run.
    virtual bool takeBack(const UndoSummary& what) = 0;
    // Runs `undo`, which takes the operation back and reports its run to the report it is
    // given, once, before undo() returns.
    virtual void run(const std::function<void(BatchReport& report)>& undo) = 0;
};

// The way back from the last rename or delete, one level: the record in memory of what this
// run did last, else the undo journal that a crash, a kill or a restart left (this process's,
// or one an ended process left, taken over). The journal's folder is the folder shown when
// that is it (a folder moved since is found so), else the folder at its path when that is
// still it; an operation of another folder or of an earlier run is taken back only on the
// user's Yes.
class UndoService {
public:
    UndoService(FileSystem& fileSystem, Trash& trash);
    ~UndoService();
    UndoService(const UndoService&) = delete;
    UndoService& operator=(const UndoService&) = delete;

    // The operation `done` is the last one from now on, unless it changed no file: the one
    // before it is then still the one taken back.
    void record(OperationDone&& done);
    // Whether a way back is held in memory.
    bool holdsRecord() const;

    // Takes back the last operation, in its folder, last item first (runUndo()), through
    // `user`, with `shown` the folder the window shows now (or null); then its journal goes.
    // False when nothing ran: `user` was told why, or said No.
    bool undo(const std::shared_ptr<HeldFolder>& shown, UndoUser& user);

private:
    // The record the journal tells, when the one in memory is gone.
    std::unique_ptr<UndoRecord> fromJournal(const std::shared_ptr<HeldFolder>& shown,
                                            UndoUser& user);

    FileSystem& fileSystem_;
    Trash& trash_;
    std::unique_ptr<UndoRecord> last_;
};
