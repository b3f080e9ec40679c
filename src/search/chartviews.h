#pragma once

class ChartGrid;
class QWidget;

// The flat drawings of a statistics chart: the grid's rows are the categories, its columns the series.
namespace ChartViews {
// A count axis from 0 that marks only whole numbers: `step` apart (1, 2 or 5 times a power of ten, about
// five marks), up to `top`, the first mark at or above the largest value.
struct CountScale {
    double top;
    double step;
};
CountScale countScale(double largest);

// Side-by-side bars, one bar set per column.
QWidget *bars(const ChartGrid &grid, QWidget *parent);
// The columns as areas stacked one on another; markers puts a point on every value.
QWidget *areas(const ChartGrid &grid, bool markers, QWidget *parent);
// One pie per row, titled with the row's label, its slices the columns (same colour for the same column).
QWidget *pies(const ChartGrid &grid, QWidget *parent);
}
