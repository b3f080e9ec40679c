/*
 * Draws the grid's columns as areas stacked over the rows, painted directly with a QPainter. The
 * constructor computes each row's running sums once into m_below. paintRows reads those sums for
 * each column's upper and lower edges. pointAt reads them to find which column's band holds the
 * count under the pointer. The largest row total is handed to the base constructor.
 */
#include "search/chartareas.h"

#include <QPainter>
#include <QPainterPath>

AreaPlot::AreaPlot(const ChartGrid &grid, bool markers, QWidget *parent)
    : CategoryPlot(grid, largestTotal(grid), parent), m_markers(markers)
{
    // Running sums per row: values 2, 0, 3 give 0, 2, 2, 5. Column c's band spans below(row, c) to
    // below(row, c + 1), and the last entry is the row's total.
    m_below.resize(grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        double sum = 0;
        for (int column = 0; column < grid.columnCount(); ++column) {
            m_below[row].append(sum);
            sum += grid.valueOrZero(row, column);
        }
        m_below[row].append(sum);
    }
    relayout();
}

double AreaPlot::largestTotal(const ChartGrid &grid)
{
    double top = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        top = qMax(top, grid.rowTotal(row));
    return top;
}

double AreaPlot::drawingWidth(int) const
{
    return 12;
}

QVector<double> AreaPlot::xsOf(int row) const
{
    const QRectF slot = slotRect(row);
    // With one row there is no neighbour to run to, so two x's, at 10% and 90% of the slot, give
    // the area its width.
    if (grid().rowCount() == 1)
        return {slot.left() + slot.width() * 0.1, slot.right() - slot.width() * 0.1};
    return {slot.center().x()};
}

void AreaPlot::paintRows(QPainter &p, int first, int last) const
{
    // An area runs on from the slots in sight to their neighbours, so that its edges are right.
    first = qMax(0, first - 1);
    last = qMin(grid().rowCount() - 1, last + 1);
    for (int column = 0; column < grid().columnCount(); ++column) {
        QPolygonF upper, lower;
        for (int row = first; row <= last; ++row) {
            for (double x : xsOf(row)) {
                upper << QPointF(x, yOf(below(row, column + 1)));
                // Prepending reverses the lower edge, so upper + lower runs right along the top
                // and back left along the bottom, closing one polygon.
                lower.prepend(QPointF(x, yOf(below(row, column))));
            }
        }
        const QColor colour = ChartStyle::seriesColor(column);
        p.setPen(QPen(colour.darker(120), 1));
        p.setBrush(colour);
        p.drawPolygon(upper + lower);
        if (!m_markers)
            continue;
        p.setBrush(colour.darker(140));
        for (const QPointF &point : upper)
            p.drawEllipse(point, 3, 3);
    }
}

// The area under the pointer, at the row whose slot it is in.
QString AreaPlot::pointAt(int row, const QPointF &pos) const
{
    const double count = countAt(pos.y());
    for (int column = 0; column < grid().columnCount(); ++column) {
        // The bands are half-open: a column with count 0 has an empty band and is never hit, and a
        // count at or above the row's total matches none.
        if (count >= below(row, column) && count < below(row, column + 1))
            return ChartStyle::pointText(grid(), row, column);
    }
    return {};
}
