// Builds the empty database that the first run copies: the schema steps run in order on an empty file,
// through the same data source driver and the same code as the program's upgrades, so that a new file
// and an upgraded one are alike.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/connection.h"
#include "platform/odbcdsn.h"
#include "shell/schemaupgrade.h"

namespace {
int fail(const QString &why)
{
    std::fprintf(stderr, "make_template_db: %s\n", qPrintable(why));
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: make_template_db OUTPUT.mdb"));
    const QString output = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir work;
    if (!work.isValid())
        return fail(work.errorString());
    // The data source goes into a file of its own, never the builder's ~/.odbc.ini.
    qputenv("ODBCINI", QFile::encodeName(work.filePath(QStringLiteral("odbc.ini"))));
    // An empty file is an empty SQLite database: version 0, before every step.
    const QString building = work.filePath(QStringLiteral("template.mdb"));
    QFile empty(building);
    if (!empty.open(QIODevice::WriteOnly))
        return fail(empty.errorString());
    empty.close();
    const QString dsn = QStringLiteral("VARNOQUE_TEMPLATE");
    QString error;
    if (!OdbcDsn::registerUserDsn(dsn, building, &error))
        return fail(error);

    try {
        Connection db;
        db.open(QStringLiteral("DSN=") + dsn);
        SchemaUpgrade schema(db);
        schema.upgradeTo(schema.latest());
    } catch (const std::exception &e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }

    QFile::remove(output);
    if (!QFile::copy(building, output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}
