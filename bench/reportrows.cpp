/*
 * Lists the levels of a data-environment command, outermost first: the top statement with the row
 * count of its run, then each child statement with "(?)" replaced by the distinct keys of its
 * parent rows. checkRowCounts wraps each statement in COUNT(*) and compares sqlite3's counts
 * against the report's. fetchScript joins the statements into one script. StatementLog records
 * each statement a report runs with its parameters written in, for timePlainStatements to replay
 * through PlainOdbc.
 */
#include "reportrows.h"

#include "benchsupport.h"

#include "reports/dataenvironment.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

namespace {

// Strings are quoted with inner quotes doubled, so O'Neil becomes 'O''Neil'; other values use
// their unquoted text.
QString literal(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    return v.toString();
}

// Appends, for each child level, its statement with the keys of its parent rows written in and the rows
// it gives (once for each key), then the same for the levels below it.
void collect(const CommandLevel &level, const QVector<const DataRowset *> &parents, std::vector<Bench::LevelFetch> &out)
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
                // Skips rows that lack this child rowset or have a null key. It also skips keys
                // already seen, so a key shared by several parent rows is listed, and its rows
                // counted, only once.
                if (!under || key.isNull() || seen.contains(literal(key)))
                    continue;
                seen.insert(literal(key));
                keys << literal(key);
                found << under;
                rows += under->count();
            }
        }
        QString statement = child.sql;
        // Every "(?)" is replaced; keys 3 and 'a' make it "(3, 'a')".
        statement.replace(QLatin1String("(?)"), QLatin1Char('(') + keys.join(QLatin1String(", ")) + QLatin1Char(')'));
        out.push_back({statement, rows});
        collect(child, found, out);
    }
}

} // namespace

namespace Bench {

std::vector<LevelFetch> reportLevels(const QString &command)
{
    const CommandLevel *level = dteVarnoque::command(command);
    const DataRowset top = dteVarnoque::run(command);
    std::vector<LevelFetch> out{{level->sql, top.count()}};
    collect(*level, {&top}, out);
    return out;
}

void checkRowCounts(const QString &database, const std::vector<LevelFetch> &levels)
{
    QStringList counting;
    for (const LevelFetch &l : levels)
        counting << QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(l.statement);
    QByteArray output;
    timeSqlite3(database, counting.join(QLatin1String(";\n")), &output);
    // One count per output line, matched to the levels by position; a missing line reads as an
    // empty value and so as 0.
    const QList<QByteArray> counts = output.trimmed().split('\n');
    for (size_t i = 0; i < levels.size(); ++i)
        if (counts.value(int(i)).trimmed().toInt() != levels[i].rows)
            fail(QStringLiteral("level %1: the report read %2 rows, sqlite3 counts %3")
                     .arg(i + 1).arg(levels[i].rows).arg(QString::fromLatin1(counts.value(int(i)))));
}

void StatementLog::statement(const QString &sql, const QVariantList &parameters)
{
    QString written;
    written.reserve(sql.size() + parameters.size() * 8);
    int next = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?') && next < parameters.size())
            written += parameters.at(next++).isNull() ? QStringLiteral("NULL") : literal(parameters.at(next - 1));
        else
            written += c;
    }
    statements << written;
}

double timePlainStatements(PlainOdbc &odbc, const QStringList &statements, qint64 *rows)
{
    double total = 0;
    *rows = 0;
    for (const QString &statement : statements) {
        QElapsedTimer clock;
        clock.start();
        *rows += odbc.readAll(statement);
        // Nanoseconds divided by 1e6 give milliseconds, so 2,500,000 ns adds 2.5.
        total += clock.nsecsElapsed() / 1e6;
    }
    return total;
}

QString fetchScript(const std::vector<LevelFetch> &levels, int *rows)
{
    QStringList statements;
    *rows = 0;
    for (const LevelFetch &l : levels) {
        statements << l.statement;
        *rows += l.rows;
    }
    return statements.join(QLatin1String(";\n"));
}

} // namespace Bench
