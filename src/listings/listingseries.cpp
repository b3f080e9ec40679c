#include "listingseries.h"

#include "platform/connection.h"

namespace ListingSeries {

qlonglong nextId(Connection &connection)
{
    // The series never gives an id back, so the next one follows the largest ever drawn.
    return connection.scalar(QStringLiteral("SELECT COALESCE(MAX(InmuebleId), 0) + 1 FROM INMUEBLES")).toLongLong();
}

QString code(const QString &prefix, qlonglong id)
{
    return prefix + QString::number(id);
}

} // namespace ListingSeries
