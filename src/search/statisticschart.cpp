#include "search/statisticschart.h"

#include <QChartView>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPainter>
#include <QTimer>
#include <memory>
#include <utility>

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
    if (awaiting)
        prepareLater();
}

// While the count is on its way, once what shows the wait is drawn.
void StatisticsChart::prepareLater()
{
    QTimer::singleShot(0, this, &StatisticsChart::prepare);
}

bool StatisticsChart::drawnFlat() const
{
    if (m_type == ChartType::Pie)
        return false;
    return m_type == ChartType::Bars2D || !Chart3DView::available();
}

CategoryPlot::Kind StatisticsChart::flatKind() const
{
    return m_type == ChartType::Area3D ? CategoryPlot::Areas : CategoryPlot::Bars;
}

void StatisticsChart::prepare()
{
    if (!m_awaitingCount)
        return;
    if (!m_preparedLegend)
        m_preparedLegend = new ChartLegend(this); // unseen until it lists the series
    if (!drawnFlat())
        return;
    if (preparedFits(m_prepared))
        return;
    delete m_prepared;
    m_prepared = new CategoryPlot(flatKind(), m_markers, this); // unseen until it has its grid
}

bool StatisticsChart::preparedFits(const CategoryPlot *plot) const
{
    return plot && plot->kind() == flatKind() && plot->markers() == m_markers;
}

// The plot prepared for the grid when it is of the type and markers asked for now, else a new one.
CategoryPlot *StatisticsChart::emptyPlot()
{
    std::unique_ptr<CategoryPlot> prepared(std::exchange(m_prepared, nullptr));
    if (preparedFits(prepared.get()))
        return prepared.release();
    return new CategoryPlot(flatKind(), m_markers);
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

QWidget *StatisticsChart::newDrawing()
{
    if (m_grid.isEmpty())
        return new QWidget;
    if (m_type == ChartType::Pie)
        return new PieGrid(m_grid);
    if (!drawnFlat())
        return new Chart3DView(m_type == ChartType::Bars3D ? Chart3DView::Bars : Chart3DView::Area, m_grid);
    CategoryPlot *plot = emptyPlot();
    plot->setGrid(m_grid);
    return plot;
}

void StatisticsChart::redraw()
{
    auto *panel = new QWidget(this);
    // Opaque, so that a new drawing is painted alone, not the tab and the window under it too.
    panel->setBackgroundRole(QPalette::Base);
    panel->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_drawing = newDrawing();
    row->addWidget(m_drawing, 1);
    m_legend = nullptr;
    if (!m_grid.isEmpty()) {
        m_legend = m_preparedLegend ? std::exchange(m_preparedLegend, nullptr) : new ChartLegend;
        m_legend->setSeries(m_grid);
        row->addWidget(m_legend);
    }
    panel->setGeometry(rect());
    // A new chart asks to be laid out on a later turn of the event loop, at whatever size it has then: not yet
    // its view's, which the drawing takes only once shown. Shown, the view lays the chart out for its size, and
    // the chart is laid out and painted once. It is shown on the next turn, as a layout shows what it is given.
    for (QChartView *view : panel->findChildren<QChartView *>())
        QCoreApplication::removePostedEvents(view->chart(), QEvent::LayoutRequest);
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
    if (m_awaitingCount)
        prepareLater(); // for the type now asked for
}
