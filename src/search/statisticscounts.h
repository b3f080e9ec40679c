#pragma once
#include <QString>
#include <array>

#include "search/chartgrid.h"

class Connection;

// One count of the statistics window: a view of the database whose rows are counted per pair of two of
// its columns, and the tab that charts it.
struct StatisticsCount {
    QString pestana;      // caption of the tab
    QString vista;        // one row per counted listing or client
    QString cuentas;      // the same rows counted by the database: one row per pair, the count in campoValor
    QString campoFila;    // grouped: the rows of the chart
    QString campoValor;   // counted; the count keeps its name
    QString campoColumna; // grouped: the columns (series) of the chart

    // The count: one row per distinct pair, ordered by the pair. It counts again each time it runs.
    QString sql() const;
    // The same count taken from the rows of `vista` (slow on a large file; what `cuentas` must equal).
    QString sqlOverRows() const;
    // Runs the count on the connection and reads all of it: the rows of the chart from campoFila, its
    // columns from campoColumna. Throws DbError.
    ChartGrid read(Connection &connection) const;
};

// The four counts, by tab.
const std::array<StatisticsCount, 4> &statisticsCounts();
