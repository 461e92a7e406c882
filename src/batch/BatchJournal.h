#pragma once

#include "files/UndoJournal.h"

#include <QByteArrayView>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class HeldFolder;
class RenamePlan;
class UndoRecord;
struct BatchEnd;
struct ItemEvent;

// The undo journal of one rename or delete (UndoJournal), written around the operation: what it
// is about to do before its first change, on the thread that starts it; then, as a listener of
// its events, each item that went to the Trash, and how it ended. A journal that cannot be
// written leaves the operation to run with its undo in memory only.
class BatchJournal {
public:
    // Before a rename batch: the step `from` → `to` (bytes on disk), in the order the batch
    // runs its steps (a cycle's steps through a temporary name included). `record` is the
    // batch's undo record, started on its folder, which tells what identifies the file that has
    // the name `name` now: the name the step's item has before the batch.
    void planStep(QByteArrayView from, QByteArrayView to, QByteArrayView name,
                  const UndoRecord& record);
    // Room for `steps` planned steps whose names take `nameBytes` in all.
    void reserveSteps(size_t steps, size_t nameBytes) { writer_.reserveSteps(steps, nameBytes); }
    // The same with what identifies the file known already.
    void planStep(QByteArrayView from, QByteArrayView to, const FileIdentity& file);

    // Before a delete: the item `name` (bytes on disk), in the order the items go to the Trash;
    // `inode` is its number now (0: not known), which tells it there should the program end
    // before its place is appended.
    void planTrash(QByteArrayView name, std::uint64_t inode);

    // Starts the journal of a rename (before the planStep() calls) or of a delete (before the
    // planTrash() calls) in `folder`.
    void start(UndoJournal::Operation operation, HeldFolder& folder);
    // A rename batch of many steps: the steps planned so far are its first `firstSteps`, and
    // `planRest`, which plans the others (planStep()), runs on a thread of its own once commit()
    // has made those durable, so that the batch begins meanwhile. The batch's event of a later
    // step (note()) waits until the others are durable too. Called once, before commit().
    void planRestMeanwhile(size_t firstSteps, std::function<void()> planRest);
    // Of that many steps, the first ones planned before the batch begins.
    static constexpr size_t FirstSteps = 4096;

    // Makes what start() and planStep() gathered durable in place of the previous journal:
    // called once, before the first change. False when it could not be (logged).
    bool commit();

    BatchJournal() = default;
    ~BatchJournal();
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    // A batch's event: an item that went to the Trash is appended.
    void note(const ItemEvent& event);
    // The batch's end.
    void ended(const BatchEnd& end);
    // The end of an operation that is not a batch (the Single page's), which was done.
    void ended();
    // The operation changed no file: its journal goes, with nothing in it to take back.
    void discard();
    // The history's entry the journal is (its file empty where it could not be written).
    const UndoJournal::Entry& entry() const { return writer_.entry(); }

private:
    // Waits until the steps planned by planRest are durable, or could not be made so.
    void waitForTheRest();
    // For the end of a rename: which planned steps were done.
    const LargeArray<std::uint8_t>* doneSteps();

    UndoJournal::Writer writer_;
    bool started_ = false;
    bool renames_ = false;
    // A rename's steps done, one byte each by their place in the plan.
    LargeArray<std::uint8_t> done_;
    size_t firstSteps_ = 0;
    std::function<void()> planRest_;
    std::thread restThread_;
    // While the rest is planned and written; set before the batch's first step.
    std::atomic<bool> restPending_ = false;
    std::mutex restLock_;
    std::condition_variable restWritten_;
};

// Plans the steps of `plan` into `journal`, started for a rename, in the order they run; each
// file is known by its inode number where `record` (the batch's, started on its folder) tells
// files by them, which `stepInodes` then holds step by step (UndoRecord::takeInodes()), else
// by what the record looks at. Where the steps are many and files are told by their numbers,
// only the first ones are planned before the batch begins (planRestMeanwhile()); a file looked
// at is looked at before the batch.
void journalRenames(BatchJournal& journal, const RenamePlan& plan, const UndoRecord& record,
                    LargeArray<std::uint64_t>& stepInodes);
