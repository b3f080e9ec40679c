#pragma once
#include "search/chartplot.h"

// Side-by-side bars: in each row's slot a bar for every column that has a count in the row, in the column's
// colour. A bar never gets narrower than can be seen and pointed at; the view scrolls instead.
class BarPlot : public CategoryPlot {
    Q_OBJECT
public:
    static constexpr double kNarrowest = 6;
    static constexpr double kWidest = 60;

    explicit BarPlot(const ChartGrid &grid, QWidget *parent = nullptr);
    // Where the bar of a cell stands now in the viewport; empty for a cell without a count.
    QRectF barRect(int row, int column) const;

protected:
    double drawingWidth(int row) const override;
    void paintRows(QPainter &p, int first, int last) const override;
    QString pointAt(int row, const QPointF &pos) const override;

private:
    double barWidth() const;
    // The left edge of a row's first bar.
    double barsLeft(int row) const;
    QVector<QVector<int>> m_columns; // of each row, those with a count
};
