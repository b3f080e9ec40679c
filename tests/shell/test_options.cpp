/*
 * Tests the options dialog against the configuration key in the current user's registry branch.
 * Before each test, init builds a fresh environment and writes the four values the dialog shows:
 * database path, backup folder, logo path and company name. A test then builds the dialog, drives
 * its boxes, buttons and pickers, and reads the values back through the same key. The dialog is
 * owned by the test object and is destroyed before the environment at the end of each test.
 */
#include <QFile>

#include "shell/cqueryreg.h"
#include "shell/frmopciones.h"
#include "shell/principal.h"
#include "support/ui.h"

namespace {
// Reads one named value of the configuration key as text, so each check compares the stored string
// directly.
QString leer(const QString &valor)
{
    return cQueryReg().GetReg(Principal::claveConfiguracion(), valor, Reg::HKEY_CURRENT_USER, true).toString();
}

// Writes to the same key and branch that leer reads, so what init stores is exactly what a newly
// built dialog finds.
void escribir(const QString &valor, const QString &texto)
{
    cQueryReg().SetReg(Principal::claveConfiguracion(), valor, texto, Reg::HKEY_CURRENT_USER);
}
} // namespace

class TestOptions : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<frmOpciones> dlg;

    QLineEdit *caja(const char *name) { return dlg->findChild<QLineEdit *>(name); }
    QPushButton *boton(const char *name) { return dlg->findChild<QPushButton *>(name); }
    QCheckBox *respaldo() { return dlg->findChild<QCheckBox *>("chkRespaldoAutomatico"); }
    void click(const char *name) { QTest::mouseClick(boton(name), Qt::LeftButton); }
    // A dialog reads the registry as it is built, so calling this again after OK shows what was
    // stored; the previous dialog is destroyed first.
    void abrir() { dlg = std::make_unique<frmOpciones>(); }

private slots:
    void init()
    {
        // Each test gets its own environment and database, and db_path points at that database, so
        // a rejected path shows up as this value left unchanged.
        env = std::make_unique<TestEnvironment>(false);
        escribir("db_path", env->databasePath());
        escribir("db_backup", "/respaldos");
        escribir("logo_path", "/logo.png");
        escribir("empresa", "Sur");
    }
    void cleanup()
    {
        dlg.reset();
        env.reset();
    }

    void showsAndStoresTheUserBranch()
    {
        abrir();
        QCOMPARE(caja("txtUbicacion")->text(), env->databasePath());
        QVERIFY(respaldo()->isChecked() && caja("txtUbicacionRespaldo")->isEnabled());
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QStringLiteral("/respaldos"));
        QCOMPARE(caja("txtNombreEmpresa")->text(), QStringLiteral("Sur"));

        // Unchecking automatic backup empties and disables the backup box and its browse button;
        // once saved, db_backup is empty, and a dialog opened later shows the box unchecked.
        respaldo()->click();
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QString());
        QVERIFY(!caja("txtUbicacionRespaldo")->isEnabled() && !boton("cmdExaminarRespaldo")->isEnabled());
        // Another existing file, the blanks around it are no part of it.
        QFile otra(env->home() + "/otra base.mdb");
        QVERIFY(otra.open(QIODevice::WriteOnly));
        otra.close();
        // Blanks around the path are dropped: db_path stores otra.fileName() exactly, and no
        // message appears.
        caja("txtUbicacion")->setText("  " + otra.fileName() + " ");
        click("cmdOK");
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(leer("db_backup"), QString());
        QCOMPARE(leer("db_path"), otra.fileName());

        abrir();
        QVERIFY(!respaldo()->isChecked() && !caja("txtUbicacionRespaldo")->isEnabled());
    }

    void databasePathMustBeAnExistingFile_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("finDelMensaje");
        const QString noExiste = "Verifique que el archivo existe.";
        // A relative name is reported with the absolute path it was resolved to at the end of the
        // message; a missing file and a folder both end with the advice to check that the file
        // exists.
        QTest::newRow("relativa") << "varnoquedb.mdb" << "/home/usuario/Documentos/Varnoque/varnoquedb.mdb";
        QTest::newRow("falta") << "/no-existe/varnoquedb.mdb" << noExiste;
        QTest::newRow("carpeta") << "/tmp" << noExiste;
    }
    void databasePathMustBeAnExistingFile()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, finDelMensaje);
        abrir();
        caja("txtUbicacion")->setText(ruta);
        caja("txtNombreEmpresa")->setText("  Norte  ");
        click("cmdOK");
        // One Information message titled Verifique, whose fixed first line ends with CRLF; db_path
        // keeps the environment's database.
        QCOMPARE(env->dialogs().calls.size(), 1);
        const DialogCall &call = env->dialogs().calls.first();
        QVERIFY(call.text.startsWith("La ubicación de la base de datos no es correcta.\r\n"));
        QVERIFY2(call.text.endsWith(finDelMensaje), qPrintable(call.text));
        QCOMPARE(call.title, QStringLiteral("Verifique"));
        QCOMPARE(call.style, int(Msg::Information));
        QCOMPARE(leer("db_path"), env->databasePath());
        // The other values are stored all the same, trimmed.
        QCOMPARE(leer("empresa"), QStringLiteral("Norte"));
    }

    void cancelledPickersKeepTheBoxesAndCancelStoresNothing()
    {
        abrir();
        // Each picker answer is queued before its click: a chosen file fills its box, while an
        // empty answer, as from a cancelled picker, leaves the box as it was.
        env->dialogs().answerOpenFile("/fotos/logo.gif");
        click("cmdExaminarLogo");
        QCOMPARE(caja("txtUbicacionLogo")->text(), QStringLiteral("/fotos/logo.gif"));
        env->dialogs().answerOpenFile("");
        click("cmdExaminar");
        QCOMPARE(caja("txtUbicacion")->text(), env->databasePath());
        env->dialogs().answerFolder("");
        click("cmdExaminarRespaldo");
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QStringLiteral("/respaldos"));
        env->dialogs().answerFolder("/nuevos");
        click("cmdExaminarRespaldo");
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QStringLiteral("/nuevos"));
        caja("txtNombreEmpresa")->setText("Otra");
        // Cancel writes nothing: all three values still hold what init wrote, though their boxes
        // were changed.
        click("cmdCancel");
        QCOMPARE(leer("empresa") + leer("logo_path") + leer("db_backup"), QStringLiteral("Sur/logo.png/respaldos"));
    }

    void enterMovesOnAndEachOpeningRereads()
    {
        // Shown through the window registry rather than abrir's own instance, so the dialog stays
        // loaded after hide; it is unloaded at the end, before cleanup destroys the environment.
        QWidget *w = Windows::show("frmOpciones");
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Enter, the keypad's too, moves to the next control like Tab; it never accepts a half-filled dialog.
        auto *ubicacion = w->findChild<QLineEdit *>("txtUbicacion");
        ubicacion->setFocus();
        QTest::keyClick(ubicacion, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->findChild<QPushButton *>("cmdExaminar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), w->findChild<QCheckBox *>("chkRespaldoAutomatico"));
        QVERIFY(w->isVisible());

        // The dialog stays loaded between openings: each shows what the registry holds now.
        w->hide();
        escribir("empresa", "Este");
        w->show();
        QCOMPARE(w->findChild<QLineEdit *>("txtNombreEmpresa")->text(), QStringLiteral("Este"));
        Windows::unload("frmOpciones");
    }
};

QTEST_MAIN(TestOptions)
#include "test_options.moc"
