#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;

// The glyphs of a text in a face and how far each advances; not settable when a character has no glyph.
struct Shaped {
    QVector<quint32> glyphs;
    QVector<QPointF> advances;
    bool settable = false;
};
Shaped shape(const QRawFont &font, const QString &text);

// The texts set in a face before, kept: a report prints the same captions and many of the same values on
// every page. With them the face's measures, which the face would look up again each time.
class ShapeCache {
public:
    explicit ShapeCache(const QRawFont &font);
    const QRawFont &font() const { return m_font; }
    Shaped shape(const QString &text);
    qreal ascent() const { return m_ascent; }
    qreal lineHeight() const { return m_ascent + m_descent; }
    quint32 ellipsis() const { return m_ellipsis; } // its glyph; 0: none
    qreal ellipsisAdvance() const { return m_ellipsisAdvance; }
private:
    QRawFont m_font;
    QHash<QString, Shaped> m_known;
    qreal m_ascent = 0, m_descent = 0;
    quint32 m_ellipsis = 0;
    qreal m_ellipsisAdvance = 0;
};

// A face as a text is set in it: the font (for Qt's layout) and its raw face (for glyph runs).
struct TextFace {
    QFont font;
    QRawFont raw;
    std::shared_ptr<ShapeCache> shapes;
};
// The face of a font, its raw face made once for each thread that asks.
TextFace textFaceOf(const QFont &font);

// The texts of a page set in lines of glyphs, gathered by face and colour so that each face is drawn
// with one call: a page of a report holds a hundred short texts, and a paint device takes far longer
// over a hundred calls than over one. Texts are set as a report sets them: on one line, or wrapped at
// spaces when the box has room for two lines; cut to their box, with "…", when they are data; in the
// face's own unhinted metrics, unkerned (as a PDF file advances them). A text that the face cannot show
// (no glyph for a character) is set by Qt's text layout, which finds a face that can.
class TextRuns {
public:
    enum Fit { RunOver, Cut }; // a caption may run past its box; data is cut to it

    // Glyphs [from, to) of a shaped text, one after another from an origin on the baseline, and an
    // ellipsis after them when the text was cut.
    struct Line {
        QPointF origin;
        Shaped shaped;    // shared with the text's other lines
        QString text;     // the character of each glyph, for a reader that copies text
        int from = 0, to = 0;
        quint32 ellipsis = 0; // its glyph; 0: none
        qreal ellipsisAdvance = 0;
    };
    struct Run {
        QRawFont font;
        QColor color;
        QVector<Line> lines;
    };

    void add(const QString &text, const QRectF &box, const TextFace &face, const QColor &color, Qt::Alignment alignment,
             Fit fit);
    const QVector<Run> &runs() const { return m_runs; }
    void draw(QPainter &painter) const;

private:
    Run &runFor(const QRawFont &font, const QColor &color);
    void setLine(Run &run, const ShapeCache &face, const QString &text, const Shaped &shaped, int from, int to,
                 const QRectF &box, qreal baseline, Qt::Alignment alignment, Fit fit);
    void addLaidOut(const QString &text, const QRectF &box, const QFont &font, const QColor &color,
                    Qt::Alignment alignment, Fit fit);

    QVector<Run> m_runs;
};
