#include "search/chartlegend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>

#include "search/chartgrid.h"
#include "search/chartstyle.h"

namespace {
const int kSwatch = 12;
const int kMargin = 4;   // around the entries, and between an entry's swatch and its name
const int kSpacing = 4;  // between two entries
const int kWidest = 230; // past it a name wraps
const int kHeight = 192; // asked for, as a scroll area asks; the legend takes the height of its row
}

ChartLegend::ChartLegend(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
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
    update();
}

// As wide as the longest name in the font of the window the legend was put in, up to a limit, and room for
// a scroll bar whether one shows or not: the legend's width does not follow its height.
QSize ChartLegend::sizeHint() const
{
    const int widest = m_widths.isEmpty() ? 0 : *std::max_element(m_widths.cbegin(), m_widths.cend());
    const int room = kMargin + kSwatch + 4 * kMargin + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(qMin(widest, kWidest) + room, kHeight);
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
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int left = kMargin + kSwatch + kMargin;
    // Laid out beside the scroll bar once the list runs past the legend's height.
    int top = 0;
    for (bool beside : {false, true}) {
        const int width = qMax(1, this->width() - left - kMargin - (beside ? bar : 0));
        m_texts.clear();
        top = kMargin;
        for (int i = 0; i < m_names.size(); ++i) {
            const int height = fitsOnALine(i, width)
                ? fm.height()
                : fm.boundingRect(QRect(left, top, width, INT_MAX / 2), Qt::TextWordWrap, m_names.at(i)).height();
            m_texts.append(QRect(left, top, width, qMax(height, kSwatch)));
            top += m_texts.last().height() + kSpacing;
        }
        if (top - kSpacing + kMargin <= this->height())
            break;
    }
    const int overflow = qMax(0, top - kSpacing + kMargin - height());
    if (overflow > 0 && !m_bar) {
        m_bar = new QScrollBar(Qt::Vertical, this);
        m_bar->setFocusPolicy(Qt::NoFocus);
        connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    if (m_bar) {
        m_bar->setGeometry(width() - bar, 0, bar, height());
        m_bar->setSingleStep(fm.height() + kSpacing); // a turn of the wheel moves entries, not pixels
        m_bar->setPageStep(height());
        m_bar->setRange(0, overflow);
        m_bar->setVisible(overflow > 0);
    }
}

int ChartLegend::scrolled() const
{
    return m_bar ? m_bar->value() : 0;
}

void ChartLegend::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(0, -scrolled());
    const QRect shown = event->rect().translated(0, scrolled());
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

void ChartLegend::resizeEvent(QResizeEvent *)
{
    layOut();
}

void ChartLegend::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureNames();
        layOut();
        updateGeometry();
    }
}

void ChartLegend::wheelEvent(QWheelEvent *event)
{
    if (m_bar && m_bar->isVisible())
        QCoreApplication::sendEvent(m_bar, event);
    else
        event->ignore();
}

bool ChartLegend::fitsOnALine(int entry, int width) const
{
    return m_widths.at(entry) <= width;
}

int ChartLegend::entryAt(const QPoint &pos) const
{
    const QPoint unscrolled = pos + QPoint(0, scrolled());
    for (int i = 0; i < m_texts.size(); ++i) {
        if (unscrolled.y() >= m_texts.at(i).top() && unscrolled.y() <= m_texts.at(i).bottom())
            return i;
    }
    return -1;
}

// Pointing at an entry shows its name.
bool ChartLegend::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const int entry = entryAt(help->pos());
    if (entry < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), m_names.at(entry), this);
    return true;
}
