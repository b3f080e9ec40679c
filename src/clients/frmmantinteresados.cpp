/*
 * Edits a client's interest profiles (INTERESADOS rows) and matches them against listings. Four
 * tabs hold the property type, feature check boxes, department and zone choice, price range, room
 * counts and wanted comforts and services. Three TwoListPickers keep the chosen zones, comforts
 * and services in link tables keyed by client id. mostrarPerfilDe sets the client, filters the
 * rows, reloads the pickers and begins a new profile when none exists. Inputs are disabled while
 * browsing, enabled by nuevo and editar, and disabled again by guardar or cancelar. guardar
 * validates and converts the typed numbers, writes, and then runs the matching, whose count can be
 * opened in a listing editor.
 */
#include "frmmantinteresados.h"

#include "platform/formhelpers.h"
#include "platform/values.h"

#include "platform/bound.h"
#include "platform/contracts/listingeditor.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/spanishorder.h"
#include "platform/widgets/departmentzonefilter.h"
#include "platform/widgets/twolistpicker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString kRequired = QStringLiteral("Los datos en rojo son requeridos.");
const QString kBadPrice = QStringLiteral("Los precios deben ser números, por ejemplo 150000 o 1500,50.");
const QString kNegativePrice = QStringLiteral("Los precios no pueden ser negativos.");
const QString kBadRooms = QStringLiteral("Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.");
const QString kAtencion = QStringLiteral("Atención");
// Title of the message boxes that report a match count.
const QString kCoincidencias = QStringLiteral("Coincidencias");

// The label belongs to the given frame; required ones get FormHelpers' required mark.
QLabel *label(QWidget *parent, const QString &text, bool required = false)
{
    auto *l = new QLabel(text, parent);
    if (required)
        FormHelpers::markRequired(l);
    return l;
}

} // namespace

// The data controls come first, because buildLayout binds boxes to adcInteresados and builds
// pickers over the zone, comfort and service lists. loadLists then fills every combo and reads the
// profiles. The department-zone filter is created once the departments combo has its list.
frmMantInteresados::frmMantInteresados(QWidget *parent)
    : EditorWindow(QStringLiteral("frmMantInteresados"), QStringLiteral("Mantenimiento de Intereses del Cliente"), parent)
{
    // Reference lists in Spanish order of their descriptions.
    const QString byDescription = SpanishOrder::orderBy(QStringLiteral("DESCRIPCION"));
    // Starts over all profiles; mostrarPerfilDe and "Actualizar" narrow it to one client by
    // parameter.
    adcInteresados = FormHelpers::dataControl(this, QStringLiteral("adcInteresados"),
                                               QStringLiteral("SELECT * FROM INTERESADOS"));
    adcInteresados->setBaseTable(QStringLiteral("INTERESADOS"));
    setMainData(adcInteresados);
    adcTiposInmuebles =
        FormHelpers::dataControl(this, QStringLiteral("adcTiposInmuebles"), QStringLiteral("SELECT * FROM TIPOINM") + byDescription);
    adcTiposNegocios =
        FormHelpers::dataControl(this, QStringLiteral("adcTiposNegocios"), QStringLiteral("SELECT * FROM TIPONEG") + byDescription);
    adcMonedas = FormHelpers::dataControl(this, QStringLiteral("adcMonedas"), QStringLiteral("SELECT * FROM MONEDAS") + byDescription);
    adcDepartamentos = FormHelpers::dataControl(this, QStringLiteral("adcDepartamentos"),
                                                QStringLiteral("SELECT * FROM DEPARTAMENTOS") + byDescription);
    adcZonas = FormHelpers::dataControl(this, QStringLiteral("adcZonas"), QStringLiteral("SELECT * FROM ZONAS") + byDescription);
    adcComodidades = FormHelpers::dataControl(this, QStringLiteral("adcComodidades"),
                                              QStringLiteral("SELECT * FROM COMODIDADES") + byDescription);
    adcServicios = FormHelpers::dataControl(this, QStringLiteral("adcServicios"),
                                            QStringLiteral("SELECT * FROM SERVICIOS") + byDescription);
    // Its design query only stands in until the first matching sets the statement.
    adcCoincidencias =
        FormHelpers::dataControl(this, QStringLiteral("adcCoincidencias"), QStringLiteral("SELECT * FROM ACCESOS"));
    // The window stays open between clients: rows added meanwhile in the reference editors (a new zone or
    // department) are offered when a profile is begun or edited.
    for (DataControl *dc : {adcTiposInmuebles, adcTiposNegocios, adcMonedas, adcDepartamentos, adcZonas, adcComodidades,
                            adcServicios})
        addLookup(dc);

    buildLayout();
    connect(adcInteresados, &DataControl::moveComplete, this, &frmMantInteresados::adcInteresados_MoveComplete);
    loadLists();
    m_zoneFilter = new DepartmentZoneFilter(dtcDepartamentos, adcZonas, this);
    // A narrowing enables the zones check box whatever state the window is in.
    connect(m_zoneFilter, &DepartmentZoneFilter::narrowed, this, [this] { chkZonas->setEnabled(true); });

    // Browsing until "Nuevo" or "Editar".
    setEnabled({txtPrecioDesde, txtPrecioHasta, txtDormitorios, txtBanios, txtGarajes}, false);
    // Covers all eleven feature boxes, including "Cochera" on the Comodidades tab.
    for (BoundCheckBox *c : chkFields)
        c->setEnabled(false);
    chkZonas->setEnabled(false);
    // The zone arrows stay off until chkZonas is checked by a click (chkZonas_Click).
    m_zonas->setArrowsEnabled(false);
    setEnabled(listButtons(), false);
}

// ---- layout

void frmMantInteresados::buildLayout()
{
    // General must be built before Comodidades, because that tab places chkFields[10], which
    // buildGeneralTab creates.
    auto *main = new QVBoxLayout(this);
    sstApartamentos = new QTabWidget(this);
    sstApartamentos->setObjectName(QStringLiteral("sstApartamentos"));
    sstApartamentos->addTab(buildGeneralTab(), QStringLiteral("General"));
    sstApartamentos->addTab(buildPrecioTab(), QStringLiteral("Precio"));
    sstApartamentos->addTab(buildComodidadesTab(), QStringLiteral("Comodidades"));
    sstApartamentos->addTab(buildServiciosTab(), QStringLiteral("Servicios"));
    main->addWidget(sstApartamentos, 1);

    // A profile being added offers neither "Nuevo" nor "Editar", one being edited no second "Editar"; neither
    // can be deleted. "Guardar" and "Cancelar" serve only while a profile is added or edited.
    main->addWidget(addCommands({
        // A profile being edited is not dropped by beginning another.
        {Nuevo, QStringLiteral("Nuevo"), QString(), [this] { nuevo(); }, Effect::Rereads, kNotWhileAdding},
        {Editar, QStringLiteral("Editar"), QString(), [this] { editar(); }, Effect::Plain, kOnlyWhileBrowsing},
        {Guardar, QStringLiteral("Guardar"), QString(), [this] { guardar(); }, Effect::Plain, kOnlyWhileEditing},
        {Buscar, QStringLiteral("Buscar"), QString(), [this] { BuscarInmuebles(); }},
        {Actualizar, QStringLiteral("Actualizar"), QString(),
         [this] {
             // Filters again by m_clienteid, the client set by mostrarPerfilDe, and rereads that
             // client's profiles.
             adcInteresados->setRecordSource(QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=?"),
                                             {m_clienteid});
             adcInteresados->Refresh();
         },
         Effect::Rereads},
        {Cancelar, QStringLiteral("Cancelar"), QString(), [this] { cancelar(); }, Effect::Plain, kOnlyWhileEditing},
        {Eliminar, QStringLiteral("Eliminar"), QString(), [this] { eliminar(); }, Effect::Plain, kOnlyWhileBrowsing},
        {Cerrar, QStringLiteral("Cerrar"), QString(), [this] { close(); }},
    }));
    // Buscar has no state limit: matching uses whatever the boxes and pickers hold at that moment.
    resize(780, 520);
}

// The property type combo spans row 0. The feature column fills rows 1 to 3 on the left, with the
// department combo, the zones check box and the zone picker on the right.
QWidget *frmMantInteresados::buildGeneralTab()
{
    auto *fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraGeneral"));
    auto *grid = new QGridLayout(fra);

    dtcTipoInm = new DataCombo(fra);
    dtcTipoInm->setObjectName(QStringLiteral("dtcTipoInm"));
    grid->addWidget(label(fra, QStringLiteral("Seleccione el tipo de inmueble:")), 0, 0);
    grid->addWidget(dtcTipoInm, 0, 1, 1, 3);

    const struct {
        const char *caption;
        const char *column;
    } features[] = {{"Frente:", "Frente"},     {"Escalera:", "Escalera"}, {"Interior:", "Interior"},
                    {"Contrafrente:", "ContraFrente"}, {"Pb:", "Pb"},   {"Esquina:", "Esquina"},
                    {"Ascensor:", "Ascensor"}, {"P.House:", "PHouse"},  {"Un ambiente:", "UnAmbiente"},
                    {"Duplex:", "Duplex"},     {"Cochera", "Cochera"}};
    // One box per features entry, each bound to its column. Box 10 gets its own text, because it
    // stands without a label on the Comodidades tab.
    for (int i = 0; i < 11; ++i) {
        chkFields[i] = new BoundCheckBox(fra);
        chkFields[i]->setObjectName(QStringLiteral("chkFields_%1").arg(i));
        chkFields[i]->bind(adcInteresados, QString::fromLatin1(features[i].column));
    }
    chkFields[10]->setText(QStringLiteral("Cochera"));
    // The feature boxes stand in one column in this order, whatever their indexes.
    const int shown[] = {0, 2, 5, 4, 3, 1, 6, 7, 8, 9};
    auto *featureBox = new QGridLayout;
    int row = 0;
    for (int i : shown) {
        featureBox->addWidget(label(fra, QString::fromUtf8(features[i].caption)), row, 0);
        featureBox->addWidget(chkFields[i], row, 1);
        ++row;
    }
    featureBox->setRowStretch(row, 1);
    grid->addLayout(featureBox, 1, 0, 3, 1);

    dtcDepartamentos = new DataCombo(fra);
    dtcDepartamentos->setObjectName(QStringLiteral("dtcDepartamentos"));
    chkZonas = new QCheckBox(QStringLiteral("Zonas:"), fra);
    chkZonas->setObjectName(QStringLiteral("chkZonas"));
    // QCheckBox::clicked fires on a user click (or click()), not on setChecked, so checking the
    // box in code leaves the arrows as they are.
    connect(chkZonas, &QCheckBox::clicked, this, [this] { chkZonas_Click(); });
    // Zones chosen for the client are stored in BUSCAZONAS by ClienteId and ZonaId. There is no
    // question before removing, only a message when no zone is selected to remove.
    m_zonas = wantedPicker(fra, adcZonas, QStringLiteral("ZONAS"), QStringLiteral("ZonaId"), QStringLiteral("BUSCAZONAS"),
                           QStringLiteral("rsZonasSeleccionadas"),
                           {QStringLiteral("dtgZonas"), QStringLiteral("LISTA DE ZONAS"),
                            QStringLiteral("dtgZonasSeleccionadas"), QStringLiteral("ZONAS SELECCIONADAS"),
                            QStringLiteral("cmdAgregarZona"), QStringLiteral("cmdQuitarZona"), QString(), QString()},
                           QStringLiteral("La zona ya esta agregada a la lista"), QString(),
                           QStringLiteral("Seleccione primero una Zona"));
    // This catalogue grid is the zone control that inputs() enables and disables.
    dtgZonas = m_zonas->catalogueView();

    auto *departamento = label(fra, QStringLiteral("Departamento/Provincia/Estado:"));
    departamento->setBuddy(dtcDepartamentos);
    grid->addWidget(departamento, 1, 1);
    grid->addWidget(dtcDepartamentos, 1, 2, 1, 2);
    grid->addWidget(chkZonas, 2, 1);
    grid->addWidget(m_zonas, 3, 1, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return fra;
}

// All four labels are marked required, and guardar checks exactly these four controls before
// saving.
QWidget *frmMantInteresados::buildPrecioTab()
{
    auto *fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraPrecio"));
    auto *grid = new QGridLayout(fra);
    dtcTiposNegocios = new DataCombo(fra);
    dtcTiposNegocios->setObjectName(QStringLiteral("dtcTiposNegocios"));
    dtcMonedas = new DataCombo(fra);
    dtcMonedas->setObjectName(QStringLiteral("dtcMonedas"));
    txtPrecioDesde = new BoundTextBox(fra);
    txtPrecioDesde->setObjectName(QStringLiteral("txtPrecioDesde"));
    txtPrecioHasta = new BoundTextBox(fra);
    txtPrecioHasta->setObjectName(QStringLiteral("txtPrecioHasta"));
    // The price boxes are bound for display, but on save storeTypedNumbers converts their text and
    // writes the numbers itself.
    txtPrecioDesde->bind(adcInteresados, QStringLiteral("Precio1"));
    txtPrecioHasta->bind(adcInteresados, QStringLiteral("Precio2"));
    const struct {
        const char *caption;
        QWidget *control;
    } rows[] = {{"Tipo de negocio:", dtcTiposNegocios},
                {"Moneda:", dtcMonedas},
                {"Desde Precio:", txtPrecioDesde},
                {"Hasta Precio:", txtPrecioHasta}};
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(label(fra, QString::fromUtf8(row.caption), true), r, 0);
        grid->addWidget(row.control, r, 1);
        ++r;
    }
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return fra;
}

QWidget *frmMantInteresados::buildComodidadesTab()
{
    auto *fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraComodidades"));
    auto *v = new QVBoxLayout(fra);
    auto *grid = new QGridLayout;
    txtDormitorios = new BoundTextBox(fra);
    txtDormitorios->setObjectName(QStringLiteral("txtDormitorios"));
    txtBanios = new BoundTextBox(fra);
    txtBanios->setObjectName(QStringLiteral("txtBanios"));
    txtGarajes = new BoundTextBox(fra);
    txtGarajes->setObjectName(QStringLiteral("txtGarajes"));
    txtDormitorios->bind(adcInteresados, QStringLiteral("Dormitorios"));
    txtBanios->bind(adcInteresados, QStringLiteral("Banios"));
    txtGarajes->bind(adcInteresados, QStringLiteral("Garajes"));
    grid->addWidget(label(fra, QStringLiteral("Dormitorios:")), 0, 0);
    grid->addWidget(txtDormitorios, 0, 1);
    grid->addWidget(label(fra, QStringLiteral("Banios:")), 0, 2);
    grid->addWidget(txtBanios, 0, 3);
    grid->addWidget(label(fra, QStringLiteral("Garajes:")), 0, 4);
    grid->addWidget(txtGarajes, 0, 5);
    // The "Cochera" box moves here from the General frame once this grid joins the tab's layout.
    grid->addWidget(chkFields[10], 0, 6);
    v->addLayout(grid);

    // Comforts are stored in BUSCACOMODIDADES by ClienteId and ComodidadId, and removing one asks
    // for confirmation.
    m_wanted[Comodidades] = wantedPicker(
        fra, adcComodidades, QStringLiteral("COMODIDADES"), QStringLiteral("ComodidadId"), QStringLiteral("BUSCACOMODIDADES"),
        QStringLiteral("rsComodidadesSeleccionadas"),
        {QStringLiteral("dtgComodidades"), QStringLiteral("LISTA DE COMODIDADES"),
         QStringLiteral("dtgComodidadesSeleccionadas"), QStringLiteral("COMODIDADES SELECCIONADAS"),
         QStringLiteral("cmdRightOne_1"), QStringLiteral("cmdLeftOne_1"), QString(), QString()},
        QStringLiteral("La comodidad seleccionada ya fue agregada"), QStringLiteral("Confirma que desea quitar la comodidad "));
    v->addWidget(m_wanted[Comodidades], 1);
    return fra;
}

QWidget *frmMantInteresados::buildServiciosTab()
{
    auto *fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraServicios"));
    auto *v = new QVBoxLayout(fra);
    // Services are stored in BUSCASERVICIOS by ClienteId and ServicioId, and removing one asks for
    // confirmation.
    m_wanted[Servicios] = wantedPicker(
        fra, adcServicios, QStringLiteral("SERVICIOS"), QStringLiteral("ServicioId"), QStringLiteral("BUSCASERVICIOS"),
        QStringLiteral("rsServiciosSeleccionados"),
        {QStringLiteral("dtgServicios"), QStringLiteral("LISTA DE SERVICIOS"),
         QStringLiteral("dtgServiciosSeleccionados"), QStringLiteral("SERVICIOS SELECCIONADAS"),
         QStringLiteral("cmdRightOne_0"), QStringLiteral("cmdLeftOne_0"), QString(), QString()},
        QStringLiteral("El servicio seleccionado ya fue agregado"), QStringLiteral("Confirma que desea quitar el servicio "));
    v->addWidget(m_wanted[Servicios], 1);
    return fra;
}

void frmMantInteresados::loadLists()
{
    // All seven reference lists are read again, then set as the combos' row sources.
    protegido([this] {
        for (DataControl *dc : {adcTiposInmuebles, adcTiposNegocios, adcMonedas, adcDepartamentos, adcZonas,
                                adcComodidades, adcServicios})
            dc->Refresh();
        dtcTipoInm->setRowSource(adcTiposInmuebles, QStringLiteral("Descripcion"), QStringLiteral("TipoInmId"));
        dtcTiposNegocios->setRowSource(adcTiposNegocios, QStringLiteral("Descripcion"), QStringLiteral("TipoNegId"));
        // The currency combo stores the description itself, so the profile's Moneda column holds
        // that text, not an id.
        dtcMonedas->setRowSource(adcMonedas, QStringLiteral("Descripcion"), QStringLiteral("Descripcion"));
        dtcDepartamentos->setRowSource(adcDepartamentos, QStringLiteral("Descripcion"), QStringLiteral("DepartamentoId"));
        // The department combo is not bound to the profile. It starts with no choice and only
        // drives the zone filter.
        dtcDepartamentos->setBoundText(QVariant());
        dtcTipoInm->bind(adcInteresados, QStringLiteral("TipoInmId"));
        dtcTiposNegocios->bind(adcInteresados, QStringLiteral("TipoNegId"));
        dtcMonedas->bind(adcInteresados, QStringLiteral("Moneda"));
        // Profiles are read after the three combos are bound to their columns.
        adcInteresados->Refresh();
    });
}

TwoListPicker *frmMantInteresados::wantedPicker(QWidget *parent, DataControl *catalogue, const QString &catalogueTable,
                                                const QString &idColumn, const QString &linkTable, const QString &chosenRows,
                                                const TwoListPicker::Names &names, const QString &alreadyAdded,
                                                const QString &removeQuestion, const QString &nothingToRemove)
{
    // The store works on the link table, with ClienteId as owner column and idColumn as item
    // column, next to the catalogue table and its id column. It is parented to the window, while
    // the picker belongs to the tab frame.
    auto *store = new LinkTableStore({linkTable, QStringLiteral("ClienteId"), idColumn, QString(), QString(),
                                      catalogueTable, idColumn},
                                     this);
    store->rows()->setObjectName(chosenRows);
    return new TwoListPicker(catalogue, idColumn, QStringLiteral("Descripcion"), store, names,
                             {alreadyAdded, removeQuestion, nothingToRemove}, parent);
}

// ---- enabling

QList<QWidget *> frmMantInteresados::inputs() const
{
    // The controls switched together by nuevo, editar and guardar: five boxes, the eleven
    // features, four combos and the zone catalogue grid. chkZonas and the list buttons are handled
    // separately.
    QList<QWidget *> list{txtPrecioDesde, txtPrecioHasta, txtDormitorios, txtBanios, txtGarajes};
    for (BoundCheckBox *c : chkFields)
        list << c;
    list << dtcTipoInm << dtcDepartamentos << dtgZonas << dtcTiposNegocios << dtcMonedas;
    return list;
}

QList<QWidget *> frmMantInteresados::listButtons() const
{
    // The add and remove buttons of services and comforts. The zone picker's arrows go through
    // setArrowsEnabled instead.
    return {m_wanted[Servicios]->addButton(), m_wanted[Comodidades]->addButton(), m_wanted[Servicios]->removeButton(),
            m_wanted[Comodidades]->removeButton()};
}

void frmMantInteresados::setEnabled(const QList<QWidget *> &widgets, bool enabled)
{
    for (QWidget *w : widgets)
        w->setEnabled(enabled);
}

// ---- commands

bool frmMantInteresados::mostrarPerfilDe(qlonglong clienteId)
{
    // Returns false, leaving the current client and profile in place, when confirmDiscard refuses.
    if (!confirmDiscard())
        return false;
    m_clienteid = int(clienteId);
    // The client id goes in as a parameter of the profile statement.
    adcInteresados->setRecordSource(QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=?"), {clienteId});
    adcInteresados->Refresh();
    // The lists follow the client even when he has no profile yet.
    CargarListas();
    // A client without a profile goes straight into a new one, through the same command handler as
    // the "Nuevo" button.
    if (rowCount() == 0)
        cmdMenu_Click(Nuevo);
    return true;
}

void frmMantInteresados::nuevo()
{
    // An id below 1 means no client has been shown yet.
    if (m_clienteid < 1) {
        MsgBox(QStringLiteral("Seleccione primero un cliente"), Msg::OKOnly, kAtencion);
        return;
    }
    if (!adcInteresados->isOpen())
        adcInteresados->Refresh();
    adcInteresados->AddNew();
    // The new row is tied to the current client before editing starts.
    adcInteresados->setValue(QStringLiteral("ClienteId"), m_clienteid);
    beginAdding();
    setEnabled(inputs(), true);
    chkZonas->setEnabled(true);
    setEnabled(listButtons(), true);
}

void frmMantInteresados::editar()
{
    if (!FormHelpers::hasCurrentRow(adcInteresados))
        return;
    beginEditing();
    setEnabled(inputs(), true);
    setEnabled(listButtons(), true);
}

bool frmMantInteresados::validateTypedNumbers()
{
    // A price must parse and not be negative. "1500,50" passes, "-5" parses but gets the
    // negative-price message, and "abc" gets the bad-price message. The focus goes to the first
    // failing box.
    for (BoundTextBox *price : {txtPrecioDesde, txtPrecioHasta}) {
        const std::optional<double> amount = Values::parseNumber(price->text());
        if (!amount || *amount < 0) {
            focusField(price);
            MsgBox(amount ? kNegativePrice : kBadPrice, Msg::Exclamation);
            return false;
        }
    }
    // Room counts may be empty; otherwise roomCount must accept the text.
    for (BoundTextBox *rooms : {txtDormitorios, txtBanios, txtGarajes}) {
        if (!rooms->text().trimmed().isEmpty() && !roomCount(rooms->text())) {
            focusField(rooms);
            MsgBox(kBadRooms, Msg::Exclamation);
            return false;
        }
    }
    return true;
}

// The boxes hold text as typed ("1500,50"); the row receives the numbers. A new row gets every box,
// so that a box left empty is stored empty rather than as the table's default.
void frmMantInteresados::storeTypedNumbers()
{
    // When editing, only boxes changed since the row was loaded are written.
    const bool adding = adcInteresados->editMode() == DataControl::adEditAdd;
    const struct {
        BoundTextBox *box;
        const char *column;
        bool decimal;
    } boxes[] = {{txtPrecioDesde, "Precio1", true},
                 {txtPrecioHasta, "Precio2", true},
                 {txtDormitorios, "Dormitorios", false},
                 {txtBanios, "Banios", false},
                 {txtGarajes, "Garajes", false}};
    for (const auto &b : boxes) {
        if (!adding && !b.box->isChanged())
            continue;
        QVariant v;
        // Empty text is stored as null. The dereferences hold only because guardar has already
        // passed validateTypedNumbers, so this must not be called before that check succeeds.
        if (!b.box->text().trimmed().isEmpty())
            v = b.decimal ? QVariant(*Values::parseNumber(b.box->text()))
                          : QVariant(qlonglong(*roomCount(b.box->text())));
        adcInteresados->setValue(QString::fromLatin1(b.column), v);
        // Clearing the flag stops a later save of the same row from writing the box again.
        b.box->clearChanged();
    }
}

void frmMantInteresados::guardar()
{
    if (!FormHelpers::hasCurrentRow(adcInteresados))
        return;
    // Checks the business type, currency, lower price and upper price in that order, and focuses
    // the first one missing.
    QWidget *missing = nullptr;
    if (FormHelpers::isBlank(dtcTiposNegocios->BoundText()))
        missing = dtcTiposNegocios;
    else if (FormHelpers::isBlank(dtcMonedas->BoundText()))
        missing = dtcMonedas;
    else if (txtPrecioDesde->text().trimmed().isEmpty())
        missing = txtPrecioDesde;
    else if (txtPrecioHasta->text().trimmed().isEmpty())
        missing = txtPrecioHasta;
    if (missing) {
        focusField(missing);
        MsgBox(kRequired, Msg::OKOnly);
        return;
    }
    if (!validateTypedNumbers())
        return;
    storeTypedNumbers();
    if (!protegido([this] { adcInteresados->Update(); }))
        return; // still editing, with what was typed
    // After a successful write, a failed reread does not keep the window in editing.
    protegido([this] { adcInteresados->Refresh(); }); // the row is written: browsing goes on either way

    endEditing();
    setEnabled(inputs(), false);
    chkZonas->setEnabled(false);
    setEnabled(listButtons(), false);
    sstApartamentos->setCurrentIndex(0);
    // The saved profile is matched at once against the listings.
    BuscarInmuebles();
}

void frmMantInteresados::cancelar()
{
    discardInput();
    if (FormHelpers::rowCount(adcInteresados) > 0)
        adcInteresados->MoveFirst();
    endEditing();
    // This set is narrower than inputs(): the feature boxes, the property type combo and chkZonas
    // keep their current state.
    setEnabled({txtPrecioDesde, txtPrecioHasta, txtDormitorios, txtBanios, txtGarajes, dtcDepartamentos, dtgZonas,
                dtcTiposNegocios, dtcMonedas},
               false);
    setEnabled(listButtons(), false);
}

void frmMantInteresados::eliminar()
{
    const Recordset *rs = adcInteresados->recordsetOrNull();
    // Nothing happens for a row still being added, or when there is no open recordset with a
    // current row.
    if (adcInteresados->editMode() == DataControl::adEditAdd || !rs || !rs->isOpen() || !rs->hasCurrentRow())
        return;
    if (MsgBox(QStringLiteral("Confirma que desea eliminar el perfil de interés de este cliente ?"), Msg::YesNo,
               kAtencion) != Msg::Yes)
        return;
    {
        // The hourglass is scoped to the delete and reread, so it is gone before the confirmation
        // message appears.
        Hourglass busy;
        adcInteresados->Delete();
        adcInteresados->Refresh();
    }
    MsgBox(QStringLiteral("El perfil de interés ha sido eliminado con éxito"));
}

// ---- matching

ProfileWishes frmMantInteresados::wishes() const
{
    ProfileWishes w;
    // The two type ids are trimmed, while the number boxes are passed as typed, for
    // buildProfileStatement to check.
    w.tipoInm = dtcTipoInm->BoundText().toString().trimmed();
    w.tipoNeg = dtcTiposNegocios->BoundText().toString().trimmed();
    w.precioDesde = txtPrecioDesde->text();
    w.precioHasta = txtPrecioHasta->text();
    w.dormitorios = txtDormitorios->text();
    w.banios = txtBanios->text();
    w.garajes = txtGarajes->text();
    w.cochera = chkFields[10]->checkState() == Qt::Checked;
    w.usarZonas = chkZonas->checkState() == Qt::Checked;
    for (qlonglong id : m_wanted[Comodidades]->chosenIds())
        w.comodidades << long(id);
    for (qlonglong id : m_wanted[Servicios]->chosenIds())
        w.servicios << long(id);
    for (qlonglong id : m_zonas->chosenIds())
        w.zonas << long(id);
    return w;
}

void frmMantInteresados::BuscarInmuebles()
{
    const ProfileWishes w = wishes();
    if (w.tipoInm.isEmpty())
        return; // no type chosen: nothing to match, nothing shown
    // Each problem buildProfileStatement reports becomes a message and stops the matching. Only
    // None goes on to run the statement.
    const ProfileStatement statement = buildProfileStatement(w);
    switch (statement.problem) {
    case ProfileStatement::None: break;
    case ProfileStatement::NoType:
    case ProfileStatement::UnknownType:
        MsgBox(QStringLiteral("Debe seleccionar el tipo de inmueble"), Msg::OKOnly);
        sstApartamentos->setCurrentIndex(0);
        return;
    case ProfileStatement::NoBusinessType:
        MsgBox(kRequired, Msg::OKOnly);
        return;
    case ProfileStatement::BadPrice:
        MsgBox(kBadPrice, Msg::Exclamation);
        return;
    case ProfileStatement::BadRooms:
        MsgBox(kBadRooms, Msg::Exclamation);
        return;
    }
    // The statement runs here only to count matches. The same SQL, with the family found for the
    // type, opens the listing editor if the user accepts.
    adcCoincidencias->setRecordSource(statement.sql);
    {
        Hourglass busy;
        adcCoincidencias->Refresh();
    }
    const int n = adcCoincidencias->recordset().RecordCount();
    if (n > 0) {
        if (MsgBox(QStringLiteral("Se ha encontrado ") + QString::number(n) +
                       QStringLiteral(" propiedades que se ajustan a las preferencias de este cliente. ¿ Desea verlas ahora ?"),
                   Msg::YesNo, kCoincidencias) == Msg::Yes)
            ListingEditors::open(*statement.family, statement.family->tipo, statement.sql);
    } else {
        MsgBox(QStringLiteral("Por el momento no hay propiedades que se ajusten a las preferencias de este cliente."),
               Msg::OKOnly, kCoincidencias);
    }
}

// ---- wanted zones, comforts and services

void frmMantInteresados::adcInteresados_MoveComplete()
{
    // On each move to a row the three pickers are reloaded, within protegido. Without a current
    // row they keep their contents.
    if (FormHelpers::hasCurrentRow(adcInteresados))
        protegido([this] { CargarListas(); });
}

void frmMantInteresados::CargarListas()
{
    // Without a client the lists stay empty (no client has the id 0).
    for (TwoListPicker *picker : {m_wanted[Comodidades], m_wanted[Servicios], m_zonas}) {
        // The cast holds because each picker was given a LinkTableStore in wantedPicker. The owner
        // is m_clienteid, not the row's ClienteId.
        static_cast<LinkTableStore &>(picker->store()).setOwner(m_clienteid);
        picker->reload();
    }
}

void frmMantInteresados::chkZonas_Click()
{
    // The arrows follow the check box, so zones can be added or removed only while it is checked.
    m_zonas->setArrowsEnabled(chkZonas->checkState() == Qt::Checked);
}
