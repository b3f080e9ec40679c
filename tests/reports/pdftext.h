#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "reports/reportcatalog.h"

// A report as a reader of its PDF gets it: the text of each page (pdftotext, kept in layout).
inline QStringList pdfPages(const QString &pdf)
{
    QStringList pages;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return pages;
    pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The report written as a PDF in `folder`, page by page.
inline QStringList renderedPages(const QString &report, const QString &folder)
{
    const QString path = folder + QStringLiteral("/") + report + QStringLiteral(".pdf");
    QString error;
    if (!ReportCatalog::renderPdf(report, path, &error))
        qWarning() << error;
    return pdfPages(path);
}

// The foot of page `page` of `count`: "... 2 de 5".
inline QRegularExpression pageFooter(int page, int count)
{
    return QRegularExpression(QStringLiteral("%1\\s+de\\s+%2\\s*$").arg(page).arg(count));
}
