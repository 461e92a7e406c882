#include "batch/LookupsAhead.h"

#include "files/FileSystem.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

namespace {

// The processors this process may run on.
int processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return int(std::max(1u, std::thread::hardware_concurrency()));
    return CPU_COUNT(&set);
}

void copy(const PackedNames& from, PackedNames& to) {
    to.clear();
    for (size_t i = 0; i < from.size(); ++i)
        to.append(viewOf(from.at(i)));
}

// Where a run is long enough for the helpers to pay for their start, and past which more of
// them only queue on the folder's lock.
constexpr std::int64_t LookAheadFrom = 4096;
constexpr int MostHelpers = 7;

} // namespace

std::unique_ptr<LookupsAhead> LookupsAhead::forRenames(HeldFolder& folder, std::int64_t count) {
    const int helpers = std::min(MostHelpers, processors() - 1);
    if (count < LookAheadFrom || helpers < 3 || !folder.lookupsRunTogether())
        return nullptr;
    try {
        return std::make_unique<LookupsAhead>(folder, helpers);
    } catch (const std::system_error&) {
        // No thread to be had: the renames look their names up themselves.
        return nullptr;
    }
}

LookupsAhead::LookupsAhead(HeldFolder& folder, int helpers)
    : folder_(folder) {
    try {
        for (int i = 0; i < helpers; ++i)
            helpers_.emplace_back([this] { help(); });
    } catch (...) {
        stop();
        throw;
    }
}

LookupsAhead::~LookupsAhead() {
    stop();
}

void LookupsAhead::stop() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
    helpers_.clear();
}

void LookupsAhead::lookUp(const PackedNames& names, const PackedNames& newNames) {
    {
        std::unique_lock lock(mutex_);
        // A helper may still be in the last lookup it took of the round before.
        idle_.wait(lock, [this] { return active_ == 0; });
        copy(names, names_);
        copy(newNames, newNames_);
        total_ = 2 * names_.size();
        next_.store(0);
        ++round_;
    }
    wake_.notify_all();
    takeLookups();
}

void LookupsAhead::help() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || round_ != seen; });
        if (quit_)
            return;
        seen = round_;
        ++active_;
        lock.unlock();
        takeLookups();
        lock.lock();
        if (--active_ == 0)
            idle_.notify_all();
    }
}

void LookupsAhead::takeLookups() {
    // An item's name, then its new name: the items the renames come to first are looked up
    // first.
    for (size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < total_;) {
        const size_t item = i / 2;
        if (i % 2 == 0)
            folder_.lookUp(names_.at(item));
        else if (item < newNames_.size())
            folder_.lookUp(newNames_.at(item));
    }
}
