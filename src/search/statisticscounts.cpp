/*
 * Builds the SQL text for each statistics count and reads one count's result rows into a
 * ChartGrid. The four counts live in one table that is built once and handed out by reference, so
 * every caller shares the same entries.
 */
#include "search/statisticscounts.h"

#include "platform/columnreader.h"
#include "platform/connection.h"

QString StatisticsCount::sql() const
{
    // The row field is reused in ORDER BY, so rows arrive sorted by row key, then by column key.
    // For the first entry this gives SELECT INMUEBLE, NEGOCIO, INMUEBLEID FROM CUENTANEGINM ORDER
    // BY INMUEBLE, NEGOCIO.
    return QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1, %2").arg(campoFila, campoColumna, campoValor, cuentas);
}

QString StatisticsCount::sqlOverRows() const
{
    return QStringLiteral("SELECT %1, %2, COUNT(%3) AS %3 FROM %4 GROUP BY %1, %2 ORDER BY %1, %2")
        .arg(campoFila, campoColumna, campoValor, vista);
}

ChartGrid StatisticsCount::read(Connection &connection) const
{
    ChartGrid grid;
    // The column positions follow sql(): the row field at 0, the column field at 1, and the
    // counted field at 2.
    ColumnReader rows(connection.query(sql())); // the row key, the column key, the count
    while (rows.next())
        grid.add(rows.value(0), rows.value(1), rows.value(2));
    return grid;
}

const std::array<StatisticsCount, 4> &statisticsCounts()
{
    // A function-local static is initialised once, on the first call, even when that call comes
    // from another thread.
    static const std::array<StatisticsCount, 4> counts{{
        {QStringLiteral("Negocio por Inmueble"), QStringLiteral("ESTNEGINM"), QStringLiteral("CUENTANEGINM"),
         QStringLiteral("INMUEBLE"), QStringLiteral("INMUEBLEID"), QStringLiteral("NEGOCIO")},
        {QStringLiteral("Empleados"), QStringLiteral("ESTVENUSU"), QStringLiteral("CUENTAVENUSU"),
         QStringLiteral("INMUEBLE"), QStringLiteral("INMUEBLEID"), QStringLiteral("USUARIO")},
        {QStringLiteral("Orígenes"), QStringLiteral("ESTCLIMESORIG"), QStringLiteral("CUENTACLIMESORIG"),
         QStringLiteral("MES"), QStringLiteral("CLIENTEID"), QStringLiteral("ORIGEN")},
        {QStringLiteral("Ubicación Geográfica"), QStringLiteral("ESTDEPTOZONA"), QStringLiteral("CUENTADEPTOZONA"),
         QStringLiteral("DEPTO"), QStringLiteral("INMUEBLEID"), QStringLiteral("ZONA")},
    }};
    return counts;
}
