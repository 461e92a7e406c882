#pragma once

#include "names/PackedNames.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HeldFolder;

// Renames in one folder take its lock one at a time, and each looks its two names up first; on
// a volume whose lookups run side by side under a shared lock (ext4), looking a chunk's names
// up on a few threads before the chunk's renames leaves the kernel's cache holding them, and
// the renames a tenth to a sixth shorter (100,000 renames: about 1.5 s instead of 1.7 s with
// seven helpers). The lookups change nothing; a lookup still running when a rename comes only
// delays it.
class LookupsAhead {
public:
    // Helpers for a run of `count` renames in `folder`; none where looking ahead does not pay:
    // a run of less than a chunk, a volume where it was not measured to help, or fewer than
    // four processors to share (with two, the lookups cost the renames what they save).
    static std::unique_ptr<LookupsAhead> forRenames(HeldFolder& folder, std::int64_t count);

    LookupsAhead(HeldFolder& folder, int helpers);
    ~LookupsAhead();
    LookupsAhead(const LookupsAhead&) = delete;
    LookupsAhead& operator=(const LookupsAhead&) = delete;

    // Looks up every name of `names` and of `newNames` (empty, or one new name per name), on the
    // helpers and on this thread, which returns once each lookup has been taken by one of them. The
    // names are copied: the caller may lay out the next ones at once.
    void lookUp(const PackedNames& names, const PackedNames& newNames);

private:
    void stop();
    void help();
    void takeLookups();

    HeldFolder& folder_;
    std::mutex mutex_;
    // A helper waits on `wake_` for the next round, and the next round on `idle_` for every
    // helper to have left the names of the one before.
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t round_ = 0;
    int active_ = 0;
    bool quit_ = false;
    // The round's names, and the next of them to look up: item i's name is lookup 2i, its new
    // name (where there are new names) lookup 2i + 1.
    PackedNames names_;
    PackedNames newNames_;
    size_t total_ = 0;
    std::atomic<size_t> next_ = 0;
    std::vector<std::thread> helpers_;
};
