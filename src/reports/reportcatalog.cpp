#include "reportcatalog.h"

#include <QMap>

#include "commandreader.h"
#include "dataenvironment.h"
#include "platform/dberror.h"
#include "platform/windows.h"
#include "reportpreview.h"
#include "reportrenderer.h"

namespace {

QMap<QString, ReportDefinition> &catalog()
{
    static QMap<QString, ReportDefinition> all;
    return all;
}

} // namespace

namespace ReportCatalog {

void registerAll()
{
    for (const auto &family : {referenceListReports(), dwellingListReports(), visitsReports()})
        for (const ReportDefinition &d : family)
            add(d);
}

void add(const ReportDefinition &definition)
{
    catalog().insert(definition.name, definition);
    const QString name = definition.name;
    Windows::registerFactory(name, [name]() -> QWidget * { return new ReportPreview(*find(name)); });
}

const ReportDefinition *find(const QString &name)
{
    const auto it = catalog().constFind(name);
    return it == catalog().constEnd() ? nullptr : &it.value();
}

ReportDocument open(const ReportDefinition &definition)
{
    const CommandLevel *command = dteVarnoque::command(definition.dataMember);
    if (!command)
        throw DbError(DbError::QueryFailed,
                      QStringLiteral("No existe el comando \"%1\".").arg(definition.dataMember));
    // Only what the report prints is read.
    return ReportDocument::open(definition, std::make_unique<CommandReader>(*command, definition.boundColumns()));
}

ReportDocument build(const QString &name)
{
    const ReportDefinition *definition = find(name);
    if (!definition)
        throw DbError(DbError::QueryFailed, QStringLiteral("No existe el informe \"%1\".").arg(name));
    ReportDocument document = open(*definition);
    document.layoutAll();
    return document;
}

QWidget *show(const QString &name)
{
    if (!find(name))
        throw DbError(DbError::QueryFailed, QStringLiteral("No existe el informe \"%1\".").arg(name));
    return Windows::show(name);
}

bool renderPdf(const QString &name, const QString &path, QString *error)
{
    return ReportRenderer::writePdf(build(name), path, error);
}

} // namespace ReportCatalog
