#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

enum class EntryKind { File, Folder, Other };

EntryKind kindOf(int dirFd, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st;
        // Follow links: a link counts as what it points to; a dangling link is neither.
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0)
            return EntryKind::Other;
        if (S_ISREG(st.st_mode))
            return EntryKind::File;
        if (S_ISDIR(st.st_mode))
            return EntryKind::Folder;
        return EntryKind::Other;
    }
    default:
        return EntryKind::Other;
    }
}

int listEntries(const QByteArray& folder, EntryKind wanted, std::vector<QByteArray>& names) {
    names.clear();
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return errno ? errno : EIO;
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (kindOf(fd, entry) == wanted)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    return readError;
}

int renameNoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1 /* RENAME_NOREPLACE */) == 0)
        return 0;
    return errno;
#else
    (void)from;
    (void)to;
    return ENOSYS;
#endif
}

bool sameEntry(const char* a, const char* b) {
    struct stat sa, sb;
    return lstat(a, &sa) == 0 && lstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace

int PosixFileSystem::listFiles(const QByteArray& folder, std::vector<QByteArray>& names) {
    return listEntries(folder, EntryKind::File, names);
}

int PosixFileSystem::listFolders(const QByteArray& folder, std::vector<QByteArray>& names) {
    return listEntries(folder, EntryKind::Folder, names);
}

int PosixFileSystem::openFolder(const QByteArray& path) {
    DIR* dir = opendir(path.constData());
    if (!dir)
        return errno ? errno : EIO;
    closedir(dir);
    return 0;
}

int PosixFileSystem::rename(const QByteArray& from, const QByteArray& to) {
    int error = renameNoReplace(from.constData(), to.constData());
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // No RENAME_NOREPLACE here: link() refuses an existing target just as well.
        if (::link(from.constData(), to.constData()) != 0)
            return errno;
        if (::unlink(from.constData()) != 0) {
            error = errno;
            ::unlink(to.constData());
            return error;
        }
        return 0;
    }
    if (error == EEXIST && from != to && sameEntry(from.constData(), to.constData())) {
        // A case-only rename on a volume that ignores case: the "existing" target is the
        // file itself, so nothing can be replaced.
        return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    return error;
}

int PosixFileSystem::remove(const QByteArray& path) {
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}
