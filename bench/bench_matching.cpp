// The interest window's "Buscar" up to the count of matching listings, against the sqlite3 command-line
// tool running the same statement on the same file.
//
// The profile: a house wanted for the most common business type, with three comforts, two services and
// five zones (the most frequent ones, so that the statement has work to do).
//
// usage: bench_matching [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program); a given one
// is copied first, since one client's profile is rewritten.

#include "benchsupport.h"

#include "clients/clientwindows.h"
#include "platform/conexiones.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

namespace {

const int kClient = 1;

QList<qlonglong> mostFrequent(Connection &c, const QString &sql, int n)
{
    QList<qlonglong> ids;
    QSqlQuery q = c.query(sql + QStringLiteral(" LIMIT %1").arg(n));
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

// The client's profile and wanted lists, replaced by the benchmark's: chosen step by step among the
// current houses, so that some of them still match at the end.
void prepareProfile(Connection &c)
{
    const QString houses = QStringLiteral("SELECT InmuebleId FROM CASAS WHERE TipoInmId=1");
    const QString links = QStringLiteral("CASASCOMODIDADESSERVICIOS");
    const auto comodidades = mostFrequent(c, QStringLiteral(
        "SELECT ComSerId FROM %1 WHERE TipComSer='C' AND InmuebleId IN (%2) GROUP BY ComSerId ORDER BY COUNT(*) DESC")
        .arg(links, houses), 3);
    QString having = houses;
    for (qlonglong id : comodidades)
        having += QStringLiteral(" AND InmuebleId IN (SELECT InmuebleId FROM %1 WHERE TipComSer='C' AND ComSerId=%2)")
                      .arg(links).arg(id);
    const auto servicios = mostFrequent(c, QStringLiteral(
        "SELECT ComSerId FROM %1 WHERE TipComSer='S' AND InmuebleId IN (%2) GROUP BY ComSerId ORDER BY COUNT(*) DESC")
        .arg(links, having), 2);
    for (qlonglong id : servicios)
        having += QStringLiteral(" AND InmuebleId IN (SELECT InmuebleId FROM %1 WHERE TipComSer='S' AND ComSerId=%2)")
                      .arg(links).arg(id);
    auto zonas = mostFrequent(c, QStringLiteral(
        "SELECT ZonaId FROM CASAS WHERE InmuebleId IN (%1) GROUP BY ZonaId ORDER BY COUNT(*) DESC").arg(having), 5);
    for (qlonglong id : mostFrequent(c, QStringLiteral(
             "SELECT ZonaId FROM CASAS WHERE TipoInmId=1 GROUP BY ZonaId ORDER BY COUNT(*) DESC"), 10)) {
        if (zonas.size() < 5 && !zonas.contains(id))
            zonas << id;
    }
    const qlonglong negocio = c.scalar(QStringLiteral(
        "SELECT TipoNegId FROM CASAS WHERE InmuebleId IN (%1) GROUP BY TipoNegId ORDER BY COUNT(*) DESC LIMIT 1")
        .arg(having)).toLongLong();
    Transaction t(c);
    for (const char *table : {"INTERESADOS", "BUSCACOMODIDADES", "BUSCASERVICIOS", "BUSCAZONAS"})
        c.execute(QStringLiteral("DELETE FROM %1 WHERE ClienteId=?").arg(QString::fromLatin1(table)), {kClient});
    c.execute(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2,"
                             " Dormitorios, Banios, Garajes) VALUES (?, 1, ?, 'U$S', 0, 0, NULL, NULL, NULL)"),
              {kClient, negocio});
    for (qlonglong id : comodidades)
        c.execute(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (?, ?)"), {kClient, id});
    for (qlonglong id : servicios)
        c.execute(QStringLiteral("INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (?, ?)"), {kClient, id});
    for (qlonglong id : zonas)
        c.execute(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (?, ?)"), {id, kClient});
    t.commit();
}

}

int main(int argc, char **argv)
{
    // The benchmark rewrites one client's profile: a given database is copied first. Every question is
    // answered No, so "Buscar" stops at the count.
    Bench::WindowBench bench(argc, argv, true);
    const QString database = bench.sandbox.database();
    const Bench::SilentDialogs &answers = bench.dialogs;
    Clients::registerWindows();

    try {
        Conexiones::AbrirConexion(QStringLiteral("VARNOQUE"), QStringLiteral("mirabel"));
        prepareProfile(Conexiones::Conexion());

        QWidget *w = Windows::show(QStringLiteral("frmMantInteresados"));
        auto *adcInteresados = w ? w->findChild<DataControl *>(QStringLiteral("adcInteresados")) : nullptr;
        if (!adcInteresados)
            Bench::fail(QStringLiteral("the interest window is not available"));
        w->setProperty("clienteid", kClient);
        adcInteresados->setRecordSource(QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=%1").arg(kClient));
        adcInteresados->Refresh();
        w->findChild<QCheckBox *>(QStringLiteral("chkZonas"))->setChecked(true);
        auto *coincidencias = w->findChild<DataControl *>(QStringLiteral("adcCoincidencias"));

        std::vector<double> a, b;
        int count = -1;
        Bench::alternate(
            bench.options.runs,
            [&] {
                QElapsedTimer t;
                t.start();
                QMetaObject::invokeMethod(w, "cmdMenu_Click", Q_ARG(int, 4));
                a.push_back(t.nsecsElapsed() / 1e6);
                count = coincidencias->recordset().RecordCount();
            },
            [&] { b.push_back(Bench::timeSqlite3(database, coincidencias->RecordSource())); });
        const QString statement = coincidencias->RecordSource();
        QByteArray counted;
        Bench::timeSqlite3(database, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(statement), &counted);
        if (counted.trimmed().toInt() != count) {
            std::fprintf(stderr, "counts differ: window %d, sqlite3 %s\n", count, counted.trimmed().constData());
            return 1;
        }
        std::printf("statement: %s\n", qPrintable(statement));
        std::printf("matches: %d; window says: %s\n", count, qPrintable(answers.messages.value(answers.messages.size() - 1)));
        const int status = Bench::report("\"Buscar\" to the count, through ODBC", a,
                                         "sqlite3 command line, same statement", b, 2.0);
        Windows::unloadAll();
        Conexiones::CerrarConexion();
        return status;
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
