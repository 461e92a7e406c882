#include "batch/Operations.h"

#include "batch/BatchJournal.h"
#include "batch/BatchRunner.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/Trash.h"

#include <cstdint>

OperationDone::OperationDone() = default;
OperationDone::OperationDone(std::unique_ptr<UndoRecord> record, int errorNumber)
    : wayBack(std::move(record))
    , error(errorNumber) {}
OperationDone::OperationDone(OperationDone&&) noexcept = default;
OperationDone& OperationDone::operator=(OperationDone&&) noexcept = default;
OperationDone::~OperationDone() = default;

namespace {

// The batch's report, with the record and the journal listening to its events first: an item
// is recorded before the window hears of it, and the journal's end is written before the
// window shows the batch's.
class Listening : public BatchReport {
public:
    Listening(UndoRecord& record, BatchJournal& journal, BatchReport& next)
        : record_(record)
        , journal_(journal)
        , next_(next) {}

    void started(qsizetype count) override { next_.started(count); }
    void item(const ItemEvent& event) override {
        record_.note(event);
        journal_.note(event);
        next_.item(event);
    }
    void ended(const BatchEnd& end) override {
        journal_.ended(end);
        next_.ended(end);
    }

private:
    UndoRecord& record_;
    BatchJournal& journal_;
    BatchReport& next_;
};

// A record started on `folder`, for an operation there.
std::unique_ptr<UndoRecord> startedRecord(const std::shared_ptr<HeldFolder>& folder) {
    auto record = std::make_unique<UndoRecord>();
    record->start(folder);
    return record;
}

OperationDone withEntry(OperationDone done, const BatchJournal& journal) {
    done.entry = std::make_unique<UndoJournal::Entry>(journal.entry());
    return done;
}

// The way back from a batch that has run: none when it changed no file, and its journal goes,
// leaving the record of the operation before it, which Ctrl+Z still takes back.
OperationDone afterBatch(std::unique_ptr<UndoRecord> record, BatchJournal& journal) {
    record->endOperation();
    if (record->empty()) {
        journal.discard();
        return {};
    }
    return withEntry({std::move(record), 0}, journal);
}

} // namespace

OperationDone renameBatch(const RenamePlan& plan, const std::shared_ptr<HeldFolder>& folder,
                          BatchReport& report) {
    std::unique_ptr<UndoRecord> record = startedRecord(folder);
    BatchJournal journal;
    journal.start(UndoJournal::Operation::Rename, *folder);
    // Each file known by what its item's name held: where inode numbers tell files apart, the
    // number the plan's reading found for it, which the record takes too, step by step.
    LargeArray<std::uint64_t> stepInodes;
    journalRenames(journal, plan, *record, stepInodes);
    record->takeInodes([&stepInodes](qsizetype index) {
        return size_t(index) < stepInodes.size() ? stepInodes[size_t(index)] : 0;
    });
    journal.commit();
    Listening listening(*record, journal, report);
    runPlan(plan, *folder, listening);
    return afterBatch(std::move(record), journal);
}

OperationDone deleteBatch(const BatchItems& items, const std::shared_ptr<HeldFolder>& folder,
                          Trash& trash, BatchReport& report) {
    std::unique_ptr<UndoRecord> record = startedRecord(folder);
    BatchJournal journal;
    journal.start(UndoJournal::Operation::Trash, *folder);
    // Every item with what it is now: one that goes to the Trash in the moment before a kill,
    // before its place is appended, is still found there, and no other file.
    FolderInodes listed;
    const bool told = folder->inodesHold() && listed.read(*folder);
    for (qsizetype i = 0; i < items.count; ++i) {
        const QByteArrayView name = items.nameAt(i);
        journal.planTrash(name, told ? listed.find(name) : 0);
    }
    journal.commit();
    Listening listening(*record, journal, report);
    runBatch(items, *folder, deleteOperation(trash), listening);
    return afterBatch(std::move(record), journal);
}

OperationDone renameOne(const std::shared_ptr<HeldFolder>& folder, const QByteArray& from,
                        const QByteArray& to) {
    std::unique_ptr<UndoRecord> record = startedRecord(folder);
    BatchJournal journal;
    journal.start(UndoJournal::Operation::Rename, *folder);
    journal.planStep(from, to, from, *record);
    journal.commit();
    if (const int error = folder->rename(from, to)) {
        // Nothing changed: Ctrl+Z still takes back the operation before.
        journal.discard();
        return {nullptr, error};
    }
    journal.ended();
    record->renamed(from, to);
    return withEntry({std::move(record), 0}, journal);
}

OperationDone deleteOne(const std::shared_ptr<HeldFolder>& folder, Trash& trash,
                        const QByteArray& name) {
    BatchJournal journal;
    journal.start(UndoJournal::Operation::Trash, *folder);
    FileIdentity now;
    journal.planTrash(name,
                      folder->inodesHold() && folder->identify(name, now) == 0 ? now.inode : 0);
    journal.commit();
    TrashedItem where;
    if (const int error = folder->moveToTrash(trash, folder->currentPath(), name, where)) {
        journal.discard();
        return {nullptr, error};
    }
    journal.note(ItemEvent{.step = ItemEvent::Done,
                           .action = BatchAction::MoveToTrash,
                           .index = 0,
                           .count = 1,
                           .name = name,
                           .trashed = &where});
    journal.ended();
    std::unique_ptr<UndoRecord> record = startedRecord(folder);
    record->trashed(name, where);
    return withEntry({std::move(record), 0}, journal);
}
