#include "search/chartplot.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>

namespace {
const double kTurn = 45;           // degrees a label is turned by when it does not fit across its slot
const double kCos = 0.7071;        // its cosine and sine
const double kLongestLabel = 150;  // a turned label is shortened past this
const double kTopRoom = 12;        // above the top mark, for its text
const double kRightRoom = 8;
const double kLabelGap = 4;        // between the zero line and the labels
} // namespace

CategoryPlot::CategoryPlot(const ChartGrid &grid, double top, QWidget *parent)
    : ChartScrollArea(parent), m_grid(grid), m_scale(ChartStyle::countScale(top))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QStringList CategoryPlot::countLabels() const
{
    QStringList out;
    const int marks = qRound(m_scale.top / m_scale.step);
    for (int i = 0; i <= marks; ++i)
        out << ChartStyle::countText(i * m_scale.step);
    return out;
}

// ---- layout

void CategoryPlot::relayout()
{
    const QFontMetricsF fm(font());
    double widest = 0;
    for (const QString &label : countLabels())
        widest = qMax(widest, fm.horizontalAdvance(label));
    m_axisWidth = qCeil(widest) + 14;
    const int rows = m_grid.rowCount();
    // A turned label needs its line's height across the slot, and a little more to breathe.
    const double pitch = fm.height() / kCos + 2;
    QVector<double> least(rows);
    double total = 0;
    for (int row = 0; row < rows; ++row) {
        least[row] = qMax(drawingWidth(row), pitch);
        total += least[row];
    }
    const double room = qMax(1.0, viewport()->width() - m_axisWidth - kRightRoom);
    m_stretch = total > 0 ? qMax(1.0, room / total) : 1;
    m_turned = false;
    double longest = 0;
    for (int row = 0; row < rows; ++row) {
        const double length = fm.horizontalAdvance(m_grid.rowLabels().at(row));
        m_turned = m_turned || length + 8 > least[row] * m_stretch;
        longest = qMax(longest, length);
    }
    // A turned label reaches to the left of its slot's middle: the first one gets that room before it.
    double lead = 0;
    if (m_turned) {
        m_labelLength = qMin(qCeil(longest) + 2.0, kLongestLabel);
        const double reach = (m_labelLength + fm.height()) * kCos;
        const double first = qMin<double>(fm.horizontalAdvance(m_grid.rowLabels().value(0)) + 2, m_labelLength) * kCos;
        const double half = least.value(0) / 2;
        // The first slot is stretched too, which takes up part of the room its label needs.
        if (m_stretch > 1 && first > half * m_stretch)
            m_stretch = qMax(1.0, (room - first) / (total - half));
        lead = qMax(0.0, first - half * m_stretch);
        m_labelRoom = kLabelGap + reach + 4;
    } else {
        m_labelRoom = kLabelGap + fm.height() + 4;
    }
    // A short view keeps half its height for the drawing; the labels are cut first.
    m_labelRoom = qMin(m_labelRoom, viewport()->height() / 2.0);
    m_slotLeft.resize(rows + 1);
    double x = lead;
    for (int row = 0; row < rows; ++row) {
        m_slotLeft[row] = x;
        x += least[row] * m_stretch;
    }
    m_slotLeft[rows] = x;
    QScrollBar *bar = horizontalScrollBar();
    bar->setRange(0, qMax(0, qCeil(x - room - 0.5))); // no scrolling for a rounding's half pixel
    bar->setPageStep(int(room));
    bar->setSingleStep(qMax(1, int(pitch)));
    viewport()->update();
}

double CategoryPlot::zeroY() const
{
    return viewport()->height() - m_labelRoom;
}

double CategoryPlot::yOf(double count) const
{
    return zeroY() - (zeroY() - kTopRoom) * count / m_scale.top;
}

double CategoryPlot::countAt(double y) const
{
    const double height = zeroY() - kTopRoom;
    return height > 0 ? (zeroY() - y) / height * m_scale.top : 0;
}

double CategoryPlot::viewportX(double contentX) const
{
    return m_axisWidth + contentX - horizontalScrollBar()->value();
}

int CategoryPlot::rowAtContent(double contentX) const
{
    const auto after = std::upper_bound(m_slotLeft.begin(), m_slotLeft.end() - 1, contentX);
    return int(after - m_slotLeft.begin()) - 1;
}

QRectF CategoryPlot::slotRect(int row) const
{
    if (row < 0 || row + 1 >= m_slotLeft.size())
        return {};
    const double left = viewportX(m_slotLeft[row]);
    return QRectF(left, kTopRoom, m_slotLeft[row + 1] - m_slotLeft[row], zeroY() - kTopRoom);
}

// A turned label ends under the middle of its slot and runs down to the left.
QTransform CategoryPlot::labelTransform(int row) const
{
    QTransform t;
    t.translate(slotRect(row).center().x(), zeroY() + kLabelGap);
    t.rotate(-kTurn);
    return t;
}

QString CategoryPlot::shownLabel(int row) const
{
    const QString &label = m_grid.rowLabels().at(row);
    return m_turned ? fontMetrics().elidedText(label, Qt::ElideRight, int(m_labelLength)) : label;
}

// ---- painting

void CategoryPlot::paintEvent(QPaintEvent *)
{
    if (m_grid.isEmpty() || m_slotLeft.isEmpty())
        return;
    QPainter p(viewport());
    const double right = viewport()->width();
    p.setPen(palette().color(QPalette::Midlight));
    for (double count = m_scale.step; count <= m_scale.top + 0.5; count += m_scale.step)
        p.drawLine(QPointF(m_axisWidth, yOf(count)), QPointF(right, yOf(count)));

    // The slots in sight, and those whose turned labels reach into sight from the right.
    const double scrolled = horizontalScrollBar()->value();
    const double reach = m_turned ? (m_labelLength + fontMetrics().height()) * kCos : 0;
    const int first = qMax(0, rowAtContent(scrolled));
    const int last = qMax(first, rowAtContent(scrolled + right - m_axisWidth + reach));
    p.save();
    p.setClipRect(QRectF(m_axisWidth, 0, right - m_axisWidth, viewport()->height()));
    p.setRenderHint(QPainter::Antialiasing);
    paintRows(p, first, last);
    p.setRenderHint(QPainter::Antialiasing, false);
    paintLabels(p, first, last);
    p.restore();
    paintCountAxis(p);
}

void CategoryPlot::paintLabels(QPainter &p, int first, int last) const
{
    const double height = fontMetrics().height();
    p.setPen(palette().color(QPalette::Text));
    for (int row = first; row <= last; ++row) {
        if (m_turned) {
            p.save();
            p.setTransform(labelTransform(row), true);
            p.drawText(QRectF(-m_labelLength, 0, m_labelLength, height), Qt::AlignRight | Qt::AlignVCenter,
                       shownLabel(row));
            p.restore();
        } else {
            const QRectF slot = slotRect(row);
            p.drawText(QRectF(slot.left(), zeroY() + kLabelGap, slot.width(), height), Qt::AlignHCenter,
                       shownLabel(row));
        }
    }
}

void CategoryPlot::paintCountAxis(QPainter &p) const
{
    p.setPen(palette().color(QPalette::Text));
    const QStringList labels = countLabels();
    const double height = fontMetrics().height();
    for (int i = 0; i < labels.size(); ++i) {
        const double y = yOf(i * m_scale.step);
        p.drawLine(QPointF(m_axisWidth - 4, y), QPointF(m_axisWidth, y));
        p.drawText(QRectF(0, y - height / 2, m_axisWidth - 7, height), Qt::AlignRight | Qt::AlignVCenter,
                   labels.at(i));
    }
    p.drawLine(QPointF(m_axisWidth, kTopRoom), QPointF(m_axisWidth, zeroY()));
    p.drawLine(QPointF(m_axisWidth, zeroY()), QPointF(viewport()->width(), zeroY()));
}

// ---- pointing

QString CategoryPlot::toolTipAt(const QPoint &pos) const
{
    if (m_grid.isEmpty() || pos.x() < m_axisWidth || m_slotLeft.isEmpty())
        return {};
    const double scrolled = horizontalScrollBar()->value();
    if (pos.y() <= zeroY()) {
        if (pos.y() < kTopRoom)
            return {};
        const double x = pos.x() - m_axisWidth + scrolled;
        const int row = rowAtContent(x);
        return row >= 0 && x < m_slotLeft.last() ? pointAt(row, pos) : QString();
    }
    if (!m_turned) {
        const int row = rowAtContent(pos.x() - m_axisWidth + scrolled);
        const QRectF slot = slotRect(row);
        return row >= 0 && pos.x() < slot.right() ? m_grid.rowLabels().at(row) : QString();
    }
    // A turned label lies down and to the left of its slot: the rows from the one pointed at rightwards.
    const QRectF box(-m_labelLength, 0, m_labelLength, fontMetrics().height());
    for (int row = qMax(0, rowAtContent(pos.x() - m_axisWidth + scrolled)); row < m_grid.rowCount(); ++row) {
        if (slotRect(row).left() > pos.x() + m_labelLength)
            break;
        if (box.contains(labelTransform(row).inverted().map(QPointF(pos))))
            return m_grid.rowLabels().at(row);
    }
    return {};
}

// ---- following the view

// The wheel turns the only way there is to scroll: sideways.
void CategoryPlot::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (delta.x() == 0 && delta.y() != 0) {
        QWheelEvent sideways(event->position(), event->globalPosition(), event->pixelDelta().transposed(),
                             delta.transposed(), event->buttons(), event->modifiers(), event->phase(),
                             event->inverted());
        QAbstractScrollArea::wheelEvent(&sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
