#include "reportpreview.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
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
#include "reportoutput.h"
#include "reportrenderer.h"

namespace {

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
    return qRound(twips / 15.0);
}

} // namespace

ReportPreview::ReportPreview(const ReportDefinition &definition, QWidget *parent)
    : QWidget(parent), m_definition(definition)
{
    setObjectName(definition.name);
    setWindowTitle(definition.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    m_first = button(this, QStringLiteral("cmdPrimera"), QStringLiteral("|<"), QStringLiteral("Primera página"));
    m_previous = button(this, QStringLiteral("cmdAnterior"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    m_next = button(this, QStringLiteral("cmdSiguiente"), QStringLiteral(">"), QStringLiteral("Página siguiente"));
    m_last = button(this, QStringLiteral("cmdUltima"), QStringLiteral(">|"), QStringLiteral("Última página"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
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
    bar->addStretch(1);
    bar->addWidget(m_close);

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

    // The rest of the pages are laid out a slice at a time, between the user's events.
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &ReportPreview::layOutMore);

    move(pixels(60), pixels(345));
    resize(pixels(11880), pixels(8595));
    load();
}

void ReportPreview::load()
{
    protegido([this] {
        Hourglass wait;
        ReportDocument document = ReportCatalog::open(m_definition);
        document.layoutPages(1);
        // A short report is whole before it is shown; a long one goes on in the background.
        document.layoutFor(100);
        m_document = std::move(document);
        m_loaded = true;
    });
    // A failed re-read keeps the pages shown before.
    m_page = qBound(0, m_page, std::max(0, pageCount() - 1));
    refreshPage();
    if (!m_document.isComplete())
        m_layoutTimer->start();
}

void ReportPreview::layOutMore()
{
    bool complete = false;
    if (!protegido([&] { complete = m_document.layoutFor(30); })) {
        close();
        return;
    }
    if (complete) {
        refreshPage(); // the page count is known now
    } else {
        updateControls();
        m_layoutTimer->start();
    }
}

bool ReportPreview::layOut(int pages)
{
    if (m_document.isComplete() || (pages >= 0 && pages <= pageCount()))
        return true;
    const bool read = protegido([&] {
        Hourglass wait;
        if (pages < 0)
            m_document.layoutAll();
        else
            m_document.layoutPages(pages);
    });
    if (!read) {
        m_layoutTimer->stop();
        close();
    }
    return read;
}

void ReportPreview::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        deleteLater();
        return;
    }
    // Shown again while open (an editor's "Imprimir" once more): the rows are read afresh.
    if (visible && isVisible())
        load();
    QWidget::setVisible(visible);
}

void ReportPreview::showPage(int page)
{
    if (!layOut(page))
        return;
    m_page = qBound(0, page - 1, std::max(0, pageCount() - 1));
    refreshPage();
}

void ReportPreview::firstPage() { showPage(1); }
void ReportPreview::previousPage() { showPage(currentPage() - 1); }
void ReportPreview::nextPage() { showPage(currentPage() + 1); }
void ReportPreview::lastPage()
{
    if (layOut(-1))
        showPage(pageCount());
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    refreshPage();
}

void ReportPreview::refreshPage()
{
    if (pageCount() > 0) {
        // Drawn at the screen's own pixel density so that text stays sharp on dense screens.
        const qreal ratio = devicePixelRatioF();
        QPixmap sheet = QPixmap::fromImage(ReportRenderer::pageImage(m_document, m_page, logicalDpiX() * m_zoom * ratio));
        sheet.setDevicePixelRatio(ratio);
        m_sheet->setPixmap(sheet);
        m_sheet->resize(sheet.deviceIndependentSize().toSize());
    } else {
        m_sheet->clear();
    }
    updateControls();
}

void ReportPreview::updateControls()
{
    const int count = pageCount();
    const bool complete = m_document.isComplete();
    const QString total = complete ? QString::number(count) : QStringLiteral("…");
    m_pageLabel->setText(count > 0 ? QStringLiteral("Página %1 de %2").arg(currentPage()).arg(total) : QString());
    m_first->setEnabled(count > 0 && m_page > 0);
    m_previous->setEnabled(count > 0 && m_page > 0);
    m_next->setEnabled(m_page + 1 < count || !complete);
    m_last->setEnabled(m_page + 1 < count || !complete);
    m_print->setEnabled(count > 0);
    m_export->setEnabled(count > 0);
}

bool ReportPreview::printReport()
{
    if (!layOut(-1))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_definition.caption);
    printer.setPageSize(m_document.pageSetup().pageSize());
    printer.setFromTo(1, pageCount());
    if (!ReportOutput::choosePrinter(printer, this))
        return false;
    Hourglass wait;
    if (!ReportRenderer::print(m_document, printer)) {
        Hourglass::restoreNormalPointer();
        MsgBox(QStringLiteral("No se pudo imprimir el informe."), Msg::Exclamation);
        return false;
    }
    return true;
}

bool ReportPreview::exportPdf()
{
    if (!layOut(-1))
        return false;
    const QString suggested = QDir::home().filePath(m_definition.caption + QStringLiteral(".pdf"));
    QString path = Dialogs::get().saveFile(QStringLiteral("Exportar a PDF"), QStringLiteral("Documentos PDF (*.pdf)|*.pdf"),
                                           suggested);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    bool written;
    {
        Hourglass wait;
        written = ReportRenderer::writePdf(m_document, path, &error);
    }
    if (!written) {
        MsgBox(QStringLiteral("No se pudo guardar el archivo %1.\n%2").arg(QDir::toNativeSeparators(path), error),
               Msg::Exclamation);
        return false;
    }
    return true;
}
