#include "support/ui.h"

#include <QPrinter>
#include <QToolButton>

#include "pdftext.h"
#include "reports/reportformat.h"
#include "reports/reportoutput.h"
#include "reports/reportpreview.h"
#include "smallagency.h"

namespace {

// Scripted dialogs whose progress windows, when asked to, are cancelled at the first progress they show.
class CancellingDialogs : public ScriptedDialogs {
public:
    bool cancel = true;
    int progressShown = 0;
    std::unique_ptr<ProgressWindow> progress(const QString &, const QString &) override
    {
        class Cancelled : public ProgressWindow {
        public:
            Cancelled(int &shown, bool cancel) : m_shown(shown), m_cancel(cancel) {}
            void setLabel(const QString &) override {}
            void setProgress(int, int total) override { m_shown += total > 0; }
            bool wasCanceled() override { return m_cancel && m_shown > 0; }
        private:
            int &m_shown;
            bool m_cancel;
        };
        return std::make_unique<Cancelled>(progressShown, cancel);
    }
};

const char *const kHouses = "dtrDepartamentosZonasCasas";
const char *const kZones = "dtrZonas"; // three pages

} // namespace

// The preview of a long report: ">|" before the pages are counted; and every way a print or an export of
// a report ends, as the preview tells it.
class TestReportPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QTemporaryDir dir;

    ReportPreview *show(const char *report) { return qobject_cast<ReportPreview *>(Windows::show(report)); }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        seedPlaces(*env);
        env->exec("INSERT INTO CLIENTES (ClienteId, Codigo, Apellido, Nombre) VALUES (501, 9001, 'Pérez', 'Ana')");
        // Thirty thousand houses with two comforts each: some ten thousand pages, counted for a while.
        env->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                  "INSERT INTO CASAS (TipoInmId, Codigo, ZonaId, Precio, ClienteId, PromotorId, Ing_Fec) "
                  "SELECT 1, 'L' || i, 10 + i % 4, 1000 + i, 501, 1, '2026-03-01' FROM n");
        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) "
                  "SELECT InmuebleId, 1, 'C' FROM CASAS UNION ALL SELECT InmuebleId, 2, 'S' FROM CASAS");
        // Zones of the first department, without houses: the list of zones takes three pages.
        env->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                  "INSERT INTO ZONAS (Descripcion, DepartamentoId) SELECT printf('Zona %02d', i), 3 FROM n");
    }

    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    void lastPageAsSoonAsItIsCounted()
    {
        ReportPreview *preview = show(kHouses);
        QVERIFY(preview && preview->currentPage() == 1);
        auto *counting = child<QLabel>(preview, "lblContando");
        preview->lastPage();
        if (!preview->document().isComplete()) {
            QCOMPARE(preview->currentPage(), 1);
            QVERIFY(counting->text().startsWith("Contando páginas para ir a la última…"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(preview->document().isComplete() && preview->currentPage() == preview->pageCount(),
                                 20000);
        const int pages = preview->pageCount();
        QVERIFY(pages > 1000);
        QCOMPARE(child<QLabel>(preview, "lblPagina")->text(),
                 QString("Página %1 de %1").arg(ReportFormat::grouped(pages)));
        QVERIFY(!counting->isVisible() && !child<QToolButton>(preview, "cmdUltima")->isEnabled());
        // The dearest house of the last zone (Pocitos) ends the report, on a page numbered "N de N".
        const QStringList texts = preview->document().pageTexts(pages - 1);
        QVERIFY(texts.contains("L30000"));
        QCOMPARE(texts.mid(texts.size() - 3), QStringList({QString::number(pages), "de", QString::number(pages)}));
        Windows::unload(kHouses);
    }

    // How a print or an export ended, as the preview tells it, and the file it leaves: `file` is where it
    // goes ("" cancels the file or print dialog), `pages` the pages printed (0: all), `cancel` cancels the
    // progress window, `earlier` puts a file of that name there first; `said` is the message (the file's
    // native path for %1; empty: nothing is said) and `left` the pages of the file left (-1: the earlier
    // file as it was).
    void previewTellsHowPrintsAndExportsEnded_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("left");
        const QString complete = "El archivo %1 está completo (%2).";
        QTest::newRow("exported") << false << "zonas" << 0 << false << true << complete.arg("%1", "3 páginas") << 3;
        QTest::newRow("export, no file chosen") << false << "" << 0 << false << false << "" << 0;
        QTest::newRow("export cancelled") << false << "zonas.pdf" << 0 << true << true << "" << -1;
        QTest::newRow("export to a missing folder")
            << false << "no/hay/zonas.pdf" << 0 << false << false << "No se pudo guardar el archivo %1." << 0;
        QTest::newRow("printed to a file") << true << "impresa.pdf" << 0 << false << false << complete.arg("%1", "3 páginas") << 3;
        QTest::newRow("one page printed") << true << "impresa.pdf" << 1 << false << false << complete.arg("%1", "1 página") << 1;
        QTest::newRow("print, no printer chosen") << true << "" << 0 << false << false << "" << 0;
        QTest::newRow("print cancelled") << true << "impresa.pdf" << 0 << true << true << "" << -1;
        QTest::newRow("print to a missing folder")
            << true << "no/hay/impresa.pdf" << 0 << false << false << "No se pudo imprimir el informe." << 0;
    }

    void previewTellsHowPrintsAndExportsEnded()
    {
        QFETCH(bool, print);
        QFETCH(QString, file);
        QFETCH(int, pages);
        QFETCH(bool, cancel);
        QFETCH(bool, earlier);
        QFETCH(QString, said);
        QFETCH(int, left);
        QTemporaryDir folder;
        const QString path = file.isEmpty() ? QString() : folder.filePath(file);
        const QString written = path.endsWith(".pdf") || path.isEmpty() ? path : path + ".pdf";
        if (earlier) {
            QFile before(written);
            QVERIFY(before.open(QIODevice::WriteOnly) && before.write("antes") == 5);
        }
        auto dialogs = std::make_unique<CancellingDialogs>();
        CancellingDialogs &scripted = *dialogs;
        scripted.cancel = cancel;
        std::unique_ptr<DialogService> previous = Dialogs::install(std::move(dialogs));
        ReportPreview *preview = show(kZones);
        QTRY_VERIFY(preview->document().isComplete());
        QCOMPARE(preview->pageCount(), 3);
        int offeredTo = 0;
        ReportOutput::setPrinterChooser([&](QPrinter &printer, QWidget *) {
            offeredTo = printer.toPage();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (pages) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(2, 1 + pages);
            }
            return !path.isEmpty();
        });
        scripted.answerSaveFile(path);
        const bool done = print ? preview->printReport() : preview->exportPdf();
        ReportOutput::setPrinterChooser({});
        const std::unique_ptr<DialogService> used = Dialogs::install(std::move(previous));
        Windows::unload(kZones);

        QCOMPARE(done, left > 0);
        if (print)
            QCOMPARE(offeredTo, 3); // every page can be chosen
        const QStringList messages = scripted.messages();
        QCOMPARE(messages.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) // a failure names its cause on a line of its own
            QCOMPARE(messages.first().section('\n', 0, 0), said.arg(QDir::toNativeSeparators(written)));
        // Nothing half-written is left.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 left == 0 ? QStringList() : QStringList{QFileInfo(written).fileName()});
        if (left > 0) {
            const QStringList printed = pdfPages(written);
            QCOMPARE(printed.size(), left);
            QVERIFY(printed.first().contains(pageFooter(pages ? 2 : 1, 3)));
        } else if (left < 0) {
            QFile kept(written);
            QVERIFY(kept.open(QIODevice::ReadOnly) && kept.readAll() == "antes");
        }
    }
};

VARNOQUE_TEST_MAIN(TestReportPreview)
#include "test_reportpreview.moc"
