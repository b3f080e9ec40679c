#pragma once
#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "reportdefinition.h"

namespace ReportFormat {
// A bound value as the report prints it; Null (and a missing field) prints as nothing.
QString value(const QVariant &v, FieldFormat format = FieldFormat::General, int decimals = 2);
// A whole number as the windows show it ("43.931").
QString grouped(int n);
// The long Spanish date, "domingo, 6 de diciembre de 2026".
QString longDate(const QDate &date);
// Replaces "%D" (long date), "%p" (page number) and "%P" (page count; "…" while it is not known, below 0).
QString substitute(const QString &text, const QDate &date, int page, int pageCount);
// The installed faces, best first, that stand for a face named by a description (Arial, Arial Black,
// Tahoma...).
QStringList familiesFor(const QString &family);
// The font of an element at a given scale (device pixels per twip).
QFont font(const ReportFont &f, double pixelsPerTwip);
}
