#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// Tells when other programs change the shown folder: entries made, removed or renamed in it, the
// folder itself removed or moved away, or one of the folders above it (the tree's chain)
// removed or renamed. Changes are gathered (inotify) and told once they have been quiet for a
// moment, and at least every second while they go on, so that a burst of ten thousand files
// costs one or two refreshes rather than one per file. Where the system refuses a watch (its
// limits), nothing is told and the lists behave as without a watch; that is logged once.
class FolderWatch : public QObject {
public:
    // A moment of the watch: which watch was in place and how many changes it had seen.
    struct Mark {
        std::uint64_t watch = 0;
        std::uint64_t changes = 0;
    };

    explicit FolderWatch(std::function<void()> changed, QObject* parent = nullptr);
    ~FolderWatch() override;

    // Watches `folder` (an absolute path) and the folders above it from now on.
    void watch(const QByteArray& folder);
    // Drops the changes seen so far: the caller has just read the folder again after work of
    // its own, which needs no second refresh.
    void discardPending();
    // Stops watching until resume(): a batch's own renames are not watched one by one (each
    // would cost the system a queued event); the batch's end reads the folder anyway.
    void pause();
    void resume();

    // Whether a watch is in place.
    bool watching() const { return fd_ >= 0 && !watches_.empty(); }
    // Whether changes have been seen that are not told yet, or wait to be read.
    bool changesPending() const;

    // The folder watched, as given to watch().
    const QByteArray& folder() const { return folder_; }
    // Now, for unchangedSince(): taken before a listing of the watched folder begins.
    Mark mark();
    // Whether the watched folder's entries are still what a listing begun after `since` found:
    // the same watch has been in place on the folder and on the folders above it all along, it
    // has seen no change since, and the folder's volume is one where the kernel sees every
    // change (not a network or FUSE volume, whose other clients it does not hear). Reads what
    // the system has queued first.
    bool unchangedSince(const Mark& since);

private:
    void open();
    // Stops every watch in place, keeping the descriptor for the next ones.
    void removeWatches();
    void close();
    void read();
    void changed();

    std::function<void()> onChange_;
    QByteArray folder_;
    int fd_ = -1;
    // Counts the watches put in place, and the relevant changes seen.
    std::uint64_t watchNumber_ = 0;
    std::uint64_t changesSeen_ = 0;
    // Whether the shown folder itself is watched, on a volume whose changes the kernel all sees.
    bool seesEveryChange_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Per watch descriptor: the name of the entry of interest in that folder (the next folder
    // of the chain), empty for the shown folder itself, where every entry counts.
    std::vector<std::pair<int, QByteArray>> watches_;
    QTimer quiet_;
    QElapsedTimer firstPending_;
    bool refused_ = false;
    int paused_ = 0;
};
