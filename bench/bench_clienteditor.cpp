// The client editor opened on the whole client file: from creating the window to its first screen
// painted with the list, its lookups and the current client's fields (goal: under half a second).
//
// usage: bench_clienteditor [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/frmmantclientes.h"
#include "platform/sharedconnection.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    const Bench::Options &options = bench.options;
    Conexiones::AbrirConexion(QStringLiteral("VARNOQUE"), QStringLiteral("mirabel"));
    std::vector<double> opened;
    for (int run = 0; run < options.runs; ++run) {
        QElapsedTimer t;
        t.start();
        QWidget *window = new frmMantClientes;
        window->show();
        window->grab();
        opened.push_back(t.nsecsElapsed() / 1e6);
        delete window;
    }
    Conexiones::CerrarConexion();
    if (!bench.dialogs.messages.isEmpty())
        Bench::fail(QStringLiteral("the editor said: ") + bench.dialogs.messages.first());
    const double ms = Bench::median(opened);
    std::printf("client editor open, first screen painted: %.1f ms (median of %zu runs; goal < 500 ms): %s\n", ms,
                opened.size(), ms < 500 ? "met" : "MISSED");
    return ms < 500 ? 0 : 1;
}
