#pragma once
#include <QString>
#include <functional>

class ProgressWindow;
class QPrinter;
class QWidget;
class ReportDocument;

// A report's pages sent to a PDF file or a printer one after another, each laid out as it is reached, so
// that a report of any length takes little memory. Between pages the window stays usable: the output
// gives way to the event loop, tells its progress window and stops when that is cancelled.
// The document must be counted whole first, so that every page reads "n de N".
namespace ReportOutput {
enum class Result { Done, Canceled, Failed };

// Writes the report as a PDF file. It is written under a temporary name beside `path` and takes that
// name only when complete: a cancelled or failed export leaves no file (and any file that had the name
// as it was). `progress` may be null. The reason of a failure goes to *error. Throws DbError.
Result writePdf(const ReportDocument &doc, const QString &path, ProgressWindow *progress, QString *error = nullptr);
// The pages a printer was set to print: the range it was given, or all.
int pagesToPrint(const ReportDocument &doc, const QPrinter &printer);
// Prints the report (or the range of pages the printer was given) on a configured printer; a printer
// that writes a PDF file writes it as writePdf() does. Throws DbError.
Result print(const ReportDocument &doc, QPrinter &printer, ProgressWindow *progress, QString *error = nullptr);

// The print dialog of a report preview, replaceable so that tests never wait on a modal window.
// (Where to save a PDF is asked through the dialog service.)
// Lets the user pick and set up a printer; false on cancel.
using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
bool choosePrinter(QPrinter &printer, QWidget *parent);
// Replace the dialog; an empty function restores the system's. Returns the previous one.
PrinterChooser setPrinterChooser(PrinterChooser chooser);
}
