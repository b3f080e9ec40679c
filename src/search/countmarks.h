#pragma once
#include <QBrush>
#include <QGraphicsItem>
#include <QPen>
#include <QWidget>

#include "search/chartstyle.h"
#include "search/plotframe.h"

// The marks of a chart's count axis, written down the left of the chart and kept there while the chart
// scrolls sideways. A plain painted strip: a chart of its own for them would cost as much to build, lay
// out and paint as the chart they stand beside.
class CountMarks : public QWidget {
    Q_OBJECT
public:
    // In the colours of the chart's own axis (`lines`: its pen; `labels`: the brush of its texts).
    CountMarks(double largest, const QPen &lines, const QBrush &labels, const QBrush &background,
               QWidget *parent = nullptr);
    // The texts of the marks, from 0 up.
    const QStringList &labels() const { return m_labels; }
    // Where the axis runs, from its top (the last mark) to its bottom (0), in this widget's coordinates.
    void setSpan(double top, double bottom);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartStyle::CountScale m_scale;
    QStringList m_labels;
    QList<int> m_widths; // of each label
    QPen m_lines;
    QBrush m_labelBrush;
    QBrush m_background;
    double m_top = 0;
    double m_bottom = 0;
};

// The lines of a chart's count axis across its plot area, level with the marks of CountMarks. Drawn here, the
// axis of the chart is left unseen: Qt lays out a text for each mark of an axis even when its texts are not
// shown, and a chart is drawn anew for every count.
class CountLines : public QGraphicsItem {
public:
    CountLines(double largest, const QPen &pen, QGraphicsItem *parent);
    void setFrame(const PlotFrame &frame);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    ChartStyle::CountScale m_scale;
    QPen m_pen;
    PlotFrame m_frame;
};
