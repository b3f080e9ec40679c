/*
 * Checks the list reports of the reference tables by reading the text of their rendered PDFs, and
 * checks their preview window by driving its buttons, zoom, export and print. initTestCase builds
 * one shared test database and seeds it with origins, one competitor and sixty zones. Every test
 * reads those rows, and dir collects the PDFs they write. Tests that change the data or a table
 * undo the change before they end. cleanupTestCase closes every window before the database goes.
 */
#include "support/ui.h"

#include <QPrinter>
#include <QToolButton>

#include "platform/dberror.h"
#include "reports/reportcatalog.h"
#include "reports/reportformat.h"
#include "reports/reportoutput.h"
#include "reports/reportpreview.h"
#include "pdftext.h"

// The eleven lists of the reference tables: their PDF text and the preview window (single instance,
// navigation over a long table, zoom, print, export, failure).
class TestReferenceLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QTemporaryDir dir;

    // Every rendered PDF is written inside this test's temporary folder, so it is removed along
    // with the folder.
    QStringList renderedPages(const QString &report) { return ::renderedPages(report, dir.path()); }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole test case, so no test runs without a database.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF text");
        env = std::make_unique<TestEnvironment>();
        // 'anuncio' is inserted second and in lower case. The order test expects it to carry code
        // 2 and to print before 'Cartel en obra', so the list's order must not depend on letter
        // case.
        env->exec("INSERT INTO ORIGENES (Descripcion) VALUES ('Radio'), ('anuncio'), ('Diario'), ('Cartel en obra')");
        // The NULL third phone must print as nothing, so the competitors test finds the "Teléfono
        // 3:" caption with no number after it.
        env->exec("INSERT INTO COMPETENCIAS (Descripcion, Telefono1, Telefono2, Telefono3, Telefono4, Telefono5) "
                  "VALUES ('Inmobiliaria Sur', '2900 1111', '2900 2222', NULL, '099 444 444', '2900 5555')");
        // Sixty zones give the zones list exactly three pages, which the navigation test relies
        // on.
        env->exec("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Montevideo')");
        // Zones inserted in reverse: the zones list keeps the table's order.
        for (int i = 60; i >= 1; --i)
            env->exec("INSERT INTO ZONAS (Descripcion, DepartamentoId) VALUES (?, 1)",
                      {QString("Zona %1").arg(i, 2, 10, QChar('0'))});
    }

    void cleanupTestCase()
    {
        Windows::unloadAll();
        // Windows scheduled for deferred deletion are destroyed here, before the database they
        // read is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        env.reset();
    }

    void listPrintsTitleRowsInOrderAndFooter()
    {
        const QStringList pages = renderedPages("dtrOrigenes");
        QCOMPARE(pages.size(), 1);
        const QString text = pages.first();
        QVERIFY(text.contains("LISTA DE ORIGENES"));
        QVERIFY(text.contains(QRegularExpression("Código:\\s+Descripción:")));
        const int anuncio = text.indexOf("anuncio"), cartel = text.indexOf("Cartel en obra"),
                  diario = text.indexOf("Diario"), radio = text.indexOf("Radio");
        // The check anuncio > 0 also confirms the text was found, because indexOf gives -1 when it
        // is missing.
        QVERIFY(anuncio > 0 && anuncio < cartel && cartel < diario && diario < radio);
        QVERIFY(text.contains(QRegularExpression("\\b2\\s+anuncio")));
        QVERIFY(text.contains(ReportFormat::longDate(QDate::currentDate())));
        QVERIFY(text.trimmed().contains(pageFooter(1, 1)));
    }

    void competitorsListCarriesTheirPhones()
    {
        const QString text = renderedPages("dtrCompetencias").value(0);
        QVERIFY(text.contains("LISTA DE INMOBILIARIAS COMPETENCIA"));
        QVERIFY(text.contains(QRegularExpression("Teléfono 1:\\s+2900 1111\\s+Teléfono 2:\\s+2900 2222\\s+Teléfono 3:")));
        QVERIFY(text.contains(QRegularExpression("Teléfono 4:\\s+099 444 444\\s+Teléfono 5:\\s+2900 5555")));
    }

    void previewNavigatesZoomsAndIsSingle()
    {
        auto *preview = qobject_cast<ReportPreview *>(Windows::show("dtrZonas"));
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QString("Zonas"));
        // A second show returns the open window instead of opening a new one.
        QCOMPARE(Windows::show("dtrZonas"), preview);

        auto *pageLabel = preview->findChild<QLabel *>("lblPagina");
        // The pages are counted after the window appears, so the label is polled until it reads
        // "de 3".
        QTRY_COMPARE(pageLabel->text(), QString("Página 1 de 3")); // once the pages are counted
        QVERIFY(!preview->findChild<QToolButton *>("cmdAnterior")->isEnabled());
        preview->findChild<QToolButton *>("cmdSiguiente")->click();
        QCOMPARE(pageLabel->text(), QString("Página 2 de 3"));
        preview->findChild<QToolButton *>("cmdUltima")->click();
        QVERIFY(preview->currentPage() == 3 && !preview->findChild<QToolButton *>("cmdSiguiente")->isEnabled());

        auto *sheet = preview->findChild<QLabel *>("lblHoja");
        const int width = sheet->pixmap().width();
        preview->setZoom(2.0);
        // A tolerance of two pixels allows for rounding when the sheet is scaled.
        QVERIFY(qAbs(sheet->pixmap().width() - 2 * width) <= 2);
        QCOMPARE(preview->findChild<QComboBox *>("cboZoom")->currentText(), QString("200%"));

        preview->findChild<QToolButton *>("cmdCerrar")->click();
        QTRY_VERIFY(!Windows::find("dtrZonas"));
    }

    void previewExportsAndPrints()
    {
        auto *preview = qobject_cast<ReportPreview *>(Windows::show("dtrOrigenes"));
        QVERIFY(preview);

        // The chosen name has no extension, and the export adds ".pdf". The dialog itself is
        // offered the report's caption as the file name.
        env->dialogs().answerSaveFile(dir.filePath("exportada"));
        QVERIFY(preview->exportPdf());
        QVERIFY(std::any_of(env->dialogs().calls.cbegin(), env->dialogs().calls.cend(), [](const DialogCall &c) {
            return c.kind == DialogCall::SaveFile && c.path.endsWith("Orígenes.pdf");
        }));
        QVERIFY(pdfPages(dir.filePath("exportada.pdf")).value(0).contains("LISTA DE ORIGENES"));
        QCOMPARE(env->dialogs().lastMessage(),
                 QString("El archivo %1 está completo (1 página).").arg(QDir::toNativeSeparators(dir.filePath("exportada.pdf"))));

        const QString printed = dir.filePath("impresa.pdf");
        QPageSize::PageSizeId offered = QPageSize::Custom;
        // The chooser replaces the print dialog. It records the paper offered, redirects the
        // output to a PDF file, and accepts by returning true. Clearing it afterwards keeps later
        // tests on the default chooser.
        ReportOutput::setPrinterChooser([&](QPrinter &printer, QWidget *) {
            offered = printer.pageLayout().pageSize().id();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        QVERIFY(preview->printReport());
        ReportOutput::setPrinterChooser({});
        QCOMPARE(offered, QPageSize::A4); // the paper the pages are laid out on
        QVERIFY(pdfPages(printed).value(0).contains("LISTA DE ORIGENES"));

        // Shown again while open, it lists what was added meanwhile.
        env->exec("INSERT INTO ORIGENES (Descripcion) VALUES ('Web')");
        // The open preview keeps the pages it laid out until it is shown again.
        QVERIFY(!preview->document().pageTexts(0).contains("Web"));
        QCOMPARE(Windows::show("dtrOrigenes"), preview);
        QVERIFY(preview->document().pageTexts(0).contains("Web"));
        // Removing the row and closing the window restore the state that other tests expect.
        env->exec("DELETE FROM ORIGENES WHERE Descripcion='Web'");
        Windows::unload("dtrOrigenes");
    }

    void unreadableDataReportsTheErrorAndShowsNothing()
    {
        // With the table renamed, the report's query fails. The window must close by itself after
        // showing exactly one message.
        env->exec("ALTER TABLE MONEDAS RENAME TO MONEDAS_X");
        env->dialogs().clear();
        Windows::show("dtrMonedas");
        QTRY_VERIFY(!Windows::find("dtrMonedas"));
        QCOMPARE(env->dialogs().messages().size(), 1);
        // Building the report directly raises the database error itself rather than showing a
        // message.
        QVERIFY_THROWS_EXCEPTION(DbError, ReportCatalog::build("dtrMonedas"));
        env->exec("ALTER TABLE MONEDAS_X RENAME TO MONEDAS");
        QVERIFY(ReportCatalog::build("dtrMonedas").pageCount() == 1);
    }
};

VARNOQUE_TEST_MAIN(TestReferenceLists)
#include "test_referencelists.moc"
