#include "files/FolderWatch.h"

#include "logging/Logging.h"

#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// How long the folder must be quiet before a change is told, and how long a change may wait
// while others keep coming.
constexpr int QuietMs = 200;
constexpr qint64 LongestWaitMs = 1000;

constexpr std::uint32_t ShownFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                            IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t ChainEvents = IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;

// Whether the kernel hears every change to a folder of this volume: a network file system, or
// one served by a FUSE process, is changed by others it never hears of.
bool kernelSeesEveryChange(const QByteArray& folder) {
    struct statfs volume;
    if (::statfs(folder.constData(), &volume) != 0)
        return false;
    switch (std::uint32_t(volume.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE
    case 0x00C36400: // Ceph
    case 0x01021997: // 9P
    case 0x5346414F: // AFS
    case 0x73757245: // Coda
    case 0x01161970: // GFS2
    case 0x7461636F: // OCFS2
        return false;
    default:
        return true;
    }
}

} // namespace

FolderWatch::FolderWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , onChange_(std::move(changed)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietMs);
    connect(&quiet_, &QTimer::timeout, this, &FolderWatch::changed);
}

FolderWatch::~FolderWatch() {
    close();
}

void FolderWatch::watch(const QByteArray& folder) {
    folder_ = folder;
    if (paused_ == 0)
        open();
}

void FolderWatch::open() {
    removeWatches();
    if (refused_ || !folder_.startsWith('/'))
        return;
    if (fd_ < 0)
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ++watchNumber_;
    const auto refuse = [this](const char* what) {
        refused_ = true;
        qCWarning(lcWatch) << what << std::strerror(errno)
                           << "- the lists follow the folder only when it is read again";
        close();
    };
    if (fd_ < 0)
        return refuse("no folder watch:");
    // The shown folder, then each folder above it with the name of the next one down.
    QByteArray path = folder_;
    QByteArray child;
    for (;;) {
        const int wd = ::inotify_add_watch(fd_, path.constData(),
                                           child.isEmpty() ? ShownFolderEvents : ChainEvents);
        if (wd < 0) {
            if (errno == ENOSPC || errno == ENOMEM)
                return refuse("the system refuses another folder watch:");
            // A folder above that cannot be read: the chain is watched below it only.
            qCDebug(lcWatch) << "cannot watch" << path << ":" << std::strerror(errno);
        } else {
            watches_.emplace_back(wd, child);
            if (child.isEmpty())
                seesEveryChange_ = kernelSeesEveryChange(folder_);
        }
        if (path == "/")
            break;
        const qsizetype slash = path.lastIndexOf('/');
        child = path.mid(slash + 1);
        path.truncate(slash > 0 ? slash : 1);
    }
    if (!notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &FolderWatch::read);
    }
}

void FolderWatch::removeWatches() {
    // Removing a watch lets the kernel free it later; closing the descriptor waits until every
    // watch of it is freed, which takes tens of milliseconds at times, in front of each batch.
    for (const auto& watch : watches_)
        ::inotify_rm_watch(fd_, watch.first);
    watches_.clear();
    // What the removed watches saw, and their removals, are of watches no longer in place.
    if (fd_ >= 0) {
        char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0) {
        }
    }
    ++watchNumber_;
    seesEveryChange_ = false;
    quiet_.stop();
}

void FolderWatch::close() {
    removeWatches();
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void FolderWatch::read() {
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool relevant = false;
    for (;;) {
        const ssize_t size = ::read(fd_, buffer, sizeof buffer);
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                relevant = true;
                continue;
            }
            for (const auto& [wd, child] : watches_) {
                if (wd != event->wd)
                    continue;
                // In a folder above, only the next folder of the chain counts.
                relevant = relevant || child.isEmpty() ||
                           (event->len > 0 &&
                            child == QByteArrayView(static_cast<const char*>(event->name)));
                break;
            }
        }
    }
    if (!relevant)
        return;
    ++changesSeen_;
    if (!quiet_.isActive())
        firstPending_.start();
    // Restarted while changes keep coming, but never beyond the longest wait.
    if (!quiet_.isActive() || firstPending_.elapsed() < LongestWaitMs - QuietMs)
        quiet_.start();
}

void FolderWatch::changed() {
    qCDebug(lcWatch) << "the folder changed:" << folder_;
    if (onChange_)
        onChange_();
}

bool FolderWatch::changesPending() const {
    if (quiet_.isActive())
        return true;
    pollfd unread{fd_, POLLIN, 0};
    return watching() && ::poll(&unread, 1, 0) > 0;
}

void FolderWatch::discardPending() {
    if (fd_ < 0)
        return;
    char buffer[4096];
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
    quiet_.stop();
    // What was dropped unread may have come after a listing that relies on the watch.
    ++changesSeen_;
}

FolderWatch::Mark FolderWatch::mark() {
    if (fd_ >= 0)
        read();
    return {watchNumber_, changesSeen_};
}

bool FolderWatch::unchangedSince(const Mark& since) {
    if (fd_ < 0 || !seesEveryChange_)
        return false;
    read();
    return since.watch == watchNumber_ && since.changes == changesSeen_;
}

void FolderWatch::pause() {
    if (paused_++ == 0)
        removeWatches();
}

void FolderWatch::resume() {
    if (paused_ > 0 && --paused_ == 0)
        open();
}
