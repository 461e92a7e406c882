#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BatchReport;
class FileSystem;
class HeldFolder;
class Trash;
class UndoRecord;
struct OperationDone;

// Why Ctrl+Z takes nothing back.
enum class UndoRefusal : std::uint8_t {
    NothingToUndo,
    NothingToRedo,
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
    // Done again (redo), else taken back.
    bool redo = false;
    // The operation did not complete (it stopped at a failing file, or the program ended); an
    // undo or a redo of it cut short is no part of that: the key goes on with it.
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
    // Whether to take back (or, with what.redo, do again) `what`, an operation of another
    // folder or of an earlier run.
    virtual bool takeBack(const UndoSummary& what) = 0;
    // Runs `undo`, which takes the operation back (or does it again) and reports its run to the
    // report it is given, once, before undo() returns.
    virtual void run(const std::function<void(BatchReport& report)>& undo) = 0;
};

// The history of renames and deletes, for Ctrl+Z again and again and for redo: each operation
// that changed a file is an entry of the undo journal's history (UndoJournal), newest last,
// which outlives a kill or a restart; the record in memory of the newest one this run made
// spares reading it back. Each undo takes back the newest entry not yet taken back, each redo
// does again the one taken back last; both write what they did before their first change, so
// that after a kill either key goes on from where it stopped. An entry's folder is the folder
// shown when that is it (a folder moved since is found so), else the folder at its path when
// that is still it; an operation of another folder or of an earlier run is taken back or done
// again only on the user's Yes.
class UndoService {
public:
    UndoService(FileSystem& fileSystem, Trash& trash);
    ~UndoService();
    UndoService(const UndoService&) = delete;
    UndoService& operator=(const UndoService&) = delete;

    // The operation `done` is the newest one from now on, unless it changed no file. What could
    // be done again goes.
    void record(OperationDone&& done);
    // Whether a way back is held in memory.
    bool holdsRecord() const;

    // Takes back the newest operation not yet taken back, in its folder, last item first,
    // through `user`, with `shown` the folder the window shows now (or null). False when nothing
    // ran: `user` was told why, or said No.
    bool undo(const std::shared_ptr<HeldFolder>& shown, UndoUser& user);
    // Does again the operation taken back last, first item first.
    bool redo(const std::shared_ptr<HeldFolder>& shown, UndoUser& user);

    // What undo() and redo() would act on now, for the words of a menu; none when there is
    // nothing (or what there is cannot be read: the key tells why). Reads at most the entry
    // concerned.
    std::optional<UndoSummary> nextUndo();
    std::optional<UndoSummary> nextRedo();

private:
    struct Held;
    struct Target;
    // What undo() (or redo()) acts on now; none with why not in `why`.
    std::optional<Target> choose(bool undo, UndoRefusal& why);
    bool act(const std::shared_ptr<HeldFolder>& shown, UndoUser& user, bool undo);
    std::optional<UndoSummary> next(bool undo);
    // The record of `target` read back from its journal, its folder found; null when there is
    // none to act on (`user` was told why, or said No; `again`: the entry was empty and went,
    // so the next one is to be chosen).
    std::unique_ptr<UndoRecord> fromJournal(const Target& target,
                                            const std::shared_ptr<HeldFolder>& shown,
                                            UndoUser& user, bool undo, bool& again);
    // Drops the records held of entries on disk but the one of `keep`: they are read back
    // when needed.
    void forgetAllBut(const Held* keep);

    FileSystem& fileSystem_;
    Trash& trash_;
    // The entries whose journal could not be written, and the records of at most the next
    // undo and the next redo of those on disk.
    std::vector<std::unique_ptr<Held>> held_;
};
