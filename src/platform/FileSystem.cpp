#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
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

// Calls `keep(name)` for every visible entry of `folder` of the wanted kind.
template <typename Keep> int listEntries(const QByteArray& folder, EntryKind wanted, Keep keep) {
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return errno ? errno : EIO;
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.' && kindOf(fd, entry) == wanted)
            keep(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    return readError;
}

int listEntries(const QByteArray& folder, EntryKind wanted, std::vector<QByteArray>& names) {
    names.clear();
    return listEntries(folder, wanted, [&names](const char* name) { names.emplace_back(name); });
}

int renameNoReplace(int dir, const char* from, const char* to) {
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, dir, from, dir, to, 1 /* RENAME_NOREPLACE */) == 0)
        return 0;
    return errno;
#else
    (void)dir;
    (void)from;
    (void)to;
    return ENOSYS;
#endif
}

// Whether `a` and `b` lead to one file that has no other name: only a volume that ignores
// letter case makes two names meet like that. Two names of a hard-linked file do not count:
// rename() would leave both in place and still report success.
bool sameEntry(int dir, const char* a, const char* b) {
    struct stat sa, sb;
    return fstatat(dir, a, &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(dir, b, &sb, AT_SYMLINK_NOFOLLOW) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino && sa.st_nlink == 1;
}

// Renames within `dir` (or from the working folder with AT_FDCWD); never replaces anything.
int renameAt(int dir, const char* from, const char* to) {
    int error = renameNoReplace(dir, from, to);
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // No RENAME_NOREPLACE here: link() refuses an existing target just as well.
        if (::linkat(dir, from, dir, to, 0) != 0)
            return errno;
        if (::unlinkat(dir, from, 0) != 0) {
            error = errno;
            ::unlinkat(dir, to, 0);
            return error;
        }
        return 0;
    }
    if (error == EEXIST && std::strcmp(from, to) != 0 && sameEntry(dir, from, to)) {
        // A case-only rename on a volume that ignores case: the "existing" target is the
        // file itself, so nothing can be replaced.
        return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
    }
    return error;
}

bool isFolder(int dir, const char* path) {
    struct stat st;
    return fstatat(dir, path, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

int removeAt(int dir, const char* path) {
    // unlink() never removes a folder: Linux answers EISDIR, so no look beforehand is needed.
    if (::unlinkat(dir, path, 0) == 0)
        return 0;
    return errno == EPERM && isFolder(dir, path) ? EISDIR : errno;
}

bool isBareName(const QByteArray& name) {
    const qsizetype n = name.size();
    if (n == 0 || name == "." || name == "..")
        return false;
    return !std::memchr(name.constData(), '/', size_t(n)) &&
           !std::memchr(name.constData(), '\0', size_t(n));
}

// The default batch folder: every operation goes through the file system's own calls.
class PathBatchFolder : public BatchFolder {
public:
    PathBatchFolder(FileSystem& fileSystem, QByteArray prefix)
        : fileSystem_(fileSystem)
        , prefix_(std::move(prefix)) {}
    int rename(const QByteArray& from, const QByteArray& to) override {
        if (!isBareName(from) || !isBareName(to))
            return EINVAL;
        return fileSystem_.rename(prefix_ + from, prefix_ + to);
    }
    int remove(const QByteArray& name) override {
        if (!isBareName(name))
            return EINVAL;
        return fileSystem_.remove(prefix_ + name);
    }

private:
    FileSystem& fileSystem_;
    QByteArray prefix_;
};

// The folder held open: each file costs its one system call and no walk along the path.
class OpenBatchFolder : public BatchFolder {
public:
    explicit OpenBatchFolder(const QByteArray& prefix)
        : fd_(::open(prefix.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
        , openError_(fd_ < 0 ? errno : 0) {}
    ~OpenBatchFolder() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int rename(const QByteArray& from, const QByteArray& to) override {
        if (!isBareName(from) || !isBareName(to))
            return EINVAL;
        return fd_ < 0 ? openError_ : renameAt(fd_, from.constData(), to.constData());
    }
    int remove(const QByteArray& name) override {
        if (!isBareName(name))
            return EINVAL;
        return fd_ < 0 ? openError_ : removeAt(fd_, name.constData());
    }

private:
    int fd_;
    int openError_;
};

} // namespace

namespace LargeMemory {

namespace {
constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t Threshold = size_t(1) << 20;

size_t mappedSize(size_t bytes) {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}
} // namespace

void* allocate(size_t bytes) {
    if (bytes < Threshold) {
        void* block = std::malloc(bytes);
        if (!block)
            throw std::bad_alloc();
        return block;
    }
    // Map one huge page more than needed and cut the block out at a huge page boundary, so
    // that the system can back it with huge pages.
    const size_t size = mappedSize(bytes);
    void* mapped =
        mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    void* block = mapped;
    size_t space = size + HugePage;
    std::align(HugePage, size, block, space);
    char* const first = static_cast<char*>(mapped);
    char* const aligned = static_cast<char*>(block);
    if (aligned > first)
        munmap(first, size_t(aligned - first));
    if (const size_t after = HugePage - size_t(aligned - first))
        munmap(aligned + size, after);
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void release(void* block, size_t bytes) {
    if (!block)
        return;
    if (bytes < Threshold)
        std::free(block);
    else
        munmap(block, mappedSize(bytes));
}

} // namespace LargeMemory

std::unique_ptr<BatchFolder> FileSystem::openBatchFolder(const QByteArray& prefix) {
    return std::make_unique<PathBatchFolder>(*this, prefix);
}

int FileSystem::listFilesPacked(const QByteArray& folder, PackedNames& names) {
    std::vector<QByteArray> listed;
    names.clear();
    const int error = listFiles(folder, listed);
    if (error != 0)
        return error;
    for (const QByteArray& name : listed) {
        if (!names.append(std::string_view(name.constData(), size_t(name.size())))) {
            names.clear();
            return EOVERFLOW;
        }
    }
    return 0;
}

int PosixFileSystem::listFiles(const QByteArray& folder, std::vector<QByteArray>& names) {
    return listEntries(folder, EntryKind::File, names);
}

int PosixFileSystem::listFilesPacked(const QByteArray& folder, PackedNames& names) {
    names.clear();
    bool full = false;
    int error = listEntries(folder, EntryKind::File,
                            [&](const char* name) { full = !names.append(name) || full; });
    if (error == 0 && full)
        error = EOVERFLOW;
    if (error != 0)
        names.clear();
    return error;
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
    return renameAt(AT_FDCWD, from.constData(), to.constData());
}

int PosixFileSystem::remove(const QByteArray& path) {
    return removeAt(AT_FDCWD, path.constData());
}

std::unique_ptr<BatchFolder> PosixFileSystem::openBatchFolder(const QByteArray& prefix) {
    return std::make_unique<OpenBatchFolder>(prefix);
}
