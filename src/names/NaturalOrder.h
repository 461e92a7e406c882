#pragma once

#include <cstddef>
#include <string_view>

// Natural order of folded names: runs of digits compare by their value, so file2 comes before
// file10. Returns <0, 0 or >0.
int naturalCompare(std::u32string_view a, std::u32string_view b);

// Writes the sort key of a folded name to `out`, which must have room for naturalKeyCapacity()
// bytes, and returns the number of bytes written. Comparing two keys byte by byte (a key that is
// the beginning of another one first) gives the order of naturalCompare(), and two keys are
// equal only for equal names. Sorting by keys is several times faster than comparing names.
size_t writeNaturalKey(char* out, std::u32string_view folded);
constexpr size_t naturalKeyCapacity(size_t foldedLength) {
    return 4 * foldedLength;
}
