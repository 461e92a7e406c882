/*
 * Walks both names together, code point by code point, except where both stand at a digit: there
 * the two whole runs are weighed by value and passed over as one. The first difference decides;
 * without one, the name that ends first comes first.
 */
#include "platform/NaturalOrder.h"

namespace {
bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
} // namespace

int naturalCompare(std::u32string_view a, std::u32string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == U'0')
                ++si;
            while (sj < b.size() && b[sj] == U'0')
                ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            // With leading zeros skipped, more digits means a larger value, so nothing is
            // converted and no run can overflow: 007 against 12 is one digit against two, giving
            // -1.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (size_t k = 0; k < ei - si; ++k)
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            // Equal values: fewer leading zeros first, so the order stays total.
            if (ei - i != ej - j)
                return ei - i < ej - j ? -1 : 1;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j] ? -1 : 1;
            ++i;
            ++j;
        }
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
