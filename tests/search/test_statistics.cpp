#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsTextItem>
#include <QPieSeries>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QToolTip>

#include "platform/appinfo.h"
#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "platform/odbcdsn.h"
#include "platform/values.h"
#include "search/chart3dview.h"
#include "search/chartgrid.h"
#include "search/chartlegend.h"
#include "search/chartpies.h"
#include "search/chartplot.h"
#include "search/chartstyle.h"
#include "search/chartview.h"
#include "search/frmestadisticas.h"
#include "search/statisticschart.h"
#include "support/ui.h"

namespace {

// A grid as text: its column labels, then each row's label and its cells in column order ("-": no value).
QStringList gridText(const ChartGrid &grid)
{
    QStringList out{grid.columnLabels().join(QLatin1Char('|'))};
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells{grid.rowLabels().at(row)};
        for (int column = 0; column < grid.columnCount(); ++column) {
            const auto v = grid.value(row, column);
            cells << (v ? QString::number(*v) : QStringLiteral("-"));
        }
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

const QString kSinDatosAlCargar =
    QStringLiteral("No hay datos para mostrar, es posible que necesite ingresar datos en el programa");
const QString kSinDatos = QStringLiteral("No hay datos para mostrar por el momento");

// Listings of every table, one with no business, employee or zone, two of them archived; clients of two
// months and one without date or origin.
void seed(TestEnvironment &env)
{
    for (const char *sql : {
             "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
             "INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Nombre, Acceso) VALUES (2, 'ana', 'Ana', 2)",
             "INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario'), (2, 'Web')",
             "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Montevideo'), (2, 'Canelones')",
             "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (1, 'Pocitos', 1), (2, 'Centro', 1),"
             " (3, 'Atlántida', 2)",
             "INSERT INTO CASAS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES"
             " (1, 1, 1, 1), (1, 1, 2, 1), (1, 2, 1, 2), (2, 1, 2, 3)",
             "INSERT INTO APTOS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (3, 1, 1, 1), (3, NULL, NULL, NULL)",
             "INSERT INTO LOCALES (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (5, 2, 2, 2)",
             "INSERT INTO TERRENOS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (6, 1, 1, 3)",
             // The house for rent and the plot of land.
             "INSERT INTO CASASARCHIVO (InmuebleId) SELECT InmuebleId FROM CASAS WHERE TipoNegId = 2",
             "INSERT INTO TERRENOSARCHIVO (InmuebleId) SELECT InmuebleId FROM TERRENOS",
             "INSERT INTO CLIENTES (ClienteId, FechaIngreso, OrigenId) VALUES (1, '2024-01-15', 1),"
             " (2, '2024-01-20', 2), (3, '2024-02-03', 1), (4, '2024-02-10', 1), (5, NULL, NULL)",
         })
        env.exec(QString::fromUtf8(sql));
}

// The chart of each tab on those rows.
const QList<QStringList> kSeeded{
    {"|Venta|Alquiler", "Apartamento 1 1 -", "Casa - 2 1", "Casa BHU - 1 -", "Local - - 1", "Terreno - 1 -"},
    {"|Admin|ana", "Apartamento 1 1 -", "Casa - 2 1", "Casa BHU - - 1", "Local - - 1", "Terreno - 1 -"},
    {"|Diario|Web", " 1 - -", "2024-01 - 1 1", "2024-02 - 2 -"},
    {"|Atlántida|Centro|Pocitos", " 1 - - -", "Canelones - 1 - -", "Montevideo - - 1 3"},
};

// Clients of `months` months from January 2020, two of each of four origins a month.
void seedMonths(TestEnvironment &env, int months)
{
    env.exec(QStringLiteral("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario'), (2, 'Web'), (3, 'Radio'),"
                            " (4, 'Visita a la oficina')"));
    env.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO CLIENTES (FechaIngreso, OrigenId)"
                            " SELECT date('2020-01-01', '+' || (i / 8) || ' months'), 1 + i % 4 FROM n")
                 .arg(months * 8 - 1));
}

// The colour drawn at a place of a chart.
QColor colourAt(QWidget &chart, const QPoint &place)
{
    return chart.grab().toImage().pixelColor(place);
}

// How wide the run of a colour drawn across a place of a chart is.
int runAt(QWidget &chart, const QPoint &place)
{
    const QImage image = chart.grab().toImage();
    const QColor colour = image.pixelColor(place);
    int left = place.x(), right = place.x();
    while (left > 0 && image.pixelColor(left - 1, place.y()) == colour)
        --left;
    while (right + 1 < image.width() && image.pixelColor(right + 1, place.y()) == colour)
        ++right;
    return right - left + 1;
}

// What pointing at a place of a flat chart shows.
QString pointedAt(CategoryPlot &plot, const QPoint &place)
{
    ChartView *view = plot.view();
    return view->toolTipAt(view->viewport()->mapFrom(&plot, place));
}

// The middle of the pie of a view.
QPointF pieCentre(ChartView &view)
{
    return view.mapFromScene(view.chart()->plotArea().center());
}

// What the pointer moved onto a place of a view shows.
QString hovered(ChartView &view, const QPointF &place)
{
    QMouseEvent move(QEvent::MouseMove, place, view.viewport()->mapToGlobal(place), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    return view.toolTipAt(place.toPoint());
}

// Shown offscreen at a size, laid out.
template <class Chart> void showAt(Chart &chart, int width, int height)
{
    chart.resize(width, height);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    frmEstadisticas *w = nullptr;

    StatisticsChart *chart(int tab) { return w->findChild<StatisticsChart *>(QStringLiteral("chtReport_%1").arg(tab)); }
    QTabWidget *tabs() { return w->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario")); }
    // The window counts on a thread of its own: these wait until what a count brings is shown.
    void open()
    {
        w = Windows::showAs<frmEstadisticas>();
        QVERIFY(w);
        QTRY_VERIFY(!w->isCounting());
    }
    void showTab(int tab)
    {
        tabs()->setCurrentIndex(tab);
        QTRY_VERIFY(!w->isCounting());
    }
    static bool showsBusyPointer(QWidget *window)
    {
        return window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::BusyCursor;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, 4);
    }
    void cleanup()
    {
        env.reset();
        w = nullptr;
    }

    void everyTabCountsItsView()
    {
        seed(*env);
        open();
        QCOMPARE(gridText(chart(0)->grid()), kSeeded[0]);
        for (int tab : {1, 2, 3, 0}) {
            showTab(tab);
            QCOMPARE(gridText(chart(tab)->grid()), kSeeded[tab]);
            QVERIFY(!chart(tab)->markersVisible());
        }
        QCOMPARE(env->dialogs().messages(), QStringList());
    }

    // Spellings that differ in case are one pair for the reader: their counts add up under the first one.
    void gridKeysIgnoreCase()
    {
        ChartGrid grid;
        grid.add("Casa", "Venta", 3);
        grid.add("casa", "venta", 1);
        grid.add("Área", QVariant(QMetaType::fromType<QString>()), 2);
        grid.add("área", "Venta", QVariant(QMetaType::fromType<int>()));
        QCOMPARE(gridText(grid), (QStringList{"Venta|", "Casa 4 -", "Área 0 2"}));
    }

    void emptyCountsAreAnnouncedAndTheChartKept()
    {
        open(); // the template has no listing
        QCOMPARE(env->dialogs().messages(), QStringList{kSinDatosAlCargar});
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QVERIFY(chart(0)->grid().isEmpty());

        seed(*env);
        showTab(3);
        const QStringList drawn = gridText(chart(3)->grid());
        QCOMPARE(drawn.size(), 4);
        for (const char *table : {"CASAS", "APTOS", "LOCALES", "TERRENOS"})
            env->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        env->dialogs().clear();
        showTab(0);
        showTab(3);
        QCOMPARE(env->dialogs().messages(), (QStringList{kSinDatos, kSinDatos}));
        QCOMPARE(gridText(chart(3)->grid()), drawn);
        QVERIFY(chart(3)->drawing()->isVisibleTo(w));
    }

    void failuresAreReportedAndLeaveTheChart()
    {
        seed(*env);
        open();
        showTab(1);
        const QStringList drawn = gridText(chart(1)->grid());
        env->exec(QStringLiteral("DROP VIEW CUENTAVENUSU"));
        showTab(2);
        showTab(1);
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("CUENTAVENUSU")));
        QCOMPARE(env->dialogs().calls.last().style, int(Msg::Exclamation));
        QCOMPARE(gridText(chart(1)->grid()), drawn);
        QVERIFY(chart(1)->drawing()->isVisibleTo(w));
        QVERIFY(!showsBusyPointer(w));
        showTab(3); // the window goes on working
        QCOMPARE(chart(3)->grid().rowCount(), 3);
        Windows::unloadAll();

        // No data source at all: the load and every tab click say so, and nothing else happens.
        QVERIFY(OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), env->home() + QStringLiteral("/no/hay.mdb")));
        env->dialogs().clear();
        open();
        showTab(1);
        QCOMPARE(env->dialogs().messages().size(), 2);
        QVERIFY(env->dialogs().messages().last().contains(QStringLiteral("conexión")));
        QVERIFY(chart(0)->grid().isEmpty() && chart(1)->grid().isEmpty());
    }

    // While another connection holds the file the count waits, and the window stays at hand with the busy
    // pointer. Of the tabs clicked meanwhile, only the last one's chart is filled, in the type chosen for it
    // meanwhile; the others keep what they had.
    void theCountOfTheTabShownLastIsTheOneShown()
    {
        seed(*env);
        const int connections = QSqlDatabase::connectionNames().size();
        Connection &shared = Conexiones::Conexion();
        shared.beginTransaction(Connection::Exclusive);
        w = Windows::showAs<frmEstadisticas>();
        QSignalSpy shown(w, &frmEstadisticas::countShown);
        QTRY_COMPARE(QSqlDatabase::connectionNames().size(), connections + 1); // the first tab's count has begun
        QVERIFY(w->isCounting());
        QVERIFY(showsBusyPointer(w));
        tabs()->setCurrentIndex(2);
        tabs()->setCurrentIndex(3);
        w->findChild<QRadioButton *>(QStringLiteral("optTipo_14"))->click();
        QCoreApplication::processEvents();
        QVERIFY(w->isCounting());
        QVERIFY(chart(3)->grid().isEmpty());
        shared.rollback();
        QTRY_VERIFY(!w->isCounting());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toInt(), 3);
        QCOMPARE(gridText(chart(3)->grid()), kSeeded[3]);
        QVERIFY(qobject_cast<PieGrid *>(chart(3)->drawing()));
        QVERIFY(chart(0)->grid().isEmpty() && chart(2)->grid().isEmpty());
        QVERIFY(!showsBusyPointer(w));
        QCOMPARE(env->dialogs().messages(), QStringList());
    }

    // Closed while it counts, the window goes with the connection it counted on, and what the count brings
    // goes nowhere.
    void closedWhileCounting()
    {
        seed(*env);
        const QStringList connections = QSqlDatabase::connectionNames();
        Connection &shared = Conexiones::Conexion();
        shared.beginTransaction(Connection::Exclusive);
        QPointer<frmEstadisticas> closing = Windows::showAs<frmEstadisticas>();
        QTRY_COMPARE(QSqlDatabase::connectionNames().size(), connections.size() + 1); // counting
        closing->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario"))->setCurrentIndex(1);
        Windows::unloadAs<frmEstadisticas>();
        shared.rollback();
        QTRY_VERIFY(!closing);
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        QCoreApplication::processEvents();
        QCOMPARE(env->dialogs().messages(), QStringList());
        open(); // and opens again
        QCOMPARE(gridText(chart(0)->grid()), kSeeded[0]);
    }

    // An option acts however it is checked: a click, the keyboard, an assistive tool's toggle.
    void eachChartKeepsItsTypeAcrossRefills()
    {
        seed(*env);
        open();
        QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("optTipo_1"))->isChecked()); // bars at first
        showTab(2);
        w->findChild<QRadioButton *>(QStringLiteral("optTipo_10"))->click();
        showTab(3);
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(w->findChild<QRadioButton *>(QStringLiteral("optTipo_15")));
        QVERIFY(area && area->actionInterface());
        area->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        showTab(1);
        w->findChild<QRadioButton *>(QStringLiteral("optTipo_4"))->setChecked(true);
        showTab(2);
        showTab(3);
        QCOMPARE(chart(0)->chartType(), ChartType::Bars2D);
        auto *bars = qobject_cast<CategoryPlot *>(chart(0)->drawing());
        QVERIFY(bars && bars->kind() == CategoryPlot::Bars);
        QCOMPARE(chart(1)->chartType(), ChartType::Bars3D);
        QCOMPARE(chart(2)->chartType(), ChartType::Pie);
        QVERIFY(qobject_cast<PieGrid *>(chart(2)->drawing()));
        QCOMPARE(chart(3)->chartType(), ChartType::Area3D);
        // In three dimensions where OpenGL is at hand, flat elsewhere.
        for (int tab : {1, 3}) {
            QCOMPARE(chart(tab)->drawnIn3D(), Chart3DView::available());
            QVERIFY(chart(tab)->drawnIn3D() || qobject_cast<CategoryPlot *>(chart(tab)->drawing()));
        }
        QCOMPARE(chart(3)->grid().rowCount(), 3);
    }

    // Thousands grouped alike on every axis and in every tooltip; a bar, an area or a slice pointed at names
    // its row and column.
    void countsReadTheSpanishWay()
    {
        ChartGrid grid;
        grid.add("Casa", "Venta", 12000);
        grid.add("Casa", "Alquiler", 800);
        grid.add("Local", "Venta", 8000);

        CategoryPlot bars(CategoryPlot::Bars, grid, false);
        showAt(bars, 600, 400);
        QCOMPARE(bars.countLabels(), (QStringList{"0", "2.000", "4.000", "6.000", "8.000", "10.000", "12.000"}));
        QCOMPARE(pointedAt(bars, bars.placeOf(0, 0, 6000)), QStringLiteral("Casa, Venta: 12.000"));
        QCOMPARE(pointedAt(bars, bars.placeOf(0, 1, 400)), QStringLiteral("Casa, Alquiler: 800"));
        QCOMPARE(pointedAt(bars, bars.placeOf(0, 1, 4000)), QStringLiteral("Casa, Alquiler: 800")); // above it
        QCOMPARE(pointedAt(bars, bars.placeOf(1, 0, 4000)), QStringLiteral("Local, Venta: 8.000"));
        QVERIFY(bars.placeOf(1, 1, 0).isNull()); // no count, no bar
        QCOMPARE(colourAt(bars, bars.placeOf(0, 1, 400)), ChartStyle::seriesColor(1));
        // The count axis beside the drawing marks each count level with it.
        int marks = 0;
        for (QChartView *axis : bars.findChildren<QChartView *>()) {
            for (QGraphicsItem *item : axis == bars.view() ? QList<QGraphicsItem *>() : axis->items()) {
                auto *label = qobject_cast<QGraphicsTextItem *>(item->toGraphicsObject());
                if (!label || !label->isVisible() || label->toPlainText().isEmpty())
                    continue;
                const QPoint mark = axis->mapTo(&bars, axis->mapFromScene(label->sceneBoundingRect().center()));
                const double count = Values::parseNumber(label->toPlainText()).value_or(-1);
                QVERIFY2(qAbs(mark.y() - bars.placeOf(0, 0, count).y()) <= 2, qPrintable(label->toPlainText()));
                ++marks;
            }
        }
        QCOMPARE(marks, 7);

        // Stacked: "Alquiler" above "Venta" at the row of "Casa".
        CategoryPlot areas(CategoryPlot::Areas, grid, false);
        showAt(areas, 600, 400);
        QCOMPARE(areas.countLabels(), (QStringList{"0", "5.000", "10.000", "15.000"}));
        QCOMPARE(pointedAt(areas, areas.placeOf(0, 0, 6000)), QStringLiteral("Casa, Venta: 12.000"));
        QCOMPARE(pointedAt(areas, areas.placeOf(0, 1, 12400)), QStringLiteral("Casa, Alquiler: 800"));
        QCOMPARE(pointedAt(areas, areas.placeOf(0, 1, 14000)), QString());
        QCOMPARE(colourAt(areas, areas.placeOf(0, 0, 6000) + QPoint(4, 0)), ChartStyle::seriesColor(0));

        // Slices clockwise from the top, in column order.
        PieGrid pies(grid);
        showAt(pies, 600, 400);
        ChartView &casa = *pies.pie(0);
        const QRectF plot = casa.chart()->plotArea();
        const double radius = qMin(plot.width(), plot.height()) * static_cast<QPieSeries *>(casa.chart()->series().first())->pieSize() / 2;
        const QPointF centre = pieCentre(casa);
        const QPointF venta = centre + QPointF(radius / 2, 0), alquiler = centre + QPointF(-4, -radius / 2);
        QCOMPARE(hovered(casa, venta), QStringLiteral("Casa, Venta: 12.000"));
        QCOMPARE(QToolTip::text(), QStringLiteral("Casa, Venta: 12.000"));
        QCOMPARE(hovered(casa, alquiler), QStringLiteral("Casa, Alquiler: 800"));
        QCOMPARE(colourAt(*casa.viewport(), venta.toPoint()), ChartStyle::seriesColor(0));
        QCOMPARE(colourAt(*casa.viewport(), alquiler.toPoint()), ChartStyle::seriesColor(1));
        QCOMPARE(hovered(casa, centre + QPointF(radius + 3, radius + 3)), QString()); // off the pie
    }

    // More months than the tab has room for: the bars keep their width and scroll past, the month labels are
    // turned and whole to the pointer; the pies scroll inside the tab and the window stays on the screen.
    void aWideTabScrollsInsideTheWindow()
    {
        seedMonths(*env, 60);
        open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        showTab(2);
        auto *bars = qobject_cast<CategoryPlot *>(chart(2)->drawing());
        QVERIFY(bars && bars->grid().rowCount() == 60);
        QScrollBar *across = bars->scrollBar();
        // Once the chart is laid out: wider than the tab, its first bar in sight.
        QTRY_VERIFY(across->maximum() > 0);
        QTRY_COMPARE(bars->childAt(bars->placeOf(0, 0, 1)), bars->view()->viewport());
        QVERIFY(bars->labelsTurned());
        for (int row : {0, 59}) {
            across->setValue(row ? across->maximum() : 0);
            for (int column = 0; column < 4; ++column) {
                const QPoint bar = bars->placeOf(row, column, 1);
                QCOMPARE(bars->childAt(bar), bars->view()->viewport()); // in sight, not under the count axis
                QVERIFY(runAt(*bars, bar) >= CategoryPlot::kNarrowest);
            }
            // Under the row, its label.
            const QPoint zero = bars->placeOf(row, 1, 0);
            QStringList pointed;
            for (int d = 4; d <= 60; d += 4)
                pointed << pointedAt(*bars, zero + QPoint(0, d));
            QVERIFY2(pointed.contains(bars->grid().rowLabels().at(row)), qPrintable(pointed.join(QLatin1Char('|'))));
        }

        w->findChild<QRadioButton *>(QStringLiteral("optTipo_10"))->setChecked(true);
        for (int level = 0; level < 8; ++level) // the new layout reaches up to the window
            QApplication::processEvents();
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY2(w->width() <= screen.width() && w->height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(w->width()).arg(w->height())));
        auto *copiar = w->findChild<QPushButton *>(QStringLiteral("cmdCopiar_2"));
        QVERIFY(w->rect().contains(QRect(copiar->mapTo(w, QPoint()), copiar->size())));
        auto *pies = qobject_cast<PieGrid *>(chart(2)->drawing());
        QVERIFY(pies && pies->verticalScrollBar()->maximum() > 0);
        QVERIFY(pies->pie(59)->width() >= PieGrid::kSmallest);
        // Each slice in its column's colour, as the legend has it: the first quarter, the first origin's.
        QCOMPARE(colourAt(*pies->pie(0)->viewport(), (pieCentre(*pies->pie(0)) + QPointF(10, -10)).toPoint()),
                 ChartStyle::seriesColor(0));
    }

    // Every series by its whole name, however many, in every chart type.
    void legendsNameEverySeries()
    {
        env->exec(QStringLiteral("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Montevideo')"));
        env->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
                                 " INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId)"
                                 " SELECT i, 'Zona ' || i || CASE i WHEN 7 THEN ' de nombre muy largo, más que el ancho de la leyenda' ELSE '' END, 1 FROM n"));
        env->exec(QStringLiteral("INSERT INTO CASAS (TipoInmId, ZonaId) SELECT 1, ZonaId FROM ZONAS"));
        open();
        showTab(3);
        QCOMPARE(chart(3)->grid().columnCount(), 40);
        for (int option : {12, 13, 14, 15}) {
            w->findChild<QRadioButton *>(QStringLiteral("optTipo_%1").arg(option))->setChecked(true);
            QCOMPARE(chart(3)->legend()->names(), chart(3)->grid().columnLabels());
        }
    }

    void copyPutsTheChartOnTheClipboard()
    {
        seed(*env);
        open();
        QApplication::clipboard()->clear();
        w->findChild<QPushButton *>(QStringLiteral("cmdCopiar_0"))->click();
        const QImage copied = QApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.size(), chart(0)->size() * chart(0)->devicePixelRatio());
    }

    void menus()
    {
        open();
        w->findChild<QAction *>(QStringLiteral("mnuAyudaSitioWeb"))->trigger();
        QCOMPARE(env->dialogs().calls.last().kind, DialogCall::OpenWithDesktop);
        QCOMPARE(env->dialogs().calls.last().text, AppInfo::webSite());
        w->findChild<QAction *>(QStringLiteral("mnuArchivoReporteVisitas"))->trigger();
        QVERIFY(Windows::find(QStringLiteral("dtrVisitas")));
        // The program's about box, modal: closed again from inside its own loop.
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        w->findChild<QAction *>(QStringLiteral("mnuAyudaAcerca"))->trigger();
        QCOMPARE(shown, QStringLiteral("frmAcercaDe"));
        w->findChild<QAction *>(QStringLiteral("mnuArchivoCerrar"))->trigger();
        QTRY_VERIFY(!Windows::findAs<frmEstadisticas>());
    }
};

VARNOQUE_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
