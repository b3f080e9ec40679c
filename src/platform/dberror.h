#pragma once
#include <QString>
#include <stdexcept>

// A run-time error with the number and description the error reporter shows.
// Callers test some numbers (3021: no current record); a database failure keeps the driver's number
// (SQLite's: 5 busy, 8 read-only, 13 disk full...).
class DbError : public std::runtime_error {
public:
    enum : long {
        NoCurrentRecord = 3021,
        QueryFailed = -1,
        NotOpen = 3704,
        CannotWrite = 3251,
        // The row changed or went away since it was read: nothing was written.
        RowConflict = -2147217864L,
        // A row that a unique rule allows once was stored again (SQLite's own number for it).
        Duplicate = 2067
    };
    DbError(long number, const QString &description, const QString &detail = QString());
    long number() const { return m_number; }
    // What the user reads: for the known database failures, what happened and what to do.
    QString description() const { return m_description; }
    // The driver's own text behind a translated description; empty when there is none.
    QString detail() const { return m_detail; }
private:
    long m_number;
    QString m_description;
    QString m_detail;
};

namespace DatabaseErrors {
// The failure a driver reported, as a DbError: the known conditions of the database file (busy,
// read-only or moved, disk full, damaged...) get a Spanish description that names the file and what to
// do, with the driver's text kept as detail; anything else keeps the driver's text as description.
DbError fromDriver(long native, const QString &driverText, const QString &databaseFile);
// Where the dated backups are (the start-up's setting), named in the advice for a damaged file.
void setBackupFolder(const QString &folder);
}
