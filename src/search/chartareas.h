#pragma once
#include "search/chartplot.h"

// The columns as areas stacked one on another over the rows, each in its column's colour; markers put a
// point on every value. A single row still gets an area: it spans most of its slot.
class AreaPlot : public CategoryPlot {
    Q_OBJECT
public:
    AreaPlot(const ChartGrid &grid, bool markers, QWidget *parent = nullptr);

protected:
    double drawingWidth(int row) const override;
    void paintRows(QPainter &p, int first, int last) const override;
    QString pointAt(int row, const QPointF &pos) const override;

private:
    static double largestTotal(const ChartGrid &grid);
    // The count under the areas of the columns before `column` in a row.
    double below(int row, int column) const { return m_below.at(row).at(column); }
    // The x of a row's values, both ends of the area for a single row.
    QVector<double> xsOf(int row) const;

    bool m_markers;
    QVector<QVector<double>> m_below; // of each row, one per column and the row's total
};
