#include "names/LargeMemory.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace LargeMemory {

namespace {
constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t Threshold = size_t(1) << 20;

// Blocks given back are kept for the next block of the same size, up to this much in all. The
// same work (a plan, a batch, a listing) takes blocks of the same sizes each time it runs, and
// memory the system maps anew is cleared on its first touch, 2 MB at a time: for a plan of
// 100,000 renames that costs as much as the plan's own work. Kept blocks stay resident: past
// 16 MB (the plan's and the batch's blocks for 100,000 names) they would only add the sizes
// other work took once to the process's peak.
constexpr size_t KeptAtMost = size_t(16) << 20;

std::mutex keptLock;
// Each block with its mapped size; the latest given back last.
std::vector<std::pair<void*, size_t>> kept;
size_t keptBytes = 0;

size_t mappedSize(size_t bytes) {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

void* takeKept(size_t size) {
    const std::lock_guard<std::mutex> lock(keptLock);
    for (size_t i = kept.size(); i-- > 0;) {
        if (kept[i].second == size) {
            void* const block = kept[i].first;
            kept.erase(kept.begin() + std::ptrdiff_t(i));
            keptBytes -= size;
            return block;
        }
    }
    return nullptr;
}

bool keep(void* block, size_t size) {
    const std::lock_guard<std::mutex> lock(keptLock);
    if (keptBytes + size > KeptAtMost)
        return false;
    try {
        kept.emplace_back(block, size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    keptBytes += size;
    return true;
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
    if (void* block = takeKept(size))
        return block;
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
    else if (!keep(block, mappedSize(bytes)))
        munmap(block, mappedSize(bytes));
}

} // namespace LargeMemory
