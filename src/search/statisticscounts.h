#pragma once
#include <QString>
#include <array>

// One count of the statistics window: a view of the database whose rows are counted per pair of two of
// its columns, and the tab that charts it.
struct StatisticsCount {
    QString pestana;      // caption of the tab
    QString vista;        // one row per counted listing or client
    QString campoFila;    // grouped: the rows of the chart
    QString campoValor;   // counted; the count keeps its name
    QString campoColumna; // grouped: the columns (series) of the chart

    // The grouping query: one row per distinct pair, ordered by the pair.
    QString sql() const;
};

// The four counts, by tab.
const std::array<StatisticsCount, 4> &statisticsCounts();
