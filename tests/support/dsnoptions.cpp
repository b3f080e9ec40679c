/*
 * Writes one key of the user-scope VARNOQUE entry in odbc.ini, switching the ODBC configuration
 * mode only for that write.
 */
#include "dsnoptions.h"

#include <sql.h>
#include <odbcinst.h>

void setDataSourceOption(const QString &key, const QString &value)
{
    UWORD previous = ODBC_BOTH_DSN;
    SQLGetConfigMode(&previous);
    SQLSetConfigMode(ODBC_USER_DSN);
    SQLWritePrivateProfileString("VARNOQUE", key.toUtf8().constData(), value.toUtf8().constData(), "odbc.ini");
    SQLSetConfigMode(previous);
}
