#include <QDir>
#include <QFile>

#include "shell/cqueryreg.h"
#include "shell/frmacercade.h"
#include "shell/frmopciones.h"
#include "shell/principal.h"
#include "support/ui.h"

using namespace Reg;

namespace {
const QString kKey = QStringLiteral("Software\\Quolm Software\\Varnoque");

QString leer(const QString &valor)
{
    return cQueryReg().GetReg(kKey, valor, HKEY_CURRENT_USER, true).toString();
}

void escribir(const QString &valor, const QString &texto)
{
    cQueryReg().SetReg(kKey, valor, texto, HKEY_CURRENT_USER);
}

} // namespace

// The settings: the registry class over its INI store, the options dialog that keeps four of them, and the
// about box, which looks for the system-information program in the registry.
class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<frmOpciones> dlg;

    QLineEdit *caja(const char *name) { return child<QLineEdit>(dlg.get(), name); }
    QCheckBox *respaldo() { return child<QCheckBox>(dlg.get(), "chkRespaldoAutomatico"); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(dlg.get(), name), Qt::LeftButton); }
    void abrir() { dlg = std::make_unique<frmOpciones>(); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>(false);
        for (const auto &[valor, texto] : {std::pair{"db_path", env->databasePath()}, {"db_backup", "/respaldos"},
                                           {"logo_path", "/logo.png"}, {"empresa", "Sur"}})
            escribir(valor, texto);
    }
    void cleanup()
    {
        dlg.reset();
        env.reset();
    }

    // Values are texts under the program's key, names are matched without regard to case, and the machine's
    // branch is one for every session, whatever its list of configuration folders.
    void registryKeepsTextsByCaselessNamesAndOneMachineBranch()
    {
        QCOMPARE(Principal::claveConfiguracion(), kKey);
        cQueryReg reg;
        QCOMPARE(reg.SetReg(kKey, "vacio", QString()), 0L);
        QCOMPARE(reg.GetReg(kKey, "vacio"), QVariant(QString())); // an empty text, not Empty
        QVERIFY(!reg.GetReg(kKey, "falta").isValid() && !reg.GetReg("Software\\Nadie", "x").isValid());
        reg.SetReg("software\\QUOLM SOFTWARE\\varnoque", "Db_Path", "/b");
        QCOMPARE(reg.GetReg("HKEY_CURRENT_USER\\" + kKey, "DB_PATH", HKEY_LOCAL_MACHINE).toString(), QStringLiteral("/b"));

        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(env->home() + "/xdg"));
        QCOMPARE(reg.SetReg(kKey, "db_path", "/datos/varnoquedb.mdb", HKEY_LOCAL_MACHINE), 0L);
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(env->home() + "/sesion:" + env->home() + "/xdg"));
        QCOMPARE(reg.GetReg(kKey, "db_path", HKEY_LOCAL_MACHINE).toString(), QStringLiteral("/datos/varnoquedb.mdb"));
    }

    void showsAndStoresTheUserBranch()
    {
        abrir();
        QCOMPARE(caja("txtUbicacion")->text(), env->databasePath());
        QVERIFY(respaldo()->isChecked() && caja("txtUbicacionRespaldo")->isEnabled());
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QStringLiteral("/respaldos"));
        QCOMPARE(caja("txtNombreEmpresa")->text(), QStringLiteral("Sur"));

        respaldo()->click();
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QString());
        QVERIFY(!caja("txtUbicacionRespaldo")->isEnabled() && !child<QPushButton>(dlg.get(), "cmdExaminarRespaldo")->isEnabled());
        // Another existing file, the blanks around it are no part of it.
        QFile otra(env->home() + "/otra base.mdb");
        QVERIFY(otra.open(QIODevice::WriteOnly));
        otra.close();
        caja("txtUbicacion")->setText("  " + otra.fileName() + " ");
        click("cmdOK");
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(leer("db_backup"), QString());
        QCOMPARE(leer("db_path"), otra.fileName());

        abrir();
        QVERIFY(!respaldo()->isChecked() && !caja("txtUbicacionRespaldo")->isEnabled());
    }

    // What the user is told when the options cannot be kept as typed; the other values are stored all the same,
    // trimmed.
    void whatCannotBeStoredIsSaid_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("mensaje");
        const QString incorrecta = "La ubicación de la base de datos no es correcta.\r\n";
        QTest::newRow("relativa") << "varnoquedb.mdb"
                                  << incorrecta + "Debe ser la ruta completa del archivo, comenzando con \"/\". Por "
                                                  "ejemplo: /home/usuario/Documentos/Varnoque/varnoquedb.mdb";
        QTest::newRow("falta") << "/no-existe/varnoquedb.mdb" << incorrecta + "Verifique que el archivo existe.";
        QTest::newRow("carpeta") << "/tmp" << incorrecta + "Verifique que el archivo existe.";
        QTest::newRow("registro sin escribir") << "" << "No se pudieron guardar las opciones en:\n%1";
    }
    void whatCannotBeStoredIsSaid()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, mensaje);
        abrir();
        caja("txtNombreEmpresa")->setText("  Norte  ");
        if (ruta.isEmpty()) {
            // The settings folder became a file: no value can be written, and the registry class says so.
            const QString carpeta = QFileInfo(Store::fileFor(HKEY_CURRENT_USER)).absolutePath();
            QVERIFY(QDir(carpeta).removeRecursively());
            QFile(carpeta).open(QIODevice::WriteOnly);
            mensaje = mensaje.arg(Store::fileFor(HKEY_CURRENT_USER));
        } else {
            caja("txtUbicacion")->setText(ruta);
        }
        click("cmdOK");
        QCOMPARE(env->dialogs().calls.size(), 1);
        const DialogCall &call = env->dialogs().calls.first();
        QCOMPARE(call.text, mensaje);
        QCOMPARE(call.title, ruta.isEmpty() ? QString() : QStringLiteral("Verifique"));
        if (!ruta.isEmpty()) {
            QCOMPARE(leer("db_path"), env->databasePath());
            QCOMPARE(leer("empresa"), QStringLiteral("Norte"));
        }
    }

    void cancelledPickersKeepTheBoxesAndCancelStoresNothing()
    {
        abrir();
        env->dialogs().answerOpenFile("/fotos/logo.gif");
        env->dialogs().answerOpenFile("");
        env->dialogs().answerFolder("");
        for (const char *boton : {"cmdExaminarLogo", "cmdExaminar", "cmdExaminarRespaldo"})
            click(boton);
        QCOMPARE(caja("txtUbicacionLogo")->text() + caja("txtUbicacion")->text() + caja("txtUbicacionRespaldo")->text(),
                 "/fotos/logo.gif" + env->databasePath() + "/respaldos");
        env->dialogs().answerFolder("/nuevos");
        click("cmdExaminarRespaldo");
        QCOMPARE(caja("txtUbicacionRespaldo")->text(), QStringLiteral("/nuevos"));
        caja("txtNombreEmpresa")->setText("Otra");
        click("cmdCancel");
        QCOMPARE(leer("empresa") + leer("logo_path") + leer("db_backup"), QStringLiteral("Sur/logo.png/respaldos"));
    }

    void enterMovesOnAndEachOpeningRereads()
    {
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

    void aboutBoxShowsTheVersionAndStartsSystemInformation()
    {
        frmAcercaDe about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Acerca de Varnoque Gestión Inmobiliaria"));
        QCOMPARE(child<QLabel>(&about, "lblVersion")->text(), QStringLiteral("Versión 2.2.0"));
        QCOMPARE(child<QLabel>(Windows::show("frmPresentacion"), "lblVersion")->text(), QStringLiteral("Version 2.2.0"));

        // No system-information program of this machine takes part but the one put here.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(env->home()));
        QFile programa(env->home() + "/hardinfo"); // it leaves a mark when it runs
        QVERIFY(programa.open(QIODevice::WriteOnly) && programa.write("#!/bin/sh\n/usr/bin/touch \"$HOME/marca\"\n") > 0);
        programa.close();
        programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A registered location without the program: this machine's program is not tried instead.
        cQueryReg reg;
        reg.SetReg("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", env->home(), HKEY_LOCAL_MACHINE);
        QTest::mouseClick(child<QPushButton>(&about, "cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(env->dialogs().messages(), QStringList{"System Information Is Unavailable At This Time"});
        QVERIFY(!QFile::exists(env->home() + "/marca"));
        // Not registered at all: this machine's own program.
        reg.DeleteKey("SOFTWARE\\Microsoft", QString(), HKEY_LOCAL_MACHINE);
        about.StartSysInfo();
        QTRY_VERIFY(QFile::exists(env->home() + "/marca"));
        QCOMPARE(env->dialogs().messages().size(), 1);
        qputenv("PATH", path);
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
