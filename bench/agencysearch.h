#pragma once
// The listing search that the search benchmarks measure on an agency database: current houses with any of
// the three comforts most frequent among them, in the twenty zones where such houses are most frequent,
// priced from 50.000 to 900.000: thousands of houses at any scale, every kind of criterion there.
#include "search/searchquery.h"

class Connection;

namespace Bench {
// The criteria as the wizard's controls would hold them (list entries "14 - Piscina").
SearchCriteria agencySearchCriteria(Connection &connection);
}
