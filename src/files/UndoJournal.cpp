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
// Each entry's journal is "undo-journal-" and, in hexadecimal digits, when its operation began,
// its number among those its process began in that millisecond, and its process's run, then the
// phase and its direction: the names sort as the operations began. "undo-journal" alone and
// "undo-journal-<run>" are the journals of earlier versions, one per process, which each locked
// its own.
constexpr char JournalPrefix[] = "undo-journal";
constexpr size_t RunDigits = 16;
constexpr size_t BeganDigits = 16;
constexpr size_t SequenceDigits = 8;
constexpr size_t PhaseDigits = 8;
constexpr size_t EntryNameSize = sizeof JournalPrefix - 1 + 1 + BeganDigits + 1 + SequenceDigits +
                                 1 + RunDigits + 1 + PhaseDigits + 1;
// A process holds an exclusive lock on "undo-run-<run>" while it lives: the entries of a run
// whose lock can be taken are those of a process that has ended.
constexpr char RunLockPrefix[] = "undo-run-";
// Written whole and synced under the journal's name with this after it, then renamed to it.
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
    // Right after the head: the phase of the entry and its direction.
    Phase = 8,
    // Before the end: which planned items the phase did.
    Done = 9,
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

bool isHex(QByteArrayView digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::uint64_t hexValue(QByteArrayView digits) {
    return std::strtoull(digits.toByteArray().constData(), nullptr, 16);
}

QByteArray entryName(const Entry& entry) {
    char name[EntryNameSize + 1];
    std::snprintf(name, sizeof name, "%s-%016llx-%08x-%016llx-%08u%c", JournalPrefix,
                  static_cast<unsigned long long>(entry.began), entry.sequence,
                  static_cast<unsigned long long>(entry.run), entry.phase,
                  entry.applied ? 'a' : 'b');
    return QByteArray(name);
}

// The entry whose journal is `name`; false for any other name.
bool parseEntryName(QByteArrayView name, Entry& out) {
    if (name.size() != qsizetype(EntryNameSize) || !name.startsWith(JournalPrefix))
        return false;
    qsizetype at = qsizetype(sizeof JournalPrefix - 1);
    const auto field = [&](size_t digits, QByteArrayView& value) {
        if (name[at] != '-')
            return false;
        value = name.sliced(at + 1, qsizetype(digits));
        at += 1 + qsizetype(digits);
        return true;
    };
    QByteArrayView began, sequence, run, phase;
    if (!field(BeganDigits, began) || !field(SequenceDigits, sequence) || !field(RunDigits, run) ||
        !field(PhaseDigits, phase) || !isHex(began) || !isHex(sequence) || !isHex(run) ||
        !std::all_of(phase.begin(), phase.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const char direction = name[at];
    if (direction != 'a' && direction != 'b')
        return false;
    out.file = name.toByteArray();
    out.began = std::int64_t(hexValue(began));
    out.sequence = std::uint32_t(hexValue(sequence));
    out.run = hexValue(run);
    out.phase = std::uint32_t(std::strtoul(phase.toByteArray().constData(), nullptr, 10));
    out.applied = direction == 'a';
    out.thisRun = out.run == runId();
    return true;
}

// Whether `name` is the journal of an earlier version: one per process, undo-journal-<run>, or
// before that undo-journal alone.
bool isOldJournalName(QByteArrayView name, std::uint64_t& run) {
    const QByteArrayView prefix(JournalPrefix);
    run = 0;
    if (name == prefix)
        return true;
    if (name.size() != prefix.size() + 1 + qsizetype(RunDigits) || !name.startsWith(prefix) ||
        name[prefix.size()] != '-' || !isHex(name.sliced(prefix.size() + 1)))
        return false;
    run = hexValue(name.sliced(prefix.size() + 1));
    return true;
}

QByteArray runLockName(std::uint64_t run) {
    char name[sizeof RunLockPrefix + RunDigits];
    std::snprintf(name, sizeof name, "%s%016llx", RunLockPrefix,
                  static_cast<unsigned long long>(run));
    return QByteArray(name);
}

// The lock on this process's run, taken before its first journal is written and held until the
// process ends.
class RunLock {
public:
    // 0 or an errno.
    int hold(int folder) {
        const std::lock_guard<std::mutex> guard(lock_);
        // A child made by fork() shares its parent's lock: it lets its copy go, never the lock.
        if (owner_ != ::getpid()) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
            owner_ = ::getpid();
        }
        // Held in this state folder already (the folder is the user's for the whole run; a
        // test moves it).
        struct stat st;
        if (::fstat(folder, &st) != 0)
            return errno;
        if (fd_ >= 0 && st.st_dev == device_ && st.st_ino == inode_)
            return 0;
        const QByteArray name = runLockName(runId());
        const int fd =
            ::openat(folder, name.constData(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
        device_ = st.st_dev;
        inode_ = st.st_ino;
        return 0;
    }

private:
    std::mutex lock_;
    pid_t owner_ = ::getpid();
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

RunLock& runLock() {
    static RunLock lock;
    return lock;
}

// Whether the process of `run`, another than this one, still runs: its lock is held.
bool runStillRuns(int folder, std::uint64_t run) {
    if (run == runId())
        return false;
    const QByteArray name = runLockName(run);
    const int fd = ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Opens the journal `name` of the state folder `folder` for reading, without following a link
// or waiting on a pipe. -1 with errno set.
int openJournal(int folder, const char* name) {
    return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The state folder locked against other processes' commits and listings while its journals are
// looked at, renamed or removed; let go at the end of the scope. A volume that takes no lock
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

// The names in `folder`.
std::vector<QByteArray> namesIn(int folder) {
    std::vector<QByteArray> names;
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// The journal of an earlier version `name`, if the process that wrote it has ended (it took a
// lock on it), becomes an entry of the history, as one of that process's run begun when the
// journal was last written, which `taken` then tells. Called with the folder locked.
bool takeInOldJournal(int folder, const QByteArray& name, std::uint64_t run, Entry& taken) {
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Opened for writing too: a volume that locks through POSIX locks (NFS) takes an exclusive
    // one only on such a file.
    const int fd =
        ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool takenIn = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        taken = Entry();
        taken.began = std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
        taken.run = run;
        taken.file = entryName(taken);
        takenIn = ::renameat(folder, name.constData(), folder, taken.file.constData()) == 0;
        if (takenIn)
            qCInfo(lcJournal).nospace()
                << "the undo journal " << name << " of an earlier version is kept in the history";
    }
    ::close(fd);
    return takenIn;
}

// The entries of `folder` that this process may act on, oldest first, each by its newest phase;
// with `removeStale`, older phases and journals left half written by ended processes are
// removed, and journals of earlier versions taken in. Called with the folder locked.
std::vector<Entry> entriesIn(int folder, bool removeStale) {
    std::vector<Entry> entries;
    std::vector<std::uint64_t> running, ended;
    const auto stillRuns = [&](std::uint64_t run) {
        if (std::find(running.begin(), running.end(), run) != running.end())
            return true;
        if (std::find(ended.begin(), ended.end(), run) != ended.end())
            return false;
        const bool runs = runStillRuns(folder, run);
        (runs ? running : ended).push_back(run);
        return runs;
    };
    for (const QByteArray& name : namesIn(folder)) {
        Entry entry;
        std::uint64_t run = 0;
        if (parseEntryName(name, entry)) {
            if (!stillRuns(entry.run))
                entries.push_back(entry);
        } else if (name.endsWith(NewSuffix) &&
                   parseEntryName(name.chopped(qsizetype(sizeof NewSuffix - 1)), entry)) {
            // Never renamed to its name: the commit did not complete, nothing of it ran.
            if (removeStale && !entry.thisRun && !stillRuns(entry.run))
                ::unlinkat(folder, name.constData(), 0);
        } else if (removeStale && isOldJournalName(name, run)) {
            if (takeInOldJournal(folder, name, run, entry))
                entries.push_back(entry);
        } else if (removeStale && name.startsWith(RunLockPrefix) &&
                   name.size() == qsizetype(sizeof RunLockPrefix - 1 + RunDigits) &&
                   isHex(name.sliced(qsizetype(sizeof RunLockPrefix - 1)))) {
            // The lock of a process that has ended: its entries need none.
            const std::uint64_t lockRun =
                hexValue(name.sliced(qsizetype(sizeof RunLockPrefix - 1)));
            if (lockRun != runId() && !stillRuns(lockRun))
                ::unlinkat(folder, name.constData(), 0);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.before(b) || (a.sameOperation(b) && a.phase < b.phase);
    });
    std::vector<Entry> newest;
    for (Entry& entry : entries) {
        if (!newest.empty() && newest.back().sameOperation(entry)) {
            // A kill right after a later phase was made durable left the one before.
            if (removeStale)
                ::unlinkat(folder, newest.back().file.constData(), 0);
            newest.back() = std::move(entry);
        } else {
            newest.push_back(std::move(entry));
        }
    }
    if (removeStale) {
        // An operation is newer than the entries it left to be done again, when a kill came
        // before it could drop them: they are no way forward from there.
        const auto lastApplied =
            std::find_if(newest.rbegin(), newest.rend(), [](const Entry& e) { return e.applied; });
        if (lastApplied != newest.rend()) {
            const auto end = lastApplied.base() - 1;
            const auto stale = std::remove_if(newest.begin(), end, [folder](const Entry& e) {
                if (e.applied)
                    return false;
                ::unlinkat(folder, e.file.constData(), 0);
                return true;
            });
            newest.erase(stale, end);
        }
    }
    return newest;
}

qsizetype entryLimit = 100;
std::int64_t byteLimit = std::int64_t(200) << 20;

// The entries that could be done again go (redo follows undo only), then the oldest beyond the
// limits. Called with the folder locked.
void trimIn(int folder) {
    std::vector<Entry> entries = entriesIn(folder, true);
    std::erase_if(entries, [folder](const Entry& entry) {
        if (entry.applied)
            return false;
        ::unlinkat(folder, entry.file.constData(), 0);
        return true;
    });
    std::int64_t bytes = 0;
    std::vector<std::int64_t> sizes;
    for (const Entry& entry : entries) {
        struct stat st;
        sizes.push_back(::fstatat(folder, entry.file.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                            ? std::int64_t(st.st_size)
                            : 0);
        bytes += sizes.back();
    }
    size_t first = 0;
    while (entries.size() - first > 1 &&
           (qsizetype(entries.size() - first) > entryLimit || bytes > byteLimit)) {
        ::unlinkat(folder, entries[first].file.constData(), 0);
        bytes -= sizes[first];
        ++first;
    }
    if (first > 0)
        qCInfo(lcJournal) << first << "oldest entries of the undo history were removed";
}

// The path of the journal this process wrote or read last.
QByteArray& lastPath() {
    static QByteArray path;
    return path;
}

std::uint32_t sequenceFor(std::int64_t began) {
    static std::mutex lock;
    static std::int64_t last = 0;
    static std::uint32_t sequence = 0;
    const std::lock_guard<std::mutex> guard(lock);
    sequence = began == last ? sequence + 1 : 0;
    last = began;
    return sequence;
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
        // A restore's item found back already has no place (0).
        if (!in.getName(name) || !in.get(where.inode) || !in.get(where.size) ||
            !in.get(where.time) || !in.get(where.copy) || (where.copy == 0 && out.applied))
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
    // The phase's record is the one right after the head.
    bool pastHead = false;
    bool doneRead = false;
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
        } else if (type == Phase) {
            std::uint32_t phase = 0, applied = 0;
            good = !pastHead && in.get(phase) && in.get(applied) && in.atEnd() && applied <= 1;
            out.phase = phase;
            out.applied = applied == 1;
            pastHead = true;
        } else if (type == Done) {
            std::uint64_t count = 0;
            good = !doneRead && in.get(count) && count == out.size();
            if (good) {
                out.done.resize(size_t(count));
                for (size_t i = 0; good && i < size_t(count); ++i)
                    good = in.get(out.done[i]) && out.done[i] <= 1;
                good = good && in.atEnd();
            }
            doneRead = good;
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
            good = !renames && !doneRead && planned == planEnded && parseTrashed(in, out);
        } else if (type == End) {
            std::uint32_t ending = 0;
            good = (renames || planned ? planEnded : true) && in.get(ending) && in.atEnd() &&
                   ending <= std::uint32_t(Ending::Stopped);
            out.ending = Ending(ending);
            ended = good;
        }
        if (!good)
            return ReadResult::Damaged;
        pastHead = pastHead || type != Head;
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

bool Entry::before(const Entry& other) const {
    if (began != other.began)
        return began < other.began;
    if (sequence != other.sequence)
        return sequence < other.sequence;
    return run < other.run;
}

QByteArray path() {
    return lastPath();
}

void setLimits(qsizetype entries, std::int64_t bytes) {
    entryLimit = entries;
    byteLimit = bytes;
}

int listEntries(std::vector<Entry>& out) {
    out.clear();
    int folder = -1;
    if (const int error = NoReplaceMove::openStateFolder(folder, false))
        return error;
    {
        const FolderLock locked(folder);
        out = entriesIn(folder, true);
    }
    ::close(folder);
    return 0;
}

bool entryEnded(const Entry& entry) {
    int folder = -1;
    if (NoReplaceMove::openStateFolder(folder, false) != 0)
        return false;
    const int fd = openJournal(folder, entry.file.constData());
    ::close(folder);
    if (fd < 0)
        return false;
    // The end record: its head and how the operation ended.
    char tail[RecordHeadSize + sizeof(std::uint32_t)];
    struct stat st;
    bool ended = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= qsizetype(sizeof tail) &&
        ::pread(fd, tail, sizeof tail, st.st_size - qsizetype(sizeof tail)) ==
            qsizetype(sizeof tail)) {
        std::uint32_t type = 0, size = 0;
        std::uint64_t sum = 0;
        std::memcpy(&type, tail, sizeof type);
        std::memcpy(&size, tail + sizeof type, sizeof size);
        std::memcpy(&sum, tail + sizeof type + sizeof size, sizeof sum);
        ended = type == End && size == sizeof(std::uint32_t) &&
                sum == checksum(tail + RecordHeadSize, sizeof(std::uint32_t));
    }
    ::close(fd);
    return ended;
}

void removeEntry(const Entry& entry) {
    int folder = -1;
    if (NoReplaceMove::openStateFolder(folder, false) != 0)
        return;
    if (::unlinkat(folder, entry.file.constData(), 0) != 0 && errno != ENOENT)
        qCWarning(lcJournal) << "the undo journal" << entry.file
                             << "could not be removed:" << std::strerror(errno);
    ::close(folder);
}

ReadResult readEntry(const Entry& entry, Journal& out) {
    int folder = -1;
    lastPath() = NoReplaceMove::recordFolderPath() + '/' + entry.file;
    if (const int error = NoReplaceMove::openStateFolder(folder, false)) {
        if (error == ENOENT || error == ENOTDIR)
            return ReadResult::Missing;
        if (error == EPERM)
            return ReadResult::NotOwn;
        return refused(ReadResult::Unreadable, std::strerror(error));
    }
    // A link is never followed, nor a pipe waited on.
    const int fd = openJournal(folder, entry.file.constData());
    const int openError = errno;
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
            if (n < 0) {
                result = refused(ReadResult::Unreadable, std::strerror(errno));
                break;
            }
            if (n == 0)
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
    // The name and the journal tell one phase.
    if (out.phase != entry.phase || out.applied != entry.applied)
        return refused(ReadResult::Damaged, "its name does not tell its phase");
    return result;
}

ReadResult read(Journal& out) {
    std::vector<Entry> entries;
    if (const int error = listEntries(entries)) {
        if (error == ENOENT || error == ENOTDIR)
            return ReadResult::Missing;
        if (error == EPERM)
            return ReadResult::NotOwn;
        return refused(ReadResult::Unreadable, std::strerror(error));
    }
    if (entries.empty())
        return ReadResult::Missing;
    return readEntry(entries.back(), out);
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

void trimHistory() {
    int folder = -1;
    if (NoReplaceMove::openStateFolder(folder, false) != 0)
        return;
    {
        const FolderLock locked(folder);
        trimIn(folder);
    }
    ::close(folder);
}

void remove() {
    int folder = -1;
    if (NoReplaceMove::openStateFolder(folder, false) != 0)
        return;
    {
        const FolderLock locked(folder);
        for (const Entry& entry : entriesIn(folder, false)) {
            if (entry.thisRun)
                ::unlinkat(folder, entry.file.constData(), 0);
        }
    }
    ::close(folder);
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
    Entry entry;
    entry.began = millisecondsNow(CLOCK_REALTIME);
    entry.sequence = sequenceFor(entry.began);
    entry.run = runId();
    entry.thisRun = true;
    // Phase 0, "a": the operation itself.
    entry.phase = std::uint32_t(-1);
    entry.applied = false;
    beginPhase(entry, true, operation, folder);
    previous_ = Entry();
}

void Writer::beginPhase(const Entry& entry, bool applied, Operation operation,
                        const FolderId& folder) {
    close();
    operation_ = operation;
    head_.clear();
    pending_.clear();
    pendingCount_ = 0;
    chunkCount_ = 0;
    planned_ = 0;
    restores_ = false;
    previous_ = entry;
    entry_ = entry;
    entry_.phase = entry.phase + 1;
    entry_.applied = applied;
    entry_.file = entryName(entry_);
    // A folder whose path the system cannot tell could not be found again.
    pathKnown_ = folder.path.startsWith('/');
    head_.append(Magic, sizeof Magic);
    size_t at = openRecord(head_, Head);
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
    at = openRecord(head_, Phase);
    put(head_, entry_.phase);
    put(head_, std::uint32_t(applied ? 1 : 0));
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

void Writer::planRestore(QByteArrayView name, const TrashedItem& where) {
    restores_ = true;
    startPlanned(Trashed);
    putBytes(head_, name);
    put(head_, where.inode);
    put(head_, where.size);
    put(head_, where.time);
    put(head_, where.copy);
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
    // A restore's places are its plan, which needs no end: they are the journal's items.
    if (operation_ == Operation::Rename || (planned_ > 0 && !restores_)) {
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

void Writer::removeWritten(const char* what, const char* why) {
    close();
    // Cut short, it would read as damage after a kill, and keep the room it took; a phase
    // whose journal is gone leaves no entry telling the files where they no longer are.
    removeEntry(entry_);
    entry_.file.clear();
    qCWarning(lcJournal).nospace() << "the undo journal " << lastPath() << " " << what
                                   << ", the undo stays in memory only: " << why;
}

void Writer::discard() {
    close();
    removeEntry(entry_);
    entry_.file.clear();
}

void Writer::abandon(const char* why) {
    removeWritten("cannot be written and is removed", why);
}

void Writer::giveUp(const char* what, int error) {
    const QByteArray words = QByteArray("could not be written on (") + what + ") and is removed";
    removeWritten(words.constData(), std::strerror(error));
}

int Writer::commit(bool planGoesOn) {
    endPlan(planGoesOn && operation_ == Operation::Rename);
    int folder = -1;
    int error = pathKnown_ ? NoReplaceMove::openStateFolder(folder, true) : ENOENT;
    const QByteArray written = entry_.file + NewSuffix;
    lastPath() = NoReplaceMove::recordFolderPath() + '/' + entry_.file;
    int fd = -1;
    if (error == 0) {
        // This run's entries are never taken for those of a process that has ended: its lock
        // is made and taken with the folder locked, so that no listing finds it unlocked.
        const FolderLock locked(folder);
        error = runLock().hold(folder);
        if (error == 0) {
            fd = ::openat(folder, written.constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_APPEND | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
            if (fd < 0)
                error = errno;
        }
    }
    // Whole and durable under its name before the operation's first change.
    if (error == 0)
        error = writeAll(fd, head_);
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (error == 0 && ::renameat(folder, written.constData(), folder, entry_.file.constData()) != 0)
        error = errno;
    if (error == 0 && ::fsync(folder) != 0)
        error = errno;
    head_ = Bytes();
    if (error != 0) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (folder >= 0) {
            ::unlinkat(folder, written.constData(), 0);
            ::unlinkat(folder, entry_.file.constData(), 0);
        }
        qCWarning(lcJournal).nospace()
            << "the undo journal " << lastPath()
            << " cannot be written, the undo stays in memory only: " << std::strerror(error);
        entry_.file.clear();
    }
    if (folder >= 0) {
        const FolderLock locked(folder);
        if (!previous_.file.isEmpty()) {
            // The phase before is told by this one now; where this one could not be written,
            // the files are about to leave the places it tells.
            ::unlinkat(folder, previous_.file.constData(), 0);
        }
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

void Writer::end(Ending ending, const LargeArray<std::uint8_t>* done) {
    flush();
    if (fd_ < 0)
        return;
    Bytes record;
    if (done) {
        const size_t at = openRecord(record, Done);
        put(record, std::uint64_t(done->size()));
        record.append(reinterpret_cast<const char*>(done->data()), done->size());
        finishRecord(record, at);
    }
    const size_t at = openRecord(record, End);
    put(record, std::uint32_t(ending));
    finishRecord(record, at);
    if (const int error = writeAll(fd_, record))
        giveUp("how the operation ended", error);
    close();
}

} // namespace UndoJournal
