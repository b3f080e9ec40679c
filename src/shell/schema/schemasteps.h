#pragma once
#include <QList>
#include <QString>
#include <functional>

class Connection;

// One numbered change of the database schema. Running it takes a file of version `version - 1` to
// `version`; the empty file is version 0, so a new database is all the steps in order.
struct SchemaStep {
    int version = 0;
    QString name; // the step's file name without ".sql", "0001_base"
    QString sql;  // its statements, each ended by ";"
    // What SQL cannot do, run after the statements in the same transaction; empty for most steps.
    std::function<void(Connection &)> code;
};

namespace SchemaSteps {
// This program's steps in order: every NNNN_name.sql of the schema folder, with the code of the steps
// that have some. Throws std::logic_error when the numbers are not 1, 2, 3... without a gap.
QList<SchemaStep> all();
}
