#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// How the program reads and writes values as text: one rule for stored values (numbers, dates, yes/no)
// and one for what users type, shared by grids, bound controls, data controls, recordsets and printed
// reports. Numbers read the Spanish way: "1.234.567,50". Dates are written day first; a two-digit year is
// read as one from 1950 to 2049 ("31/12/49" is 2049, "1/1/50" is 1950), the same wherever a date is read.
// Months are shown in three letters ("sep", where Qt's Spanish says "sept").
namespace Values {

// ---- stored values

bool isNull(const QVariant &v);   // invalid or Null
bool isNumber(const QVariant &v); // held as a number (a yes/no value included)
// A number held as one or written as plain text with a decimal point ("12", " 3.5 "); false otherwise.
bool asNumber(const QVariant &v, double *out);
// A date held as one or as the ISO text the database stores ("2026-12-06", "2026-12-06 10:30:00");
// invalid otherwise.
QDateTime asDateTime(const QVariant &v);
// The same, and also text as users write it (parseDate): a value handed over from a box, a criterion.
QDateTime dateTimeOf(const QVariant &v);
// The driver's own form, ISO "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]"; invalid when the text is not one.
// The second reads the driver's bytes as they come.
QDateTime parseIsoDateTime(QStringView text);
QDateTime parseIsoDateTime(QLatin1String text);
// A time of day in the driver's form, "HH:mm[:ss[.zzz]]"; invalid otherwise.
QTime parseIsoTime(QLatin1String text);
// A date, or a date and time, in the driver's form, as a statement binds it.
QString isoDate(const QDate &d);
QString isoDateTime(const QDateTime &dt);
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
// A stored value as a box shows it to be edited: numbers plainly with the decimal comma, a date as
// dd/MM/yyyy (with hh:mm:ss when it has a time of day), text as it is. Null shows as nothing.
QString editText(const QVariant &v);
// A stored value as a grid column shows it: format "" (as stored; a date as dd/MM/yyyy), a date format,
// a number format such as "#,##0.00", or "Yes/No". Null shows as nothing.
QString display(const QVariant &v, const QString &format = QString());

// ---- what users type

// "1500", "1500,50" (decimal comma), "1.500,50", "1.500" (thousands), "1500.5"; nothing when the text is
// empty or not a number.
std::optional<double> parseNumber(const QString &typed);
// A date as users write it: "6/12/2026", "06/12/26", "6-12-2026" (day first, with a time of day or not), or
// in the driver's form "2026-12-06"; invalid otherwise. A two-digit year is read from 1950 to 2049.
QDateTime parseDate(const QString &typed);
// A whole number of up to nine digits (no decimals, no separators), or nothing.
std::optional<long> parseWhole(const QString &typed);
// A number as an SQL statement reads it: "900", "1500.5".
QString sqlNumber(double value);

} // namespace Values
