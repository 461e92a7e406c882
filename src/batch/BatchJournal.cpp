#include "batch/BatchJournal.h"

#include "batch/BatchPlan.h"
#include "batch/BatchRunner.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"

#include <algorithm>
#include <new>
#include <system_error>

void BatchJournal::start(UndoJournal::Operation operation, HeldFolder& folder) {
    FolderId id;
    // A folder the system cannot describe gives a journal that commit() refuses to write.
    folder.folderId(id);
    writer_.begin(operation, id);
    started_ = true;
    renames_ = operation == UndoJournal::Operation::Rename;
    done_.clear();
}

void BatchJournal::planStep(QByteArrayView from, QByteArrayView to, QByteArrayView name,
                            const UndoRecord& record) {
    // Looked up by `name`, not `from`: in a cycle's last step `from` is the temporary name.
    writer_.plan(from, to, record.identityBefore(name));
}

void BatchJournal::planTrash(QByteArrayView name, std::uint64_t inode) {
    writer_.planTrash(name, inode);
}

void BatchJournal::planStep(QByteArrayView from, QByteArrayView to, const FileIdentity& file) {
    writer_.plan(from, to, file);
}

BatchJournal::~BatchJournal() {
    waitForTheRest();
}

void BatchJournal::planRestMeanwhile(size_t firstSteps, std::function<void()> planRest) {
    firstSteps_ = firstSteps;
    planRest_ = std::move(planRest);
}

bool BatchJournal::commit() {
    if (!started_)
        return false;
    if (!planRest_)
        return writer_.commit() == 0;
    if (writer_.commit(true) != 0)
        return false;
    const auto writeTheRest = [this] {
        try {
            planRest_();
            writer_.commitRest();
        } catch (const std::bad_alloc&) {
            // A journal of the first steps alone would take back part of the batch.
            writer_.abandon("out of memory");
        }
        {
            const std::lock_guard<std::mutex> lock(restLock_);
            restPending_ = false;
        }
        restWritten_.notify_all();
    };
    restPending_ = true;
    try {
        restThread_ = std::thread(writeTheRest);
    } catch (const std::system_error&) {
        writeTheRest();
    }
    return true;
}

void BatchJournal::waitForTheRest() {
    if (restPending_) {
        std::unique_lock<std::mutex> lock(restLock_);
        restWritten_.wait(lock, [this] { return !restPending_; });
    }
    if (restThread_.joinable())
        restThread_.join();
}

void BatchJournal::note(const ItemEvent& event) {
    // A step is journaled, durably, before it runs.
    if (event.step == ItemEvent::Starting && restPending_ && size_t(event.index) >= firstSteps_)
        waitForTheRest();
    if (event.step == ItemEvent::Done && event.action == BatchAction::MoveToTrash && event.trashed)
        writer_.trashed(event.name, *event.trashed);
    if (event.step == ItemEvent::Done && event.action == BatchAction::Rename) {
        const size_t at = size_t(event.index);
        if (at >= done_.size()) {
            const size_t was = done_.size();
            done_.resize(std::max<size_t>(at + 1, std::min<size_t>(size_t(event.count), 2 * was)));
            std::fill(done_.begin() + was, done_.end(), std::uint8_t(0));
        }
        done_[at] = 1;
    }
}

const LargeArray<std::uint8_t>* BatchJournal::doneSteps() {
    if (!renames_)
        return nullptr;
    // One byte for every planned step, those after the last one done included.
    const size_t was = done_.size();
    done_.resize(writer_.plannedCount());
    if (done_.size() > was)
        std::fill(done_.begin() + was, done_.end(), std::uint8_t(0));
    return &done_;
}

void BatchJournal::ended(const BatchEnd& end) {
    waitForTheRest();
    writer_.end(end.outcome == BatchEnd::Stopped ? UndoJournal::Ending::Stopped
                                                 : UndoJournal::Ending::Completed,
                doneSteps());
}

void BatchJournal::ended() {
    waitForTheRest();
    // The one step or item, done.
    if (renames_) {
        done_.resize(writer_.plannedCount());
        std::fill(done_.begin(), done_.end(), std::uint8_t(1));
    }
    writer_.end(UndoJournal::Ending::Completed, renames_ ? &done_ : nullptr);
}

void BatchJournal::discard() {
    waitForTheRest();
    writer_.discard();
}

void journalRenames(BatchJournal& journal, const RenamePlan& plan, const UndoRecord& record,
                    LargeArray<std::uint64_t>& stepInodes) {
    const size_t steps = plan.stepCount();
    stepInodes.resize(record.toldByInode() ? steps : 0);
    for (size_t i = 0; i < stepInodes.size(); ++i)
        stepInodes[i] = plan.inodeOf(plan.step(i).item);
    const auto planSteps = [&journal, &plan, &record, &stepInodes](size_t from, size_t to) {
        journal.reserveSteps(to - from, plan.stepNameBytes() * (to - from) /
                                            std::max<size_t>(1, plan.stepCount()));
        for (size_t i = from; i < to; ++i) {
            const RenamePlan::Step step = plan.step(i);
            const std::uint64_t inode = i < stepInodes.size() ? stepInodes[i] : 0;
            if (inode != 0)
                journal.planStep(step.from, step.to, FileIdentity{inode, -1, 0});
            else
                journal.planStep(step.from, step.to, plan.name(step.item), record);
        }
    };
    // The numbers are the plan's, at hand: the first steps are made durable on their own and
    // the batch begins while the others are written. A volume without numbers has each file
    // looked at, which is done before the batch, while every name still holds its file.
    const size_t first = stepInodes.empty() ? steps : std::min(steps, BatchJournal::FirstSteps);
    planSteps(0, first);
    if (first < steps)
        journal.planRestMeanwhile(first, [planSteps, first, steps] { planSteps(first, steps); });
}
