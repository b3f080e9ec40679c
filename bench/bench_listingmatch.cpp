// A house's "Clientes" statement opened through a data control to its first rows and RecordCount,
// against plain ODBC running
// the statements that list runs (its keys, the first screen by key) in the same process. The house and the
// clients it suits: Bench::matchedAgencyHouse.
//
// usage: bench_listingmatch [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program); a given one is
// copied first, since wanted comforts, services and zones are added.

#include "agencyhouse.h"
#include "benchsupport.h"

#include <QCoreApplication>

namespace {

Bench::Statement chooseStatement(Connection &c)
{
    const ListingMatchStatement s = buildListingMatch(Bench::matchedAgencyHouse(c).listing);
    if (!s.ok())
        Bench::fail(s.problem);
    return s.sql;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::dataControlAgainstPlainOdbc(app.arguments(), "\"Clientes\" statement through a data control", true,
                                            chooseStatement, 1.5);
}
