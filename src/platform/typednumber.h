#pragma once
#include <QString>
#include <optional>

// Numbers as users type them: "1500", "1500,50" (Spanish decimal comma), "1.500,50", "1500.5".
namespace TypedNumber {
// A number, or nothing when the text is empty or not a number.
std::optional<double> parseDecimal(const QString &text);
// A whole number (no decimals, no thousands separators), or nothing.
std::optional<long> parseWhole(const QString &text);
// The number as an SQL statement reads it: "900", "1500.5".
QString sqlText(double value);
}
