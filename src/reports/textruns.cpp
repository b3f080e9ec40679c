#include "textruns.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// The box has room for a second line: the text wraps.
bool wraps(const QRectF &box, const ShapeCache &face)
{
    return box.height() >= 1.8 * face.lineHeight();
}

bool isBreak(QChar c)
{
    return c == QLatin1Char('\n');
}

} // namespace

Shaped shape(const QRawFont &font, const QString &text)
{
    Shaped shaped;
    shaped.glyphs = font.isValid() ? font.glyphIndexesForString(text) : QVector<quint32>();
    shaped.settable = shaped.glyphs.size() == text.size();
    for (int i = 0; shaped.settable && i < shaped.glyphs.size(); ++i)
        shaped.settable = shaped.glyphs.at(i) != 0 || isBreak(text.at(i));
    if (shaped.settable)
        shaped.advances = font.advancesForGlyphIndexes(shaped.glyphs);
    return shaped;
}

ShapeCache::ShapeCache(const QRawFont &font) : m_font(font)
{
    if (!font.isValid())
        return;
    m_ascent = font.ascent();
    m_descent = font.descent();
    m_ellipsis = font.glyphIndexesForString(QStringLiteral("…")).value(0);
    if (m_ellipsis)
        m_ellipsisAdvance = font.advancesForGlyphIndexes({m_ellipsis}).value(0).x();
}

Shaped ShapeCache::shape(const QString &text)
{
    auto it = m_known.constFind(text);
    if (it == m_known.constEnd()) {
        if (m_known.size() > 8192)
            m_known.clear();
        it = m_known.insert(text, ::shape(m_font, text));
    }
    return it.value();
}

TextFace textFaceOf(const QFont &font)
{
    // A thread's faces are its own: a face is used only on the thread that made it.
    static thread_local QHash<QString, std::shared_ptr<ShapeCache>> made;
    const QString key = font.key();
    auto it = made.constFind(key);
    if (it == made.constEnd()) {
        if (made.size() > 64)
            made.clear();
        it = made.insert(key, std::make_shared<ShapeCache>(QRawFont::fromFont(font)));
    }
    return TextFace{font, it.value()->font(), it.value()};
}

TextRuns::Run &TextRuns::runFor(const QRawFont &font, const QColor &color)
{
    for (Run &run : m_runs)
        if (run.font == font && run.color == color)
            return run;
    m_runs.append(Run{font, color, {}});
    m_runs.last().lines.reserve(64);
    return m_runs.last();
}

void TextRuns::add(const QString &original, const QRectF &box, const TextFace &face, const QColor &color,
                   Qt::Alignment alignment, Fit fit)
{
    if (original.isEmpty())
        return;
    const QRawFont &font = face.raw;
    const ShapeCache &measures = *face.shapes;
    const bool wrap = wraps(box, measures);
    QString text = original;
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 32; })) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (!wrap)
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // Captions and many values come again and again: their glyphs are looked up once.
    const Shaped shaped = face.shapes->shape(text);
    if (!shaped.settable) {
        addLaidOut(original, box, face.font, color, alignment, fit);
        return;
    }
    const QVector<QPointF> &advances = shaped.advances;
    Run &run = runFor(font, color);
    const qreal lineHeight = measures.lineHeight();

    // The lines: at each break, and (when wrapping) at the last space that keeps a line within the box.
    QVarLengthArray<QPair<int, int>, 4> lines;
    int start = 0;
    qreal width = 0;
    int lastSpace = -1;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isBreak(text.at(i))) {
            lines.append({start, i});
            start = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        width += advances.at(i).x();
        if (text.at(i) == QLatin1Char(' '))
            lastSpace = i;
        else if (wrap && width > box.width() && lastSpace > start) {
            lines.append({start, lastSpace});
            start = lastSpace + 1;
            width = 0;
            for (int j = start; j <= i; ++j)
                width += advances.at(j).x();
            lastSpace = -1;
        }
    }
    qreal top = box.top();
    const qreal height = lines.size() * lineHeight;
    if (alignment & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    for (int l = 0; l < lines.size(); ++l) {
        const qreal baseline = top + measures.ascent() + l * lineHeight;
        // Data is cut at the bottom of its box (its descenders may show).
        if (fit == Cut && l > 0 && baseline > box.bottom())
            break;
        // Wrapped data is cut at the right of its box, not shortened.
        setLine(run, measures, text, shaped, lines.at(l).first, lines.at(l).second, box, baseline, alignment,
                wrap ? RunOver : fit);
        if (fit == Cut && wrap) {
            Line &line = run.lines.last();
            qreal x = line.origin.x();
            int to = line.from;
            while (to < line.to && x + advances.at(to).x() <= box.right() + 0.5)
                x += advances.at(to++).x();
            line.to = to;
        }
    }
}

// One line of glyphs [from, to) at its place in the box; data too wide for a one-line box ends in "…".
void TextRuns::setLine(Run &run, const ShapeCache &face, const QString &text, const Shaped &shaped, int from, int to,
                       const QRectF &box, qreal baseline, Qt::Alignment alignment, Fit fit)
{
    const QVector<QPointF> &advances = shaped.advances;
    qreal width = 0;
    for (int i = from; i < to; ++i)
        width += advances.at(i).x();
    Line line;
    if (fit == Cut && width > box.width()) {
        line.ellipsis = face.ellipsis();
        line.ellipsisAdvance = face.ellipsisAdvance();
        while (to > from && width + line.ellipsisAdvance > box.width()) {
            --to;
            width -= advances.at(to).x();
        }
        width += line.ellipsisAdvance;
    }
    qreal x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    line.origin = QPointF(x, baseline);
    line.shaped = shaped;
    line.text = text;
    line.from = from;
    line.to = to;
    run.lines.append(std::move(line));
}

// A text set by Qt's own layout (which falls back on other faces), taken as glyph runs of their faces.
void TextRuns::addLaidOut(const QString &original, const QRectF &box, const QFont &font, const QColor &color,
                          Qt::Alignment alignment, Fit fit)
{
    const QFontMetricsF metrics(font);
    const bool wrap = box.height() >= 1.8 * metrics.height();
    QString text = original;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!wrap) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (fit == Cut)
            text = metrics.elidedText(text, Qt::ElideRight, box.width());
    }
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option(alignment);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    qreal top = box.top();
    if (alignment & Qt::AlignBottom)
        top = box.bottom() - y;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - y) / 2;
    // Qt hands a layout's runs in no set order (one per face): taken as they are read, top to bottom and left
    // to right, a text set in several faces is copied out of the page in the order it is written.
    QList<QGlyphRun> laidRuns = layout.glyphRuns();
    std::stable_sort(laidRuns.begin(), laidRuns.end(), [](const QGlyphRun &a, const QGlyphRun &b) {
        const QPointF first = a.positions().value(0), second = b.positions().value(0);
        return first.y() != second.y() ? first.y() < second.y() : first.x() < second.x();
    });
    for (const QGlyphRun &laid : std::as_const(laidRuns)) {
        Run &run = runFor(laid.rawFont(), color);
        Shaped shaped;
        shaped.glyphs = laid.glyphIndexes();
        shaped.advances = laid.rawFont().advancesForGlyphIndexes(shaped.glyphs);
        shaped.settable = true;
        const QVector<QPointF> positions = laid.positions();
        // The character of each glyph, as far as the face maps it back.
        QHash<quint32, QChar> shown;
        for (const QChar c : text) {
            const QVector<quint32> g = laid.rawFont().glyphIndexesForString(QString(c));
            if (g.size() == 1 && g.first())
                shown.insert(g.first(), c);
        }
        QString characters;
        for (quint32 glyph : shaped.glyphs)
            characters.append(shown.value(glyph, QChar(0xFFFD)));
        // Placed one by one: the layout may have moved any of them.
        for (int i = 0; i < shaped.glyphs.size(); ++i) {
            const QPointF at = positions.at(i) + QPointF(box.left(), top);
            if (fit == Cut && (at.x() >= box.right() || (i > 0 && at.y() - laid.rawFont().ascent() > box.bottom())))
                continue;
            Line line;
            line.origin = at;
            line.shaped = shaped;
            line.text = characters;
            line.from = i;
            line.to = i + 1;
            run.lines.append(std::move(line));
        }
    }
}

void TextRuns::draw(QPainter &painter) const
{
    for (const Run &run : std::as_const(m_runs)) {
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
        for (const Line &line : run.lines) {
            QPointF at = line.origin;
            for (int i = line.from; i < line.to; ++i) {
                glyphs.append(line.shaped.glyphs.at(i));
                positions.append(at);
                at.rx() += line.shaped.advances.at(i).x();
            }
            if (line.ellipsis) {
                glyphs.append(line.ellipsis);
                positions.append(at);
            }
        }
        if (glyphs.isEmpty())
            continue;
        QGlyphRun laid;
        laid.setRawFont(run.font);
        laid.setGlyphIndexes(glyphs);
        laid.setPositions(positions);
        painter.setPen(run.color);
        painter.drawGlyphRun(QPointF(0, 0), laid);
    }
}
