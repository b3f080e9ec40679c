#pragma once
#include <QBrush>
#include <QColor>
#include <QPen>
#include <QString>

class ChartGrid;
class QChart;
class QFont;

// What every statistics chart draws alike: the colour of a series (a column of the grid), the count axis
// and counts written the Spanish way, and the plain Qt chart they start from.
namespace ChartStyle {

// Distinct colours for neighbouring series, as far as there are series.
QColor seriesColor(int column);

// A count axis from 0 that marks only whole numbers: `step` apart (1, 2 or 5 times a power of ten, about
// five marks), up to `top`, the first mark at or above the largest value.
struct CountScale {
    double top;
    double step;
};
CountScale countScale(double largest);

// "8.000", "10.000": thousands always grouped, as on every axis and tooltip of the charts.
QString countText(double count);

// What pointing at a bar, slice or area says: "Montevideo, Pocitos: 1.234".
QString pointText(const ChartGrid &grid, int row, int column);

// A chart without animation, margins or a legend of its own (the legend beside it names the series), its
// texts in `font`.
QChart *newChart(const QFont &font);

// Hides the chart's title while it has none: the theme gives every chart a title, and an empty one is laid
// out anew, as a text document, each time the chart is.
void hideEmptyTitle(QChart *chart);

// How the charts' theme draws an axis: its line and ticks, its texts, the lines it runs across the plot.
struct AxisLook {
    QPen line;
    QBrush labels;
    QPen grid;
};
const AxisLook &axisLook();

} // namespace ChartStyle
