#pragma once
#include <QColor>
#include <QGraphicsItem>
#include <QVector>

#include "search/plotframe.h"

// The bars of a flat chart, painted by one item: a series of Qt's would lay out, paint and free an item of
// its own for every place of every column, and a chart is drawn anew for every count.
class ChartBars : public QGraphicsItem {
public:
    struct Bar {
        double place; // along the row axis, the middle of the bar
        double count;
        int column; // of the grid, whose colour the bar takes
    };
    // `width`: of its place along the axis, the share a bar takes.
    ChartBars(QVector<Bar> bars, double width, QGraphicsItem *parent);
    void setFrame(const PlotFrame &frame);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QVector<Bar> m_bars;
    QVector<QColor> m_colours; // by column
    double m_width;
    PlotFrame m_frame;
};
