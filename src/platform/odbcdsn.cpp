#include "odbcdsn.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

#include <sql.h>
#include <odbcinst.h>

namespace {

// unixODBC's driver entry in odbcinst.ini for SQLite 3 (Debian's libsqliteodbc registers it).
const char *const kDriver = "SQLite3";
// The user data sources live in $ODBCINI, else ~/.odbc.ini; odbcinst resolves that file itself.
const char *const kUserIni = "odbc.ini";

QString installerErrors()
{
    QStringList texts;
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        char message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        WORD length = 0;
        const SQLRETURN rc = SQLInstallerError(i, &code, message, sizeof message, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        texts << QString::fromLocal8Bit(message).trimmed();
    }
    texts.removeAll(QString());
    return texts.isEmpty() ? QStringLiteral("odbcinst rechazó el origen de datos") : texts.join(QLatin1Char('\n'));
}

// Restores the installer's config mode on every path out, so other odbcinst users see what they set.
class UserConfigMode {
public:
    UserConfigMode()
    {
        if (!SQLGetConfigMode(&m_previous))
            m_previous = ODBC_BOTH_DSN;
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserConfigMode() { SQLSetConfigMode(m_previous); }
    UserConfigMode(const UserConfigMode &) = delete;
    UserConfigMode &operator=(const UserConfigMode &) = delete;

private:
    UWORD m_previous = ODBC_BOTH_DSN;
};

bool writeKey(const QByteArray &dsn, const char *key, const QByteArray &value)
{
    return SQLWritePrivateProfileString(dsn.constData(), key, value.constData(), kUserIni);
}

} // namespace

namespace OdbcDsn {

bool registerUserDsn(const QString &name, const QString &databasePath, QString *error)
{
    const QByteArray dsn = name.toUtf8();
    // The driver opens the path as given; an absolute one keeps working whatever the current folder.
    const QByteArray path = QFileInfo(databasePath).absoluteFilePath().toUtf8();

    UserConfigMode mode;
    // Rewrites the whole section: stale keys of an earlier registration go away.
    bool ok = SQLWriteDSNToIni(dsn.constData(), kDriver)
        && writeKey(dsn, "Description", "Varnoque")
        && writeKey(dsn, "Database", path)
        // A wrong path must fail to open instead of creating an empty database.
        && writeKey(dsn, "NoCreat", "1")
        // Milliseconds to wait for another connection's lock (editors open short-lived connections).
        && writeKey(dsn, "Timeout", "5000")
        // Every write reaches the disk before it counts as done: the file survives a power cut. (Each
        // connection sets and checks this itself too; the driver may not apply it.)
        && writeKey(dsn, "SyncPragma", "FULL");
    if (!ok && error)
        *error = installerErrors();
    return ok;
}

QString databaseOf(const QString &name)
{
    const QByteArray dsn = name.toUtf8();
    UserConfigMode mode;
    char buffer[4096] = {};
    const int length = SQLGetPrivateProfileString(dsn.constData(), "Database", "", buffer, sizeof buffer, kUserIni);
    if (length <= 0)
        return QString();
    return QString::fromUtf8(buffer, qstrnlen(buffer, sizeof buffer));
}

} // namespace OdbcDsn
