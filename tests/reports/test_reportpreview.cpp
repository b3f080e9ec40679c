#include "support/ui.h"

#include <QPrinter>
#include <QToolButton>

#include "pdftext.h"
#include "reports/reportformat.h"
#include "reports/reportoutput.h"
#include "reports/reportpreview.h"
#include "smallagency.h"

namespace {

// Scripted dialogs whose progress windows are cancelled at the first progress they show.
class CancellingDialogs : public ScriptedDialogs {
public:
    int progressShown = 0;
    std::unique_ptr<ProgressWindow> progress(const QString &, const QString &) override
    {
        class Cancelled : public ProgressWindow {
        public:
            explicit Cancelled(int &shown) : m_shown(shown) {}
            void setLabel(const QString &) override {}
            void setProgress(int, int total) override { m_shown += total > 0; }
            bool wasCanceled() override { return m_shown > 0; }
        private:
            int &m_shown;
        };
        return std::make_unique<Cancelled>(progressShown);
    }
};

const char *const kHouses = "dtrDepartamentosZonasCasas";

} // namespace

// The preview of a long report: ">|" before the pages are counted, an export cancelled and a print of a
// range of pages, each told as it ended.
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

    void cancelledExportLeavesNoFile()
    {
        auto dialogs = std::make_unique<CancellingDialogs>();
        CancellingDialogs &cancelling = *dialogs;
        std::unique_ptr<DialogService> previous = Dialogs::install(std::move(dialogs));
        const QString path = dir.filePath("cancelada.pdf");
        ReportPreview *preview = show(kHouses);
        cancelling.answerSaveFile(path);
        QVERIFY(!preview->exportPdf());
        QVERIFY(cancelling.progressShown > 0);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()); // nothing half-written
        QVERIFY(cancelling.messages().isEmpty());

        // A file that had the name is left as it was.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("antes") == 5);
        earlier.close();
        cancelling.answerSaveFile(path);
        QVERIFY(!preview->exportPdf());
        QVERIFY(earlier.open(QIODevice::ReadOnly) && earlier.readAll() == "antes");
        QFile::remove(path);
        Dialogs::install(std::move(previous));
        Windows::unload(kHouses);
    }

    void printedRangeIsWhatIsPrintedAndSaid()
    {
        ReportPreview *preview = show(kHouses);
        QTRY_VERIFY_WITH_TIMEOUT(preview->document().isComplete(), 20000);
        const QString printed = dir.filePath("impresa.pdf");
        int offeredTo = 0;
        ReportOutput::setPrinterChooser([&](QPrinter &printer, QWidget *) {
            offeredTo = printer.toPage();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 4);
            return true;
        });
        env->dialogs().clear();
        QVERIFY(preview->printReport());
        ReportOutput::setPrinterChooser({});
        QCOMPARE(offeredTo, preview->pageCount()); // every page can be chosen
        const QStringList pages = pdfPages(printed);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.at(0).contains(pageFooter(2, preview->pageCount())));
        QCOMPARE(env->dialogs().lastMessage(),
                 QString("El archivo %1 está completo (3 páginas).").arg(QDir::toNativeSeparators(printed)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"impresa.pdf"}));
        Windows::unload(kHouses);
    }
};

VARNOQUE_TEST_MAIN(TestReportPreview)
#include "test_reportpreview.moc"
