#include "search/chart3dview.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include "search/chartgrid.h"
#include "search/chartviews.h"

namespace {

// Labels a value axis with category names at the whole positions 0, 1, 2...
class CategoryFormatter : public QValue3DAxisFormatter {
public:
    explicit CategoryFormatter(const QStringList &labels) : m_labels(labels) {}

protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new CategoryFormatter(m_labels); }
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
            const float position = (float(i) - min) / span;
            gridPositions().append(position);
            labelPositions().append(position);
            labelStrings().append(m_labels.at(i));
        }
    }

private:
    QStringList m_labels;
};

QValue3DAxis *categoryAxis(const QStringList &labels)
{
    auto *axis = new QValue3DAxis;
    axis->setRange(-0.5f, float(labels.size()) - 0.5f);
    axis->setFormatter(new CategoryFormatter(labels));
    return axis;
}

QValue3DAxis *countAxis(const ChartGrid &grid)
{
    double largest = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column)
            largest = qMax(largest, grid.valueOrZero(row, column));
    }
    const ChartViews::CountScale scale = ChartViews::countScale(largest);
    auto *axis = new QValue3DAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(0, float(scale.top));
    axis->setSegmentCount(qRound(scale.top / scale.step));
    axis->setSubSegmentCount(1);
    return axis;
}

QAbstract3DGraph *barsGraph(const ChartGrid &grid)
{
    auto *graph = new Q3DBars;
    auto *series = new QBar3DSeries;
    auto *data = new QBarDataArray;
    for (int column = 0; column < grid.columnCount(); ++column) {
        auto *line = new QBarDataRow;
        for (int row = 0; row < grid.rowCount(); ++row)
            line->append(QBarDataItem(float(grid.valueOrZero(row, column))));
        data->append(line);
    }
    series->dataProxy()->resetArray(data, grid.columnLabels(), grid.rowLabels());
    series->setItemLabelFormat(QStringLiteral("@colLabel, @rowLabel: @valueLabel"));
    graph->setValueAxis(countAxis(grid));
    graph->addSeries(series);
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
        series->dataProxy()->resetArray(data);
        graph->addSeries(series);
    }
    graph->setAxisX(categoryAxis(grid.rowLabels()));
    graph->setAxisZ(categoryAxis(grid.columnLabels()));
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
    : QWidget(parent), m_graph(kind == Bars ? barsGraph(grid) : areaGraph(grid))
{
    m_graph->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    m_graph->setSelectionMode(QAbstract3DGraph::SelectionItem);
    m_graph->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QWidget::createWindowContainer(m_graph, this));
}

QImage Chart3DView::picture() const
{
    return m_graph->renderToImage(0, size());
}
