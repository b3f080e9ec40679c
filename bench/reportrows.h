#pragma once
// What the report benchmarks compare against: the rows of a report's data-environment command, fetched
// by the sqlite3 command-line tool with the report's own statements, each child level's "(?)" filled with
// every parent key at once.
#include <QString>
#include <vector>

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
}
