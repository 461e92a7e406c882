#pragma once

#include "names/PackedNames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class HeldFolder;
struct BatchItems;
namespace PlanKeys {
class EntryTable;
}

// Every entry of a folder as one reading gives them: files, folders, links and hidden entries,
// each with its inode number, and whether the folder takes two names that differ only in letter
// case for one name.
struct FolderEntries {
    PackedNames names;
    LargeArray<std::uint64_t> inodes;
    bool ignoresLetterCase = false;
    // The entries by name, in the folder's sense of "the same name", as RenamePlan::make() looks
    // them up; made by read(), else by make() itself.
    std::shared_ptr<const PlanKeys::EntryTable> table;

    // Reads every entry of `folder` once, then asks the folder about letter case
    // (ignoresLetterCaseIn()), then puts the entries by name into `table`. 0 or an errno.
    int read(HeldFolder& folder);
};

// Whether `folder`, whose entries are `names`, finds a listed name in other letters too. Asked of
// the folder itself: FUSE volumes (fusefat) do not say that they ignore letter case, and a folder
// of ext4 may ignore it on its own (casefold). One lookup, of a name that is not listed; false
// when no listed name has letters, since then no two names can differ in letter case only.
bool ignoresLetterCaseIn(HeldFolder& folder, const PackedNames& names);

// The new name `newName` of the item `name` as bytes, or empty when no system would take it: not a
// plain name (FileNames::isPlainName), one that gains a control character
// (FileNames::gainsControlCharacter), or longer than any path.
QByteArray allowedNewName(const QString& name, const QString& newName);
// The same for an ASCII new name worked out on the bytes of the item `name`: whether a system
// would take it.
bool allowedNewNameBytes(QByteArrayView name, std::string_view newName);

// A rename batch checked whole before its first rename: which items cannot get their new names,
// and the order in which the others get them so that each name is free when it is taken.
//
// Two names are one when the folder takes them for one (FolderEntries::ignoresLetterCase). An item
// cannot get its new name when that name is held by an entry that stays (one not in the batch, a
// folder, an item that keeps its name or cannot get its own), when another item would get the same
// name, when the name is not allowed, or when the item is no longer in the folder. An item whose
// new name is its name, byte for byte, is not in the plan. A new name held by another item that is
// itself renamed away makes a chain: that item goes first. A cycle goes through a fresh temporary
// name: its first item to the temporary name, the others each into the name just freed, then the
// first from the temporary name to its new name.
//
// Planning hashes every name once: O(number of items + number of entries), whatever the chains.
class RenamePlan {
public:
    // Why an item cannot get its new name.
    enum class Why : std::uint8_t {
        // An entry that stays holds the name: inTheWay is that entry's name.
        NameTaken,
        // Another item would get the same name: inTheWay is that item's name.
        NameShared,
        // No system would take the name.
        NameNotAllowed,
        // The item is no longer in the folder.
        ItemGone,
    };
    struct Blocked {
        size_t item;
        Why why;
        QByteArrayView inTheWay;
    };
    // One rename of the plan: the name the entry has, the name it gets, and the item it belongs
    // to. A cycle's first item has two steps, to and from its temporary name.
    struct Step {
        QByteArrayView from;
        QByteArrayView to;
        size_t item;
        bool toTemporaryName;
        bool fromTemporaryName;
    };

    // Plans giving item i of `names` the name newNames.at(i) (empty: a name no system takes) in
    // the folder whose entries are `entries`. Takes the names.
    void make(PackedNames names, PackedNames newNames, const FolderEntries& entries);

    // The items of the batch, and their new names.
    size_t itemCount() const { return names_.size(); }
    QByteArrayView name(size_t item) const { return names_.at(item); }
    QByteArrayView newName(size_t item) const { return newNames_.at(item); }
    // The inode number that the reading planned against gave the entry that is the item, for an
    // item that gets its new name; 0 where no single entry has its name, or the reading gave no
    // numbers.
    std::uint64_t inodeOf(size_t item) const;

    // The items that cannot get their new names, in the batch's order.
    size_t blockedCount() const { return blocked_.size(); }
    Blocked blocked(size_t index) const;

    // The items that get their new names, and the renames that give them, in the order to make:
    // in the batch's order, each after the chain of items that free its new name; but when no
    // step frees a name another takes and there are at least FolderOrderFrom steps, in the
    // order of the folder's reading (FolderEntries), the cheapest for the folder's index.
    static constexpr size_t FolderOrderFrom = 4096;
    size_t renamedCount() const { return renamedCount_; }
    size_t stepCount() const { return steps_.size(); }
    // The bytes the steps' names take in all, or a little more.
    size_t stepNameBytes() const {
        return names_.byteSize() + newNames_.byteSize() + 2 * temporaries_.byteSize();
    }
    Step step(size_t index) const;

private:
    enum State : std::uint8_t { Unchanged, Moving, Stuck };
    struct PlannedStep {
        std::uint32_t item;
        // The cycle's temporary name, or NoTemporary.
        std::uint32_t temporary;
        bool toTemporary;
    };
    struct BlockedItem {
        std::uint32_t item;
        Why why;
    };

    PackedNames names_;
    PackedNames newNames_;
    LargeArray<State> state_;
    // Each item's inode number (inodeOf()), taken while the plan looks its entry up.
    LargeArray<std::uint64_t> inodes_;
    LargeArray<BlockedItem> blocked_;
    // What stands in each blocked item's way, item for item with blocked_.
    PackedNames inTheWay_;
    LargeArray<PlannedStep> steps_;
    PackedNames temporaries_;
    size_t renamedCount_ = 0;
};

// Plans the rename of every name of `items` by `rule` in `folder`: reads every entry of the folder
// once into `entries` (FolderEntries::read()), forms every new name (allowedNewName()), and makes
// `plan`. 0, or the errno of a reading that failed (then nothing is planned).
// `ruleOnBytes`, when given, works out the new name on the item's bytes where it can (see
// RenameRules::ExtensionRule::newNameBytes()), and `rule` decides where it cannot.
int planRenames(const BatchItems& items, const std::function<QString(const QString& item)>& rule,
                HeldFolder& folder, FolderEntries& entries, RenamePlan& plan,
                const std::function<bool(QByteArrayView item, std::string& out)>& ruleOnBytes = {});
