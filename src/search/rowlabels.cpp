/*
 * Draws a chart's row axis as one graphics item. The constructor measures each label once,
 * setFrame gives the plot area, and paint, rowAt and boundingRect all place labels through
 * centreOf. A row's stretch runs from the previous row's end, or m_start for row 0, to its own
 * end, and its label is centred on that stretch's middle, kTick + kGap below the plot's bottom
 * edge. setTurned and setFrame call prepareGeometryChange before changing state, because both
 * change boundingRect.
 */
#include "search/rowlabels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

namespace {
const double kTick = 5; // below the axis line, where two rows meet
const double kGap = 2;  // between a tick's end and the labels
}

RowLabels::RowLabels(const QStringList &labels, const QVector<double> &ends, double start, const QFont &font,
                     const QPen &line, const QBrush &text, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_labels(labels), m_ends(ends), m_start(start), m_font(font), m_line(line), m_text(text)
{
    setFlag(ItemUsesExtendedStyleOption);
    const QFontMetricsF fm(font);
    m_lineHeight = fm.height();
    m_ascent = fm.ascent();
    // Starting at one line height means the turned depth is never less than an upright label's.
    m_turnedDepth = m_lineHeight;
    for (const QString &label : labels) {
        m_widths.append(fm.horizontalAdvance(label));
        m_turnedDepth = qMax(m_turnedDepth, across(int(m_widths.size()) - 1, true));
    }
}

double RowLabels::stretch(int row) const
{
    // Row 0 begins at m_start and each later row where the previous one ends: with start 0 and
    // ends {2, 5}, row 1 stretches 3.
    return m_ends.at(row) - (row ? m_ends.at(row - 1) : m_start);
}

QSizeF RowLabels::textSize(int row) const
{
    return {m_widths.at(row), m_lineHeight};
}

double RowLabels::across(int row, bool turned) const
{
    // A turned label's width plus a line height, projected by cos 45°: a 40-wide label on a
    // 12-high line takes (40 + 12) * 0.707, about 36.8.
    return turned ? (m_widths.at(row) + m_lineHeight) * qCos(qDegreesToRadians(kTurn)) : m_widths.at(row);
}

void RowLabels::setTurned(bool turned)
{
    // An unchanged state skips prepareGeometryChange, so the scene is not asked to re-index.
    if (turned == m_turned)
        return;
    prepareGeometryChange();
    m_turned = turned;
}

double RowLabels::depth() const
{
    return kTick + kGap + (m_turned ? m_turnedDepth : m_lineHeight);
}

void RowLabels::setFrame(const PlotFrame &frame)
{
    prepareGeometryChange();
    m_frame = frame;
}

QPointF RowLabels::centreOf(int row) const
{
    // The stretch's middle in axis units, mapped to x by the frame; y is half the label's box
    // below the tick and gap.
    const double middle = m_ends.at(row) - stretch(row) / 2;
    const double top = m_frame.area.bottom() + kTick + kGap;
    return {m_frame.positionOf({middle, 0}).x(), top + (m_turned ? across(row, true) : m_lineHeight) / 2};
}

int RowLabels::rowAt(const QPointF &scenePos) const
{
    const QPointF pos = mapFromScene(scenePos);
    for (int row = 0; row < m_labels.size(); ++row) {
        QTransform toText;
        // Undoing the label's turn lets the hit test compare against the upright text rectangle
        // centred on the label's middle.
        toText.rotate(m_turned ? -kTurn : 0);
        const QPointF inText = toText.map(pos - centreOf(row));
        const QSizeF size = textSize(row);
        if (qAbs(inText.x()) <= size.width() / 2 && qAbs(inText.y()) <= size.height() / 2)
            return row;
    }
    return -1;
}

QRectF RowLabels::boundingRect() const
{
    if (m_frame.area.isEmpty())
        return {};
    // Turned labels at the ends reach past the plot area, as far as the chart lets them.
    const double reach = m_turned ? depth() : 0;
    // Starts one unit above the area's bottom so the axis line drawn there lies inside.
    return QRectF(m_frame.area.left() - reach, m_frame.area.bottom() - 1, m_frame.area.width() + 2 * reach, depth() + 2);
}

// Only what the view shows is painted: a chart of many rows scrolls, and its view shows a part of it.
void RowLabels::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (m_frame.area.isEmpty() || m_labels.isEmpty())
        return;
    const QRectF shown = option->exposedRect;
    const double bottom = m_frame.area.bottom();
    painter->setPen(m_line);
    painter->drawLine(QLineF(m_frame.area.left(), bottom, m_frame.area.right(), bottom));
    const auto tickAt = [&](double value) {
        const double x = m_frame.positionOf({value, 0}).x();
        // Ticks outside both the plot area and the exposed rect are skipped; half a unit of slack
        // keeps a tick on the very edge.
        if (x >= qMax(m_frame.area.left(), shown.left()) - 0.5 && x <= qMin(m_frame.area.right(), shown.right()) + 0.5)
            painter->drawLine(QLineF(x, bottom, x, bottom + kTick));
    };
    tickAt(m_start);
    for (double end : std::as_const(m_ends))
        tickAt(end);

    painter->setFont(m_font);
    painter->setPen(QPen(m_text, 1));
    for (int row = 0; row < m_labels.size(); ++row) {
        const QPointF centre = centreOf(row);
        const double half = across(row, m_turned) / 2;
        // A label whose horizontal extent, turned or not, misses the exposed rect is not drawn.
        if (centre.x() + half < shown.left() || centre.x() - half > shown.right())
            continue;
        // save and restore keep this label's translate and rotate from carrying into the next.
        painter->save();
        painter->translate(centre);
        if (m_turned)
            painter->rotate(kTurn);
        // From the baseline of a line as high as the font's, centred on the label's middle.
        painter->drawText(QPointF(-m_widths.at(row) / 2, m_ascent - m_lineHeight / 2), m_labels.at(row));
        painter->restore();
    }
}
