#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// How the program reads and writes values as text: one rule for stored values (numbers, dates, yes/no)
// and one for what users type, shared by grids, bound controls, data controls and printed reports.
// Numbers read the Spanish way: "1.234.567,50".
namespace Values {

// ---- stored values

bool isNull(const QVariant &v);   // invalid or Null
bool isNumber(const QVariant &v); // held as a number (a yes/no value included)
// A number held as one or written as plain text with a decimal point ("12", " 3.5 "); false otherwise.
bool asNumber(const QVariant &v, double *out);
// A date held as one or as the ISO text the database stores ("2026-12-06", "2026-12-06 10:30:00");
// invalid otherwise.
QDateTime asDateTime(const QVariant &v);
// ISO "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]"; invalid when the text is not one.
QDateTime parseIsoDateTime(QStringView text);
// A yes/no value: true for a non-zero number, true, "true", "verdadero", "sí".
bool isYes(const QVariant &v);

// ---- text shown to the user

QString yesNo(bool yes); // "Sí" / "No"
// Grouped by thousands with the decimal comma and exactly `decimals` decimals: "1.234.567,50".
QString number(double d, int decimals, bool grouped = true);
// Whole numbers without decimals, others with up to 15 significant digits and the decimal comma.
QString plainNumber(double d);
// A date in a format such as "dd/MM/yyyy" or "d-MMM-yy", with Spanish month names.
QString date(const QDate &d, const QString &format = QStringLiteral("dd/MM/yyyy"));
QString dateTime(const QDateTime &dt, const QString &format = QStringLiteral("dd/MM/yyyy HH:mm"));
// A stored value as a grid column shows it: format "" (as stored; a date as dd/MM/yyyy), a date format,
// a number format such as "#,##0.00", or "Yes/No". Null shows as nothing.
QString display(const QVariant &v, const QString &format = QString());

// ---- what users type

// "1500", "1500,50" (decimal comma), "1.500,50", "1.500" (thousands), "1500.5"; nothing when the text is
// empty or not a number.
std::optional<double> parseNumber(const QString &typed);
// A date as users write it: "6/12/2026", "06/12/26", "6-12-2026", "2026-12-06" (with a time of day or not);
// invalid otherwise.
QDateTime parseDate(const QString &typed);
// A whole number of up to nine digits (no decimals, no separators), or nothing.
std::optional<long> parseWhole(const QString &typed);
// A number as an SQL statement reads it: "900", "1500.5".
QString sqlNumber(double value);

} // namespace Values
