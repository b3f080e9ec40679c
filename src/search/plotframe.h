#pragma once
#include <QPointF>
#include <QRectF>

// Where the values of a flat chart stand in its plot area, and back: along the row axis from `left` to
// `right`, up the count axis from 0 to `top`.
struct PlotFrame {
    QRectF area;
    double left = 0;
    double right = 1;
    double top = 1;

    QPointF positionOf(const QPointF &value) const;
    QPointF valueAt(const QPointF &position) const;
};
