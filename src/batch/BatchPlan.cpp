#include "batch/BatchPlan.h"

#include "batch/BatchRunner.h"
#include "files/FileSystem.h"
#include "names/FileName.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

// Named rather than anonymous: FolderEntries, which has linkage, holds an EntryTable.
namespace PlanKeys {

constexpr std::uint32_t NoIndex = UINT32_MAX;

// A name's key in the folder's sense of "the same name", in which canonically equivalent names
// (the same text composed or decomposed, "\u00e9" or "e\u0301") are one name too, since a person
// cannot tell them apart and Tavelo matches them as one: where letter case counts, the name's
// bytes, or beyond ASCII its canonically decomposed code points (as bytes again where those are
// all ASCII: the Kelvin sign is "K"); where the folder ignores letter case, its match key
// (decomposed and case-folded). Keys are put together in buffers reused from one name to the
// next, so that keying 100,000 names allocates nothing per name; a name of ASCII only, where
// letter case counts, is its own key.
class NameKeys {
public:
    explicit NameKeys(bool ignoresLetterCase)
        : fold_(ignoresLetterCase) {}

    // Never 0, which marks a free slot.
    std::uint64_t hash(QByteArrayView name) {
        const std::uint64_t hash = std::hash<std::string_view>()(key(name, first_));
        return hash != 0 ? hash : 1;
    }
    bool same(QByteArrayView a, QByteArrayView b) {
        if (a == b)
            return true;
        if (!fold_ && FileNames::isAscii(a) && FileNames::isAscii(b))
            return false;
        return key(a, first_) == key(b, second_);
    }

private:
    struct Buffer {
        std::u32string points;
        std::string bytes;
    };

    std::string_view key(QByteArrayView name, Buffer& buffer) {
        if (fold_)
            return asBytes(FileNames::matchKeyFromBytes(name, buffer.points));
        if (FileNames::isAscii(name))
            return std::string_view(name.data(), size_t(name.size()));
        const std::u32string_view points = FileNames::decomposedFromBytes(name, buffer.points);
        if (std::all_of(points.begin(), points.end(), [](char32_t c) { return c < 0x80; })) {
            buffer.bytes.clear();
            for (const char32_t c : points)
                buffer.bytes.push_back(char(c));
            return buffer.bytes;
        }
        // Never the key of an ASCII name, which holds no zero byte.
        return asBytes(points);
    }
    static std::string_view asBytes(std::u32string_view points) {
        return std::string_view(reinterpret_cast<const char*>(points.data()),
                                points.size() * sizeof(char32_t));
    }

    bool fold_;
    Buffer first_;
    Buffer second_;
};

// Names by key: for each key the first two indexes of a name that has it, and whether it has
// none, one or more. Open addressing, a power of two in size, at most half full; 16 bytes a
// slot, so that a table of 100,000 names stays within a few megabytes.
class KeyTable {
public:
    struct Slot {
        std::uint64_t hash;
        std::uint32_t first;
        std::uint32_t second;

        // 0, 1, or 2 for two or more.
        int count() const { return hash == 0 ? 0 : second == NoIndex ? 1 : 2; }
    };

    explicit KeyTable(size_t names) {
        size_t capacity = 16;
        while (capacity < 2 * names)
            capacity *= 2;
        slots_.resize(capacity);
        std::fill(slots_.begin(), slots_.end(), Slot{0, NoIndex, NoIndex});
        mask_ = capacity - 1;
    }

    // The slot of the key of `name`, whose hash is `hash`; its count is 0 when no name added has
    // that key. `nameOf(index)` gives the name of an index added.
    template <typename NameOf>
    const Slot& find(std::uint64_t hash, QByteArrayView name, NameKeys& keys,
                     const NameOf& nameOf) const {
        for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.hash == 0)
                return slot;
            if (slot.hash == hash && keys.same(nameOf(slot.first), name))
                return slot;
        }
    }

    // The slot a lookup of `hash` reads first, where most lookups end at a table half full.
    const Slot& firstSlot(std::uint64_t hash) const { return slots_[hash & mask_]; }

    template <typename NameOf>
    void add(std::uint64_t hash, QByteArrayView name, std::uint32_t index, NameKeys& keys,
             const NameOf& nameOf) {
        // The slot found, which this table owns.
        Slot& slot = const_cast<Slot&>(find(hash, name, keys, nameOf));
        if (slot.hash == 0) {
            slot.hash = hash;
            slot.first = index;
        } else if (slot.second == NoIndex) {
            slot.second = index;
        }
    }

private:
    LargeArray<Slot> slots_;
    size_t mask_ = 0;
};

// Lookups of many names in a table larger than the processor's caches wait for memory at each
// step: the slot, then where the name that holds it begins, then that name's bytes. Ahead of the
// lookup of item i, this asks for the slot of item i + 16, the start of the name in the slot of
// item i + 8 (and `also(index)` for that name's index), and the bytes of the one of item i + 4,
// so that each has arrived when the lookup reads it. `hashOf(i)` is item i's hash, or 0 for an
// item that is not looked up.
template <typename HashOf, typename Also>
void fetchAhead(size_t i, size_t count, const KeyTable& table, const PackedNames& names,
                const HashOf& hashOf, const Also& also) {
    constexpr size_t SlotDistance = 16, StartDistance = 8, BytesDistance = 4;
    if (i + SlotDistance < count) {
        if (const std::uint64_t hash = hashOf(i + SlotDistance))
            __builtin_prefetch(&table.firstSlot(hash));
    }
    if (i + StartDistance < count) {
        const std::uint64_t hash = hashOf(i + StartDistance);
        const KeyTable::Slot& slot = table.firstSlot(hash);
        if (hash != 0 && slot.hash == hash) {
            names.prefetchStart(slot.first);
            also(slot.first);
        }
    }
    if (i + BytesDistance < count) {
        const std::uint64_t hash = hashOf(i + BytesDistance);
        const KeyTable::Slot& slot = table.firstSlot(hash);
        if (hash != 0 && slot.hash == hash)
            names.prefetchBytes(slot.first);
    }
}

// The entries of one reading by key.
class EntryTable {
public:
    explicit EntryTable(const FolderEntries& entries)
        : table(entries.names.size()) {
        NameKeys keys(entries.ignoresLetterCase);
        const auto entryName = [&](std::uint32_t e) { return entries.names.at(e); };
        for (size_t e = 0; e < entries.names.size(); ++e) {
            const QByteArrayView name = entries.names.at(e);
            table.add(keys.hash(name), name, std::uint32_t(e), keys, entryName);
        }
    }

    // Looked up with the names of the entries it was made from.
    KeyTable table;
};

} // namespace PlanKeys

namespace {

using PlanKeys::EntryTable;
using PlanKeys::KeyTable;
using PlanKeys::NameKeys;
using PlanKeys::NoIndex;

// No system takes a path of more bytes than this, so a longer new name can never be given.
constexpr qsizetype LongestPath = PATH_MAX;

// Lookups of names not listed, to learn how the folder compares names: a few are enough, and a
// folder whose first names all fail to answer tells nothing more from the next ones.
constexpr int LetterCaseProbes = 8;

// `name` with every ASCII letter in the other case; the same name when it has none.
QByteArray otherLetterCase(QByteArrayView name) {
    QByteArray out = name.toByteArray();
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
    return out;
}

bool listed(const PackedNames& names, QByteArrayView name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names.at(i) == name)
            return true;
    }
    return false;
}

// A temporary name for the first item of a cycle: visible, for the user to find should the
// batch be stopped halfway, it says that Tavelo made it, and begins with as much of the old name
// as fits.
QByteArray temporaryName(QByteArrayView from, unsigned number) {
    char tail[64];
    const int tailSize =
        std::snprintf(tail, sizeof tail, ".tavelo-%ld-cycle%u.tmp", long(::getpid()), number);
    qsizetype keep = from.size();
    if (keep + tailSize > NAME_MAX) {
        keep = NAME_MAX - tailSize;
        // Cut before a UTF-8 sequence rather than inside it.
        while (keep > 0 && (static_cast<unsigned char>(from[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return from.first(keep).toByteArray() + QByteArray(tail, tailSize);
}

// A thread, if one was started, joined however the function that started it ends.
struct Joined {
    std::optional<std::thread> thread;
    void join() {
        if (thread && thread->joinable())
            thread->join();
    }
    ~Joined() { join(); }
};

} // namespace

int FolderEntries::read(HeldFolder& folder) {
    ignoresLetterCase = false;
    if (const int error = folder.listInodes(names, inodes))
        return error;
    ignoresLetterCase = ignoresLetterCaseIn(folder, names);
    table = std::make_shared<const EntryTable>(*this);
    return 0;
}

bool ignoresLetterCaseIn(HeldFolder& folder, const PackedNames& names) {
    int probes = 0;
    for (size_t i = 0; i < names.size() && probes < LetterCaseProbes; ++i) {
        const QByteArrayView name = names.at(i);
        const QByteArray other = otherLetterCase(name);
        if (other == name || listed(names, other))
            continue;
        ++probes;
        FileIdentity identity;
        const int error = folder.identify(other, identity);
        if (error == 0)
            return true;
        // Any other answer (the entry has just gone, access is refused) tells nothing.
        if (error == ENOENT)
            return false;
    }
    return false;
}

QByteArray allowedNewName(const QString& name, const QString& newName) {
    if (!FileNames::isPlainName(newName) || FileNames::gainsControlCharacter(name, newName))
        return {};
    QByteArray bytes = FileNames::toBytes(newName);
    if (bytes.size() > LongestPath)
        bytes.clear();
    return bytes;
}

bool allowedNewNameBytes(QByteArrayView name, std::string_view newName) {
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (!FileNames::isPlainName(QByteArrayView(newName)) || qsizetype(newName.size()) > LongestPath)
        return false;
    // A control character the name did not hold, as FileNames::gainsControlCharacter() tells for
    // texts.
    if (std::none_of(newName.begin(), newName.end(), isControl))
        return true;
    int balance[0x80] = {};
    for (const char c : newName)
        if (isControl(c))
            ++balance[size_t(c)];
    for (const char c : name)
        if (isControl(c))
            --balance[size_t(c)];
    return std::none_of(std::begin(balance), std::end(balance), [](int b) { return b > 0; });
}

// Every call inlined: built with other files as one unit, the compiler otherwise keeps the
// lookups and the fetches ahead as calls, which doubled the plan's time at 100,000 names.
[[gnu::flatten]] void RenamePlan::make(PackedNames names, PackedNames newNames,
                                       const FolderEntries& entries) {
    names_ = std::move(names);
    newNames_ = std::move(newNames);
    const size_t count = names_.size();
    const size_t entryCount = entries.names.size();
    state_.resize(count);
    blocked_.clear();
    inTheWay_.clear();
    steps_.clear();
    temporaries_.clear();
    renamedCount_ = 0;

    NameKeys keys(entries.ignoresLetterCase);
    const auto entryName = [&](std::uint32_t e) { return entries.names.at(e); };
    const auto newNameOf = [&](std::uint32_t i) { return newNames_.at(i); };

    // Made with the reading, on the thread that read, while this one formed the new names.
    const std::shared_ptr<const EntryTable> entryTable =
        entries.table ? entries.table : std::make_shared<const EntryTable>(entries);
    const KeyTable& held = entryTable->table;

    // For each item: the entry it is (when one entry has its name), the hash of its new name, the
    // item that must free the new name first, and for an item that cannot get it, why and what
    // is in the way (an entry, or an item).
    LargeArray<std::uint32_t> entryOf;
    LargeArray<std::uint64_t> newHash;
    LargeArray<std::uint32_t> after;
    LargeArray<Why> why;
    LargeArray<std::uint32_t> inTheWay;
    LargeArray<bool> inTheWayIsItem;
    inodes_.resize(count);
    std::fill(inodes_.begin(), inodes_.end(), std::uint64_t(0));
    for (LargeArray<std::uint32_t>* array : {&entryOf, &after, &inTheWay}) {
        array->resize(count);
        std::fill(array->begin(), array->end(), NoIndex);
    }
    newHash.resize(count);
    why.resize(count);
    inTheWayIsItem.resize(count);
    std::fill(inTheWayIsItem.begin(), inTheWayIsItem.end(), false);
    // The item each entry is, for the entries of items renamed away.
    LargeArray<std::uint32_t> itemOf;
    itemOf.resize(entryCount);
    std::fill(itemOf.begin(), itemOf.end(), NoIndex);

    const auto stick = [&](size_t i, Why reason, std::uint32_t other, bool otherIsItem) {
        state_[i] = Stuck;
        why[i] = reason;
        inTheWay[i] = other;
        inTheWayIsItem[i] = otherIsItem;
    };

    // Every name hashed first, in the batch's order, so that the lookups that follow can fetch
    // ahead (fetchAhead()); 0 for an item that is not looked up.
    LargeArray<std::uint64_t> ownHash;
    ownHash.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const QByteArrayView name = names_.at(i);
        const QByteArrayView newName = newNames_.at(i);
        const bool lookedUp = newName != name && !newName.isEmpty();
        ownHash[i] = lookedUp ? keys.hash(name) : 0;
        newHash[i] = lookedUp ? keys.hash(newName) : 0;
    }
    const auto ownHashOf = [&](size_t i) { return ownHash[i]; };
    const auto newHashOf = [&](size_t i) { return state_[i] == Moving ? newHash[i] : 0; };
    const auto itemOfAhead = [&](std::uint32_t e) {
        __builtin_prefetch(&itemOf[e], 1);
        if (e < entries.inodes.size())
            __builtin_prefetch(&entries.inodes[e]);
    };
    const auto nothingElse = [](std::uint32_t) {};

    size_t moving = 0;
    for (size_t i = 0; i < count; ++i) {
        fetchAhead(i, count, held, entries.names, ownHashOf, itemOfAhead);
        const QByteArrayView name = names_.at(i);
        const QByteArrayView newName = newNames_.at(i);
        if (newName == name) {
            state_[i] = Unchanged;
            continue;
        }
        if (newName.isEmpty()) {
            stick(i, Why::NameNotAllowed, NoIndex, false);
            continue;
        }
        const KeyTable::Slot& own = held.find(ownHash[i], name, keys, entryName);
        if (own.count() == 0) {
            stick(i, Why::ItemGone, NoIndex, false);
            continue;
        }
        state_[i] = Moving;
        ++moving;
        // Two entries of one key are names the folder tells apart where this plan does not: a
        // name of that key is never taken, so neither needs to be known as an item.
        if (own.count() == 1) {
            entryOf[i] = own.first;
            itemOf[own.first] = std::uint32_t(i);
            if (own.first < entries.inodes.size())
                inodes_[i] = entries.inodes[own.first];
        }
    }

    KeyTable taken(moving);
    for (size_t i = 0; i < count; ++i) {
        fetchAhead(i, count, taken, newNames_, newHashOf, nothingElse);
        if (state_[i] == Moving)
            taken.add(newHash[i], newNames_.at(i), std::uint32_t(i), keys, newNameOf);
    }

    for (size_t i = 0; i < count; ++i) {
        fetchAhead(i, count, taken, newNames_, newHashOf, nothingElse);
        fetchAhead(i, count, held, entries.names, newHashOf, itemOfAhead);
        if (state_[i] != Moving)
            continue;
        const QByteArrayView newName = newNames_.at(i);
        const KeyTable::Slot& sharing = taken.find(newHash[i], newName, keys, newNameOf);
        if (sharing.count() > 1) {
            stick(i, Why::NameShared, sharing.first == i ? sharing.second : sharing.first, true);
            continue;
        }
        const KeyTable::Slot& holder = held.find(newHash[i], newName, keys, entryName);
        if (holder.count() == 0)
            continue;
        // Its own name in other letters, on a volume that takes both for one.
        if (holder.count() == 1 && holder.first == entryOf[i])
            continue;
        const std::uint32_t other = holder.count() == 1 ? itemOf[holder.first] : NoIndex;
        if (other != NoIndex) {
            after[i] = other;
            continue;
        }
        // Of two entries of one key, the one that is not the item itself.
        const std::uint32_t entry =
            holder.count() > 1 && holder.first == entryOf[i] ? holder.second : holder.first;
        stick(i, Why::NameTaken, entry, false);
    }

    // An item that cannot get its new name keeps its old one, which the item that was to take it
    // then cannot get either, and so on back along the chain.
    LargeArray<std::uint32_t> before;
    before.resize(count);
    std::fill(before.begin(), before.end(), NoIndex);
    for (size_t i = 0; i < count; ++i) {
        if (state_[i] == Moving && after[i] != NoIndex)
            before[after[i]] = std::uint32_t(i);
    }
    for (size_t i = 0; i < count; ++i) {
        if (state_[i] != Stuck)
            continue;
        for (std::uint32_t stays = std::uint32_t(i), next = before[i];
             next != NoIndex && state_[next] == Moving; stays = next, next = before[next])
            stick(next, Why::NameTaken, stays, true);
    }

    // The order: each item in the batch's order, but after the chain of items that free its new
    // name, last of the chain first.
    enum : std::uint8_t { Waiting, OnPath, Done };
    LargeArray<std::uint8_t> mark;
    mark.resize(count);
    std::fill(mark.begin(), mark.end(), Waiting);
    LargeArray<std::uint32_t> path;
    unsigned temporaryNumber = 0;
    const auto addStep = [&](std::uint32_t item) {
        steps_.push_back({item, NoIndex, false});
        ++renamedCount_;
    };
    for (size_t i = 0; i < count; ++i) {
        if (state_[i] != Moving || mark[i] != Waiting)
            continue;
        path.clear();
        size_t cycleStart = NoIndex;
        for (std::uint32_t at = std::uint32_t(i);;) {
            mark[at] = OnPath;
            path.push_back(at);
            const std::uint32_t next = after[at];
            if (next == NoIndex || mark[next] == Done)
                break;
            if (mark[next] == OnPath) {
                cycleStart = size_t(std::find(path.begin(), path.end(), next) - path.begin());
                break;
            }
            at = next;
        }
        size_t chainEnd = path.size();
        if (cycleStart != NoIndex) {
            // The cycle's first item makes room through a name no entry and no new name has.
            const std::uint32_t first = path[cycleStart];
            QByteArray temporary;
            do {
                temporary = temporaryName(names_.at(first), ++temporaryNumber);
            } while (held.find(keys.hash(temporary), temporary, keys, entryName).count() != 0 ||
                     taken.find(keys.hash(temporary), temporary, keys, newNameOf).count() != 0);
            const auto number = std::uint32_t(temporaries_.size());
            temporaries_.append(viewOf(temporary));
            steps_.push_back({first, number, true});
            for (size_t p = path.size() - 1; p > cycleStart; --p)
                addStep(path[p]);
            steps_.push_back({first, number, false});
            ++renamedCount_;
            chainEnd = cycleStart;
        }
        for (size_t p = chainEnd; p > 0; --p)
            addStep(path[p - 1]);
        for (const std::uint32_t at : path)
            mark[at] = Done;
    }

    // Steps that free no name another step takes can go in any order: a large batch goes in
    // the folder's own order (its reading's), which walks the folder's index once instead of
    // jumping about it, the list's order costing about a tenth more at 100,000 files on ext4.
    // A smaller batch keeps the list's order, which tells at a glance which files a batch that
    // stopped has renamed, the rows above the one it stopped at, and gains nothing there.
    const bool independent =
        steps_.size() >= FolderOrderFrom &&
        std::all_of(steps_.begin(), steps_.end(), [&](const PlannedStep& s) {
            return s.temporary == NoIndex && after[s.item] == NoIndex && entryOf[s.item] != NoIndex;
        });
    if (independent) {
        LargeArray<std::uint32_t> itemAt;
        itemAt.resize(entryCount);
        std::fill(itemAt.begin(), itemAt.end(), NoIndex);
        for (const PlannedStep& s : steps_)
            itemAt[entryOf[s.item]] = s.item;
        // Two items of one entry (one name listed twice) keep the list's order.
        if (size_t(std::count_if(itemAt.begin(), itemAt.end(), [](std::uint32_t item) {
                return item != NoIndex;
            })) == steps_.size()) {
            size_t next = 0;
            for (const std::uint32_t item : itemAt)
                if (item != NoIndex)
                    steps_[next++] = {item, NoIndex, false};
        }
    }

    for (size_t i = 0; i < count; ++i) {
        if (state_[i] != Stuck)
            continue;
        blocked_.push_back({std::uint32_t(i), why[i]});
        QByteArrayView other;
        if (inTheWay[i] != NoIndex)
            other = inTheWayIsItem[i] ? names_.at(inTheWay[i]) : entries.names.at(inTheWay[i]);
        inTheWay_.append(viewOf(other));
    }
}

std::uint64_t RenamePlan::inodeOf(size_t item) const {
    return item < inodes_.size() ? inodes_[item] : 0;
}

RenamePlan::Blocked RenamePlan::blocked(size_t index) const {
    const BlockedItem& b = blocked_[index];
    return {b.item, b.why, inTheWay_.at(index)};
}

RenamePlan::Step RenamePlan::step(size_t index) const {
    const PlannedStep& s = steps_[index];
    if (s.temporary == NoIndex)
        return {names_.at(s.item), newNames_.at(s.item), s.item, false, false};
    const QByteArrayView temporary = temporaries_.at(s.temporary);
    if (s.toTemporary)
        return {names_.at(s.item), temporary, s.item, true, false};
    return {temporary, newNames_.at(s.item), s.item, false, true};
}

int planRenames(const BatchItems& items, const std::function<QString(const QString& item)>& rule,
                HeldFolder& folder, FolderEntries& entries, RenamePlan& plan,
                const std::function<bool(QByteArrayView item, std::string& out)>& ruleOnBytes) {
    // The folder is read on a thread of its own while this one forms the new names: the two
    // take about as long, and neither needs the other until the plan is made.
    int readError = 0;
    const auto read = [&] {
        try {
            readError = entries.read(folder);
        } catch (const std::bad_alloc&) {
            readError = ENOMEM;
        }
    };
    Joined reading;
    try {
        reading.thread.emplace(read);
    } catch (const std::system_error&) {
        read();
    }
    PackedNames names;
    PackedNames newNames;
    // The new names worked out in bytes share one buffer: nothing is allocated per item.
    std::string onBytes;
    for (qsizetype index = 0; index < items.count; ++index) {
        const QByteArrayView item = items.nameAt(index);
        names.append(viewOf(item));
        if (ruleOnBytes && ruleOnBytes(item, onBytes)) {
            newNames.append(allowedNewNameBytes(item, onBytes) ? std::string_view(onBytes)
                                                               : std::string_view());
            continue;
        }
        const QString name = FileNames::fromBytes(item);
        const QByteArray newName = allowedNewName(name, rule(name));
        newNames.append(viewOf(newName));
    }
    reading.join();
    if (readError != 0)
        return readError;
    plan.make(std::move(names), std::move(newNames), entries);
    return 0;
}
