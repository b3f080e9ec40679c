#pragma once
#include <QWidget>

#include "reportdefinition.h"
#include "reportdocument.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

// The preview window of a printed report: reads the report's rows when it is created (and again when it
// is shown while already open), shows one page at a time with navigation and zoom, prints through the
// system's print dialog and exports a PDF. It shows the first page as soon as it is laid out and lays
// out the rest while the window waits for the user; a page asked for sooner is laid out at once.
// Its objectName is the report's name, under which the window registry keeps its single instance.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportDefinition &definition, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_document; }
    bool loaded() const { return m_loaded; }
    int currentPage() const { return m_page + 1; } // 1-based
    int pageCount() const { return m_document.pageCount(); } // the pages laid out so far
    double zoom() const { return m_zoom; }

public slots:
    void showPage(int page); // 1-based, clamped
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

private:
    void load();
    void layOutMore();
    // Lays out the document as far as `pages` (every page when below 0). A failed read is reported and
    // closes the window: a report that cannot be read whole is not shown. False then.
    bool layOut(int pages);
    void refreshPage();
    void updateControls();

    ReportDefinition m_definition;
    ReportDocument m_document;
    bool m_loaded = false;
    int m_page = 0;
    double m_zoom = 1.0;

    QToolButton *m_first, *m_previous, *m_next, *m_last, *m_print, *m_export, *m_close;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
    QLabel *m_sheet;
    QTimer *m_layoutTimer;
};
