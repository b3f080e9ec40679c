/*
 * Drives the property search wizard as a user would, with the wizard's child controls looked up by
 * object name. Each test function starts in init with a new environment, a seeded database and a
 * freshly shown wizard, which is kept in w. The small helpers tick, type, choose and add entries
 * through the controls' own signals, so the wizard reacts as it would to real input. found() reads
 * the result of a search from the listing editor that "Comenzar" opens, so each search is checked
 * by the codes that editor holds.
 */
#include "support/ui.h"

#include "search/frmbusquedapropiedades.h"

#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/hourglass.h"

#include <QListWidget>
#include <QRadioButton>

#include <functional>

// The search wizard driven through its own controls on a seeded database: what each tick enables, the type
// combo and the IgualQue of the types the agency defined, the lists, the tabs, every message it shows, and
// the listings each search hands to the editor of its type.
class TestSearchWizard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // The wizard on screen is never deleted here: reopen replaces it, and cleanup only forgets it.
    frmBusquedaPropiedades *w = nullptr;

    // Every helper below goes through this lookup by object name, with QWidget as the default
    // type.
    template <class T = QWidget> T *c(const char *name) const { return child<T>(w, name); }
    bool enabled(const char *name) const { return c(name)->isEnabled(); }
    bool ticked(const char *box) const { return c<QCheckBox>(box)->isChecked(); }
    // click() emits clicked as well as toggled, as a mouse click would; setChecked, used once in
    // the type table, emits only toggled.
    void tick(const char *box) { c<QCheckBox>(box)->click(); }
    void option(const char *name) { c<QRadioButton>(name)->click(); }
    void click(const char *button) { c<QPushButton>(button)->click(); }
    // As a user would: only in an enabled control that offers the entry.
    void choose(const char *combo, const char *text) { QVERIFY2(chooseItem(c<QComboBox>(combo), QString::fromUtf8(text)), text); }
    // Ticks a criterion and types its value in the box it governs ("chkBanios": "txtBanios").
    void set(const char *box, const char *text)
    {
        tick(box);
        // The text box name is the box name with "chk" skipped and "txt" put in front: "chkBanios"
        // gives "txtBanios". qstrcmp returns 0 only for "chkGaraje", which gets an extra "s" and
        // so gives "txtGarajes".
        const QByteArray textBox = "txt" + QByteArray(box + 3) + (qstrcmp(box, "chkGaraje") ? "" : "s");
        QVERIFY2(typeInto(c<QLineEdit>(textBox.constData()), QString::fromUtf8(text)), box);
    }
    // Adds the entries to the list fed by a data list ("dtlZonas" through "cmdAgregarZona").
    void add(const char *list, std::initializer_list<const char *> chosen)
    {
        const QByteArray name(list);
        // Any list other than the zones or the services is taken to be the amenities catalogue.
        const char *button = name == "dtlZonas" ? "cmdAgregarZona"
                             : name == "dtlServicios" ? "cmdAgregarServicio" : "cmdAgregarComodidad";
        for (const char *entry : chosen) {
            const auto found = c<DataList>(list)->findItems(QString::fromUtf8(entry), Qt::MatchExactly);
            // The entry must match exactly one item, and the list must be enabled, as it would
            // have to be for a user; the entry text is the failure message.
            QVERIFY2(enabled(list) && found.size() == 1, entry);
            c<DataList>(list)->setCurrentItem(found.first());
            click(button);
        }
    }
    // A wizard as it opens.
    void reopen()
    {
        // The old wizard is closed through its own button, and the next line checks that it is
        // really gone before a new one is shown. On the first call w is null, because cleanup
        // reset it.
        if (w)
            click("cmdFinalizar");
        QVERIFY(!Windows::findAs<frmBusquedaPropiedades>());
        w = Windows::showAs<frmBusquedaPropiedades>();
    }
    // Returns null when no editor of that type's family is open.
    static ListingEditor *editor(long tipo) { return Windows::findAs<ListingEditor>(ListingFamilies::forType(tipo)->editor); }
    // What "Comenzar" showed: the codes found, sorted, in the editor of the type with only "Cerrar" usable.
    static QStringList found(long tipo)
    {
        ListingEditor *e = editor(tipo);
        // On any mismatch it returns a one-item description instead of codes, so the QCOMPARE in
        // the caller prints why the search failed.
        if (!e || !e->isBrowseOnly() || e->tipoinm() != tipo || !e->commandEnabled(ListingEditor::CerrarCmd)
            || e->commandEnabled(ListingEditor::Actualizar))
            return {QStringLiteral("no browse-only editor of type %1").arg(tipo)};
        // Sorted so that the result does not depend on the editor's row order; every expected list
        // is written already sorted.
        QStringList codes = columnValues(e->mainData(), QStringLiteral("Codigo"));
        codes.sort();
        return codes;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // The session is opened before seeding, and the wizard is only opened at the end of init.
        env->login(QStringLiteral("Admin"), 1, 5);
        // Types 7 to 11 cover each kind of IgualQue: 1, 2, 0, NULL and 7. C4 and L10 are archived,
        // so a default search leaves them out. CB6 to CB8 have type 2, so they never show under
        // "Casa". C3's number "*?[" checks that wildcard characters are matched literally.
        for (const char *sql : {
                 "INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 1), (8, 'Chacra BHU', 2),"
                 " (9, 'Galpón', 0), (10, 'Cochera', NULL), (11, 'Isla', 7)",
                 "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
                 "INSERT INTO MONEDAS (MonId, Descripcion) VALUES (1, 'Pesos'), (2, 'U$S')",
                 "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (3, 'Piscina'), (12, 'Parrillero')",
                 "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Gas'), (7, 'Cable')",
                 "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Montevideo'), (2, 'Canelones')",
                 "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (4, 'Centro', 1), (9, 'Cordón', 1), (5, 'Pando', 2)",
                 "INSERT INTO CASAS (InmuebleId, Codigo, TipoInmId, ZonaId, Precio, TipoNegId, Vista_Por, Dormitorios, Banios,"
                 " Garajes, Cochera, Direccion_calle, Direccion_numero) VALUES (1, 'C1', 1, 4, 1000, 1, 1, 3, 1, 0, 1,"
                 " 'Rivera Ñandú', '1234'), (2, 'C2', 1, 9, 2000, 2, 3, 2, 2, 1, 0, 'O''Higgins', NULL),"
                 " (3, 'C3', 1, 5, 1500, 1, 3, 3, 2, 0, 0, 'Paysandú', '*?['), (4, 'C4', 1, 4, 1000, 1, 1, 3, 1, 0, 1, '', ''),"
                 " (5, 'C5', 1, 4, 999.99, 1, 3, 1, 1, 2, 1, 'Plaza Françoise', '5'), (6, 'CB6', 2, 4, 1, 1, 3, 2, 1, 0, 0, '', ''),"
                 " (7, 'CB7', 2, 4, 1, 1, 3, 2, 1, 0, 0, '', ''), (8, 'CB8', 2, 4, 1, 1, 3, 2, 1, 0, 0, '', '')",
                 "INSERT INTO CASASARCHIVO (InmuebleId) VALUES (4)",
                 "INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (1, 3, 'C'), (1, 12, 'C'),"
                 " (1, 2, 'S'), (2, 3, 'C'), (2, 7, 'S'), (3, 12, 'C'), (3, 2, 'S'), (3, 7, 'S')",
                 "INSERT INTO BHU (InmuebleId, Cuota, Moneda) VALUES (6, 400, 'U$S'), (7, 400, 'Pesos'), (8, 400.01, 'U$S')",
                 "INSERT INTO LOCALES (InmuebleId, Codigo, TipoInmId, ZonaId, Precio) VALUES (9, 'L9', 5, 4, 1), (10, 'L10', 5, 4, 1)",
                 "INSERT INTO LOCALESARCHIVO (InmuebleId) VALUES (10)"})
            env->exec(QString::fromUtf8(sql));
        // Every test begins with a wizard exactly as it opens.
        reopen();
    }
    void cleanup()
    {
        // Cleared before the environment goes, so the next init does not click "Finalizar" on a
        // window of the old environment.
        w = nullptr;
        env.reset();
    }

    void enablingTypesListsAndTabs()
    {
        // A new wizard searches active listings, with the type criterion ticked.
        QVERIFY(c<QRadioButton>("optEstado_1")->isChecked() && ticked("chkTipoInm"));
        QVERIFY(enabled("dtcTipoInm") && enabled("chkCuotaHasta") && enabled("fraCaracteristicas"));
        for (const char *off : {"cmdAnterior", "txtCodigo", "dtcVistaPor", "dtcPromotores", "dtcTipoNeg", "txtDormitorios",
                                "txtBanios", "txtGarajes", "txtPrecioDesde", "txtPrecioHasta", "txtCuotaHasta", "dtcMonedas",
                                "txtDireccion", "dtcDepartamentos", "chkZonas", "dtlZonas", "cmdAgregarZona",
                                "cmdQuitarZona", "cmdQuitarComodidad", "cmdQuitarServicio"})
            QVERIFY2(!enabled(off), off);
        set("chkDormitorios", "3");
        // Unticking disables the box but keeps its text.
        tick("chkDormitorios");
        QVERIFY(!enabled("txtDormitorios") && c<QLineEdit>("txtDormitorios")->text() == QStringLiteral("3"));

        // The type decides the instalment and the characteristics; a type the agency defined goes by its
        // IgualQue when it is 1 to 6, and any other changes nothing.
        const struct {
            const char *type;
            bool cuota, cuotaTicked, caracteristicas;
        } types[] = {
            {"Local", false, false, false},    {"Galpón", false, false, false}, // IgualQue 0
            {"Chacra BHU", true, false, true}, {"Galpón", true, false, true},
            {"Chacra", false, false, true},    {"Apartamento BHU", true, false, true},
            {"Cochera", true, true, true},     {"Isla", true, true, true}, // IgualQue Null, 7
            {"Chacra", false, false, true},    {"Terreno", false, false, false},
            {"Chacra BHU", true, false, true},
        };
        // A row with an IgualQue of 0, NULL or 7 leaves the previous row's state. The first
        // "Galpón" keeps the state of "Local", and the second keeps that of "Chacra BHU".
        // "Cochera" and "Isla" keep the instalment ticked, and the "Chacra" after them clears that
        // tick along with disabling it.
        for (const auto &t : types) {
            // Ticked directly so the row can check that choosing the type keeps the tick.
            if (t.cuotaTicked)
                c<QCheckBox>("chkCuotaHasta")->setChecked(true);
            choose("dtcTipoInm", t.type);
            QVERIFY2(enabled("chkCuotaHasta") == t.cuota && ticked("chkCuotaHasta") == t.cuotaTicked, t.type);
            QVERIFY2(enabled("fraCaracteristicas") == t.caracteristicas, t.type);
            // The amount and the currency are usable only while the instalment is ticked.
            QVERIFY2(enabled("txtCuotaHasta") == t.cuotaTicked && enabled("dtcMonedas") == t.cuotaTicked, t.type);
        }

        // "Zonas:" follows "Departamentos:" but keeps its tick; the department narrows the zones offered.
        tick("chkDepartamento");
        tick("chkZonas");
        // With no department chosen, all three zones are offered; Canelones leaves only Pando.
        QCOMPARE(c<DataList>("dtlZonas")->count(), 3);
        choose("dtcDepartamentos", "Canelones");
        QCOMPARE(c<DataList>("dtlZonas")->count(), 1);
        add("dtlZonas", {"Pando"});
        // Unticking the department disables "Zonas:" but leaves its tick, its list and "<"
        // working.
        tick("chkDepartamento");
        QVERIFY(!enabled("chkZonas") && ticked("chkZonas") && enabled("dtlZonas") && enabled("cmdQuitarZona"));
        tick("chkDepartamento");
        // Unticking the zones turns off their list and both buttons, even though a zone is still
        // chosen.
        tick("chkZonas");
        QVERIFY(!enabled("dtlZonas") && !enabled("cmdAgregarZona") && !enabled("cmdQuitarZona"));
        tick("chkZonas");
        QVERIFY(enabled("dtlZonas") && !enabled("cmdQuitarZona")); // "<" comes back with the next zone

        // Each list takes an entry twice; "<" asks for a selected entry and goes off with the last one.
        const struct {
            const char *catalogue, *list, *remove, *entry, *shown, *message;
        } lists[] = {
            {"dtlComodidades", "lstComodidadesSeleccionadas", "cmdQuitarComodidad", "Piscina", "3 - Piscina",
             "Seleccione primero una comodidad"},
            {"dtlServicios", "lstServiciosSeleccionados", "cmdQuitarServicio", "Cable", "7 - Cable",
             "Seleccione primero un servicio"},
            {"dtlZonas", "lstZonasSeleccionadas", "cmdQuitarZona", "Pando", "5 - Pando", "Seleccione primero una Zona"},
        };
        // For zones, "before" is 1, because Pando was added above; entries are shown as "id -
        // description".
        for (const auto &l : lists) {
            auto *chosen = c<QListWidget>(l.list);
            const int before = chosen->count();
            add(l.catalogue, {l.entry, l.entry});
            QCOMPARE(chosen->findItems(QString::fromUtf8(l.shown), Qt::MatchExactly).size(), before + 2);
            // With nothing selected, "<" only warns and removes nothing.
            chosen->clearSelection();
            env->dialogs().clear();
            click(l.remove);
            QCOMPARE(env->dialogs().messages(), QStringList{QString::fromUtf8(l.message)});
            QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
            // The button stays enabled while any entry is left and turns off with the last one.
            while (chosen->count()) {
                QVERIFY(enabled(l.remove));
                chosen->setCurrentRow(0);
                click(l.remove);
            }
            QVERIFY(!enabled(l.remove));
        }

        auto *tabs = c<QTabWidget>("sstBusquedas");
        // "Siguiente" steps through tabs 1 to 3 and is off on the last tab; "Anterior" is on
        // everywhere but tab 0.
        for (int tab : {1, 2, 3}) {
            click("cmdSiguiente");
            QVERIFY(tabs->currentIndex() == tab && enabled("cmdAnterior") && enabled("cmdSiguiente") == (tab < 3));
        }
        // Changing the tab directly updates both buttons too.
        tabs->setCurrentIndex(1);
        QVERIFY(enabled("cmdAnterior") && enabled("cmdSiguiente"));
        click("cmdAnterior");
        QVERIFY(tabs->currentIndex() == 0 && !enabled("cmdAnterior") && enabled("cmdSiguiente"));
    }

    // Every message of a search, each on a wizard as it opens: none hands anything over or opens an editor.
    void everyStopSaysWhy()
    {
        // A null type leaves the type unchosen. A null text only ticks the box, which is then left
        // empty or unchosen.
        const struct {
            const char *type, *box, *typed, *message;
        } stops[] = {
            {nullptr, nullptr, nullptr, "Debe seleccionar el tipo de inmueble"},
            {"Chacra", nullptr, nullptr, "Debe seleccionar el tipo de inmueble"},
            {"Casa", "chkCodigo", " ", "Debe ingresar el Código"},
            {"Casa", "chkTipoNeg", nullptr, "Debe seleccionar el Tipo de Negocio"},
            {"Local", "chkPromotor", nullptr, "Debe seleccionar el Promotor"},
            {"Terreno", "chkVistaPor", nullptr, "Debe seleccionar el Empleado"},
            {"Casa", "chkDepartamento", nullptr, "Debe seleccionar el Departamento"},
            {"Casa", "chkPrecioDesde", "", "Debe ingresar el Precio Desde"},
            {"Casa", "chkPrecioDesde", "1 OR 1=1", "El Precio Desde debe ser un número"},
            {"Casa", "chkPrecioDesde", "-0,01", "El Precio Desde no puede ser negativo"},
            {"Local", "chkPrecioHasta", " ", "Debe ingresar el Precio Hasta"},
            {"Local", "chkPrecioHasta", "mil", "El Precio Hasta debe ser un número"},
            {"Local", "chkPrecioHasta", "-1", "El Precio Hasta no puede ser negativo"},
            {"Casa BHU", "chkCuotaHasta", "", "Debe ingresar la Cuota Hasta"},
            {"Casa BHU", "chkCuotaHasta", "4OO", "La Cuota Hasta debe ser un número"},
            {"Apartamento BHU", "chkCuotaHasta", "-0,5", "La Cuota Hasta no puede ser negativa"},
            {"Apartamento BHU", "chkCuotaHasta", "0", "Debe seleccionar la Moneda de la cuota"},
            {"Casa", "chkDormitorios", "", "Debe ingresar los Dormitorios"},
            {"Casa", "chkDormitorios", "2,5", "Los Dormitorios deben ser un número entero"},
            {"Casa", "chkDormitorios", "-1", "Los Dormitorios no pueden ser negativos"},
            {"Apartamento", "chkBanios", "", "Debe ingresar los Baños"},
            {"Apartamento", "chkBanios", "1.5", "Los Baños deben ser un número entero"},
            {"Apartamento", "chkBanios", "-2", "Los Baños no pueden ser negativos"},
            {"Casa BHU", "chkGaraje", "", "Debe ingresar los Garajes"},
            {"Casa BHU", "chkGaraje", "uno", "Los Garajes deben ser un número entero"},
            {"Casa BHU", "chkGaraje", "-1", "Los Garajes no pueden ser negativos"},
            {"Casa", "chkDireccion", "  ", "Debe ingresar la Dirección"},
        };
        for (const auto &stop : stops) {
            reopen();
            // A missing type is the only stop shown with an empty title, and it sends the wizard
            // back to the first tab.
            const bool noType = QByteArray(stop.message).startsWith("Debe seleccionar el tipo");
            if (stop.type)
                choose("dtcTipoInm", stop.type);
            if (stop.typed)
                set(stop.box, stop.typed);
            else if (stop.box)
                tick(stop.box);
            // Searching from the last tab shows whether a stop moves the wizard or leaves it where
            // it is.
            c<QTabWidget>("sstBusquedas")->setCurrentIndex(3);
            env->dialogs().clear();
            click("cmdComenzar");
            QCOMPARE(env->dialogs().messages(), QStringList{QString::fromUtf8(stop.message)});
            QCOMPARE(env->dialogs().calls.last().title, noType ? QString() : QStringLiteral("Atención"));
            QCOMPARE(env->dialogs().calls.last().style, int(Msg::OKOnly));
            QCOMPARE(c<QTabWidget>("sstBusquedas")->currentIndex(), noType ? 0 : 3);
            // Editors of types 1 to 6 are checked: not one of them may open.
            for (long tipo = 1; tipo <= 6; ++tipo)
                QVERIFY2(!editor(tipo), stop.message);
            QVERIFY(!Hourglass::isShowing());
        }
        // An editor already open is left as it was.
        ListingEditor *casas = ListingEditors::open(*ListingFamilies::forType(1), 1, QStringLiteral("SELECT * FROM CASAS"));
        click("cmdComenzar");
        QVERIFY(!casas->isBrowseOnly() && casas->mainData()->RecordSource() == QStringLiteral("SELECT * FROM CASAS"));

        // A refused query is reported; the wizard stays usable and the pointer normal.
        tick("chkDireccion");
        env->exec(QStringLiteral("DROP TABLE CASASARCHIVO"));
        env->dialogs().clear();
        click("cmdComenzar");
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("CASASARCHIVO")));
        QVERIFY(!Hourglass::isShowing() && w->isVisible() && enabled("cmdComenzar"));
    }

    // Each search on a wizard as it opens, driven through its controls, and the listings it shows.
    void searchesFindTheirListings()
    {
        // Each lambda runs after the type has been chosen. For example, prices from 1000 to
        // "2.000" match C1 (1000), C2 (2000) and C3 (1500), but not C5 (999.99), so "2.000" is
        // read as two thousand.
        const struct {
            const char *type;
            std::function<void()> set;
            QStringList expected;
        } searches[] = {
            {"Casa", [] {}, {"C1", "C2", "C3", "C5"}},
            {"Casa", [this] { option("optEstado_0"); }, {"C4"}},
            // A code names one listing, archived or not, whatever else is ticked.
            {"Casa", [this] { set("chkCodigo", " c4 "); tick("chkTipoNeg"); }, {"C4"}},
            {"Casa", [this] { set("chkPrecioDesde", "1000"); set("chkPrecioHasta", "2.000"); }, {"C1", "C2", "C3"}},
            {"Casa", [this] { set("chkPrecioDesde", "1500"); }, {"C2", "C3"}},
            {"Casa", [this] { set("chkPrecioHasta", "999,99"); }, {"C5"}},
            {"Casa", [this] { set("chkGaraje", "0"); }, {"C1", "C3"}},
            {"Casa", [this] { tick("chkCochera"); }, {"C1", "C5"}},
            {"Casa", [this] { tick("chkGarajeOCochera"); set("chkGaraje", "7"); }, {"C1", "C2", "C5"}},
            {"Casa", [this] { set("chkDormitorios", "3"); set("chkBanios", "2"); }, {"C3"}},
            {"Casa", [this] { add("dtlComodidades", {"Piscina", "Parrillero"}); }, {"C1"}},
            {"Casa", [this] { add("dtlComodidades", {"Piscina", "Parrillero"}); option("optMasDatosComodidades_1"); },
             {"C1", "C2", "C3"}},
            {"Casa", [this] { add("dtlServicios", {"Gas", "Cable"}); option("optMasDatosComodidades_1"); }, {"C3"}},
            {"Casa", [this] { add("dtlServicios", {"Gas", "Cable"}); option("optMasDatosServicios_1"); }, {"C1", "C2", "C3"}},
            {"Casa", [this] { tick("chkDepartamento"); choose("dtcDepartamentos", "Canelones"); }, {"C3"}},
            {"Casa", [this] { tick("chkDepartamento"); choose("dtcDepartamentos", "Montevideo"); tick("chkZonas");
                              // Centro is zone 4 and Cordón is zone 9, which gives C1, C5 and C2;
                              // C4 is archived.
                              add("dtlZonas", {"Centro", "Cordón"}); }, {"C1", "C2", "C5"}},
            // With "Zonas:" ticked the department is no criterion, even with the zone list empty.
            {"Casa", [this] { tick("chkDepartamento"); tick("chkZonas"); choose("dtcDepartamentos", "Montevideo");
                              // Switching to Canelones keeps Centro chosen, so only the Centro
                              // houses C1 and C5 are found.
                              add("dtlZonas", {"Centro"}); choose("dtcDepartamentos", "Canelones"); }, {"C1", "C5"}},
            {"Casa", [this] { tick("chkDepartamento"); tick("chkZonas"); choose("dtcDepartamentos", "Canelones"); },
             {"C1", "C2", "C3", "C5"}},
            {"Casa", [this] { tick("chkTipoNeg"); choose("dtcTipoNeg", "Alquiler"); }, {"C2"}},
            {"Casa", [this] { tick("chkVistaPor"); choose("dtcVistaPor", "Administrador"); }, {"C1"}},
            // The address as typed, street and number together; accents and capitals do not count.
            {"Casa", [this] { set("chkDireccion", "ÑANDU 12"); }, {"C1"}},
            {"Casa", [this] { set("chkDireccion", " o'hig "); }, {"C2"}},
            {"Casa", [this] { set("chkDireccion", "*?["); }, {"C3"}},
            // The instalment up to and including the amount, in the currency by its description.
            {"Casa BHU", [this] { set("chkCuotaHasta", "400"); choose("dtcMonedas", "U$S"); }, {"CB6"}},
            {"Casa BHU", [this] { set("chkCuotaHasta", "400,01"); choose("dtcMonedas", "U$S"); }, {"CB6", "CB8"}},
            // The dwelling criteria left ticked do not count for a shop.
            {"Casa", [this] { set("chkDormitorios", "9"); add("dtlComodidades", {"Piscina"}); choose("dtcTipoInm", "Local"); },
             {"L9"}},
            {"Local", [this] { option("optEstado_0"); }, {"L10"}},
        };
        for (const auto &s : searches) {
            reopen();
            choose("dtcTipoInm", s.type);
            s.set();
            click("cmdComenzar");
            // The type is read back from the combo, because a lambda may switch it, as the "Local"
            // case does.
            QCOMPARE(found(c<DataCombo>("dtcTipoInm")->BoundText().toLongLong()), s.expected);
            QVERIFY(w->isVisible());
        }
        // Dialogs are never cleared in this test, so this covers every search above.
        QCOMPARE(env->dialogs().messages(), QStringList());
    }
};

VARNOQUE_TEST_MAIN(TestSearchWizard)
#include "test_searchwizard.moc"
