#pragma once
// The house whose "Clientes" the matching benchmarks measure on an agency database: the first current
// house with three comforts and two services at a common price, with one garage and the car-port box
// ticked, so that every clause of the statement is there. The generated clients want one comfort at most,
// so one profile in eight is first made to want what the house offers, so that the statement lists
// thousands of clients at any scale.
#include "listings/listingmatch.h"

class Connection;

namespace Bench {
struct AgencyHouse {
    qlonglong inmuebleId = 0;
    ListingForMatching listing;
};
// Finds the house and writes the wishes that it meets (so the database must be a copy).
AgencyHouse matchedAgencyHouse(Connection &connection);
}
