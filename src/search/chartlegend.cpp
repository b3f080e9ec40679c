#include "search/chartlegend.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

#include "search/chartgrid.h"
#include "search/chartstyle.h"

namespace {
const int kSwatch = 12;
const int kMargin = 4;   // around the entries, and between an entry's swatch and its name
const int kSpacing = 4;  // between two entries
const int kWidest = 230; // past it a name wraps
}

ChartLegend::ChartLegend(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(NoFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void ChartLegend::setSeries(const ChartGrid &grid)
{
    m_names = grid.columnLabels();
    m_colours.clear();
    for (int column = 0; column < m_names.size(); ++column)
        m_colours.append(ChartStyle::seriesColor(column));
    setAccessibleDescription(m_names.join(QStringLiteral(", ")));
    measureNames();
    layOut();
    updateGeometry();
    viewport()->update();
}

// As wide as the longest name in the font of the window the legend was put in, up to a limit.
QSize ChartLegend::sizeHint() const
{
    const int widest = m_widths.isEmpty() ? 0 : *std::max_element(m_widths.cbegin(), m_widths.cend());
    const int room = kMargin + kSwatch + 4 * kMargin + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(qMin(widest, kWidest) + room, QAbstractScrollArea::sizeHint().height());
}

void ChartLegend::measureNames()
{
    m_widths.clear();
    const QFontMetricsF fm(font());
    for (const QString &name : std::as_const(m_names))
        m_widths.append(qCeil(fm.horizontalAdvance(name)));
}

void ChartLegend::layOut()
{
    const QFontMetrics fm = fontMetrics();
    const int left = kMargin + kSwatch + kMargin;
    const int width = qMax(1, viewport()->width() - left - kMargin);
    m_texts.clear();
    int top = kMargin;
    for (int i = 0; i < m_names.size(); ++i) {
        const int height = fitsOnALine(i, width)
            ? fm.height()
            : fm.boundingRect(QRect(left, top, width, INT_MAX / 2), Qt::TextWordWrap, m_names.at(i)).height();
        m_texts.append(QRect(left, top, width, qMax(height, kSwatch)));
        top += m_texts.last().height() + kSpacing;
    }
    const int height = top - kSpacing + kMargin;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
}

void ChartLegend::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int scrolled = verticalScrollBar()->value();
    painter.translate(0, -scrolled);
    const QRect shown = event->rect().translated(0, scrolled);
    const QFontMetrics fm = fontMetrics();
    painter.setPen(palette().color(QPalette::Text));
    for (int i = 0; i < m_texts.size(); ++i) {
        const QRect &text = m_texts.at(i);
        if (text.bottom() < shown.top() || text.top() > shown.bottom())
            continue;
        // The swatch level with the name's first line.
        painter.fillRect(QRect(kMargin, text.top() + (fm.height() - kSwatch) / 2, kSwatch, kSwatch), m_colours.at(i));
        // A name on one line is written from its baseline, at the width measured: laying it out in its box
        // would measure it again.
        if (fitsOnALine(i, text.width()))
            painter.drawText(QPoint(text.left(), text.top() + fm.ascent()), m_names.at(i));
        else
            painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_names.at(i));
    }
}

void ChartLegend::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut();
}

void ChartLegend::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureNames();
        layOut();
        updateGeometry();
    }
}

void ChartLegend::scrollContentsBy(int, int)
{
    viewport()->update();
}

bool ChartLegend::fitsOnALine(int entry, int width) const
{
    return m_widths.at(entry) <= width;
}

int ChartLegend::entryAt(const QPoint &pos) const
{
    const QPoint unscrolled = pos + QPoint(0, verticalScrollBar()->value());
    for (int i = 0; i < m_texts.size(); ++i) {
        if (unscrolled.y() >= m_texts.at(i).top() && unscrolled.y() <= m_texts.at(i).bottom())
            return i;
    }
    return -1;
}

// Pointing at an entry shows its name.
bool ChartLegend::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const int entry = entryAt(help->pos());
    if (entry < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), m_names.at(entry), viewport());
    return true;
}
