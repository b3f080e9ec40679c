/*
 * Builds the employee query without nobody, then appends `rest`.
 */
#include "employees.h"

namespace Employees {

QString peopleSql(const QString &rest)
{
    return QStringLiteral("SELECT * FROM EMPLEADOS WHERE EMPLEADOID<>%1").arg(kNobody) + rest;
}

}
