#include "batch/UndoService.h"

#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/UndoJournal.h"
#include "logging/Logging.h"

#include <QSet>
#include <algorithm>
#include <cerrno>

namespace {

// Why a journal that could not be read takes nothing back.
UndoRefusal refusalOf(UndoJournal::ReadResult read, bool undo) {
    switch (read) {
    case UndoJournal::ReadResult::Damaged:
        return UndoRefusal::JournalDamaged;
    case UndoJournal::ReadResult::NotOwn:
        return UndoRefusal::JournalNotOwn;
    case UndoJournal::ReadResult::Unreadable:
        return UndoRefusal::JournalUnreadable;
    case UndoJournal::ReadResult::Missing:
    case UndoJournal::ReadResult::Read:
        break;
    }
    return undo ? UndoRefusal::NothingToUndo : UndoRefusal::NothingToRedo;
}

// Entries beyond this many that only memory holds go, the oldest first.
constexpr size_t MemoryEntries = 100;

// The report of an undo or a redo, with its journal listening first: a place in the Trash that
// a redo of a delete gave an item is appended before the window hears of it.
class PhaseListening : public BatchReport {
public:
    PhaseListening(UndoJournal::Writer& journal, BatchReport& next)
        : journal_(journal)
        , next_(next) {}

    void started(qsizetype count) override { next_.started(count); }
    void item(const ItemEvent& event) override {
        if (event.step == ItemEvent::Done && event.action == BatchAction::TrashAgain &&
            event.trashed)
            journal_.trashed(event.name, *event.trashed);
        next_.item(event);
    }
    void ended(const BatchEnd& end) override {
        journal_.flush();
        next_.ended(end);
    }

private:
    UndoJournal::Writer& journal_;
    BatchReport& next_;
};

} // namespace

// An entry of the history held in memory: its record, and where it is on disk (Entry::file
// empty: nowhere, it lives in memory for this run).
struct UndoService::Held {
    UndoJournal::Entry entry;
    std::unique_ptr<UndoRecord> record;
};

// The entry an undo or a redo acts on, and whether its last phase ended (else a kill cut it
// short, and the undo or the redo goes on from where it stopped).
struct UndoService::Target {
    UndoJournal::Entry entry;
    Held* held = nullptr;
    bool complete = true;
};

UndoService::UndoService(FileSystem& fileSystem, Trash& trash)
    : fileSystem_(fileSystem)
    , trash_(trash) {}

UndoService::~UndoService() = default;

void UndoService::record(OperationDone&& done) {
    if (!done.wayBack || done.wayBack->empty())
        return;
    // A new operation: what could be done again goes, on disk and in memory.
    UndoJournal::trimHistory();
    std::erase_if(held_, [](const std::unique_ptr<Held>& held) { return !held->entry.applied; });
    auto held = std::make_unique<Held>();
    if (done.entry)
        held->entry = *done.entry;
    held->record = std::move(done.wayBack);
    held_.push_back(std::move(held));
    forgetAllBut(held_.back().get());
    if (held_.size() > MemoryEntries)
        held_.erase(held_.begin());
}

bool UndoService::holdsRecord() const {
    return std::any_of(held_.begin(), held_.end(), [](const std::unique_ptr<Held>& held) {
        return held->entry.applied && held->record && !held->record->empty();
    });
}

void UndoService::forgetAllBut(const Held* keep) {
    std::erase_if(held_, [keep](const std::unique_ptr<Held>& held) {
        return held.get() != keep && !held->entry.file.isEmpty();
    });
}

std::optional<UndoService::Target> UndoService::choose(bool undo, UndoRefusal& why) {
    why = undo ? UndoRefusal::NothingToUndo : UndoRefusal::NothingToRedo;
    std::vector<UndoJournal::Entry> entries;
    const int error = UndoJournal::listEntries(entries);
    if (error == EPERM)
        why = UndoRefusal::JournalNotOwn;
    else if (error != 0 && error != ENOENT && error != ENOTDIR)
        why = UndoRefusal::JournalUnreadable;
    // A record held of an entry whose journal is gone (removed by another process, or by hand)
    // goes with it; those that only memory holds join the entries.
    std::erase_if(held_, [&entries](const std::unique_ptr<Held>& held) {
        return !held->entry.file.isEmpty() &&
               std::none_of(entries.begin(), entries.end(), [&](const UndoJournal::Entry& e) {
                   return e.file == held->entry.file;
               });
    });
    for (const std::unique_ptr<Held>& held : held_) {
        if (held->entry.file.isEmpty())
            entries.push_back(held->entry);
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const UndoJournal::Entry& a, const UndoJournal::Entry& b) { return a.before(b); });
    const auto heldOf = [this](const UndoJournal::Entry& entry) -> Held* {
        for (const std::unique_ptr<Held>& held : held_) {
            if (held->entry.sameOperation(entry) && held->entry.file == entry.file &&
                held->entry.phase == entry.phase)
                return held.get();
        }
        return nullptr;
    };
    const auto target = [&](const UndoJournal::Entry& entry) {
        Held* held = heldOf(entry);
        return Target{entry, held, held || UndoJournal::entryEnded(entry)};
    };
    // The entries as the operations left their files come first, those taken back after them:
    // the newest of the first is the next undo, the oldest of the others the next redo.
    const auto firstTakenBack =
        std::find_if(std::find_if(entries.rbegin(), entries.rend(),
                                  [](const UndoJournal::Entry& e) { return e.applied; })
                         .base(),
                     entries.end(), [](const UndoJournal::Entry& e) { return !e.applied; });
    const auto lastApplied =
        firstTakenBack == entries.begin() ? entries.end() : std::prev(firstTakenBack);
    std::optional<Target> applied, takenBack;
    if (lastApplied != entries.end() && lastApplied->applied)
        applied = target(*lastApplied);
    if (firstTakenBack != entries.end())
        takenBack = target(*firstTakenBack);
    if (undo) {
        // An undo cut short goes on first.
        if (takenBack && !takenBack->complete)
            return takenBack;
        return applied;
    }
    // So does a redo cut short.
    if (applied && !applied->complete && applied->entry.phase > 0)
        return applied;
    return takenBack;
}

bool UndoService::undo(const std::shared_ptr<HeldFolder>& shown, UndoUser& user) {
    return act(shown, user, true);
}

bool UndoService::redo(const std::shared_ptr<HeldFolder>& shown, UndoUser& user) {
    return act(shown, user, false);
}

bool UndoService::act(const std::shared_ptr<HeldFolder>& shown, UndoUser& user, bool undo) {
    // An entry found empty goes, and the next is chosen; a bound keeps a history of such
    // entries (hand-made) from holding the key for long.
    for (int tries = 0; tries < 1000; ++tries) {
        UndoRefusal why;
        std::optional<Target> target = choose(undo, why);
        if (!target) {
            user.refused(why, {});
            return false;
        }
        std::unique_ptr<UndoRecord> read;
        const UndoRecord* record = target->held ? target->held->record.get() : nullptr;
        if (!record) {
            bool again = false;
            read = fromJournal(*target, shown, user, undo, again);
            if (again)
                continue;
            if (!read)
                return false;
            record = read.get();
        }
        // The phase's journal, whole and durable before its first change. An entry that only
        // memory holds stays so.
        UndoJournal::Writer journal;
        bool journaled = false;
        const bool renames = record->holdsRenames();
        if (!target->entry.file.isEmpty()) {
            FolderId id;
            record->folder()->folderId(id);
            journal.beginPhase(
                target->entry, !undo,
                renames ? UndoJournal::Operation::Rename : UndoJournal::Operation::Trash, id);
            // Formed in place: a journal grown by doubling would leave its smaller blocks in the
            // pool of large blocks kept for reuse.
            journal.reserveSteps(record->size(), record->nameBytes());
            for (size_t i = 0; i < record->size(); ++i) {
                if (renames)
                    journal.plan(record->name(i), record->newName(i), record->identity(i));
                else if (undo)
                    journal.planRestore(record->name(i), record->trashedItem(i));
                else
                    journal.planTrash(record->name(i), record->trashedItem(i).inode);
            }
            journaled = journal.commit() == 0;
        }
        // The steps of an operation cut short that never ran are no part of it.
        const bool countsFound = !(target->entry.phase == 0 && !target->complete);
        PhaseDone done;
        user.run([&](BatchReport& report) {
            PhaseListening listening(journal, report);
            if (undo)
                runUndo(*record, trash_, listening, &done, countsFound);
            else
                runRedo(*record, trash_, listening, done);
        });
        const bool trashAgain = !renames && !undo;
        journal.end(UndoJournal::Ending::Completed, trashAgain ? nullptr : &done.done);
        auto held = std::make_unique<Held>();
        held->entry = target->entry;
        if (journaled) {
            held->entry = journal.entry();
        } else {
            held->entry.file.clear();
            ++held->entry.phase;
            held->entry.applied = !undo;
        }
        // Where every item went, the record itself serves on (with a redo's new places), rather
        // than a copy of it beside it: for a million files, tens of megabytes.
        const bool allDone =
            std::all_of(done.done.begin(), done.done.end(), [](std::uint8_t d) { return d == 1; });
        std::unique_ptr<UndoRecord> owned =
            read ? std::move(read) : std::move(target->held->record);
        if (allDone) {
            if (trashAgain)
                owned->placeAgain(std::move(done.places));
            held->record = std::move(owned);
        } else {
            held->record = owned->after(done, trashAgain);
        }
        std::erase_if(held_, [&](const std::unique_ptr<Held>& h) {
            return h->entry.sameOperation(target->entry);
        });
        if (held->record->empty()) {
            // Nothing of it is left to act on: the entry goes.
            if (journaled)
                UndoJournal::removeEntry(held->entry);
        } else {
            held_.push_back(std::move(held));
            forgetAllBut(held_.back().get());
        }
        return true;
    }
    user.refused(undo ? UndoRefusal::NothingToUndo : UndoRefusal::NothingToRedo, {});
    return false;
}

std::unique_ptr<UndoRecord> UndoService::fromJournal(const Target& target,
                                                     const std::shared_ptr<HeldFolder>& shown,
                                                     UndoUser& user, bool undo, bool& again) {
    UndoJournal::Journal journal;
    if (const UndoJournal::ReadResult read = UndoJournal::readEntry(target.entry, journal);
        read != UndoJournal::ReadResult::Read) {
        // A journal that went meanwhile is no way back; a damaged one stops the way back there.
        if (read == UndoJournal::ReadResult::Missing) {
            again = true;
            return nullptr;
        }
        user.refused(refusalOf(read, undo), {});
        return nullptr;
    }
    // A delete killed before its first place was appended may still have items to bring back.
    if (journal.size() == 0 && journal.planned.size() == 0) {
        UndoJournal::removeEntry(target.entry);
        again = true;
        return nullptr;
    }
    std::shared_ptr<HeldFolder> folder;
    FolderId id;
    const bool inShownFolder =
        shown && shown->folderId(id) == 0 && isSameFolder(id, journal.folder);
    if (inShownFolder) {
        folder = shown;
    } else {
        int error = 0;
        folder = fileSystem_.holdFolder(journal.folder.path, error);
        if (folder && (folder->folderId(id) != 0 || !isSameFolder(id, journal.folder)))
            folder.reset();
    }
    if (!folder) {
        qCWarning(lcJournal).nospace()
            << "the folder of the undo journal, " << journal.folder.path << ", is no longer there";
        user.refused(UndoRefusal::FolderGone, journal.folder.path);
        return nullptr;
    }
    const bool trashes = journal.operation == UndoJournal::Operation::Trash;
    if (trashes && journal.applied && !target.complete) {
        UndoJournal::findTrashedAfterTheLastAppend(journal, *folder, trash_);
        // A redo of a delete cut short: the items it had not moved yet are in the folder still,
        // taken back as they were.
        if (journal.phase > 0) {
            QSet<QByteArray> gone;
            for (size_t i = 0; i < journal.size(); ++i)
                gone.insert(journal.names.at(i).toByteArray());
            for (size_t i = 0; i < journal.planned.size(); ++i) {
                const QByteArray name = journal.planned.at(i).toByteArray();
                if (!gone.contains(name) && journal.names.append(viewOf(name))) {
                    TrashedItem none;
                    none.inode = journal.plannedInodes[i];
                    journal.trashed.push_back(none);
                }
            }
        }
    }
    auto record = std::make_unique<UndoRecord>();
    const UndoSummary summary{
        .renames = !trashes,
        .redo = !undo,
        // The operation itself, not an undo or redo of it.
        .cutShort = target.entry.phase == 0 &&
                    (!target.complete || journal.ending != UndoJournal::Ending::Completed),
        .folderPath = journal.folder.path,
        .began = target.entry.began};
    record->startFromJournal(std::move(folder), journal);
    if (record->empty()) {
        UndoJournal::removeEntry(target.entry);
        again = true;
        return nullptr;
    }
    if (!inShownFolder || !target.entry.thisRun) {
        UndoSummary asked = summary;
        asked.count = qsizetype(record->size());
        if (!user.takeBack(asked))
            return nullptr;
        if (record->folder()->removed()) {
            qCWarning(lcJournal).nospace() << "the folder of the undo journal, "
                                           << journal.folder.path << ", was removed meanwhile";
            user.refused(UndoRefusal::FolderGone, journal.folder.path);
            return nullptr;
        }
    }
    return record;
}

std::optional<UndoSummary> UndoService::next(bool undo) {
    UndoRefusal why;
    const std::optional<Target> target = choose(undo, why);
    if (!target)
        return std::nullopt;
    UndoSummary summary;
    summary.redo = !undo;
    summary.began = target->entry.began;
    summary.cutShort = target->entry.phase == 0 && !target->complete;
    if (target->held) {
        const UndoRecord& record = *target->held->record;
        summary.renames = record.holdsRenames();
        summary.count = qsizetype(record.size());
        summary.folderPath = record.folder() ? record.folder()->currentPath() : QByteArray();
        return summary;
    }
    UndoJournal::Journal journal;
    if (UndoJournal::readEntry(target->entry, journal) != UndoJournal::ReadResult::Read)
        return std::nullopt;
    summary.renames = journal.operation == UndoJournal::Operation::Rename;
    summary.folderPath = journal.folder.path;
    summary.cutShort = summary.cutShort || (target->entry.phase == 0 &&
                                            journal.ending != UndoJournal::Ending::Completed);
    // A phase that ended tells which items it did; else every item it planned.
    summary.count = journal.done.empty()
                        ? qsizetype(std::max(journal.size(), journal.planned.size()))
                        : qsizetype(std::count(journal.done.begin(), journal.done.end(), 1));
    return summary;
}

std::optional<UndoSummary> UndoService::nextUndo() {
    return next(true);
}

std::optional<UndoSummary> UndoService::nextRedo() {
    return next(false);
}
