#include "files/FileSystem.h"

#include "files/NoReplaceMove.h"
#include "files/RegularFilesOnly.h"
#include "files/Trash.h"
#include "logging/Logging.h"
#include "names/FileName.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

enum class EntryKind { File, Folder, Other };

// `lookedBeyond` is set when the kind had to be looked up.
EntryKind kindOf(int dirFd, const dirent* entry, bool& lookedBeyond) {
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
        lookedBeyond = true;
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

// Calls `keep(name)` for every visible entry of the open `dir` of the wanted kind, then closes
// it.
template <typename Keep>
int listEntries(DIR* dir, EntryKind wanted, Keep keep, bool& lookedBeyond) {
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.' && kindOf(fd, entry, lookedBeyond) == wanted)
            keep(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    return readError;
}

// A path the system can be given: one holding a NUL byte would name another folder, the one
// its bytes before the NUL name.
bool isWholePath(const QByteArray& path) {
    return !path.isEmpty() && !std::memchr(path.constData(), '\0', size_t(path.size()));
}

DIR* openDir(const QByteArray& path, int& error) {
    if (!isWholePath(path)) {
        error = path.isEmpty() ? ENOENT : EINVAL;
        return nullptr;
    }
    DIR* dir = opendir(path.constData());
    error = dir ? 0 : (errno ? errno : EIO);
    return dir;
}

// Whether two names differ only in letter case, folded the way the file lists fold it.
bool differOnlyInLetterCase(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0)
        return false;
    std::u32string bufferA, bufferB;
    return FileNames::foldedFromBytes(QByteArrayView(a), bufferA) ==
           FileNames::foldedFromBytes(QByteArrayView(b), bufferB);
}

// Whether the folder lists an entry of exactly the name `name`: a volume where letter case
// counts lists both of two names that differ in it, one that ignores it lists only the one it
// keeps. Asked only when a rename has met a name that differs only in letter case.
bool listsExactly(int dir, const char* name) {
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        // Cannot tell: taken for another file, which leaves both where they are.
        return true;
    }
    bool found = false;
    while (const dirent* entry = readdir(d)) {
        if (std::strcmp(entry->d_name, name) == 0) {
            found = true;
            break;
        }
    }
    closedir(d);
    return found;
}

bool onFuseVolume(int dir) {
    struct statfs fs;
    return ::fstatfs(dir, &fs) == 0 && fs.f_type == FUSE_SUPER_MAGIC;
}

// Whether `from` and `to` are one entry that the volume finds under either name (it ignores
// letter case), rather than two files. Two names of a hard-linked file are two entries:
// rename() would leave both in place and still report success.
bool oneEntryUnderBothNames(int dir, const char* from, const char* to) {
    struct stat a, b;
    if (fstatat(dir, from, &a, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstatat(dir, to, &b, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return a.st_nlink == 1;
    // Two inode numbers tell two files apart, except on a FUSE volume that numbers each name
    // it is asked for anew (fusefat does): there the listing tells.
    return differOnlyInLetterCase(from, to) && onFuseVolume(dir) && !listsExactly(dir, to);
}

// Gives `from` the name `to`; never replaces another file, on any volume. A volume that
// ignores letter case answers EEXIST to a rename that only changes letter case, because the
// "existing" name is the file itself; that rename goes through a temporary name. Where the
// other name is another file, the file is not moved aside at all.
int renameAt(int dir, const char* from, const char* to) {
    const int error = NoReplaceMove::move(dir, from, dir, to);
    if (error == EEXIST && std::strcmp(from, to) != 0 && oneEntryUnderBothNames(dir, from, to))
        return NoReplaceMove::moveThroughTemporaryName(dir, from, to);
    return error;
}

// Whether `name` is a folder, or a link to one: the file lists show neither, so a batch that
// meets one found something another program put there after the list was read.
bool isFolderOrLinkToFolder(int dir, const char* name) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(st.st_mode) && fstatat(dir, name, &st, 0) != 0)
        return false;
    return S_ISDIR(st.st_mode);
}

} // namespace

// The files the last listFolders() met, and the watch that vouches for them.
struct PosixFileSystem::KeptFiles {
    std::mutex mutex;
    // The folder read: its volume and inode.
    dev_t device = 0;
    ino_t inode = 0;
    // An inotify descriptor watching the folder's entries since before the reading; -1: none.
    int watch = -1;
    PackedNames files;

    void drop() {
        if (watch >= 0)
            ::close(watch);
        watch = -1;
        files.clear();
    }
    // Takes the files when `fd` is the folder they were read from and nothing has changed in
    // it since.
    bool take(int fd, PackedNames& names) {
        const std::lock_guard lock(mutex);
        if (watch < 0)
            return false;
        struct stat st;
        pollfd changes{watch, POLLIN, 0};
        const bool current = ::fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode &&
                             ::poll(&changes, 1, 0) == 0;
        if (current)
            std::swap(names, files);
        drop();
        return current;
    }
};

namespace {

class PosixHeldFolder : public HeldFolder {
public:
    PosixHeldFolder(int fd, QByteArray path, std::shared_ptr<PosixFileSystem::KeptFiles> kept)
        : fd_(fd)
        , path_(std::move(path))
        , kept_(std::move(kept)) {}
    ~PosixHeldFolder() override { ::close(fd_); }

    using HeldFolder::listFiles;
    int listFiles(PackedNames& names, bool& lookedBeyond) override {
        names.clear();
        lookedBeyond = false;
        if (kept_ && kept_->take(fd_, names))
            return 0;
        int error = 0;
        DIR* dir = openReading(error);
        if (!dir)
            return error;
        bool full = false;
        error = listEntries(
            dir, EntryKind::File, [&](const char* name) { full = !names.append(name) || full; },
            lookedBeyond);
        if (error == 0 && full)
            error = EOVERFLOW;
        if (error != 0)
            names.clear();
        return error;
    }
    int checkName(const QByteArray& name) override {
        return FileNames::isPlainName(name) ? 0 : EINVAL;
    }
    int renameFile(const QByteArray& from, const QByteArray& to) override {
        // `from` has passed checkName().
        if (!FileNames::isPlainName(to))
            return EINVAL;
        // A restricted thread needs no look: the kernel refuses it anything but a regular file.
        if (!RegularFilesOnly::thisThreadIsRestricted() &&
            isFolderOrLinkToFolder(fd_, from.constData()))
            return EISDIR;
        return renameAt(fd_, from.constData(), to.constData());
    }
    bool lookupsRunTogether() override {
        // ext2, ext3 and ext4 share their magic number.
        constexpr std::uint32_t Ext4 = 0xEF53;
        struct statfs volume;
        return ::fstatfs(fd_, &volume) == 0 && std::uint32_t(volume.f_type) == Ext4;
    }
    void lookUp(QByteArrayView name) override {
        if (!FileNames::isPlainName(name))
            return;
        struct stat st;
        ::fstatat(fd_, name.data(), &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT);
    }
    QByteArray currentPath() override {
        QByteArray path = pathOfOpenFolder(fd_);
        return path.isEmpty() ? path_ : path;
    }
    int moveToTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                    TrashedItem& out) override {
        return trash.moveToTrash(fd_, folderPath, name, out);
    }
    int restoreFromTrash(Trash& trash, const TrashedItem& item, const QByteArray& name) override {
        return trash.restore(item, fd_, name);
    }
    int findInTrash(Trash& trash, const QByteArray& folderPath, const QByteArray& name,
                    std::int64_t since, std::uint64_t inode, TrashedItem& out) override {
        return trash.find(fd_, folderPath, name, since, inode, out);
    }
    int folderId(FolderId& out) override { return folderIdOf(fd_, out); }
    bool removed() override {
        // A removed folder keeps its inode while it is held, with no link left to it.
        struct stat st;
        return ::fstat(fd_, &st) == 0 && st.st_nlink == 0;
    }
    bool inodesHold() override { return volumeKeepsInodes(fd_); }
    int listInodes(PackedNames& names, LargeArray<std::uint64_t>& inodes) override {
        names.clear();
        inodes.clear();
        int error = 0;
        DIR* dir = openReading(error);
        if (!dir)
            return error;
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))) {
                if (!names.append(name)) {
                    error = EOVERFLOW;
                    break;
                }
                inodes.push_back(std::uint64_t(entry->d_ino));
            }
            errno = 0;
        }
        if (error == 0)
            error = errno;
        closedir(dir);
        if (error != 0) {
            names.clear();
            inodes.clear();
        }
        return error;
    }
    int identify(const QByteArray& name, FileIdentity& out) override {
        if (!FileNames::isPlainName(name))
            return EINVAL;
        struct stat st;
        if (::fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        out.inode = std::uint64_t(st.st_ino);
        out.size = std::int64_t(st.st_size);
        out.modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return 0;
    }

private:
    // The folder opened for one reading, on a descriptor of its own: reading moves the
    // position, which the held one keeps.
    DIR* openReading(int& error) {
        const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            error = errno;
            ::close(fd);
        }
        return dir;
    }

    const int fd_;
    // The path it was held by.
    const QByteArray path_;
    const std::shared_ptr<PosixFileSystem::KeptFiles> kept_;
};

} // namespace

bool volumeKeepsInodes(int fd) {
    // A FUSE file system may give a file a new inode number at every lookup (fusefat does), and
    // so does SMB mounted without the server's numbers; on those a file is told by its size and
    // modification time instead. The kernel's own disk and network file systems keep a file's
    // number for its life. Told by the volume's type, not by looking a name up twice: the kernel
    // keeps a FUSE lookup for a while, so two lookups close together agree even there.
    constexpr std::uint32_t Fuse = 0x65735546;
    constexpr std::uint32_t Cifs = 0xFF534D42;
    constexpr std::uint32_t Smb2 = 0xFE534D42;
    struct statfs volume;
    if (::fstatfs(fd, &volume) != 0)
        return false;
    const auto type = std::uint32_t(volume.f_type);
    return type != Fuse && type != Cifs && type != Smb2;
}

int folderIdOf(int fd, FolderId& id) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    struct statfs fs;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.fuse = ::fstatfs(fd, &fs) == 0 && fs.f_type == FUSE_SUPER_MAGIC;
    id.path = pathOfOpenFolder(fd);
    return 0;
}

bool isSameFolder(const FolderId& now, const FolderId& id) {
    return now.device == id.device &&
           (now.inode == id.inode || (now.fuse && id.fuse && now.path == id.path));
}

bool isSameFolder(int fd, const FolderId& id) {
    FolderId now;
    return folderIdOf(fd, now) == 0 && isSameFolder(now, id);
}

int makeUserFolders(const QByteArray& path) {
    int error = 0;
    const auto make = [&error](const QByteArray& folder) {
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST && error == 0)
            error = errno;
    };
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        make(path.left(slash));
    make(path);
    return error;
}

QByteArray pathOfOpenFolder(int fd) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link, target, sizeof target);
    if (size > 0 && size < ssize_t(sizeof target) && target[0] == '/')
        return QByteArray(target, qsizetype(size));
    return {};
}

std::shared_ptr<HeldFolder> PosixFileSystem::holdFolder(const QByteArray& path, int& error) {
    if (!isWholePath(path)) {
        error = path.isEmpty() ? ENOENT : EINVAL;
        return nullptr;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    error = 0;
    // A move in this folder that a kill interrupted is finished or undone before anyone looks.
    NoReplaceMove::recoverIn(fd);
    return std::make_shared<PosixHeldFolder>(fd, path, kept_);
}

PosixFileSystem::PosixFileSystem()
    : kept_(std::make_shared<KeptFiles>()) {}

PosixFileSystem::~PosixFileSystem() {
    kept_->drop();
}

int PosixFileSystem::listFolders(const QByteArray& folder, std::vector<QByteArray>& names) {
    names.clear();
    const std::lock_guard lock(kept_->mutex);
    kept_->drop();
    int error = 0;
    DIR* dir = openDir(folder, error);
    if (!dir)
        return error;
    // The watch first, on the folder opened (not on its path, which may name another folder
    // by now): a change made while it is read is one the watch has seen.
    struct stat st;
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", dirfd(dir));
    if (watch >= 0 && (::fstat(dirfd(dir), &st) != 0 ||
                       ::inotify_add_watch(watch, self,
                                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                               IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0)) {
        ::close(watch);
        watch = -1;
    }
    bool lookedBeyond = false;
    bool full = false;
    PackedNames& files = kept_->files;
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') {
            switch (kindOf(fd, entry, lookedBeyond)) {
            case EntryKind::Folder:
                names.emplace_back(entry->d_name);
                break;
            case EntryKind::File:
                full = !files.append(entry->d_name) || full;
                break;
            case EntryKind::Other:
                break;
            }
        }
        errno = 0;
    }
    error = errno;
    closedir(dir);
    // Files found through a link depend on more than this folder: those are read again.
    if (watch >= 0 && error == 0 && !full && !lookedBeyond) {
        kept_->watch = watch;
        kept_->device = st.st_dev;
        kept_->inode = st.st_ino;
    } else {
        if (watch >= 0)
            ::close(watch);
        kept_->files.clear();
    }
    return error;
}

int PosixFileSystem::openFolder(const QByteArray& path) {
    int error = 0;
    DIR* dir = openDir(path, error);
    if (dir)
        closedir(dir);
    return error;
}
