#pragma once

#include <QString>
#include <optional>

// Conversions of stored texts to numbers.
namespace Conversions {

// A whole number written in decimal, spaces around it allowed; nothing otherwise.
std::optional<long long> toWholeNumber(const QString& text);

// A 16-bit whole number; 0 when the text is empty, not a number, or out of range.
short toShortOrZero(const QString& text);

// A check box value: 0 or 1; nothing for any other text.
std::optional<int> toCheckValue(const QString& text);

// The count shown in a counter label, read back; 0 when it holds no number.
long long shownCount(const QString& caption);

} // namespace Conversions
