/*
 * Converts between chart values and points in the plot area by linear scaling, one method each
 * way, each undoing the other.
 */
#include "search/plotframe.h"

QPointF PlotFrame::positionOf(const QPointF &value) const
{
    // Screen y grows downward, so a count is measured up from the bottom: with top 10 and height
    // 200, count 5 stands 100 above it.
    return {area.left() + (value.x() - left) * area.width() / (right - left),
            area.bottom() - value.y() * area.height() / top};
}

QPointF PlotFrame::valueAt(const QPointF &position) const
{
    return {left + (position.x() - area.left()) * (right - left) / area.width(),
            (area.bottom() - position.y()) * top / area.height()};
}
