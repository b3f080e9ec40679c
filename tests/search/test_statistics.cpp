#include <QApplication>
#include <QClipboard>
#include <QRadioButton>

#include "platform/appinfo.h"
#include "platform/odbcdsn.h"
#include "search/chartgrid.h"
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

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    frmEstadisticas *w = nullptr;

    StatisticsChart *chart(int tab) { return w->findChild<StatisticsChart *>(QStringLiteral("chtReport_%1").arg(tab)); }
    QTabWidget *tabs() { return w->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario")); }
    void open()
    {
        w = Windows::showAs<frmEstadisticas>();
        QVERIFY(w);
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
        const QList<QStringList> expected{
            {"|Venta|Alquiler", "Apartamento 1 1 -", "Casa - 2 1", "Casa BHU - 1 -", "Local - - 1", "Terreno - 1 -"},
            {"|Admin|ana", "Apartamento 1 1 -", "Casa - 2 1", "Casa BHU - - 1", "Local - - 1", "Terreno - 1 -"},
            {"|Diario|Web", " 1 - -", "2024-01 - 1 1", "2024-02 - 2 -"},
            {"|Atlántida|Centro|Pocitos", " 1 - - -", "Canelones - 1 - -", "Montevideo - - 1 3"},
        };
        QCOMPARE(gridText(chart(0)->grid()), expected[0]);
        for (int tab : {1, 2, 3, 0}) {
            tabs()->setCurrentIndex(tab);
            QCOMPARE(gridText(chart(tab)->grid()), expected[tab]);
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
        tabs()->setCurrentIndex(3);
        const QStringList drawn = gridText(chart(3)->grid());
        QCOMPARE(drawn.size(), 4);
        for (const char *table : {"CASAS", "APTOS", "LOCALES", "TERRENOS"})
            env->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        env->dialogs().clear();
        tabs()->setCurrentIndex(0);
        tabs()->setCurrentIndex(3);
        QCOMPARE(env->dialogs().messages(), (QStringList{kSinDatos, kSinDatos}));
        QCOMPARE(gridText(chart(3)->grid()), drawn);
    }

    void failuresAreReportedAndLeaveTheChart()
    {
        seed(*env);
        open();
        tabs()->setCurrentIndex(1);
        const QStringList drawn = gridText(chart(1)->grid());
        env->exec(QStringLiteral("DROP VIEW CUENTAVENUSU"));
        tabs()->setCurrentIndex(2);
        tabs()->setCurrentIndex(1);
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("CUENTAVENUSU")));
        QCOMPARE(env->dialogs().calls.last().style, int(Msg::Exclamation));
        QCOMPARE(gridText(chart(1)->grid()), drawn);
        tabs()->setCurrentIndex(3); // the window goes on working
        QCOMPARE(chart(3)->grid().rowCount(), 3);
        Windows::unloadAll();

        // No data source at all: the load and every tab click say so, and nothing else happens.
        QVERIFY(OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), env->home() + QStringLiteral("/no/hay.mdb")));
        env->dialogs().clear();
        open();
        tabs()->setCurrentIndex(1);
        QCOMPARE(env->dialogs().messages().size(), 2);
        QVERIFY(env->dialogs().messages().last().contains(QStringLiteral("conexión")));
        QVERIFY(chart(0)->grid().isEmpty() && chart(1)->grid().isEmpty());
    }

    void eachChartKeepsItsTypeAcrossRefills()
    {
        seed(*env);
        open();
        QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("optTipo_1"))->isChecked()); // bars at first
        tabs()->setCurrentIndex(2);
        w->findChild<QRadioButton *>(QStringLiteral("optTipo_10"))->click();
        tabs()->setCurrentIndex(3);
        w->findChild<QRadioButton *>(QStringLiteral("optTipo_15"))->click();
        tabs()->setCurrentIndex(2);
        tabs()->setCurrentIndex(3);
        QCOMPARE(chart(0)->chartType(), ChartType::Bars2D);
        QCOMPARE(chart(2)->chartType(), ChartType::Pie);
        QCOMPARE(chart(3)->chartType(), ChartType::Area3D);
        QVERIFY(!chart(3)->drawnIn3D()); // no OpenGL offscreen: drawn flat
        QCOMPARE(chart(3)->grid().rowCount(), 3);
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
        w->findChild<QAction *>(QStringLiteral("mnuArchivoCerrar"))->trigger();
        QTRY_VERIFY(!Windows::findAs<frmEstadisticas>());
    }
};

VARNOQUE_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
