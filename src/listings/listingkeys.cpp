#include "listingkeys.h"

#include "platform/connection.h"

namespace ListingKeys {

KeyAllocator allocator()
{
    return [](Connection &connection, const QString &table) {
        // The id is claimed by the row inserted with it (the schema's triggers mark it used).
        connection.execute(QStringLiteral("INSERT INTO INMUEBLES (Tabla) VALUES (?)"), {table.toUpper()});
        return NewRowKey{QStringLiteral("InmuebleId"), connection.lastInsertId()};
    };
}

qlonglong nextId(Connection &connection)
{
    // The series never gives an id back, so the next one follows the largest ever drawn.
    return connection.scalar(QStringLiteral("SELECT COALESCE(MAX(InmuebleId), 0) + 1 FROM INMUEBLES")).toLongLong();
}

QString code(const QString &prefix, qlonglong id)
{
    return prefix + QString::number(id);
}

} // namespace ListingKeys
