#pragma once
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The print dialog of a report preview, replaceable so that tests never wait on a modal window.
// (Where to save a PDF is asked through the dialog service.)
namespace ReportOutput {
// Lets the user pick and set up a printer; false on cancel.
using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;

bool choosePrinter(QPrinter &printer, QWidget *parent);

// Replace the dialog; an empty function restores the system's. Returns the previous one.
PrinterChooser setPrinterChooser(PrinterChooser chooser);
}
