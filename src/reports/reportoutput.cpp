#include "reportoutput.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

ReportOutput::SaveFileChooser &saveChooser()
{
    static ReportOutput::SaveFileChooser chooser;
    return chooser;
}

ReportOutput::PrinterChooser &printerChooser()
{
    static ReportOutput::PrinterChooser chooser;
    return chooser;
}

} // namespace

namespace ReportOutput {

QString chooseSaveFile(QWidget *parent, const QString &title, const QString &suggestedPath)
{
    if (saveChooser())
        return saveChooser()(parent, title, suggestedPath);
    return QFileDialog::getSaveFileName(parent, title, suggestedPath, QStringLiteral("Documentos PDF (*.pdf)"));
}

bool choosePrinter(QPrinter &printer, QWidget *parent)
{
    if (printerChooser())
        return printerChooser()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser)
{
    SaveFileChooser previous = saveChooser();
    saveChooser() = std::move(chooser);
    return previous;
}

PrinterChooser setPrinterChooser(PrinterChooser chooser)
{
    PrinterChooser previous = printerChooser();
    printerChooser() = std::move(chooser);
    return previous;
}

} // namespace ReportOutput
