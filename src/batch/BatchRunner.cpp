#include "batch/BatchRunner.h"

#include "batch/BatchPlan.h"
#include "batch/LookupsAhead.h"
#include "batch/TaskThread.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/RegularFilesOnly.h"
#include "files/Trash.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <optional>

namespace {

// The bytes as a QByteArray without copying them. Names in the list and in PackedNames are
// followed by a NUL byte, as the system calls need.
QByteArray rawView(QByteArrayView bytes) {
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// Items prepared at a time: their names and new names stay within a few hundred kilobytes,
// where the processor keeps them between two file operations.
constexpr qsizetype ChunkSize = 4096;

// Lays out the names of `batchItems` [first, first + n), and for the batches that rename their
// new names, in order.
void prepare(const BatchItems& batchItems, qsizetype first, qsizetype n, PackedNames& items,
             PackedNames& newNames) {
    items.clear();
    newNames.clear();
    for (qsizetype index = first; index < first + n; ++index) {
        const QByteArrayView item = batchItems.nameAt(index);
        items.append(std::string_view(item.data(), size_t(item.size())));
        if (batchItems.newNameAt) {
            const QByteArrayView newName = batchItems.newNameAt(index);
            newNames.append(std::string_view(newName.data(), size_t(newName.size())));
        }
    }
}

// What an item's result is before any file operation: EINVAL for a new name no system would
// take, 0 for a name the rule leaves as it is (done as it stands, with nothing to take back);
// NeedsOperation for the others.
constexpr int NeedsOperation = -1;

int settledResult(const PackedNames& items, const PackedNames& newNames, size_t i) {
    if (newNames.empty())
        return NeedsOperation;
    const QByteArrayView newName = newNames.at(i);
    if (newName.isEmpty())
        return EINVAL;
    return newName == items.at(i) ? 0 : NeedsOperation;
}

// Runs the operation over every item; false after a failure that ends the run has been
// reported. In a run that goes on after failures, the first item that failed is kept in
// `failed`. `applyItem(i, trashed)` is the operation on item i of the chunk.
bool runItems(const PackedNames& items, const PackedNames& newNames, qsizetype first,
              qsizetype count, HeldFolder& folder, const BatchOperation& operation,
              const std::function<int(size_t, TrashedItem&)>& applyItem, BatchReport& report,
              QByteArray& failed) {
    // The operations that rename lay out a new name for every item.
    const bool renames = !newNames.empty();
    TrashedItem trashed;
    for (size_t i = 0; i < items.size(); ++i) {
        const QByteArrayView item = items.at(i);
        const QByteArrayView newName = renames ? newNames.at(i) : QByteArrayView();
        const qsizetype index = first + qsizetype(i);
        ItemEvent event{.step = ItemEvent::Starting,
                        .action = operation.action,
                        .index = index,
                        .count = count,
                        .name = item,
                        .newName = newName};
        report.item(event);
        int error = settledResult(items, newNames, i);
        if (error == NeedsOperation) {
            error = operation.check ? operation.check(folder, rawView(item)) : 0;
            if (error == 0) {
                error = applyItem(i, trashed);
                // This thread may rename regular files only: a link, or a folder that has
                // taken a listed file's place, is left to the batch's own thread, which looks
                // before it renames.
                if (error == EACCES && RegularFilesOnly::thisThreadIsRestricted())
                    TaskThread::onStartingThread([&] { error = applyItem(i, trashed); });
            }
            if (error == 0 && (operation.action == BatchAction::MoveToTrash ||
                               operation.action == BatchAction::TrashAgain))
                event.trashed = &trashed;
        }
        if (error == 0) {
            event.step = ItemEvent::Done;
            // Memory that runs out while the item is recorded fails that item, like any other
            // error.
            try {
                report.item(event);
            } catch (const std::bad_alloc&) {
                error = ENOMEM;
            }
        }
        if (error != 0) {
            event.step = ItemEvent::Failed;
            event.error = error;
            event.stopsHere = !operation.goesOnAfterFailure;
            event.trashed = nullptr;
            report.item(event);
            if (event.stopsHere)
                return false;
            if (failed.isNull())
                failed = item.toByteArray();
        }
    }
    return true;
}

// Runs `operation` over `count` items that `layOut(first, n, items, newNames)` lays out a
// chunk at a time, and reports the end.
template <typename LayOut>
void runChunks(qsizetype count, LayOut layOut, HeldFolder& folder, const BatchOperation& operation,
               BatchReport& report) {
    report.started(count);
    PackedNames items;
    PackedNames newNames;
    QByteArray failed;
    qsizetype first = 0;
    const std::function<int(size_t, TrashedItem&)> applyItem = [&](size_t i, TrashedItem& trashed) {
        const QByteArrayView newName = newNames.empty() ? QByteArrayView() : newNames.at(i);
        // Memory that runs out while an item is done fails that item, like any other error.
        try {
            return operation.apply(folder, rawView(items.at(i)), rawView(newName),
                                   first + qsizetype(i), trashed);
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
    };
    bool reachedTheEnd = true;
    // For the operations that rename: the chunk's names looked up on other threads first,
    // where that shortens its renames.
    std::unique_ptr<LookupsAhead> lookups =
        operation.check ? LookupsAhead::forRenames(folder, count) : nullptr;
    const auto runAll = [&] {
        for (; reachedTheEnd && first < count; first += ChunkSize) {
            layOut(first, std::min(ChunkSize, count - first), items, newNames);
            if (lookups)
                lookups->lookUp(items, newNames);
            reachedTheEnd = runItems(items, newNames, first, count, folder, operation, applyItem,
                                     report, failed);
        }
    };
    // A batch goes through its items on a thread of its own, from the first item to the last,
    // while the thread that started it goes on handling its events. The operations that rename
    // run on one that the kernel lets rename regular files and nothing else: handing each item
    // over to such a thread would cost more than its rename.
    if (operation.check)
        TaskThread::run(runAll, [] { RegularFilesOnly::restrictThisThread(); });
    else
        TaskThread::run(runAll, {});
    if (!reachedTheEnd)
        report.ended({operation.action, BatchEnd::Stopped});
    else if (failed.isNull())
        report.ended({operation.action, BatchEnd::Completed});
    else
        report.ended({operation.action, BatchEnd::EndedWithFailures, failed});
}

} // namespace

void runBatch(const BatchItems& batchItems, HeldFolder& folder, const BatchOperation& operation,
              BatchReport& report) {
    const qsizetype count = batchItems.count;
    // Names and new names are laid out in order, a chunk at a time, before the chunk's
    // file operations. Each file operation is a system call after which the processor fetches
    // again everything the next item touches: names copied in order come in whole cache lines.
    runChunks(
        count,
        [&](qsizetype first, qsizetype n, PackedNames& items, PackedNames& newNames) {
            prepare(batchItems, first, n, items, newNames);
        },
        folder, operation, report);
}

BatchOperation renameOperation() {
    BatchOperation operation;
    operation.action = BatchAction::Rename;
    operation.apply = [](HeldFolder& folder, const QByteArray& item, const QByteArray& newName,
                         qsizetype, TrashedItem&) { return folder.renameFile(item, newName); };
    operation.check = &HeldFolder::checkName;
    return operation;
}

void runPlan(const RenamePlan& plan, HeldFolder& folder, BatchReport& report) {
    runBatch({qsizetype(plan.stepCount()),
              [&plan](qsizetype index) { return plan.step(size_t(index)).from; },
              [&plan](qsizetype index) { return plan.step(size_t(index)).to; }},
             folder, renameOperation(), report);
}

BatchOperation deleteOperation(Trash& trash) {
    BatchOperation operation;
    operation.action = BatchAction::MoveToTrash;
    operation.apply = [&trash, folderPath = std::optional<QByteArray>()](
                          HeldFolder& folder, const QByteArray& item, const QByteArray&, qsizetype,
                          TrashedItem& trashed) mutable {
        // The folder's place once per batch, asked of the folder itself: one moved since it was
        // read has its files recorded where they really were.
        if (!folderPath)
            folderPath = folder.currentPath();
        return folder.moveToTrash(trash, *folderPath, item, trashed);
    };
    return operation;
}

namespace {

// Marks item `at` of the record as where the phase moves it, or not.
void mark(PhaseDone* done, size_t at, bool there) {
    if (done)
        done->done[at] = there ? 1 : 0;
}

// A reading of the record's folder where inode numbers tell its files apart: one tells for every
// item whether a name still holds its file, at the cost of a few hundred system calls for the
// whole run instead of one more per file.
std::optional<FolderInodes> readingFor(const UndoRecord& record) {
    std::optional<FolderInodes> listed;
    if (record.holdsRenames() && record.toldByInode()) {
        listed.emplace();
        if (!listed->read(*record.folder()))
            listed.reset();
    }
    return listed;
}

// Whether the entry `name` holds the file of trashed item `at`, found back already in the folder
// (brought back by an undo cut short, or from the desktop's Trash): told by its inode number,
// and by its size where the place tells it.
bool foundBack(HeldFolder& folder, const UndoRecord& record, size_t at, const QByteArray& name) {
    const TrashedItem& trashed = record.trashedItem(at);
    FileIdentity now;
    return record.toldByInode() && folder.identify(name, now) == 0 && now.inode == trashed.inode &&
           (trashed.size < 0 || now.size == trashed.size);
}

} // namespace

void runUndo(const UndoRecord& record, Trash& trash, BatchReport& report, PhaseDone* done,
             bool countsFound) {
    const bool renames = record.holdsRenames();
    const BatchAction action = renames ? BatchAction::RenameBack : BatchAction::RestoreFromTrash;
    if (record.empty() || !record.folder()) {
        report.ended({action, BatchEnd::NothingToDo});
        return;
    }
    const qsizetype count = qsizetype(record.size());
    if (done) {
        done->done.resize(size_t(count));
        std::fill(done->done.begin(), done->done.end(), std::uint8_t(0));
    }
    // Item `index` of the undo is the record's item count - 1 - index: the last done comes
    // back first.
    const auto recordIndex = [count](qsizetype index) { return size_t(count - 1 - index); };
    BatchOperation operation;
    operation.action = action;
    // Nothing the undo itself does puts a file under a new name the reading shows and still to
    // be checked: the name an item gets back was held by its own file while each item before it
    // got its new name, so it is none of theirs. The one name the undo makes and then checks, a
    // cycle's temporary name, is not in the reading, and is looked at right before its rename.
    // The reading is looked up a chunk at a time, before the chunk's renames, which would
    // otherwise push it out of the processor's caches between two lookups.
    std::optional<FolderInodes> listed = readingFor(record);
    // For the chunk laid out last, from item `chunkFirst` on: whether each still holds its file,
    // or that the reading does not tell.
    enum Held : std::uint8_t { NotHeld, StillHeld, LookBeforeRenaming };
    qsizetype chunkFirst = 0;
    LargeArray<Held> stillHeld;
    if (renames) {
        operation.check = &HeldFolder::checkName;
        operation.apply = [&](HeldFolder& folder, const QByteArray& item, const QByteArray& oldName,
                              qsizetype index, TrashedItem&) {
            // Another program may have put another file under the new name: that one keeps it.
            // Without a reading, the entry is looked at right before its rename.
            const size_t at = recordIndex(index);
            const Held held = listed ? stillHeld[size_t(index - chunkFirst)] : LookBeforeRenaming;
            if (held == NotHeld ||
                (held == LookBeforeRenaming && !record.stillHolds(at, item, nullptr))) {
                // A journal's step that never ran, or that an undo cut short took back already,
                // has its file under the old name: nothing to do there.
                if (record.fromJournal() &&
                    record.stillHolds(at, oldName, listed ? &*listed : nullptr)) {
                    mark(done, at, countsFound);
                    return 0;
                }
                return ENOENT;
            }
            const int error = folder.renameFile(item, oldName);
            mark(done, at, error == 0);
            return error;
        };
    } else {
        operation.apply = [&](HeldFolder& folder, const QByteArray& item, const QByteArray&,
                              qsizetype index, TrashedItem&) {
            const size_t at = recordIndex(index);
            const TrashedItem& trashed = record.trashedItem(at);
            // An item with no place was found back in the folder when the phase began.
            int error = trashed.copy == 0 ? ENOENT : folder.restoreFromTrash(trash, trashed, item);
            mark(done, at, error == 0);
            // Brought back already, by an undo cut short or from the desktop's Trash: the file
            // that went there has its name again.
            if (error == ENOENT && record.fromJournal() && foundBack(folder, record, at, item)) {
                mark(done, at, countsFound);
                error = 0;
            }
            return error;
        };
    }
    operation.goesOnAfterFailure = true;
    runChunks(
        count,
        [&](qsizetype first, qsizetype n, PackedNames& items, PackedNames& newNames) {
            items.clear();
            newNames.clear();
            for (qsizetype index = first; index < first + n; ++index) {
                const size_t at = recordIndex(index);
                // A renamed item is undone from the name it was given back to the one it had.
                items.append(viewOf(renames ? record.newName(at) : record.name(at)));
                if (renames)
                    newNames.append(viewOf(record.name(at)));
            }
            if (listed) {
                chunkFirst = first;
                stillHeld.resize(size_t(n));
                for (qsizetype index = first; index < first + n; ++index) {
                    const size_t at = recordIndex(index);
                    const QByteArrayView newName = record.newName(at);
                    stillHeld[size_t(index - first)] =
                        listed->find(newName) == 0                          ? LookBeforeRenaming
                        : record.stillHolds(at, rawView(newName), &*listed) ? StillHeld
                                                                            : NotHeld;
                }
            }
        },
        *record.folder(), operation, report);
}

void runRedo(const UndoRecord& record, Trash& trash, BatchReport& report, PhaseDone& done) {
    const bool renames = record.holdsRenames();
    const BatchAction action = renames ? BatchAction::RenameAgain : BatchAction::TrashAgain;
    if (record.empty() || !record.folder()) {
        report.ended({action, BatchEnd::NothingToDo});
        return;
    }
    const qsizetype count = qsizetype(record.size());
    done.done.resize(size_t(count));
    std::fill(done.done.begin(), done.done.end(), std::uint8_t(0));
    if (!renames) {
        done.places.resize(size_t(count));
        std::fill(done.places.begin(), done.places.end(), TrashedItem{});
    }
    BatchOperation operation;
    operation.action = action;
    // The items come again in the order the operation did them: a name one step gave up is
    // free when a later step takes it, as it was then.
    std::optional<FolderInodes> listed = readingFor(record);
    if (renames) {
        operation.check = &HeldFolder::checkName;
        operation.apply = [&](HeldFolder& folder, const QByteArray& item, const QByteArray& newName,
                              qsizetype index, TrashedItem&) {
            const size_t at = size_t(index);
            // Only the file taken back gets its new name again: one another program put under
            // the old name keeps it. A name an earlier step of this redo took is not in the
            // reading, and is looked at.
            const FolderInodes* reading = listed && listed->find(item) != 0 ? &*listed : nullptr;
            if (!record.stillHolds(at, item, reading)) {
                // Done again already, by a redo cut short.
                if (record.fromJournal() && record.stillHolds(at, newName, nullptr)) {
                    mark(&done, at, true);
                    return 0;
                }
                return ENOENT;
            }
            const int error = folder.renameFile(item, newName);
            mark(&done, at, error == 0);
            return error;
        };
    } else {
        operation.apply = [&trash, &record, &done, folderPath = std::optional<QByteArray>()](
                              HeldFolder& folder, const QByteArray& item, const QByteArray&,
                              qsizetype index, TrashedItem& trashed) mutable {
            const size_t at = size_t(index);
            if (!foundBack(folder, record, at, item)) {
                // Still in the Trash, where a restore cut short left it.
                const TrashedItem& before = record.trashedItem(at);
                FileIdentity now;
                if (record.fromJournal() && before.copy != 0 &&
                    folder.identify(item, now) == ENOENT) {
                    trashed = before;
                    done.places[at] = before;
                    mark(&done, at, true);
                    return 0;
                }
                return ENOENT;
            }
            if (!folderPath)
                folderPath = folder.currentPath();
            const int error = folder.moveToTrash(trash, *folderPath, item, trashed);
            if (error == 0)
                done.places[at] = trashed;
            mark(&done, at, error == 0);
            return error;
        };
    }
    operation.goesOnAfterFailure = true;
    runChunks(
        count,
        [&](qsizetype first, qsizetype n, PackedNames& items, PackedNames& newNames) {
            items.clear();
            newNames.clear();
            for (qsizetype index = first; index < first + n; ++index) {
                items.append(viewOf(record.name(size_t(index))));
                if (renames)
                    newNames.append(viewOf(record.newName(size_t(index))));
            }
        },
        *record.folder(), operation, report);
}
