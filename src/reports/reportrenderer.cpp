#include "reportrenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "reportformat.h"

namespace {

int textFlags(const PlacedElement &item, bool wrap)
{
    int flags = int(item.element->alignment);
    flags |= wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
    return flags;
}

void paintItem(QPainter &p, const ReportDocument &doc, const PlacedElement &item, double k)
{
    const ReportElement &e = *item.element;
    const PageSetup &setup = doc.pageSetup();
    const QRectF rect((setup.left + item.x) * k, (setup.top + item.y) * k, e.twips.width() * k,
                      e.twips.height() * k);
    if (e.kind == ReportElement::Line || e.kind == ReportElement::Box) {
        // Rules are straight: drawn without smoothing they stay one crisp pixel on screen.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(e.color);
        pen.setWidthF(std::max(1.0, e.lineWidth * k));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (e.kind == ReportElement::Line)
            p.drawLine(rect.topLeft(), rect.bottomRight());
        else
            p.drawRect(rect);
        p.restore();
        return;
    }
    if (item.text.isEmpty())
        return;
    const QFont font = ReportFormat::font(e.hasFont ? e.font : doc.definition().font, k);
    p.setFont(font);
    p.setPen(e.color);
    const QFontMetricsF fm(font, p.device());
    const bool wrap = rect.height() >= 1.8 * fm.height();
    if (e.kind == ReportElement::Label) {
        // A caption is never cut: a face a little wider than the designed one may run past its box.
        p.drawText(rect, textFlags(item, wrap), item.text);
        return;
    }
    // Data stays inside its box so that a long value does not print over its neighbours.
    p.save();
    p.setClipRect(rect.adjusted(0, 0, 0, fm.descent()));
    const QString text = wrap ? item.text : fm.elidedText(item.text, Qt::ElideRight, rect.width());
    p.drawText(rect, textFlags(item, wrap), text);
    p.restore();
}

} // namespace

namespace ReportRenderer {

void paintPage(QPainter &painter, const ReportDocument &doc, int page, double pixelsPerTwip)
{
    if (page < 0 || page >= doc.pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PlacedElement &item : doc.pageItems(page))
        paintItem(painter, doc, item, pixelsPerTwip);
    painter.restore();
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
    paintPage(p, doc, page, k);
    return image;
}

bool writePdf(const ReportDocument &doc, const QString &path, QString *error)
{
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = probe.errorString();
        return false;
    }
    probe.close();
    QPdfWriter writer(path);
    writer.setPageSize(doc.pageSetup().pageSize());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setTitle(doc.definition().caption);
    writer.setCreator(QStringLiteral("Varnoque"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo %1.").arg(QFileInfo(path).fileName());
        return false;
    }
    const double k = writer.resolution() / 1440.0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, doc, i, k);
    }
    return painter.end();
}

bool print(const ReportDocument &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(doc.definition().caption);
    int first = 1, last = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : doc.pageCount());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double k = printer.resolution() / 1440.0;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        paintPage(painter, doc, page - 1, k);
    }
    return painter.end();
}

} // namespace ReportRenderer
