#include "files/NoReplaceMove.h"

#include "files/FileSystem.h"
#include "logging/Logging.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace NoReplaceMove {

namespace {

// Whether a rename's error says that the call is not offered here, rather than that it failed.
bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

int renameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, fromDir, from, toDir, to, 1 /* RENAME_NOREPLACE */) == 0)
        return 0;
    return errno;
#else
    (void)fromDir;
    (void)from;
    (void)toDir;
    (void)to;
    return ENOSYS;
#endif
}

bool isEmptyFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

// The process's start time in clock ticks since boot, which tells a live process from a later
// one that got the same number; 0 when the system cannot tell.
std::uint64_t startTimeOf(long pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[1024];
    const ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (size <= 0)
        return 0;
    text[size] = '\0';
    // The command name in parentheses may hold anything; the fields after it are numbers. The
    // start time is the 22nd field, the 20th after the name.
    const char* p = std::strrchr(text, ')');
    for (int field = 0; p && field < 20; ++field)
        p = std::strchr(p + 1, ' ');
    return p ? std::strtoull(p + 1, nullptr, 10) : 0;
}

bool processAlive(long pid, std::uint64_t started) {
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const std::uint64_t now = startTimeOf(pid);
    return now == 0 || started == 0 || now == started;
}

enum class Kind : std::uint32_t { Reserve = 1, Temporary = 2 };

// How far a move through a temporary name has come: where the file may be, and which empty
// file can only be a reservation of ours.
enum Phase : std::uint32_t {
    // The file goes from its old name to the temporary one, which was free.
    ToTemporary = 0,
    // The file is under the temporary name and goes to the new one: the entry it has just
    // left, in other letters.
    ToNew = 1,
    // The new name was taken: the file goes back to its old name.
    BackToOld = 2,
};

// What a move of more than one step is doing.
struct Record {
    Kind kind = Kind::Reserve;
    std::uint32_t phase = ToTemporary;
    std::uint32_t uid = 0;
    std::int64_t pid = 0;
    std::uint64_t started = 0;
    FolderId fromFolder;
    FolderId toFolder;
    QByteArray from;
    QByteArray to;
    QByteArray temporary;
};

constexpr char Magic[8] = {'T', 'A', 'V', 'M', 'O', 'V', 'E', '1'};
// Far more than a record can hold (two paths and three names).
constexpr qsizetype MaxRecord = 4 * PATH_MAX + 4 * NAME_MAX + 256;

template <typename T> void put(QByteArray& out, T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, qsizetype(sizeof value));
}
void putBytes(QByteArray& out, const QByteArray& bytes) {
    put(out, std::uint32_t(bytes.size()));
    out.append(bytes);
}
void putFolder(QByteArray& out, const FolderId& id) {
    put(out, id.device);
    put(out, id.inode);
    put(out, id.fuse);
    putBytes(out, id.path);
}

std::uint64_t checksum(const char* data, qsizetype size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    return hash;
}

QByteArray encode(const Record& r) {
    QByteArray payload;
    put(payload, std::uint32_t(r.kind));
    put(payload, r.phase);
    put(payload, r.uid);
    put(payload, r.pid);
    put(payload, r.started);
    putFolder(payload, r.fromFolder);
    putFolder(payload, r.toFolder);
    putBytes(payload, r.from);
    putBytes(payload, r.to);
    putBytes(payload, r.temporary);
    QByteArray out(Magic, sizeof Magic);
    put(out, std::uint32_t(payload.size()));
    put(out, checksum(payload.constData(), payload.size()));
    out.append(payload);
    return out;
}

class Reader {
public:
    explicit Reader(const QByteArray& data)
        : data_(data) {}
    template <typename T> bool get(T& value) {
        if (pos_ + qsizetype(sizeof value) > data_.size())
            return false;
        std::memcpy(&value, data_.constData() + pos_, sizeof value);
        pos_ += qsizetype(sizeof value);
        return true;
    }
    bool getBytes(QByteArray& bytes) {
        std::uint32_t size = 0;
        if (!get(size) || pos_ + qsizetype(size) > data_.size())
            return false;
        bytes = data_.mid(pos_, qsizetype(size));
        pos_ += qsizetype(size);
        return true;
    }
    bool getFolder(FolderId& id) {
        return get(id.device) && get(id.inode) && get(id.fuse) && getBytes(id.path);
    }

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

// False for a cleared or damaged record.
bool decode(const QByteArray& data, Record& r) {
    constexpr qsizetype Head = sizeof Magic + sizeof(std::uint32_t) + sizeof(std::uint64_t);
    if (data.size() < Head || !data.startsWith(QByteArrayView(Magic, sizeof Magic)))
        return false;
    std::uint32_t size = 0;
    std::uint64_t sum = 0;
    std::memcpy(&size, data.constData() + sizeof Magic, sizeof size);
    std::memcpy(&sum, data.constData() + sizeof Magic + sizeof size, sizeof sum);
    if (qsizetype(size) > data.size() - Head || checksum(data.constData() + Head, size) != sum)
        return false;
    const QByteArray payload = data.mid(Head, qsizetype(size));
    Reader in(payload);
    std::uint32_t kind = 0;
    if (!in.get(kind) ||
        (kind != std::uint32_t(Kind::Reserve) && kind != std::uint32_t(Kind::Temporary)))
        return false;
    r.kind = Kind(kind);
    return in.get(r.phase) && in.get(r.uid) && in.get(r.pid) && in.get(r.started) &&
           in.getFolder(r.fromFolder) && in.getFolder(r.toFolder) && in.getBytes(r.from) &&
           in.getBytes(r.to) && in.getBytes(r.temporary);
}

int writeRecord(int fd, const Record& r) {
    const QByteArray data = encode(r);
    if (::pwrite(fd, data.constData(), size_t(data.size()), 0) != ssize_t(data.size()))
        return errno ? errno : EIO;
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// A cleared record needs no flush: should a power cut bring an old one back, recovery finds
// its files already where they belong and leaves them.
void clearRecord(int fd) {
    static constexpr char Cleared[sizeof Magic] = {};
    if (::pwrite(fd, Cleared, sizeof Cleared, 0) != ssize_t(sizeof Cleared))
        qCWarning(lcFiles) << "a move record could not be cleared:" << std::strerror(errno);
}

constexpr char RecordPrefix[] = "moves-";

} // namespace

int openStateFolder(int& fd, bool make) {
    const QByteArray path = NoReplaceMove::recordFolderPath();
    const auto open = [&path] {
        return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    };
    fd = open();
    int error = fd < 0 ? errno : 0;
    if (error == ENOENT && make) {
        const int notMade = makeUserFolders(path);
        fd = open();
        error = fd < 0 ? errno : 0;
        // Missing because it could not be made: that is the cause (a state home that may not be
        // written in, say).
        if (error == ENOENT && notMade != 0)
            error = notMade;
    }
    const auto refuse = [&path](const char* why) {
        qCWarning(lcFiles).nospace() << "the state folder " << path << " is refused: " << why;
        return EPERM;
    };
    if (fd < 0) {
        // A folder that this user may not open may be another user's: then that is the cause.
        struct stat st;
        if (error == EACCES && ::lstat(path.constData(), &st) == 0 && st.st_uid != ::geteuid())
            return refuse("it belongs to another user");
        return error;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (st.st_uid != ::geteuid())
        error = refuse("it belongs to another user");
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        error = refuse("others may write in it");
    if (error != 0) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

namespace {

// This process's record file, opened at its first move of more than one step and locked for
// the process's life: a lock that can be taken tells recovery that its owner has ended. A
// record that could not be cleared (its file stuck under the temporary name) keeps its file,
// and later moves take a new one.
class OwnRecord {
public:
    ~OwnRecord() {
        if (fd_ >= 0) {
            if (owner_ == ::getpid())
                ::unlinkat(folder_, name_, 0);
            ::close(fd_);
        }
        for (const int fd : kept_)
            ::close(fd);
        if (folder_ >= 0)
            ::close(folder_);
    }

    int write(const Record& r) {
        // A child made by fork() shares the parent's file and lock: it takes its own.
        if (owner_ != ::getpid()) {
            if (fd_ >= 0)
                ::close(fd_);
            if (folder_ >= 0)
                ::close(folder_);
            fd_ = folder_ = -1;
            owner_ = ::getpid();
        }
        if (const int error = open())
            return error;
        return writeRecord(fd_, r);
    }
    void clear() {
        if (fd_ >= 0)
            clearRecord(fd_);
    }
    // Leaves the record as it is, for recovery once this process has ended.
    void keep() {
        if (fd_ < 0)
            return;
        kept_.push_back(fd_);
        fd_ = -1;
    }
    // Serializes this process's moves of more than one step: one record file each at a time.
    std::mutex lock;

private:
    int open() {
        if (fd_ >= 0)
            return 0;
        if (folder_ < 0) {
            if (const int error = openStateFolder(folder_, true))
                return error;
        }
        std::snprintf(name_, sizeof name_, "%s%ld-%llu-%u", RecordPrefix, long(::getpid()),
                      static_cast<unsigned long long>(startTimeOf(::getpid())), ++files_);
        const int fd = ::openat(folder_, name_, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
        if (fd < 0)
            return errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        // The file's name is made durable once; its records are, each time, by fdatasync().
        if (::fsync(folder_) != 0)
            qCWarning(lcFiles) << "the state folder could not be synced:" << std::strerror(errno);
        fd_ = fd;
        return 0;
    }

    pid_t owner_ = ::getpid();
    int folder_ = -1;
    int fd_ = -1;
    char name_[96] = {};
    unsigned files_ = 0;
    std::vector<int> kept_;
};

OwnRecord& ownRecord() {
    static OwnRecord record;
    return record;
}

Record recordFor(Kind kind) {
    Record r;
    r.kind = kind;
    r.uid = ::geteuid();
    r.pid = ::getpid();
    r.started = startTimeOf(::getpid());
    return r;
}

// Removes the empty file reserved for a move that did not happen, unless something else has
// taken its place.
void removeReservation(int dir, const char* name) {
    struct stat st;
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !isEmptyFile(st))
        return;
    if (::unlinkat(dir, name, 0) != 0)
        qCWarning(lcFiles) << "could not remove the reserved name" << name << ":"
                           << std::strerror(errno);
}

// For volumes with neither RENAME_NOREPLACE nor hard links (FAT, exFAT and NTFS through FUSE):
// the new name is first taken by an empty file of our own, which fails when anything holds the
// name, and the file is then renamed over that one.
int moveIntoReservedName(int fromDir, const char* from, int toDir, const char* to) {
    const int fd = ::openat(toDir, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno;
    ::close(fd);
    if (::renameat(fromDir, from, toDir, to) == 0)
        return 0;
    const int error = errno;
    removeReservation(toDir, to);
    return error;
}

// The temporary name of the file `from` in moveThroughTemporaryName(): visible, for the user
// to find should everything else fail, it says that Tavelo made it and which process, and
// begins with as much of the old name as fits.
QByteArray temporaryName(const char* from, long pid, unsigned number) {
    char tail[64];
    const int tailSize = std::snprintf(tail, sizeof tail, ".tavelo-%ld-%u.tmp", pid, number);
    size_t keep = std::strlen(from);
    if (keep + size_t(tailSize) > NAME_MAX) {
        keep = NAME_MAX - size_t(tailSize);
        // Cut before a UTF-8 sequence rather than inside it.
        while (keep > 0 && (static_cast<unsigned char>(from[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return QByteArray(from, qsizetype(keep)) + QByteArray(tail, tailSize);
}

// The reserved-name way with its record, which lets recovery remove a reservation that a kill
// left beside the file it was made for.
int moveIntoReservedNameRecorded(int fromDir, const char* from, int toDir, const char* to) {
    OwnRecord& own = ownRecord();
    const std::lock_guard guard(own.lock);
    // The record says that the file was there and the new name free: only then is an empty
    // file under the new name, beside the file, the reservation.
    struct stat st;
    if (::fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    Record r = recordFor(Kind::Reserve);
    if (const int error = folderIdOf(fromDir, r.fromFolder))
        return error;
    if (const int error = folderIdOf(toDir, r.toFolder))
        return error;
    r.from = from;
    r.to = to;
    if (const int error = own.write(r))
        return error;
    const int error = moveIntoReservedName(fromDir, from, toDir, to);
    own.clear();
    return error;
}

// The never-replacing move; `record`: whether the reserved-name way writes its own record (not
// when it is a step of a move that has one).
int moveNoReplace(int fromDir, const char* from, int toDir, const char* to, bool record) {
    int error = renameNoReplace(fromDir, from, toDir, to);
    if (!unsupported(error))
        return error;
    // link() refuses an existing name just as well. A kill between it and unlink() leaves the
    // file under both names, findable.
    if (::linkat(fromDir, from, toDir, to, 0) == 0) {
        if (::unlinkat(fromDir, from, 0) == 0)
            return 0;
        error = errno;
        if (::unlinkat(toDir, to, 0) != 0)
            qCWarning(lcFiles) << "a failed move left the second name" << to << ":"
                               << std::strerror(errno);
        return error;
    }
    error = errno;
    if (error != EPERM && error != EMLINK && !unsupported(error))
        return error;
    return record ? moveIntoReservedNameRecorded(fromDir, from, toDir, to)
                  : moveIntoReservedName(fromDir, from, toDir, to);
}

bool statAt(int dir, const QByteArray& name, struct stat& st) {
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool unlinkAt(int dir, const QByteArray& name) {
    if (::unlinkat(dir, name.constData(), 0) == 0 || errno == ENOENT)
        return true;
    qCWarning(lcFiles) << "recovery could not remove" << name << ":" << std::strerror(errno);
    return false;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Ends an interrupted reserved-name move: the file still has its old name, so an empty file
// under the new one is the reservation.
bool recoverReserve(const Record& r, int fromDir, int toDir) {
    struct stat f, t;
    if (statAt(fromDir, r.from, f) && statAt(toDir, r.to, t) && isEmptyFile(t) && !sameInode(f, t))
        return unlinkAt(toDir, r.to);
    return true;
}

// Moves the file under the temporary name to `name`, never replacing anything. When the name
// is taken by a second link to the file, or by an empty file (the reservation made for this
// very move), that goes first. EEXIST when another entry has the name.
int settle(int dir, const QByteArray& temporary, const QByteArray& name) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int error = moveNoReplace(dir, temporary.constData(), dir, name.constData(), false);
        if (error != EEXIST)
            return error;
        // The failed move has looked the name up afresh: a volume that ignores letter case may
        // have left the system a stale answer before, what it tells now is current.
        struct stat t, other;
        if (!statAt(dir, temporary, t))
            return ENOENT;
        if (!statAt(dir, name, other))
            continue;
        if (sameInode(t, other) && other.st_nlink > 1)
            return unlinkAt(dir, temporary) ? 0 : EIO;
        if (!isEmptyFile(other) || !unlinkAt(dir, name))
            return EEXIST;
    }
    return EEXIST;
}

// Ends an interrupted move through a temporary name, by its phase: the file goes on to its new
// name when that is free, else back to its old one. `save` makes a new phase durable.
template <typename Save> bool recoverTemporary(Record& r, int dir, Save save) {
    struct stat t;
    if (!statAt(dir, r.temporary, t))
        return true;
    if (r.phase == ToTemporary) {
        struct stat old;
        if (statAt(dir, r.from, old)) {
            // The file never left: what has the temporary name is its reservation or a link.
            if ((sameInode(old, t) && old.st_nlink > 1) || isEmptyFile(t))
                return unlinkAt(dir, r.temporary);
            qCWarning(lcFiles) << "recovery leaves" << r.temporary << "beside" << r.from;
            return false;
        }
        r.phase = ToNew;
        if (!save(r))
            return false;
    }
    if (r.phase == ToNew) {
        // The new name was the file's own entry a moment before, in other letters: an empty
        // file there is the reservation. Anything else came from elsewhere: the file goes back.
        const int error = settle(dir, r.temporary, r.to);
        if (error != EEXIST)
            return error == 0;
        r.phase = BackToOld;
        if (!save(r))
            return false;
    }
    if (settle(dir, r.temporary, r.from) == 0)
        return true;
    qCWarning(lcFiles) << "recovery leaves" << r.temporary << ": both" << r.from << "and" << r.to
                       << "are taken";
    return false;
}

// Opens the folder a record names, when it is still that folder.
int openRecordedFolder(const FolderId& id, int held) {
    if (held >= 0 && isSameFolder(held, id))
        return ::dup(held);
    if (id.path.isEmpty())
        return -1;
    const int fd = ::open(id.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && !isSameFolder(fd, id)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Recovers what the record file open as `fd` tells; `held` >= 0: only when the record names
// the folder open as `held`. True when the record is done with.
bool recoverRecord(int fd, int held) {
    QByteArray data(MaxRecord, Qt::Uninitialized);
    const ssize_t size = ::pread(fd, data.data(), size_t(data.size()), 0);
    if (size < 0)
        return false;
    data.truncate(qsizetype(size));
    Record r;
    if (!decode(data, r))
        return true;
    if (r.uid != ::geteuid() || processAlive(long(r.pid), r.started))
        return false;
    if (held >= 0 && !isSameFolder(held, r.fromFolder) && !isSameFolder(held, r.toFolder))
        return false;
    const int fromDir = openRecordedFolder(r.fromFolder, held);
    const int toDir = r.kind == Kind::Reserve ? openRecordedFolder(r.toFolder, held) : -1;
    bool done = false;
    if (fromDir >= 0 && r.kind == Kind::Temporary)
        done =
            recoverTemporary(r, fromDir, [fd](const Record& r) { return writeRecord(fd, r) == 0; });
    else if (fromDir >= 0 && toDir >= 0)
        done = recoverReserve(r, fromDir, toDir);
    if (fromDir >= 0)
        ::close(fromDir);
    if (toDir >= 0)
        ::close(toDir);
    if (done)
        clearRecord(fd);
    return done;
}

void recover(int held, bool make) {
    int folder = -1;
    if (openStateFolder(folder, make) != 0)
        return;
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        ::close(folder);
        return;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, RecordPrefix, sizeof RecordPrefix - 1) == 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const QByteArray& name : names) {
        const int fd = ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A lock that cannot be taken: its process still runs, or another start recovers it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && recoverRecord(fd, held))
            ::unlinkat(folder, name.constData(), 0);
        ::close(fd);
    }
    ::close(folder);
}

} // namespace

int move(int fromDir, const char* from, int toDir, const char* to) {
    return moveNoReplace(fromDir, from, toDir, to, true);
}

int moveThroughTemporaryName(int dir, const char* from, const char* to) {
    // A batch renames on a thread of its own, the Single page on the window's.
    static std::atomic<unsigned> counter = 0;
    OwnRecord& own = ownRecord();
    const std::lock_guard guard(own.lock);
    Record r = recordFor(Kind::Temporary);
    if (const int error = folderIdOf(dir, r.fromFolder))
        return error;
    r.toFolder = r.fromFolder;
    r.from = from;
    r.to = to;
    for (int attempt = 0; attempt < 100; ++attempt) {
        r.temporary = temporaryName(from, long(::getpid()), ++counter);
        r.phase = ToTemporary;
        struct stat st;
        if (statAt(dir, r.temporary, st))
            continue;
        if (const int error = own.write(r))
            return error;
        int error = moveNoReplace(dir, from, dir, r.temporary.constData(), false);
        if (error == EEXIST)
            continue;
        if (error != 0) {
            own.clear();
            return error;
        }
        // The new name is the entry the file has just left, in other letters: an empty file
        // there can only be the reservation.
        r.phase = ToNew;
        error = own.write(r);
        if (error == 0)
            error = moveNoReplace(dir, r.temporary.constData(), dir, to, false);
        if (error == 0) {
            own.clear();
            return 0;
        }
        r.phase = BackToOld;
        const bool recorded = own.write(r) == 0;
        if (moveNoReplace(dir, r.temporary.constData(), dir, from, false) == 0) {
            own.clear();
        } else {
            qCWarning(lcFiles) << "a file is left under the temporary name" << r.temporary
                               << "instead of" << from;
            if (recorded)
                own.keep();
        }
        return error;
    }
    own.clear();
    return EEXIST;
}

void recoverAll() {
    // Made here, on the window's thread: a batch's moves run on a thread that the kernel lets
    // make no folder (RegularFilesOnly).
    recover(-1, true);
}

void recoverIn(int dir) {
    recover(dir, false);
}

QByteArray recordFolderPath() {
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (state.startsWith('/'))
        return state + "/tavelo";
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        if (const passwd* user = ::getpwuid(::getuid()))
            home = user->pw_dir;
    }
    return home + "/.local/state/tavelo";
}

} // namespace NoReplaceMove
