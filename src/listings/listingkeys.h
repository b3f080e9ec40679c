#pragma once
#include "platform/keyallocator.h"

// New listing rows draw their InmuebleId from the one series that the four listing tables share
// (INMUEBLES), so that an id names one listing wherever PROPIETARIOS, VISTAS, BHU or the archive refer
// to it. Give it to the main data control of a listing editor.
namespace ListingKeys {
KeyAllocator allocator();
}
