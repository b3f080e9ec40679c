#pragma once
// The listing search that the search benchmarks measure on an agency database: current houses with the
// three comforts most frequent among them (all three), in the two zones where houses with all three are
// most frequent, priced from 100.000 to 600.000.
#include "search/searchquery.h"

class Connection;

namespace Bench {
// The criteria as the wizard's controls would hold them (list entries "14 - Piscina").
SearchCriteria agencySearchCriteria(Connection &connection);
}
