// The listing search through the search wizard at agency scale: from the click of "Comenzar" until the
// house editor has drawn its first rows, against plain ODBC in the same process doing the visible work of
// the editor's list (the search's count, then its first screen). Measured twice: with the editor open from
// an earlier search (re-targeted), and with the editor loaded by the search; for the second, the editor's
// own load (its design query, before any hand-over) is printed apart.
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
#include "platform/datacontrol.h"
#include "platform/sharedconnection.h"
#include "platform/windows.h"
#include "search/frmbusquedapropiedades.h"
#include "search/searchwindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

// From the click to the editor's list drawn.
void search(QPushButton *comenzar)
{
    comenzar->click();
    ListingEditor *editor = houseEditor();
    if (!editor || !editor->isBrowseOnly())
        Bench::fail(QStringLiteral("the search showed no browse-only house editor"));
    editor->repaint();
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

        Bench::PlainOdbc plain;
        const int screen = 30;
        int rows = 0;
        const auto editorsList = [&] { rows = plain.countAndFirstRows(statement.sql, screen, Bench::textParams(statement)); };
        const Bench::Pair retargeted = Bench::measure(bench.options.runs, [&] { search(comenzar); }, editorsList);
        const Bench::Pair loaded = Bench::measure(
            bench.options.runs,
            [&] {
                closeEditor();
                search(comenzar);
            },
            editorsList);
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
        const char *plainLabel = "plain ODBC: the list's count, then its first screen";
        int status = Bench::report("\"Comenzar\" to the open house editor's rows drawn", retargeted.a, plainLabel,
                                   retargeted.b, kGoal);
        status |= Bench::report("\"Comenzar\" to the house editor loaded and its rows drawn", loaded.a, plainLabel,
                                loaded.b, kGoal);
        std::printf("of which the house editor's own load, before the hand-over: %.1f ms (median)\n",
                    Bench::median(editorLoad));
        return bench.finish(status);
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
