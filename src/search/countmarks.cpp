#include "search/countmarks.h"

#include <QPainter>
#include <QtMath>

namespace {
const int kTick = 4;        // the length of a mark's tick, left of the axis line
const int kLabelGap = 1;    // between a label and its tick
const int kLeftRoom = 18;   // left of the widest label, with the ticks and gap
}

CountMarks::CountMarks(double largest, const QPen &lines, const QBrush &labels, const QBrush &background,
                       QWidget *parent)
    : QWidget(parent), m_scale(ChartStyle::countScale(largest)), m_lines(lines), m_labelBrush(labels),
      m_background(background)
{
    const int marks = qRound(m_scale.top / m_scale.step);
    int widest = 0;
    for (int i = 0; i <= marks; ++i) {
        m_labels << ChartStyle::countText(i * m_scale.step);
        m_widths << fontMetrics().horizontalAdvance(m_labels.last());
        widest = qMax(widest, m_widths.last());
    }
    setFixedWidth(widest + kLeftRoom + 2);
}

void CountMarks::setSpan(double top, double bottom)
{
    if (qFuzzyCompare(top, m_top) && qFuzzyCompare(bottom, m_bottom))
        return;
    m_top = top;
    m_bottom = bottom;
    update();
}

void CountMarks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (m_bottom <= m_top)
        return;
    const int axis = width() - 1;
    painter.setPen(m_lines);
    painter.drawLine(QLineF(axis + 0.5, m_top, axis + 0.5, m_bottom));
    const QFontMetrics fm = fontMetrics();
    // A label's baseline, for its line to stand centred on its mark.
    const double baseline = (fm.ascent() - fm.descent()) / 2.0;
    // Up the axis from 0 at the bottom to the scale's top, as the chart's count lines stand.
    const PlotFrame frame{QRectF(0, m_top, 1, m_bottom - m_top), 0, 1, m_scale.top};
    for (int i = 0; i < m_labels.size(); ++i) {
        const double y = frame.positionOf({0, i * m_scale.step}).y();
        painter.setPen(m_lines);
        painter.drawLine(QLineF(axis - kTick, y, axis, y));
        painter.setPen(QPen(m_labelBrush, 1));
        painter.drawText(QPointF(axis - kTick - kLabelGap - m_widths.at(i), y + baseline), m_labels.at(i));
    }
}

CountLines::CountLines(double largest, const QPen &pen, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_scale(ChartStyle::countScale(largest)), m_pen(pen)
{
}

void CountLines::setFrame(const PlotFrame &frame)
{
    if (frame.area != m_frame.area)
        prepareGeometryChange();
    m_frame = frame;
}

QRectF CountLines::boundingRect() const
{
    const double half = m_pen.widthF() / 2 + 1;
    return m_frame.area.adjusted(-half, -half, half, half);
}

void CountLines::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF &area = m_frame.area;
    if (area.isEmpty())
        return;
    // Level lines as bands one pen wide: the raster engine fills a band at once, a line pixel by pixel.
    const double width = qMax(1.0, m_pen.widthF());
    const int marks = qRound(m_scale.top / m_scale.step);
    for (int i = 0; i <= marks; ++i) {
        const double y = m_frame.positionOf({0, i * m_scale.step}).y();
        painter->fillRect(QRectF(area.left(), y - width / 2, area.width(), width), m_pen.brush());
    }
}
