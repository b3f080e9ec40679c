/*
 * Reads numbers as users type them, with the Spanish comma or the dot as the decimal sign, and
 * yields nothing for text that does not fit. It also writes doubles as text an SQL statement
 * reads.
 */
#include "platform/typednumber.h"

#include <QRegularExpression>
#include <cmath>

namespace TypedNumber {

std::optional<double> parseDecimal(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Whichever separator comes last is the decimal one; the other only groups thousands.
    const int comma = t.lastIndexOf(QLatin1Char(','));
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    // With both signs, the later one is decimal: "1.500,50" becomes "1500.50", and "1,500.50"
    // becomes "1500.50".
    if (comma >= 0 && dot >= 0) {
        if (comma > dot) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (comma >= 0) {
        // A lone comma is the decimal sign, so "1,500,000" is refused rather than guessed.
        if (t.count(QLatin1Char(',')) > 1)
            return std::nullopt;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dot >= 0) {
        // Dots before groups of three digits group thousands, as in "150.000"; a single other dot is
        // the decimal point.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
        // "150.000" gives 150000. "1500.000" does not match, because its first group has four
        // digits, so it reads as 1500.
        if (grouped.match(t).hasMatch())
            t.remove(QLatin1Char('.'));
        else if (t.count(QLatin1Char('.')) > 1)
            return std::nullopt;
    }
    // The final shape check refuses what is left, such as letters, inner spaces or exponents like
    // "1e5".
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long> parseWhole(const QString &text)
{
    // Nine digits at most keeps the value within a 32-bit long.
    static const QRegularExpression shape(QStringLiteral("^[+-]?\\d{1,9}$"));
    const QString t = text.trimmed();
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    return t.toLong();
}

QString sqlText(double value)
{
    // Whole values below 1e15 are written without a decimal point or exponent (900.0 gives "900").
    // Others get 15 significant digits (1500.5 gives "1500.5").
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

}
