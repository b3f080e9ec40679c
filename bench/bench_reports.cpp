// The dwelling lists and the visits report at agency scale: from the catalog to the first page ready and
// to the whole document laid out, against the sqlite3 command-line tool fetching the report's rows with
// the same statements (each child level's "(?)" filled with every parent key at once).
//
// usage: bench_reports [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "platform/dberror.h"
#include "reports/dataenvironment.h"
#include "reports/reportcatalog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <vector>

#ifndef VARNOQUE_SQLITE3
#define VARNOQUE_SQLITE3 "sqlite3"
#endif

namespace {

const char *const kReports[] = {"dtrDepartamentosZonasCasas", "dtrDepartamentosZonasCasasBHU",
                                "dtrDepartamentosZonasAptos", "dtrDepartamentosZonasAptosBHU", "dtrVisitas"};
const double kFirstPageGoalMs = 500;
const double kWholeGoalRatio = 5;

QString literal(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    return v.toString();
}

// Each level's statement with its parent keys written in, and the rows it gives, outermost first.
struct LevelFetch {
    QString statement;
    int rows = 0;
};

// Appends, for each child level, its statement with the keys of its parent rows written in and the rows
// it gives (once for each key), then the same for the levels below it.
void collect(const CommandLevel &level, const QVector<const DataRowset *> &parents, std::vector<LevelFetch> &out)
{
    for (const CommandLevel &child : level.children) {
        QStringList keys;
        QSet<QString> seen;
        QVector<const DataRowset *> found;
        int rows = 0;
        for (const DataRowset *set : parents) {
            for (const DataRow &row : set->rows()) {
                const DataRowset *under = row.child(child.name);
                const QVariant key = row.value(child.parentColumn);
                if (!under || key.isNull() || seen.contains(literal(key)))
                    continue;
                seen.insert(literal(key));
                keys << literal(key);
                found << under;
                rows += under->count();
            }
        }
        QString statement = child.sql;
        statement.replace(QLatin1String("(?)"), QLatin1Char('(') + keys.join(QLatin1String(", ")) + QLatin1Char(')'));
        out.push_back({statement, rows});
        collect(child, found, out);
    }
}

std::vector<LevelFetch> levelFetches(const QString &command)
{
    const CommandLevel *level = dteVarnoque::command(command);
    const DataRowset top = dteVarnoque::run(command);
    std::vector<LevelFetch> out{{level->sql, top.count()}};
    collect(*level, {&top}, out);
    return out;
}

QByteArray runCommandLine(const QString &database, const QString &script, bool keepOutput)
{
    QProcess p;
    if (!keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VARNOQUE_SQLITE3), {QStringLiteral("-readonly"), database});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        Bench::fail(QStringLiteral("sqlite3 failed: %1").arg(QString::fromUtf8(p.readAllStandardError())));
    return keepOutput ? p.readAllStandardOutput() : QByteArray();
}

// The command line's statements must give the rows the report read.
void checkRowCounts(const QString &database, const std::vector<LevelFetch> &levels)
{
    QString script;
    for (const LevelFetch &l : levels)
        script += QStringLiteral("SELECT COUNT(*) FROM (%1);\n").arg(l.statement);
    const QList<QByteArray> counts = runCommandLine(database, script, true).trimmed().split('\n');
    for (size_t i = 0; i < levels.size(); ++i)
        if (counts.value(int(i)).trimmed().toInt() != levels[i].rows)
            Bench::fail(QStringLiteral("level %1: the report read %2 rows, sqlite3 counts %3")
                            .arg(i + 1).arg(levels[i].rows).arg(QString::fromLatin1(counts.value(int(i)))));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Bench::Options options = Bench::parseOptions(app.arguments());
    Bench::Sandbox sandbox(options, false);
    const QString database = sandbox.database();

    int status = 0;
    try {
        for (const char *name : kReports) {
            const ReportDefinition *definition = ReportCatalog::find(QString::fromLatin1(name));
            const std::vector<LevelFetch> levels = levelFetches(definition->dataMember);
            checkRowCounts(database, levels);
            QString script;
            int rows = 0;
            for (const LevelFetch &l : levels) {
                script += l.statement + QStringLiteral(";\n");
                rows += l.rows;
            }

            std::vector<double> first, whole, fetch;
            int pages = 0;
            Bench::alternate(
                options.runs,
                [&] {
                    QElapsedTimer t;
                    t.start();
                    ReportDocument document = ReportCatalog::open(*definition);
                    document.layoutPages(1);
                    first.push_back(t.nsecsElapsed() / 1e6);
                    document.layoutAll();
                    whole.push_back(t.nsecsElapsed() / 1e6);
                    pages = document.pageCount();
                },
                [&] {
                    QElapsedTimer t;
                    t.start();
                    runCommandLine(database, script, false);
                    fetch.push_back(t.nsecsElapsed() / 1e6);
                });

            const double firstPage = Bench::median(first);
            std::printf("\n%s: %d pages, %d rows in %zu levels\n", name, pages, rows, levels.size());
            std::printf("first page ready: %.1f ms (goal < %.0f ms): %s\n", firstPage, kFirstPageGoalMs,
                        firstPage < kFirstPageGoalMs ? "met" : "MISSED");
            if (firstPage >= kFirstPageGoalMs)
                status = 1;
            status |= Bench::report("whole document laid out", whole, "sqlite3 command line fetching the rows", fetch,
                                    kWholeGoalRatio);
        }
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
    return status;
}
