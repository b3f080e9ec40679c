#pragma once
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The two system dialogs of a report preview, replaceable so that tests never wait on a modal window.
namespace ReportOutput {
// Asks where to save a file; empty on cancel.
using SaveFileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &suggestedPath)>;
// Lets the user pick and set up a printer; false on cancel.
using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;

QString chooseSaveFile(QWidget *parent, const QString &title, const QString &suggestedPath);
bool choosePrinter(QPrinter &printer, QWidget *parent);

// Replace the dialogs; an empty function restores the system's. Returns the previous one.
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
PrinterChooser setPrinterChooser(PrinterChooser chooser);
}
