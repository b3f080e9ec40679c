#pragma once
#include <QDate>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "datarows.h"
#include "reportdefinition.h"

class CommandReader;

// Paper and margins in twips: A4, with the reports' 9360 twips of width centred and an inch at the top
// and the bottom.
struct PageSetup {
    QSize paper = QSize(11906, 16838);
    int left = 1273, top = 1440, right = 1273, bottom = 1440;
    int printableHeight() const { return paper.height() - top - bottom; }
    QPageSize pageSize() const;
};

// One element as it stands on a page: where (twips from the page's printable corner) and what text.
struct PlacedElement {
    const ReportElement *element = nullptr; // within the document's own definition
    int x = 0;
    int y = 0;
    QString text; // labels, fields and counts, with every token replaced
};

// A report laid out on pages: every section of the description placed for its rows, the page header
// at the top of each page, the page footer at the bottom, and the page tokens replaced.
// The layout goes as far as it is asked: over a command reader, rows are read only as the pages reach
// them, so the first page of a long report is ready long before the last. A page's texts are made
// when the page is asked for; the page count ("%P") reads "…" until the layout is complete.
class ReportDocument {
public:
    ReportDocument();
    ~ReportDocument();
    ReportDocument(ReportDocument &&) noexcept;
    ReportDocument &operator=(ReportDocument &&) noexcept;

    // Laid out whole over rows read already.
    static ReportDocument layout(const ReportDefinition &definition, const DataRowset &rows,
                                 const QDate &today = QDate::currentDate(), const PageSetup &setup = PageSetup());
    // Laid out as far as asked, reading through the reader, which it releases at the end.
    static ReportDocument open(const ReportDefinition &definition, std::unique_ptr<CommandReader> reader,
                               const QDate &today = QDate::currentDate(), const PageSetup &setup = PageSetup());

    bool isComplete() const;
    // Lays out until `count` pages are final, or to the end. Throws DbError when a read fails.
    void layoutPages(int count);
    void layoutAll();
    // Lays out for about `msecs`; true once the document is complete. Throws DbError.
    bool layoutFor(int msecs);

    const ReportDefinition &definition() const;
    const PageSetup &pageSetup() const;
    // The final pages so far: every page once the layout is complete.
    int pageCount() const;
    QVector<PlacedElement> pageItems(int page) const;
    // Names of the sections placed on a page, in order (for checks).
    QStringList pageSections(int page) const;
    // The texts of a page from top to bottom, left to right (for checks and search).
    QStringList pageTexts(int page) const;

private:
    class Layout;
    std::unique_ptr<Layout> d;
};
