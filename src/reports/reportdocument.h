#pragma once
#include <QDate>
#include <QSize>
#include <QString>
#include <QVector>

#include "datarows.h"
#include "reportdefinition.h"

// Paper and margins in twips. The default is Letter with one-inch margins, which leaves the
// 9360 twips of the reports' width.
struct PageSetup {
    QSize paper = QSize(12240, 15840);
    int left = 1440, top = 1440, right = 1440, bottom = 1440;
    int printableHeight() const { return paper.height() - top - bottom; }
};

// One element as it stands on a page: where (twips from the page's printable corner) and what text.
struct PlacedElement {
    ReportElement element;
    int x = 0;
    int y = 0;
    QString text; // labels, fields and counts, with every token replaced
};

struct ReportPage {
    QVector<PlacedElement> items;
    QStringList sections; // names of the sections placed on it, in order (for checks)
};

// A report laid out on pages: every section of the description placed for its rows, the page header
// at the top of each page, the page footer at the bottom, and the page tokens replaced.
class ReportDocument {
public:
    ReportDocument() = default;
    static ReportDocument layout(const ReportDefinition &definition, const DataRowset &rows,
                                 const QDate &today = QDate::currentDate(), const PageSetup &setup = PageSetup());

    const ReportDefinition &definition() const { return m_definition; }
    const PageSetup &pageSetup() const { return m_setup; }
    const QVector<ReportPage> &pages() const { return m_pages; }
    int pageCount() const { return m_pages.size(); }
    // The texts of a page from top to bottom, left to right (for checks and search).
    QStringList pageTexts(int page) const;

private:
    friend class ReportPaginator;
    ReportDefinition m_definition;
    PageSetup m_setup;
    QVector<ReportPage> m_pages;
};
