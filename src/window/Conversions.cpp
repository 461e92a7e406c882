/*
 * The other conversions build on toWholeNumber(), whose empty result covers blank text, stray
 * characters and overflow alike; each then checks its own range or picks its fallback.
 */
#include "window/Conversions.h"

#include <limits>

namespace Conversions {

std::optional<long long> toWholeNumber(const QString& text) {
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

short toShortOrZero(const QString& text) {
    const auto value = toWholeNumber(text);
    // Checked before narrowing: 40000 gives 0, where the bare cast would wrap to -25536.
    if (!value || *value < std::numeric_limits<short>::min() ||
        *value > std::numeric_limits<short>::max())
        return 0;
    return short(*value);
}

std::optional<int> toCheckValue(const QString& text) {
    const auto value = toWholeNumber(text);
    if (!value || (*value != 0 && *value != 1))
        return std::nullopt;
    return int(*value);
}

long long shownCount(const QString& caption) {
    return toWholeNumber(caption).value_or(0);
}

} // namespace Conversions
