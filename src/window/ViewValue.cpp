/*
 * Turns a value that may be nothing, a number or a text into text or a yes/no by trying each
 * alternative in turn.
 */
#include "window/ViewValue.h"

#include "window/Conversions.h"

QString ViewValue::text() const {
    if (const auto* n = std::get_if<long long>(&value_))
        return QString::number(*n);
    if (const auto* t = std::get_if<QString>(&value_))
        return *t;
    return {};
}

bool ViewValue::equalsOne() const {
    if (const auto* n = std::get_if<long long>(&value_))
        return *n == 1;
    if (const auto* t = std::get_if<QString>(&value_)) {
        const auto number = Conversions::toWholeNumber(*t);
        // A text that yields no number must fail here before the dereference.
        return number && *number == 1;
    }
    return false;
}
