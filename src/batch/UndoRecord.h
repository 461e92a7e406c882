#pragma once

#include "files/FileIdentity.h"
#include "files/Trash.h"
#include "names/PackedNames.h"

#include <QByteArrayView>
#include <cstdint>
#include <functional>
#include <memory>

class HeldFolder;
struct ItemEvent;
namespace UndoJournal {
struct Journal;
}

// The inode number of every entry of a folder as one reading of the folder gives them, found by
// name: for a batch of 100,000 files one reading costs what a few hundred lookups of single
// names cost.
class FolderInodes {
public:
    // Reads `folder`; false when it could not be read.
    bool read(HeldFolder& folder);
    // Takes a reading already made: the entries `names` with their numbers `inodes`.
    void take(const PackedNames& names, const LargeArray<std::uint64_t>& inodes);
    // The inode number of `name`; 0 when the reading did not find it, or cannot tell it.
    std::uint64_t find(QByteArrayView name) const;

private:
    // A name by its 64-bit hash, next to its inode number: a lookup made between two renames,
    // which leave little of it in the processor's caches, reads one slot and no name. Two names
    // of one hash (less than one chance in a billion for 100,000 names) leave their slot
    // without a number, so that neither is ever told by the other's.
    struct Slot {
        std::uint64_t hash;
        std::uint64_t inode;
    };
    // Open addressing, hash 0 for a free slot; a power of two in size, at most half full.
    LargeArray<Slot> slots_;
};

// What an undo or a redo did, item by item of its record (in the record's order): whether the
// item is now where the run moves it (1), and for a redo of a delete, its place in the Trash.
struct PhaseDone {
    LargeArray<std::uint8_t> done;
    LargeArray<TrashedItem> places;
};

// What a rename or delete did, enough to take it back (or, once taken back, to do it again) and
// no more: the folder it worked in, held open, and for each item it carried out the name the
// item had and the name it was given with the identity of the file renamed, or where in the Trash
// it went. Items skipped or failed are not in it. 100,000 items cost a few megabytes.
class UndoRecord {
public:
    // Drops what was recorded and starts the record of an operation in `folder`. One operation
    // either renames or trashes.
    void start(std::shared_ptr<HeldFolder> folder);
    // Nothing to undo.
    void clear();
    // Starts the record of the operation that `journal` (read back from disk) tells, in
    // `folder`, the folder it names found again; the journal's items go into the record. Some
    // of them may never have been done (the operation was cut short), or may have been taken
    // back since: fromJournal().
    void startFromJournal(std::shared_ptr<HeldFolder> folder, UndoJournal::Journal& journal);
    // Whether the record was read back from the journal: an item that is found already as it
    // was before the operation is left as it is, without an error.
    bool fromJournal() const { return fromJournal_; }
    // The record of what an undo or a redo of this record did (`done`): its items that went
    // where the run moved them, in this record's order, on the same folder; a redo of a delete
    // gives each its new place in the Trash.
    std::unique_ptr<UndoRecord> after(const PhaseDone& done, bool placesFromRun) const;
    // After a redo of a delete that moved every item: each item's new place in the Trash.
    void placeAgain(LargeArray<TrashedItem>&& places) { trashed_ = std::move(places); }
    // A trashed item of a journal read back that is in the folder already (a redo of a delete
    // cut short before it went): it has no place in the Trash, its inode number tells it.
    void foundInFolder(QByteArrayView name, std::uint64_t inode);

    // Before a batch of renames: the inode number of the file the batch's item `index`
    // (ItemEvent::index) renames, from one reading of the folder taken just before it (the one
    // its plan read), so that recording a renamed file costs no system call; 0 where the reading
    // does not tell it, and that file is looked at under its new name. Where the volume does
    // not keep inode numbers, each renamed file is looked at instead.
    void takeInodes(std::function<std::uint64_t(qsizetype index)> inodeOfItem);
    // The operation has ended: what takeInodes() gave goes. Called after every operation that
    // took one.
    void endOperation();

    // What a Done event of a rename or delete batch did: the item renamed to another name, or
    // trashed. Other events, and an item that kept its name, leave the record as it is.
    void note(const ItemEvent& event);
    // What the record will take as the identity of the file that has the name `name` now,
    // before the operation renames it (stillHolds() checks it): for the journal's plan.
    FileIdentity identityBefore(QByteArrayView name) const;
    // The item `from` now has the name `to`; `index` is its place in the batch, for
    // takeInodes(), or -1.
    void renamed(QByteArrayView from, QByteArrayView to, qsizetype index = -1);
    // The item `name` went to the Trash, where `where` finds it.
    void trashed(QByteArrayView name, const TrashedItem& where);

    bool empty() const { return names_.empty(); }
    // The bytes of every name the record holds, old and new.
    size_t nameBytes() const { return names_.byteSize() + newNames_.byteSize(); }
    size_t size() const { return names_.size(); }
    // Whether the items were renamed (else they went to the Trash).
    bool holdsRenames() const { return !newNames_.empty(); }
    const std::shared_ptr<HeldFolder>& folder() const { return folder_; }
    // The name item `index` had before the operation, in the order the operation did them.
    QByteArrayView name(size_t index) const { return names_.at(index); }
    // The name it was given (renames only).
    QByteArrayView newName(size_t index) const { return newNames_.at(index); }
    // What identifies the file renamed (renames only).
    const FileIdentity& identity(size_t index) const { return identities_[index]; }
    // Where it went (trashed items only).
    const TrashedItem& trashedItem(size_t index) const { return trashed_[index]; }

    // Whether the files are told apart by their inode numbers, so that one reading of the
    // folder (FolderInodes) tells them all.
    bool toldByInode() const { return inodesHold_; }
    // Whether the entry `name` of the folder is still the file that renamed item `index` made
    // it: `listed`, when given, is a reading of the folder taken since (only where
    // toldByInode()); the entry is looked at now without one, or where it does not tell the
    // name.
    bool stillHolds(size_t index, const QByteArray& name, const FolderInodes* listed) const;

private:
    // The identity of the entry `name` as the folder shows it now.
    FileIdentity lookedAt(QByteArrayView name) const;

    std::shared_ptr<HeldFolder> folder_;
    bool inodesHold_ = true;
    bool fromJournal_ = false;
    // Read back from the journal: when the operation began (nanoseconds since the epoch).
    std::int64_t renamedFrom_ = 0;
    PackedNames names_;
    PackedNames newNames_;
    LargeArray<FileIdentity> identities_;
    LargeArray<TrashedItem> trashed_;
    // What takeInodes() gave, while the operation runs.
    std::function<std::uint64_t(qsizetype index)> inodeOfItem_;
};
