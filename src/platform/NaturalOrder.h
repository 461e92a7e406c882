#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Natural order of folded names: runs of digits compare by their value, so file2 comes before
// file10. Returns <0, 0 or >0.
int naturalCompare(std::u32string_view a, std::u32string_view b);

// Appends the sort key of a folded name to `key`: comparing two keys byte by byte (a key that
// is the beginning of another one first) gives the order of naturalCompare(), and two keys are
// equal only for equal names. Sorting by keys is several times faster than comparing names.
void appendNaturalKey(std::string& key, std::u32string_view folded);

// The same key written to `out`, which must have room for naturalKeyCapacity() bytes; returns
// the number of bytes written.
size_t writeNaturalKey(char* out, std::u32string_view folded);
constexpr size_t naturalKeyCapacity(size_t foldedLength) {
    return 4 * foldedLength;
}
