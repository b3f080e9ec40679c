#include <QAction>
#include <QApplication>
#include <QSet>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"
#include "shell/frmprincipal.h"
#include "support/testenv.h"

namespace {

// A modal window that closes itself as soon as it is shown, so a menu item opening it cannot hang a test.
class DialogoQueSeCierra : public QDialog {
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

QStringList columna(DataControl *dc, const QString &campo)
{
    QStringList valores;
    const Recordset *rs = dc->recordsetOrNull();
    if (!rs || !rs->isOpen())
        return valores;
    const int c = rs->fieldIndex(campo);
    for (int fila = 0; fila < rs->RecordCount(); ++fila)
        valores << rs->valueAt(fila, c).toString();
    return valores;
}

QString actual(DataControl *dc, const QString &campo)
{
    const Recordset *rs = dc->recordsetOrNull();
    return rs && rs->isOpen() && rs->hasCurrentRow() ? dc->value(campo).toString() : QString();
}

} // namespace

class TestFrmPrincipal : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    int salidas = 0;

    qlonglong cliente(const QString &apellido, long empleado)
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, EmpleadoId) VALUES (?, 'N', ?)"),
                  {apellido, qlonglong(empleado)});
        return env->scalar(QStringLiteral("SELECT max(ClienteId) FROM CLIENTES")).toLongLong();
    }
    qlonglong propietario(const QString &apellido, long empleado)
    {
        const qlonglong id = cliente(apellido, empleado);
        env->exec(QStringLiteral("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (?, 0)"), {id});
        return id;
    }
    void casaDe(qlonglong clienteId, const QString &codigo, const QString &tabla = QStringLiteral("CASAS"))
    {
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, ClienteId) VALUES (?, 1, ?)").arg(tabla),
                  {codigo, clienteId});
        const QVariant id = env->scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(tabla), {codigo});
        env->exec(QStringLiteral("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (?, ?)"), {clienteId, id});
    }
    frmPrincipal *ventana(long nivel = 5, long empleado = 2)
    {
        env->login(QStringLiteral("pedro"), empleado, nivel);
        auto *w = qobject_cast<frmPrincipal *>(Windows::instance(QStringLiteral("frmPrincipal")));
        w->Form_Activate();
        return w;
    }
    template <class T> static T *hijo(QWidget *w, const char *nombre)
    {
        T *t = w->findChild<T *>(QLatin1String(nombre));
        if (!t)
            qFatal("missing control %s", nombre);
        return t;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        frmPrincipal::setSalirHandler([this] { ++salidas; });
        for (const char *modal : {"frmOpciones", "frmAcercaDe"})
            Windows::registerFactory(QLatin1String(modal), [] { return new DialogoQueSeCierra; });
    }
    void init() { env->resetDatabase(); }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    void gatesMenusByExactLevel_data()
    {
        QTest::addColumn<int>("nivel");
        for (int nivel : {0, 1, 2, 3, 4, 5, 6})
            QTest::addRow("nivel %d", nivel) << nivel;
    }
    void gatesMenusByExactLevel()
    {
        QFETCH(int, nivel);
        frmPrincipal *w = ventana(nivel);
        QCOMPARE(hijo<QAction>(w, "mnuHerramientasDatosBasicos")->isEnabled(), nivel == 5);
        QCOMPARE(hijo<QAction>(w, "mnuHerramientasOpciones")->isEnabled(), nivel == 5);
        QCOMPARE(hijo<QAction>(w, "mnuHerramientasEstadisticas")->isEnabled(), nivel == 4);
        for (const char *siempre : {"mnuHerramientasCompetencia", "mnuArchivoMantClientes", "mnuBusquedasPropiedades",
                                    "mnuHerramientasMantZonas"})
            QVERIFY2(hijo<QAction>(w, siempre)->isEnabled(), siempre);
        QCOMPARE(w->windowTitle(), QStringLiteral("Menú Principal - Varnoque Gestión Inmobiliaria - Versión: 2.2.0"));
    }

    void listsTheEmployeesClientsAndRereadsThemOnActivation()
    {
        frmPrincipal *w = ventana();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Keys in an empty list only change the caption.
        auto *grilla = hijo<DataGrid>(w, "dtgInteresados");
        QTest::keyClick(grilla, 'a');
        QCOMPARE(grilla->caption(), QStringLiteral("Búsqueda: a (BackSapce comienza de nuevo)"));
        QTest::keyClick(grilla, Qt::Key_Backspace);
        QCOMPARE(grilla->caption(), QStringLiteral("PARA IR A UN INTERESADO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));

        propietario(QStringLiteral("Zapata"), 2);
        propietario(QStringLiteral("alvarez"), 2);
        propietario(QStringLiteral("Ajeno"), 4);
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId) VALUES (?)"), {cliente(QStringLiteral("Int"), 2)});
        cliente(QStringLiteral("SinVinculo"), 2);
        // Coming back from another window of the program re-reads the lists.
        QWidget *otra = Windows::show(QStringLiteral("frmMantZonas"));
        QVERIFY(QTest::qWaitForWindowActive(otra));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Ordered by surname whatever the case of its first letter.
        QCOMPARE(columna(hijo<DataControl>(w, "adcPropietarios"), QStringLiteral("Apellido")),
                 QStringList({"alvarez", "Zapata"}));
        QCOMPARE(columna(hijo<DataControl>(w, "adcInteresados"), QStringLiteral("Apellido")), QStringList({"Int"}));

        // A message box does not leave the window: the current client stays where it was.
        hijo<DataControl>(w, "adcPropietarios")->MoveNext();
        QMessageBox aviso(QMessageBox::NoIcon, QString(), QStringLiteral("aviso"), QMessageBox::Ok, w);
        aviso.show();
        aviso.activateWindow();
        QTRY_VERIFY(aviso.windowHandle() && QGuiApplication::focusWindow() == aviso.windowHandle());
        aviso.close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(actual(hijo<DataControl>(w, "adcPropietarios"), QStringLiteral("Apellido")), QStringLiteral("Zapata"));
    }

    void showsOnlyTheCurrentOwnersListings()
    {
        // Another employee's owner has listings: none of them may show for an employee without owners.
        casaDe(propietario(QStringLiteral("Ajeno"), 4), QStringLiteral("C9"));
        frmPrincipal *w = ventana();
        auto *propiedades = hijo<DataControl>(w, "adcPropiedades");
        QCOMPARE(columna(propiedades, QStringLiteral("CODIGO")), QStringList());

        const qlonglong ana = propietario(QStringLiteral("Ana"), 2);
        const qlonglong bea = propietario(QStringLiteral("Bea"), 2);
        casaDe(ana, QStringLiteral("C1"));
        casaDe(ana, QStringLiteral("A2"), QStringLiteral("APTOS"));
        casaDe(bea, QStringLiteral("L3"), QStringLiteral("LOCALES"));
        w->Form_Activate();
        auto *propietarios = hijo<DataControl>(w, "adcPropietarios");
        QCOMPARE(actual(propietarios, QStringLiteral("Apellido")), QStringLiteral("Ana"));
        QStringList codigos = columna(propiedades, QStringLiteral("CODIGO"));
        codigos.sort();
        QCOMPARE(codigos, QStringList({"A2", "C1"}));
        propietarios->MoveNext();
        QCOMPARE(columna(propiedades, QStringLiteral("CODIGO")), QStringList({"L3"}));
        QCOMPARE(hijo<DataGrid>(w, "dtgPropiedades")->caption(),
                 QStringLiteral("PROPIETARIO DE LAS SIGUIENTES PROPIEDADES"));
    }

    void typeAheadFindsSurnames()
    {
        for (const char *apellido : {"Lopez", "Gomez", "Garcia", "Goyena", "O'Neil", "Otero"})
            casaDe(propietario(QLatin1String(apellido), 2), QStringLiteral("C-") + QLatin1String(apellido));
        frmPrincipal *w = ventana();
        auto *grilla = hijo<DataGrid>(w, "dtgPropietarios");
        auto *propietarios = hijo<DataControl>(w, "adcPropietarios");
        auto *propiedades = hijo<DataControl>(w, "adcPropiedades");

        QTest::keyClick(grilla, 'G');
        QCOMPARE(actual(propietarios, QStringLiteral("Apellido")), QStringLiteral("Garcia"));
        QTest::keyClick(grilla, 'o');
        QCOMPARE(actual(propietarios, QStringLiteral("Apellido")), QStringLiteral("Gomez"));
        QCOMPARE(grilla->caption(), QStringLiteral("Búsqueda: Go (BackSapce comienza de nuevo)"));
        QCOMPARE(columna(propiedades, QStringLiteral("CODIGO")), QStringList({"C-Gomez"}));

        QTest::keyClick(grilla, Qt::Key_Backspace);
        QCOMPARE(actual(propietarios, QStringLiteral("Apellido")), QStringLiteral("Garcia"));
        QCOMPARE(grilla->caption(), QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));

        // A quote is an ordinary character of the surname.
        QTest::keyClicks(grilla, QStringLiteral("o'"));
        QCOMPARE(actual(propietarios, QStringLiteral("Apellido")), QStringLiteral("O'Neil"));

        // Past every surname: no current owner, and no listings shown.
        QTest::keyClick(grilla, Qt::Key_Backspace);
        QTest::keyClick(grilla, 'Z');
        QVERIFY(!propietarios->recordset().hasCurrentRow());
        QCOMPARE(columna(propiedades, QStringLiteral("CODIGO")), QStringList());
    }

    void menusAndToolbarOpenTheirWindowsAndEnd()
    {
        frmPrincipal *w = ventana(5);
        // Every plain item opens a window of its own (real or stand-in), modal ones included.
        QSet<QWidget *> abiertas;
        for (QAction *a : w->findChildren<QAction *>()) {
            const QString n = a->objectName();
            if (!n.startsWith(QLatin1String("mnu")) || a->menu() || !a->isEnabled()
                || n == QLatin1String("mnuArchivoSalir") || n == QLatin1String("mnuAyudaSitioWeb"))
                continue;
            const QWidgetList previas = QApplication::topLevelWidgets();
            const QSet<QWidget *> antes(previas.cbegin(), previas.cend());
            a->trigger();
            QCoreApplication::processEvents();
            QWidget *nueva = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (!antes.contains(t) && t->objectName().startsWith(QLatin1String("frm")))
                    nueva = t;
            QVERIFY2(nueva || n == QLatin1String("mnuArchivoNuevo"), qPrintable(n)); // the chooser again
            if (nueva)
                abiertas.insert(nueva);
        }
        QCOMPARE(abiertas.size(), 17);
        QVERIFY(Windows::find(QStringLiteral("frmOpciones")) && Windows::find(QStringLiteral("frmAcercaDe")));

        // The chooser's mode is set before each showing.
        auto tipo = [] { return Windows::find(QStringLiteral("frmSelTipoInm"))->property("tipo").toString(); };
        hijo<QAction>(w, "mnuArchivoNuevo")->trigger();
        QCOMPARE(tipo(), QStringLiteral("Reporte"));
        hijo<QAction>(w, "inmuebles")->trigger();
        QCOMPARE(tipo(), QStringLiteral("Mantenimiento"));
        for (const char *clave : {"inmuebles", "clientes", "salir"})
            QVERIFY2(!hijo<QAction>(w, clave)->icon().isNull(), clave);

        env->dialogs().clear();
        hijo<QAction>(w, "mnuAyudaSitioWeb")->trigger();
        QCOMPARE(env->dialogs().calls.size(), 1);
        QCOMPARE(env->dialogs().calls.first().kind, DialogCall::OpenWithDesktop);
        QCOMPARE(env->dialogs().calls.first().text, frmPrincipal::sitioWeb());

        salidas = 0;
        hijo<QAction>(w, "mnuArchivoSalir")->trigger();
        hijo<QAction>(w, "salir")->trigger();
        w->tbrBarraHerramientas_ButtonClick(QStringLiteral("otra"));
        QCOMPARE(salidas, 2);
    }

};

VARNOQUE_TEST_MAIN(TestFrmPrincipal)
#include "test_frmprincipal.moc"
