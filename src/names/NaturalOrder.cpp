#include "names/NaturalOrder.h"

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

namespace {

// A count whose bytes keep the order of the numbers: one byte below 255, else 255 and four
// more bytes, most significant first.
char* writeCount(char* out, size_t count) {
    if (count < 0xFF) {
        *out++ = char(count);
        return out;
    }
    *out++ = char(0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        *out++ = char((count >> shift) & 0xFF);
    return out;
}

// One code point in the UTF-8 pattern, whose byte order is the order of the code points.
char* writePoint(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

size_t writeNaturalKey(char* const begin, std::u32string_view folded) {
    // At most four bytes per code point: a code point takes four at most, and a run of r
    // digits 1 + 1 + r + 1 bytes (5 + r + 5 from 255 digits on).
    char* out = begin;
    size_t i = 0;
    while (i < folded.size()) {
        if (!isDigit(folded[i])) {
            out = writePoint(out, folded[i++]);
            continue;
        }
        // A run of digits: '0' (no other character sorts between the digits), the number of
        // significant digits, the digits, then the number of leading zeros (fewer first).
        size_t start = i;
        while (i < folded.size() && folded[i] == U'0')
            ++i;
        const size_t zeros = i - start;
        start = i;
        while (i < folded.size() && isDigit(folded[i]))
            ++i;
        *out++ = '0';
        out = writeCount(out, i - start);
        for (size_t k = start; k < i; ++k)
            *out++ = char(folded[k]);
        out = writeCount(out, zeros);
    }
    return size_t(out - begin);
}
