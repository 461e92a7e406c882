#pragma once

#include <QByteArray>
#include <memory>

class BatchReport;
class HeldFolder;
class RenamePlan;
class Trash;
class UndoRecord;
struct BatchItems;
namespace UndoJournal {
struct Entry;
}

// What one rename or delete hands back: the way back from what it did, which the undo service
// keeps (UndoService::record()), and for one file, the errno of its failure (0 when it was done).
// No way back when it changed no file: Ctrl+Z then still takes back the operation before.
struct OperationDone {
    std::unique_ptr<UndoRecord> wayBack;
    int error = 0;
    // Its entry in the history (with no journal file where that could not be written).
    std::unique_ptr<UndoJournal::Entry> entry;

    OperationDone();
    OperationDone(std::unique_ptr<UndoRecord> record, int errorNumber);
    OperationDone(OperationDone&&) noexcept;
    OperationDone& operator=(OperationDone&&) noexcept;
    ~OperationDone();
};

// Each operation carries its files from the plan to the way back in one place: the record of
// what it does, its undo journal (begun, planned and made durable before the first change, the
// end written once it has ended, dropped when nothing changed), the inode numbers that tell the
// files later, and the run itself. A journal that cannot be written leaves the way back in
// memory only. The folder is the one the plan or the question was about, held open.

// The renames of `plan`, in its order (runPlan()), reported to `report`.
OperationDone renameBatch(const RenamePlan& plan, const std::shared_ptr<HeldFolder>& folder,
                          BatchReport& report);

// Every item of `items` into `trash`, in their order, reported to `report`.
OperationDone deleteBatch(const BatchItems& items, const std::shared_ptr<HeldFolder>& folder,
                          Trash& trash, BatchReport& report);

// The file `from` (bytes on disk) renamed to `to`, never replacing, without events.
OperationDone renameOne(const std::shared_ptr<HeldFolder>& folder, const QByteArray& from,
                        const QByteArray& to);

// The file `name` (bytes on disk) into `trash`, without events.
OperationDone deleteOne(const std::shared_ptr<HeldFolder>& folder, Trash& trash,
                        const QByteArray& name);
