#pragma once
// What the report benchmarks compare against: the rows of a report's data-environment command, fetched
// by the sqlite3 command-line tool with the report's own statements, each child level's "(?)" filled with
// every parent key at once.
#include <QString>
#include <QStringList>
#include <vector>

#include "reports/levelreader.h"

namespace Bench {
// One level's statement with its parent keys written in, and the rows it gives; outermost first.
struct LevelFetch {
    QString statement;
    int rows = 0;
};
// The levels of a command as the report reads them now. Throws DbError.
std::vector<LevelFetch> reportLevels(const QString &command);
// Exits with 2 unless the command line's statements give the rows the report read.
void checkRowCounts(const QString &database, const std::vector<LevelFetch> &levels);
// The statements of every level, run one after another by the command line.
QString fetchScript(const std::vector<LevelFetch> &levels, int *rows);

// Every statement a report runs, with its parameters written in: what a plain ODBC program runs to read
// exactly the same rows.
class StatementLog : public ReadLog {
public:
    void statement(const QString &sql, const QVariantList &parameters) override;
    QStringList statements;
};
class PlainOdbc;
// Runs the statements one after another through plain ODBC, every column of every row read as text;
// milliseconds, and the rows read in *rows.
double timePlainStatements(PlainOdbc &odbc, const QStringList &statements, qint64 *rows);
}
