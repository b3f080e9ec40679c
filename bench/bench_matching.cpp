// (4) Counting the listings that a broad interest profile matches, as the interest window counts them,
//     against the count done inside the database.
//
// The profile: a house for the business type most current houses have, with no other wish, so that
// thousands of listings match.
// (a) A DataControl on the profile's statement (as the window builds it): refresh, RecordCount, destroyed.
// (b) The count of the same statement through plain ODBC on the same data source (SELECT COUNT(*) over its
//     table and condition, as the list counts it).
//
// usage: bench_matching [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/profilestatement.h"
#include "platform/datacontrol.h"
#include "platform/keyedselect.h"
#include "platform/sharedconnection.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QString broadProfileStatement()
{
    const qlonglong negocio = Conexiones::Conexion()
                                  .scalar(QStringLiteral("SELECT TipoNegId FROM CASAS WHERE TipoInmId = 1 AND InmuebleId "
                                                         "NOT IN (SELECT InmuebleId FROM CASASARCHIVO) GROUP BY TipoNegId "
                                                         "ORDER BY COUNT(*) DESC LIMIT 1"))
                                  .toLongLong();
    ProfileWishes wishes;
    wishes.tipoInm = QStringLiteral("1");
    wishes.tipoNeg = QString::number(negocio);
    const ProfileStatement statement = buildProfileStatement(wishes);
    if (!statement.ok())
        Bench::fail(QStringLiteral("the profile statement cannot be built"));
    return statement.sql;
}

void countThroughDataControl(const QString &statement, int *count)
{
    DataControl adcCoincidencias;
    adcCoincidencias.setRecordSource(statement);
    adcCoincidencias.Refresh();
    *count = adcCoincidencias.recordset().RecordCount();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::parseOptions(app.arguments());
    Bench::Sandbox sandbox(options, false);
    sandbox.printSetting();
    Conexiones::AbrirConexion();
    const QString statement = broadProfileStatement();

    Bench::PlainOdbc plain;
    const std::optional<KeyedSelect> shape = KeyedSelect::parse(statement);
    const QString counted = shape ? shape->countSql() : QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(statement);
    int countA = -1;
    qint64 countB = -1;
    const Bench::Pair times = Bench::measure(options.runs, [&] { countThroughDataControl(statement, &countA); },
                                             [&] { countB = plain.scalar(counted); });
    Conexiones::CerrarConexion();
    if (countA != countB)
        Bench::fail(QStringLiteral("counts differ: data control %1, database %2").arg(countA).arg(countB));
    std::printf("(4) count of a broad profile: %s\nmatches: %d\ncounted by: %s\n", qPrintable(statement), countA,
                qPrintable(counted));
    return Bench::report("data control: refresh, RecordCount, destroyed", times.a,
                         "plain ODBC: the statement's COUNT(*)", times.b, 1.5);
}
