#pragma once
#include <QVector>
#include <QWidget>

#include "search/chartgrid.h"
#include "search/plotframe.h"

class ChartBars;
class ChartView;
class CountLines;
class CountMarks;
class RowLabels;
class QChart;
class QScrollBar;
class QValueAxis;

// A flat chart of the grid's rows side by side, in a Qt chart: a bar for each cell with a count, the bars
// of a row together in their columns' colours (painted by ChartBars), or the columns as areas stacked over
// the rows (with a point on every value when markers are asked for). The rows share out the view's width; when they need
// more room than it has (a bar narrower than kNarrowest, turned labels running into one another) the chart
// scrolls sideways while the count axis stays at the left. Row labels that do not fit across their rows
// are turned; pointing at one shows it whole, pointing at the drawing shows a row, a column and its count.
class CategoryPlot : public QWidget {
    Q_OBJECT
public:
    enum Kind { Bars, Areas };
    static constexpr double kNarrowest = 6;

    CategoryPlot(Kind kind, const ChartGrid &grid, bool markers, QWidget *parent = nullptr);
    // A plot without its grid yet: its chart, view and axes, which take a good part of building it, can be
    // built before the grid is known.
    CategoryPlot(Kind kind, bool markers, QWidget *parent = nullptr);
    // Draws the grid; a plot draws one grid only.
    void setGrid(const ChartGrid &grid);
    bool hasGrid() const { return m_counts != nullptr; }
    Kind kind() const { return m_kind; }
    bool markers() const { return m_markers; }
    const ChartGrid &grid() const { return m_grid; }
    ChartView *view() const { return m_view; }
    QScrollBar *scrollBar() const;
    // The texts of the count axis, from 0 up.
    QStringList countLabels() const;
    bool labelsTurned() const;
    // The rows' labels as shown, shortened where long.
    QStringList rowLabels() const;
    // Where, in this widget, the drawing of a cell reaches `count` on the count axis: in the middle of its
    // bar (none for a cell without a count), or in its column's area at its row.
    QPoint placeOf(int row, int column, double count) const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addBars();
    void addAreas();
    void addRowAxis(double start, const QVector<double> &rowEnds, double leastPitch);
    void attachCounts(double largest);
    QString describe(const QPoint &pos) const;
    void follow(const QRectF &plotArea);
    void fitRows();
    // Where the values stand in the drawing now.
    PlotFrame frame() const;
    void frameChanged();

    Kind m_kind;
    bool m_markers;
    ChartGrid m_grid;
    QVector<QPoint> m_bars;    // of each place along the axis, the cell (column, row) of its bar; none between rows
    QVector<QVector<double>> m_below; // areas: of each row, the count under each column's area, then its total
    double m_leastPitch = 0;   // the least room along the axis for one unit of it
    QChart *m_chart;
    ChartView *m_view;
    QValueAxis *m_rowAxis;
    QValueAxis *m_countAxis;
    const QMargins m_margins; // of the chart, the room of the row axis aside
    CountMarks *m_counts = nullptr; // these come with the grid
    CountLines *m_lines = nullptr;
    RowLabels *m_rowLabels = nullptr;
    ChartBars *m_drawnBars = nullptr; // bars only
};
