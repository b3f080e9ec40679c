#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QVector>

#include "reportdocument.h"
#include "textruns.h"

class QPainter;

// Draws the pages of a report on any device: screen images, PDF files and printers.
namespace ReportRenderer {
// A line (from the top-left to the bottom-right of its rectangle) or a frame.
struct Rule {
    bool frame = false;
    QRectF rect;
    qreal width = 1;
    QColor color;
};
// What a page shows, in device pixels of a scale, with the page's top-left corner at the origin.
struct PageDrawing {
    QVector<Rule> rules;
    TextRuns texts;
};
// The drawing of a page laid out already, at `pixelsPerTwip`.
PageDrawing drawingOf(const ReportDocument &doc, const QVector<PlacedElement> &items, double pixelsPerTwip);
void paint(QPainter &painter, const PageDrawing &drawing);
// Paints a page laid out already, with the page's top-left corner at the painter's origin.
void paintItems(QPainter &painter, const ReportDocument &doc, const QVector<PlacedElement> &items,
                double pixelsPerTwip);
// The page as an image at a resolution in dots per inch (white paper); lays the page out. Throws DbError.
QImage pageImage(const ReportDocument &doc, int page, double dpi);
}
