#pragma once

#include <QByteArray>
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

// Where one trashed file went, and what tells it from another file trashed later under the
// same entry name (after the Trash was emptied): enough to bring back that file and no other,
// and small enough for an undo record of 100,000 files (32 bytes each).
struct TrashedItem {
    // The file's inode number, and what tells that number given to another file since: its size
    // (-1: not known, no file matches) and its birth time, or where the volume keeps none its
    // change time as it entered the Trash (nanoseconds since the epoch); both are set by the
    // system alone. Where the volume does not keep inode numbers (volumeKeepsInodes()), the
    // size and the modification time.
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t time = 0;
    // The trash folder holding it, numbered by the Trash that moved it there; VolumeTrash for
    // an item moved there by an earlier run: the trash of the volume it is restored to.
    std::uint32_t trash = 0;
    // Which entry of that trash: 1 for the file's own name, n > 1 for the name + "." + n.
    std::uint32_t copy = 0;

    static constexpr std::uint32_t VolumeTrash = 0xffffffffu;
};

// The desktop's Trash. Names are bare names of the folder open as `dirFd` (not empty, not "."
// or "..", without '/' or NUL; any other name fails with EINVAL). Every call returns 0 or an
// errno value; a file that cannot go to the Trash stays where it is, it is never deleted.
class Trash {
public:
    virtual ~Trash() = default;

    // Moves the entry `name` (a file or a link, never a folder: EISDIR) of the folder open as
    // `dirFd`, whose absolute path is `folderPath`, into the Trash of its volume, and tells in
    // `out` where it went.
    virtual int moveToTrash(int dirFd, const QByteArray& folderPath, const QByteArray& name,
                            TrashedItem& out) = 0;

    // Moves the file that moveToTrash() put in `item` back to `name` in the folder open as
    // `dirFd` and removes its trash record. Never replaces a file: EEXIST when `name` is taken,
    // ENOENT when the trashed file is gone from the Trash (or is another file by now).
    virtual int restore(const TrashedItem& item, int dirFd, const QByteArray& name) = 0;

    // Finds the file that moveToTrash() put in the Trash from `name` of the folder open as
    // `dirFd`, whose path was then `folderPath`, at `since` (nanoseconds since the epoch) or
    // later, when where it went was never recorded (the program was killed right after the
    // move): by the trash record that says where it came from, and where the volume keeps
    // inode numbers by `inode` too (0: not known). 0 with `out` filled when exactly one entry
    // fits; ENOENT when none does, or more than one. Such a record whose file is not in the
    // Trash (the kill came between writing the record and moving the file) is removed, and so
    // is one cut short or left empty by a kill while it was written.
    virtual int find(int dirFd, const QByteArray& folderPath, const QByteArray& name,
                     std::int64_t since, std::uint64_t inode, TrashedItem& out) = 0;
};

// The Trash of the freedesktop.org Trash standard: the home trash for files on the volume
// that holds it; on other volumes `$topdir/.Trash/$uid` when the volume has a proper shared
// `.Trash` folder, else `$topdir/.Trash-$uid`. The trash folders found stay open, one per
// volume, for the life of this object, so that a batch walks no path per file and restore()
// works as long as the object lives. Not thread-safe.
class FreedesktopTrash : public Trash {
public:
    // `homeTrash` is the absolute path of the home trash (see homeTrashPath()); `uid` names the
    // volume trashes and must own them.
    FreedesktopTrash(QByteArray homeTrash, uid_t uid);
    ~FreedesktopTrash() override;
    FreedesktopTrash(const FreedesktopTrash&) = delete;
    FreedesktopTrash& operator=(const FreedesktopTrash&) = delete;

    int moveToTrash(int dirFd, const QByteArray& folderPath, const QByteArray& name,
                    TrashedItem& out) override;
    int restore(const TrashedItem& item, int dirFd, const QByteArray& name) override;
    int find(int dirFd, const QByteArray& folderPath, const QByteArray& name, std::int64_t since,
             std::uint64_t inode, TrashedItem& out) override;

    // The home trash of this user: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when
    // XDG_DATA_HOME is unset or not absolute.
    static QByteArray homeTrashPath();

    // The name that the file trashed from `name` has in the trash's files/ folder (its record
    // in info/ is this name + ".trashinfo"). Names too long for the record are shortened.
    static QByteArray entryName(const QByteArray& name, std::uint32_t copy);

private:
    struct TrashFolder {
        // What tells a file in it from another given the same inode number since: its birth
        // time where the volume keeps one, else its change time as it entered the Trash; where
        // the volume does not keep inode numbers (volumeKeepsInodes()), its size and
        // modification time alone.
        enum Told { ByBirth, ByChange, BySizeAndModification };

        dev_t device;
        int filesFd;
        int infoFd;
        Told told;
    };

    int trashFor(int dirFd, dev_t device, std::uint32_t& index);
    int openHomeTrash(TrashFolder& folder);
    int openVolumeTrash(int dirFd, dev_t device, TrashFolder& folder);
    int openVolumeTrashAt(int topFd, TrashFolder& folder);
    void formatRecord(const QByteArray& folderPath, const QByteArray& name);
    static TrashFolder::Told toldBy(int filesFd);
    // What tells the file just moved to `entry` of `trash` from another one (TrashedItem);
    // `before` is the file as it was found before the move.
    static void recordIdentity(const TrashFolder& trash, const char* entry,
                               const struct statx& before, TrashedItem& out);
    // Whether `now`, found at an entry of `trash`, is the file of `item`.
    static bool sameFile(const TrashFolder& trash, const TrashedItem& item,
                         const struct statx& now);
    std::uint32_t nextCopy(std::uint32_t tried);

    QByteArray homeTrash_;
    uid_t uid_;
    bool homeDeviceKnown_ = false;
    dev_t homeDevice_ = 0;
    std::vector<TrashFolder> folders_;
    std::uint32_t lastFolder_ = 0;

    // The .trashinfo being written, reused from file to file; it begins with the record's head
    // for `recordFolder_` (recordHead_ bytes), so a batch encodes its folder's path once.
    std::string record_;
    QByteArray recordFolder_;
    size_t recordHead_ = 0;
    time_t dateSecond_ = -1;
    char date_[32] = {};
    std::uint64_t random_;
};
