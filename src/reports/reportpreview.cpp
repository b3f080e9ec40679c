/*
 * Shows a report's pages one at a time in a window, with page moves, zoom, printing and PDF
 * export. load() opens the document, draws its first page and only then starts the background
 * count, whose progress comes back through countProgressed(). A move to a page not counted yet is
 * kept in m_wanted and made by showWanted() once enough pages are known; the last page waits for
 * the whole count. Print and export each hold an Output, which shares the document, marks
 * m_outputting so that load() and another output are refused, and serves as the progress window.
 * Closing during an output only sets m_closeAsked: the output stops, then the window closes.
 */
#include "reportpreview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "reportcatalog.h"
#include "reportformat.h"
#include "reportoutput.h"
#include "reportrenderer.h"

namespace {

// A flat tool button (raised only under the mouse) with an object name by which it can be found.
QToolButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

// Twips of the designed window: client area 11880 x 8595 at left 60, top 345.
int pixels(int twips)
{
    // At 1440 twips an inch and 96 pixels an inch, 15 twips make a pixel: 11880 twips give 792
    // pixels and 8595 give 573.
    return qRound(twips / 15.0);
}

// The page wanted while counting when it is the last one.
const int kLastPage = INT_MAX;

// One page is singular; any other count is grouped, so 43931 gives "43.931 páginas".
QString pagesText(int pages)
{
    return pages == 1 ? QStringLiteral("1 página") : ReportFormat::grouped(pages) + QStringLiteral(" páginas");
}

} // namespace

// A print or an export under way: the hourglass, the progress window (which the window's closing
// cancels too) and the window's document kept for it, which the window may not replace meanwhile.
class ReportPreview::Output : public ProgressWindow {
public:
    // Setting m_outputting here makes load(), printReport() and exportPdf() refuse to start while
    // this object lives; the shared pointer keeps the document of the output even if the window
    // lets go of its own.
    Output(ReportPreview &preview, const QString &title)
        : m_preview(&preview), m_document(preview.m_document),
          m_progress(Dialogs::get().progress(title, QStringLiteral("Contando páginas…")))
    {
        preview.m_outputting = true;
    }
    // m_preview is null once the window is deleted, so the flag is cleared only on a window that
    // still exists.
    ~Output() override
    {
        if (m_preview)
            m_preview->m_outputting = false;
    }
    const ReportDocument &document() const { return *m_document; }
    QPointer<ReportPreview> preview() const { return m_preview; }
    void setLabel(const QString &text) override { m_progress->setLabel(text); }
    void setProgress(int done, int total) override { m_progress->setProgress(done, total); }
    // Cancelled when the window is gone, when it was asked to close, or from the progress window.
    bool wasCanceled() override { return !m_preview || m_preview->m_closeAsked || m_progress->wasCanceled(); }
    // The progress window goes before anything is said.
    void end()
    {
        // Call only after the output has returned: setLabel and setProgress go to the progress
        // window this resets.
        m_progress.reset();
        m_hourglass.reset();
    }

private:
    // Becomes null when the window is deleted, which preview() lets callers check after events
    // ran.
    QPointer<ReportPreview> m_preview;
    std::shared_ptr<ReportDocument> m_document;
    std::unique_ptr<Hourglass> m_hourglass = std::make_unique<Hourglass>();
    std::unique_ptr<ProgressWindow> m_progress;
};

// An empty document stands in until load() succeeds, so the members that query m_document always
// have one.
ReportPreview::ReportPreview(const ReportDefinition &definition, QWidget *parent)
    : QWidget(parent), m_definition(definition), m_document(std::make_shared<ReportDocument>())
{
    setObjectName(definition.name);
    setWindowTitle(definition.caption);
    // Closing deletes the window; setVisible() deletes a window that never loaded.
    setAttribute(Qt::WA_DeleteOnClose);

    m_first = button(this, QStringLiteral("cmdPrimera"), QStringLiteral("|<"), QStringLiteral("Primera página"));
    m_previous = button(this, QStringLiteral("cmdAnterior"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("lblContando"));
    m_countLabel->setVisible(false);
    m_next = button(this, QStringLiteral("cmdSiguiente"), QStringLiteral(">"), QStringLiteral("Página siguiente"));
    m_last = button(this, QStringLiteral("cmdUltima"), QStringLiteral(">|"), QStringLiteral("Última página"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is the 100% entry.
    m_zoomBox->setCurrentIndex(2);
    m_print = button(this, QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir el informe"));
    m_export = button(this, QStringLiteral("cmdExportar"), QStringLiteral("Exportar PDF"),
                      QStringLiteral("Guardar el informe como documento PDF"));
    m_close = button(this, QStringLiteral("cmdCerrar"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar la vista previa"));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(m_print);
    bar->addWidget(m_export);
    bar->addSpacing(12);
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(12);
    bar->addWidget(m_countLabel);
    bar->addStretch(1);
    bar->addWidget(m_close);

    // No parent here: setWidget() gives the scroll area ownership.
    m_sheet = new QLabel;
    m_sheet->setObjectName(QStringLiteral("lblHoja"));
    m_sheet->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrHoja"));
    m_scroll->setWidget(m_sheet);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportPreview::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(m_print, &QToolButton::clicked, this, &ReportPreview::printReport);
    connect(m_export, &QToolButton::clicked, this, &ReportPreview::exportPdf);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    // activated fires only on the user's choice, so setZoom() selecting the item itself does not
    // come back here.
    connect(m_zoomBox, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });

    // The keys of a document viewer: pages with Page Up / Page Down, ends with Ctrl+Home / Ctrl+End.
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this, &ReportPreview::nextPage);
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this, &ReportPreview::previousPage);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), this), &QShortcut::activated, this,
            &ReportPreview::firstPage);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), this), &QShortcut::activated, this,
            &ReportPreview::lastPage);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // 60 and 345 twips give 4 and 23 pixels.
    move(pixels(60), pixels(345));
    resize(pixels(11880), pixels(8595));
    // If this read fails, m_loaded stays false and setVisible() deletes the window instead of
    // showing it.
    load();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::load()
{
    // The rows of a print or export under way are not read again under it.
    if (m_outputting)
        return;
    // Built in a local so that a failed open leaves m_document and the page shown untouched.
    std::shared_ptr<ReportDocument> document;
    const bool read = protegido([&] {
        Hourglass wait;
        document = std::make_shared<ReportDocument>(ReportCatalog::open(m_definition));
    });
    // A failed re-read keeps the pages shown before.
    if (!read)
        return;
    m_document = document;
    m_loaded = true;
    // Back to the first page, and any move waiting on the old document is dropped.
    m_page = 0;
    m_wanted = -1;
    // Counted once the first page is drawn: the count's statements would hold up the page's own reads.
    if (refreshPage())
        m_document->countInBackground(this, [this] { countProgressed(); });
}

void ReportPreview::countProgressed()
{
    // The window closes on a failed count unless an output is under way, in which case
    // waitForCount() reports it.
    if (!m_document->countError().isEmpty()) {
        // A print or export waiting for the count says it itself.
        if (!m_outputting) {
            reportCountError();
            close();
        }
        return;
    }
    // showWanted() redraws, which updates the controls; otherwise only the counts and buttons
    // change.
    if (!showWanted())
        updateControls();
}

// True only when it moved to the wanted page. The last page waits for a complete count; a target
// past the end of a complete count is clamped: wanting 120 of 100 pages shows index 99. A target
// beyond knownPages() stays pending, so 120 waits while only 50 are known.
bool ReportPreview::showWanted()
{
    if (m_wanted < 0)
        return false;
    const bool complete = m_document->isComplete();
    const int last = m_document->pageCount() - 1;
    int target = m_wanted;
    if (target == kLastPage || (complete && target > last)) {
        if (!complete)
            return false;
        // An empty report (pageCount 0) gives -1 here, hence the floor at page 0.
        target = std::max(0, last);
    }
    if (target >= m_document->knownPages())
        return false;
    // Cleared before the redraw so updateControls() no longer shows the "going to the last" text.
    m_wanted = -1;
    m_page = target;
    refreshPage();
    return true;
}

void ReportPreview::reportCountError()
{
    MostrarError(DbError(DbError::QueryFailed, m_document->countError()));
}

void ReportPreview::setVisible(bool visible)
{
    // Deferred deletion, as the caller is still inside this call.
    if (visible && !m_loaded) {
        deleteLater();
        return;
    }
    // Shown again while open (an editor's "Imprimir" once more): the rows are read afresh.
    if (visible && isVisible())
        load();
    QWidget::setVisible(visible);
}

void ReportPreview::closeEvent(QCloseEvent *event)
{
    // A print or export under way is cancelled first; the window closes when it has stopped.
    if (m_outputting) {
        m_closeAsked = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ReportPreview::showPage(int page)
{
    // page is 1-based and m_wanted 0-based, so 0 or below goes to the first page. While counting
    // there is no upper clamp: a move past the known pages waits.
    m_wanted = std::max(0, page - 1);
    if (m_document->isComplete())
        m_wanted = std::min(m_wanted, std::max(0, pageCount() - 1));
    if (!showWanted())
        updateControls(); // shown once it is counted
}

void ReportPreview::firstPage() { showPage(1); }
void ReportPreview::previousPage() { showPage(currentPage() - 1); }
void ReportPreview::nextPage() { showPage(currentPage() + 1); }

void ReportPreview::lastPage()
{
    m_wanted = kLastPage;
    if (!showWanted())
        updateControls(); // shown once the count ends
}

void ReportPreview::setZoom(double zoom)
{
    // An odd zoom within range keeps the combo box's selection as it was, since findData() finds
    // no item.
    m_zoom = qBound(0.25, zoom, 4.0);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    refreshPage();
}

// Returns false, after closing the window, when drawing failed; load() starts no count then. A
// page not known yet leaves the sheet blank.
bool ReportPreview::refreshPage()
{
    QPixmap sheet;
    // Drawn at the screen's own pixel density so that text stays sharp on dense screens.
    const qreal ratio = devicePixelRatioF();
    const bool drawn = protegido([&] {
        if (m_page < m_document->knownPages())
            sheet = QPixmap::fromImage(
                ReportRenderer::pageImage(*m_document, m_page, logicalDpiX() * m_zoom * ratio));
    });
    if (!drawn) {
        close();
        return false;
    }
    if (sheet.isNull()) {
        m_sheet->clear();
    } else {
        sheet.setDevicePixelRatio(ratio);
        m_sheet->setPixmap(sheet);
        // The label is sized in logical pixels so the scroll area scrolls over the whole sheet.
        m_sheet->resize(sheet.deviceIndependentSize().toSize());
    }
    updateControls();
    return true;
}

void ReportPreview::updateControls()
{
    const int count = pageCount();
    const bool complete = m_document->isComplete();
    const bool shown = m_document->knownPages() > 0;
    // Until the count is complete the total reads "…".
    const QString total = complete ? ReportFormat::grouped(count) : QStringLiteral("…");
    m_pageLabel->setText(shown ? QStringLiteral("Página %1 de %2").arg(ReportFormat::grouped(currentPage()), total) : QString());
    m_countLabel->setVisible(shown && !complete);
    m_countLabel->setText(m_wanted == kLastPage
                              ? QStringLiteral("Contando páginas para ir a la última… %1").arg(ReportFormat::grouped(count))
                              : QStringLiteral("Contando páginas… %1").arg(ReportFormat::grouped(count)));
    m_first->setEnabled(shown && m_page > 0);
    m_previous->setEnabled(shown && m_page > 0);
    // While counting, "next" and "last" stay enabled on the last known page, since more pages may
    // follow.
    m_next->setEnabled(shown && (m_page + 1 < count || !complete));
    m_last->setEnabled(shown && (m_page + 1 < count || !complete));
    m_print->setEnabled(shown);
    m_export->setEnabled(shown);
}

// Returns true once the count is complete; false when it failed (after saying so) or was
// cancelled.
bool ReportPreview::waitForCount(ProgressWindow &progress)
{
    while (!m_document->isComplete() && m_document->countError().isEmpty()) {
        progress.setLabel(QStringLiteral("Contando páginas… %1").arg(ReportFormat::grouped(m_document->pageCount())));
        progress.setProgress(0, 0);
        // The count tells how far it got now and then; the timer wakes the wait in any case.
        QTimer::singleShot(50, this, [] {});
        // Blocks until an event arrives; the empty timer above makes one arrive within 50 ms, so
        // the cancel check runs at least that often.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (progress.wasCanceled())
            return false;
    }
    if (!m_document->countError().isEmpty()) {
        reportCountError();
        return false;
    }
    return true;
}

void ReportPreview::reportOutput(int result, int pages, const QString &file, const QString &error,
                                 const QString &failure)
{
    // Canceled says nothing: the user asked for it.
    switch (ReportOutput::Result(result)) {
    case ReportOutput::Result::Done:
        if (file.isEmpty())
            MsgBox(QStringLiteral("Se envió el informe a la impresora (%1).").arg(pagesText(pages)), Msg::Information);
        else
            MsgBox(QStringLiteral("El archivo %1 está completo (%2).").arg(QDir::toNativeSeparators(file), pagesText(pages)),
                   Msg::Information);
        break;
    case ReportOutput::Result::Failed:
        MsgBox(error.isEmpty() ? failure : failure + QLatin1Char('\n') + error, Msg::Exclamation);
        break;
    case ReportOutput::Result::Canceled:
        break;
    }
}

bool ReportPreview::printReport()
{
    if (!m_loaded || m_outputting)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog offers the pages once they are all counted.
    if (!m_document->isComplete()) {
        Output counting(*this, QStringLiteral("Imprimir"));
        if (!waitForCount(counting))
            return false;
    }
    printer.setDocName(m_definition.caption);
    printer.setPageSize(m_document->pageSetup().pageSize());
    // With the whole count known, the dialog offers every page.
    printer.setFromTo(1, pageCount());
    if (!ReportOutput::choosePrinter(printer, this))
        return false;
    // Kept to tell a printed report from a file in the message.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    Output output(*this, QStringLiteral("Imprimir"));
    QString error;
    ReportOutput::Result result = ReportOutput::Result::Failed;
    if (!protegido([&] { result = ReportOutput::print(output.document(), printer, &output, &error); }))
        return false;
    output.end();
    // The window may have been deleted while events ran during the output; nothing of it may be
    // touched then.
    if (!output.preview())
        return false;
    // The pages reported are the range the printer was set to, not the whole report.
    reportOutput(int(result), ReportOutput::pagesToPrint(output.document(), printer), file, error,
                 QStringLiteral("No se pudo imprimir el informe."));
    // A close asked during the output is carried out now.
    if (m_closeAsked)
        close();
    return result == ReportOutput::Result::Done;
}

bool ReportPreview::exportPdf()
{
    if (!m_loaded || m_outputting)
        return false;
    const QString suggested = QDir::home().filePath(m_definition.caption + QStringLiteral(".pdf"));
    QString path = Dialogs::get().saveFile(QStringLiteral("Exportar a PDF"), QStringLiteral("Documentos PDF (*.pdf)|*.pdf"),
                                           suggested);
    if (path.isEmpty())
        return false;
    // The extension is added when the user left it out, in any letter case.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // Here the count is waited for under the export's own Output, so cancelling the count cancels
    // the export.
    Output output(*this, QStringLiteral("Exportar a PDF"));
    if (!waitForCount(output))
        return false;
    QString error;
    ReportOutput::Result result = ReportOutput::Result::Failed;
    if (!protegido([&] { result = ReportOutput::writePdf(output.document(), path, &output, &error); }))
        return false;
    output.end();
    if (!output.preview())
        return false;
    reportOutput(int(result), pageCount(), path, error,
                 QStringLiteral("No se pudo guardar el archivo %1.").arg(QDir::toNativeSeparators(path)));
    if (m_closeAsked)
        close();
    return result == ReportOutput::Result::Done;
}
