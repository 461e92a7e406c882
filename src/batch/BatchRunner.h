#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>

class HeldFolder;
class RenamePlan;
class Trash;
class UndoRecord;
struct PhaseDone;
struct TrashedItem;

// What a batch does to each of its items.
enum class BatchAction : std::uint8_t {
    Rename,
    MoveToTrash,
    // The undo of a rename batch, and of a delete batch.
    RenameBack,
    RestoreFromTrash,
    // Their redo: the files taken back get their new names again, or go to the Trash again.
    RenameAgain,
    TrashAgain,
};

// One moment of one item of a batch. The names stay valid until the report call returns.
struct ItemEvent {
    enum Step : std::uint8_t { Starting, Done, Failed };
    Step step;
    BatchAction action;
    // The item's place in the run, from 0, and how many items the run has.
    qsizetype index;
    qsizetype count;
    // The item's name before the action, and its new name for the actions that rename (empty
    // for the others).
    QByteArrayView name;
    QByteArrayView newName = {};
    // Failed: the error (errno); and whether the batch stops at this item.
    int error = 0;
    bool stopsHere = false;
    // Done, MoveToTrash: where in the Trash the item went.
    const TrashedItem* trashed = nullptr;
};

// How a batch ended.
struct BatchEnd {
    enum Outcome : std::uint8_t {
        // Every item was done.
        Completed,
        // The batch stopped at the item its last Failed event named.
        Stopped,
        // A batch that goes on after failures went through every item; some failed, the first
        // of them is `firstFailed`.
        EndedWithFailures,
        // There was nothing to do; no other event came.
        NothingToDo,
    };
    BatchAction action;
    Outcome outcome;
    QByteArrayView firstFailed = {};
};

// Where a batch reports what it does: every event in order, one call at a time. started() and
// ended() (once, last) are called on the thread that started the batch, item() on the thread
// the batch goes through its items on (TaskThread), while the starting thread goes on handling
// its events: a report hands what the window must show over to the window's thread itself. A report
// may throw std::bad_alloc from a Done event (recording the item ran out of memory): the item then
// counts as failed with ENOMEM.
class BatchReport {
public:
    virtual ~BatchReport() = default;
    virtual void started(qsizetype /*count*/) {}
    virtual void item(const ItemEvent& event) = 0;
    virtual void ended(const BatchEnd& /*end*/) {}
};

// What differs from one batch to another.
struct BatchOperation {
    BatchAction action = BatchAction::Rename;
    // The file operation on one item in `folder`: errno, 0 on success. `newName` is empty for
    // the operations without new names; `index` is the item's place in the run, from 0; a move
    // to the Trash says in `trashed` where the item went.
    std::function<int(HeldFolder& folder, const QByteArray& item, const QByteArray& newName,
                      qsizetype index, TrashedItem& trashed)>
        apply;
    // A batch stops at its first failure; an undo goes on with the other items.
    bool goesOnAfterFailure = false;
    // For the operations that rename: the check of an item's name before apply() may run
    // (HeldFolder::checkName()). With a check, the thread the batch goes through its items on
    // (TaskThread) can rename regular files only (RegularFilesOnly): an item that thread is
    // refused (EACCES) is tried once more on the thread that started the batch.
    std::function<int(HeldFolder& folder, const QByteArray& item)> check = {};
};

// The names a batch works through, in the order it takes them: how many there are, and the
// bytes of the name at each index, valid until the next call. For the batches that rename,
// newNameAt gives each item's new name, worked out before the batch starts (a RenamePlan, or
// allowedNewName()); an empty one is a name no system takes.
struct BatchItems {
    qsizetype count = 0;
    std::function<QByteArrayView(qsizetype index)> nameAt;
    std::function<QByteArrayView(qsizetype index)> newNameAt = {};
};

// Runs `operation` over every name of `items`, in their order, in `folder`: for each item a
// Starting event, the operation, then a Done or Failed event. Stops at the first failure
// (BatchEnd::Stopped); ends Completed otherwise. An empty new name, or one that would leave the
// folder, fails its item (EINVAL); an item whose new name is its name, byte for byte, is done
// without a rename. Never throws to its caller.
void runBatch(const BatchItems& items, HeldFolder& folder, const BatchOperation& operation,
              BatchReport& report);

// The rename batches: each item renamed to its new name (BatchItems::newNameAt) in the same
// folder, never replacing.
BatchOperation renameOperation();

// The renames of `plan`, in its order (RenamePlan::step()), as a Rename batch whose items are
// the plan's steps: a cycle's temporary name is the new name of one step and the name of a later
// one. Stops at the first failure, as every rename batch does: the plan is advisory, and a name
// another program has taken since is never replaced.
void runPlan(const RenamePlan& plan, HeldFolder& folder, BatchReport& report);

// The delete batch: each item moved into `trash`.
BatchOperation deleteOperation(Trash& trash);

// Takes back what `record` holds, in its folder, last item first (so that a name one item gave
// up and another took is free again when the first gets it back): renamed items get their old
// names again (RenameBack), never replacing a file, and only while the new name still holds the
// file that was renamed (UndoRecord::stillHolds()); trashed items come back from `trash`
// (RestoreFromTrash), only the file that went there (Trash::restore()). Reported as a batch
// whose items are named as they are now, with their old names as new names. An item that
// cannot be taken back stays as it is and the others go on (BatchEnd::EndedWithFailures). An
// empty record reports NothingToDo only. A record read back from the journal finds an item
// taken back already (an undo cut short) as done, which `done` counts as taken back only with
// `countsFound` (not for the steps of an operation cut short, which may never have run).
// Never throws to its caller.
void runUndo(const UndoRecord& record, Trash& trash, BatchReport& report, PhaseDone* done = nullptr,
             bool countsFound = true);

// Does again what `record` holds, taken back, in the order the operation did it: each file gets
// its new name again (RenameAgain) only while its old name still holds the file taken back, never
// replacing; each goes to the Trash again (TrashAgain) only while its name holds the file that
// came back. A record read back from the journal finds an item done again already (a redo cut
// short) as done. An item that cannot be done stays as it is and the others go on. Never throws
// to its caller.
void runRedo(const UndoRecord& record, Trash& trash, BatchReport& report, PhaseDone& done);
