#include "search/chart3dview.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DInputHandler>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include "search/chartgrid.h"
#include "search/chartstyle.h"

namespace {

// How a grid is laid on the floor of a 3D chart: its rows across and its columns in depth, the width no
// more than twice the depth nor less than half of it, so that what stands behind stays in sight. Along each
// side, every label while they are few; past that, evenly spaced ones (the others empty) that do not run
// into one another. Pointing at a bar or point names it whole.
struct Floor {
    explicit Floor(const ChartGrid &grid)
        : widthToDepth(qBound(0.5, double(grid.rowCount()) / grid.columnCount(), 2.0))
    {
        const double longest = qMax(widthToDepth, 1.0);
        rowLabels = thinned(grid.rowLabels(), widthToDepth / longest);
        columnLabels = thinned(grid.columnLabels(), 1.0 / longest);
    }
    double widthToDepth;
    QStringList rowLabels, columnLabels;

private:
    // `share`: the side's length against the longer side.
    static QStringList thinned(const QStringList &labels, double share)
    {
        const double room = 16 * share;
        const int every = qMax(1, qCeil(labels.size() / room));
        QStringList out;
        for (int i = 0; i < labels.size(); ++i)
            out << (i % every == 0 ? labels.at(i) : QString());
        return out;
    }
};

// Labels a value axis with category names at the whole positions 0, 1, 2...
class CategoryFormatter : public QValue3DAxisFormatter {
public:
    // Empty labels are left out, with their grid lines.
    explicit CategoryFormatter(const QStringList &labels) : m_labels(labels) {}

protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new CategoryFormatter({}); }
    void populateCopy(QValue3DAxisFormatter &copy) const override
    {
        QValue3DAxisFormatter::populateCopy(copy);
        static_cast<CategoryFormatter &>(copy).m_labels = m_labels;
    }
    void recalculate() override
    {
        gridPositions().clear();
        subGridPositions().clear();
        labelPositions().clear();
        labelStrings().clear();
        const float min = axis()->min();
        const float span = axis()->max() - min;
        for (int i = 0; i < m_labels.size(); ++i) {
            if (m_labels.at(i).isEmpty())
                continue;
            const float position = (float(i) - min) / span;
            gridPositions().append(position);
            labelPositions().append(position);
            labelStrings().append(m_labels.at(i));
        }
    }

private:
    QStringList m_labels;
};

// Chooses the bar or point under the pointer as it moves, so that its label shows without a click.
class HoverInput : public Q3DInputHandler {
public:
    using Q3DInputHandler::Q3DInputHandler;
    void mouseMoveEvent(QMouseEvent *event, const QPoint &mousePos) override
    {
        Q3DInputHandler::mouseMoveEvent(event, mousePos);
        if (event->buttons() == Qt::NoButton)
            scene()->setSelectionQueryPosition(mousePos);
    }
};

// Writes the counts of an axis, and of the label of the bar chosen, the Spanish way.
class CountFormatter : public QValue3DAxisFormatter {
protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new CountFormatter; }
    QString stringForValue(qreal value, const QString &) const override { return ChartStyle::countText(value); }
};

// Labels turned towards the reader rather than lying on the floor.
void faceTheReader(std::initializer_list<QAbstract3DAxis *> axes)
{
    for (QAbstract3DAxis *axis : axes)
        axis->setLabelAutoRotation(90);
}

QValue3DAxis *categoryAxis(const QStringList &labels)
{
    auto *axis = new QValue3DAxis;
    axis->setRange(-0.5f, float(labels.size()) - 0.5f);
    axis->setFormatter(new CategoryFormatter(labels));
    faceTheReader({axis});
    return axis;
}

QValue3DAxis *countAxis(const ChartGrid &grid)
{
    const ChartStyle::CountScale scale = ChartStyle::countScale(grid.largest());
    auto *axis = new QValue3DAxis;
    axis->setFormatter(new CountFormatter);
    axis->setRange(0, float(scale.top));
    axis->setSegmentCount(qRound(scale.top / scale.step));
    axis->setSubSegmentCount(1);
    faceTheReader({axis});
    return axis;
}

QAbstract3DGraph *barsGraph(const ChartGrid &grid)
{
    auto *graph = new Q3DBars;
    auto *series = new QBar3DSeries;
    auto *data = new QBarDataArray;
    QList<QColor> colours; // a line of bars for each column, in the column's colour
    for (int column = 0; column < grid.columnCount(); ++column) {
        colours.append(ChartStyle::seriesColor(column));
        auto *line = new QBarDataRow;
        for (int row = 0; row < grid.rowCount(); ++row)
            line->append(QBarDataItem(float(grid.valueOrZero(row, column))));
        data->append(line);
    }
    series->dataProxy()->resetArray(data, grid.columnLabels(), grid.rowLabels());
    series->setRowColors(colours);
    graph->setValueAxis(countAxis(grid));
    graph->addSeries(series);
    // A bar's width against its depth gives the floor its proportions.
    const Floor floor(grid);
    graph->setBarThickness(float(floor.widthToDepth * grid.columnCount() / grid.rowCount()));
    graph->rowAxis()->setLabels(floor.columnLabels);
    graph->columnAxis()->setLabels(floor.rowLabels);
    faceTheReader({graph->rowAxis(), graph->columnAxis()});
    return graph;
}

// Each column is a block at its own depth: its front and back faces are the area of its counts over the
// rows, closed by a roof and by its two ends down to 0.
QAbstract3DGraph *areaGraph(const ChartGrid &grid)
{
    auto *graph = new Q3DSurface;
    const float edge = 0.001f;
    // A single row still gets an area: it spans the width of its slot.
    const QList<float> xs = grid.rowCount() == 1 ? QList<float>{-0.4f, 0.4f} : [&] {
        QList<float> all;
        for (int row = 0; row < grid.rowCount(); ++row)
            all.append(float(row));
        return all;
    }();
    auto heightAt = [&](int column, int point) {
        return float(grid.valueOrZero(grid.rowCount() == 1 ? 0 : point, column));
    };
    for (int column = 0; column < grid.columnCount(); ++column) {
        const float front = float(column) - 0.3f, back = float(column) + 0.3f;
        auto *data = new QSurfaceDataArray;
        for (float z : {front, front + edge, back - edge, back}) {
            const bool face = z != front && z != back;
            auto *line = new QSurfaceDataRow;
            line->append(QSurfaceDataItem(QVector3D(xs.first() - edge, 0, z)));
            for (int point = 0; point < xs.size(); ++point)
                line->append(QSurfaceDataItem(QVector3D(xs.at(point), face ? heightAt(column, point) : 0, z)));
            line->append(QSurfaceDataItem(QVector3D(xs.last() + edge, 0, z)));
            data->append(line);
        }
        auto *series = new QSurface3DSeries;
        series->setName(grid.columnLabels().at(column));
        series->setDrawMode(QSurface3DSeries::DrawSurface);
        series->setFlatShadingEnabled(true);
        series->setBaseColor(ChartStyle::seriesColor(column));
        series->dataProxy()->resetArray(data);
        graph->addSeries(series);
    }
    const Floor floor(grid);
    graph->setHorizontalAspectRatio(float(floor.widthToDepth));
    graph->setAxisX(categoryAxis(floor.rowLabels));
    graph->setAxisZ(categoryAxis(floor.columnLabels));
    graph->setAxisY(countAxis(grid));
    return graph;
}

} // namespace

bool Chart3DView::available()
{
    static const bool ok = [] {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return false;
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return context.isOpenGLES() || context.format().version() >= qMakePair(2, 1);
    }();
    return ok;
}

Chart3DView::Chart3DView(Kind kind, const ChartGrid &grid, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_graph(kind == Bars ? barsGraph(grid) : areaGraph(grid))
{
    m_graph->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    m_graph->setSelectionMode(QAbstract3DGraph::SelectionItem);
    m_graph->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricRight);
    m_graph->scene()->activeCamera()->setZoomLevel(85); // room for the labels standing on the floor's edges
    m_graph->setActiveInputHandler(new HoverInput(m_graph));
    // The theme's labels read small once the chart is scaled into a tab.
    QFont labels = m_graph->activeTheme()->font();
    labels.setPointSizeF(labels.pointSizeF() * 2);
    m_graph->activeTheme()->setFont(labels);
    followPointer(kind);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QWidget::createWindowContainer(m_graph, this));
}

// The bar or point under the pointer is told in a tooltip, as on the flat charts, instead of the graph's
// own label.
void Chart3DView::followPointer(Kind kind)
{
    if (kind == Bars) {
        // A line of bars per column, the rows across.
        QBar3DSeries *series = static_cast<Q3DBars *>(m_graph)->seriesList().constFirst();
        series->setItemLabelVisible(false);
        connect(series, &QBar3DSeries::selectedBarChanged, this,
                [this](const QPoint &bar) { showPoint(bar.y(), bar.x()); });
        return;
    }
    // A series per column; along its lines an edge point, one point per row, and another edge point.
    const QList<QSurface3DSeries *> blocks = static_cast<Q3DSurface *>(m_graph)->seriesList();
    for (int column = 0; column < blocks.size(); ++column) {
        blocks.at(column)->setItemLabelVisible(false);
        connect(blocks.at(column), &QSurface3DSeries::selectedPointChanged, this, [this, column](const QPoint &point) {
            showPoint(point.x() < 0 ? -1 : qBound(0, point.y() - 1, m_grid.rowCount() - 1), column);
        });
    }
}

void Chart3DView::showPoint(int row, int column)
{
    if (row < 0 || column < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), ChartStyle::pointText(m_grid, row, column), this);
}

QImage Chart3DView::picture() const
{
    return m_graph->renderToImage(0, size());
}
