/*
 * Builds the property search window and turns what it holds into a search. It has four tabs:
 * general criteria, location, amenities and services. Most criteria are a check box whose tick
 * enables the controls it governs. Each lookup and each catalogue list reads from a data control
 * that is handed to addLookup. The three catalogues are built first because the criteria lists and
 * the zone filter read them. criteria() copies every control into a SearchCriteria, and
 * cmdComenzar_Click passes that to buildListingSearch; the result is either shown as a stop or
 * opened in a listing editor. Choosing a property type can disable the instalment criterion and
 * the characteristics frame.
 */
#include "search/frmbusquedapropiedades.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/protegido.h"
#include "platform/spanishorder.h"
#include "platform/widgets/departmentzonefilter.h"
#include "platform/widgets/lookupcombo.h"
#include "platform/widgets/twolistpicker.h"

namespace {

// The captions of the criteria every search reads, in the dark red of required data.
const QColor kRequiredRed(192, 0, 0);
// The selectors find the group boxes by object name, so frame() has to be given exactly these
// names for the captions to turn red.
const QString kRequiredFrames = QStringLiteral(
    "QGroupBox#fraEstado::title, QGroupBox#fraInmueble::title, QGroupBox#fraCaracteristicas::title,"
    " QGroupBox#fraPrecio::title { color: rgb(192, 0, 0); }");

// The object name is what the kRequiredFrames style sheet matches on.
QGroupBox *frame(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QRadioButton *option(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Returns the texts as shown, in list order.
QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The entries of a criteria list as it shows them ("3 - Piscina").
QStringList entries(const TwoListPicker *picker)
{
    // The cast holds because criteriaList always gives a picker a MemoryListStore.
    return entries(static_cast<const MemoryListStore &>(picker->store()).list());
}

QString boundText(const DataCombo *combo)
{
    return combo->BoundText().toString();
}

} // namespace

frmBusquedaPropiedades::frmBusquedaPropiedades(QWidget *parent)
    : EditorWindow(QStringLiteral("frmBusquedaPropiedades"), QStringLiteral("Búsqueda de propiedades"), parent)
{
    // Builds a named data control for a catalogue, reads it once and registers it with addLookup;
    // the criteria lists then take their entries from it.
    auto catalogue = [this](const char *name, const QString &sql) {
        auto *dc = new DataControl(this);
        dc->setObjectName(QLatin1String(name));
        dc->setRecordSource(sql);
        protegido([dc] { dc->Refresh(); }); // a list that cannot be read stays empty
        addLookup(dc);
        return dc;
    };
    // Zones, amenities and services are sorted by description in Spanish order. adcZonas must
    // exist before buildUbicacionTab and the department filter use it.
    adcZonas = catalogue("adcZonas", QStringLiteral("SELECT * FROM ZONAS") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")));
    adcComodidades = catalogue("adcComodidades", QStringLiteral("SELECT * FROM COMODIDADES") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")));
    adcServicios = catalogue("adcServicios", QStringLiteral("SELECT * FROM SERVICIOS") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")));

    // Tab order matters: moveToTab(0) takes a search without a type back to General, and Anterior
    // and Siguiente step by index.
    sstBusquedas = new QTabWidget(this);
    sstBusquedas->setObjectName(QStringLiteral("sstBusquedas"));
    sstBusquedas->addTab(buildGeneralTab(), QStringLiteral("General"));
    sstBusquedas->addTab(buildUbicacionTab(), QStringLiteral("Ubicación Geográfica"));
    // Each id column is the key the picker keeps for an entry of its catalogue; the final true is
    // passed through to TwoListPicker's names.
    m_comodidades = criteriaList(adcComodidades, QStringLiteral("ComodidadId"),
                                 {QStringLiteral("dtlComodidades"), QStringLiteral("Comodidades"),
                                  QStringLiteral("lstComodidadesSeleccionadas"), QStringLiteral("Comodidades elegidas"),
                                  QStringLiteral("cmdAgregarComodidad"), QStringLiteral("cmdQuitarComodidad"),
                                  QStringLiteral("Agregar Comodidad"), QStringLiteral("Quitar Comodidad"), true},
                                 QStringLiteral("Seleccione primero una comodidad"));
    // Option 0 is "all" and is ticked at the start; criteria() reads it as todasLasComodidades.
    sstBusquedas->addTab(
        buildListTab(QStringLiteral("fraComodidades"), m_comodidades, optMasDatosComodidades,
                     QStringLiteral("optMasDatosComodidades"),
                     QStringLiteral("Se incluiran entre los resultados aquellas propiedades que tengan TODAS las "
                                    "Comodidades seleccionadas."),
                     QStringLiteral("Se incluiran entre los resultados aquellas propiedades que tengan ALGUNA de las "
                                    "Comodidades seleccionadas.")),
        QStringLiteral("Comodidades"));
    m_servicios = criteriaList(adcServicios, QStringLiteral("ServicioId"),
                               {QStringLiteral("dtlServicios"), QStringLiteral("Servicios"),
                                QStringLiteral("lstServiciosSeleccionados"), QStringLiteral("Servicios elegidos"),
                                QStringLiteral("cmdAgregarServicio"), QStringLiteral("cmdQuitarServicio"),
                                QStringLiteral("Agregar Servicio"), QStringLiteral("Quitar Servicio"), true},
                               QStringLiteral("Seleccione primero un servicio"));
    sstBusquedas->addTab(
        buildListTab(QStringLiteral("fraServicios"), m_servicios, optMasDatosServicios,
                     QStringLiteral("optMasDatosServicios"),
                     QStringLiteral("Se incluiran entre los resultados aquellas propiedades que tengan TODOS los "
                                    "Servicios seleccionadas."),
                     QStringLiteral("Se incluiran entre los resultados aquellas propiedades que tengan ALGUNO de los "
                                    "Servicios seleccionados.")),
        QStringLiteral("Servicios"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstBusquedas, 1);
    // Anterior and Siguiente step one tab, and moveToTab clamps the step, so pressing either at an
    // end does nothing.
    QWidget *buttons = addCommands({
        {Finalizar, QStringLiteral("Finalizar"), QStringLiteral("Terminar la búsqueda"), [this] { close(); },
         Effect::Plain, QStringLiteral("cmdFinalizar")},
        {Anterior, QStringLiteral("Anterior"), QString(), [this] { moveToTab(sstBusquedas->currentIndex() - 1); },
         Effect::Plain, QStringLiteral("cmdAnterior")},
        {Siguiente, QStringLiteral("Siguiente"), QString(), [this] { moveToTab(sstBusquedas->currentIndex() + 1); },
         Effect::Plain, QStringLiteral("cmdSiguiente")},
        {Comenzar, QStringLiteral("Comenzar"), QStringLiteral("Iniciar la búsqueda con los datos proporcionados"),
         [this] { cmdComenzar_Click(); }, Effect::Plain, QStringLiteral("cmdComenzar")},
    });
    layout->addWidget(buttons);
    // The sheet is set on the window, so it reaches the group boxes inside the tabs.
    setStyleSheet(kRequiredFrames);

    // The signal does not fire for the tab showing at the start, so followTab is called once by
    // hand to set the first state of Anterior and Siguiente.
    connect(sstBusquedas, &QTabWidget::currentChanged, this, [this] { followTab(); });
    followTab();
    // dtcTipoInm exists only after buildGeneralTab, so this connection has to come after the tabs
    // are built. protegido wraps the handler because it reads the types recordset.
    connect(dtcTipoInm, &DataCombo::changed, this, [this] { protegido([this] { dtcTipoInm_Change(); }); });
    // The department narrows the zones offered; zones already chosen stay chosen.
    new DepartmentZoneFilter(dtcDepartamentos, adcZonas, this);
}

// ---- layout

QWidget *frmBusquedaPropiedades::buildGeneralTab()
{
    // The frame is built without a parent; addTab in the constructor gives it one.
    auto *fraGeneral = new QFrame;
    fraGeneral->setObjectName(QStringLiteral("fraGeneral"));

    QGroupBox *fraEstado = frame(fraGeneral, "fraEstado", QStringLiteral("Estado"));
    // Index 1 is "Vigente" and index 0 "En Histórico". criteria() sets vigente exactly when option
    // 0 is not checked.
    optEstado[1] = option(fraEstado, QStringLiteral("optEstado_1"), QStringLiteral("Vigente"));
    optEstado[0] = option(fraEstado, QStringLiteral("optEstado_0"), QStringLiteral("En Histórico"));
    optEstado[1]->setChecked(true);
    auto *estado = new QVBoxLayout(fraEstado);
    estado->addWidget(optEstado[1]);
    estado->addWidget(optEstado[0]);
    estado->addStretch(1);

    // Each row: the criterion's check box, then the controls it governs.
    auto rows = [](QGroupBox *box, const QList<QList<QWidget *>> &lines) {
        auto *grid = new QGridLayout(box);
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < lines[r].size(); ++c)
                grid->addWidget(lines[r][c], r, c, 1, c == lines[r].size() - 1 ? 4 - c : 1);
        grid->setColumnStretch(1, 1);
        // The stretch goes on the empty row after the last line, so the criteria stay together at
        // the top of the box.
        grid->setRowStretch(lines.size(), 1);
    };

    QGroupBox *fraInmueble = frame(fraGeneral, "fraInmueble", QStringLiteral("Inmueble"));
    // Numeric criteria start at "0" so that ticking one never leaves its box empty.
    txtCodigo = valueBox(fraInmueble, "txtCodigo", QStringLiteral("0"), QStringLiteral("Código"));
    // Each lookup makes its own named data control (here adcEmpleados) from the query and
    // registers it with addLookup.
    dtcVistaPor = lookup(fraInmueble, "dtcVistaPor", "adcEmpleados", QStringLiteral("SELECT * FROM EMPLEADOS"),
                         "Nombre", "EmpleadoId", QStringLiteral("Vista por"));
    dtcPromotores = lookup(fraInmueble, "dtcPromotores", "adcPromotores", QStringLiteral("SELECT * FROM PROMOTORES"),
                           "Descripcion", "PromotorId", QStringLiteral("Promotor"));
    dtcTipoNeg = lookup(fraInmueble, "dtcTipoNeg", "adcTipoNeg", QStringLiteral("SELECT * FROM TIPONEG"),
                        "Descripcion", "TipoNegId", QStringLiteral("Tipo de Negocio"));
    dtcTipoInm = lookup(fraInmueble, "dtcTipoInm", "adcTipoInm", QStringLiteral("SELECT * FROM TIPOINM"),
                        "Descripcion", "TipoInmId", QStringLiteral("Tipo de Inmueble"));
    // Every criterion starts unticked, with the controls it governs disabled.
    chkCodigo = criterion(fraInmueble, "chkCodigo", QStringLiteral("Código"), {txtCodigo});
    chkVistaPor = criterion(fraInmueble, "chkVistaPor", QStringLiteral("Vista por:"), {dtcVistaPor});
    chkPromotor = criterion(fraInmueble, "chkPromotor", QStringLiteral("Promotor:"), {dtcPromotores});
    chkTipoNeg = criterion(fraInmueble, "chkTipoNeg", QStringLiteral("Tipo de Negocio:"), {dtcTipoNeg});
    chkTipoInm = criterion(fraInmueble, "chkTipoInm", QStringLiteral("Tipo de Inmueble:"), {dtcTipoInm});
    // The type is always required: criteria() reads dtcTipoInm whether or not this box is ticked,
    // and a search without one stops with NoType. Ticking it at the start keeps the combo enabled.
    chkTipoInm->setChecked(true);
    QPalette red = chkTipoInm->palette();
    red.setColor(QPalette::WindowText, kRequiredRed);
    chkTipoInm->setPalette(red);
    rows(fraInmueble, {{chkCodigo, txtCodigo}, {chkVistaPor, dtcVistaPor}, {chkPromotor, dtcPromotores},
                       {chkTipoNeg, dtcTipoNeg}, {chkTipoInm, dtcTipoInm}});

    // This is kept as a member because dtcTipoInm_Change enables or disables the whole frame by
    // property type.
    fraCaracteristicas = frame(fraGeneral, "fraCaracteristicas", QStringLiteral("Características"));
    txtDormitorios = valueBox(fraCaracteristicas, "txtDormitorios", QStringLiteral("0"), QStringLiteral("Dormitorios"));
    txtBanios = valueBox(fraCaracteristicas, "txtBanios", QStringLiteral("0"), QStringLiteral("Baños"));
    txtGarajes = valueBox(fraCaracteristicas, "txtGarajes", QStringLiteral("0"), QStringLiteral("Garajes"));
    chkDormitorios = criterion(fraCaracteristicas, "chkDormitorios", QStringLiteral("Dormitorios:"), {txtDormitorios});
    chkBanios = criterion(fraCaracteristicas, "chkBanios", QStringLiteral("Baños:"), {txtBanios});
    chkGaraje = criterion(fraCaracteristicas, "chkGaraje", QStringLiteral("Garajes"), {txtGarajes});
    // Cochera and Garaje o Cochera are plain yes/no criteria that govern no control.
    chkCochera = criterion(fraCaracteristicas, "chkCochera", QStringLiteral("Cochera"), {});
    chkGarajeOCochera = criterion(fraCaracteristicas, "chkGarajeOCochera", QStringLiteral("Garaje o Cochera"), {});
    rows(fraCaracteristicas, {{chkDormitorios, txtDormitorios}, {chkBanios, txtBanios}, {chkGaraje, txtGarajes},
                              {chkCochera}, {chkGarajeOCochera}});

    QGroupBox *fraPrecio = frame(fraGeneral, "fraPrecio", QStringLiteral("Precio"));
    txtPrecioDesde = valueBox(fraPrecio, "txtPrecioDesde", QStringLiteral("0"), QStringLiteral("Desde Precio"));
    txtPrecioHasta = valueBox(fraPrecio, "txtPrecioHasta", QStringLiteral("0"), QStringLiteral("Hasta Precio"));
    txtCuotaHasta = valueBox(fraPrecio, "txtCuotaHasta", QStringLiteral("0"), QStringLiteral("Hasta Cuota"));
    dtcMonedas = lookup(fraPrecio, "dtcMonedas", "adcMonedas", QStringLiteral("SELECT * FROM MONEDAS"), "Descripcion",
                        "MonId", QStringLiteral("Moneda de la cuota"));
    chkPrecioDesde = criterion(fraPrecio, "chkPrecioDesde", QStringLiteral("Desde Precio:"), {txtPrecioDesde});
    chkPrecioHasta = criterion(fraPrecio, "chkPrecioHasta", QStringLiteral("Hasta Precio:"), {txtPrecioHasta});
    // The instalment criterion governs both the amount and its currency, so unticking it disables
    // both.
    chkCuotaHasta = criterion(fraPrecio, "chkCuotaHasta", QStringLiteral("Hasta Cuota:"), {txtCuotaHasta, dtcMonedas});
    // The buddy ties the "en" caption to the currency combo for keyboard focus.
    auto *en = new QLabel(QStringLiteral("en"), fraPrecio);
    en->setBuddy(dtcMonedas);
    rows(fraPrecio, {{chkPrecioDesde, txtPrecioDesde}, {chkPrecioHasta, txtPrecioHasta},
                     {chkCuotaHasta, txtCuotaHasta, en, dtcMonedas}});

    auto *grid = new QGridLayout(fraGeneral);
    grid->addWidget(fraEstado, 0, 0);
    grid->addWidget(fraInmueble, 0, 1);
    grid->addWidget(fraCaracteristicas, 1, 0);
    grid->addWidget(fraPrecio, 1, 1);
    grid->setColumnStretch(1, 1);
    return fraGeneral;
}

QWidget *frmBusquedaPropiedades::buildUbicacionTab()
{
    auto *fraUbicacion = new QFrame;
    fraUbicacion->setObjectName(QStringLiteral("fraUbicacion"));
    // The address starts empty, unlike the numeric boxes.
    txtDireccion = valueBox(fraUbicacion, "txtDireccion", QString(), QStringLiteral("Dirección"));
    dtcDepartamentos = lookup(fraUbicacion, "dtcDepartamentos", "adcDepartamentos",
                              QStringLiteral("SELECT * FROM DEPARTAMENTOS") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")), "Descripcion",
                              "DepartamentoId", QStringLiteral("Departamentos"));
    // The zone list reads adcZonas, the same data control the department filter narrows.
    m_zonas = criteriaList(adcZonas, QStringLiteral("ZonaId"),
                           {QStringLiteral("dtlZonas"), QStringLiteral("Zonas"), QStringLiteral("lstZonasSeleccionadas"),
                            QStringLiteral("Zonas elegidas"), QStringLiteral("cmdAgregarZona"),
                            QStringLiteral("cmdQuitarZona"), QStringLiteral("Agregar zona"), QStringLiteral("Quitar Zona"),
                            true},
                           QStringLiteral("Seleccione primero una Zona"));

    chkDireccion = criterion(fraUbicacion, "chkDireccion", QStringLiteral("Dirección:"), {txtDireccion});
    // The zone check box governs the catalogue and ">" but not "<", which is enabled apart from
    // the tick.
    chkZonas = criterion(fraUbicacion, "chkZonas", QStringLiteral("Zonas:"), {m_zonas->catalogueView(), m_zonas->addButton()});
    // "<" comes back with the next zone added, not with the tick.
    connect(chkZonas, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!ticked)
            m_zonas->removeButton()->setEnabled(false);
    });
    // Clearing the department leaves the tick of "Zonas:" as it is.
    chkDepartamento = criterion(fraUbicacion, "chkDepartamento", QStringLiteral("Departamentos:"),
                                {dtcDepartamentos, chkZonas});

    auto *grid = new QGridLayout(fraUbicacion);
    grid->addWidget(chkDireccion, 0, 0);
    grid->addWidget(txtDireccion, 0, 1);
    grid->addWidget(chkDepartamento, 1, 0);
    grid->addWidget(dtcDepartamentos, 1, 1);
    grid->addWidget(chkZonas, 2, 0);
    // The zone picker spans both columns and takes the tab's spare height through the row stretch.
    grid->addWidget(m_zonas, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return fraUbicacion;
}

// `options` is a reference to the member array, so the two buttons built here are the ones
// criteria() reads later.
QWidget *frmBusquedaPropiedades::buildListTab(const QString &name, TwoListPicker *picker, QRadioButton *(&options)[2],
                                              const QString &optionArray, const QString &all, const QString &any)
{
    auto *fra = new QFrame;
    fra->setObjectName(name);
    options[0] = option(fra, optionArray + QStringLiteral("_0"), all);
    options[1] = option(fra, optionArray + QStringLiteral("_1"), any);
    // "All of them" is the default; index 0 holds the first text passed in, and criteria() reads
    // index 0 as "all".
    options[0]->setChecked(true);
    auto *column = new QVBoxLayout(fra);
    // The picker takes all the height; the two options sit under it.
    column->addWidget(picker, 1);
    column->addWidget(options[0]);
    column->addWidget(options[1]);
    return fra;
}

TwoListPicker *frmBusquedaPropiedades::criteriaList(DataControl *catalogue, const QString &idColumn,
                                                    const TwoListPicker::Names &names, const QString &nothingToRemove)
{
    // A criteria list takes an entry twice without a word; "<" speaks when no entry is selected.
    auto *picker = new TwoListPicker(catalogue, idColumn, QStringLiteral("Descripcion"), new MemoryListStore, names,
                                     {QString(), QString(), nothingToRemove}, this);
    // "<" starts disabled. For zones it is also disabled again whenever chkZonas is unticked.
    picker->removeButton()->setEnabled(false);
    return picker;
}

QCheckBox *frmBusquedaPropiedades::criterion(QWidget *parent, const char *name, const QString &caption,
                                             QList<QWidget *> governed)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    // The tick only enables: texts, choices and lists stay as they are.
    connect(box, &QCheckBox::toggled, this, [governed](bool ticked) {
        for (QWidget *w : governed)
            w->setEnabled(ticked);
    });
    // Matches the box's first, unticked state: nothing it governs can be edited until it is
    // ticked.
    for (QWidget *w : governed)
        w->setEnabled(false);
    return box;
}

QLineEdit *frmBusquedaPropiedades::valueBox(QWidget *parent, const char *name, const QString &text,
                                            const QString &label)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    // Built with no label of their own, the boxes are named for accessibility by the caption of
    // their criterion.
    box->setAccessibleName(label);
    return box;
}

LookupCombo *frmBusquedaPropiedades::lookup(QWidget *parent, const char *combo, const char *dataControl,
                                            const QString &sql, const char *listField, const char *boundColumn,
                                            const QString &label)
{
    auto *c = new LookupCombo({QLatin1String(combo), QLatin1String(dataControl), sql, QLatin1String(listField),
                               QLatin1String(boundColumn)},
                              parent);
    c->setAccessibleName(label);
    // The combo's own data control is registered like the catalogues built in the constructor.
    addLookup(c->rows());
    return c;
}

// ---- handlers

// Bank instalments only for the bank types, characteristics only for houses and apartments. A type the
// user defined behaves like the built-in type its IgualQue names; without one nothing changes.
void frmBusquedaPropiedades::dtcTipoInm_Change()
{
    // A built-in type code maps straight to its family. Any other code is looked up in the types
    // table for its IgualQue.
    const ListingFamily *family = ListingFamilies::forTypeCode(boundText(dtcTipoInm));
    if (!family && !dtcTipoInm->BoundText().isNull()) {
        Recordset &types = dtcTipoInm->rows()->recordset();
        // The search starts from the first row, whatever row the recordset was left on.
        types.MoveFirst();
        if (types.find(QStringLiteral("TipoInmId"), QStringLiteral("="), dtcTipoInm->BoundText()))
            family = ListingFamilies::forTypeCode(types.value(QStringLiteral("IgualQue")).toString());
    }
    // Without a family, either because nothing is chosen or IgualQue names no known type, the
    // instalment and characteristics controls keep their state.
    if (!family)
        return;
    // The instalment criterion is unticked before it is disabled. That also disables its amount
    // and currency, and it keeps a ticked instalment criterion from reaching a non-bank search.
    if (!family->bank())
        chkCuotaHasta->setChecked(false);
    chkCuotaHasta->setEnabled(family->bank());
    fraCaracteristicas->setEnabled(family->dwelling());
}

void frmBusquedaPropiedades::moveToTab(int tab)
{
    // Example: from the first tab, Anterior asks for -1 and lands on 0; past the last tab it lands
    // on count() - 1.
    sstBusquedas->setCurrentIndex(qBound(0, tab, sstBusquedas->count() - 1));
}

void frmBusquedaPropiedades::followTab()
{
    const int tab = sstBusquedas->currentIndex();
    // Anterior is off on the first tab and Siguiente off on the last; the other commands stay as
    // they are.
    setCommandEnabled(Anterior, tab > 0);
    setCommandEnabled(Siguiente, tab < sstBusquedas->count() - 1);
}

SearchCriteria frmBusquedaPropiedades::criteria() const
{
    SearchCriteria c;
    // The type is read whether or not chkTipoInm is ticked.
    c.dtcTipoInm = boundText(dtcTipoInm);
    // vigente is true unless "En Histórico" is chosen.
    c.vigente = !optEstado[0]->isChecked();

    c.chkCodigo = chkCodigo->isChecked();
    c.txtCodigo = txtCodigo->text();
    c.chkVistaPor = chkVistaPor->isChecked();
    c.dtcVistaPor = boundText(dtcVistaPor);
    c.chkPromotor = chkPromotor->isChecked();
    c.dtcPromotores = boundText(dtcPromotores);
    c.chkTipoNeg = chkTipoNeg->isChecked();
    c.dtcTipoNeg = boundText(dtcTipoNeg);

    c.chkDormitorios = chkDormitorios->isChecked();
    c.txtDormitorios = txtDormitorios->text();
    c.chkBanios = chkBanios->isChecked();
    c.txtBanios = txtBanios->text();
    c.chkGaraje = chkGaraje->isChecked();
    c.txtGarajes = txtGarajes->text();
    c.chkCochera = chkCochera->isChecked();
    c.chkGarajeOCochera = chkGarajeOCochera->isChecked();

    c.chkPrecioDesde = chkPrecioDesde->isChecked();
    c.txtPrecioDesde = txtPrecioDesde->text();
    c.chkPrecioHasta = chkPrecioHasta->isChecked();
    c.txtPrecioHasta = txtPrecioHasta->text();
    c.chkCuotaHasta = chkCuotaHasta->isChecked();
    c.txtCuotaHasta = txtCuotaHasta->text();
    // The bank rows hold the currency's description, not its id.
    if (!dtcMonedas->BoundText().isNull())
        c.moneda = dtcMonedas->itemText(dtcMonedas->currentIndex());

    c.chkDireccion = chkDireccion->isChecked();
    c.txtDireccion = txtDireccion->text();
    c.chkDepartamento = chkDepartamento->isChecked();
    c.dtcDepartamentos = boundText(dtcDepartamentos);
    c.chkZonas = chkZonas->isChecked();
    // Zones are read even when chkZonas is unticked; the flag beside them says whether they apply.
    c.lstZonasSeleccionadas = entries(m_zonas);

    c.lstComodidadesSeleccionadas = entries(m_comodidades);
    // Option 0 is the "TODAS" text, so a checked option 0 asks for every selected amenity; option
    // 1 asks for any.
    c.todasLasComodidades = optMasDatosComodidades[0]->isChecked();
    c.lstServiciosSeleccionados = entries(m_servicios);
    c.todosLosServicios = optMasDatosServicios[0]->isChecked();
    return c;
}

// Every stop is decided before the editor is shown, so a stopped search leaves an open editor as it was.
void frmBusquedaPropiedades::cmdComenzar_Click()
{
    const ListingSearch search = buildListingSearch(criteria());
    switch (search.stop) {
    // The message shows with no title, and the window goes back to General, where the type is
    // chosen.
    case ListingSearch::NoType:
        MsgBox(search.message, Msg::OKOnly);
        moveToTab(0);
        return;
    case ListingSearch::MissingCriterion:
        // A missing criterion is reported with the title buildListingSearch gives, and the window
        // stays on its current tab.
        MsgBox(search.message, Msg::OKOnly, search.title);
        return;
    case ListingSearch::None:
        break;
    }
    // The hand-over shows the hourglass while the editor reads; an editor that keeps its pending input
    // receives nothing. One that gave it up may stand on another tab: the listings found come into sight.
    if (ListingEditor *editor = ListingEditors::open(*search.family, search.family->tipo, search.sql, search.params)) {
        // Results are opened for browsing only, then the editor's list of them is brought into
        // view.
        editor->browseOnly();
        editor->showList();
    }
}
