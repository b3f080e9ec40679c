#include "reportrenderer.h"

#include <QPainter>

#include "reportformat.h"
#include "textruns.h"

namespace {

// The fonts of a page's elements, each made once per page (making a font is slow).
class PageFonts {
public:
    PageFonts(const ReportFont &reportFont, double k) : m_reportFont(reportFont), m_k(k) {}
    const TextFace &of(const ReportElement &e)
    {
        const ReportFont &f = e.hasFont ? e.font : m_reportFont;
        // The family last: the names are long and the same for most faces.
        for (const auto &known : m_fonts)
            if (known.first.pointSize == f.pointSize && known.first.weight == f.weight && known.first.italic == f.italic
                && known.first.family == f.family)
                return known.second;
        m_fonts.append({f, textFaceOf(ReportFormat::font(f, m_k))});
        return m_fonts.last().second;
    }

private:
    const ReportFont &m_reportFont;
    double m_k;
    QVector<QPair<ReportFont, TextFace>> m_fonts;
};

} // namespace

namespace ReportRenderer {

PageDrawing drawingOf(const ReportDocument &doc, const QVector<PlacedElement> &items, double k)
{
    const PageSetup &setup = doc.pageSetup();
    PageFonts fonts(doc.definition().font, k);
    PageDrawing drawing;
    for (const PlacedElement &item : items) {
        const ReportElement &e = *item.element;
        const QRectF rect((setup.left + item.x) * k, (setup.top + item.y) * k, e.twips.width() * k,
                          e.twips.height() * k);
        if (e.kind == ReportElement::Line || e.kind == ReportElement::Box)
            drawing.rules.append(Rule{e.kind == ReportElement::Box, rect, std::max(1.0, e.lineWidth * k), e.color});
        else
            // A caption is never cut: a face a little wider than the designed one may run past its box. Data
            // stays inside its box so that a long value does not print over its neighbours.
            drawing.texts.add(item.text, rect, fonts.of(e), e.color, e.alignment,
                              e.kind == ReportElement::Label ? TextRuns::RunOver : TextRuns::Cut);
    }
    return drawing;
}

void paint(QPainter &painter, const PageDrawing &drawing)
{
    painter.save();
    // Rules are straight: drawn without smoothing they stay one crisp pixel on screen.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const Rule &rule : drawing.rules) {
        QPen pen(rule.color);
        pen.setWidthF(rule.width);
        painter.setPen(pen);
        if (rule.frame)
            painter.drawRect(rule.rect);
        else
            painter.drawLine(rule.rect.topLeft(), rule.rect.bottomRight());
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawing.texts.draw(painter);
    painter.restore();
}

void paintItems(QPainter &painter, const ReportDocument &doc, const QVector<PlacedElement> &items, double k)
{
    paint(painter, drawingOf(doc, items, k));
}

QImage pageImage(const ReportDocument &doc, int page, double dpi)
{
    const double k = dpi / 1440.0;
    const QSize size(qRound(doc.pageSetup().paper.width() * k), qRound(doc.pageSetup().paper.height() * k));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter p(&image);
    paintItems(p, doc, doc.pageItems(page), k);
    return image;
}

} // namespace ReportRenderer
