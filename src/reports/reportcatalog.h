#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "reportdefinition.h"
#include "reportdocument.h"

// Every printed report of the program by name. Adding a report also registers its preview window in the
// window registry under the report's name, so openers show it with Windows::show("dtrOrigenes").
namespace ReportCatalog {
void add(const ReportDefinition &definition);
const ReportDefinition *find(const QString &name);
QStringList names();

// The report over its command's rows as the database holds them now, laid out as far as it is asked:
// its rows are read as its pages need them. Throws DbError.
ReportDocument open(const ReportDefinition &definition);
// The report laid out whole. Throws DbError.
ReportDocument build(const QString &name);
// The same written to a PDF file without any window. Throws DbError when the rows cannot be read;
// false (reason in *error) when the file cannot be written.
bool renderPdf(const QString &name, const QString &path, QString *error = nullptr);

// Static registration of the descriptions of the module that owns them.
struct Registrar {
    explicit Registrar(const std::function<QVector<ReportDefinition>()> &make)
    {
        for (const ReportDefinition &d : make())
            add(d);
    }
};
}
