/*
 * Accumulates counts per (row, column) key pair, numbering keys as they first appear and keeping
 * only the cells that were given, in a hash keyed by both numbers.
 */
#include "search/chartgrid.h"

#include "platform/values.h"

namespace {
qint64 cellKey(int row, int column)
{
    // The row goes in the high 32 bits and the column in the low 32, so row 1, column 2 gives 2^32
    // + 2. The quint32 cast stops sign extension over the row bits.
    return (qint64(row) << 32) | quint32(column);
}
}

QVariant SinNulo(const QVariant &valor, bool esNumero)
{
    if (!Values::isNull(valor))
        return valor;
    return esNumero ? QVariant(0) : QVariant(QString());
}

int ChartGrid::numberFor(const QString &key, QHash<QString, int> &index, QStringList &labels)
{
    // Lookup uses the folded key but stores the first spelling, so "Madrid" then "MADRID" both
    // give row 0, labelled "Madrid".
    const QString folded = key.toCaseFolded();
    const auto found = index.constFind(folded);
    if (found != index.constEnd())
        return found.value();
    labels.append(key);
    index.insert(folded, labels.size() - 1);
    return labels.size() - 1;
}

void ChartGrid::add(const QVariant &fila, const QVariant &columna, const QVariant &valor)
{
    const int row = numberFor(SinNulo(fila, false).toString(), m_rowIndex, m_rowLabels);
    const int column = numberFor(SinNulo(columna, false).toString(), m_columnIndex, m_columnLabels);
    // A missing cell is created at 0.0 before the addition, so repeated pairs sum.
    m_cells[cellKey(row, column)] += SinNulo(valor, true).toDouble();
}

std::optional<double> ChartGrid::value(int row, int column) const
{
    const auto found = m_cells.constFind(cellKey(row, column));
    if (found == m_cells.constEnd())
        return std::nullopt;
    return found.value();
}

double ChartGrid::largest() const
{
    // Starting from 0, a grid with no cells or only negative counts gives 0.
    double top = 0;
    for (double v : m_cells)
        top = qMax(top, v);
    return top;
}

double ChartGrid::rowTotal(int row) const
{
    double total = 0;
    for (int column = 0; column < columnCount(); ++column)
        total += valueOrZero(row, column);
    return total;
}
