#include "reportformat.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include "platform/values.h"

#include <cmath>

namespace {

// A report prints the same few dates again and again: each is written out once.
QString shortDate(const QDate &date)
{
    static thread_local QHash<QDate, QString> written;
    auto it = written.constFind(date);
    if (it == written.constEnd()) {
        if (written.size() > 4096)
            written.clear();
        it = written.insert(date, Values::date(date));
    }
    return it.value();
}

} // namespace

namespace ReportFormat {

QString value(const QVariant &v, FieldFormat format, int decimals)
{
    if (Values::isNull(v))
        return QString();
    switch (format) {
    case FieldFormat::Date:
    case FieldFormat::DateTime: {
        const QDateTime dt = Values::asDateTime(v);
        if (!dt.isValid())
            return v.toString();
        return format == FieldFormat::Date ? shortDate(dt.date()) : Values::dateTime(dt);
    }
    case FieldFormat::YesNo:
        return Values::yesNo(Values::isYes(v));
    case FieldFormat::Number: {
        double d = 0;
        return Values::asNumber(v, &d) ? Values::number(d, decimals) : v.toString();
    }
    case FieldFormat::General:
        break;
    }
    const QDateTime dt = Values::asDateTime(v);
    if (dt.isValid())
        return dt.time() == QTime(0, 0) ? shortDate(dt.date()) : Values::dateTime(dt);
    return Values::display(v);
}

QString grouped(int n)
{
    return Values::number(n, 0);
}

QString longDate(const QDate &date)
{
    // Every page prints it.
    static thread_local QPair<QDate, QString> last;
    if (last.first != date || last.second.isEmpty())
        last = {date, Values::date(date, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"))};
    return last.second;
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
    // Unhinted, a line measures the same on screen, on paper and in a PDF file.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace ReportFormat
