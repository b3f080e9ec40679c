/*
 * Keeps every report definition in one process-wide map keyed by name and opens reports over live
 * data. add() stores a copy and registers a window factory that looks the definition up again by
 * name each time a preview is built. open() resolves the command and reads its first rows through
 * a content source on its own connection. It hands the document a factory whose ShapeSources each
 * open another connection. The content source and every ShapeSource share one CommandKeys. build()
 * lays out every page, and renderPdf() writes that result.
 */
#include "reportcatalog.h"

#include <QMap>

#include "commandsource.h"
#include "dataenvironment.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/windows.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "shapesource.h"

namespace {

QMap<QString, ReportDefinition> &catalog()
{
    // Constructed on first call and kept for the rest of the program; no shown code removes
    // entries.
    static QMap<QString, ReportDefinition> all;
    return all;
}

} // namespace

namespace ReportCatalog {

void registerAll()
{
    // QMap::insert replaces a definition of the same name, so a later family's report of that name
    // wins and its factory is registered again.
    for (const auto &family : {referenceListReports(), dwellingListReports(), visitsReports()})
        for (const ReportDefinition &d : family)
            add(d);
}

void add(const ReportDefinition &definition)
{
    catalog().insert(definition.name, definition);
    const QString name = definition.name;
    // The factory keeps the name, not a pointer, and dereferences find() when the window is built;
    // that relies on the name still being in the catalog.
    Windows::registerFactory(name, [name]() -> QWidget * { return new ReportPreview(*find(name)); });
}

const ReportDefinition *find(const QString &name)
{
    const auto it = catalog().constFind(name);
    return it == catalog().constEnd() ? nullptr : &it.value();
}

ReportDocument open(const ReportDefinition &definition, ReadLog *log)
{
    const CommandLevel *command = dteVarnoque::command(definition.dataMember);
    if (!command)
        throw DbError(DbError::QueryFailed,
                      QStringLiteral("No existe el comando \"%1\".").arg(definition.dataMember));
    const QStringList walked = PageWalker::walkedLevels(definition);
    // One set of keys shared by the content source and every shape source the factory makes.
    auto keys = std::make_shared<CommandKeys>();
    // Each reader has a connection of its own, so that the report reads the database as it stands
    // without waiting on the program's own statements, and the count on its own thread.
    const auto connect = [] {
        auto connection = std::make_unique<Connection>();
        connection->open(dteVarnoque::connectionString());
        return connection;
    };
    auto content = std::make_unique<CommandSource>(*command, connect(), definition.boundColumns(), keys);
    content->setLog(log);
    // Reading the first rows here reports a command that cannot be read before any window shows.
    content->top(0);
    // connect is copied into the factory, so each ShapeSource opens a fresh connection; `log` is
    // captured as a raw pointer and must outlive the document.
    return ReportDocument::open(definition, std::move(content), [command, walked, keys, connect, log] {
        return std::make_unique<ShapeSource>(*command, connect, walked, keys, log);
    });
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
    // Checked first so an unknown name throws DbError before the window registry is asked.
    if (!find(name))
        throw DbError(DbError::QueryFailed, QStringLiteral("No existe el informe \"%1\".").arg(name));
    return Windows::show(name);
}

bool renderPdf(const QString &name, const QString &path, QString *error)
{
    // A DbError from build() propagates; only the outcome of the write becomes the bool.
    return ReportOutput::writePdf(build(name), path, nullptr, error) == ReportOutput::Result::Done;
}

} // namespace ReportCatalog
