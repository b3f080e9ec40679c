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

} // namespace ListingKeys
