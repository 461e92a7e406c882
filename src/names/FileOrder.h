#pragma once

// The order of the file list's names by their sort keys (writeNaturalKey()): a radix sort on
// each key's first eight bytes, deeper where many keys share them, and a comparison sort for
// the short runs left.

#include "names/LargeMemory.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Named rather than anonymous: FileList::Scratch, which has linkage, holds these.
namespace FileOrder {

// One matching name on its way into the sorted list.
struct SortEntry {
    // The first eight bytes of the sort key, most significant first: most comparisons end here.
    std::uint64_t head;
    // The how-manieth matching name it is (its key is the how-manieth key).
    std::uint32_t match;
    // Its index in the listing.
    std::uint32_t name;
};

// The first eight bytes of the key [key, key + length), most significant first, zeros after its
// end. Inline: the sort asks it of every entry at every depth.
inline std::uint64_t headOf(const char* key, size_t length) {
    std::uint64_t head = 0;
    if (length >= 8) {
        std::memcpy(&head, key, 8);
        return qFromBigEndian(head);
    }
    for (size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < length ? std::uint8_t(key[i]) : 0);
    return head;
}

// Below this many entries a comparison sort is faster than another radix pass.
constexpr size_t RadixRunSize = 64;

// Sorts [entries, entries + n) by `head` with a least significant digit radix sort, skipping the
// bytes that every entry shares; `spare` has room for n entries. `counts` is working memory.
using RadixCounts = std::array<std::array<size_t, 256>, 8>;
void radixByHead(SortEntry* entries, SortEntry* spare, size_t n, RadixCounts& counts);

// Sorts [entries, entries + n), whose keys agree in their first `depth` bytes and whose heads
// are the eight key bytes from `depth` on, then orders each run of equal heads: with `less` when
// it is short or its keys end within those bytes, else by the next eight bytes
// (`headAt(entry, depth)`, `keySize(entry)`). A comparison sort of 100,000 names spends most of
// its time in mispredicted branches, and names that share a long beginning (p1_000001...,
// p11_000001...) would each be compared byte by byte from the start; this walks the entries a
// few times in a row at each depth.
template <typename HeadAt, typename KeySize, typename Less>
void sortRun(SortEntry* entries, SortEntry* spare, size_t n, size_t depth, RadixCounts& counts,
             const HeadAt& headAt, const KeySize& keySize, const Less& less) {
    radixByHead(entries, spare, n, counts);
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        bool longer = keySize(entries[i]) > depth + 8;
        for (; j < n && entries[j].head == entries[i].head; ++j)
            longer = longer || keySize(entries[j]) > depth + 8;
        if (j - i >= RadixRunSize && longer) {
            for (size_t k = i; k < j; ++k)
                entries[k].head = headAt(entries[k], depth + 8);
            sortRun(entries + i, spare + i, j - i, depth + 8, counts, headAt, keySize, less);
        } else if (j - i > 1) {
            std::sort(entries + i, entries + j, less);
        }
        i = j;
    }
}

// Sorts `entries` by their keys, whose first eight bytes are their heads; `less` orders any two
// entries (the heads first, which it may find equal at any depth).
template <typename HeadAt, typename KeySize, typename Less>
void sortEntries(LargeArray<SortEntry>& entries, LargeArray<SortEntry>& spare, const HeadAt& headAt,
                 const KeySize& keySize, const Less& less) {
    const size_t n = entries.size();
    if (n < RadixRunSize) {
        std::sort(entries.begin(), entries.end(), less);
        return;
    }
    spare.resize(n);
    // One set of counts for every depth: each pass is done with them before it goes deeper.
    RadixCounts counts;
    sortRun(entries.data(), spare.data(), n, 0, counts, headAt, keySize, less);
}

} // namespace FileOrder
