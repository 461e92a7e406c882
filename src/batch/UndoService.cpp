#include "batch/UndoService.h"

#include "batch/BatchRunner.h"
#include "batch/Operations.h"
#include "batch/UndoRecord.h"
#include "files/FileSystem.h"
#include "files/UndoJournal.h"
#include "logging/Logging.h"

namespace {

// Why a journal that could not be read takes nothing back.
UndoRefusal refusalOf(UndoJournal::ReadResult read) {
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
    return UndoRefusal::NothingToUndo;
}

} // namespace

UndoService::UndoService(FileSystem& fileSystem, Trash& trash)
    : fileSystem_(fileSystem)
    , trash_(trash) {}

UndoService::~UndoService() = default;

void UndoService::record(OperationDone&& done) {
    if (done.wayBack && !done.wayBack->empty())
        last_ = std::move(done.wayBack);
}

bool UndoService::holdsRecord() const {
    return last_ && !last_->empty();
}

bool UndoService::undo(const std::shared_ptr<HeldFolder>& shown, UndoUser& user) {
    // One level: once taken back, the operation leaves the record, whatever became of its items.
    std::unique_ptr<UndoRecord> record = std::move(last_);
    if (!record || record->empty()) {
        record = fromJournal(shown, user);
        if (!record)
            return false;
    }
    user.run([this, &record](BatchReport& report) { runUndo(*record, trash_, report); });
    // The journal told this operation, whichever record took it back; an undo cut short keeps
    // it, and the next one finds the items already back.
    UndoJournal::remove();
    return true;
}

bool UndoService::redo(const std::shared_ptr<HeldFolder>&, UndoUser& user) {
    // Not kept yet: nothing is ever taken back for good.
    user.refused(UndoRefusal::NothingToRedo, {});
    return false;
}

std::optional<UndoSummary> UndoService::nextUndo() {
    if (!holdsRecord())
        return std::nullopt;
    UndoSummary summary;
    summary.renames = last_->holdsRenames();
    summary.count = qsizetype(last_->size());
    return summary;
}

std::optional<UndoSummary> UndoService::nextRedo() {
    return std::nullopt;
}

std::unique_ptr<UndoRecord> UndoService::fromJournal(const std::shared_ptr<HeldFolder>& shown,
                                                     UndoUser& user) {
    UndoJournal::Journal journal;
    if (const UndoJournal::ReadResult read = UndoJournal::read(journal);
        read != UndoJournal::ReadResult::Read) {
        user.refused(refusalOf(read), {});
        return nullptr;
    }
    // A delete killed before its first place was appended may still have items to bring back.
    if (journal.size() == 0 && journal.planned.size() == 0) {
        UndoJournal::remove();
        user.refused(UndoRefusal::NothingToUndo, {});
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
    UndoJournal::findTrashedAfterTheLastAppend(journal, *folder, trash_);
    if (journal.size() == 0) {
        UndoJournal::remove();
        user.refused(UndoRefusal::NothingToUndo, {});
        return nullptr;
    }
    if (!inShownFolder || !journal.thisRun) {
        const UndoSummary summary{.renames = journal.operation == UndoJournal::Operation::Rename,
                                  .cutShort = journal.ending != UndoJournal::Ending::Completed,
                                  .count = qsizetype(journal.size()),
                                  .folderPath = journal.folder.path,
                                  .began = journal.began};
        if (!user.takeBack(summary))
            return nullptr;
        if (folder->removed()) {
            qCWarning(lcJournal).nospace() << "the folder of the undo journal, "
                                           << journal.folder.path << ", was removed meanwhile";
            user.refused(UndoRefusal::FolderGone, journal.folder.path);
            return nullptr;
        }
    }
    auto record = std::make_unique<UndoRecord>();
    record->startFromJournal(std::move(folder), journal);
    return record;
}
