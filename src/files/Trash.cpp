#include "files/Trash.h"

#include "files/FileSystem.h"
#include "files/NoReplaceMove.h"
#include "names/FileName.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr char InfoSuffix[] = ".trashinfo";
constexpr size_t InfoSuffixSize = sizeof(InfoSuffix) - 1;
// An entry's record is its name + ".trashinfo", and that must still be a valid file name.
constexpr size_t MaxEntrySize = NAME_MAX - InfoSuffixSize;
// Entries tried for one file before giving up: the first few by number, then by chance, so that
// a name trashed thousands of times costs no thousand tries.
constexpr std::uint32_t OrderedCopies = 9;
constexpr std::uint32_t MaxTries = 100;
// What a file is looked at for before it goes to the Trash and before it comes back.
constexpr unsigned IdentityFields =
    STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME;

std::int64_t nanosecondsOf(const statx_timestamp& time) {
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Writes the entry name (NUL-terminated) into `out`, which holds NAME_MAX + 1 bytes, and
// returns its length.
size_t writeEntryName(const char* name, size_t size, std::uint32_t copy, char* out) {
    char suffix[16];
    size_t suffixSize = 0;
    if (copy > 1)
        suffixSize = size_t(std::snprintf(suffix, sizeof suffix, ".%u", unsigned(copy)));
    size_t keep = size;
    if (keep + suffixSize > MaxEntrySize) {
        keep = MaxEntrySize - suffixSize;
        // Cut before a UTF-8 sequence rather than inside it, so a readable name stays readable.
        for (int back = 0; back < 3 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80;
             ++back)
            --keep;
    }
    std::memcpy(out, name, keep);
    std::memcpy(out + keep, suffix, suffixSize);
    out[keep + suffixSize] = '\0';
    return keep + suffixSize;
}

// Appends `size` bytes percent-encoded as a URI path: unreserved characters and '/' stay,
// every other byte becomes %XX, so that any name, UTF-8 or not, comes back byte for byte.
void appendEncoded(std::string& out, const char* bytes, size_t size) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const size_t start = out.size();
    out.resize(start + 3 * size);
    char* p = out.data() + start;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          c == '/';
        if (keep) {
            *p++ = char(c);
        } else {
            *p++ = '%';
            *p++ = Hex[c >> 4];
            *p++ = Hex[c & 15];
        }
    }
    out.resize(size_t(p - out.data()));
}

// Opens the folder `name` of `parentFd` (not through a link), making it with mode 0700 when
// it is missing.
int openOrMakeFolder(int parentFd, const char* name, int& fd) {
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    fd = ::openat(parentFd, name, Flags);
    if (fd >= 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST)
        return errno;
    fd = ::openat(parentFd, name, Flags);
    return fd < 0 ? errno : 0;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= size_t(written);
    }
    return 0;
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QByteArray homeTrash, uid_t uid)
    : homeTrash_(std::move(homeTrash))
    , uid_(uid)
    , random_(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              (std::uint64_t(getpid()) << 32) ^ 0x9E3779B97F4A7C15ull) {
    record_.reserve(4096);
}

FreedesktopTrash::~FreedesktopTrash() {
    for (TrashFolder& folder : folders_) {
        closeFd(folder.filesFd);
        closeFd(folder.infoFd);
    }
}

QByteArray FreedesktopTrash::homeTrashPath() {
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.startsWith('/'))
        return data + "/Trash";
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        if (const passwd* user = getpwuid(getuid()))
            home = user->pw_dir;
    }
    return home + "/.local/share/Trash";
}

QByteArray FreedesktopTrash::entryName(const QByteArray& name, std::uint32_t copy) {
    char entry[NAME_MAX + 1];
    const size_t size = writeEntryName(name.constData(), size_t(name.size()), copy, entry);
    return QByteArray(entry, qsizetype(size));
}

int FreedesktopTrash::moveToTrash(int dirFd, const QByteArray& folderPath, const QByteArray& name,
                                  TrashedItem& out) {
    if (!FileNames::isPlainName(name) || !folderPath.startsWith('/'))
        return EINVAL;
    struct statx st;
    if (::statx(dirFd, name.constData(), AT_SYMLINK_NOFOLLOW, IdentityFields, &st) != 0)
        return errno;
    if (S_ISDIR(st.stx_mode))
        return EISDIR;
    std::uint32_t index = 0;
    if (const int error = trashFor(dirFd, makedev(st.stx_dev_major, st.stx_dev_minor), index))
        return error;
    const TrashFolder& trash = folders_[index];
    formatRecord(folderPath, name);

    char entry[NAME_MAX + 1];
    char info[NAME_MAX + 1];
    for (std::uint32_t tried = 0; tried < MaxTries; ++tried) {
        const std::uint32_t copy = nextCopy(tried);
        const size_t size = writeEntryName(name.constData(), size_t(name.size()), copy, entry);
        std::memcpy(info, entry, size);
        std::memcpy(info + size, InfoSuffix, InfoSuffixSize + 1);

        // The record exists before the file moves, and is made exclusively: two files of one
        // name never share an entry, and a file in files/ is never without its record.
        const int fd = ::openat(trash.infoFd, info,
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        int error = writeAll(fd, record_.data(), record_.size());
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0)
            error = NoReplaceMove::move(dirFd, name.constData(), trash.filesFd, entry);
        if (error == 0) {
            recordIdentity(trash, entry, st, out);
            out.trash = index;
            out.copy = copy;
            return 0;
        }
        ::unlinkat(trash.infoFd, info, 0);
        // A file in files/ without its record (left by a crash, or by another program) keeps
        // its place: take the next entry.
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

int FreedesktopTrash::restore(const TrashedItem& item, int dirFd, const QByteArray& name) {
    if (!FileNames::isPlainName(name) || item.copy == 0)
        return EINVAL;
    std::uint32_t index = item.trash;
    if (index == TrashedItem::VolumeTrash) {
        // Trashed by an earlier run: from this folder, so into the trash of this volume.
        struct stat st;
        if (::fstat(dirFd, &st) != 0)
            return errno;
        if (const int error = trashFor(dirFd, st.st_dev, index))
            return error;
    }
    if (index >= folders_.size())
        return EINVAL;
    const TrashFolder& trash = folders_[index];
    char entry[NAME_MAX + 1];
    const size_t size = writeEntryName(name.constData(), size_t(name.size()), item.copy, entry);

    struct statx st;
    if (::statx(trash.filesFd, entry, AT_SYMLINK_NOFOLLOW, IdentityFields, &st) != 0)
        return errno;
    // Another file under the entry's name, even one given the freed inode number, keeps its
    // place and its record.
    if (!sameFile(trash, item, st))
        return ENOENT;
    if (const int error = NoReplaceMove::move(trash.filesFd, entry, dirFd, name.constData()))
        return error;
    // The file is back; a record that cannot be removed only shows a missing entry in the Trash.
    char info[NAME_MAX + 1];
    std::memcpy(info, entry, size);
    std::memcpy(info + size, InfoSuffix, InfoSuffixSize + 1);
    ::unlinkat(trash.infoFd, info, 0);
    return 0;
}

int FreedesktopTrash::find(int dirFd, const QByteArray& folderPath, const QByteArray& name,
                           std::int64_t since, std::uint64_t inode, TrashedItem& out) {
    if (!FileNames::isPlainName(name) || !folderPath.startsWith('/'))
        return EINVAL;
    struct stat folder;
    if (::fstat(dirFd, &folder) != 0)
        return errno;
    std::uint32_t index = 0;
    if (const int error = trashFor(dirFd, folder.st_dev, index))
        return error;
    const TrashFolder& trash = folders_[index];
    // The record a move from there writes, up to its date.
    formatRecord(folderPath, name);
    const std::string_view expected =
        std::string_view(record_).substr(0, record_.find("\nDeletionDate=") + 1);

    int found = 0;
    char entry[NAME_MAX + 1];
    char info[NAME_MAX + 1];
    // The entries a move takes in order; one that had to draw its entry by chance is not found.
    for (std::uint32_t copy = 1; copy <= OrderedCopies; ++copy) {
        const size_t size = writeEntryName(name.constData(), size_t(name.size()), copy, entry);
        std::memcpy(info, entry, size);
        std::memcpy(info + size, InfoSuffix, InfoSuffixSize + 1);
        const int fd = ::openat(trash.infoFd, info, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct statx record;
        char text[PATH_MAX * 3 + 64];
        const bool recent =
            ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MTIME, &record) == 0 &&
            S_ISREG(record.stx_mode) && nanosecondsOf(record.stx_mtime) >= since;
        const ssize_t read = recent ? ::read(fd, text, sizeof text) : -1;
        ::close(fd);
        if (read < 0)
            continue;
        const std::string_view got(text, size_t(read));
        // A kill while the record was written leaves the start of it, or nothing.
        const bool whole = got.substr(0, expected.size()) == expected;
        if (!whole && expected.substr(0, got.size()) != got)
            continue;
        struct statx now;
        if (::statx(trash.filesFd, entry, AT_SYMLINK_NOFOLLOW, IdentityFields, &now) != 0) {
            // A record whose file never followed it: the kill came between the two.
            if (errno == ENOENT)
                ::unlinkat(trash.infoFd, info, 0);
            continue;
        }
        if (!whole)
            continue;
        if (S_ISDIR(now.stx_mode))
            continue;
        if (inode != 0 && trash.told != TrashFolder::BySizeAndModification && now.stx_ino != inode)
            continue;
        if (++found > 1)
            return ENOENT;
        recordIdentity(trash, entry, now, out);
        out.trash = index;
        out.copy = copy;
    }
    return found == 1 ? 0 : ENOENT;
}

int FreedesktopTrash::trashFor(int dirFd, dev_t device, std::uint32_t& index) {
    if (lastFolder_ < folders_.size() && folders_[lastFolder_].device == device) {
        index = lastFolder_;
        return 0;
    }
    for (std::uint32_t i = 0; i < folders_.size(); ++i) {
        if (folders_[i].device == device) {
            index = lastFolder_ = i;
            return 0;
        }
    }

    if (!homeDeviceKnown_) {
        // The home trash may not exist yet: the folder that will hold it tells its volume.
        if (!homeTrash_.startsWith('/'))
            return EINVAL;
        QByteArray path = homeTrash_;
        struct stat st;
        while (::stat(path.constData(), &st) != 0) {
            if (errno != ENOENT || path == "/")
                return errno;
            const qsizetype slash = path.lastIndexOf('/');
            path.truncate(slash > 0 ? slash : 1);
        }
        homeDevice_ = st.st_dev;
        homeDeviceKnown_ = true;
    }

    TrashFolder folder{device, -1, -1, TrashFolder::ByBirth};
    const int error =
        device == homeDevice_ ? openHomeTrash(folder) : openVolumeTrash(dirFd, device, folder);
    if (error != 0) {
        closeFd(folder.filesFd);
        closeFd(folder.infoFd);
        return error;
    }
    folder.told = toldBy(folder.filesFd);
    folders_.push_back(folder);
    index = lastFolder_ = std::uint32_t(folders_.size() - 1);
    return 0;
}

int FreedesktopTrash::openHomeTrash(TrashFolder& folder) {
    // The home trash is the user's own folder: it may well be a link to elsewhere.
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = ::open(homeTrash_.constData(), Flags);
    if (fd < 0 && errno == ENOENT) {
        makeUserFolders(homeTrash_);
        fd = ::open(homeTrash_.constData(), Flags);
    }
    if (fd < 0)
        return errno;
    int error = openOrMakeFolder(fd, "files", folder.filesFd);
    if (error == 0)
        error = openOrMakeFolder(fd, "info", folder.infoFd);
    ::close(fd);
    return error;
}

int FreedesktopTrash::openVolumeTrash(int dirFd, dev_t device, TrashFolder& folder) {
    // Walk up through ".." rather than along the folder's path: links in that path do not
    // lead to the volume's top folder, ".." always does.
    int current = ::openat(dirFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (current < 0)
        return errno;
    struct stat st;
    if (::fstat(current, &st) != 0) {
        const int error = errno;
        ::close(current);
        return error;
    }
    if (st.st_dev != device) {
        // The file is a mount point of its own: it cannot be moved anywhere.
        ::close(current);
        return EXDEV;
    }
    for (;;) {
        const int parent = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat up;
        if (parent < 0 || ::fstat(parent, &up) != 0) {
            const int error = errno;
            if (parent >= 0)
                ::close(parent);
            ::close(current);
            return error;
        }
        if (up.st_dev != device || up.st_ino == st.st_ino) {
            ::close(parent);
            break;
        }
        ::close(current);
        current = parent;
        st = up;
    }
    const int error = openVolumeTrashAt(current, folder);
    ::close(current);
    return error;
}

int FreedesktopTrash::openVolumeTrashAt(int topFd, TrashFolder& folder) {
    // Our own folder of a trash: a real folder (never through a link) that we own.
    const auto openOwn = [this, &folder](int parentFd, const char* name) {
        int fd = -1;
        int error = openOrMakeFolder(parentFd, name, fd);
        struct stat st;
        if (error == 0 && ::fstat(fd, &st) != 0)
            error = errno;
        else if (error == 0 && st.st_uid != uid_)
            error = EPERM;
        if (error == 0)
            error = openOrMakeFolder(fd, "files", folder.filesFd);
        if (error == 0)
            error = openOrMakeFolder(fd, "info", folder.infoFd);
        closeFd(fd);
        if (error != 0) {
            closeFd(folder.filesFd);
            closeFd(folder.infoFd);
        }
        return error;
    };

    char name[32];
    // The volume's shared trash counts only as a real folder with the sticky bit: otherwise
    // other users could take or swap our files.
    struct stat st;
    if (::fstatat(topFd, ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        const int shared =
            ::openat(topFd, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (shared >= 0) {
            std::snprintf(name, sizeof name, "%u", unsigned(uid_));
            const int error = openOwn(shared, name);
            ::close(shared);
            if (error == 0)
                return 0;
        }
    }
    std::snprintf(name, sizeof name, ".Trash-%u", unsigned(uid_));
    return openOwn(topFd, name);
}

void FreedesktopTrash::formatRecord(const QByteArray& folderPath, const QByteArray& name) {
    if (recordHead_ == 0 || folderPath != recordFolder_) {
        qsizetype folderSize = folderPath.size();
        while (folderSize > 0 && folderPath[folderSize - 1] == '/')
            --folderSize;
        record_.assign("[Trash Info]\nPath=");
        appendEncoded(record_, folderPath.constData(), size_t(folderSize));
        record_.push_back('/');
        recordHead_ = record_.size();
        recordFolder_ = folderPath;
    }
    record_.resize(recordHead_);
    appendEncoded(record_, name.constData(), size_t(name.size()));

    const time_t now = time(nullptr);
    if (now != dateSecond_) {
        struct tm local;
        localtime_r(&now, &local);
        std::strftime(date_, sizeof date_, "%Y-%m-%dT%H:%M:%S", &local);
        dateSecond_ = now;
    }
    record_.append("\nDeletionDate=");
    record_.append(date_);
    record_.push_back('\n');
}

FreedesktopTrash::TrashFolder::Told FreedesktopTrash::toldBy(int filesFd) {
    if (!volumeKeepsInodes(filesFd))
        return TrashFolder::BySizeAndModification;
    // A volume that gives its folders a birth time gives its files one too.
    struct statx st;
    if (::statx(filesFd, "", AT_EMPTY_PATH, STATX_BTIME, &st) == 0 && (st.stx_mask & STATX_BTIME))
        return TrashFolder::ByBirth;
    return TrashFolder::ByChange;
}

void FreedesktopTrash::recordIdentity(const TrashFolder& trash, const char* entry,
                                      const struct statx& before, TrashedItem& out) {
    out.inode = before.stx_ino;
    out.size = std::int64_t(before.stx_size);
    switch (trash.told) {
    case TrashFolder::ByBirth:
        // A file given a freed inode number is born after the file that had it; a move leaves
        // the birth time as it is.
        out.time = nanosecondsOf(before.stx_btime);
        if (!(before.stx_mask & STATX_BTIME))
            out.size = -1;
        return;
    case TrashFolder::BySizeAndModification:
    case TrashFolder::ByChange:
        break;
    }
    // The move into the Trash set the change time, and on FAT through FUSE a move onto the
    // reserved name gives the file the reservation's modification time: either is read there.
    // Should that fail, the size stays unknown, which no file matches, and the undo leaves the
    // file in the Trash rather than risk bringing back another.
    struct statx after;
    const bool byChange = trash.told == TrashFolder::ByChange;
    if (::statx(trash.filesFd, entry, AT_SYMLINK_NOFOLLOW, IdentityFields, &after) == 0 &&
        (!byChange || after.stx_ino == before.stx_ino))
        out.time = nanosecondsOf(byChange ? after.stx_ctime : after.stx_mtime);
    else
        out.size = -1;
}

bool FreedesktopTrash::sameFile(const TrashFolder& trash, const TrashedItem& item,
                                const struct statx& now) {
    if (item.size < 0 || std::int64_t(now.stx_size) != item.size)
        return false;
    switch (trash.told) {
    case TrashFolder::ByBirth:
        return now.stx_ino == item.inode && (now.stx_mask & STATX_BTIME) &&
               nanosecondsOf(now.stx_btime) == item.time;
    case TrashFolder::ByChange:
        return now.stx_ino == item.inode && nanosecondsOf(now.stx_ctime) == item.time;
    case TrashFolder::BySizeAndModification:
        break;
    }
    return sameModificationTime(nanosecondsOf(now.stx_mtime), item.time);
}

std::uint32_t FreedesktopTrash::nextCopy(std::uint32_t tried) {
    if (tried < OrderedCopies)
        return tried + 1;
    random_ ^= random_ << 13;
    random_ ^= random_ >> 7;
    random_ ^= random_ << 17;
    return OrderedCopies + 1 + std::uint32_t(random_ % 1000000000u);
}
