#pragma once
#include <QString>
#include <QStringList>

#include "reportdefinition.h"
#include "levelreader.h"
#include "reportdocument.h"

// Every printed report of the program by name. Adding a report also registers its preview window in the
// window registry under the report's name; show() opens it.
namespace ReportCatalog {
// Every report of the program; start-up and tests call it once.
void registerAll();
void add(const ReportDefinition &definition);
const ReportDefinition *find(const QString &name);

// The report over its command's rows as the database holds them now: its rows are read as its pages
// need them, and every statement run is told to `log` when one is given. Throws DbError.
ReportDocument open(const ReportDefinition &definition, ReadLog *log = nullptr);
// The report laid out whole. Throws DbError.
ReportDocument build(const QString &name);
// The same written to a PDF file without any window. Throws DbError when the rows cannot be read;
// false (reason in *error) when the file cannot be written.
bool renderPdf(const QString &name, const QString &path, QString *error = nullptr);

// Shows the preview of a report (one instance per report). Throws DbError for a name the program has no
// report of.
QWidget *show(const QString &name);
}

// The descriptions of each family of reports.
QVector<ReportDefinition> referenceListReports();
QVector<ReportDefinition> dwellingListReports();
QVector<ReportDefinition> visitsReports();
