#pragma once
#include <QString>
#include <QVariant>

// How the controls and the recordset read a value as a number, and show a number.
namespace ValueText {
bool isNull(const QVariant &v); // invalid or Null
bool isNumber(const QVariant &v); // held as a number (a yes/no value included)
// A number held as one or written as plain text with a decimal point ("12", " 3.5 "); false otherwise.
bool asNumber(const QVariant &v, double *out);
// Whole numbers without decimals, others with up to 15 digits and the locale's decimal separator.
QString numberText(double d);
}
