#pragma once

#include <QString>
#include <variant>

// A view-state value: nothing (never written), a whole number, or a text (as restored from the
// settings store).
class ViewValue {
public:
    ViewValue() = default;
    ViewValue(long long number)
        : value_(number) {}
    ViewValue(const QString& text)
        : value_(text) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    // "" for nothing, the decimal digits of a number, a text itself.
    QString text() const;
    // Nothing counts as 0, a number as itself, a text as the number it spells.
    bool equalsOne() const;

private:
    std::variant<std::monostate, long long, QString> value_;
};
