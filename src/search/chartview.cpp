#include "search/chartview.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

ChartView::ChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(NoFrame);
    // The chart's background covers the whole view: nothing is filled under it.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A chart is built anew for every count and its items all move as it is laid out: an index of them
    // would be rebuilt more often than it is searched (only under the pointer).
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
}

QSize ChartView::minimumSizeHint() const
{
    return QSize(0, 0);
}

void ChartView::setLeastWidth(int width)
{
    if (width == m_least)
        return;
    m_least = width;
    if (isVisible())
        fitChart();
}

void ChartView::resizeEvent(QResizeEvent *event)
{
    if (m_least == 0) {
        QChartView::resizeEvent(event);
        return;
    }
    QGraphicsView::resizeEvent(event);
    fitChart();
}

void ChartView::fitChart()
{
    const bool scrolls = m_least > width();
    setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int bar = scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
    chart()->resize(qMax(m_least, width()), height() - bar);
    setSceneRect(chart()->geometry());
}

void ChartView::point(const QString &text, bool on)
{
    // Leaving one item may come after entering the next.
    if (!on && text != m_pointed)
        return;
    m_pointed = on ? text : QString();
    if (on)
        QToolTip::showText(QCursor::pos(), text, viewport());
    else
        QToolTip::hideText();
}

QString ChartView::toolTipAt(const QPoint &pos) const
{
    if (!m_pointed.isEmpty())
        return m_pointed;
    return describe ? describe(pos) : QString();
}

QGraphicsTextItem *ChartView::labelAt(const QPoint &pos) const
{
    for (QGraphicsItem *item : items(pos)) {
        auto *label = qobject_cast<QGraphicsTextItem *>(item->toGraphicsObject());
        if (label && label->isVisible())
            return label;
    }
    return nullptr;
}

bool ChartView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QChartView::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    return true;
}
