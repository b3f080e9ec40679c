#include "search/chartpies.h"

#include <QPieSeries>
#include <QPieSlice>
#include <QScrollBar>

#include "search/chartstyle.h"
#include "search/chartview.h"

PieGrid::PieGrid(const ChartGrid &grid, QWidget *parent) : QScrollArea(parent), m_grid(grid)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    setWidget(new QWidget);
    for (int row = 0; row < grid.rowCount(); ++row)
        m_pies.append(newPie(row));
}

ChartView *PieGrid::newPie(int row)
{
    QChart *chart = ChartStyle::newChart(font());
    const QString title = m_grid.rowLabels().at(row);
    chart->setTitle(title.toHtmlEscaped()); // Qt takes a title for markup
    auto *view = new ChartView(chart, widget());
    auto *series = new QPieSeries;
    series->setPieSize(0.85);
    chart->addSeries(series); // before the slices, so that the chart's theme does not colour them
    // Clockwise from the top, in column order.
    for (int column = 0; column < m_grid.columnCount(); ++column) {
        const double count = m_grid.valueOrZero(row, column);
        if (count <= 0)
            continue;
        QPieSlice *slice = series->append(m_grid.columnLabels().at(column), count);
        slice->setColor(ChartStyle::seriesColor(column));
        // A line between slices; none on the only one, which starts and ends at the top.
        slice->setBorderColor(count < m_grid.rowTotal(row) ? QColor(Qt::white) : slice->color());
        const QString text = ChartStyle::pointText(m_grid, row, column);
        connect(slice, &QPieSlice::hovered, view, [view, text](bool on) { view->point(text, on); });
    }
    view->describe = [view, title](const QPoint &pos) { return view->labelAt(pos) ? title : QString(); };
    return view;
}

bool PieGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        relayout();
    return QScrollArea::viewportEvent(event);
}

// The pies in as many columns as make them largest without scrolling; when even the smallest readable pies
// do not all fit, as many columns of them as the width holds, scrolled downwards.
void PieGrid::relayout()
{
    const int count = qMax(1, m_grid.rowCount());
    const double width = qMax(1, viewport()->width()), height = qMax(1, viewport()->height());
    int columns = qMax(1, int(width / kSmallest));
    double cell = width / columns;
    bool fits = false;
    for (int tried = 1; tried <= count; ++tried) {
        const int lines = (count + tried - 1) / tried;
        const double side = qMin(width / tried, height / lines);
        if (side >= kSmallest && (!fits || side > cell)) {
            fits = true;
            columns = tried;
            cell = side;
        }
    }
    // The lines of pies are centred across the width.
    const double left = (width - columns * cell) / 2;
    for (int row = 0; row < m_pies.size(); ++row)
        m_pies.at(row)->setGeometry(QRectF(left + (row % columns) * cell, (row / columns) * cell, cell, cell).toRect());
    widget()->resize(int(width), qCeil((count + columns - 1) / columns * cell));
    verticalScrollBar()->setSingleStep(int(cell / 4));
}
