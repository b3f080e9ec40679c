#include "support/ui.h"

#include "search/frmbusquedapropiedades.h"

#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/hourglass.h"

#include <QListWidget>
#include <QRadioButton>

// The search wizard: what each tick enables, the type combo, the lists, the tabs, and the searches it hands
// to the listing editors (the stand-in editors keep the same contract).
class TestSearchWizard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    frmBusquedaPropiedades *w = nullptr;

    template <class T = QWidget> T *c(const char *name) const { return child<T>(w, name); }
    bool enabled(const char *name) const { return c(name)->isEnabled(); }
    void tick(const char *box) { c<QCheckBox>(box)->click(); }
    void choose(const char *combo, const QVariant &id) { c<DataCombo>(combo)->setBoundText(id); }
    void type(const char *box, const QString &text) { c<QLineEdit>(box)->setText(text); }
    void click(const char *button) { c<QPushButton>(button)->click(); }
    void add(const char *list, const char *button, int id)
    {
        c<DataList>(list)->setBoundText(id);
        click(button);
    }
    QStringList entries(const char *list) const
    {
        QStringList out;
        for (int i = 0; i < c<QListWidget>(list)->count(); ++i)
            out << c<QListWidget>(list)->item(i)->text();
        return out;
    }
    ListingEditor *editor(long tipo) const
    {
        return Windows::findAs<ListingEditor>(ListingFamilies::forType(tipo)->editor);
    }
    static DataControl *data(ListingEditor *e)
    {
        return e->findChild<DataControl *>(ListingFamilies::forType(e->tipoinm() ? e->tipoinm() : 1)->dataControl);
    }
    // What "Comenzar" showed: the codes found, sorted, in the editor of the type.
    QStringList found(long tipo) const
    {
        ListingEditor *e = editor(tipo);
        if (!e || !e->isBrowseOnly() || e->tipoinm() != tipo)
            return {QStringLiteral("no browse-only editor of type %1").arg(tipo)};
        QStringList codes = columnValues(data(e), QStringLiteral("Codigo"));
        codes.sort();
        return codes;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, 5);
        for (const char *sql : {
                 "INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 3), (8, 'Otro', NULL)",
                 "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta')",
                 "INSERT INTO MONEDAS (MonId, Descripcion) VALUES (1, 'Pesos'), (2, 'U$S')",
                 "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (3, 'Piscina'), (12, 'Parrillero')",
                 "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Gas')",
                 "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Montevideo'), (2, 'Canelones')",
                 "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (4, 'Centro', 1), (9, 'Cordón', 1),"
                 " (5, 'Pando', 2)"})
            env->exec(QString::fromUtf8(sql));
        w = Windows::showAs<frmBusquedaPropiedades>();
    }
    void cleanup()
    {
        w = nullptr;
        env.reset();
    }

    void enablingAndNavigation()
    {
        QVERIFY(c<QRadioButton>("optEstado_1")->isChecked() && c<QCheckBox>("chkTipoInm")->isChecked());
        QVERIFY(enabled("dtcTipoInm") && enabled("chkCuotaHasta") && enabled("fraCaracteristicas"));
        for (const char *off : {"cmdAnterior", "txtCodigo", "dtcTipoNeg", "txtDormitorios", "txtPrecioDesde",
                                "txtCuotaHasta", "dtcMonedas", "dtcDepartamentos", "chkZonas", "dtlZonas",
                                "cmdQuitarComodidad"})
            QVERIFY2(!enabled(off), off);

        tick("chkDormitorios");
        type("txtDormitorios", QStringLiteral("3"));
        tick("chkDormitorios");
        QVERIFY(!enabled("txtDormitorios"));
        QCOMPARE(c<QLineEdit>("txtDormitorios")->text(), QStringLiteral("3"));
        tick("chkCuotaHasta");
        QVERIFY(enabled("txtCuotaHasta") && enabled("dtcMonedas"));

        // The type decides the instalment and the characteristics; a user type goes by its IgualQue.
        choose("dtcTipoInm", 5);
        QVERIFY(!c<QCheckBox>("chkCuotaHasta")->isChecked() && !enabled("chkCuotaHasta"));
        QVERIFY(!enabled("dtcMonedas") && !enabled("fraCaracteristicas"));
        choose("dtcTipoInm", 4);
        QVERIFY(enabled("chkCuotaHasta") && enabled("fraCaracteristicas"));
        choose("dtcTipoInm", 8); // no IgualQue: nothing changes
        QVERIFY(enabled("chkCuotaHasta"));
        choose("dtcTipoInm", 7); // like an apartment
        QVERIFY(!enabled("chkCuotaHasta") && enabled("fraCaracteristicas"));

        // "Zonas:" follows "Departamentos:" but keeps its tick; the department narrows the zones offered.
        tick("chkDepartamento");
        tick("chkZonas");
        QCOMPARE(c<DataList>("dtlZonas")->count(), 3);
        choose("dtcDepartamentos", 2);
        QCOMPARE(c<DataList>("dtlZonas")->count(), 1);
        add("dtlZonas", "cmdAgregarZona", 5);
        QVERIFY(enabled("cmdQuitarZona"));
        tick("chkDepartamento");
        QVERIFY(!enabled("chkZonas") && c<QCheckBox>("chkZonas")->isChecked() && enabled("dtlZonas"));
        tick("chkDepartamento");
        tick("chkZonas");
        QVERIFY(!enabled("dtlZonas") && !enabled("cmdQuitarZona"));
        QCOMPARE(entries("lstZonasSeleccionadas"), QStringList{QStringLiteral("5 - Pando")});

        // A list takes an entry twice; "<" asks for a selected entry and goes off with the last one.
        add("dtlComodidades", "cmdAgregarComodidad", 3);
        add("dtlComodidades", "cmdAgregarComodidad", 3);
        QCOMPARE(entries("lstComodidadesSeleccionadas"), QStringList(2, QStringLiteral("3 - Piscina")));
        click("cmdQuitarComodidad");
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Seleccione primero una comodidad"));
        for (int i = 0; i < 2; ++i) {
            c<QListWidget>("lstComodidadesSeleccionadas")->setCurrentRow(0);
            click("cmdQuitarComodidad");
        }
        QVERIFY(entries("lstComodidadesSeleccionadas").isEmpty() && !enabled("cmdQuitarComodidad"));

        auto *tabs = c<QTabWidget>("sstBusquedas");
        for (int i = 0; i < 3; ++i)
            click("cmdSiguiente");
        QVERIFY(tabs->currentIndex() == 3 && !enabled("cmdSiguiente") && enabled("cmdAnterior"));
        tabs->setCurrentIndex(1);
        click("cmdAnterior");
        QVERIFY(tabs->currentIndex() == 0 && !enabled("cmdAnterior"));

        click("cmdFinalizar");
        QVERIFY(!Windows::findAs<frmBusquedaPropiedades>());
    }

    // Each stop is decided before an editor is shown or re-targeted.
    void stopsLeaveAnOpenEditorAlone()
    {
        ListingEditor *casas = ListingEditors::open(*ListingFamilies::forType(1), 1, QStringLiteral("SELECT * FROM CASAS"));
        const struct {
            std::function<void()> set;
            const char *message;
            int tab; // shown after the message
        } stops[] = {
            {[] {}, "Debe seleccionar el tipo de inmueble", 0},
            {[this] { choose("dtcTipoInm", 7); }, "Debe seleccionar el tipo de inmueble", 0},
            {[this] { choose("dtcTipoInm", 1); tick("chkPrecioDesde"); type("txtPrecioDesde", QStringLiteral("1 OR 1=1")); },
             "El Precio Desde debe ser un número", 2},
            {[this] { type("txtPrecioDesde", QStringLiteral("-50")); }, "El Precio Desde no puede ser negativo", 2},
            {[this] { tick("chkPrecioDesde"); choose("dtcTipoInm", 2); tick("chkCuotaHasta"); },
             "Debe seleccionar la Moneda de la cuota", 2},
        };
        for (const auto &stop : stops) {
            c<QTabWidget>("sstBusquedas")->setCurrentIndex(2);
            env->dialogs().clear();
            stop.set();
            click("cmdComenzar");
            QCOMPARE(env->dialogs().messages(), QStringList{QString::fromUtf8(stop.message)});
            QCOMPARE(c<QTabWidget>("sstBusquedas")->currentIndex(), stop.tab);
            QCOMPARE(data(casas)->RecordSource(), QStringLiteral("SELECT * FROM CASAS"));
            QVERIFY(!casas->isBrowseOnly() && casas->commandEnabled(ListingEditor::Actualizar));
            QVERIFY(!editor(2) && !Hourglass::isShowing());
        }

        // Pending input kept in the editor: nothing handed over, the editor stays usable.
        choose("dtcTipoInm", 1);
        data(casas)->AddNew();
        env->dialogs().answerMessage(Msg::No);
        click("cmdComenzar");
        QCOMPARE(data(casas)->editMode(), DataControl::adEditAdd);
        QVERIFY(!casas->isBrowseOnly() && data(casas)->RecordSource() == QStringLiteral("SELECT * FROM CASAS"));

        // A refused query is reported; the wizard stays usable and the pointer normal.
        env->dialogs().answerMessage(Msg::Yes);
        env->exec(QStringLiteral("DROP TABLE CASASARCHIVO"));
        env->dialogs().clear();
        click("cmdComenzar");
        QCOMPARE(env->dialogs().messages().size(), 2); // the discard question, then the error
        QVERIFY(!Hourglass::isShowing() && w->isVisible() && enabled("cmdComenzar"));
    }

    // Searches through the controls, each shown browse-only in the editor of its type.
    void searchesShowTheirListings()
    {
        auto listing = [&](const char *table, const char *codigo, int tipo, int zona, const char *calle) {
            env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, ZonaId, Precio, Direccion_calle, TipoNegId)"
                                     " VALUES (?, ?, ?, 1000, ?, 1)").arg(QLatin1String(table)),
                      {QString::fromUtf8(codigo), tipo, zona, QString::fromUtf8(calle)});
            return env->scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(QLatin1String(table)),
                               {QString::fromUtf8(codigo)});
        };
        const QVariant a1 = listing("APTOS", "A1", 3, 4, "Rivera");
        listing("APTOS", "A2", 3, 9, "O'Higgins");
        listing("APTOS", "A3", 3, 5, "Rivera");
        listing("APTOS", "A😀8", 3, 4, "Paysandú 😀");
        const QVariant ab4 = listing("APTOS", "AB4", 4, 4, "");
        listing("APTOS", "AB5", 4, 4, "");
        listing("LOCALES", "L6", 5, 4, "");
        env->exec(QStringLiteral("INSERT INTO LOCALESARCHIVO (InmuebleId) VALUES (?)"), {listing("LOCALES", "L7", 5, 4, "")});
        env->exec(QStringLiteral("INSERT INTO APTOSCOMODIDADESSERVICIOS VALUES (?, 3, 'C')"), {a1});
        env->exec(QStringLiteral("INSERT INTO BHU (InmuebleId, Cuota, Moneda) VALUES (?, 1500.5, 'U$S')"), {ab4});

        // An apartment begun in its editor and given up for the search: the listings found are in sight.
        ListingEditor *aptos = ListingEditors::show(*ListingFamilies::forType(3));
        aptos->cmdMenu_Click(ListingEditor::Nuevo);
        QVERIFY(aptos->isEditing() && !aptos->listGrid()->isVisible());
        env->dialogs().answerMessage(Msg::Yes);
        choose("dtcTipoInm", 3);
        click("cmdComenzar");
        QCOMPARE(found(3), (QStringList{"A1", "A2", "A3", QString::fromUtf8("A😀8")}));
        QVERIFY(aptos->listGrid()->isVisible());
        env->dialogs().clear(); // the question
        QVERIFY(!editor(3)->commandEnabled(ListingEditor::Actualizar) && editor(3)->commandEnabled(ListingEditor::CerrarCmd));
        // The lists; shops ignore the dwelling criteria.
        add("dtlComodidades", "cmdAgregarComodidad", 3);
        click("cmdComenzar");
        QCOMPARE(found(3), QStringList{"A1"});
        choose("dtcTipoInm", 5);
        click("cmdComenzar");
        QCOMPARE(found(5), QStringList{"L6"});
        c<QRadioButton>("optEstado_0")->click();
        click("cmdComenzar");
        QCOMPARE(found(5), QStringList{"L7"});
        c<QRadioButton>("optEstado_1")->click();

        // The department and the address as typed.
        choose("dtcTipoInm", 3);
        c<QListWidget>("lstComodidadesSeleccionadas")->setCurrentRow(0);
        click("cmdQuitarComodidad");
        tick("chkDepartamento");
        choose("dtcDepartamentos", 1);
        tick("chkDireccion");
        type("txtDireccion", QStringLiteral(" o'hig "));
        click("cmdComenzar");
        QCOMPARE(found(3), QStringList{"A2"});
        // Characters beyond the basic plane reach the editor's query as they were typed, in the address
        // and in the code; letters compare without accents or case.
        for (const char *typed : {"😀", "PAYSANDU"}) {
            type("txtDireccion", QString::fromUtf8(typed));
            click("cmdComenzar");
            QCOMPARE(found(3), QStringList{QString::fromUtf8("A😀8")});
        }
        tick("chkCodigo");
        type("txtCodigo", QString::fromUtf8(" a😀8"));
        click("cmdComenzar");
        QCOMPARE(found(3), QStringList{QString::fromUtf8("A😀8")});
        tick("chkCodigo");

        // The currency is compared by its description, the instalment typed the Spanish way.
        choose("dtcTipoInm", 4);
        tick("chkDireccion");
        tick("chkCuotaHasta");
        type("txtCuotaHasta", QStringLiteral("1.500,5"));
        choose("dtcMonedas", 2);
        click("cmdComenzar");
        QCOMPARE(found(4), QStringList{"AB4"});
        QVERIFY(w->isVisible() && env->dialogs().messages().isEmpty());
    }
};

VARNOQUE_TEST_MAIN(TestSearchWizard)
#include "test_searchwizard.moc"
