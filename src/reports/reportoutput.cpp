#include "reportoutput.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

ReportOutput::PrinterChooser &printerChooser()
{
    static ReportOutput::PrinterChooser chooser;
    return chooser;
}

} // namespace

namespace ReportOutput {

bool choosePrinter(QPrinter &printer, QWidget *parent)
{
    if (printerChooser())
        return printerChooser()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

PrinterChooser setPrinterChooser(PrinterChooser chooser)
{
    PrinterChooser previous = printerChooser();
    printerChooser() = std::move(chooser);
    return previous;
}

} // namespace ReportOutput
