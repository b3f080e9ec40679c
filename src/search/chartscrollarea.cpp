/*
 * Gives the scroll-area charts their shared handling of the viewport: no frame, filled with the
 * palette's base colour, a tooltip answered from the subclass's toolTipAt, and relayout called
 * again whenever the size or the font changes. Scrolling moves no pixels; it only repaints the
 * viewport, so painting has to place the drawing by the scroll bars' values.
 */
#include "search/chartscrollarea.h"

#include <QHelpEvent>
#include <QToolTip>

ChartScrollArea::ChartScrollArea(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

bool ChartScrollArea::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    // The tooltip event is taken here in every case, so the viewport's own tooltip never shows on
    // top of the chart's.
    return true;
}

void ChartScrollArea::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Called after the base class has resized the viewport, so relayout measures the new size.
    relayout();
}

// Texts are measured in the font of the window the chart was put in.
void ChartScrollArea::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void ChartScrollArea::scrollContentsBy(int, int)
{
    viewport()->update();
}
