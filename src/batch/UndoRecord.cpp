#include "batch/UndoRecord.h"

#include "batch/BatchRunner.h"
#include "files/FileSystem.h"
#include "files/UndoJournal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

namespace {

// Whether `names` takes one more name of `size` bytes (names hold at most 4 GB).
bool hasRoomFor(const PackedNames& names, qsizetype size) {
    return names.byteSize() + size_t(size) + 1 <= std::numeric_limits<std::uint32_t>::max();
}

// Never 0, which marks a free slot.
std::uint64_t hashOf(QByteArrayView name) {
    const std::uint64_t hash = std::hash<std::string_view>()(viewOf(name));
    return hash != 0 ? hash : 1;
}

} // namespace

bool FolderInodes::read(HeldFolder& folder) {
    slots_.clear();
    PackedNames names;
    LargeArray<std::uint64_t> inodes;
    if (folder.listInodes(names, inodes) != 0)
        return false;
    take(names, inodes);
    return true;
}

void FolderInodes::take(const PackedNames& names, const LargeArray<std::uint64_t>& inodes) {
    size_t capacity = 16;
    while (capacity < 2 * names.size())
        capacity *= 2;
    slots_.resize(capacity);
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::uint64_t hash = hashOf(names.at(i));
        size_t slot = hash & mask;
        while (slots_[slot].hash != 0 && slots_[slot].hash != hash)
            slot = (slot + 1) & mask;
        // A second name of the same hash: neither can be told.
        slots_[slot] = Slot{hash, slots_[slot].hash == hash ? 0 : inodes[i]};
    }
}

std::uint64_t FolderInodes::find(QByteArrayView name) const {
    if (slots_.empty())
        return 0;
    const std::uint64_t hash = hashOf(name);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask; slots_[slot].hash != 0; slot = (slot + 1) & mask) {
        if (slots_[slot].hash == hash)
            return slots_[slot].inode;
    }
    return 0;
}

void UndoRecord::start(std::shared_ptr<HeldFolder> folder) {
    clear();
    folder_ = std::move(folder);
    // Asked once per operation: its files are all on the folder's volume (an entry on another
    // device is a mount point, which nothing renames or trashes).
    inodesHold_ = !folder_ || folder_->inodesHold();
}

void UndoRecord::startFromJournal(std::shared_ptr<HeldFolder> folder,
                                  UndoJournal::Journal& journal) {
    start(std::move(folder));
    fromJournal_ = true;
    names_ = std::move(journal.names);
    renamedFrom_ = journal.began * 1'000'000;
    if (journal.operation == UndoJournal::Operation::Rename) {
        newNames_ = std::move(journal.newNames);
        identities_ = std::move(journal.identities);
    } else {
        trashed_ = std::move(journal.trashed);
    }
    if (journal.done.size() != names_.size())
        return;
    // A phase that ended told which of its items it did: the others stayed as they were.
    PhaseDone done;
    done.done = std::move(journal.done);
    std::unique_ptr<UndoRecord> kept = after(done, false);
    names_ = std::move(kept->names_);
    newNames_ = std::move(kept->newNames_);
    identities_ = std::move(kept->identities_);
    trashed_ = std::move(kept->trashed_);
}

std::unique_ptr<UndoRecord> UndoRecord::after(const PhaseDone& done, bool placesFromRun) const {
    auto next = std::make_unique<UndoRecord>();
    next->folder_ = folder_;
    next->inodesHold_ = inodesHold_;
    next->fromJournal_ = fromJournal_;
    next->renamedFrom_ = renamedFrom_;
    const bool renames = holdsRenames();
    for (size_t i = 0; i < names_.size() && i < done.done.size(); ++i) {
        if (done.done[i] == 0)
            continue;
        if (!next->names_.append(viewOf(names_.at(i))))
            break;
        if (renames) {
            next->newNames_.append(viewOf(newNames_.at(i)));
            next->identities_.push_back(identities_[i]);
        } else {
            next->trashed_.push_back(placesFromRun ? done.places[i] : trashed_[i]);
        }
    }
    return next;
}

void UndoRecord::foundInFolder(QByteArrayView name, std::uint64_t inode) {
    TrashedItem none;
    none.inode = inode;
    trashed(name, none);
}

void UndoRecord::clear() {
    folder_.reset();
    inodesHold_ = true;
    fromJournal_ = false;
    renamedFrom_ = 0;
    names_.clear();
    newNames_.clear();
    identities_.clear();
    trashed_.clear();
    inodeOfItem_ = nullptr;
}

void UndoRecord::takeInodes(std::function<std::uint64_t(qsizetype index)> inodeOfItem) {
    if (!folder_ || !inodesHold_)
        return;
    inodeOfItem_ = std::move(inodeOfItem);
}

void UndoRecord::endOperation() {
    inodeOfItem_ = nullptr;
}

FileIdentity UndoRecord::lookedAt(QByteArrayView name) const {
    FileIdentity identity;
    // An identity that cannot be had stays unknown, which no file matches: the undo leaves that
    // item.
    if (!folder_ || folder_->identify(name.toByteArray(), identity) != 0)
        return FileIdentity{};
    return identity;
}

FileIdentity UndoRecord::identityBefore(QByteArrayView name) const {
    return lookedAt(name);
}

void UndoRecord::renamed(QByteArrayView from, QByteArrayView to, qsizetype index) {
    // Both names or neither: the lists stay item for item.
    if (!hasRoomFor(names_, from.size()) || !hasRoomFor(newNames_, to.size()))
        return;
    // The number the reading before the batch gave the file, else the file looked at under its
    // new name now. Were another file put under the old name after the reading, the undo would
    // find that its number is not the one renamed, and leave it.
    const std::uint64_t inode = inodeOfItem_ && index >= 0 ? inodeOfItem_(index) : 0;
    const FileIdentity identity = inode != 0 ? FileIdentity{inode, -1, 0} : lookedAt(to);
    names_.append(viewOf(from));
    newNames_.append(viewOf(to));
    identities_.push_back(identity);
}

void UndoRecord::trashed(QByteArrayView name, const TrashedItem& where) {
    if (names_.append(viewOf(name)))
        trashed_.push_back(where);
}

bool UndoRecord::stillHolds(size_t index, const QByteArray& name,
                            const FolderInodes* listed) const {
    const FileIdentity& recorded = identities_[index];
    if (inodesHold_) {
        if (recorded.inode == 0)
            return false;
        // A name the reading does not tell is looked at itself.
        if (const std::uint64_t listedInode = listed ? listed->find(name) : 0)
            return listedInode == recorded.inode;
        FileIdentity now;
        return folder_->identify(name, now) == 0 && now.inode == recorded.inode;
    }
    FileIdentity now;
    if (recorded.size < 0 || folder_->identify(name, now) != 0 || now.size != recorded.size)
        return false;
    // The journal took each file's time before its rename, and some volumes stamp a rename as
    // a change of the file (fusefat does): a time from the operation on is that stamp.
    return sameModificationTime(now.modified, recorded.modified) ||
           (renamedFrom_ > 0 && now.modified >= renamedFrom_ - ModificationTimeGrain);
}

void UndoRecord::note(const ItemEvent& event) {
    if (event.step != ItemEvent::Done)
        return;
    if (event.action == BatchAction::Rename && event.name != event.newName)
        renamed(event.name, event.newName, event.index);
    else if (event.action == BatchAction::MoveToTrash && event.trashed)
        trashed(event.name, *event.trashed);
}
