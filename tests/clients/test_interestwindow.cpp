#include "support/testenv.h"

#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/contracts/listingeditor.h"
#include "platform/datacontrol.h"
#include "platform/hourglass.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// What a listing editor offers the matching: a type and a main data control.
class StubListingEditor : public ListingEditor {
    Q_OBJECT
public:
    StubListingEditor() : ListingEditor(QStringLiteral("frmMantCasasBHU"), QString())
    {
        auto *dc = new DataControl(this);
        dc->setObjectName(QStringLiteral("adcCasas"));
        setMainData(dc);
    }
    DataGrid *listGrid() const override { return nullptr; }
};

// The interest window: enabling, "Guardar", the wanted lists, the count messages and the hand-over.
class TestInterestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QWidget *w = nullptr;

    template <class T = QWidget> T *child(const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }
    QPushButton *cmd(int i) { return w->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(i)); }
    DataControl *dc(const char *name) { return child<DataControl>(name); }
    BoundTextBox *box(const char *name) { return child<BoundTextBox>(name); }
    DataCombo *combo(const char *name) { return child<DataCombo>(name); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }
    int count(const QString &table, const QString &where = QStringLiteral("1"))
    {
        return env->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    QVariant scalar(const QString &sql) { return env->scalar(sql); }

    // As a user opens it: "Busca" on the client's row of the client editor.
    void openFor(int clienteId)
    {
        QWidget *clientes = Windows::show(QStringLiteral("frmMantClientes"));
        auto *adc = clientes->findChild<DataControl *>(QStringLiteral("adcClientes"));
        adc->recordset().MoveFirst();
        QVERIFY(adc->recordset().find(QStringLiteral("ClienteId"), QStringLiteral("="), clienteId));
        adc->moveTo(adc->recordset().currentRow());
        clientes->findChild<QPushButton *>(QStringLiteral("cmdMenu_7"))->click();
        w = Windows::find(QStringLiteral("frmMantInteresados"));
    }
    void pick(const char *control, const char *column, int id)
    {
        DataControl *d = dc(control);
        d->recordset().MoveFirst();
        QVERIFY(d->recordset().find(QString::fromLatin1(column), QStringLiteral("="), id));
        d->moveTo(d->recordset().currentRow());
    }
    void addProfile(int cliente, int tipo)
    {
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2)"
                                 " VALUES (?, ?, 1, 'U$S', 0, 0)"), {cliente, tipo});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, 5);
        for (const char *sql : {"INSERT INTO CLIENTES (ClienteId, Apellido) VALUES (1, 'Uno'), (2, 'Dos')",
                                "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
                                "INSERT INTO MONEDAS (Descripcion) VALUES ('U$S')",
                                "INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 1)",
                                "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (4, 'Estufa'), (7, 'Parrillero')",
                                "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable')",
                                "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')",
                                "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (9, 'Puerto', 2)"})
            env->exec(QString::fromLatin1(sql));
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
            QVERIFY2(!child(name)->isEnabled(), name);
        QVERIFY(cmd(0)->isEnabled());
        // Before the opener sets clienteid nothing is written for anybody.
        combo("dtcDepartamentos")->setBoundText(1);
        child<QCheckBox>("chkZonas")->click();
        child<QPushButton>("cmdAgregarZona")->click();
        cmd(0)->click();
        QCOMPARE(count(QStringLiteral("BUSCAZONAS")) + count(QStringLiteral("INTERESADOS")), 0);
        dialogs().clear();
        w->close();

        openFor(1); // no profile: one is begun for this client
        QCOMPARE(dc("adcInteresados")->editMode(), DataControl::adEditAdd);
        QVERIFY(child("txtPrecioDesde")->isEnabled() && child("chkZonas")->isEnabled());
        QVERIFY(!cmd(0)->isEnabled() && !cmd(1)->isEnabled() && !cmd(7)->isEnabled() && cmd(2)->isEnabled());

        BoundTextBox *desde = box("txtPrecioDesde");
        const QString required = QStringLiteral("Los datos en rojo son requeridos.");
        auto *tabs = child<QTabWidget>("sstApartamentos");
        cmd(2)->click(); // business type first, shown on its tab
        QCOMPARE(tabs->currentIndex(), 1);
        combo("dtcTiposNegocios")->setBoundText(1);
        cmd(2)->click(); // then currency
        combo("dtcMonedas")->setBoundText(QStringLiteral("U$S"));
        desde->setText(QStringLiteral("100"));
        cmd(2)->click(); // then both prices
        QCOMPARE(dialogs().messages(), (QStringList{required, required, required}));
        box("txtPrecioHasta")->setText(QStringLiteral("mucho"));
        box("txtDormitorios")->setText(QStringLiteral("2"));
        cmd(2)->click(); // a price must be a number
        QCOMPARE(dialogs().messages().size(), 4);
        QCOMPARE(count(QStringLiteral("INTERESADOS")), 0);

        box("txtPrecioHasta")->setText(QStringLiteral("1.500,5"));
        cmd(2)->click(); // written; no type chosen, so the matching says nothing
        QCOMPARE(dialogs().messages().size(), 4);
        QCOMPARE(scalar(QStringLiteral("SELECT Precio2 FROM INTERESADOS WHERE ClienteId=1")).toDouble(), 1500.5);
        QCOMPARE(scalar(QStringLiteral("SELECT Dormitorios FROM INTERESADOS")).toInt(), 2);
        QVERIFY(scalar(QStringLiteral("SELECT Garajes FROM INTERESADOS")).isNull()); // left empty, stays empty
        QVERIFY(!desde->isEnabled() && cmd(0)->isEnabled() && cmd(7)->isEnabled() && !cmd(2)->isEnabled());

        cmd(1)->click();
        QVERIFY(desde->isEnabled());
        desde->setText(QStringLiteral("50,5"));
        cmd(2)->click(); // the stored row, empty columns and all, is found and changed
        QCOMPARE(dialogs().messages().size(), 4);
        QCOMPARE(scalar(QStringLiteral("SELECT Precio1 FROM INTERESADOS")).toDouble(), 50.5);
        cmd(1)->click();
        cmd(6)->click();
        QVERIFY(!desde->isEnabled() && cmd(1)->isEnabled());
    }

    // The window stays open between clients: another client's "Busca" does not drop a profile being typed.
    void switchingClientsAsksFirst()
    {
        openFor(1);
        box("txtPrecioDesde")->setText(QStringLiteral("100"));
        dialogs().answerMessage(Msg::No);
        openFor(2);
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Hay cambios sin guardar. ¿Desea descartarlos?"));
        QCOMPARE(w->property("clienteid").toInt(), 1);
        QCOMPARE(box("txtPrecioDesde")->text(), QStringLiteral("100"));
        dialogs().answerMessage(Msg::Yes);
        openFor(2);
        QCOMPARE(w->property("clienteid").toInt(), 2);
        QCOMPARE(count(QStringLiteral("INTERESADOS")), 0);
    }

    void matchingCountsAndHandsOver()
    {
        for (auto [codigo, tipo] : {std::pair{"CB1", 2}, {"CB2", 2}, {"C3", 1}})
            env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId, TipoNegId, Precio) VALUES (?, ?, 1, 100)"),
                      {QString::fromLatin1(codigo), tipo});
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
        QCOMPARE(adcCasas->recordset().RecordCount(), 2); // the statement, run

        cmd(1)->click();
        box("txtPrecioDesde")->setText(QStringLiteral("200"));
        cmd(4)->click(); // the values shown, saved or not
        QCOMPARE(dialogs().lastMessage(),
                 QStringLiteral("Por el momento no hay propiedades que se ajusten a las preferencias de este cliente."));
        combo("dtcTiposNegocios")->setBoundText(QVariant());
        cmd(4)->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Los datos en rojo son requeridos."));
        combo("dtcTipoInm")->setBoundText(7);
        cmd(4)->click(); // a user-defined type is not matched
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Debe seleccionar el tipo de inmueble"));
        QVERIFY(!Hourglass::isShowing());
    }

    void wantedComfortsAndServices()
    {
        addProfile(1, 1);
        env->exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (2, 4)"));
        openFor(1);
        cmd(1)->click();
        auto *add = child<QPushButton>("cmdRightOne_1");
        auto *remove = child<QPushButton>("cmdLeftOne_1");
        const QString mine = QStringLiteral("ClienteId=1");
        remove->click(); // nothing chosen yet: nothing happens
        QVERIFY(dialogs().messages().isEmpty() && !remove->isEnabled());
        pick("adcComodidades", "ComodidadId", 4);
        add->click();
        QVERIFY(remove->isEnabled());
        pick("adcComodidades", "ComodidadId", 7);
        add->click();
        pick("adcComodidades", "ComodidadId", 4);
        pick("rsComodidadesSeleccionadas", "ComodidadId", 7);
        add->click(); // already there, though another row is picked on the right
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("La comodidad seleccionada ya fue agregada")});
        QCOMPARE(count(QStringLiteral("BUSCACOMODIDADES"), mine), 2);

        pick("rsComodidadesSeleccionadas", "ComodidadId", 4);
        dialogs().answerMessage(Msg::No);
        remove->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Confirma que desea quitar la comodidad Estufa ?"));
        QCOMPARE(count(QStringLiteral("BUSCACOMODIDADES")), 3);
        dialogs().answerMessage(Msg::Yes);
        remove->click(); // Yes: this client's row goes, client 2's stays
        QCOMPARE(count(QStringLiteral("BUSCACOMODIDADES"), QStringLiteral("ComodidadId=4 AND ClienteId=2")), 1);
        QCOMPARE(count(QStringLiteral("BUSCACOMODIDADES")), 2);
        dialogs().answerMessage(Msg::Yes);
        remove->click(); // the last one
        QCOMPARE(count(QStringLiteral("BUSCACOMODIDADES"), mine), 0);
        QVERIFY(!remove->isEnabled());

        child<QPushButton>("cmdRightOne_0")->click();
        child<QPushButton>("cmdRightOne_0")->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("El servicio seleccionado ya fue agregado"));
        QCOMPARE(count(QStringLiteral("BUSCASERVICIOS"), QStringLiteral("ClienteId=1 AND ServicioId=2")), 1);
        cmd(6)->click(); // "Cancelar" keeps what the lists wrote
        QCOMPARE(count(QStringLiteral("BUSCASERVICIOS")), 1);
    }

    void wantedZones()
    {
        addProfile(1, 1);
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, 2)"));
        openFor(1);
        auto *zonas = child<QCheckBox>("chkZonas");
        auto *agregar = child<QPushButton>("cmdAgregarZona");
        auto *quitar = child<QPushButton>("cmdQuitarZona");
        combo("dtcDepartamentos")->setBoundText(2);
        QCOMPARE(dc("adcZonas")->recordset().RecordCount(), 1);
        combo("dtcDepartamentos")->setBoundText(QVariant());
        QCOMPARE(dc("adcZonas")->recordset().RecordCount(), 2);
        zonas->click();
        QVERIFY(agregar->isEnabled() && quitar->isEnabled());
        quitar->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Seleccione primero una Zona"));
        QVERIFY(!quitar->isEnabled());
        pick("adcZonas", "ZonaId", 3);
        agregar->click();
        agregar->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("La zona ya esta agregada a la lista"));
        pick("adcZonas", "ZonaId", 9);
        agregar->click();
        QCOMPARE(count(QStringLiteral("BUSCAZONAS"), QStringLiteral("ClienteId=1")), 2);
        pick("rsZonasSeleccionadas", "ZonaId", 3);
        quitar->click();
        QCOMPARE(count(QStringLiteral("BUSCAZONAS"), QStringLiteral("ZonaId=3")), 1); // client 2's stays
        quitar->click();
        QCOMPARE(count(QStringLiteral("BUSCAZONAS"), QStringLiteral("ClienteId=1")), 0);
        QVERIFY(!quitar->isEnabled());
        zonas->click();
        QVERIFY(!agregar->isEnabled());
    }

    void eliminarDeletesOnlyThisProfile()
    {
        addProfile(1, 1);
        addProfile(2, 1);
        openFor(1);
        dialogs().answerMessage(Msg::No);
        cmd(7)->click();
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(count(QStringLiteral("INTERESADOS")), 2);
        dialogs().answerMessage(Msg::Yes);
        cmd(7)->click();
        QCOMPARE(count(QStringLiteral("INTERESADOS"), QStringLiteral("ClienteId=2")), 1);
        QCOMPARE(count(QStringLiteral("INTERESADOS")), 1);
        QVERIFY(dialogs().lastMessage().contains(QStringLiteral("eliminado")));
        const int shown = dialogs().messages().size();
        cmd(7)->click(); // no row left: nothing
        cmd(1)->click();
        QCOMPARE(dialogs().messages().size(), shown);
    }
};

VARNOQUE_TEST_MAIN(TestInterestWindow)
#include "test_interestwindow.moc"
