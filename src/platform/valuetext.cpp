/*
 * Reads stored values as numbers and writes numbers back as text for the controls and the
 * recordset. isNull and isNumber classify a QVariant by its type, asNumber builds on both, and
 * numberText writes a double with the default locale's decimal separator.
 */
#include "valuetext.h"

#include <QLocale>
#include <cmath>

namespace ValueText {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool asNumber(const QVariant &v, double *out)
{
    if (isNull(v))
        return false;
    if (isNumber(v)) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        // The C locale reads text with a decimal point whatever the user's locale is; when reading
        // fails, *out keeps what it held.
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok)
            *out = d;
        return ok;
    }
    return false;
}

QString numberText(double d)
{
    // Below 1e15 a whole value fits a qlonglong exactly, so 1500.0 gives "1500". A value such as
    // 2.5 goes to 'g' with 15 significant digits and, under a locale with a decimal comma, becomes
    // "2,5".
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(static_cast<qlonglong>(d));
    QString t = QString::number(d, 'g', 15);
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

}
