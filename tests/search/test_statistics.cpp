#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolTip>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DSurface>

#include "platform/appinfo.h"
#include "platform/connection.h"
#include "platform/odbcdsn.h"
#include "platform/sharedconnection.h"
#include "search/chart3dview.h"
#include "search/chartlegend.h"
#include "search/chartpies.h"
#include "search/chartplot.h"
#include "search/chartstyle.h"
#include "search/chartview.h"
#include "search/countmarks.h"
#include "search/frmestadisticas.h"
#include "search/statisticschart.h"
#include "search/statisticscounts.h"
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

QColor colourAt(QWidget &chart, const QPoint &place)
{
    return chart.grab().toImage().pixelColor(place);
}

// What pointing at a place of a flat chart shows.
QString pointedAt(CategoryPlot &plot, const QPoint &place)
{
    return plot.view()->toolTipAt(plot.view()->viewport()->mapFrom(&plot, place));
}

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
    QRadioButton *option(int index) { return w->findChild<QRadioButton *>(QStringLiteral("optTipo_%1").arg(index)); }
    // The window counts on a thread apart: these wait until what a count brings is shown. A new chart shows
    // on the turn of the event loop after its count.
    void waitForCount()
    {
        QTRY_VERIFY(!w->isCounting());
        QCoreApplication::processEvents();
    }
    void open()
    {
        w = Windows::showAs<frmEstadisticas>();
        QVERIFY(w);
        waitForCount();
    }
    void showTab(int tab)
    {
        tabs()->setCurrentIndex(tab);
        waitForCount();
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

    // Each tab charts its count; an option sets the type of its own tab's chart, kept across refills, whether
    // clicked or checked otherwise (the keyboard, an assistive tool).
    void everyTabChartsItsCount()
    {
        seed(*env);
        open();
        QCOMPARE(gridText(chart(0)->grid()), kSeeded[0]);
        QVERIFY(option(1)->isChecked()); // bars at first
        const char *captions[] = {"Negocio por Inmueble", "Empleados", "Orígenes", "Ubicación Geográfica",
                                  "Barras 3D", "Barras 2D", "Circulos", "Área 3D"};
        for (int tab = 0; tab < 4; ++tab) {
            QCOMPARE(tabs()->tabText(tab), QString::fromUtf8(captions[tab]));
            for (int i = 0; i < 4; ++i)
                QCOMPARE(option(tab * 4 + i)->text(), QString::fromUtf8(captions[4 + i]));
        }
        showTab(2);
        option(10)->click();
        showTab(3);
        option(15)->setChecked(true);
        showTab(1);
        option(4)->click();
        for (int tab : {0, 1, 2, 3}) {
            showTab(tab);
            QCOMPARE(gridText(chart(tab)->grid()), kSeeded[tab]);
            QVERIFY(!chart(tab)->markersVisible());
        }
        const ChartType types[] = {ChartType::Bars2D, ChartType::Bars3D, ChartType::Pie, ChartType::Area3D};
        for (int tab = 0; tab < 4; ++tab)
            QCOMPARE(chart(tab)->chartType(), types[tab]);
        auto *bars = qobject_cast<CategoryPlot *>(chart(0)->drawing());
        QVERIFY(bars && bars->kind() == CategoryPlot::Bars && qobject_cast<PieGrid *>(chart(2)->drawing()));
        QCOMPARE(env->dialogs().messages(), QStringList());

        QApplication::clipboard()->clear();
        w->findChild<QPushButton *>(QStringLiteral("cmdCopiar_3"))->click();
        QCOMPARE(QApplication::clipboard()->image().size(), chart(3)->size() * chart(3)->devicePixelRatio());
    }

    // The counts the window reads are those of the one-row-per-listing (or client) views they stand for, as
    // archived listings come and go, twice or for listings that are gone, and names change case.
    void countsAreThoseOfTheirViews()
    {
        seed(*env);
        const auto rows = [](const QString &sql) {
            QStringList out;
            QSqlQuery q = Conexiones::Conexion().query(sql);
            while (q.next()) // a pair spelt in two cases is one pair, named by either spelling
                out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString().toLower(), q.value(1).toString().toLower(),
                                                      q.value(2).toString());
            return out;
        };
        for (const char *sql : {
                 "INSERT INTO CASASARCHIVO (InmuebleId) SELECT InmuebleId FROM CASAS WHERE TipoNegId = 2",
                 "INSERT INTO CASASARCHIVO (InmuebleId) VALUES (NULL), (123456)",
                 "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (3, 'VENTA')",
                 "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (4, 'centro', 2), (5, 'Sola', 7)",
                 "INSERT INTO APTOS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (4, 3, 55, 4), (3, 77, 2, 5)",
                 "INSERT INTO APTOSARCHIVO (InmuebleId) SELECT InmuebleId FROM APTOS WHERE ZonaId = 1",
                 "DELETE FROM CASASARCHIVO WHERE rowid = (SELECT MIN(rowid) FROM CASASARCHIVO)",
                 "UPDATE CASAS SET ZonaId = 3 WHERE TipoNegId = 2",
                 "UPDATE TERRENOSARCHIVO SET InmuebleId = 123456",
                 "DELETE FROM APTOS WHERE ZonaId = 1",
                 "INSERT INTO LOCALESARCHIVO (InmuebleId) SELECT InmuebleId FROM LOCALES"}) {
            env->exec(QString::fromUtf8(sql));
            for (const StatisticsCount &count : statisticsCounts())
                QVERIFY2(rows(count.sql()) == rows(count.sqlOverRows()), sql);
        }
    }

    void emptyCountsAreAnnouncedAndTheChartKept()
    {
        open(); // the template has no listing
        QCOMPARE(env->dialogs().messages(),
                 QStringList{"No hay datos para mostrar, es posible que necesite ingresar datos en el programa"});
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QVERIFY(chart(0)->grid().isEmpty());

        seed(*env);
        showTab(3);
        for (const char *table : {"CASAS", "APTOS", "LOCALES", "TERRENOS"})
            env->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        env->dialogs().clear();
        showTab(0);
        showTab(3);
        QCOMPARE(env->dialogs().messages(), QStringList(2, QStringLiteral("No hay datos para mostrar por el momento")));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(gridText(chart(3)->grid()), kSeeded[3]);
        QVERIFY(chart(3)->drawing()->isVisibleTo(w));
    }

    void failuresAreReportedAndLeaveTheChart()
    {
        seed(*env);
        open();
        showTab(1);
        env->exec(QStringLiteral("DROP VIEW CUENTAVENUSU"));
        showTab(2);
        showTab(1);
        QVERIFY(env->dialogs().messages().size() == 1 && env->dialogs().lastMessage().contains(QStringLiteral("CUENTAVENUSU")));
        QCOMPARE(env->dialogs().calls.last().style, int(Msg::Exclamation));
        QCOMPARE(gridText(chart(1)->grid()), kSeeded[1]);
        QVERIFY(chart(1)->drawing()->isVisibleTo(w) && !showsBusyPointer(w));
        Windows::unloadAll();

        // No data source at all: the load says why, and every tab click that nothing can be counted.
        QVERIFY(OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), env->home() + QStringLiteral("/no/hay.mdb")));
        env->dialogs().clear();
        open();
        showTab(1);
        QVERIFY(env->dialogs().messages().first().contains(QStringLiteral("/no/hay.mdb")));
        QCOMPARE(env->dialogs().messages().mid(1), QStringList{"La conexión con la base de datos no está abierta."});
        QVERIFY(chart(0)->grid().isEmpty() && chart(1)->grid().isEmpty());
    }

    // While another connection holds the file the count waits, and the window stays at hand with the busy
    // pointer. Of the tabs clicked meanwhile, only the last one's chart is filled, in the type chosen for it
    // meanwhile; the others keep what they had. Between counts the window holds no connection; closed while
    // it counts, it goes with its connection.
    void theCountOfTheTabShownLastIsTheOneShown()
    {
        seed(*env);
        const QStringList connections = QSqlDatabase::connectionNames();
        Connection &shared = Conexiones::Conexion();
        shared.beginTransaction(Connection::Exclusive);
        w = Windows::showAs<frmEstadisticas>();
        QSignalSpy shown(w, &frmEstadisticas::countShown);
        QTRY_COMPARE(QSqlDatabase::connectionNames().size(), connections.size() + 1); // the first count has begun
        QVERIFY(w->isCounting() && showsBusyPointer(w));
        tabs()->setCurrentIndex(2);
        tabs()->setCurrentIndex(3);
        option(14)->click();
        QCoreApplication::processEvents();
        QVERIFY(w->isCounting() && chart(3)->grid().isEmpty());
        shared.rollback();
        waitForCount();
        QCOMPARE(QList<QVariantList>(shown), QList<QVariantList>{{3}});
        QCOMPARE(gridText(chart(3)->grid()), kSeeded[3]);
        QVERIFY(qobject_cast<PieGrid *>(chart(3)->drawing()));
        QVERIFY(chart(0)->grid().isEmpty() && chart(2)->grid().isEmpty() && !showsBusyPointer(w));
        QTRY_COMPARE(QSqlDatabase::connectionNames(), connections); // none held between counts

        shared.beginTransaction(Connection::Exclusive);
        QPointer<frmEstadisticas> closing = w;
        tabs()->setCurrentIndex(1);
        Windows::unloadAs<frmEstadisticas>();
        shared.rollback();
        QTRY_VERIFY(!closing);
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        QCoreApplication::processEvents();
        QCOMPARE(env->dialogs().messages(), QStringList());
    }

    // Rows too many for the chart's width: the bars keep their least width and the drawing scrolls; labels
    // that do not fit across their rows are turned, a long one shortened, and pointing at it reads it whole.
    // Rows that fit keep their labels level.
    void manyRowsScrollWithTurnedLabels()
    {
        const QString longest = QStringLiteral("Un departamento de nombre tan largo que no cabe en su etiqueta");
        ChartGrid grid;
        grid.add(longest, "Venta", 5);
        for (int row = 1; row < 80; ++row)
            grid.add(QStringLiteral("Zona %1").arg(row, 2, 10, QChar('0')), row % 2 ? "Venta" : "Alquiler", row);
        CategoryPlot bars(CategoryPlot::Bars, grid, false);
        showAt(bars, 600, 400);
        QVERIFY(bars.labelsTurned());
        QVERIFY(bars.scrollBar()->maximum() > 0);
        // The whole height of the chart shows above the scroll bar.
        const ChartView *view = bars.view();
        QVERIFY(view->mapFromScene(view->sceneRect().bottomLeft()).y() <= view->viewport()->height());
        QVERIFY(bars.rowLabels().first().endsWith(QChar(0x2026)) && bars.rowLabels().at(1) == QStringLiteral("Zona 01"));
        // The bar of "Zona 02" at half its height, from edge to edge.
        const QImage drawing = bars.grab().toImage();
        const QPoint middle = bars.placeOf(2, 1, 1);
        const QColor alquiler = ChartStyle::seriesColor(1);
        int left = middle.x(), right = middle.x();
        while (drawing.pixelColor(left - 1, middle.y()) == alquiler)
            --left;
        while (drawing.pixelColor(right + 1, middle.y()) == alquiler)
            ++right;
        QVERIFY2(right - left + 1 >= CategoryPlot::kNarrowest, qPrintable(QString::number(right - left + 1)));
        // Under the first row, its label: deeper than its neighbour's, turned across the row.
        const QPoint axis = bars.placeOf(0, 0, 0);
        QString pointed;
        for (int y = bars.height() - 1; y > axis.y() && pointed.isEmpty(); --y)
            pointed = pointedAt(bars, QPoint(axis.x(), y));
        QCOMPARE(pointed, longest);

        ChartGrid few;
        few.add("Casa", "Venta", 3);
        few.add("Local", "Venta", 2);
        CategoryPlot level(CategoryPlot::Bars, few, false);
        showAt(level, 600, 400);
        QVERIFY(!level.labelsTurned());
        QCOMPARE(level.scrollBar()->maximum(), 0);
        pointed.clear();
        const QPoint under = level.placeOf(1, 0, 0);
        for (int y = under.y() + 2; y < level.height() && pointed.isEmpty(); ++y)
            pointed = pointedAt(level, QPoint(under.x(), y));
        QCOMPARE(pointed, QStringLiteral("Local"));
    }

    // Spellings that differ in case are one pair for the reader. Thousands grouped alike on every axis and in
    // every tooltip; a bar or an area pointed at names its row and column, in its column's colour.
    void countsReadTheSpanishWay()
    {
        ChartGrid grid;
        grid.add("Casa", "Venta", 11999);
        grid.add("Casa", "Alquiler", 800);
        grid.add("Local", "Venta", 8000);
        grid.add("casa", "VENTA", 1);
        grid.add("Local", "venta", QVariant(QMetaType::fromType<int>())); // a Null count is 0
        QCOMPARE(gridText(grid), (QStringList{"Venta|Alquiler", "Casa 12000 800", "Local 8000 -"}));

        CategoryPlot bars(CategoryPlot::Bars, grid, false);
        showAt(bars, 600, 400);
        QCOMPARE(bars.countLabels(), (QStringList{"0", "2.000", "4.000", "6.000", "8.000", "10.000", "12.000"}));
        QCOMPARE(pointedAt(bars, bars.placeOf(0, 1, 4000)), QStringLiteral("Casa, Alquiler: 800")); // above it
        QCOMPARE(pointedAt(bars, bars.placeOf(1, 0, 4000)), QStringLiteral("Local, Venta: 8.000"));
        QVERIFY(bars.placeOf(1, 1, 0).isNull()); // no count, no bar
        const QColor venta = ChartStyle::seriesColor(0), alquiler = ChartStyle::seriesColor(1);
        QCOMPARE(colourAt(bars, bars.placeOf(0, 1, 400)), alquiler);
        // The marks beside the drawing stand level with it: the tick of "4.000" where a bar reaches 4.000.
        auto *marks = bars.findChild<CountMarks *>();
        const QImage strip = marks->grab().toImage();
        const int level = marks->mapFrom(&bars, bars.placeOf(1, 0, 4000)).y(), tick = marks->width() - 3;
        const QColor blank = strip.pixelColor(tick, level + 10);
        QCOMPARE(strip.pixelColor(tick, level - 10), blank);
        QVERIFY(strip.pixelColor(tick, level - 1) != blank || strip.pixelColor(tick, level) != blank
                || strip.pixelColor(tick, level + 1) != blank);
        // Its line runs across the drawing, between the rows too.
        const QImage drawing = bars.grab().toImage();
        const int between = (bars.placeOf(0, 1, 4000).x() + bars.placeOf(1, 0, 4000).x()) / 2;
        const QColor white = drawing.pixelColor(between, level + 10);
        QVERIFY(drawing.pixelColor(between, level - 1) != white || drawing.pixelColor(between, level) != white
                || drawing.pixelColor(between, level + 1) != white);

        // Stacked: "Alquiler" above "Venta" at the row of "Casa".
        CategoryPlot areas(CategoryPlot::Areas, grid, false);
        showAt(areas, 600, 400);
        QCOMPARE(areas.countLabels(), (QStringList{"0", "5.000", "10.000", "15.000"}));
        QCOMPARE(pointedAt(areas, areas.placeOf(0, 1, 12400)), QStringLiteral("Casa, Alquiler: 800"));
        QCOMPARE(colourAt(areas, areas.placeOf(0, 0, 6000) + QPoint(4, 0)), venta);
        // Drawn against the count marks: the stack of "Casa" ends at 12.800, below the top mark.
        QCOMPARE(colourAt(areas, areas.placeOf(0, 1, 12600) + QPoint(4, 0)), alquiler);
        QVERIFY(colourAt(areas, areas.placeOf(0, 1, 13600) + QPoint(4, 0)) != alquiler);
    }

    // The plot a count is drawn in is built while the count is on its way: the chart shows the count as well,
    // the load's and a tab click's alike, in the type chosen meanwhile.
    void theChartBuiltWhileCountingShowsItsCount()
    {
        seed(*env);
        open();
        for (int tab : {0, 3}) {
            showTab(tab);
            auto *plot = qobject_cast<CategoryPlot *>(chart(tab)->drawing());
            QVERIFY(plot && plot->kind() == CategoryPlot::Bars && plot->isVisibleTo(w));
            const ChartGrid &grid = chart(tab)->grid();
            QVERIFY(chart(tab)->legend()->isVisibleTo(w));
            QCOMPARE(chart(tab)->legend()->names(), grid.columnLabels());
            QCOMPARE(gridText(plot->grid()), kSeeded[tab]);
            QCOMPARE(plot->rowLabels(), grid.rowLabels());
            QCOMPARE(plot->countLabels(), tab == 0 ? QStringList({"0", "1", "2"}) : QStringList({"0", "1", "2", "3"}));
            // Every count has its bar, in its column's colour, as high as the count and no higher.
            for (int row = 0; row < grid.rowCount(); ++row) {
                for (int column = 0; column < grid.columnCount(); ++column) {
                    const double count = grid.valueOrZero(row, column);
                    if (!count)
                        continue;
                    QCOMPARE(colourAt(*plot, plot->placeOf(row, column, count - 0.1)), ChartStyle::seriesColor(column));
                    if (count < plot->countLabels().constLast().toDouble())
                        QVERIFY(colourAt(*plot, plot->placeOf(row, column, count + 0.1)) != ChartStyle::seriesColor(column));
                }
            }
        }

        Connection &shared = Conexiones::Conexion();
        shared.beginTransaction(Connection::Exclusive);
        tabs()->setCurrentIndex(1);
        QTRY_VERIFY(chart(1)->findChild<CategoryPlot *>()); // built while the count waits
        option(7)->click(); // "Área 3D": flat areas without OpenGL
        shared.rollback();
        waitForCount();
        auto *areas = qobject_cast<CategoryPlot *>(chart(1)->drawing());
        QVERIFY(areas && areas->kind() == CategoryPlot::Areas && areas->isVisibleTo(w));
        QCOMPARE(gridText(areas->grid()), kSeeded[1]);
        QCOMPARE(areas->rowLabels(), chart(1)->grid().rowLabels());
        QCOMPARE(chart(1)->findChildren<CategoryPlot *>().size(), 1);
    }

    // The legend stays narrow: a long name wraps onto more lines, a long list scrolls, and pointing at an
    // entry reads its name.
    void legendWrapsLongNamesAndScrolls()
    {
        const QString longName = QStringLiteral("Un origen de clientes con un nombre larguísimo que no cabe en una línea");
        const auto scrolled = [](const QString &first) {
            ChartGrid grid;
            grid.add("Casa", first, 1);
            for (int column = 1; column < 40; ++column)
                grid.add("Casa", QStringLiteral("Origen %1").arg(column), 1);
            auto legend = std::make_unique<ChartLegend>();
            legend->setSeries(grid);
            legend->resize(legend->sizeHint().width(), 120);
            legend->show();
            return legend;
        };
        const auto shortOne = scrolled(QStringLiteral("Prensa")), longOne = scrolled(longName);
        QVERIFY(QTest::qWaitForWindowExposed(longOne.get()));
        QVERIFY(longOne->width() < 300);
        QVERIFY(shortOne->scrollBar() && shortOne->scrollBar()->isVisible());
        // A name on one line stands level with its swatch, on the entry's first line.
        const QImage drawn = shortOne->grab().toImage();
        const int lineHeight = shortOne->fontMetrics().height();
        const auto inkInRows = [&](int from, int to) {
            int ink = 0;
            for (int y = qMax(0, from); y < to; ++y)
                for (int x = 20; x < shortOne->scrollBar()->x() - 4; ++x)
                    ink += qGray(drawn.pixel(x, y)) < 128;
            return ink;
        };
        QVERIFY(inkInRows(4, 4 + lineHeight) > 0);
        QCOMPARE(inkInRows(0, 4), 0);
        QVERIFY(shortOne->scrollBar()->maximum() > 0);
        QVERIFY(longOne->scrollBar()->maximum() >= shortOne->scrollBar()->maximum() + longOne->fontMetrics().height());
        // A long name wraps short of the scroll bar, not under it: words as wide as these fill each line.
        const auto wideWords = scrolled(QStringLiteral("m ").repeated(60).trimmed());
        const QImage wrapped = wideWords->grab().toImage();
        const int bar = wideWords->scrollBar()->x();
        int underBar = 0, beforeBar = 0;
        for (int y = 4; y < 4 + 3 * lineHeight; ++y) {
            for (int x = bar - 20; x < bar - 3; ++x)
                beforeBar += qGray(wrapped.pixel(x, y)) < 128;
            for (int x = bar - 3; x < bar; ++x)
                underBar += qGray(wrapped.pixel(x, y)) < 128;
        }
        QVERIFY(beforeBar > 0);
        QCOMPARE(underBar, 0);
        QHelpEvent help(QEvent::ToolTip, QPoint(30, 8), longOne->mapToGlobal(QPoint(30, 8)));
        QCoreApplication::sendEvent(longOne.get(), &help);
        QCOMPARE(QToolTip::text(), longName);
        // A list that fits has nothing to scroll.
        ChartGrid few;
        few.add("Casa", "Venta", 1);
        ChartLegend fits;
        fits.setSeries(few);
        fits.resize(fits.sizeHint().width(), 120);
        fits.show();
        QVERIFY(!fits.scrollBar() || !fits.scrollBar()->isVisible());
    }

    // "Barras 3D" and "Área 3D" in three dimensions where OpenGL is at hand (the tests run once more on a
    // virtual X server for it), as flat bars and areas elsewhere; the legend names each series in its colour.
    void chartsIn3DWhereOpenGLIsAtHand()
    {
        ChartGrid grid;
        grid.add("Casa", "Venta", 3);
        grid.add("Casa", "Alquiler", 2);
        grid.add("Local", "Venta", 12000);
        StatisticsChart chart;
        chart.setGrid(grid);
        for (ChartType type : {ChartType::Bars3D, ChartType::Area3D}) {
            chart.setChartType(type);
            QCOMPARE(chart.legend()->names(), (QStringList{"Venta", "Alquiler"}));
            QCOMPARE(chart.drawnIn3D(), Chart3DView::available());
            auto *flat = qobject_cast<CategoryPlot *>(chart.drawing());
            QVERIFY(chart.drawnIn3D() || flat->kind() == (type == ChartType::Bars3D ? CategoryPlot::Bars : CategoryPlot::Areas));
        }
        if (!Chart3DView::available())
            QSKIP("no OpenGL: the 3D charts are drawn flat");
        const auto swatch = [&chart](int i) { return chart.legend()->colours().at(i); };

        // A line of bars per series, the rows across; pointing at a bar names it.
        Chart3DView bars(Chart3DView::Bars, grid);
        showAt(bars, 640, 480);
        Q3DBars *barGraph = bars.windowHandle()->findChild<Q3DBars *>();
        QBar3DSeries *series = barGraph->seriesList().constFirst();
        QCOMPARE(series->dataProxy()->rowLabels(), (QStringList{"Venta", "Alquiler"}));
        QCOMPARE(series->dataProxy()->columnLabels(), (QStringList{"Casa", "Local"}));
        QCOMPARE(series->rowColors(), (QList<QColor>{swatch(0), swatch(1)}));
        const float heights[2][2] = {{3, 12000}, {2, 0}};
        for (int line = 0; line < 2; ++line)
            for (int row = 0; row < 2; ++row)
                QCOMPARE(series->dataProxy()->itemAt(line, row)->value(), heights[line][row]);
        series->setSelectedBar(QPoint(1, 0));
        QCOMPARE(QToolTip::text(), QStringLiteral("Casa, Alquiler: 2"));
        QCOMPARE(bars.picture().size(), bars.size());
        QCOMPARE(barGraph->valueAxis()->labels(), (QStringList{"0", "2.000", "4.000", "6.000", "8.000", "10.000", "12.000"}));

        // A block per series, its face at each row as high as its count.
        Chart3DView areas(Chart3DView::Area, grid);
        showAt(areas, 640, 480);
        const QList<QSurface3DSeries *> blocks = areas.windowHandle()->findChild<Q3DSurface *>()->seriesList();
        QCOMPARE(blocks.size(), 2);
        for (int column = 0; column < 2; ++column) {
            QCOMPARE(blocks.at(column)->name(), chart.legend()->names().at(column));
            QCOMPARE(blocks.at(column)->baseColor(), swatch(column));
            for (int row = 0; row < 2; ++row)
                QCOMPARE(blocks.at(column)->dataProxy()->itemAt(1, 1 + row)->y(), heights[column][row]);
        }
        blocks.at(0)->setSelectedPoint(QPoint(1, 2));
        QCOMPARE(QToolTip::text(), QStringLiteral("Local, Venta: 12.000"));
    }

    void menus()
    {
        open();
        w->findChild<QAction *>(QStringLiteral("mnuAyudaSitioWeb"))->trigger();
        QCOMPARE(env->dialogs().calls.last().kind, DialogCall::OpenWithDesktop);
        QCOMPARE(env->dialogs().calls.last().text, AppInfo::webSite());
        w->findChild<QAction *>(QStringLiteral("mnuArchivoReporteVisitas"))->trigger();
        QVERIFY(Windows::find(QStringLiteral("dtrVisitas")));
        QString shown; // the program's about box, modal: closed again from inside its own loop
        QTimer::singleShot(0, [&shown] {
            shown = QApplication::activeModalWidget()->objectName();
            QApplication::activeModalWidget()->close();
        });
        w->findChild<QAction *>(QStringLiteral("mnuAyudaAcerca"))->trigger();
        QCOMPARE(shown, QStringLiteral("frmAcercaDe"));
        w->findChild<QAction *>(QStringLiteral("mnuArchivoCerrar"))->trigger();
        QTRY_VERIFY(!Windows::findAs<frmEstadisticas>());
    }
};

VARNOQUE_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
