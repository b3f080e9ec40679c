// The interest window's "Buscar" up to the count of matching listings, against the sqlite3 command-line
// tool running the same statement on the same file.
//
// The profile: a house wanted for the most common business type, with three comforts, two services and
// five zones (the most frequent ones, so that the statement has work to do).
//
// usage: bench_matching [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program); a given one
// is copied first, since one client's profile is rewritten.

#include "platform/conexiones.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/odbcdsn.h"
#include "platform/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef VARNOQUE_SQLITE3
#define VARNOQUE_SQLITE3 "sqlite3"
#endif

namespace {

const int kClient = 1;

// Answers every question with No, so "Buscar" stops at the count.
class SilentDialogs : public DialogService {
public:
    QString last;
    int message(const QString &text, int, const QString &) override
    {
        last = text;
        return Msg::No;
    }
    InputBoxResult input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString browseFolder(const QString &, const QString &) override { return {}; }
    bool openWithDesktop(const QString &) override { return true; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString generateDatabase(const QString &folder, int seed)
{
    const QString out = folder + QStringLiteral("/agency.mdb");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/generate_agency"),
            {QStringLiteral("--out"), out, QStringLiteral("--seed"), QString::number(seed)});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "generate_agency failed\n");
        std::exit(2);
    }
    return out;
}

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

double timeCommandLine(const QString &database, const QString &statement, QByteArray *output = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    if (!output)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VARNOQUE_SQLITE3), {QStringLiteral("-readonly"), database});
    p.write(statement.toUtf8() + ";\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        std::exit(2);
    }
    if (output)
        *output = p.readAllStandardOutput();
    return t.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString database;
    int seed = 1, runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: bench_matching [--db FILE] [--seed N] [--runs N]\n");
            return 2;
        }
    }

    QTemporaryDir sandbox;
    qputenv("ODBCINI", QFile::encodeName(sandbox.path() + QStringLiteral("/odbc.ini")));
    if (database.isEmpty()) {
        database = generateDatabase(sandbox.path(), seed);
    } else {
        // The benchmark rewrites one client's profile: work on a copy.
        const QString copy = sandbox.path() + QStringLiteral("/agency.mdb");
        if (!QFile::copy(database, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(database));
            return 2;
        }
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        database = copy;
    }
    QString error;
    if (!OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), database, &error)) {
        std::fprintf(stderr, "cannot register the data source: %s\n", qPrintable(error));
        return 2;
    }
    auto dialogs = std::make_unique<SilentDialogs>();
    SilentDialogs *answers = dialogs.get();
    Dialogs::install(std::move(dialogs));

    try {
        Conexiones::AbrirConexion(QStringLiteral("VARNOQUE"), QStringLiteral("mirabel"));
        prepareProfile(Conexiones::Conexion());

        QWidget *w = Windows::show(QStringLiteral("frmMantInteresados"));
        auto *adcInteresados = w ? w->findChild<DataControl *>(QStringLiteral("adcInteresados")) : nullptr;
        if (!adcInteresados) {
            std::fprintf(stderr, "the interest window is not available\n");
            return 2;
        }
        w->setProperty("clienteid", kClient);
        adcInteresados->setRecordSource(QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=%1").arg(kClient));
        adcInteresados->Refresh();
        w->findChild<QCheckBox *>(QStringLiteral("chkZonas"))->setChecked(true);
        auto *coincidencias = w->findChild<DataControl *>(QStringLiteral("adcCoincidencias"));

        std::vector<double> a, b;
        int count = -1;
        for (int run = 0; run < runs; ++run) {
            auto buscar = [&] {
                QElapsedTimer t;
                t.start();
                QMetaObject::invokeMethod(w, "cmdMenu_Click", Q_ARG(int, 4));
                a.push_back(t.nsecsElapsed() / 1e6);
                count = coincidencias->recordset().RecordCount();
            };
            if (run % 2 == 0) {
                buscar();
                b.push_back(timeCommandLine(database, coincidencias->RecordSource()));
            } else {
                b.push_back(timeCommandLine(database, coincidencias->RecordSource()));
                buscar();
            }
        }
        const QString statement = coincidencias->RecordSource();
        QByteArray counted;
        timeCommandLine(database, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(statement), &counted);
        if (counted.trimmed().toInt() != count) {
            std::fprintf(stderr, "counts differ: window %d, sqlite3 %s\n", count, counted.trimmed().constData());
            return 1;
        }
        const double ma = median(a), mb = median(b);
        const double ratio = ma / mb;
        std::printf("statement: %s\n", qPrintable(statement));
        std::printf("matches: %d; window says: %s\n", count, qPrintable(answers->last));
        std::printf("(a) \"Buscar\" to the count, through ODBC: %.1f ms (median of %d runs)\n", ma, runs);
        std::printf("(b) sqlite3 command line, same statement: %.1f ms\n", mb);
        std::printf("a/b = %.3f (goal <= 2): %s\n", ratio, ratio <= 2.0 ? "met" : "MISSED");
        Windows::unloadAll();
        Conexiones::CerrarConexion();
        return ratio <= 2.0 ? 0 : 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error %ld: %s\n", e.number(), qPrintable(e.description()));
        return 2;
    }
}
