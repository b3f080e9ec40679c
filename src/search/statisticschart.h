#pragma once
#include <QImage>
#include <QWidget>

#include "search/chartgrid.h"
#include "search/chartplot.h"

class ChartLegend;

// How a statistics chart draws its grid; the values are the chart-type codes of the options.
enum class ChartType { Bars3D = 0, Bars2D = 1, Area3D = 4, Pie = 14 };

// One chart of the statistics window: its drawing beside the legend of its series. It keeps its grid and
// its type apart, so that either can change without the other, and redraws on each change. The 3D types
// are drawn flat where the machine gives no OpenGL context.
class StatisticsChart : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsChart(QWidget *parent = nullptr);

    void setGrid(const ChartGrid &grid);
    const ChartGrid &grid() const { return m_grid; }
    void setChartType(ChartType type);
    ChartType chartType() const { return m_type; }
    // A point on every value of the series that have points.
    void setMarkersVisible(bool visible);
    bool markersVisible() const { return m_markers; }

    // The drawing as it stands: a CategoryPlot, PieGrid or Chart3DView (a bare widget for no data).
    QWidget *drawing() const { return m_drawing; }
    // The legend beside it; none for no data.
    ChartLegend *legend() const { return m_legend; }
    bool drawnIn3D() const;
    // The chart as drawn now, legend included: what "Copiar" puts on the clipboard.
    QImage picture() const;
    // While a new count is on its way the chart shows nothing, and builds meanwhile what it can of the drawing
    // to come; a new grid ends the wait, and the drawing the chart had comes back when none arrives.
    void setAwaitingCount(bool awaiting);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *newDrawing();
    // Drawn by a CategoryPlot (the 3D types where the machine has no OpenGL), and as which kind.
    bool drawnFlat() const;
    CategoryPlot::Kind flatKind() const;
    // While a count is awaited, the legend and the empty plot its grid will be drawn in.
    void prepare();
    void prepareLater();
    // Of the kind and markers asked for now.
    bool preparedFits(const CategoryPlot *plot) const;
    CategoryPlot *emptyPlot();
    void redraw();
    ChartGrid m_grid;
    ChartType m_type = ChartType::Bars2D;
    bool m_markers = false;
    bool m_awaitingCount = false;
    QWidget *m_panel = nullptr; // the drawing and the legend
    QWidget *m_drawing = nullptr;
    ChartLegend *m_legend = nullptr;
    CategoryPlot *m_prepared = nullptr;
    ChartLegend *m_preparedLegend = nullptr;
};
