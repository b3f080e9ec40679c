#include "frmmantinteresados.h"

#include "formhelpers.h"
#include "platform/values.h"

#include "platform/appinfo.h"
#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/windows.h"
#include "platform/protegido.h"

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

VARNOQUE_REGISTER_WINDOW(frmMantInteresados)

namespace {

const QString kRequired = QStringLiteral("Los datos en rojo son requeridos.");
const QString kBadPrice = QStringLiteral("Los precios deben ser números, por ejemplo 150000 o 1500,50.");
const QString kBadRooms = QStringLiteral("Dormitorios, baños y garajes deben ser números enteros.");
const QString kAtencion = QStringLiteral("Atención");
const QString kCoincidencias = QStringLiteral("Coincidencias");

const QString kChosenComodidades = QStringLiteral(
    "SELECT BUSCACOMODIDADES.*,COMODIDADES.DESCRIPCION FROM COMODIDADES, BUSCACOMODIDADES WHERE "
    "COMODIDADES.COMODIDADID=BUSCACOMODIDADES.COMODIDADID AND BUSCACOMODIDADES.CLIENTEID=?");
const QString kChosenServicios = QStringLiteral(
    "SELECT BUSCASERVICIOS.*, Servicios.Descripcion FROM Servicios, BuscaServicios WHERE "
    "BuscaServicios.ServicioId=Servicios.ServicioId AND BuscaServicios.ClienteId=?");
const QString kChosenZonas = QStringLiteral(
    "SELECT BUSCAZONAS.*,ZONAS.DESCRIPCION FROM BUSCAZONAS,ZONAS WHERE ZONAS.ZONAID=BUSCAZONAS.ZONAID AND "
    "BUSCAZONAS.CLIENTEID=?");

DataGrid *descriptionGrid(QWidget *parent, const QString &name, DataControl *source, const QString &caption)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(name);
    g->setDataSource(source);
    g->setColumns({{QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 0, QString()}});
    g->setCaption(caption);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QPushButton *arrowButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMaximumWidth(40);
    return b;
}

QLabel *label(QWidget *parent, const QString &text, bool required = false)
{
    auto *l = new QLabel(text, parent);
    if (required)
        FormHelpers::markRequired(l);
    return l;
}

// Two lists side by side with the add and remove buttons between them.
QWidget *pickerRow(QWidget *parent, DataGrid *all, QPushButton *add, QPushButton *remove, DataGrid *chosen)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(all, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    h->addLayout(buttons);
    h->addWidget(chosen, 1);
    return row;
}

} // namespace

frmMantInteresados::frmMantInteresados(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMantInteresados"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppInfo::caption(QStringLiteral("Mantenimiento de Intereses del Cliente")));

    adcInteresados = FormHelpers::dataControl(this, QStringLiteral("adcInteresados"),
                                               QStringLiteral("SELECT * FROM INTERESADOS"));
    adcInteresados->setBaseTable(QStringLiteral("INTERESADOS"));
    adcTiposInmuebles =
        FormHelpers::dataControl(this, QStringLiteral("adcTiposInmuebles"), QStringLiteral("SELECT * FROM TIPOINM"));
    adcTiposNegocios =
        FormHelpers::dataControl(this, QStringLiteral("adcTiposNegocios"), QStringLiteral("SELECT * FROM TIPONEG"));
    adcMonedas = FormHelpers::dataControl(this, QStringLiteral("adcMonedas"), QStringLiteral("SELECT * FROM MONEDAS"));
    adcDepartamentos = FormHelpers::dataControl(this, QStringLiteral("adcDepartamentos"),
                                                QStringLiteral("SELECT * FROM DEPARTAMENTOS ORDER BY DESCRIPCION ASC"));
    adcZonas = FormHelpers::dataControl(this, QStringLiteral("adcZonas"), QStringLiteral("SELECT * FROM ZONAS"));
    // Its design query only stands in until the first matching sets the statement.
    adcCoincidencias =
        FormHelpers::dataControl(this, QStringLiteral("adcCoincidencias"), QStringLiteral("SELECT * FROM ACCESOS"));
    rsZonasSeleccionadas = FormHelpers::dataControl(this, QStringLiteral("rsZonasSeleccionadas"));
    m_wanted[Comodidades] = {
        FormHelpers::dataControl(this, QStringLiteral("adcComodidades"),
                                 QStringLiteral("SELECT * FROM COMODIDADES ORDER BY DESCRIPCION ASC")),
        FormHelpers::dataControl(this, QStringLiteral("rsComodidadesSeleccionadas")),
        FormHelpers::dataControl(this, QStringLiteral("adcInmueblesComodidades"),
                                 QStringLiteral("SELECT * FROM BUSCACOMODIDADES")),
        QStringLiteral("BUSCACOMODIDADES"), QStringLiteral("ComodidadId"), kChosenComodidades,
        QStringLiteral("La comodidad seleccionada ya fue agregada"),
        QStringLiteral("Confirma que desea quitar la comodidad ")};
    m_wanted[Servicios] = {
        FormHelpers::dataControl(this, QStringLiteral("adcServicios"),
                                 QStringLiteral("SELECT * FROM SERVICIOS ORDER BY DESCRIPCION ASC")),
        FormHelpers::dataControl(this, QStringLiteral("rsServiciosSeleccionados")),
        FormHelpers::dataControl(this, QStringLiteral("adcInmueblesServicios"),
                                 QStringLiteral("SELECT * FROM BUSCASERVICIOS")),
        QStringLiteral("BUSCASERVICIOS"), QStringLiteral("ServicioId"), kChosenServicios,
        QStringLiteral("El servicio seleccionado ya fue agregado"),
        QStringLiteral("Confirma que desea quitar el servicio ")};

    buildLayout();
    connect(adcInteresados, &DataControl::moveComplete, this, &frmMantInteresados::adcInteresados_MoveComplete);
    loadLists();
    connect(dtcDepartamentos, &DataCombo::changed, this, [this] { protegido([this] { dtcDepartamentos_Change(); }); });

    // Browsing until "Nuevo" or "Editar".
    setEnabled({txtPrecioDesde, txtPrecioHasta, txtDormitorios, txtBanios, txtGarajes}, false);
    for (BoundCheckBox *c : chkFields)
        c->setEnabled(false);
    chkZonas->setEnabled(false);
    cmdAgregarZona->setEnabled(false);
    cmdQuitarZona->setEnabled(false);
    setEnabled(listButtons(), false);
    setCommandsEnabled({Guardar, Cancelar}, false);
}

// ---- layout

void frmMantInteresados::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    sstApartamentos = new QTabWidget(this);
    sstApartamentos->setObjectName(QStringLiteral("sstApartamentos"));
    sstApartamentos->addTab(buildGeneralTab(), QStringLiteral("General"));
    sstApartamentos->addTab(buildPrecioTab(), QStringLiteral("Precio"));
    sstApartamentos->addTab(buildComodidadesTab(), QStringLiteral("Comodidades"));
    sstApartamentos->addTab(buildServiciosTab(), QStringLiteral("Servicios"));
    main->addWidget(sstApartamentos, 1);

    const struct {
        int index;
        const char *caption;
    } commands[] = {{Nuevo, "Nuevo"},       {Editar, "Editar"},     {Guardar, "Guardar"},
                    {Buscar, "Buscar"},     {Actualizar, "Actualizar"}, {Cancelar, "Cancelar"},
                    {Eliminar, "Eliminar"}, {Cerrar, "Cerrar"}};
    auto *bar = new QHBoxLayout;
    for (const auto &c : commands) {
        cmdMenu[c.index] = FormHelpers::commandButton(this, QStringLiteral("cmdMenu"), c.index,
                                                      QString::fromUtf8(c.caption), QString());
        const int index = c.index;
        connect(cmdMenu[index], &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
        bar->addWidget(cmdMenu[index]);
    }
    main->addLayout(bar);
    resize(780, 520);
}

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
    connect(chkZonas, &QCheckBox::clicked, this, [this] { chkZonas_Click(); });
    dtgZonas = descriptionGrid(fra, QStringLiteral("dtgZonas"), adcZonas, QStringLiteral("LISTA DE ZONAS"));
    auto *dtgZonasSeleccionadas = descriptionGrid(fra, QStringLiteral("dtgZonasSeleccionadas"), rsZonasSeleccionadas,
                                                  QStringLiteral("ZONAS SELECCIONADAS"));
    cmdAgregarZona = arrowButton(fra, QStringLiteral("cmdAgregarZona"), QStringLiteral(">"));
    cmdQuitarZona = arrowButton(fra, QStringLiteral("cmdQuitarZona"), QStringLiteral("<"));
    connect(cmdAgregarZona, &QPushButton::clicked, this, [this] { protegido([this] { cmdAgregarZona_Click(); }); });
    connect(cmdQuitarZona, &QPushButton::clicked, this, [this] { protegido([this] { cmdQuitarZona_Click(); }); });

    grid->addWidget(label(fra, QStringLiteral("Departamento/Provincia/Estado:")), 1, 1);
    grid->addWidget(dtcDepartamentos, 1, 2, 1, 2);
    grid->addWidget(chkZonas, 2, 1);
    grid->addWidget(pickerRow(fra, dtgZonas, cmdAgregarZona, cmdQuitarZona, dtgZonasSeleccionadas), 3, 1, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return fra;
}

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
    grid->addWidget(chkFields[10], 0, 6);
    v->addLayout(grid);

    v->addWidget(wantedPicker(fra, Comodidades, QStringLiteral("dtgComodidades"), QStringLiteral("LISTA DE COMODIDADES"),
                              QStringLiteral("dtgComodidadesSeleccionadas"),
                              QStringLiteral("COMODIDADES SELECCIONADAS")), 1);
    return fra;
}

QWidget *frmMantInteresados::buildServiciosTab()
{
    auto *fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraServicios"));
    auto *v = new QVBoxLayout(fra);
    v->addWidget(wantedPicker(fra, Servicios, QStringLiteral("dtgServicios"), QStringLiteral("LISTA DE SERVICIOS"),
                              QStringLiteral("dtgServiciosSeleccionados"), QStringLiteral("SERVICIOS SELECCIONADAS")),
                 1);
    return fra;
}

void frmMantInteresados::loadLists()
{
    try {
        for (DataControl *dc : {adcTiposInmuebles, adcTiposNegocios, adcMonedas, adcDepartamentos, adcZonas,
                                m_wanted[Comodidades].all, m_wanted[Servicios].all})
            dc->Refresh();
        dtcTipoInm->setRowSource(adcTiposInmuebles, QStringLiteral("Descripcion"), QStringLiteral("TipoInmId"));
        dtcTiposNegocios->setRowSource(adcTiposNegocios, QStringLiteral("Descripcion"), QStringLiteral("TipoNegId"));
        dtcMonedas->setRowSource(adcMonedas, QStringLiteral("Descripcion"), QStringLiteral("Descripcion"));
        dtcDepartamentos->setRowSource(adcDepartamentos, QStringLiteral("Descripcion"), QStringLiteral("DepartamentoId"));
        dtcDepartamentos->setBoundText(QVariant());
        dtcTipoInm->bind(adcInteresados, QStringLiteral("TipoInmId"));
        dtcTiposNegocios->bind(adcInteresados, QStringLiteral("TipoNegId"));
        dtcMonedas->bind(adcInteresados, QStringLiteral("Moneda"));
        adcInteresados->Refresh();
    } catch (const DbError &e) {
        MostrarError(e);
    }
}

// The window stays open between clients: rows added meanwhile in the reference editors (a new zone or
// department) are offered when a profile is begun or edited.
void frmMantInteresados::rereadLists()
{
    for (DataControl *dc : {adcTiposInmuebles, adcTiposNegocios, adcMonedas, adcDepartamentos, adcZonas,
                            m_wanted[Comodidades].all, m_wanted[Servicios].all}) {
        try {
            dc->Refresh();
        } catch (const DbError &e) {
            MostrarError(e);
        }
    }
}

// ---- enabling

QList<QWidget *> frmMantInteresados::inputs() const
{
    QList<QWidget *> list{txtPrecioDesde, txtPrecioHasta, txtDormitorios, txtBanios, txtGarajes};
    for (BoundCheckBox *c : chkFields)
        list << c;
    list << dtcTipoInm << dtcDepartamentos << dtgZonas << dtcTiposNegocios << dtcMonedas;
    return list;
}

QList<QWidget *> frmMantInteresados::listButtons() const
{
    return {m_wanted[Servicios].add, m_wanted[Comodidades].add, m_wanted[Servicios].remove,
            m_wanted[Comodidades].remove};
}

void frmMantInteresados::setEnabled(const QList<QWidget *> &widgets, bool enabled)
{
    for (QWidget *w : widgets)
        w->setEnabled(enabled);
}

void frmMantInteresados::setCommandsEnabled(std::initializer_list<int> indexes, bool enabled)
{
    for (int i : indexes)
        cmdMenu[i]->setEnabled(enabled);
}

// ---- commands

void frmMantInteresados::cmdMenu_Click(int Index)
{
    protegido([this, Index] {
        switch (Index) {
        case Nuevo: nuevo(); break;
        case Editar: editar(); break;
        case Guardar: guardar(); break;
        case Buscar: BuscarInmuebles(); break;
        case Actualizar:
            adcInteresados->setRecordSource(QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID=") +
                                            QString::number(m_clienteid));
            adcInteresados->Refresh();
            break;
        case Cancelar: cancelar(); break;
        case Eliminar: eliminar(); break;
        case Cerrar: close(); break;
        default: break; // no button 3
        }
    });
}

void frmMantInteresados::nuevo()
{
    if (m_clienteid < 1) {
        MsgBox(QStringLiteral("Seleccione primero un cliente"), Msg::OKOnly, kAtencion);
        return;
    }
    rereadLists();
    if (!adcInteresados->isOpen())
        adcInteresados->Refresh();
    adcInteresados->AddNew();
    adcInteresados->setValue(QStringLiteral("ClienteId"), m_clienteid);
    // The wanted lists and their writers follow this client from now on.
    adcInteresados_MoveComplete();
    setEnabled(inputs(), true);
    chkZonas->setEnabled(true);
    setEnabled(listButtons(), true);
    setCommandsEnabled({Nuevo, Editar, Eliminar}, false);
    setCommandsEnabled({Guardar, Cancelar}, true);
}

void frmMantInteresados::editar()
{
    if (!FormHelpers::hasCurrentRow(adcInteresados))
        return;
    rereadLists();
    setEnabled(inputs(), true);
    setEnabled(listButtons(), true);
    setCommandsEnabled({Editar, Eliminar}, false);
    setCommandsEnabled({Guardar, Cancelar}, true);
}

bool frmMantInteresados::validateTypedNumbers()
{
    for (BoundTextBox *price : {txtPrecioDesde, txtPrecioHasta}) {
        if (!Values::parseNumber(price->text())) {
            MsgBox(kBadPrice, Msg::Exclamation);
            sstApartamentos->setCurrentIndex(1);
            price->setFocus();
            return false;
        }
    }
    for (BoundTextBox *rooms : {txtDormitorios, txtBanios, txtGarajes}) {
        if (!rooms->text().trimmed().isEmpty() && !Values::parseWhole(rooms->text())) {
            MsgBox(kBadRooms, Msg::Exclamation);
            sstApartamentos->setCurrentIndex(2);
            rooms->setFocus();
            return false;
        }
    }
    return true;
}

// The boxes hold text as typed ("1500,50"); the row receives the numbers. A new row gets every box,
// so that a box left empty is stored empty rather than as the table's default.
void frmMantInteresados::storeTypedNumbers()
{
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
        if (!b.box->text().trimmed().isEmpty())
            v = b.decimal ? QVariant(*Values::parseNumber(b.box->text()))
                          : QVariant(qlonglong(*Values::parseWhole(b.box->text())));
        adcInteresados->setValue(QString::fromLatin1(b.column), v);
        b.box->clearChanged();
    }
}

void frmMantInteresados::guardar()
{
    if (!FormHelpers::hasCurrentRow(adcInteresados))
        return;
    if (FormHelpers::isBlank(dtcTiposNegocios->BoundText()) || FormHelpers::isBlank(dtcMonedas->BoundText()) ||
        txtPrecioDesde->text().trimmed().isEmpty() || txtPrecioHasta->text().trimmed().isEmpty()) {
        MsgBox(kRequired, Msg::OKOnly);
        return;
    }
    if (!validateTypedNumbers())
        return;
    storeTypedNumbers();
    try {
        adcInteresados->Update();
    } catch (const DbError &e) {
        MostrarError(e); // still editing, with what was typed
        return;
    }
    try {
        adcInteresados->Refresh();
    } catch (const DbError &e) {
        MostrarError(e); // the row is written: go on browsing
    }

    setEnabled(inputs(), false);
    chkZonas->setEnabled(false);
    setEnabled(listButtons(), false);
    setCommandsEnabled({Nuevo, Editar, Buscar, Eliminar}, true);
    setCommandsEnabled({Guardar, Cancelar}, false);
    sstApartamentos->setCurrentIndex(0);
    BuscarInmuebles();
}

void frmMantInteresados::cancelar()
{
    adcInteresados->CancelUpdate();
    if (FormHelpers::rowCount(adcInteresados) > 0)
        adcInteresados->MoveFirst();
    setEnabled({txtPrecioDesde, txtPrecioHasta, txtDormitorios, txtBanios, txtGarajes, dtcDepartamentos, dtgZonas,
                dtcTiposNegocios, dtcMonedas},
               false);
    setEnabled(listButtons(), false);
    setCommandsEnabled({Nuevo, Editar, Buscar}, true);
    setCommandsEnabled({Guardar, Cancelar}, false);
}

void frmMantInteresados::eliminar()
{
    const Recordset *rs = adcInteresados->recordsetOrNull();
    if (adcInteresados->editMode() == DataControl::adEditAdd || !rs || !rs->isOpen() || !rs->hasCurrentRow())
        return;
    if (MsgBox(QStringLiteral("Confirma que desea eliminar el perfil de interés de este cliente ?"), Msg::YesNo,
               kAtencion) != Msg::Yes)
        return;
    {
        Hourglass busy;
        adcInteresados->Delete();
        adcInteresados->Refresh();
    }
    MsgBox(QStringLiteral("El perfil de interés ha sido eliminado con éxito"));
}

// ---- matching

QList<long> frmMantInteresados::idsOf(DataControl *chosen, const QString &column)
{
    QList<long> ids;
    const Recordset *rs = chosen->recordsetOrNull();
    if (!rs || !rs->isOpen())
        return ids;
    const int col = rs->fieldIndex(column);
    for (int row = 0; col >= 0 && row < rs->RecordCount(); ++row)
        ids << static_cast<long>(rs->valueAt(row, col).toLongLong());
    return ids;
}

ProfileWishes frmMantInteresados::wishes() const
{
    ProfileWishes w;
    w.tipoInm = dtcTipoInm->BoundText().toString().trimmed();
    w.tipoNeg = dtcTiposNegocios->BoundText().toString().trimmed();
    w.precioDesde = txtPrecioDesde->text();
    w.precioHasta = txtPrecioHasta->text();
    w.dormitorios = txtDormitorios->text();
    w.banios = txtBanios->text();
    w.garajes = txtGarajes->text();
    w.cochera = chkFields[10]->checkState() == Qt::Checked;
    w.usarZonas = chkZonas->checkState() == Qt::Checked;
    w.comodidades = idsOf(m_wanted[Comodidades].chosen, m_wanted[Comodidades].column);
    w.servicios = idsOf(m_wanted[Servicios].chosen, m_wanted[Servicios].column);
    w.zonas = idsOf(rsZonasSeleccionadas, QStringLiteral("ZonaId"));
    return w;
}

void frmMantInteresados::BuscarInmuebles()
{
    const ProfileWishes w = wishes();
    if (w.tipoInm.isEmpty())
        return; // no type chosen: nothing to match, nothing shown
    std::optional<Hourglass> busy;
    busy.emplace();
    const ProfileStatement statement = buildProfileStatement(w);
    switch (statement.problem) {
    case ProfileStatement::None: break;
    case ProfileStatement::NoType:
    case ProfileStatement::UnknownType:
        busy.reset();
        MsgBox(QStringLiteral("Debe seleccionar el tipo de inmueble"), Msg::OKOnly);
        sstApartamentos->setCurrentIndex(0);
        return;
    case ProfileStatement::NoBusinessType:
        busy.reset();
        MsgBox(kRequired, Msg::OKOnly);
        return;
    case ProfileStatement::BadPrice:
        busy.reset();
        MsgBox(kBadPrice, Msg::Exclamation);
        return;
    case ProfileStatement::BadRooms:
        busy.reset();
        MsgBox(kBadRooms, Msg::Exclamation);
        return;
    }
    adcCoincidencias->setRecordSource(statement.sql);
    try {
        adcCoincidencias->Refresh();
    } catch (const DbError &e) {
        busy.reset();
        MostrarError(e);
        return;
    }
    busy.reset();
    const int n = adcCoincidencias->recordset().RecordCount();
    if (n > 0) {
        if (MsgBox(QStringLiteral("Se ha encontrado ") + QString::number(n) +
                       QStringLiteral(" propiedades que se ajustan a las preferencias de este cliente. ¿ Desea verlas ahora ?"),
                   Msg::YesNo, kCoincidencias) == Msg::Yes)
            showMatches(statement);
    } else {
        MsgBox(QStringLiteral("Por el momento no hay propiedades que se ajusten a las preferencias de este cliente."),
               Msg::OKOnly, kCoincidencias);
    }
}

// Hands the statement to the listing editor of the profile's type: show, type, query, refresh.
void frmMantInteresados::showMatches(const ProfileStatement &statement)
{
    Hourglass busy;
    const ListingFamily *family = statement.family;
    QWidget *editor = Windows::show(family->editor);
    if (!editor)
        return;
    editor->setProperty("tipoinm", family->tipo);
    auto *dc = editor->findChild<DataControl *>(family->dataControl);
    if (!dc)
        return;
    dc->setRecordSource(statement.sql);
    dc->Refresh();
}

// ---- wanted zones, comforts and services

void frmMantInteresados::adcInteresados_MoveComplete()
{
    if (!FormHelpers::hasCurrentRow(adcInteresados))
        return;
    protegido([this] {
        CargarComodidades();
        CargarServicios();
        CargarZonas();
        pointWriters();
    });
}

void frmMantInteresados::pointWriters()
{
    for (ListIndex index : {Comodidades, Servicios}) {
        const WantedList &list = m_wanted[index];
        list.writer->setRecordSource(QStringLiteral("SELECT * FROM ") + list.table + QStringLiteral(" WHERE CLIENTEID=") +
                                     QString::number(m_clienteid));
        list.writer->Refresh();
    }
}

void frmMantInteresados::loadChosen(DataControl *chosen, const QString &sqlBeforeClient)
{
    // Without a client the list stays empty (no client has the id 0).
    chosen->setRecordSource(sqlBeforeClient, {m_clienteid < 1 ? 0 : m_clienteid});
    try {
        chosen->Refresh();
    } catch (const DbError &e) {
        MostrarError(e);
    }
}

void frmMantInteresados::CargarComodidades() { loadWanted(m_wanted[Comodidades]); }
void frmMantInteresados::CargarServicios() { loadWanted(m_wanted[Servicios]); }
void frmMantInteresados::CargarZonas() { loadChosen(rsZonasSeleccionadas, kChosenZonas); }

void frmMantInteresados::dtcDepartamentos_Change()
{
    const QVariant departamento = dtcDepartamentos->BoundText();
    // No department chosen: every zone is offered.
    if (FormHelpers::isBlank(departamento))
        adcZonas->setRecordSource(QStringLiteral("SELECT * FROM ZONAS"));
    else
        adcZonas->setRecordSource(QStringLiteral("SELECT * FROM ZONAS WHERE DEPARTAMENTOID=?"), {departamento});
    adcZonas->Refresh();
    chkZonas->setEnabled(true);
}

void frmMantInteresados::chkZonas_Click()
{
    const bool ticked = chkZonas->checkState() == Qt::Checked;
    cmdAgregarZona->setEnabled(ticked);
    cmdQuitarZona->setEnabled(ticked);
}

void frmMantInteresados::cmdAgregarZona_Click()
{
    if (m_clienteid < 1 || !FormHelpers::hasCurrentRow(adcZonas))
        return;
    const long zona = static_cast<long>(adcZonas->value(QStringLiteral("ZonaId")).toLongLong());
    if (idsOf(rsZonasSeleccionadas, QStringLiteral("ZonaId")).contains(zona)) {
        MsgBox(QStringLiteral("La zona ya esta agregada a la lista"), Msg::OKOnly, kAtencion);
        return;
    }
    Conexiones::Conexion().execute(QStringLiteral("insert into buscazonas (ZonaId,ClienteId) values(?,?)"),
                                   {qlonglong(zona), m_clienteid});
    CargarZonas();
    cmdQuitarZona->setEnabled(true);
}

void frmMantInteresados::cmdQuitarZona_Click()
{
    if (FormHelpers::rowCount(rsZonasSeleccionadas) == 0) {
        MsgBox(QStringLiteral("Seleccione primero una Zona"), Msg::OKOnly, kAtencion);
    } else if (m_clienteid >= 1 && FormHelpers::hasCurrentRow(rsZonasSeleccionadas)) {
        const QVariant zona = rsZonasSeleccionadas->value(QStringLiteral("ZonaId"));
        Conexiones::Conexion().execute(QStringLiteral("delete from buscazonas where ZonaId=? and ClienteId=?"),
                                       {zona, m_clienteid});
        CargarZonas();
    }
    if (FormHelpers::rowCount(rsZonasSeleccionadas) == 0)
        cmdQuitarZona->setEnabled(false);
}

void frmMantInteresados::cmdRightOne_Click(int index)
{
    if (index != Comodidades && index != Servicios)
        return;
    const WantedList &list = m_wanted[index];
    if (m_clienteid < 1 || !FormHelpers::hasCurrentRow(list.all))
        return;
    const long item = static_cast<long>(list.all->value(list.column).toLongLong());
    if (idsOf(list.chosen, list.column).contains(item)) {
        MsgBox(list.alreadyAdded, Msg::OKOnly, kAtencion);
        return;
    }
    pointWriters();
    list.writer->AddNew();
    list.writer->setValue(QStringLiteral("ClienteId"), m_clienteid);
    list.writer->setValue(list.column, qlonglong(item));
    try {
        list.writer->Update();
    } catch (const DbError &) {
        list.writer->CancelUpdate();
        throw;
    }
    list.writer->Refresh();
    loadWanted(list);
    if (FormHelpers::rowCount(list.chosen) > 0)
        list.remove->setEnabled(true);
}

void frmMantInteresados::cmdLeftOne_Click(int index)
{
    if (index != Comodidades && index != Servicios)
        return;
    const WantedList &list = m_wanted[index];
    if (m_clienteid >= 1 && FormHelpers::hasCurrentRow(list.chosen)) {
        const QString question =
            list.removeQuestion + list.chosen->value(QStringLiteral("Descripcion")).toString() + QStringLiteral(" ?");
        if (MsgBox(question, Msg::YesNo) != Msg::Yes)
            return;
        const qlonglong item = list.chosen->value(list.column).toLongLong();
        // The writer holds this client's rows only, so the first row with the item is this client's.
        pointWriters();
        Recordset &rows = list.writer->recordset();
        const int col = rows.fieldIndex(list.column);
        for (int row = 0; col >= 0 && row < rows.RecordCount(); ++row) {
            if (rows.valueAt(row, col).toLongLong() == item) {
                list.writer->moveTo(row);
                list.writer->Delete();
                list.writer->Refresh();
                loadWanted(list);
                break;
            }
        }
    }
    if (FormHelpers::rowCount(list.chosen) == 0)
        list.remove->setEnabled(false);
}

// Every item on the left, the client's on the right, ">" and "<" between them.
QWidget *frmMantInteresados::wantedPicker(QWidget *parent, ListIndex index, const QString &allGrid,
                                          const QString &allCaption, const QString &chosenGrid,
                                          const QString &chosenCaption)
{
    WantedList &list = m_wanted[index];
    list.add = arrowButton(parent, QStringLiteral("cmdRightOne_%1").arg(index), QStringLiteral(">"));
    list.remove = arrowButton(parent, QStringLiteral("cmdLeftOne_%1").arg(index), QStringLiteral("<"));
    connect(list.add, &QPushButton::clicked, this, [this, index] { protegido([this, index] { cmdRightOne_Click(index); }); });
    connect(list.remove, &QPushButton::clicked, this, [this, index] { protegido([this, index] { cmdLeftOne_Click(index); }); });
    return pickerRow(parent, descriptionGrid(parent, allGrid, list.all, allCaption), list.add, list.remove,
                     descriptionGrid(parent, chosenGrid, list.chosen, chosenCaption));
}
