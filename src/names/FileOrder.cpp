/*
 * Counts all eight byte positions in one read, then scatters entries between the two arrays,
 * lowest byte first.
 */
#include "names/FileOrder.h"

#include <utility>

namespace FileOrder {

void radixByHead(SortEntry* entries, SortEntry* spare, size_t n, RadixCounts& counts) {
    for (auto& count : counts)
        count.fill(0);
    for (size_t i = 0; i < n; ++i)
        for (int b = 0; b < 8; ++b)
            ++counts[size_t(b)][(entries[i].head >> (8 * b)) & 0xFF];
    SortEntry* from = entries;
    SortEntry* to = spare;
    for (int b = 0; b < 8; ++b) {
        std::array<size_t, 256>& count = counts[size_t(b)];
        // Reads from[0], so n must be at least 1.
        if (count[(from[0].head >> (8 * b)) & 0xFF] == n)
            continue;
        size_t offset = 0;
        // Counts 2, 0, 3 become start positions 0, 2, 2.
        for (size_t& c : count) {
            const size_t here = c;
            c = offset;
            offset += here;
        }
        // Going forward keeps ties in order, which preserves the earlier passes.
        for (size_t i = 0; i < n; ++i)
            to[count[(from[i].head >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of scatters the result lies in spare.
    if (from != entries)
        std::copy(from, from + n, entries);
}

} // namespace FileOrder
