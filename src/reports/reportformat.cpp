#include "reportformat.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

const QLocale &spanish()
{
    static const QLocale l(QLocale::Spanish, QLocale::Spain);
    return l;
}

// Dates may come from the driver as text ("2026-12-06 00:00:00").
QDateTime asDateTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QString) {
        static const QRegularExpression iso(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
        const QString s = v.toString().trimmed();
        if (iso.match(s).hasMatch()) {
            QDateTime dt = QDateTime::fromString(s.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime::fromString(s.left(16).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                           QStringLiteral("yyyy-MM-dd HH:mm"));
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            return dt;
        }
    }
    return QDateTime();
}

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// "1.234.567,50": grouped by thousands with the decimal comma, written out here because the
// locale data groups only numbers of five digits or more.
QString spanishNumber(double d, int decimals)
{
    QString digits = QString::number(std::abs(d), 'f', std::max(0, decimals));
    QString fraction;
    const int point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        fraction = QLatin1Char(',') + digits.mid(point + 1);
        digits.truncate(point);
    }
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    const bool negative = d < 0 && (digits + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative ? QStringLiteral("-") : QString()) + digits + fraction;
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("Sí") : QStringLiteral("No");
}

} // namespace

namespace ReportFormat {

QString value(const QVariant &v, FieldFormat format, int decimals)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (format) {
    case FieldFormat::Date:
    case FieldFormat::DateTime: {
        const QDateTime dt = asDateTime(v);
        if (!dt.isValid())
            return v.toString();
        return dt.toString(format == FieldFormat::Date ? QStringLiteral("dd/MM/yyyy")
                                                       : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case FieldFormat::YesNo: {
        if (v.metaType().id() == QMetaType::Bool)
            return yesNo(v.toBool());
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return yesNo(d != 0);
        const QString s = v.toString().trimmed().toLower();
        return yesNo(s == QLatin1String("true") || s == QLatin1String("verdadero") || s == QLatin1String("sí"));
    }
    case FieldFormat::Number: {
        bool ok = false;
        const double d = isNumber(v) ? v.toDouble(&ok) : v.toString().trimmed().toDouble(&ok);
        return ok ? spanishNumber(d, decimals) : v.toString();
    }
    case FieldFormat::General:
        break;
    }
    if (v.metaType().id() == QMetaType::Bool)
        return yesNo(v.toBool());
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        QLocale l = spanish();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v.toDouble(), 'g', 15);
    }
    const QDateTime dt = asDateTime(v);
    if (dt.isValid())
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return v.toString();
}

QString longDate(const QDate &date)
{
    return spanish().toString(date, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
}

QString substitute(const QString &text, const QDate &date, int page, int pageCount)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar code = text.at(i + 1);
            if (code == QLatin1Char('D')) { out += longDate(date); ++i; continue; }
            if (code == QLatin1Char('p')) { out += QString::number(page); ++i; continue; }
            if (code == QLatin1Char('P')) {
                out += pageCount < 0 ? QStringLiteral("…") : QString::number(pageCount);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QStringList familiesFor(const QString &family)
{
    const QString f = family.trimmed().toLower();
    // Liberation Sans has Arial's metrics, so widths laid out in twips hold. Arial Black is far heavier
    // and wider than Arial bold: DejaVu Sans Bold comes closer to it.
    if (f == QLatin1String("arial black"))
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    if (f == QLatin1String("arial") || f == QLatin1String("tahoma") || f == QLatin1String("ms sans serif")
        || f.isEmpty())
        return {QStringLiteral("Liberation Sans")};
    if (f == QLatin1String("times new roman"))
        return {QStringLiteral("Liberation Serif")};
    if (f == QLatin1String("courier new"))
        return {QStringLiteral("Liberation Mono")};
    return {family};
}

QFont font(const ReportFont &f, double pixelsPerTwip)
{
    QFont font;
    font.setFamilies(familiesFor(f.family));
    const bool black = f.family.trimmed().compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0;
    font.setWeight(black ? QFont::Black : QFont::Weight(qBound(100, f.weight, 900)));
    font.setItalic(f.italic);
    // Sized in device pixels so that one description renders alike on screen, paper and PDF.
    font.setPixelSize(qMax(1, qRound(f.pointSize * 20.0 * pixelsPerTwip)));
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace ReportFormat
