#pragma once
#include <QList>
#include <QStringList>
#include <stdexcept>

#include "shell/schema/schemasteps.h"

class Connection;

// A step that failed; its transaction was rolled back, the steps before it stay done.
class SchemaStepError : public std::runtime_error {
public:
    SchemaStepError(const SchemaStep &step, const QString &reason);
    int version() const { return m_version; }
    QString stepName() const { return m_stepName; }
    QString reason() const { return m_reason; }
private:
    int m_version;
    QString m_stepName;
    QString m_reason;
};

// Brings a database file to a version of the schema. The version lives in the file (SQLite's
// user_version); each step runs in a transaction of its own that also writes the version it reaches.
class SchemaUpgrade {
public:
    explicit SchemaUpgrade(Connection &db, QList<SchemaStep> steps = SchemaSteps::all());
    // The version the steps lead to: the one this program works with.
    int latest() const { return int(m_steps.size()); }
    // The file's version: 0 for an empty file. Files made before the version was kept hold the program's
    // tables and no version: they are version 1. Throws DbError.
    int version();
    // Runs the steps after the file's version up to `target`, in order. Throws SchemaStepError at the
    // first step that fails. A file already at or past `target` is left alone.
    void upgradeTo(int target);
private:
    void run(const SchemaStep &step);
    Connection &m_db;
    QList<SchemaStep> m_steps;
};

// The statements of a script, split where SQLite sees a complete one, so that a ";" in a string,
// a comment or a trigger's body does not end a statement.
QStringList sqlStatements(const QString &script);
