#include "search/statisticschart.h"

#include <QVBoxLayout>

#include "search/chart3dview.h"
#include "search/chartviews.h"

StatisticsChart::StatisticsChart(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    redraw();
}

void StatisticsChart::setGrid(const ChartGrid &grid)
{
    m_grid = grid;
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

bool StatisticsChart::drawnIn3D() const
{
    return qobject_cast<Chart3DView *>(m_drawing) != nullptr;
}

QImage StatisticsChart::picture() const
{
    if (auto *view = qobject_cast<Chart3DView *>(m_drawing))
        return view->picture();
    return m_drawing->grab().toImage();
}

void StatisticsChart::redraw()
{
    const bool in3D = !m_grid.isEmpty() && Chart3DView::available();
    QWidget *drawing = nullptr;
    switch (m_type) {
    case ChartType::Bars3D:
        drawing = in3D ? new Chart3DView(Chart3DView::Bars, m_grid, this) : ChartViews::bars(m_grid, this);
        break;
    case ChartType::Bars2D:
        drawing = ChartViews::bars(m_grid, this);
        break;
    case ChartType::Area3D:
        drawing = in3D ? new Chart3DView(Chart3DView::Area, m_grid, this) : ChartViews::areas(m_grid, m_markers, this);
        break;
    case ChartType::Pie:
        drawing = ChartViews::pies(m_grid, this);
        break;
    }
    if (m_drawing) {
        layout()->replaceWidget(m_drawing, drawing);
        delete m_drawing;
    } else {
        layout()->addWidget(drawing);
    }
    m_drawing = drawing;
}
