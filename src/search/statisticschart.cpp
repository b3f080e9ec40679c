#include "search/statisticschart.h"

#include <QChartView>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "search/chart3dview.h"
#include "search/chartlegend.h"
#include "search/chartpies.h"
#include "search/chartplot.h"

StatisticsChart::StatisticsChart(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    redraw();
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
    if (m_awaitingCount)
        panel->hide();
    if (m_panel) {
        delete layout()->replaceWidget(m_panel, panel);
        delete m_panel;
    } else {
        layout()->addWidget(panel);
    }
    m_panel = panel;
    // A new chart asks to be laid out on a later turn of the event loop, which comes after it was first
    // laid out and painted for its size, and lays it out and paints it again. Answered now, before the
    // drawing is shown, the chart is laid out and painted once.
    for (QChartView *view : panel->findChildren<QChartView *>())
        QCoreApplication::sendPostedEvents(view->chart(), QEvent::LayoutRequest);
}
