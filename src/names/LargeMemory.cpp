#include "names/LargeMemory.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <sys/mman.h>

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
