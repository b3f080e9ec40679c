#pragma once
#include <QImage>
#include <QString>

#include "reportdocument.h"

class QPainter;
class QPrinter;

// Draws the pages of a laid-out report on any device: screen images, PDF files and printers.
namespace ReportRenderer {
// Paints one page with the page's top-left corner at the painter's origin.
void paintPage(QPainter &painter, const ReportDocument &doc, int page, double pixelsPerTwip);
// The page as an image at a resolution in dots per inch (white paper).
QImage pageImage(const ReportDocument &doc, int page, double dpi);
// Writes every page of a complete document to a PDF file. False (with the reason in *error) when the file could not be written.
bool writePdf(const ReportDocument &doc, const QString &path, QString *error = nullptr);
// Prints every page of a complete document (or the range the printer was given) on a configured
// printer; false when the printer could not be opened.
bool print(const ReportDocument &doc, QPrinter &printer);
}
