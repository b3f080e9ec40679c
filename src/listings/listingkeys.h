#pragma once
#include <QString>

#include "platform/keyallocator.h"

class Connection;

// New listing rows draw their InmuebleId from the one series that the four listing tables share
// (INMUEBLES), so that an id names one listing wherever PROPIETARIOS, VISTAS, BHU or the archive refer
// to it. Give it to the main data control of a listing editor.
namespace ListingKeys {
KeyAllocator allocator();
// The id that the next listing stored will get, unless another user stores one first.
qlonglong nextId(Connection &connection);
// A listing's code: its type's prefix and its id ("C42").
QString code(const QString &prefix, qlonglong id);
}
