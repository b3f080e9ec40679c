#pragma once
#include <QStringList>

#include "search/chartgrid.h"

// A grid as text for comparisons: its column labels, then each row's label and its cells in column order
// ("-" where there is no value).
inline QStringList gridText(const ChartGrid &grid)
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
