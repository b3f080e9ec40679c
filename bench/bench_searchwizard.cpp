// The listing search through the search wizard at agency scale: from the click of "Comenzar" until the
// house editor has drawn its first rows, against the sqlite3 command-line tool running the same query on the
// same file. Measured twice: with the editor open from an earlier search (re-targeted), and with the editor
// loaded by the search; for the second, the editor's own load (its design query, before any hand-over) is
// printed apart.
//
// The criteria (three comforts, all of them; two zones; a price range): Bench::agencySearchCriteria, entered
// through the wizard's controls.
//
// usage: bench_searchwizard [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "agencysearch.h"
#include "benchsupport.h"

#include "listings/listingwindows.h"
#include "platform/bound.h"
#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/sharedconnection.h"
#include "platform/windows.h"
#include "search/frmbusquedapropiedades.h"
#include "search/searchwindows.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace {

const double kGoal = 1.5;

template <class T> T *control(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        Bench::fail(QStringLiteral("the wizard has no control %1").arg(QLatin1String(name)));
    return found;
}

void addEntries(QWidget *w, const char *list, const char *button, const QStringList &entries)
{
    for (const QString &entry : entries) {
        control<DataList>(w, list)->setBoundText(entry.section(QLatin1Char(' '), 0, 0).toLongLong());
        control<QPushButton>(w, button)->click();
    }
}

// As an employee enters the criteria.
void enter(frmBusquedaPropiedades *w, const SearchCriteria &c)
{
    control<DataCombo>(w, "dtcTipoInm")->setBoundText(c.dtcTipoInm.toLongLong());
    addEntries(w, "dtlComodidades", "cmdAgregarComodidad", c.lstComodidadesSeleccionadas);
    control<QCheckBox>(w, "chkDepartamento")->click();
    control<QCheckBox>(w, "chkZonas")->click();
    addEntries(w, "dtlZonas", "cmdAgregarZona", c.lstZonasSeleccionadas);
    control<QCheckBox>(w, "chkPrecioDesde")->click();
    control<QLineEdit>(w, "txtPrecioDesde")->setText(c.txtPrecioDesde);
    control<QCheckBox>(w, "chkPrecioHasta")->click();
    control<QLineEdit>(w, "txtPrecioHasta")->setText(c.txtPrecioHasta);
}

ListingEditor *houseEditor()
{
    return Windows::findAs<ListingEditor>(ListingFamilies::forType(1)->editor);
}

void closeEditor()
{
    Windows::unload(ListingFamilies::forType(1)->editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Milliseconds from the click to the editor's list drawn.
double search(QPushButton *comenzar)
{
    QElapsedTimer t;
    t.start();
    comenzar->click();
    ListingEditor *editor = houseEditor();
    if (!editor || !editor->isBrowseOnly())
        Bench::fail(QStringLiteral("the search showed no browse-only house editor"));
    editor->repaint();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Listings::registerWindows();
    Search::registerWindows();
    try {
        Conexiones::AbrirConexion(QStringLiteral("VARNOQUE"), QStringLiteral("mirabel"));
        const SearchCriteria criteria = Bench::agencySearchCriteria(Conexiones::Conexion());
        const ListingSearch built = buildListingSearch(criteria);
        const QString statement = Bench::withLiterals({built.sql, built.params});

        auto *wizard = Windows::showAs<frmBusquedaPropiedades>();
        enter(wizard, criteria);
        const ListingSearch entered = buildListingSearch(wizard->criteria());
        if (entered.sql != built.sql || entered.params != built.params)
            Bench::fail(QStringLiteral("the wizard built another query: %1").arg(Bench::withLiterals({entered.sql, entered.params})));
        auto *comenzar = control<QPushButton>(wizard, "cmdComenzar");

        search(comenzar); // warms the editor's first load
        std::vector<double> retargeted, loaded, editorLoad, commandLine;
        Bench::alternate(bench.options.runs, [&] { retargeted.push_back(search(comenzar)); },
                         [&] { commandLine.push_back(Bench::timeSqlite3(bench.sandbox.database(), statement)); });
        Bench::alternate(
            bench.options.runs,
            [&] {
                closeEditor();
                loaded.push_back(search(comenzar));
            },
            [&] { commandLine.push_back(Bench::timeSqlite3(bench.sandbox.database(), statement)); });
        for (int run = 0; run < bench.options.runs; ++run) {
            closeEditor();
            QElapsedTimer t;
            t.start();
            ListingEditors::show(*ListingFamilies::forType(1))->repaint();
            editorLoad.push_back(t.nsecsElapsed() / 1e6);
        }
        search(comenzar);

        QByteArray counted;
        Bench::timeSqlite3(bench.sandbox.database(), QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(statement), &counted);
        DataControl *shown = houseEditor()->findChild<DataControl *>(ListingFamilies::forType(1)->dataControl);
        const int rows = shown->recordset().RecordCount();
        if (shown->RecordSource() != built.sql || shown->RecordSourceParams() != built.params
            || counted.trimmed().toInt() != rows)
            Bench::fail(QStringLiteral("the editor shows %1 rows of \"%2\", sqlite3 counts %3")
                            .arg(rows).arg(shown->RecordSource(), QString::fromLatin1(counted.trimmed())));
        std::printf("statement: %s\nrows: %d\n", qPrintable(statement), rows);
        int status = Bench::report("\"Comenzar\" to the open house editor's rows drawn", retargeted,
                                   "sqlite3 command line, same statement", commandLine, kGoal);
        status |= Bench::report("\"Comenzar\" to the house editor loaded and its rows drawn", loaded,
                                "sqlite3 command line, same statement", commandLine, kGoal);
        std::printf("of which the house editor's own load, before the hand-over: %.1f ms (median)\n",
                    Bench::median(editorLoad));
        return bench.finish(status);
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
