#include "support/testenv.h"

#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/hourglass.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// What a listing editor offers the matching: a type and a main data control.
class StubListingEditor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tipoinm MEMBER tipoinm)
public:
    int tipoinm = 0;
    StubListingEditor()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        auto *dc = new DataControl(this);
        dc->setObjectName(QStringLiteral("adcCasas"));
    }
};

// The interest window: enabling, "Guardar", the wanted lists, the count messages and the hand-over.
class TestInterestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QWidget *w = nullptr;

    template <class T> T *child(const QString &name) { return w->findChild<T *>(name); }
    QPushButton *cmd(int i) { return child<QPushButton>(QStringLiteral("cmdMenu_%1").arg(i)); }
    DataControl *dc(const QString &name) { return child<DataControl>(name); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }
    int count(const QString &sql) { return env->scalar(sql).toInt(); }

    // As the client editor opens it.
    void openFor(int clienteId)
    {
        w = Windows::show(QStringLiteral("frmMantInteresados"));
        w->setProperty("clienteid", clienteId);
        dc(QStringLiteral("adcInteresados"))->setRecordSource(
            QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=%1").arg(clienteId));
        dc(QStringLiteral("adcInteresados"))->Refresh();
        if (dc(QStringLiteral("adcInteresados"))->recordset().RecordCount() == 0)
            QMetaObject::invokeMethod(w, "cmdMenu_Click", Q_ARG(int, 0));
    }
    void pick(const QString &control, const QString &column, int id)
    {
        DataControl *d = dc(control);
        d->recordset().MoveFirst();
        QVERIFY(d->recordset().find(column, QStringLiteral("="), id));
        d->moveTo(d->recordset().currentRow());
    }
    void addProfile(int cliente, int tipo)
    {
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2,"
                                 " Dormitorios, Banios, Garajes) VALUES (?, ?, 1, 'U$S', 0, 0, NULL, NULL, NULL)"), {cliente, tipo});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, 5);
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido) VALUES (1, 'Uno'), (2, 'Dos')"));
        env->exec(QStringLiteral("INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')"));
        env->exec(QStringLiteral("INSERT INTO MONEDAS (Descripcion) VALUES ('U$S')"));
        env->exec(QStringLiteral("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 1)"));
        env->exec(QStringLiteral("INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (4, 'Estufa'), (7, 'Parrillero')"));
        env->exec(QStringLiteral("INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable')"));
        env->exec(QStringLiteral("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')"));
        env->exec(QStringLiteral("INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1),"
                                 " (9, 'Puerto', 2)"));
        Windows::registerFactory(QStringLiteral("frmMantCasasBHU"), [] { return new StubListingEditor; });
    }
    void cleanup()
    {
        w = nullptr;
        env.reset();
    }

    void enablingAndGuardarInOrder()
    {
        w = Windows::show(QStringLiteral("frmMantInteresados"));
        for (const char *name : {"txtPrecioDesde", "txtDormitorios", "chkFields_0", "chkFields_10", "chkZonas",
                                 "cmdAgregarZona", "cmdRightOne_1", "cmdLeftOne_0", "cmdMenu_2", "cmdMenu_6"})
            QVERIFY2(!child<QWidget>(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(child<QWidget>(QStringLiteral("dtcTipoInm"))->isEnabled() && cmd(0)->isEnabled());
        // Before the opener sets clienteid nothing is written for anybody.
        child<DataCombo>(QStringLiteral("dtcDepartamentos"))->setBoundText(1);
        child<QCheckBox>(QStringLiteral("chkZonas"))->click();
        child<QPushButton>(QStringLiteral("cmdAgregarZona"))->click();
        cmd(0)->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCAZONAS")) + count(QStringLiteral("SELECT COUNT(*) FROM INTERESADOS")), 0);
        dialogs().clear();
        w->close();

        openFor(1); // no profile: a new one is begun
        auto *adc = dc(QStringLiteral("adcInteresados"));
        QCOMPARE(adc->editMode(), DataControl::adEditAdd);
        QVERIFY(child<QWidget>(QStringLiteral("txtPrecioDesde"))->isEnabled() && child<QWidget>(QStringLiteral("chkZonas"))->isEnabled());
        QVERIFY(!cmd(0)->isEnabled() && !cmd(1)->isEnabled() && !cmd(7)->isEnabled() && cmd(2)->isEnabled());

        auto *desde = child<BoundTextBox>(QStringLiteral("txtPrecioDesde"));
        auto *hasta = child<BoundTextBox>(QStringLiteral("txtPrecioHasta"));
        const QString required = QStringLiteral("Los datos en rojo son requeridos.");
        cmd(2)->click(); // business type first
        child<DataCombo>(QStringLiteral("dtcTiposNegocios"))->setBoundText(1);
        cmd(2)->click(); // then currency
        child<DataCombo>(QStringLiteral("dtcMonedas"))->setBoundText(QStringLiteral("U$S"));
        desde->setText(QStringLiteral("100"));
        cmd(2)->click(); // then both prices
        QCOMPARE(dialogs().messages(), (QStringList{required, required, required}));
        hasta->setText(QStringLiteral("mucho"));
        child<BoundTextBox>(QStringLiteral("txtDormitorios"))->setText(QStringLiteral("2"));
        cmd(2)->click(); // a price must be a number
        QCOMPARE(dialogs().messages().size(), 4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INTERESADOS")), 0);
        QVERIFY(cmd(2)->isEnabled());

        hasta->setText(QStringLiteral("1.500,5"));
        child<QTabWidget>(QStringLiteral("sstApartamentos"))->setCurrentIndex(2);
        cmd(2)->click(); // written; no type chosen, so the matching says nothing
        QCOMPARE(dialogs().messages().size(), 4);
        QCOMPARE(env->scalar(QStringLiteral("SELECT Precio2 FROM INTERESADOS WHERE ClienteId=1")).toDouble(), 1500.5);
        QCOMPARE(count(QStringLiteral("SELECT Dormitorios FROM INTERESADOS")), 2);
        QVERIFY(env->scalar(QStringLiteral("SELECT Garajes FROM INTERESADOS")).isNull()); // left empty, stays empty
        QCOMPARE(child<QTabWidget>(QStringLiteral("sstApartamentos"))->currentIndex(), 0);
        QVERIFY(!desde->isEnabled() && cmd(0)->isEnabled() && cmd(7)->isEnabled() && !cmd(2)->isEnabled());

        cmd(1)->click(); // Editar keeps "Zonas:" as it was (disabled by Guardar)
        QVERIFY(desde->isEnabled() && !child<QWidget>(QStringLiteral("chkZonas"))->isEnabled());
        desde->setText(QStringLiteral("50,5"));
        cmd(2)->click(); // the stored row, empty columns and all, is found and changed
        QCOMPARE(dialogs().messages().size(), 4);
        QCOMPARE(env->scalar(QStringLiteral("SELECT Precio1 FROM INTERESADOS")).toDouble(), 50.5);
        cmd(1)->click();
        cmd(6)->click();
        QVERIFY(!desde->isEnabled() && child<QWidget>(QStringLiteral("chkFields_0"))->isEnabled());
        QVERIFY(!cmd(3));
        QMetaObject::invokeMethod(w, "cmdMenu_Click", Q_ARG(int, 3)); // no such button: nothing
        QCOMPARE(dialogs().messages().size(), 4);
    }

    void matchingCountsAndHandsOver()
    {
        for (const char *codigo : {"CB1", "CB2"})
            env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId, TipoNegId, Precio) VALUES (?, 2, 1, 100)"),
                      {QString::fromLatin1(codigo)});
        addProfile(1, 2);
        openFor(1);
        dialogs().answerMessage(Msg::No);
        cmd(4)->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Se ha encontrado 2 propiedades que se ajustan a las preferencias "
                                                         "de este cliente. ¿ Desea verlas ahora ?"));
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Coincidencias"));
        QVERIFY(!Windows::find(QStringLiteral("frmMantCasasBHU")));

        dialogs().answerMessage(Msg::Yes);
        cmd(4)->click();
        QWidget *editor = Windows::find(QStringLiteral("frmMantCasasBHU"));
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->property("tipoinm").toInt(), 2);
        auto *adcCasas = editor->findChild<DataControl *>(QStringLiteral("adcCasas"));
        QCOMPARE(adcCasas->recordset().RecordCount(), 2);
        QVERIFY(adcCasas->RecordSource().startsWith(QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=2 ")));
        QVERIFY(!Hourglass::isShowing());

        cmd(1)->click();
        child<BoundTextBox>(QStringLiteral("txtPrecioDesde"))->setText(QStringLiteral("200"));
        cmd(4)->click(); // the values shown, saved or not
        QCOMPARE(dialogs().lastMessage(),
                 QStringLiteral("Por el momento no hay propiedades que se ajusten a las preferencias de este cliente."));
        child<DataCombo>(QStringLiteral("dtcTiposNegocios"))->setBoundText(QVariant());
        cmd(4)->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Los datos en rojo son requeridos."));
        child<DataCombo>(QStringLiteral("dtcTipoInm"))->setBoundText(7);
        child<QTabWidget>(QStringLiteral("sstApartamentos"))->setCurrentIndex(1);
        cmd(4)->click(); // a user-defined type is not matched
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Debe seleccionar el tipo de inmueble"));
        QCOMPARE(child<QTabWidget>(QStringLiteral("sstApartamentos"))->currentIndex(), 0);
        QVERIFY(!Hourglass::isShowing());
    }

    void wantedComfortsAndServices()
    {
        addProfile(1, 1);
        env->exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (2, 4)"));
        openFor(1);
        cmd(1)->click();
        auto *add = child<QPushButton>(QStringLiteral("cmdRightOne_1"));
        auto *remove = child<QPushButton>(QStringLiteral("cmdLeftOne_1"));
        remove->click(); // nothing chosen yet: nothing happens
        QVERIFY(dialogs().messages().isEmpty() && !remove->isEnabled());
        pick(QStringLiteral("adcComodidades"), QStringLiteral("ComodidadId"), 4);
        add->click();
        QVERIFY(remove->isEnabled());
        pick(QStringLiteral("adcComodidades"), QStringLiteral("ComodidadId"), 7);
        add->click();
        pick(QStringLiteral("adcComodidades"), QStringLiteral("ComodidadId"), 4);
        pick(QStringLiteral("rsComodidadesSeleccionadas"), QStringLiteral("ComodidadId"), 7);
        add->click(); // already there, though another row is picked on the right
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("La comodidad seleccionada ya fue agregada")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCACOMODIDADES WHERE ClienteId=1")), 2);

        pick(QStringLiteral("rsComodidadesSeleccionadas"), QStringLiteral("ComodidadId"), 4);
        dialogs().answerMessage(Msg::No);
        remove->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Confirma que desea quitar la comodidad Estufa ?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCACOMODIDADES")), 3);
        remove->click(); // Yes
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCACOMODIDADES WHERE ComodidadId=4")), 1);
        QCOMPARE(count(QStringLiteral("SELECT ClienteId FROM BUSCACOMODIDADES WHERE ComodidadId=4")), 2);
        remove->click(); // the last one
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCACOMODIDADES WHERE ClienteId=1")), 0);
        QVERIFY(!remove->isEnabled());

        child<QPushButton>(QStringLiteral("cmdRightOne_0"))->click();
        child<QPushButton>(QStringLiteral("cmdRightOne_0"))->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("El servicio seleccionado ya fue agregado"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCASERVICIOS WHERE ClienteId=1 AND ServicioId=2")), 1);
        cmd(6)->click(); // "Cancelar" keeps what the lists wrote
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCASERVICIOS")), 1);
    }

    void wantedZones()
    {
        addProfile(1, 1);
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, 2)"));
        openFor(1);
        auto *zonas = child<QCheckBox>(QStringLiteral("chkZonas"));
        auto *agregar = child<QPushButton>(QStringLiteral("cmdAgregarZona"));
        auto *quitar = child<QPushButton>(QStringLiteral("cmdQuitarZona"));
        auto *departamentos = child<DataCombo>(QStringLiteral("dtcDepartamentos"));
        departamentos->setBoundText(2);
        QCOMPARE(dc(QStringLiteral("adcZonas"))->recordset().RecordCount(), 1);
        QVERIFY(zonas->isEnabled());
        departamentos->setBoundText(QVariant());
        QCOMPARE(dc(QStringLiteral("adcZonas"))->recordset().RecordCount(), 2);
        zonas->click();
        QVERIFY(agregar->isEnabled() && quitar->isEnabled());
        quitar->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Seleccione primero una Zona"));
        QVERIFY(!quitar->isEnabled());
        pick(QStringLiteral("adcZonas"), QStringLiteral("ZonaId"), 3);
        agregar->click();
        agregar->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("La zona ya esta agregada a la lista"));
        pick(QStringLiteral("adcZonas"), QStringLiteral("ZonaId"), 9);
        agregar->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCAZONAS WHERE ClienteId=1")), 2);
        pick(QStringLiteral("rsZonasSeleccionadas"), QStringLiteral("ZonaId"), 3);
        quitar->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCAZONAS WHERE ZonaId=3")), 1); // client 2's stays
        quitar->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCAZONAS WHERE ClienteId=1")), 0);
        QVERIFY(!quitar->isEnabled());
        zonas->click();
        QVERIFY(!agregar->isEnabled());
    }

    void eliminarDeletesOnlyThisProfile()
    {
        addProfile(1, 1);
        addProfile(2, 1);
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, 1)"));
        openFor(1);
        dialogs().answerMessage(Msg::No);
        cmd(7)->click();
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INTERESADOS")), 2);
        cmd(7)->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INTERESADOS")), 1);
        QCOMPARE(count(QStringLiteral("SELECT ClienteId FROM INTERESADOS")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUSCAZONAS")), 1);
        QVERIFY(dialogs().lastMessage().contains(QStringLiteral("eliminado")));
        const int shown = dialogs().messages().size();
        cmd(7)->click(); // no row left: nothing
        cmd(1)->click();
        QCOMPARE(dialogs().messages().size(), shown);
    }
};

VARNOQUE_TEST_MAIN(TestInterestWindow)
#include "test_interestwindow.moc"
