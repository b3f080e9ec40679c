// The client editor opened on the whole client file: from creating the window to its first screen painted
// with the list, its lookups and the current client's fields, then destroyed (goal: under half a second),
// beside plain ODBC in the same process running the statements that the window's lists run (the client
// list's keys and first screen by key, the origins and the employees).
//
// usage: bench_clienteditor [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/frmmantclientes.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"

#include <cstdio>

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Conexiones::AbrirConexion();
    Bench::PlainOdbc plain;
    int listed = 0;
    const Bench::Pair times = Bench::measure(
        bench.options.runs,
        [] {
            QWidget *window = new frmMantClientes;
            window->show();
            window->grab();
            delete window;
        },
        [&] {
            listed = plain.openList(frmMantClientes::kDesignQuery, 30);
            plain.openList(SpanishOrder::everyRow(QStringLiteral("ORIGENES"), QStringLiteral("DESCRIPCION")), 30);
            plain.openList(SpanishOrder::everyRow(QStringLiteral("EMPLEADOS"), QStringLiteral("NOMBRE")), 30);
        });
    std::printf("%d clients listed\n", listed);
    const int status = Bench::reportBelow("client editor open, first screen painted, destroyed", times.a, 500);
    std::printf("plain ODBC, the window's lists: %.1f ms; the window's own share: %.1f ms\n", Bench::median(times.b),
                Bench::median(times.a) - Bench::median(times.b));
    return bench.finish(status);
}
