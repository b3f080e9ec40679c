// The type-ahead by surname at agency scale, in the client editor's list of every client and in the house
// editor's owner grid: each key from the press to the grid painted on its new row (goal: under 30 ms), for
// "z" and "m" typed at the top of the list and "a", "l", "v" typed one after the other, against plain ODBC in
// the same process doing the visible work of a key: the place of the first surname at or after the typed
// text (a count through the sort index) and the screen from there. Also the longest stall of the event
// loop on a key (goal: under 200 ms).
//
// usage: bench_typeahead [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"
#include "ownertab.h"

#include "clients/frmmantclientes.h"
#include "listings/listingwindows.h"
#include "listings/ownerpanel.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"

#include <QKeyEvent>

#include <cstdio>

namespace {

const double kKeyLimitMs = 30;
const double kStallLimitMs = 200;

void press(DataGrid *grid, int key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(grid, &event);
}

void type(DataGrid *grid, QChar letter)
{
    press(grid, Qt::Key_A + (letter.toLower().unicode() - u'a'), QString(letter));
    grid->repaint();
}

// Each sequence typed from the top of the list, key by key.
int measureGrid(const char *name, DataGrid *grid, const Bench::Options &options, double *longest)
{
    Bench::PlainOdbc plain;
    int status = 0;
    std::printf("\n%s: %d rows\n", name, grid->dataSource()->recordset().RecordCount());
    for (const QString &sequence : {QStringLiteral("z"), QStringLiteral("m"), QStringLiteral("alv")}) {
        std::vector<double> keys, visible;
        for (int run = 0; run <= options.runs; ++run) {
            press(grid, Qt::Key_Backspace, QString());
            QString typed;
            for (const QChar letter : sequence) {
                typed += letter;
                const double ms = Bench::timeMs([&] { type(grid, letter); });
                const QString key = SpanishOrder::sortKey(typed);
                const double plainMs = Bench::timeMs([&] {
                    plain.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE Apellido_Orden < ?"), {key});
                    plain.readAll(QStringLiteral("SELECT * FROM CLIENTES WHERE Apellido_Orden >= ? ORDER BY "
                                                 "Apellido_Orden, Nombre_Orden LIMIT 30"),
                                  {key});
                });
                if (run > 0) { // the first run warms
                    keys.push_back(ms);
                    visible.push_back(plainMs);
                }
            }
        }
        const Recordset &rs = grid->dataSource()->recordset();
        std::printf("\"%s\" lands on %s\n", qPrintable(sequence),
                    rs.hasCurrentRow() ? qPrintable(QStringLiteral("row %1, %2").arg(rs.currentRow() + 1)
                                                        .arg(rs.value(QStringLiteral("Apellido")).toString()))
                                       : "no row (past the last)");
        status |= Bench::reportBelow("  a key, pressed to painted", keys, kKeyLimitMs);
        std::printf("  plain ODBC, the place and the screen from it: %.1f ms\n", Bench::median(visible));
        press(grid, Qt::Key_Backspace, QString());
        *longest = std::max(*longest, Bench::longestStall([&] { type(grid, sequence.at(0)); }));
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Listings::registerWindows();
    try {
        bench.logIn();
        double longest = 0;

        QWidget *clients = new frmMantClientes;
        clients->show();
        int status = measureGrid("client editor", clients->findChild<DataGrid *>(QStringLiteral("dtgClientes")),
                                 bench.options, &longest);
        delete clients;

        const Bench::OwnerTab owners = Bench::OwnerTab::openHouseEditor();
        owners.show();
        status |= measureGrid("house editor's owner grid", owners.panel->grid(), bench.options, &longest);

        std::printf("\n");
        status |= Bench::reportFigure("longest stall of the event loop on a key", longest, "ms", kStallLimitMs);
        return bench.finish(status);
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
