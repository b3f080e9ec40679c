#pragma once
#include <QString>

// The employees of EMPLEADOS as the windows offer them. Row 3 stands for nobody (no one inspected a
// listing): it has no login, and it is offered neither at the login, nor as the employee who showed a
// listing, nor in the employee editor.
namespace Employees {
constexpr long kNobody = 3;
// Every employee but nobody: "SELECT * FROM EMPLEADOS WHERE EMPLEADOID<>3", followed by `rest` (more
// conditions with " AND ...", an ORDER BY).
QString peopleSql(const QString &rest = QString());
}
