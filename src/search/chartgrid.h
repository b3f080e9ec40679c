#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// A Null read from the database as the statistics take it: 0 for a number, the empty text otherwise.
QVariant SinNulo(const QVariant &valor, bool esNumero);

// The data behind one statistics chart: a count per (row, column) pair. Rows and columns are numbered in
// the order in which their keys first occur; keys compare without regard to case, and the first spelling
// met labels the row or column.
class ChartGrid {
public:
    // A Null key reads as the empty text and a Null count as 0. The counts of pairs whose keys differ only
    // in case add up in one cell, as they are one pair for the reader of the chart.
    void add(const QVariant &fila, const QVariant &columna, const QVariant &valor);

    bool isEmpty() const { return m_rowLabels.isEmpty(); }
    int rowCount() const { return m_rowLabels.size(); }
    int columnCount() const { return m_columnLabels.size(); }
    const QStringList &rowLabels() const { return m_rowLabels; }
    const QStringList &columnLabels() const { return m_columnLabels; }
    // 0-based; no value where no pair gave one.
    std::optional<double> value(int row, int column) const;
    // The same, with 0 where there is no value (what a chart draws there).
    double valueOrZero(int row, int column) const { return value(row, column).value_or(0.0); }
    // The largest count of a cell, and the sum of a row's counts; 0 for none.
    double largest() const;
    double rowTotal(int row) const;

private:
    static int numberFor(const QString &key, QHash<QString, int> &index, QStringList &labels);
    QHash<QString, int> m_rowIndex;
    QHash<QString, int> m_columnIndex;
    QStringList m_rowLabels;
    QStringList m_columnLabels;
    QHash<qint64, double> m_cells; // row * 2^32 + column
};
