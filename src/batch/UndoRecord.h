#pragma once

#include "platform/FileSystem.h"
#include "platform/Trash.h"

#include <QByteArrayView>
#include <memory>

// What the last rename or delete of this run did, enough to take it back: the folder it worked
// in, held open, and for each item it carried out the name the item had and the name it was
// given, or where in the Trash it went. Items skipped or failed are not in it. One level, in
// memory only: 100,000 items cost a few megabytes.
class UndoRecord {
public:
    // Drops what was recorded and starts the record of an operation in `folder`. One operation
    // either renames or trashes.
    void start(std::shared_ptr<HeldFolder> folder);
    // Nothing to undo.
    void clear();

    // The item `from` now has the name `to`.
    void renamed(QByteArrayView from, QByteArrayView to);
    // The item `name` went to the Trash, where `where` finds it.
    void trashed(QByteArrayView name, const TrashedItem& where);

    bool empty() const { return names_.empty(); }
    size_t size() const { return names_.size(); }
    // Whether the items were renamed (else they went to the Trash).
    bool holdsRenames() const { return !newNames_.empty(); }
    const std::shared_ptr<HeldFolder>& folder() const { return folder_; }
    // The name item `index` had before the operation, in the order the operation did them.
    QByteArrayView name(size_t index) const { return names_.at(index); }
    // The name it was given (renames only).
    QByteArrayView newName(size_t index) const { return newNames_.at(index); }
    // Where it went (trashed items only).
    const TrashedItem& trashedItem(size_t index) const { return trashed_[index]; }

private:
    std::shared_ptr<HeldFolder> folder_;
    PackedNames names_;
    PackedNames newNames_;
    LargeArray<TrashedItem> trashed_;
};
