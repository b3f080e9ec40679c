#include "search/chartpies.h"

#include <QPainter>
#include <QScrollBar>
#include <QtMath>

#include "search/chartstyle.h"

namespace {
const double kMargin = 10;
}

PieGrid::PieGrid(const ChartGrid &grid, QWidget *parent) : ChartScrollArea(parent), m_grid(grid)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    relayout();
}

// The pies in as many columns as make them largest without scrolling; when even the smallest readable pies
// do not all fit, as many columns of them as the width holds, scrolled downwards.
void PieGrid::relayout()
{
    const int count = qMax(1, m_grid.rowCount());
    const double width = qMax(1, viewport()->width()), height = qMax(1, viewport()->height());
    m_columns = qMax(1, int(width / kSmallest));
    m_cell = width / m_columns;
    bool fits = false;
    for (int columns = 1; columns <= count; ++columns) {
        const int lines = (count + columns - 1) / columns;
        const double side = qMin(width / columns, height / lines);
        if (side >= kSmallest && (!fits || side > m_cell)) {
            fits = true;
            m_columns = columns;
            m_cell = side;
        }
    }
    const int lines = (count + m_columns - 1) / m_columns;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, qMax(0, qCeil(lines * m_cell - height)));
    bar->setPageStep(int(height));
    bar->setSingleStep(int(m_cell / 4));
    viewport()->update();
}

QRectF PieGrid::cellRect(int row) const
{
    // The cells of a line are centred across the width.
    const double left = (viewport()->width() - m_columns * m_cell) / 2;
    return QRectF(left + (row % m_columns) * m_cell, (row / m_columns) * m_cell - verticalScrollBar()->value(),
                  m_cell, m_cell);
}

QRectF PieGrid::titleRect(int row) const
{
    const QRectF cell = cellRect(row);
    return QRectF(cell.left() + 4, cell.top() + 4, cell.width() - 8, fontMetrics().height());
}

QRectF PieGrid::pieRect(int row) const
{
    if (row < 0 || row >= m_grid.rowCount())
        return {};
    const QRectF cell = cellRect(row);
    const double top = titleRect(row).bottom() + 4;
    const double side = qMax(1.0, qMin(cell.width(), cell.bottom() - top) - 2 * kMargin);
    return QRectF(cell.center().x() - side / 2, top + kMargin, side, side);
}

int PieGrid::rowAt(const QPoint &pos) const
{
    const double left = (viewport()->width() - m_columns * m_cell) / 2;
    const int column = qFloor((pos.x() - left) / m_cell);
    const int line = qFloor((pos.y() + verticalScrollBar()->value()) / m_cell);
    const int row = line * m_columns + column;
    return column >= 0 && column < m_columns && line >= 0 && row < m_grid.rowCount() ? row : -1;
}

void PieGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        const QRectF cell = cellRect(row);
        if (cell.bottom() >= 0 && cell.top() <= viewport()->height())
            paintPie(p, row);
    }
}

void PieGrid::paintPie(QPainter &p, int row) const
{
    const QRectF title = titleRect(row);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(title, Qt::AlignHCenter,
               fontMetrics().elidedText(m_grid.rowLabels().at(row), Qt::ElideRight, int(title.width())));
    const QRectF pie = pieRect(row);
    const double total = m_grid.rowTotal(row);
    if (total <= 0) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(pie);
        return;
    }
    // Clockwise from the top, in sixteenths of a degree.
    double start = 90 * 16;
    p.setPen(QPen(palette().color(QPalette::Base), 1));
    for (int column = 0; column < m_grid.columnCount(); ++column) {
        const double span = m_grid.valueOrZero(row, column) / total * 360 * 16;
        if (span <= 0)
            continue;
        p.setBrush(ChartStyle::seriesColor(column));
        if (span >= 360 * 16 - 1) // the only slice: no edges to mark
            p.drawEllipse(pie);
        else
            p.drawPie(pie, qRound(start), -qRound(span));
        start -= span;
    }
}

QString PieGrid::toolTipAt(const QPoint &pos) const
{
    const int row = rowAt(pos);
    if (row < 0)
        return {};
    if (titleRect(row).contains(pos))
        return m_grid.rowLabels().at(row);
    const QRectF pie = pieRect(row);
    const QPointF off = QPointF(pos) - pie.center();
    const double total = m_grid.rowTotal(row);
    if (total <= 0 || std::hypot(off.x(), off.y()) > pie.width() / 2)
        return {};
    // Degrees clockwise from the top, as the slices are laid.
    double angle = qRadiansToDegrees(std::atan2(off.x(), -off.y()));
    if (angle < 0)
        angle += 360;
    double end = 0;
    for (int column = 0; column < m_grid.columnCount(); ++column) {
        end += m_grid.valueOrZero(row, column) / total * 360;
        if (angle < end && m_grid.valueOrZero(row, column) > 0)
            return ChartStyle::pointText(m_grid, row, column);
    }
    return {};
}
