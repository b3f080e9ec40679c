/*
 * Checks ChartGrid, which collects counts under a row label and a column label, and the grouping
 * queries behind the statistics tabs. Labels match without regard to case, and a null label or
 * null count still gets a place. gridText renders the grid as text for comparison.
 */
#include <QtTest>

#include "search/chartgrid.h"
#include "search/gridtext.h"
#include "search/statisticscounts.h"

class TestChartGrid : public QObject {
    Q_OBJECT
private slots:
    void rowsAndColumnsInOrderOfFirstOccurrence()
    {
        ChartGrid grid;
        grid.add("Casa", "Venta", 3);
        grid.add("Casa", "Alquiler", 2);
        grid.add("Apartamento", "Venta", 5);
        // Casa comes first and Venta comes before Alquiler because that is the order they were
        // first added; Apartamento never got Alquiler, so that cell reads "-".
        QCOMPARE(gridText(grid), (QStringList{"Venta|Alquiler", "Casa 3 2", "Apartamento 5 -"}));
    }

    void keysWithoutRegardToCaseAndNulls()
    {
        const QVariant null(QMetaType::fromType<QString>());
        ChartGrid grid;
        grid.add("Casa", "Venta", 3);
        grid.add("casa", "venta", 1); // one pair for the reader: the counts add up under the first spelling
        grid.add("Área", null, 2);
        grid.add("área", "Venta", QVariant(QMetaType::fromType<int>()));
        // The null label becomes an empty column after Venta, and the null count puts 0, not "-",
        // in Área's Venta cell; casa/venta folds into Casa, so 3 + 1 = 4.
        QCOMPARE(gridText(grid), (QStringList{"Venta|", "Casa 4 -", "Área 0 2"}));
        QCOMPARE(SinNulo(null, true), QVariant(0));
        QCOMPARE(SinNulo(null, false), QVariant(QString()));
        QCOMPARE(SinNulo(7, false), QVariant(7));
    }

    void groupingQueries()
    {
        const QStringList expected{
            "SELECT INMUEBLE, NEGOCIO, COUNT(INMUEBLEID) AS INMUEBLEID FROM ESTNEGINM"
            " GROUP BY INMUEBLE, NEGOCIO ORDER BY INMUEBLE, NEGOCIO",
            "SELECT INMUEBLE, USUARIO, COUNT(INMUEBLEID) AS INMUEBLEID FROM ESTVENUSU"
            " GROUP BY INMUEBLE, USUARIO ORDER BY INMUEBLE, USUARIO",
            "SELECT MES, ORIGEN, COUNT(CLIENTEID) AS CLIENTEID FROM ESTCLIMESORIG"
            " GROUP BY MES, ORIGEN ORDER BY MES, ORIGEN",
            "SELECT DEPTO, ZONA, COUNT(INMUEBLEID) AS INMUEBLEID FROM ESTDEPTOZONA"
            " GROUP BY DEPTO, ZONA ORDER BY DEPTO, ZONA",
        };
        for (int tab = 0; tab < 4; ++tab)
            QCOMPARE(statisticsCounts()[tab].sql(), expected[tab]);
    }
};

QTEST_APPLESS_MAIN(TestChartGrid)
#include "test_chartgrid.moc"
