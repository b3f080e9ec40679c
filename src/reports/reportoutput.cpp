#include "reportoutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>

#include "pdfwriter.h"
#include "platform/dialogs.h"
#include "reportdocument.h"
#include "reportformat.h"
#include "reportrenderer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The window gets its events at least this often while pages are written.
const int kGiveWayMsecs = 50;

ReportOutput::PrinterChooser &printerChooser()
{
    static ReportOutput::PrinterChooser chooser;
    return chooser;
}

// Lays out pages first..last (1-based) one after another and hands each to `take` (false: stop, failed);
// gives way to the window and tells the progress window between pages.
ReportOutput::Result eachPage(const ReportDocument &doc, int first, int last, ProgressWindow *progress,
                              const QString &doing, const std::function<bool(int, const QVector<PlacedElement> &)> &take)
{
    ReportDocument::Run run = doc.pages(first - 1);
    QVector<PlacedElement> items;
    QElapsedTimer clock;
    clock.start();
    for (int page = first; page <= last && run.next(&items); ++page) {
        if (!take(page, items))
            return ReportOutput::Result::Failed;
        if (clock.hasExpired(kGiveWayMsecs) || page == last) {
            if (progress) {
                progress->setLabel(doing.arg(ReportFormat::grouped(page), ReportFormat::grouped(last)));
                progress->setProgress(page - first + 1, last - first + 1);
            }
            QCoreApplication::processEvents();
            if (progress && progress->wasCanceled())
                return ReportOutput::Result::Canceled;
            clock.restart();
        }
    }
    return ReportOutput::Result::Done;
}

// Paints pages first..last on the painter's device, a new sheet before each but the first.
ReportOutput::Result paintPages(const ReportDocument &doc, QPainter &painter, QPagedPaintDevice &device, int first,
                                int last, ProgressWindow *progress, const QString &doing)
{
    const double k = device.logicalDpiX() / 1440.0;
    return eachPage(doc, first, last, progress, doing, [&](int page, const QVector<PlacedElement> &items) {
        if (page > first)
            device.newPage();
        ReportRenderer::paintItems(painter, doc, items, k);
        return true;
    });
}

const char *const kWriting = "Escribiendo la página %1 de %2…";
const double kPdfDpi = 1200;

// The PDF file through Qt's paint engine, for faces the report's own writer cannot embed.
ReportOutput::Result paintPdf(const ReportDocument &doc, const QString &file, ProgressWindow *progress)
{
    QPdfWriter writer(file);
    writer.setPageSize(doc.pageSetup().pageSize());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(int(kPdfDpi));
    writer.setTitle(doc.definition().caption);
    writer.setCreator(QStringLiteral("Varnoque"));
    QPainter painter;
    if (!painter.begin(&writer))
        return ReportOutput::Result::Failed;
    const ReportOutput::Result result =
        paintPages(doc, painter, writer, 1, doc.pageCount(), progress, QString::fromUtf8(kWriting));
    return painter.end() || result != ReportOutput::Result::Done ? result : ReportOutput::Result::Failed;
}

// The PDF file through the report's own writer; Failed with *unwritable set when a face cannot be
// embedded.
ReportOutput::Result writeOwnPdf(const ReportDocument &doc, const QString &file, ProgressWindow *progress,
                                 bool *unwritable)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return ReportOutput::Result::Failed;
    const PageSetup &setup = doc.pageSetup();
    PdfWriter pdf(out, QSizeF(setup.paper) / 20.0, kPdfDpi, doc.definition().caption);
    const double k = kPdfDpi / 1440.0;
    // Each page is drawn on the writer's own thread while the next one is laid out here.
    const ReportOutput::Result result = eachPage(
        doc, 1, doc.pageCount(), progress, QString::fromUtf8(kWriting), [&](int, const QVector<PlacedElement> &items) {
            return pdf.addPage([&doc, items, k] { return ReportRenderer::drawingOf(doc, items, k); });
        });
    // The last pages are written while the window stays usable.
    while (result == ReportOutput::Result::Done && !pdf.waitForPages(kGiveWayMsecs)) {
        QCoreApplication::processEvents();
        if (progress && progress->wasCanceled())
            return ReportOutput::Result::Canceled;
    }
    *unwritable = !pdf.embedded();
    if (result != ReportOutput::Result::Done || *unwritable)
        return *unwritable ? ReportOutput::Result::Failed : result;
    return pdf.finish() && out.flush() ? result : ReportOutput::Result::Failed;
}

// A file written under a temporary name in the folder of the one it becomes.
QString temporaryPathFor(const QString &path, QString *error)
{
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName()
                        + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    // Readable as any file the user saves (a temporary file is private).
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return file.fileName();
}

// Gives the finished file its name, replacing any file that had it.
bool takeName(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(from);
    return false;
}

} // namespace

namespace ReportOutput {

Result writePdf(const ReportDocument &doc, const QString &path, ProgressWindow *progress, QString *error)
{
    const QString partial = temporaryPathFor(path, error);
    if (partial.isEmpty())
        return Result::Failed;
    Result result = Result::Failed;
    try {
        bool unwritable = false;
        result = writeOwnPdf(doc, partial, progress, &unwritable);
        if (unwritable)
            result = paintPdf(doc, partial, progress);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (result != Result::Done) {
        if (result == Result::Failed && error && error->isEmpty())
            *error = QStringLiteral("No se pudo escribir el archivo %1.").arg(QFileInfo(path).fileName());
        QFile::remove(partial);
        return result;
    }
    return takeName(partial, path, error) ? Result::Done : Result::Failed;
}

namespace {

// The first and last page (1-based) a printer was set to print.
QPair<int, int> printRange(const ReportDocument &doc, const QPrinter &printer)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {1, doc.pageCount()};
    return {std::max(1, printer.fromPage()),
            std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : doc.pageCount())};
}

} // namespace

int pagesToPrint(const ReportDocument &doc, const QPrinter &printer)
{
    const QPair<int, int> range = printRange(doc, printer);
    return std::max(0, range.second - range.first + 1);
}

Result print(const ReportDocument &doc, QPrinter &printer, ProgressWindow *progress, QString *error)
{
    printer.setFullPage(true);
    printer.setDocName(doc.definition().caption);
    const auto [first, last] = printRange(doc, printer);
    // A printer that writes a file writes it under a temporary name first.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QString partial;
    if (!file.isEmpty()) {
        partial = temporaryPathFor(file, error);
        if (partial.isEmpty())
            return Result::Failed;
        printer.setOutputFileName(partial);
    }
    const auto discard = [&] {
        if (!partial.isEmpty()) {
            QFile::remove(partial);
            printer.setOutputFileName(file);
        }
    };
    QPainter painter;
    if (!painter.begin(&printer)) {
        discard();
        return Result::Failed;
    }
    Result result;
    try {
        result = paintPages(doc, painter, printer, first, last, progress,
                            QStringLiteral("Imprimiendo la página %1 de %2…"));
    } catch (...) {
        printer.abort();
        painter.end();
        discard();
        throw;
    }
    if (result == Result::Canceled)
        printer.abort();
    if (!painter.end() && result == Result::Done)
        result = Result::Failed;
    if (result != Result::Done) {
        discard();
        return result;
    }
    if (!partial.isEmpty()) {
        printer.setOutputFileName(file);
        return takeName(partial, file, error) ? Result::Done : Result::Failed;
    }
    return Result::Done;
}

bool choosePrinter(QPrinter &printer, QWidget *parent)
{
    if (printerChooser())
        return printerChooser()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    // Any page of a long report can be chosen, not only the first 9999.
    dialog.setMinMax(1, std::max(1, printer.toPage()));
    return dialog.exec() == QDialog::Accepted;
}

PrinterChooser setPrinterChooser(PrinterChooser chooser)
{
    PrinterChooser previous = printerChooser();
    printerChooser() = std::move(chooser);
    return previous;
}

} // namespace ReportOutput
