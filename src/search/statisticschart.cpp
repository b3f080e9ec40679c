#include "search/statisticschart.h"

#include <QChartView>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPainter>

#include "search/chart3dview.h"
#include "search/chartlegend.h"
#include "search/chartpies.h"
#include "search/chartplot.h"

StatisticsChart::StatisticsChart(QWidget *parent) : QWidget(parent)
{
    redraw();
}

// The chart's size does not follow its drawing: a new drawing is laid out and painted alone, not the window
// around it.
QSize StatisticsChart::sizeHint() const
{
    return QSize(640, 480);
}

QSize StatisticsChart::minimumSizeHint() const
{
    return QSize(320, 200);
}

void StatisticsChart::resizeEvent(QResizeEvent *)
{
    m_panel->setGeometry(rect());
}

void StatisticsChart::setGrid(const ChartGrid &grid)
{
    m_grid = grid;
    m_awaitingCount = false;
    redraw();
}

void StatisticsChart::setChartType(ChartType type)
{
    if (type == m_type)
        return;
    m_type = type;
    redraw();
}

void StatisticsChart::setMarkersVisible(bool visible)
{
    if (visible == m_markers)
        return;
    m_markers = visible;
    redraw();
}

void StatisticsChart::setAwaitingCount(bool awaiting)
{
    if (awaiting == m_awaitingCount)
        return;
    m_awaitingCount = awaiting;
    m_panel->setVisible(!awaiting);
}

bool StatisticsChart::drawnIn3D() const
{
    return qobject_cast<Chart3DView *>(m_drawing) != nullptr;
}

QImage StatisticsChart::picture() const
{
    QImage image = m_panel->grab().toImage();
    // A window of its own draws the 3D chart: the grab leaves its place empty.
    if (auto *view = qobject_cast<Chart3DView *>(m_drawing)) {
        QPainter painter(&image);
        painter.drawImage(QRect(view->mapTo(m_panel, QPoint()), view->size()), view->picture());
    }
    return image;
}

QWidget *StatisticsChart::newDrawing() const
{
    if (m_grid.isEmpty())
        return new QWidget;
    const bool in3D = Chart3DView::available();
    switch (m_type) {
    case ChartType::Bars3D:
        if (in3D)
            return new Chart3DView(Chart3DView::Bars, m_grid);
        break;
    case ChartType::Area3D:
        if (in3D)
            return new Chart3DView(Chart3DView::Area, m_grid);
        return new CategoryPlot(CategoryPlot::Areas, m_grid, m_markers);
    case ChartType::Pie:
        return new PieGrid(m_grid);
    case ChartType::Bars2D:
        break;
    }
    return new CategoryPlot(CategoryPlot::Bars, m_grid, m_markers);
}

void StatisticsChart::redraw()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_drawing = newDrawing();
    row->addWidget(m_drawing, 1);
    m_legend = m_grid.isEmpty() ? nullptr : new ChartLegend(m_grid);
    if (m_legend)
        row->addWidget(m_legend);
    panel->setGeometry(rect());
    // A new chart asks to be laid out on a later turn of the event loop, which would come after it was laid
    // out and painted for its size, and lay it out and paint it again: answered before the drawing is shown,
    // the chart is laid out and painted once. It is shown on the next turn, as a layout shows what it is
    // given.
    for (QChartView *view : panel->findChildren<QChartView *>())
        QCoreApplication::sendPostedEvents(view->chart(), QEvent::LayoutRequest);
    QMetaObject::invokeMethod(
        panel,
        [this, panel] {
            if (panel == m_panel && !m_awaitingCount)
                panel->show();
        },
        Qt::QueuedConnection);
    // A child that goes repaints its parent where it stood, even unseen: the new panel paints that place, so an
    // unseen one goes from nowhere.
    if (m_panel && m_panel->isHidden())
        m_panel->setGeometry(QRect());
    delete m_panel;
    m_panel = panel;
}
