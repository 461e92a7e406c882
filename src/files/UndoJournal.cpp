#include "files/UndoJournal.h"

#include "files/FileSystem.h"
#include "files/NoReplaceMove.h"
#include "logging/Logging.h"
#include "names/FileName.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace UndoJournal {

namespace {

constexpr char Magic[8] = {'T', 'A', 'V', 'U', 'N', 'D', 'O', '1'};
// Each process's journal is "undo-journal-" and its run's number in 16 hexadecimal digits, so
// that processes sharing one state folder (two sessions of one user, a container) never write
// over each other's. A process holds an exclusive lock on its journal while it lives: a journal
// whose lock can be taken is one of a process that has ended. "undo-journal" alone is the
// journal of an earlier version, which took no lock.
constexpr char JournalPrefix[] = "undo-journal";
constexpr size_t RunDigits = 16;
// Written whole and synced under the journal's name with this after it, then renamed over the
// journal: the previous journal stays whole until the new one is.
constexpr char NewSuffix[] = ".new";
constexpr std::uint32_t Version = 1;

enum RecordType : std::uint32_t {
    Head = 1,
    // Planned rename steps, up to StepsPerRecord of them.
    Steps = 2,
    // The plan is whole: how many steps it has.
    PlanEnd = 3,
    // Items that went to the Trash.
    Trashed = 4,
    End = 5,
    // Items planned to go to the Trash, up to StepsPerRecord of them.
    ToTrash = 6,
    // The rename steps so far are the first ones; the others follow, then the plan's end.
    PlanGoesOn = 7,
};

constexpr std::uint32_t StepsPerRecord = 4096;
// A record: its type, the size of its contents, their checksum, then the contents.
constexpr qsizetype RecordHeadSize = 2 * sizeof(std::uint32_t) + sizeof(std::uint64_t);
// Far more than 100,000 steps of the longest names take.
constexpr std::int64_t LargestJournal = std::int64_t(1) << 31;
// Trashed items are appended this often, in one write each time.
constexpr std::int64_t FlushInterval = 50;

// Tells this process's journals from those of earlier runs and of other processes, whatever
// number the system gave it; a child made by fork() is a process of its own.
std::uint64_t runId() {
    static std::mutex lock;
    static pid_t owner = 0;
    static std::uint64_t id = 0;
    const std::lock_guard<std::mutex> guard(lock);
    if (owner != ::getpid()) {
        std::random_device random;
        id = (std::uint64_t(random()) << 32) ^ random() ^ std::uint64_t(::getpid());
        owner = ::getpid();
    }
    return id;
}

// This process's journal in the state folder.
QByteArray ownName() {
    char name[sizeof JournalPrefix + 1 + RunDigits];
    std::snprintf(name, sizeof name, "%s-%016llx", JournalPrefix,
                  static_cast<unsigned long long>(runId()));
    return QByteArray(name);
}

// Whether `name` is a journal's (of any process, or of an earlier version), or that of one
// being written (`written`).
bool isJournalName(QByteArrayView name, bool& written) {
    written = name.endsWith(NewSuffix);
    if (written)
        name.chop(qsizetype(sizeof NewSuffix - 1));
    const QByteArrayView prefix(JournalPrefix);
    if (name == prefix)
        return true;
    if (name.size() != prefix.size() + 1 + qsizetype(RunDigits) || !name.startsWith(prefix) ||
        name[prefix.size()] != '-')
        return false;
    return std::all_of(name.begin() + prefix.size() + 1, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The lock on this process's journal, held from the journal's commit (or from read(), for the
// journal of an ended process it takes over) until it is removed or the process ends.
class OwnLock {
public:
    // `fd` is the journal, locked; it is kept, and the lock of any journal before it let go.
    void hold(int fd) {
        const std::lock_guard<std::mutex> guard(lock_);
        takeOwn();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    void release() { hold(-1); }

private:
    // A child made by fork() shares its parent's lock: it lets its copy go, never the lock.
    void takeOwn() {
        if (owner_ != ::getpid() && fd_ >= 0)
            ::close(fd_);
        if (owner_ != ::getpid())
            fd_ = -1;
        owner_ = ::getpid();
    }

    std::mutex lock_;
    pid_t owner_ = ::getpid();
    int fd_ = -1;
};

OwnLock& ownLock() {
    static OwnLock lock;
    return lock;
}

// Opens the journal `name` of the state folder `folder` for reading, without following a link
// or waiting on a pipe. -1 with errno set.
int openJournal(int folder, const char* name) {
    return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Whether `fd` is a regular file of this user, and not locked: the journal of a process that
// has ended, which from then on is locked through `fd`.
bool lockedAsEnded(int fd, struct stat& st) {
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// The state folder locked against other processes' commits and reads while its journals are
// looked at, taken over or removed; let go at the end of the scope. A volume that takes no lock
// on a folder is used without one.
class FolderLock {
public:
    explicit FolderLock(int folder)
        : folder_(::flock(folder, LOCK_EX) == 0 ? folder : -1) {}
    ~FolderLock() {
        if (folder_ >= 0)
            ::flock(folder_, LOCK_UN);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int folder_;
};

// Every journal of `folder` other than this process's that a process that has ended left,
// whole or being written; `each(name, fd)` gets each, locked, and closes it. Called with the
// folder locked.
template <typename Each> void forEachEndedJournal(int folder, const Each& each) {
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    const QByteArray own = ownName();
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        bool written = false;
        if (isJournalName(name, written) && !name.startsWith(own))
            names.emplace_back(name.toByteArray());
    }
    ::closedir(dir);
    for (const QByteArray& name : names) {
        // Opened for writing too: a volume that locks through POSIX locks (NFS) takes an
        // exclusive one only on such a file. Nothing but a regular file is opened so.
        struct stat st;
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        const int fd = ::openat(folder, name.constData(),
                                O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (lockedAsEnded(fd, st))
            each(name, fd, st);
        else
            ::close(fd);
    }
}

// Removes the journals that processes which have ended left in `folder`: a new operation's
// journal takes their place, one level of undo as in memory. Those of processes still running
// stay.
void removeEndedJournals(int folder) {
    const FolderLock locked(folder);
    forEachEndedJournal(folder, [folder](const QByteArray& name, int fd, const struct stat&) {
        ::unlinkat(folder, name.constData(), 0);
        ::close(fd);
    });
}

std::int64_t millisecondsNow(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Damage, not an adversary, is what it catches: eight bytes at a time, so that a plan of a few
// megabytes costs a fraction of a millisecond.
std::uint64_t checksum(const char* data, size_t size) {
    std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        hash = (hash ^ word) * 0xbf58476d1ce4e5b9ull;
        hash ^= hash >> 31;
    }
    for (; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x94d049bb133111ebull;
    return hash ^ (hash >> 29);
}

// Journals are formed in LargeArray, whose blocks of a megabyte and more are huge pages kept for
// reuse: the plan of 100,000 renames is a few megabytes, which page by page would cost more to
// map than to form.
using Bytes = LargeArray<char>;

template <typename T> void put(Bytes& out, T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

void putBytes(Bytes& out, QByteArrayView bytes) {
    put(out, std::uint32_t(bytes.size()));
    out.append(bytes.data(), size_t(bytes.size()));
}

// Opens a record of `type` at the end of `out`; finishRecord() fills in its size and checksum.
size_t openRecord(Bytes& out, RecordType type) {
    const size_t at = out.size();
    put(out, std::uint32_t(type));
    static constexpr char Unfilled[RecordHeadSize] = {};
    out.append(Unfilled, RecordHeadSize - sizeof(std::uint32_t));
    return at;
}

void finishRecord(Bytes& out, size_t at) {
    const size_t start = at + RecordHeadSize;
    const std::uint32_t size = std::uint32_t(out.size() - start);
    const std::uint64_t sum = checksum(out.data() + start, size);
    char* head = out.data() + at + sizeof(std::uint32_t);
    std::memcpy(head, &size, sizeof size);
    std::memcpy(head + sizeof size, &sum, sizeof sum);
}

int writeAll(int fd, const Bytes& data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += size_t(n);
    }
    return 0;
}

class Reader {
public:
    Reader(const char* data, qsizetype size)
        : data_(data)
        , size_(size) {}
    template <typename T> bool get(T& value) {
        if (size_ - pos_ < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, data_ + pos_, sizeof value);
        pos_ += qsizetype(sizeof value);
        return true;
    }
    bool getBytes(QByteArrayView& bytes) {
        std::uint32_t size = 0;
        if (!get(size) || size_ - pos_ < qsizetype(size))
            return false;
        bytes = QByteArrayView(data_ + pos_, qsizetype(size));
        pos_ += qsizetype(size);
        return true;
    }
    // A bare name of a folder: what the journal's names must all be.
    bool getName(QByteArrayView& name) {
        return getBytes(name) && FileNames::isPlainName(name.toByteArray());
    }
    bool atEnd() const { return pos_ == size_; }

private:
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

bool parseHead(Reader& in, Journal& out, bool& ownUser) {
    std::uint32_t version = 0, operation = 0, uid = 0;
    std::uint64_t run = 0;
    QByteArrayView path;
    if (!in.get(version) || version != Version || !in.get(operation) || !in.get(uid) ||
        !in.get(run) || !in.get(out.began) || !in.get(out.folder.device) ||
        !in.get(out.folder.inode) || !in.get(out.folder.fuse) || !in.getBytes(path) ||
        !in.atEnd() || !path.startsWith('/'))
        return false;
    if (operation != std::uint32_t(Operation::Rename) &&
        operation != std::uint32_t(Operation::Trash))
        return false;
    out.operation = Operation(operation);
    out.folder.path = path.toByteArray();
    out.thisRun = run == runId();
    ownUser = uid == ::geteuid();
    return true;
}

bool parseSteps(Reader& in, Journal& out) {
    while (!in.atEnd()) {
        QByteArrayView from, to;
        FileIdentity file;
        if (!in.getName(from) || !in.getName(to) || !in.get(file.inode) || !in.get(file.size) ||
            !in.get(file.modified))
            return false;
        if (!out.names.append(viewOf(from)) || !out.newNames.append(viewOf(to)))
            return false;
        out.identities.push_back(file);
    }
    return true;
}

bool parseToTrash(Reader& in, Journal& out) {
    while (!in.atEnd()) {
        QByteArrayView name;
        std::uint64_t inode = 0;
        if (!in.getName(name) || !in.get(inode) || !out.planned.append(viewOf(name)))
            return false;
        out.plannedInodes.push_back(inode);
    }
    return true;
}

bool parseTrashed(Reader& in, Journal& out) {
    while (!in.atEnd()) {
        QByteArrayView name;
        TrashedItem where;
        if (!in.getName(name) || !in.get(where.inode) || !in.get(where.size) ||
            !in.get(where.time) || !in.get(where.copy) || where.copy == 0)
            return false;
        // The trash folders are numbered by the Trash of each run: this one finds its own.
        where.trash = TrashedItem::VolumeTrash;
        if (!out.names.append(viewOf(name)))
            return false;
        out.trashed.push_back(where);
    }
    return true;
}

// Parses a whole journal; Damaged for anything less, NotOwn for another user's.
ReadResult parse(const QByteArray& data, Journal& out) {
    if (!data.startsWith(QByteArrayView(Magic, sizeof Magic)))
        return ReadResult::Damaged;
    qsizetype pos = sizeof Magic;
    bool headRead = false;
    // A delete's plan, where it has one, is whole before the first item goes to the Trash.
    bool planned = false;
    bool planEnded = false;
    // A rename plan whose first steps were made durable before the others were written: a kill
    // while they were written leaves the last record cut short, and none of its steps ran.
    bool planGoesOn = false;
    bool ended = false;
    while (pos < data.size()) {
        const bool cutMayEndIt = planGoesOn && !planEnded;
        if (ended)
            return ReadResult::Damaged;
        if (data.size() - pos < RecordHeadSize)
            return cutMayEndIt ? ReadResult::Read : ReadResult::Damaged;
        std::uint32_t type = 0, size = 0;
        std::uint64_t sum = 0;
        std::memcpy(&type, data.constData() + pos, sizeof type);
        std::memcpy(&size, data.constData() + pos + sizeof type, sizeof size);
        std::memcpy(&sum, data.constData() + pos + sizeof type + sizeof size, sizeof sum);
        pos += RecordHeadSize;
        if (qsizetype(size) > data.size() - pos)
            return cutMayEndIt ? ReadResult::Read : ReadResult::Damaged;
        if (checksum(data.constData() + pos, size) != sum)
            return ReadResult::Damaged;
        Reader in(data.constData() + pos, qsizetype(size));
        pos += qsizetype(size);
        const bool renames = out.operation == Operation::Rename;
        bool good = false;
        if (!headRead) {
            bool ownUser = false;
            good = type == Head && parseHead(in, out, ownUser);
            if (good && !ownUser)
                return ReadResult::NotOwn;
            headRead = good;
        } else if (type == Steps) {
            good = renames && !planEnded && parseSteps(in, out);
        } else if (type == ToTrash) {
            good = !renames && !planEnded && out.size() == 0 && parseToTrash(in, out);
            planned = planned || good;
        } else if (type == PlanGoesOn) {
            std::uint64_t count = 0;
            good = renames && !planGoesOn && !planEnded && in.get(count) && in.atEnd() &&
                   count == out.size();
            planGoesOn = good;
        } else if (type == PlanEnd) {
            std::uint64_t count = 0;
            good = (renames || planned) && !planEnded && in.get(count) && in.atEnd() &&
                   count == (renames ? out.size() : out.planned.size());
            planEnded = good;
        } else if (type == Trashed) {
            good = !renames && planned == planEnded && parseTrashed(in, out);
        } else if (type == End) {
            std::uint32_t ending = 0;
            good = (renames || planned ? planEnded : true) && in.get(ending) && in.atEnd() &&
                   ending <= std::uint32_t(Ending::Stopped);
            out.ending = Ending(ending);
            ended = good;
        }
        if (!good)
            return ReadResult::Damaged;
    }
    // A plan is written whole before the first change, or its first steps are: one cut short
    // before is damage, not a crash.
    if (!headRead || ((out.operation == Operation::Rename || planned) && !planEnded && !planGoesOn))
        return ReadResult::Damaged;
    return ReadResult::Read;
}

ReadResult refused(ReadResult result, const char* why) {
    qCWarning(lcJournal).nospace() << "the undo journal " << path() << " is refused: " << why;
    return result;
}

} // namespace

QByteArray path() {
    return NoReplaceMove::recordFolderPath() + '/' + ownName();
}

ReadResult read(Journal& out) {
    int folder = -1;
    if (const int error = NoReplaceMove::openStateFolder(folder, false)) {
        // No state folder, or none that can be: nothing was ever journaled.
        if (error == ENOENT || error == ENOTDIR)
            return ReadResult::Missing;
        // A folder refused as not the user's own has been logged.
        if (error == EPERM)
            return ReadResult::NotOwn;
        return refused(ReadResult::Unreadable, std::strerror(error));
    }
    // A link is never followed, nor a pipe waited on.
    const QByteArray own = ownName();
    int fd = openJournal(folder, own.constData());
    int openError = errno;
    if (fd < 0 && openError == ENOENT) {
        // None of this process's own: the latest journal of a process that has ended, taken
        // over under this process's name and lock, so that no other process takes it back too.
        // A journal of a process still running is its own to take back.
        const FolderLock locked(folder);
        QByteArray latest;
        timespec latestTime{};
        forEachEndedJournal(folder, [&](const QByteArray& name, int ended, const struct stat& st) {
            bool written = false;
            const bool later =
                st.st_mtim.tv_sec > latestTime.tv_sec ||
                (st.st_mtim.tv_sec == latestTime.tv_sec && st.st_mtim.tv_nsec > latestTime.tv_nsec);
            if (!isJournalName(name, written) || written || (fd >= 0 && !later)) {
                ::close(ended);
                return;
            }
            if (fd >= 0)
                ::close(fd);
            fd = ended;
            latest = name;
            latestTime = st.st_mtim;
        });
        if (fd >= 0 && ::renameat(folder, latest.constData(), folder, own.constData()) != 0) {
            openError = errno;
            ::close(fd);
            fd = -1;
            ::close(folder);
            return refused(ReadResult::Unreadable, std::strerror(openError));
        }
        if (fd >= 0) {
            // The lock goes with the descriptor kept; this one reads.
            ownLock().hold(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
            qCInfo(lcJournal).nospace()
                << "the undo journal " << latest << " of a process that has ended is taken over";
        }
        openError = fd < 0 ? ENOENT : 0;
    }
    ::close(folder);
    if (fd < 0) {
        if (openError == ENOENT)
            return ReadResult::Missing;
        if (openError == ELOOP)
            return refused(ReadResult::NotOwn, "it is a symbolic link");
        return refused(ReadResult::Unreadable, std::strerror(openError));
    }
    struct stat st;
    ReadResult result = ReadResult::Read;
    QByteArray data;
    if (::fstat(fd, &st) != 0) {
        result = refused(ReadResult::Unreadable, std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        result = refused(ReadResult::NotOwn, "it is not a regular file");
    } else if (st.st_uid != ::geteuid()) {
        result = refused(ReadResult::NotOwn, "it belongs to another user");
    } else if (st.st_size > LargestJournal) {
        result = refused(ReadResult::Damaged, "it is larger than any journal");
    } else {
        data.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::pread(fd, data.data() + done, size_t(data.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += qsizetype(n);
        }
        data.truncate(done);
    }
    ::close(fd);
    if (result != ReadResult::Read)
        return result;
    out = Journal();
    result = parse(data, out);
    if (result == ReadResult::Damaged)
        return refused(result, "it is cut short or damaged");
    if (result == ReadResult::NotOwn)
        return refused(result, "it was written by another user");
    return result;
}

void findTrashedAfterTheLastAppend(Journal& journal, HeldFolder& folder, Trash& trash) {
    const size_t appended = journal.size();
    if (journal.operation != Operation::Trash || journal.planned.size() <= appended)
        return;
    // The appended items are the plan's first ones: anything else is no plan to go on from.
    if (appended > 0 && journal.planned.at(appended - 1) != journal.names.at(appended - 1))
        return;
    // File times are kept with a coarse clock: a second early is still this operation.
    const std::int64_t since = (journal.began - 1000) * 1'000'000;
    PackedNames found;
    LargeArray<TrashedItem> where;
    for (size_t i = appended; i < journal.planned.size(); ++i) {
        const QByteArray name = journal.planned.at(i).toByteArray();
        FileIdentity here;
        const bool stillHere = folder.identify(name, here) != ENOENT;
        TrashedItem item;
        const bool inTrash = folder.findInTrash(trash, journal.folder.path, name, since,
                                                journal.plannedInodes[i], item) == 0;
        // An item still here never went, and none after it: for it, the look only cleared a
        // record the kill left without its file.
        if (stillHere)
            break;
        if (!inTrash)
            continue;
        // The place is numbered by `trash`, which the undo brings the item back with.
        if (!found.append(viewOf(name)))
            break;
        where.push_back(item);
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (!journal.names.append(viewOf(found.at(i))))
            break;
        journal.trashed.push_back(where[i]);
    }
    if (found.size() > 0)
        qCInfo(lcJournal) << found.size()
                          << "items found in the Trash that the undo journal had not yet recorded";
}

void remove() {
    int folder = -1;
    if (NoReplaceMove::openStateFolder(folder, false) == 0) {
        if (::unlinkat(folder, ownName().constData(), 0) != 0 && errno != ENOENT)
            qCWarning(lcJournal) << "the undo journal could not be removed:"
                                 << std::strerror(errno);
        ::close(folder);
    }
    ownLock().release();
}

Writer::~Writer() {
    close();
}

void Writer::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Writer::begin(Operation operation, const FolderId& folder) {
    close();
    operation_ = operation;
    head_.clear();
    pending_.clear();
    pendingCount_ = 0;
    chunkCount_ = 0;
    planned_ = 0;
    // A folder whose path the system cannot tell could not be found again.
    pathKnown_ = folder.path.startsWith('/');
    head_.append(Magic, sizeof Magic);
    const size_t at = openRecord(head_, Head);
    put(head_, Version);
    put(head_, std::uint32_t(operation));
    put(head_, std::uint32_t(::geteuid()));
    put(head_, runId());
    put(head_, millisecondsNow(CLOCK_REALTIME));
    put(head_, folder.device);
    put(head_, folder.inode);
    put(head_, folder.fuse);
    putBytes(head_, folder.path);
    finishRecord(head_, at);
}

void Writer::startPlanned(std::uint32_t type) {
    if (chunkCount_ == 0)
        chunkAt_ = openRecord(head_, RecordType(type));
}

void Writer::endPlanned() {
    ++planned_;
    if (++chunkCount_ == StepsPerRecord) {
        finishRecord(head_, chunkAt_);
        chunkCount_ = 0;
    }
}

void Writer::planTrash(QByteArrayView name, std::uint64_t inode) {
    startPlanned(ToTrash);
    putBytes(head_, name);
    put(head_, inode);
    endPlanned();
}

void Writer::reserveSteps(size_t steps, size_t nameBytes) {
    // Each step: its two names with their sizes, and the file's three numbers; a record head
    // per StepsPerRecord steps, and the plan's end.
    const size_t perStep = 2 * sizeof(std::uint32_t) + 3 * sizeof(std::uint64_t);
    const size_t records = steps / StepsPerRecord + 2;
    head_.reserve(head_.size() + steps * perStep + nameBytes + records * RecordHeadSize +
                  sizeof(std::uint64_t));
}

void Writer::plan(QByteArrayView from, QByteArrayView to, const FileIdentity& file) {
    startPlanned(Steps);
    putBytes(head_, from);
    putBytes(head_, to);
    put(head_, file.inode);
    put(head_, file.size);
    put(head_, file.modified);
    endPlanned();
}

void Writer::endPlan(bool planGoesOn) {
    if (chunkCount_ > 0) {
        finishRecord(head_, chunkAt_);
        chunkCount_ = 0;
    }
    if (operation_ == Operation::Rename || planned_ > 0) {
        const size_t at = openRecord(head_, planGoesOn ? PlanGoesOn : PlanEnd);
        put(head_, planned_);
        finishRecord(head_, at);
    }
}

int Writer::commitRest() {
    if (fd_ < 0)
        return EBADF;
    endPlan(false);
    int error = writeAll(fd_, head_);
    if (error == 0 && ::fdatasync(fd_) != 0)
        error = errno;
    head_ = Bytes();
    if (error != 0)
        abandon(std::strerror(error));
    return error;
}

void Writer::abandon(const char* why) {
    close();
    UndoJournal::remove();
    qCWarning(lcJournal).nospace() << "the undo journal " << path()
                                   << " cannot be written, the undo stays in memory only: " << why;
}

void Writer::giveUp(const char* what, int error) {
    close();
    // Cut short, it would read as damage after a kill, and keep the room it took.
    UndoJournal::remove();
    qCWarning(lcJournal).nospace()
        << "the undo journal " << path() << " could not be written on (" << what
        << ") and is removed, the undo stays in memory only: " << std::strerror(error);
}

int Writer::commit(bool planGoesOn) {
    endPlan(planGoesOn && operation_ == Operation::Rename);
    int folder = -1;
    int error = pathKnown_ ? NoReplaceMove::openStateFolder(folder, true) : ENOENT;
    const QByteArray own = ownName();
    const QByteArray written = own + NewSuffix;
    int fd = -1;
    if (error == 0) {
        // Made and locked at once, with the folder locked: no other process takes it for one
        // that a process which ended left behind.
        const FolderLock locked(folder);
        fd = ::openat(folder, written.constData(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_APPEND | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            error = errno;
    }
    // Whole and durable before it takes the previous journal's place, and that place durable
    // before the operation's first change.
    if (error == 0)
        error = writeAll(fd, head_);
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (error == 0 && ::renameat(folder, written.constData(), folder, own.constData()) != 0)
        error = errno;
    if (error == 0 && ::fsync(folder) != 0)
        error = errno;
    head_ = Bytes();
    if (error == 0) {
        ownLock().hold(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    } else {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (folder >= 0) {
            ::unlinkat(folder, written.constData(), 0);
            ::unlinkat(folder, own.constData(), 0);
        }
        ownLock().release();
        qCWarning(lcJournal).nospace()
            << "the undo journal " << path()
            << " cannot be written, the undo stays in memory only: " << std::strerror(error);
    }
    // The journals of ended processes told operations before this one.
    if (folder >= 0) {
        removeEndedJournals(folder);
        ::close(folder);
    }
    fd_ = fd;
    lastFlush_ = millisecondsNow(CLOCK_MONOTONIC_COARSE);
    return error;
}

void Writer::trashed(QByteArrayView name, const TrashedItem& where) {
    if (fd_ < 0)
        return;
    if (pendingCount_ == 0) {
        pending_.clear();
        openRecord(pending_, Trashed);
    }
    putBytes(pending_, name);
    put(pending_, where.inode);
    put(pending_, where.size);
    put(pending_, where.time);
    put(pending_, where.copy);
    ++pendingCount_;
    if (millisecondsNow(CLOCK_MONOTONIC_COARSE) - lastFlush_ >= FlushInterval)
        flush();
}

void Writer::flush() {
    if (fd_ < 0 || pendingCount_ == 0)
        return;
    finishRecord(pending_, 0);
    pendingCount_ = 0;
    lastFlush_ = millisecondsNow(CLOCK_MONOTONIC_COARSE);
    if (const int error = writeAll(fd_, pending_))
        giveUp("the places in the Trash", error);
}

void Writer::end(Ending ending) {
    flush();
    if (fd_ < 0)
        return;
    Bytes record;
    const size_t at = openRecord(record, End);
    put(record, std::uint32_t(ending));
    finishRecord(record, at);
    if (const int error = writeAll(fd_, record))
        giveUp("how the operation ended", error);
    close();
}

} // namespace UndoJournal
