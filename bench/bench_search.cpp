// A listing search with comforts, zones and a price range, opened through a data
// control to its first rows and RecordCount, against plain ODBC doing that visible
// work (the search's count, then its first screen) in the same process.
//
// The criteria: Bench::agencySearchCriteria (agencysearch.h).
//
// usage: bench_search [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "agencysearch.h"
#include "benchsupport.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::dataControlAgainstCountAndFirstRows(app.arguments(), "search query through a data control", false,
                                                      [](Connection &c) {
                                                          const ListingSearch search =
                                                              buildListingSearch(Bench::agencySearchCriteria(c));
                                                          if (!search.ok())
                                                              Bench::fail(search.message);
                                                          return Bench::Statement(search.sql, search.params);
                                                      },
                                                      1.5);
}
