#pragma once

#include "files/FileIdentity.h"
#include "names/PackedNames.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

class Trash;
struct TrashedItem;

// Makes every missing folder of the absolute `path`, the last one included, with mode 0700 as
// for the user's own data. 0, or the errno of the first folder that could not be made (a folder
// already there is no failure): the cause to tell when the caller's own open then finds none.
int makeUserFolders(const QByteArray& path);

// The absolute path of the folder open as `fd`, where it is now, as the system sees it; empty
// when the system cannot tell (no /proc, or a folder outside this process's root).
QByteArray pathOfOpenFolder(int fd);

// Whether the volume of the open descriptor `fd` gives a file the same inode number from one
// lookup to the next, for as long as the file lives.
bool volumeKeepsInodes(int fd);

// How far apart two modification times (nanoseconds) of one file may be on a volume that does
// not keep inode numbers: FAT keeps them to two seconds, and until it looks again the kernel may
// show the precise time of the last write made through it.
inline constexpr std::int64_t ModificationTimeGrain = 2'000'000'000;
// Whether two such times are one.
inline bool sameModificationTime(std::int64_t a, std::int64_t b) {
    return a - b < ModificationTimeGrain && b - a < ModificationTimeGrain;
}

// A folder held open by the descriptor taken when it was first read. Every operation works
// relative to that descriptor, so that what a list shows is what is acted on, whatever another
// program does to the folder's path meanwhile. Names are bare names of the folder (not empty,
// not "." or "..", without '/' or NUL; any other name fails with EINVAL). Every call reports
// failure as an errno value (0 for success).
class HeldFolder {
public:
    virtual ~HeldFolder() = default;

    // Names of the entries that are files (regular files and links to them), not folders, and
    // not hidden (not beginning with '.'), packed into `names` (replacing what it held). Order
    // is unspecified. `lookedBeyond` tells whether some entry's kind had to be looked up (a
    // link, or a volume that does not tell kinds in its listing): such a listing can change
    // with no change to this folder, when a link's target does.
    virtual int listFiles(PackedNames& names, bool& lookedBeyond) = 0;
    int listFiles(PackedNames& names) {
        bool lookedBeyond = false;
        return listFiles(names, lookedBeyond);
    }

    // Gives the file `from` the name `to`; never replaces an existing entry. An entry that is
    // a folder (or a link to one) is not renamed: EISDIR.
    int rename(const QByteArray& from, const QByteArray& to) {
        if (const int error = checkName(from))
            return error;
        return renameFile(from, to);
    }

    // The two halves of rename(): the check of the name, then the rename itself.
    // checkName(): EINVAL for a name that is not a bare name.
    virtual int checkName(const QByteArray& name) = 0;
    // rename() of a name that checkName() has let through. On a thread restricted to regular
    // files (RegularFilesOnly) the kernel itself refuses a folder, and a link too, with EACCES:
    // the caller tries such an entry again on an ordinary thread, where a link to a file is
    // renamed and a folder or a link to one is refused with EISDIR after a look.
    virtual int renameFile(const QByteArray& from, const QByteArray& to) = 0;

    // The folder's absolute path where it is now, as the system sees it through the held
    // descriptor: a folder moved since is found at its new place. The path it was held by when
    // the system cannot tell.
    virtual QByteArray currentPath() = 0;

    // Moves the entry `name` (a file or a link, never a folder) into `trash`, whose record says
    // it came from `folderPath` (this folder's currentPath(), taken once per batch); `out` tells
    // where it went. An entry that cannot go to the Trash stays where it is: nothing is ever
    // deleted for good.
    virtual int moveToTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                            TrashedItem& out) = 0;

    // Brings the file that moveToTrash() put in `item` back to `name` in this folder and
    // removes its trash record; never replaces an existing entry.
    virtual int restoreFromTrash(Trash& trash, const TrashedItem& item, const QByteArray& name) = 0;

    // Finds in `trash` the file moved there from `name` of this folder, then at `folderPath`,
    // since `since` (nanoseconds since the epoch), whose place was never recorded
    // (Trash::find()).
    virtual int findInTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                            std::int64_t since, std::uint64_t inode, TrashedItem& out) = 0;

    // Where the folder is, and what tells it from another one later at its path (folderIdOf()).
    virtual int folderId(FolderId& out) = 0;
    // Whether the folder has been removed: the descriptor is all that is left of it, and
    // nothing can be done in it any more.
    virtual bool removed() = 0;

    // Whether this folder's volume keeps inode numbers (volumeKeepsInodes()).
    virtual bool inodesHold() = 0;
    // Every entry of the folder but "." and "..", with the inode number that one reading of the
    // folder gives it, packed into `names` and `inodes` item for item (replacing what they
    // held). A folder of 100,000 files is read with a few hundred system calls, not 100,000.
    virtual int listInodes(PackedNames& names, LargeArray<std::uint64_t>& inodes) = 0;
    // The identity of the entry `name` as it is now (a link itself, not what it leads to).
    virtual int identify(const QByteArray& name, FileIdentity& out) = 0;

    // Whether lookups of names in this folder run side by side, so that looking the names of
    // a run of renames up ahead on other threads (LookupsAhead) shortens the renames, which
    // the folder's lock takes one at a time. Measured on ext4; elsewhere a lookup may be a
    // round trip to a server or a FUSE daemon that the renames would wait behind.
    virtual bool lookupsRunTogether() { return false; }
    // Looks the entry `name` up and nothing more, so that the kernel keeps what it found (or
    // that nothing is there) for the next call on it. `name` is followed by a NUL byte; one
    // that is not a bare name is not looked up.
    virtual void lookUp(QByteArrayView /*name*/) {}
};

// The file system as Tavelo uses it. Paths are raw bytes; a path holding a NUL byte names no
// folder (EINVAL). Every call reports failure as an errno value (0 for success), so that
// callers can show their fixed texts and tests can see the cause.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens the folder at `path` and holds it; nullptr and the errno in `error` when it cannot
    // be opened for listing.
    virtual std::shared_ptr<HeldFolder> holdFolder(const QByteArray& path, int& error) = 0;

    // Names of the visible subfolders of `folder` (links to folders included).
    virtual int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) = 0;

    // 0 when `path` is a folder that can be opened for listing.
    virtual int openFolder(const QByteArray& path) = 0;
};

// The real file system through POSIX calls. Opening a folder lists its subfolders, then its
// files: one reading serves both. listFolders() keeps the files it met, under a kernel watch of
// the folder put in place before it read; the next listFiles() of the same folder takes them if
// the watch has seen no entry made, removed or renamed since, and reads the folder otherwise.
class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem();
    ~PosixFileSystem() override;
    std::shared_ptr<HeldFolder> holdFolder(const QByteArray& path, int& error) override;
    int listFolders(const QByteArray& folder, std::vector<QByteArray>& names) override;
    int openFolder(const QByteArray& path) override;

    struct KeptFiles;

private:
    std::shared_ptr<KeptFiles> kept_;
};
