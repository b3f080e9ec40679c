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
#include <QSet>

#include <cstdio>
#include <vector>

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

// The command line's statements must give the rows the report read.
void checkRowCounts(const QString &database, const std::vector<LevelFetch> &levels)
{
    QStringList counting;
    for (const LevelFetch &l : levels)
        counting << QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(l.statement);
    QByteArray output;
    Bench::timeSqlite3(database, counting.join(QLatin1String(";\n")), &output);
    const QList<QByteArray> counts = output.trimmed().split('\n');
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

    ReportCatalog::registerAll();
    int status = 0;
    try {
        for (const char *name : kReports) {
            const ReportDefinition *definition = ReportCatalog::find(QString::fromLatin1(name));
            if (!definition)
                Bench::fail(QStringLiteral("no report %1").arg(QString::fromLatin1(name)));
            const std::vector<LevelFetch> levels = levelFetches(definition->dataMember);
            checkRowCounts(database, levels);
            QStringList statements;
            int rows = 0;
            for (const LevelFetch &l : levels) {
                statements << l.statement;
                rows += l.rows;
            }
            const QString script = statements.join(QLatin1String(";\n"));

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
                [&] { fetch.push_back(Bench::timeSqlite3(database, script)); });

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
