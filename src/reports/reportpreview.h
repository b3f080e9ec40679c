#pragma once
#include <QWidget>
#include <memory>

#include "reportdefinition.h"
#include "reportdocument.h"

class ProgressWindow;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

// The preview window of a printed report: reads the report's rows when it is created (and again when it
// is shown while already open), shows one page at a time with navigation and zoom, prints through the
// system's print dialog and exports a PDF. The first page shows at once; the pages are counted on a
// thread of their own meanwhile, and a page asked for before it is counted shows as soon as it is.
// Printing and exporting go page by page under a progress window that can cancel them.
// Its objectName is the report's name, under which the window registry keeps its single instance.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportDefinition &definition, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const { return *m_document; }
    bool loaded() const { return m_loaded; }
    int currentPage() const { return m_page + 1; } // 1-based
    int pageCount() const { return m_document->pageCount(); } // the pages counted so far
    double zoom() const { return m_zoom; }

public slots:
    void showPage(int page); // 1-based, clamped once the pages are counted
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoom(double zoom); // 1.0 = actual size
    bool printReport();
    bool exportPdf();

    // A report whose rows could not be read is never shown (the error has been reported): it unloads.
    // Showing it while it is open reads its rows again.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Output;
    void load();
    void countProgressed();
    // Shows the page wanted when it is counted; false while it is not.
    bool showWanted();
    // Draws the current page; false when it could not be read (the window is closing).
    bool refreshPage();
    void updateControls();
    // Waits for the count under the progress window; false when it was cancelled or failed.
    bool waitForCount(ProgressWindow &progress);
    void reportCountError();
    void reportOutput(int result, int pages, const QString &file, const QString &error, const QString &failure);

    ReportDefinition m_definition;
    std::shared_ptr<ReportDocument> m_document; // shared with a print or export under way
    bool m_loaded = false;
    int m_page = 0;
    int m_wanted = -1; // a page asked for before it was counted (kLastPage: the last)
    double m_zoom = 1.0;
    bool m_outputting = false;
    bool m_closeAsked = false;

    QToolButton *m_first, *m_previous, *m_next, *m_last, *m_print, *m_export, *m_close;
    QLabel *m_pageLabel, *m_countLabel;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
    QLabel *m_sheet;
};
