#include "shell/registrovisitas.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/employees.h"
#include "platform/protegido.h"
#include "platform/session.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"

namespace {
QPushButton *boton(QWidget *parent, const char *name, const QString &caption, const QString &toolTip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    return b;
}
} // namespace

RegistroVisitas::RegistroVisitas(DataControl *interesados, QWidget *parent)
    : EditorWindow(QStringLiteral("RegistroVisitas"), QString(), parent), m_interesados(interesados)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    construirControles();
}

RegistroVisitas::~RegistroVisitas()
{
    Conexiones::CerrarRecordset(rsVistas, true);
}

void RegistroVisitas::construirControles()
{
    adcEmpleados = new DataControl(this);
    adcEmpleados->setObjectName(QStringLiteral("adcEmpleados"));
    // A visit is shown by someone: nobody is not offered. Employees added meanwhile are offered from the
    // next entry on.
    adcEmpleados->setRecordSource(Employees::peopleSql(SpanishOrder::orderBy(QStringLiteral("USUARIO"))));
    addLookup(adcEmpleados);

    lblCantidadVistas = new QLabel(QStringLiteral("0"), this);
    lblCantidadVistas->setObjectName(QStringLiteral("lblCantidadVistas"));
    lblActual = new QLabel(this);
    lblActual->setObjectName(QStringLiteral("lblActual"));

    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    dtpFechaVista = new BoundDatePicker(this);
    dtpFechaVista->setObjectName(QStringLiteral("dtpFechaVista"));
    dtpFechaVista->setDisplayFormat(QStringLiteral("d-MMM-yy"));
    dtpFechaVista->setCalendarPopup(true);
    dtpFechaVista->setDate(QDate::currentDate());
    txtOpinion = new QLineEdit(this);
    txtOpinion->setObjectName(QStringLiteral("txtOpinion"));
    dtcEmpleados = new DataCombo(this);
    dtcEmpleados->setObjectName(QStringLiteral("dtcEmpleados"));
    chkCompra = new QCheckBox(QStringLiteral("Compra la propiedad"), this);
    chkCompra->setObjectName(QStringLiteral("chkCompra"));

    cmdAnterior = boton(this, "cmdAnterior", QStringLiteral("<-"), QStringLiteral("Anterior"));
    cmdSiguiente = boton(this, "cmdSiguiente", QStringLiteral("->"), QStringLiteral("Siguiente"));

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Propiedades vistas:"), this), 0, 0);
    auto *cuenta = new QHBoxLayout;
    cuenta->addWidget(lblCantidadVistas);
    cuenta->addStretch();
    cuenta->addWidget(cmdAnterior);
    cuenta->addWidget(lblActual);
    cuenta->addWidget(cmdSiguiente);
    campos->addLayout(cuenta, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Código:"), this), 1, 0);
    campos->addWidget(txtCodigo, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Vista el día:"), this), 2, 0);
    campos->addWidget(dtpFechaVista, 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("Opinión:"), this), 3, 0);
    campos->addWidget(txtOpinion, 3, 1);
    campos->addWidget(new QLabel(QStringLiteral("Mostrada por:"), this), 4, 0);
    campos->addWidget(dtcEmpleados, 4, 1);
    campos->addWidget(chkCompra, 5, 1);

    // Short values get boxes of their size; the opinion takes the rest of the width.
    txtCodigo->setMaximumWidth(160);
    dtpFechaVista->setMaximumWidth(160);
    dtcEmpleados->setMaximumWidth(240);

    // "Imprimir" has no action of its own.
    QWidget *botones = addCommands(
        {{Nueva, QStringLiteral("Nueva"), QStringLiteral("El cliente fue a ver otra propiedad"),
          [this] { cmdAgregarVista_Click(); }, Effect::Plain, QStringLiteral("cmdAgregarVista")},
         {EditarVista, QStringLiteral("Editar"), QStringLiteral("Modificar la información de la visita"),
          [this] { cmdEditarVista_Click(); }, Effect::Plain, QStringLiteral("cmdEditarVista")},
         {EliminarVista, QStringLiteral("Eliminar"), QStringLiteral("Quitar la propiedad de la lista de vistas del cliente"),
          [this] { cmdEliminarVista_Click(); }, Effect::Plain, QStringLiteral("cmdEliminarVista")},
         {ImprimirVista, QStringLiteral("Imprimir"), QStringLiteral("Imprimir el detalle de visitas"), {}, Effect::Plain,
          QStringLiteral("cmdImprimirVista")},
         {GuardarVista, QStringLiteral("Guardar"), QStringLiteral("Guardar los cambios"),
          [this] { cmdGuardarVista_Click(); }, Effect::Plain, QStringLiteral("cmdGuardarVista")},
         {CancelarVista, QStringLiteral("Cancelar"), QStringLiteral("Cancelar los cambios"),
          [this] { cmdCancelarVista_Click(); }, Effect::Plain, QStringLiteral("cmdCancelarVista")}},
        Qt::Vertical);

    auto *principal = new QHBoxLayout(this);
    principal->addLayout(campos, 1);
    principal->addWidget(botones);

    connect(cmdAnterior, &QPushButton::clicked, this, [this] { protegido([this] { cmdAnterior_Click(); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { protegido([this] { cmdSiguiente_Click(); }); });

    editFields().add({txtCodigo, dtpFechaVista, txtOpinion, dtcEmpleados, chkCompra});
    // Until a client's visits are loaded there is nothing to add to, edit, delete or print.
    endEditing();
    setCommandsEnabled({Nueva, EditarVista, EliminarVista, ImprimirVista}, false);

    protegido([this] {
        adcEmpleados->Refresh();
        dtcEmpleados->setRowSource(adcEmpleados, QStringLiteral("Usuario"), QStringLiteral("EmpleadoId"));
        dtcEmpleados->setBoundText(QVariant());
    });
}

void RegistroVisitas::clienteCambiado()
{
    if (isEditing())
        return; // the entry stays with its own client; the main window keeps the list still meanwhile
    CargarVistas();
}

void RegistroVisitas::CargarVistas()
{
    const Recordset *clientes = m_interesados ? m_interesados->recordsetOrNull() : nullptr;
    if (!clientes || !clientes->isOpen() || !clientes->hasCurrentRow()) {
        // No interested client: nothing may be added, and no other client's visits stay on show.
        Conexiones::CerrarRecordset(rsVistas, false);
        m_clienteId = 0;
        lblCantidadVistas->setText(QStringLiteral("0"));
        lblActual->clear();
        setCommandsEnabled({Nueva, EditarVista, EliminarVista, ImprimirVista}, false);
        MostrarVista();
        return;
    }
    protegido([this] {
        m_clienteId = m_interesados->value(QStringLiteral("ClienteId")).toLongLong();
        Conexiones::CerrarRecordset(rsVistas, false);
        Conexiones::AbrirRecordset(QStringLiteral("select * from vistas where ClienteId=? order by VistaId"), rsVistas,
                                   {qlonglong(m_clienteId)});
        const int cantidad = rsVistas && rsVistas->isOpen() ? rsVistas->RecordCount() : 0;
        lblCantidadVistas->setText(QString::number(cantidad));
        setCommandEnabled(Nueva, true);
        setCommandsEnabled({EditarVista, EliminarVista, ImprimirVista}, false);
        MostrarVista();
    });
}

void RegistroVisitas::MostrarVista()
{
    if (!rsVistas || !rsVistas->isOpen() || !rsVistas->hasCurrentRow()) {
        limpiarCampos();
        lblActual->clear();
        actualizarNavegacion();
        return;
    }
    protegido([this] {
        lblActual->setText(QString::number(rsVistas->AbsolutePosition()) + QLatin1Char('/')
                           + QString::number(rsVistas->RecordCount()));
        txtCodigo->setText(rsVistas->value(QStringLiteral("Codigo")).toString());
        const QVariant fecha = rsVistas->value(QStringLiteral("Fec_Vista"));
        if (!fecha.isNull() && fecha.toDate().isValid())
            dtpFechaVista->setDate(fecha.toDate());
        txtOpinion->setText(rsVistas->value(QStringLiteral("Opinion")).toString());
        chkCompra->setChecked(rsVistas->value(QStringLiteral("Compra")).toInt() != 0);
        dtcEmpleados->setBoundText(rsVistas->value(QStringLiteral("EmpleadoId")));

        const long nivel = Sesion::NivelAcceso();
        if (nivel > 0) {
            setCommandsEnabled({Nueva, EditarVista, ImprimirVista}, true);
            if (nivel > 1)
                setCommandEnabled(EliminarVista, true);
        }
        actualizarNavegacion();
    });
}

void RegistroVisitas::limpiarCampos()
{
    txtCodigo->clear();
    dtpFechaVista->setDate(QDate::currentDate());
    txtOpinion->clear();
    dtcEmpleados->setBoundText(QVariant());
    chkCompra->setChecked(false);
}

void RegistroVisitas::actualizarNavegacion()
{
    const bool varias = !isEditing() && rsVistas && rsVistas->isOpen() && rsVistas->hasCurrentRow()
                        && rsVistas->RecordCount() > 1;
    cmdAnterior->setEnabled(varias);
    cmdSiguiente->setEnabled(varias);
}

void RegistroVisitas::onStateChanged()
{
    setCommandsEnabled({GuardarVista, CancelarVista}, isEditing());
    actualizarNavegacion();
    emit entradaCambiada(isEditing());
}

QVariant RegistroVisitas::vistaIdActual() const
{
    if (!rsVistas || !rsVistas->isOpen() || !rsVistas->hasCurrentRow())
        return QVariant();
    return rsVistas->value(QStringLiteral("VistaId"));
}

void RegistroVisitas::cmdAgregarVista_Click()
{
    if (m_clienteId <= 0)
        return;
    setCommandsEnabled({EditarVista, EliminarVista, ImprimirVista}, false);
    m_vistaEditada = QVariant();
    beginAdding();
    limpiarCampos();
    txtCodigo->setFocus();
}

void RegistroVisitas::cmdEditarVista_Click()
{
    m_vistaEditada = vistaIdActual();
    if (m_vistaEditada.isNull())
        return;
    setCommandsEnabled({Nueva, EliminarVista, ImprimirVista}, false);
    // The shown values, stored date included, are the starting point.
    beginEditing();
    txtCodigo->setFocus();
}

void RegistroVisitas::cmdGuardarVista_Click()
{
    const QString titulo = QStringLiteral("Atención");
    if (txtCodigo->text().isEmpty()) {
        MsgBox(QStringLiteral("El Código del inmueble es requerido."), Msg::Exclamation, titulo);
        return;
    }
    const QVariant empleado = dtcEmpleados->BoundText();
    if (empleado.isNull() || empleado.toString().isEmpty()) {
        MsgBox(QStringLiteral("Debe seleccionar el Empleado que mostró la propiedad."), Msg::Exclamation, titulo);
        return;
    }
    long inmuebleId = 0;
    if (!protegido([&] { inmuebleId = BuscarInmuebleId(txtCodigo->text()); }))
        return;
    if (inmuebleId <= 0) {
        MsgBox(QStringLiteral("El Código del inmueble no es correcto."), Msg::Exclamation, titulo);
        return;
    }

    const QVariant codigo = txtCodigo->text(); // stored as typed
    const QVariant fecha = dtpFechaVista->date();
    const QVariant opinion = txtOpinion->text();
    const QVariant compra = chkCompra->isChecked() ? 1 : 0;
    const QVariant vistaId = state() == State::Adding ? QVariant() : m_vistaEditada;

    const bool escrito = protegido([&] {
        Connection &c = Conexiones::Conexion();
        if (vistaId.isNull()) {
            c.execute(QStringLiteral("insert into vistas (Codigo,InmuebleId,ClienteId,Fec_Vista,Opinion,Compra,EmpleadoId)"
                                     " values (?,?,?,?,?,?,?)"),
                      {codigo, qlonglong(inmuebleId), qlonglong(m_clienteId), fecha, opinion, compra, empleado});
        } else {
            c.execute(QStringLiteral("update vistas set Codigo=?,InmuebleId=?,Fec_Vista=?,Opinion=?,Compra=?,EmpleadoId=?"
                                     " where VistaId=?"),
                      {codigo, qlonglong(inmuebleId), fecha, opinion, compra, empleado, vistaId});
        }
    });
    if (!escrito)
        return; // the entry stays open with what was typed
    endEditing();
    CargarVistas();
}

void RegistroVisitas::cmdCancelarVista_Click()
{
    endEditing();
    CargarVistas();
}

void RegistroVisitas::cmdEliminarVista_Click()
{
    const QVariant vistaId = vistaIdActual();
    if (vistaId.isNull())
        return;
    if (MsgBox(QStringLiteral("Esta seguro ?"), Msg::YesNo, QStringLiteral("Verifique")) != Msg::Yes)
        return;
    if (protegido([&] {
            Conexiones::Conexion().execute(QStringLiteral("delete from vistas where VistaId=?"), {vistaId});
        }))
        CargarVistas();
}

void RegistroVisitas::cmdAnterior_Click()
{
    if (isEditing() || !rsVistas || !rsVistas->isOpen() || !rsVistas->hasCurrentRow())
        return;
    if (rsVistas->AbsolutePosition() > 1) {
        rsVistas->MovePrevious();
        MostrarVista();
    } else {
        MsgBox(QStringLiteral("Ya esta en la primera propiedad vista"), Msg::OKOnly, QStringLiteral("Atención"));
    }
}

void RegistroVisitas::cmdSiguiente_Click()
{
    if (isEditing() || !rsVistas || !rsVistas->isOpen() || !rsVistas->hasCurrentRow())
        return;
    if (rsVistas->AbsolutePosition() < rsVistas->RecordCount()) {
        rsVistas->MoveNext();
        MostrarVista();
    } else {
        MsgBox(QStringLiteral("Ya esta en la última propiedad vista"), Msg::OKOnly, QStringLiteral("Atención"));
    }
}

long RegistroVisitas::BuscarInmuebleId(const QString &codigo)
{
    const QString buscado = codigo.trimmed();
    for (const char *tabla : {"casas", "aptos", "terrenos", "locales"}) {
        std::unique_ptr<Recordset> rs;
        Conexiones::AbrirRecordset(QStringLiteral("select InmuebleId from %1 where Codigo=?")
                                       .arg(QLatin1String(tabla)),
                                   rs, {buscado});
        long id = 0;
        if (rs && rs->isOpen() && rs->hasCurrentRow())
            id = rs->value(0).toLongLong();
        Conexiones::CerrarRecordset(rs, true);
        if (id != 0)
            return id;
    }
    return 0;
}
