#include "values.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

const QLocale &spanish()
{
    static const QLocale l(QLocale::Spanish, QLocale::Spain);
    return l;
}

int digits(QStringView s, int from, int count)
{
    if (from + count > s.size())
        return -1;
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

bool isNumberFormat(const QString &f)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[#0,]*0?(\.[0#]+)?$)"));
    return !f.isEmpty() && f.contains(QLatin1Char('0')) && shape.match(f).hasMatch();
}

bool isDateFormat(const QString &f)
{
    return f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('M')) || f.contains(QLatin1Char('y'));
}

bool hasTimeOfDay(const QString &f)
{
    return f.contains(QLatin1Char('h')) || f.contains(QLatin1Char('H')) || f.contains(QLatin1Char('m'));
}

} // namespace

namespace Values {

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
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok)
            *out = d;
        return ok;
    }
    return false;
}

QDateTime parseIsoDateTime(QStringView t)
{
    while (!t.isEmpty() && t.front().isSpace())
        t = t.mid(1);
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return QDateTime();
    const QDate d(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
    if (!d.isValid())
        return QDateTime();
    if (t.size() == 10)
        return QDateTime(d, QTime(0, 0));
    if (t.size() < 16 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':')
        return QDateTime();
    int second = 0, msec = 0;
    if (t.size() > 16) {
        if (t[16] != u':' || (second = digits(t, 17, 2)) < 0)
            return QDateTime();
        if (t.size() > 19) {
            if (t[19] != u'.' || t.size() == 20)
                return QDateTime();
            const QStringView fraction = t.mid(20, 3);
            msec = digits(fraction, 0, fraction.size());
            for (qsizetype i = fraction.size(); i < 3; ++i)
                msec *= 10;
            if (msec < 0 || digits(t, 20, t.size() - 20) < 0)
                return QDateTime();
        }
    }
    const QTime time(digits(t, 11, 2), digits(t, 14, 2), second, msec);
    return time.isValid() ? QDateTime(d, time) : QDateTime();
}

QDateTime asDateTime(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString:
        return parseIsoDateTime(v.toString());
    default:
        return QDateTime();
    }
}

bool isYes(const QVariant &v)
{
    if (isNull(v))
        return false;
    double d = 0;
    if (asNumber(v, &d))
        return d != 0;
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("true") || s == QLatin1String("verdadero") || s == QStringLiteral("sí")
        || s == QLatin1String("si");
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Sí") : QStringLiteral("No");
}

// Written out here because the locale data groups only numbers of five digits or more.
QString number(double d, int decimals, bool grouped)
{
    QString text = QString::number(std::fabs(d), 'f', std::max(0, decimals));
    QString integer = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = decimals > 0 ? text.section(QLatin1Char('.'), 1) : QString();
    if (grouped)
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, QLatin1Char('.'));
    QString out = integer;
    if (decimals > 0)
        out += QLatin1Char(',') + fraction;
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    const bool negative = d < 0 && text.contains(nonZero);
    return negative ? QLatin1Char('-') + out : out;
}

QString plainNumber(double d)
{
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(static_cast<qlonglong>(d));
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString date(const QDate &d, const QString &format)
{
    return spanish().toString(d, format);
}

QString dateTime(const QDateTime &dt, const QString &format)
{
    return spanish().toString(dt, format);
}

QString display(const QVariant &v, const QString &format)
{
    if (isNull(v))
        return QString();
    const QString f = format.trimmed();
    if (f.compare(QLatin1String("Yes/No"), Qt::CaseInsensitive) == 0)
        return yesNo(isYes(v));
    const QDateTime dt = asDateTime(v);
    if (dt.isValid()) {
        if (f.isEmpty())
            return date(dt.date());
        if (!isDateFormat(f))
            return spanish().toString(dt.time(), f);
        return hasTimeOfDay(f) ? dateTime(dt, f) : date(dt.date(), f);
    }
    double d = 0;
    if (isNumberFormat(f) && v.typeId() != QMetaType::Bool && asNumber(v, &d)) {
        const int dot = f.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 0 : f.size() - dot - 1;
        const bool grouped = f.left(dot < 0 ? f.size() : dot).contains(QLatin1Char(','));
        return number(d, decimals, grouped);
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return plainNumber(v.toDouble());
    if (v.typeId() == QMetaType::Bool)
        return yesNo(v.toBool());
    return v.toString();
}

std::optional<double> parseNumber(const QString &typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Whichever separator comes last is the decimal one; the other only groups thousands.
    const int comma = t.lastIndexOf(QLatin1Char(','));
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    if (comma >= 0 && dot >= 0) {
        if (comma > dot) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (comma >= 0) {
        if (t.count(QLatin1Char(',')) > 1)
            return std::nullopt;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dot >= 0) {
        // Dots before groups of three digits group thousands, as in "150.000"; a single other dot is
        // the decimal point.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
        if (grouped.match(t).hasMatch())
            t.remove(QLatin1Char('.'));
        else if (t.count(QLatin1Char('.')) > 1)
            return std::nullopt;
    }
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QDateTime parseDate(const QString &typed)
{
    const QString s = typed.trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "d/M/yyyy H:mm:ss",
                               "d/M/yyyy H:mm", "d/M/yyyy", "d-M-yyyy", "d/M/yy"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(format));
        if (dt.isValid()) {
            // Two-digit years are read as this century's or the last half of the previous one.
            if (QByteArray(format) == "d/M/yy" && dt.date().year() < 1950)
                dt = dt.addYears(100);
            return dt;
        }
    }
    return QDateTime();
}

std::optional<long> parseWhole(const QString &typed)
{
    static const QRegularExpression shape(QStringLiteral("^[+-]?\\d{1,9}$"));
    const QString t = typed.trimmed();
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    return t.toLong();
}

QString sqlNumber(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

} // namespace Values
