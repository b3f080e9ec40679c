/*
 * Converts between stored values and the texts users see and type, in Spanish style: day/month
 * dates with three-letter months, the decimal comma, dots grouping thousands, and Sí/No. ISO
 * date-times are read by hand into local date-times that are cached per thread, and parseDate then
 * falls back to day/month forms. display picks by format (Yes/No, a date or time pattern, a #,0
 * number pattern) and then by type. parseNumber, parseWhole and sqlNumber take the same steps as
 * TypedNumber's parseDecimal, parseWhole and sqlText.
 */
#include "values.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

const QLocale &spanish()
{
    // Built once and apart from the default locale, so output stays Spanish whatever
    // QLocale::setDefault was given.
    static const QLocale l(QLocale::Spanish, QLocale::Spain);
    return l;
}

char16_t unit(QStringView s, int i)
{
    return s[i].unicode();
}

char16_t unit(QLatin1String s, int i)
{
    // Through uchar, so Latin-1 bytes above 127 come out as their code points and not as negative
    // values.
    return char16_t(uchar(s[i].toLatin1()));
}

// Returns -1 when the range runs past the end or holds a non-digit; "2024-03-05" from 0 with count
// 4 gives 2024.
template <class View> int digits(View s, int from, int count)
{
    if (from + count > s.size())
        return -1;
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = unit(s, i);
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A local date and time. Each one asks the C library for the time zone, which looks at the zone file
// every time: the few thousand distinct values of a list are remembered instead, by each thread apart
// (reports count their pages on threads of their own).
QDateTime localDateTime(QDate date, QTime time)
{
    // thread_local, so each thread keeps its own cache and no locking is needed.
    thread_local QHash<qint64, QDateTime> known;
    // Milliseconds counted from the Julian day origin, one key per date and millisecond of day.
    const qint64 key = date.toJulianDay() * 86400000LL + time.msecsSinceStartOfDay();
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return it.value();
    // The whole cache is dropped at 16384 entries, which bounds its memory.
    if (known.size() >= 16384)
        known.clear();
    // For midnight, startOfDay yields the day's first existing moment when the zone skips
    // midnight.
    const QDateTime dt = time == QTime(0, 0) ? date.startOfDay() : QDateTime(date, time);
    known.insert(key, dt);
    return dt;
}

// "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]", the text already trimmed.
template <class View> QDateTime readIso(View s)
{
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    // The day read succeeds only on ten or more characters, so positions 4 and 7 exist before they
    // are checked.
    if (y < 0 || mo < 0 || d < 0 || unit(s, 4) != u'-' || unit(s, 7) != u'-')
        return QDateTime();
    const QDate date(y, mo, d);
    if (!date.isValid())
        return QDateTime();
    if (s.size() == 10)
        return localDateTime(date, QTime(0, 0));
    // A time needs at least "yyyy-MM-dd HH:mm", 16 characters, with a space or 'T' between date
    // and time.
    if (s.size() < 16 || (unit(s, 10) != u' ' && unit(s, 10) != u'T') || unit(s, 13) != u':')
        return QDateTime();
    const int h = digits(s, 11, 2), mi = digits(s, 14, 2);
    int sec = 0, ms = 0;
    if (s.size() >= 19) {
        if (unit(s, 16) != u':' || (sec = digits(s, 17, 2)) < 0)
            return QDateTime();
        if (s.size() > 20 && unit(s, 19) == u'.') {
            // At most three fraction digits are read and then scaled: ".5" gives 500 ms, and
            // ".1234" gives 123.
            const int fraction = qMin<int>(3, s.size() - 20);
            ms = digits(s, 20, fraction);
            for (int i = fraction; i < 3; ++i)
                ms *= 10;
        }
    }
    // A fraction with a non-digit leaves ms negative, and it is taken as zero.
    const QTime time(h, mi, sec, qMax(ms, 0));
    return time.isValid() ? localDateTime(date, time) : QDateTime();
}

// Qt's Spanish abbreviates September in four letters; every month is shown in three.
const char *const kShortMonths[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};

// The format with each MMM (and only MMM, not MMMM) replaced by the month's three letters, quoted.
QString withShortMonth(const QString &format, int month)
{
    // An invalid date has month 0, so its format passes through unchanged.
    if (month < 1 || month > 12 || !format.contains(QLatin1String("MMM")))
        return format;
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // A quote flips the quoted state and is copied. A doubled '' flips it twice, leaving
            // the state as it was.
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        int run = 1;
        // Runs of M are measured only outside quotes, so MM and MMMM reach Qt as they are.
        while (!quoted && c == QLatin1Char('M') && i + run < format.size() && format.at(i + run) == c)
            ++run;
        // For September, "dd MMM yyyy" becomes "dd 'sep' yyyy".
        if (!quoted && c == QLatin1Char('M') && run == 3)
            out += QLatin1Char('\'') + QLatin1String(kShortMonths[month - 1]) + QLatin1Char('\'');
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

bool isNumberFormat(const QString &f)
{
    // Accepts patterns such as "0", "0.0" and "#,##0.00". Only '#', '0' and ',' may come before an
    // optional dot followed by '0' or '#', and a '0' must appear somewhere.
    static const QRegularExpression shape(QStringLiteral(R"(^[#0,]*0?(\.[0#]+)?$)"));
    return !f.isEmpty() && f.contains(QLatin1Char('0')) && shape.match(f).hasMatch();
}

bool isDateFormat(const QString &f)
{
    // Any d, M or y makes it a date format; otherwise display treats it as a time-only pattern.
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
    // Bool counts as a number, so true reads as 1.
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
        // Text is read with the C locale, whose decimal sign is the dot.
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok)
            *out = d;
        return ok;
    }
    return false;
}

QDateTime parseIsoDateTime(QStringView text)
{
    return readIso(text.trimmed());
}

QDateTime parseIsoDateTime(QLatin1String text)
{
    return readIso(text.trimmed());
}

QTime parseIsoTime(QLatin1String text)
{
    return QTime::fromString(QString(text.trimmed()), Qt::ISODate);
}

QString isoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime asDateTime(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        // A bare date becomes its midnight, built directly without the cache.
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString:
        // Only ISO text is read here; dateTimeOf also takes the day/month forms through parseDate.
        return parseIsoDateTime(v.toString());
    default:
        return QDateTime();
    }
}

QDateTime dateTimeOf(const QVariant &v)
{
    if (isNull(v))
        return QDateTime();
    if (v.typeId() == QMetaType::QString)
        return parseDate(v.toString());
    return asDateTime(v);
}

bool isYes(const QVariant &v)
{
    if (isNull(v))
        return false;
    double d = 0;
    // Numbers and numeric text count as yes when not zero: "0" is no, "2" is yes.
    if (asNumber(v, &d))
        return d != 0;
    const QString s = v.toString().trimmed().toLower();
    // Compared after making the text small, so "Sí", "SI" and "True" are all yes.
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
    // The absolute value is formatted, and any minus is added at the end so grouping never counts
    // the sign.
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
    // A minus appears only when the rounded text keeps a non-zero digit, so -0.001 with two
    // decimals shows "0,00".
    const bool negative = d < 0 && text.contains(nonZero);
    return negative ? QLatin1Char('-') + out : out;
}

QString plainNumber(double d)
{
    // Whole values below 1e15 show without decimals. Others get 15 significant digits with the
    // comma: 1500.5 gives "1500,5".
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(static_cast<qlonglong>(d));
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString date(const QDate &d, const QString &format)
{
    return spanish().toString(d, withShortMonth(format, d.month()));
}

QString dateTime(const QDateTime &dt, const QString &format)
{
    return spanish().toString(dt, withShortMonth(format, dt.date().month()));
}

QString editText(const QVariant &v)
{
    if (isNull(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(v.toDouble());
    case QMetaType::QDate:
        return date(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight is shown as its date alone.
        if (dt.time() == QTime(0, 0))
            return date(dt.date());
        return dateTime(dt, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QString display(const QVariant &v, const QString &format)
{
    if (isNull(v))
        return QString();
    const QString f = format.trimmed();
    // "Yes/No" in any case shows Sí or No.
    if (f.compare(QLatin1String("Yes/No"), Qt::CaseInsensitive) == 0)
        return yesNo(isYes(v));
    // A value that reads as a date-time takes precedence over the number rules, including ISO
    // text.
    const QDateTime dt = asDateTime(v);
    if (dt.isValid()) {
        if (f.isEmpty())
            return date(dt.date());
        if (!isDateFormat(f))
            return spanish().toString(dt.time(), f);
        return hasTimeOfDay(f) ? dateTime(dt, f) : date(dt.date(), f);
    }
    double d = 0;
    // Bool is kept out here, so it reaches the Sí/No branch below.
    if (isNumberFormat(f) && v.typeId() != QMetaType::Bool && asNumber(v, &d)) {
        const int dot = f.indexOf(QLatin1Char('.'));
        // "#,##0.00" gives 2 decimals and, because a comma comes before the dot, grouping.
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
    // With both signs the later one is decimal, so "1.500,50" reads as 1500.5.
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
        // "150.000" reads as 150000, while "1.5" stays 1.5.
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
    const QDateTime iso = parseIsoDateTime(s);
    if (iso.isValid())
        return iso;
    // Day, month and a two-digit year: 00 to 49 are this century's, 50 to 99 the last one's.
    static const QRegularExpression shortYear(QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{2})$"));
    // The same sign must appear twice: "05/03/24" gives 5 March 2024 and "1/2/75" gives 1 February
    // 1975, but "05/03-24" does not match.
    const QRegularExpressionMatch m = shortYear.match(s);
    if (m.hasMatch()) {
        const int yy = m.captured(4).toInt();
        const QDate d(yy < 50 ? 2000 + yy : 1900 + yy, m.captured(3).toInt(), m.captured(1).toInt());
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    // Tried in order, and each must match the whole text: "5/3/2024 9:30" fails the first form and
    // is read by the second.
    for (const char *format : {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy", "d-M-yyyy"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

std::optional<long> parseWhole(const QString &typed)
{
    // Nine digits at most keeps the value within a 32-bit long.
    static const QRegularExpression shape(QStringLiteral("^[+-]?\\d{1,9}$"));
    const QString t = typed.trimmed();
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    return t.toLong();
}

QString sqlNumber(double value)
{
    // Whole values below 1e15 are written with no decimal point; others get 15 significant digits
    // with the dot.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

} // namespace Values
