/*
 * Paints every bar of a flat chart from one item. The constructor fixes the bars and a colour per
 * column, setFrame supplies the plot area and scales, and paint maps each bar through that frame
 * into a rectangle.
 */
#include "search/chartbars.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "search/chartstyle.h"

ChartBars::ChartBars(QVector<Bar> bars, double width, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_bars(std::move(bars)), m_width(width)
{
    // This flag lets paint read option->exposedRect.
    setFlag(ItemUsesExtendedStyleOption);
    for (const Bar &bar : std::as_const(m_bars)) {
        // Grows the colour list up to the highest column met, so m_colours.at(bar.column) stays in
        // range whatever order the bars come in.
        for (int column = m_colours.size(); column <= bar.column; ++column)
            m_colours.append(ChartStyle::seriesColor(column));
    }
}

void ChartBars::setFrame(const PlotFrame &frame)
{
    // boundingRect is the frame's area, so the scene must be told before it changes.
    if (frame.area != m_frame.area)
        prepareGeometryChange();
    m_frame = frame;
    update();
}

QRectF ChartBars::boundingRect() const
{
    return m_frame.area;
}

// Only the bars the view shows: a chart of many rows scrolls, and its view shows a part of it.
void ChartBars::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (m_frame.area.isEmpty())
        return;
    const QRectF shown = option->exposedRect & m_frame.area;
    painter->setClipRect(shown);
    for (const Bar &bar : std::as_const(m_bars)) {
        const QRectF drawn(m_frame.positionOf({bar.place - m_width / 2, bar.count}),
                           m_frame.positionOf({bar.place + m_width / 2, 0}));
        // Bars wholly outside the exposed stretch are skipped, and the clip trims the rest.
        if (drawn.right() >= shown.left() && drawn.left() <= shown.right())
            painter->fillRect(drawn, m_colours.at(bar.column));
    }
}
