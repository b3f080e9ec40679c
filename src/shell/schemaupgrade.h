#pragma once
#include <QList>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "shell/schema/schemasteps.h"

class Connection;

// A step that failed; the upgrade's transaction was rolled back: none of its steps stays done.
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
// user_version); the steps of one upgrade run in one exclusive transaction that also reads the version
// and writes the one it reaches.
class SchemaUpgrade {
public:
    explicit SchemaUpgrade(Connection &db, QList<SchemaStep> steps = SchemaSteps::all());
    // The version the steps lead to: the one this program works with.
    int latest() const { return int(m_steps.size()); }
    // The file's version: 0 for an empty file. Files made before the version was kept hold the program's
    // tables and no version: they are version 1. Throws DbError.
    int version();
    // Runs the steps after the file's version up to `target`, in order, all in one transaction that takes
    // the file for itself before it reads the version: every step is stored, or none. `beforeSteps` runs
    // in it with the version read, when there is a step to run, before the first one (the start copies
    // the file there); what it throws ends the upgrade. Returns the version the file had: a file at or
    // past `target` is left alone. Throws SchemaStepError at the first step that fails, DbError when the
    // file cannot be taken.
    int upgradeTo(int target, const std::function<void(int version)> &beforeSteps = {});
private:
    void run(const SchemaStep &step);
    Connection &m_db;
    QList<SchemaStep> m_steps;
};

// The statements of a script, split where SQLite sees a complete one, so that a ";" in a string,
// a comment or a trigger's body does not end a statement.
QStringList sqlStatements(const QString &script);
