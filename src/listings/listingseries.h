#pragma once
#include <QString>

class Connection;

// The listing ids: the four listing tables draw them from one series (INMUEBLES), so that an id names one
// listing wherever owner links, visits, bank rows, archive rows and comfort or service links refer to it.
namespace ListingSeries {
// The id that the next listing stored will get, unless another user stores one first.
qlonglong nextId(Connection &connection);
// A listing's code: its type's prefix and its id ("C42").
QString code(const QString &prefix, qlonglong id);
}
