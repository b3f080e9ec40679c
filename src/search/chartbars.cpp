#include "search/chartbars.h"

#include <QPainter>
#include <QtMath>

BarPlot::BarPlot(const ChartGrid &grid, QWidget *parent) : CategoryPlot(grid, grid.largest(), parent)
{
    m_columns.resize(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (grid.value(row, column))
                m_columns[row].append(column);
        }
    }
    relayout();
}

double BarPlot::drawingWidth(int row) const
{
    // A bar's width between the groups of two rows.
    return (qMax<qsizetype>(1, m_columns.at(row).size()) + 1) * kNarrowest;
}

double BarPlot::barWidth() const
{
    return qMin(kWidest, kNarrowest * stretch());
}

double BarPlot::barsLeft(int row) const
{
    return slotRect(row).center().x() - m_columns.at(row).size() * barWidth() / 2;
}

QRectF BarPlot::barRect(int row, int column) const
{
    if (row < 0 || row >= m_columns.size())
        return {};
    const int index = m_columns.at(row).indexOf(column);
    if (index < 0)
        return {};
    const double top = yOf(grid().valueOrZero(row, column));
    return QRectF(barsLeft(row) + index * barWidth(), top, barWidth(), yOf(0) - top);
}

void BarPlot::paintRows(QPainter &p, int first, int last) const
{
    for (int row = first; row <= last; ++row) {
        for (int column : m_columns.at(row)) {
            const QColor colour = ChartStyle::seriesColor(column);
            p.setPen(barWidth() >= 8 ? QPen(colour.darker(125), 0) : Qt::NoPen);
            p.setBrush(colour);
            p.drawRect(barRect(row, column));
        }
    }
}

// Anywhere above a bar points at it: a small count's bar is too low to aim at.
QString BarPlot::pointAt(int row, const QPointF &pos) const
{
    const QVector<int> &columns = m_columns.at(row);
    const int index = qFloor((pos.x() - barsLeft(row)) / barWidth());
    if (index < 0 || index >= columns.size())
        return {};
    return ChartStyle::pointText(grid(), row, columns.at(index));
}
