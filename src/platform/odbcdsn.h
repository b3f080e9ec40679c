#pragma once
#include <QString>

// Registration of the user data source that every connection names.
namespace OdbcDsn {
// Adds or updates the user DSN `name` for the SQLite database file `databasePath`
// (Driver=SQLite3, NoCreat=1 so a wrong path never creates an empty database, a busy timeout,
// synchronous FULL).
// Returns false when odbcinst refused; the error text goes to *error when given.
bool registerUserDsn(const QString &name, const QString &databasePath, QString *error = nullptr);
// The database file a user DSN points at, or empty.
QString databaseOf(const QString &name);
}
