/*
 * Builds plain Qt Charts widgets from a grid, with its rows as categories and its columns as
 * series. Bars and areas each put one chart in a view, with the row labels on a category axis
 * along the bottom and a count axis whose marks come from countScale. Pies give each row a chart
 * of its own, set out in a square-ish grid layout. An empty grid gives a view of a chart with no
 * series and no axes.
 */
#include "search/chartviews.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <QtMath>

#include "search/chartgrid.h"

namespace {

QChart *newChart()
{
    auto *chart = new QChart;
    // Axis numbers are written in the locale's format, together with the "%.0f" label format the
    // count axis sets.
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setVisible(true);
    return chart;
}

QChartView *newView(QChart *chart, QWidget *parent)
{
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Both axes go to every series already in the chart.
void addAxes(QChart *chart, const ChartGrid &grid, double largest)
{
    auto *categories = new QBarCategoryAxis;
    categories->append(grid.rowLabels());
    chart->addAxis(categories, Qt::AlignBottom);
    // Example: a largest value of 37 gives a step of 10 and a top of 40, so the marks are 0, 10,
    // 20, 30 and 40.
    const ChartViews::CountScale scale = ChartViews::countScale(largest);
    auto *values = new QValueAxis;
    values->setRange(0, scale.top);
    values->setTickType(QValueAxis::TicksDynamic);
    // With the anchor at 0, marks fall on whole multiples of the step counted from zero.
    values->setTickAnchor(0);
    values->setTickInterval(scale.step);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, Qt::AlignLeft);
    // Only series added before this call get the axes, so each builder adds its series first.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(categories);
        series->attachAxis(values);
    }
}

} // namespace

namespace ChartViews {

// Tries steps of 1, 2 and 5 times a power of ten until at most six fit in `largest`. For 37: 1, 2
// and 5 are too small (7.4 of them), 10 fits 3.7 times, and the top is rounded up to 40.
CountScale countScale(double largest)
{
    double step = 1;
    for (double power = 1; largest / step > 6; power *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            step = factor * power;
            if (largest / step <= 6)
                break;
        }
    }
    // The qMax keeps a top of at least one step, so a largest of 0 still gives a range of 0 to 1
    // instead of an empty one.
    return {qMax(step, qCeil(largest / step) * step), step};
}

QWidget *bars(const ChartGrid &grid, QWidget *parent)
{
    QChart *chart = newChart();
    if (!grid.isEmpty()) {
        // There is one bar set per column and one value per row in each set, so each row category
        // shows the columns' bars side by side.
        auto *series = new QBarSeries;
        double top = 0;
        for (int column = 0; column < grid.columnCount(); ++column) {
            auto *set = new QBarSet(grid.columnLabels().at(column));
            for (int row = 0; row < grid.rowCount(); ++row) {
                *set << grid.valueOrZero(row, column);
                // Bars stand side by side, so the axis only has to reach the largest single cell.
                top = qMax(top, grid.valueOrZero(row, column));
            }
            series->append(set);
        }
        chart->addSeries(series);
        addAxes(chart, grid, top);
    }
    return newView(chart, parent);
}

QWidget *areas(const ChartGrid &grid, bool markers, QWidget *parent)
{
    QChart *chart = newChart();
    if (!grid.isEmpty()) {
        // A single category still gets an area: it spans the width of its slot.
        const bool single = grid.rowCount() == 1;
        // This is the running height of each row's stack; each column's area starts where the
        // previous columns ended.
        QVector<double> below(grid.rowCount(), 0.0);
        double top = 0;
        for (int column = 0; column < grid.columnCount(); ++column) {
            auto *lower = new QLineSeries;
            auto *upper = new QLineSeries;
            for (int row = 0; row < grid.rowCount(); ++row) {
                const double from = below[row];
                const double to = from + grid.valueOrZero(row, column);
                // Each point sits at the row's index, the x of its category. A lone row gets two
                // points 0.8 apart instead, because one point alone would draw no area.
                for (double x : single ? QVector<double>{-0.4, 0.4} : QVector<double>{double(row)}) {
                    lower->append(x, from);
                    upper->append(x, to);
                }
                below[row] = to;
                // The axis has to reach the tallest stack, which is a row's running total, not a
                // single cell.
                top = qMax(top, to);
            }
            // The area fills between this column's top edge and the previous columns' total, so
            // consecutive areas share an edge.
            auto *area = new QAreaSeries(upper, lower);
            area->setName(grid.columnLabels().at(column));
            area->setPointsVisible(markers);
            chart->addSeries(area);
        }
        addAxes(chart, grid, top);
    }
    return newView(chart, parent);
}

QWidget *pies(const ChartGrid &grid, QWidget *parent)
{
    // Even without rows the caller gets a widget: an empty chart view.
    if (grid.isEmpty())
        return newView(newChart(), parent);
    auto *panel = new QWidget(parent);
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Example: 5 rows give ceil(sqrt(5)) = 3 pies per line, so the layout has rows of 3 and 2.
    const int perLine = qCeil(qSqrt(grid.rowCount()));
    for (int row = 0; row < grid.rowCount(); ++row) {
        QChart *chart = newChart();
        chart->setTitle(grid.rowLabels().at(row));
        auto *series = new QPieSeries;
        // Every column is a slice, an empty one too, so that the theme gives a column the same colour in
        // every pie; the legend leaves out the empty ones.
        for (int column = 0; column < grid.columnCount(); ++column)
            series->append(grid.columnLabels().at(column), grid.valueOrZero(row, column));
        chart->addSeries(series);
        // Markers come in the order the slices were appended, one per column, so a marker's index
        // is its column.
        const auto markers = chart->legend()->markers(series);
        for (int column = 0; column < markers.size(); ++column)
            markers.at(column)->setVisible(grid.valueOrZero(row, column) > 0);
        layout->addWidget(newView(chart, panel), row / perLine, row % perLine);
    }
    return panel;
}

} // namespace ChartViews
