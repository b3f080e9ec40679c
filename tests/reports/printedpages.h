#pragma once
#include <QStringList>
#include <QVector>

#include "reports/reportdocument.h"

// The texts of one page laid out on its own, walked again from where it begins.
inline QStringList pageWalkedAgain(const ReportDocument &doc, int page)
{
    QStringList texts;
    for (const PlacedElement &item : doc.pageItems(page))
        texts << item.text;
    return texts;
}

// The texts of every page as printing lays them out, one page after another from the first.
inline QVector<QStringList> printedPages(const ReportDocument &doc)
{
    QVector<QStringList> pages;
    ReportDocument::Run run = doc.pages(0);
    QVector<PlacedElement> items;
    while (run.next(&items)) {
        QStringList texts;
        for (const PlacedElement &item : items)
            texts << item.text;
        pages << texts;
    }
    return pages;
}
