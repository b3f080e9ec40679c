#pragma once
#include <QBrush>
#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QStringList>
#include <QVector>

#include "search/plotframe.h"

// The row axis of a flat chart under its plot area: its line, a tick where one row's stretch of the axis
// ends and the next begins, and each row's label centred under its stretch, turned when asked. Painted by
// one item: the axis of Qt lays out a rich-text document for every label, and a chart is drawn anew for
// every count.
class RowLabels : public QGraphicsItem {
public:
    static constexpr double kTurn = -45; // degrees a turned label is turned by

    // `labels`: of each row, as shown; `ends`: where on the axis each row's stretch ends, the first one
    // beginning at `start`.
    RowLabels(const QStringList &labels, const QVector<double> &ends, double start, const QFont &font,
              const QPen &line, const QBrush &text, QGraphicsItem *parent);

    const QStringList &labels() const { return m_labels; }
    double start() const { return m_start; }
    double end() const { return m_ends.constLast(); }
    // The length of a row's stretch, in units of the axis.
    double stretch(int row) const;
    // Across, the room a label takes: its text's, or that of the square it fills once turned.
    double across(int row, bool turned) const;

    bool turned() const { return m_turned; }
    void setTurned(bool turned);
    // Below the plot area, the room the axis takes with its labels as they are.
    double depth() const;
    void setFrame(const PlotFrame &frame);
    // The row whose label is at a place of the scene; -1 for none.
    int rowAt(const QPointF &scenePos) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Where a row's label stands: the middle of the box it fills below the axis.
    QPointF centreOf(int row) const;
    QSizeF textSize(int row) const;

    QStringList m_labels;
    QVector<double> m_ends;
    QVector<double> m_widths; // of each label's text
    double m_start;
    QFont m_font;
    double m_lineHeight;
    double m_ascent;
    double m_turnedDepth; // below the axis, the room of the longest label turned
    QPen m_line;
    QBrush m_text;
    bool m_turned = false;
    PlotFrame m_frame;
};
