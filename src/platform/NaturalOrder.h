#pragma once

#include <string_view>

// Natural order of folded names: runs of digits compare by their value, so file2 comes before
// file10. Returns <0, 0 or >0.
int naturalCompare(std::u32string_view a, std::u32string_view b);
