// The owner tab ("Propietario") of the house editor at agency scale, against plain ODBC in the same process
// running the statements that the owner grid runs (the list's keys, the first screen by key):
// (a) opening the tab in a house editor just opened, until the grid is painted (goal: under 150 ms), and
//     the heap the open list holds (goal: under 20 MB);
// (b) the editor activated again with the tab showing, nothing written meanwhile (the list is kept);
// (c) the same after a client was added through the shared connection, as the client editor adds one
//     (the list is read again and shows the new client; goal: under 150 ms);
// and the longest stall of the event loop in (a) and (c) (goal: under 200 ms).
//
// usage: bench_ownertab [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program); a given one is
// copied first, since clients are added.

#include "benchsupport.h"
#include "ownertab.h"

#include "listings/listingwindows.h"
#include "listings/ownerpanel.h"
#include "platform/contracts/listingeditor.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/sharedconnection.h"

#include <cstdio>

namespace {

const double kOpenLimitMs = 150;
const double kHeldLimitMb = 20;
const double kStallLimitMs = 200;

void addClient(int n)
{
    Conexiones::Conexion().execute(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, EmpleadoId) VALUES (?, ?, 1)"),
                                   {QStringLiteral("Álvarez Banco"), QStringLiteral("Cliente %1").arg(n)});
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, true);
    Listings::registerWindows();
    try {
        bench.logIn();
        Bench::PlainOdbc plain;
        const int screen = 30;
        int listedA = 0, listedB = 0;
        Bench::OwnerTab tab = Bench::OwnerTab::openHouseEditor();
        tab.show();
        const QString query = tab.panel->owners()->RecordSource(); // as the grid reads it
        const auto plainList = [&] { listedB = plain.openList(query, screen); };

        // (a) The tab opened in an editor just opened (the editor's own opening is not measured).
        std::vector<double> opened, plainOpened;
        long long held = 0;
        double longest = 0;
        Bench::OwnerTab::closeHouseEditor();
        for (int run = 0; run <= bench.options.runs; ++run) {
            tab = Bench::OwnerTab::openHouseEditor();
            const long long before = Bench::heapInUse();
            const double ms = Bench::timeMs([&] { tab.show(); });
            held = std::max(held, Bench::heapInUse() - before);
            listedA = tab.listed();
            Bench::OwnerTab::closeHouseEditor();
            const double plainMs = Bench::timeMs(plainList);
            if (run > 0) { // the first run warms
                opened.push_back(ms);
                plainOpened.push_back(plainMs);
            }
        }
        tab = Bench::OwnerTab::openHouseEditor();
        longest = Bench::longestStall([&] { tab.tabs->setCurrentIndex(tab.index); });
        if (listedA != listedB)
            Bench::fail(QStringLiteral("the grid lists %1 clients, plain ODBC %2").arg(listedA).arg(listedB));
        std::printf("owner list: %s\n%d clients listed\n", qPrintable(query), listedA);
        int status = Bench::reportBelow("(a) owner tab opened to its grid painted", opened, kOpenLimitMs);
        std::printf("    plain ODBC, the grid's statements: %.1f ms (the tab takes %.2fx)\n", Bench::median(plainOpened),
                    Bench::median(opened) / Bench::median(plainOpened));
        status |= Bench::reportFigure("    heap held by the open owner list", Bench::megabytes(held), "MB", kHeldLimitMb);

        // (b) Activated again, nothing written meanwhile.
        const std::vector<double> kept = Bench::measure(bench.options.runs, [&] {
            tab.editor->activate();
            tab.panel->grid()->repaint();
        });
        std::printf("(b) activated again with the tab showing, nothing written: %.1f ms (median of %zu runs)\n",
                    Bench::median(kept), kept.size());

        // (c) Activated again after a client was added.
        int added = 0;
        addClient(added++);
        tab.editor->activate();
        std::vector<double> reread, plainReread;
        for (int run = 0; run < bench.options.runs; ++run) {
            addClient(added++);
            const int before = tab.listed();
            reread.push_back(Bench::timeMs([&] {
                tab.editor->activate();
                tab.panel->grid()->repaint();
            }));
            if (tab.listed() != before + 1)
                Bench::fail(QStringLiteral("the owner grid did not list the client added"));
            plainReread.push_back(Bench::timeMs(plainList));
        }
        addClient(added++);
        longest = std::max(longest, Bench::longestStall([&] { tab.editor->activate(); }));
        status |= Bench::reportBelow("(c) activated again after a client was added, list read again", reread, kOpenLimitMs);
        std::printf("    plain ODBC, the grid's statements: %.1f ms\n", Bench::median(plainReread));
        status |= Bench::reportFigure("longest stall of the event loop, (a) and (c)", longest, "ms", kStallLimitMs);
        Bench::OwnerTab::closeHouseEditor();
        return bench.finish(status);
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
