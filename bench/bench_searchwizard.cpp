// The listing search through the search wizard at agency scale: from the click of "Comenzar" until the
// house editor has drawn its first rows, against plain ODBC in the same process doing the same reads the
// plain way. Measured twice: with the editor open from an earlier search (re-targeted), and with the editor
// loaded by the search; for the second, the editor's own load (before any hand-over) is printed apart.
//
// What the editor reads, and so plain ODBC too:
// - as it loads: the count of the comfort and service catalogues of its pickers (whose rows are read once
//   their tab is shown), every row of its lookup lists (departments, zones, currencies, business types,
//   promoters, employees, archive causes: their count, then their rows) and whether the table holds any
//   listing (for its commands);
// - on the hand-over: the search's count and first screen, then what it shows of the first listing: the
//   department of its zone and that department's zones (their count and rows), the count of its archive
//   rows, and its comforts and services.
//
// The criteria (comforts, any of them; zones; a price range): Bench::agencySearchCriteria, entered through
// the wizard's controls.
//
// usage: bench_searchwizard [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "agencysearch.h"
#include "benchsupport.h"

#include "listings/listingwindows.h"
#include "platform/bound.h"
#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "platform/windows.h"
#include "search/frmbusquedapropiedades.h"
#include "search/searchwindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include <cstdio>
#include <tuple>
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
    control<QRadioButton>(w, c.todasLasComodidades ? "optMasDatosComodidades_0" : "optMasDatosComodidades_1")->click();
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

// From the click to the editor's list drawn: what the showing set off (polishing, layouts) is done first,
// as the event loop does before it paints.
void search(QPushButton *comenzar)
{
    comenzar->click();
    ListingEditor *editor = houseEditor();
    if (!editor || !editor->isBrowseOnly())
        Bench::fail(QStringLiteral("the search showed no browse-only house editor"));
    QCoreApplication::sendPostedEvents();
    editor->repaint();
}

// The house editor's lookups, read the plain way as the editor reads them when it loads.
void readEditorLookups(Bench::PlainOdbc &plain)
{
    for (const char *catalogue : {"COMODIDADES", "SERVICIOS"})
        plain.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(catalogue)));
    for (const char *list : {"DEPARTAMENTOS", "ZONAS", "MONEDAS", "TIPONEG", "PROMOTORES", "CAUSARCH"})
        plain.countAndAllRows(SpanishOrder::everyRow(QLatin1String(list), QStringLiteral("DESCRIPCION")));
    plain.countAndAllRows(SpanishOrder::everyRow(QStringLiteral("EMPLEADOS"), QStringLiteral("NOMBRE")));
    plain.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM CASAS)"));
}

// The first listing the search finds, whose details the editor shows.
struct FirstListing {
    QString inmuebleId, zonaId, departamentoId;
};

FirstListing firstListingOf(Connection &c, const Bench::Statement &search)
{
    QSqlQuery first = c.query(search.sql + QStringLiteral(" LIMIT 1"), search.params);
    if (!first.next())
        Bench::fail(QStringLiteral("the search finds no listing"));
    const QVariant zona = first.value(QStringLiteral("ZonaId"));
    return {first.value(QStringLiteral("InmuebleId")).toString(), zona.toString(),
            c.scalar(QStringLiteral("SELECT DepartamentoId FROM ZONAS WHERE ZonaId=?"), {zona}).toString()};
}

// What the editor reads to show the first listing, the plain way.
void readListingDetails(Bench::PlainOdbc &plain, const FirstListing &listing)
{
    plain.scalar(QStringLiteral("SELECT DepartamentoId FROM ZONAS WHERE ZonaId=?"), {listing.zonaId});
    plain.countAndAllRows(QStringLiteral("SELECT * FROM ZONAS WHERE DEPARTAMENTOID=?") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")),
                          {listing.departamentoId});
    plain.scalar(QStringLiteral("SELECT COUNT(*) FROM CASASARCHIVO WHERE INMUEBLEID=?"), {listing.inmuebleId});
    for (const auto &[catalogue, id, kind] : {std::tuple{"SERVICIOS", "ServicioId", "S"}, std::tuple{"COMODIDADES", "ComodidadId", "C"}})
        plain.readAll(QStringLiteral("SELECT L.*, C.Descripcion FROM CASASCOMODIDADESSERVICIOS L INNER JOIN %1 C ON C.%2=L.ComSerId "
                                     "WHERE L.InmuebleId=? AND TipComSer=?")
                              .arg(QLatin1String(catalogue), QLatin1String(id))
                          + SpanishOrder::orderBy(QStringLiteral("C.DESCRIPCION")),
                      {listing.inmuebleId, QLatin1String(kind)});
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Listings::registerWindows();
    Search::registerWindows();
    try {
        Conexiones::AbrirConexion();
        const SearchCriteria criteria = Bench::agencySearchCriteria(Conexiones::Conexion());
        const ListingSearch built = buildListingSearch(criteria);
        const Bench::Statement statement(built.sql, built.params);

        auto *wizard = Windows::showAs<frmBusquedaPropiedades>();
        enter(wizard, criteria);
        const ListingSearch entered = buildListingSearch(wizard->criteria());
        if (entered.sql != built.sql || entered.params != built.params)
            Bench::fail(QStringLiteral("the wizard built another query: %1").arg(Bench::describe({entered.sql, entered.params})));
        auto *comenzar = control<QPushButton>(wizard, "cmdComenzar");

        const FirstListing first = firstListingOf(Conexiones::Conexion(), statement);
        Bench::PlainOdbc plain;
        const int screen = 30;
        int rows = 0;
        const auto handOver = [&] {
            rows = plain.countAndFirstRows(statement.sql, screen, Bench::textParams(statement));
            readListingDetails(plain, first);
        };
        const Bench::Pair retargeted = Bench::measure(bench.options.runs, [&] { search(comenzar); }, handOver);
        const Bench::Pair loaded = Bench::measure(
            bench.options.runs,
            [&] {
                closeEditor();
                search(comenzar);
            },
            [&] {
                readEditorLookups(plain);
                handOver();
            });
        const std::vector<double> editorLoad = Bench::measure(bench.options.runs, [] {
            closeEditor();
            ListingEditors::show(*ListingFamilies::forType(1))->repaint();
        });
        closeEditor();
        search(comenzar);

        DataControl *shown = houseEditor()->findChild<DataControl *>(ListingFamilies::forType(1)->dataControl);
        if (shown->RecordSource() != built.sql || shown->RecordSourceParams() != built.params
            || shown->recordset().RecordCount() != rows)
            Bench::fail(QStringLiteral("the editor shows %1 rows of \"%2\", plain ODBC lists %3")
                            .arg(shown->recordset().RecordCount()).arg(shown->RecordSource()).arg(rows));
        std::printf("statement: %s\nrows: %d\n", qPrintable(Bench::describe(statement)), rows);
        int status = Bench::report("\"Comenzar\" to the open house editor's rows drawn", retargeted.a,
                                   "plain ODBC: the list's count, its first screen, the first listing's zones, archive "
                                   "count, comforts and services",
                                   retargeted.b, kGoal);
        status |= Bench::report("\"Comenzar\" to the house editor loaded and its rows drawn", loaded.a,
                                "plain ODBC: the editor's catalogue counts and lookup lists as it loads, then the same as "
                                "above",
                                loaded.b, kGoal);
        std::printf("of which the house editor's own load, before the hand-over: %.1f ms (median)\n",
                    Bench::median(editorLoad));
        return bench.finish(status);
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
