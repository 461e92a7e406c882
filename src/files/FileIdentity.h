#pragma once

#include <QByteArray>
#include <cstdint>

// What tells a file of a folder from another file later found under the same name, as far as
// its volume tells it: the inode number, and the size and modification time (nanoseconds since
// the epoch) for the volumes whose inode numbers do not hold (see volumeKeepsInodes()).
struct FileIdentity {
    std::uint64_t inode = 0;
    // -1: not known.
    std::int64_t size = -1;
    std::int64_t modified = 0;
};

// Where a folder is, and what tells it from another folder later found at its path: its
// device and inode number, and on a FUSE volume, which may number its inodes anew for each
// lookup (fusefat does), the device and the path.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t fuse = 0;
    QByteArray path;
};

// The folder open as `fd` as the system sees it now; 0 or an errno.
int folderIdOf(int fd, FolderId& id);

// Whether `now`, a folder as the system sees it now, is the folder `id` tells.
bool isSameFolder(const FolderId& now, const FolderId& id);
// Whether the folder open as `fd` is the one `id` tells.
bool isSameFolder(int fd, const FolderId& id);
