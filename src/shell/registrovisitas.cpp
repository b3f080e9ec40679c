/*
 * Edits the visits of the interested client that is current in the DataControl the window is
 * given, one visit at a time. clienteCambiado calls CargarVistas, which queries that client's
 * visits into adcVistas and sets m_clienteId. It then calls MostrarVista, which fills the fields
 * and enables commands by the session's access level. Add and edit use the EditorWindow state;
 * saving validates the entry, resolves the code to an InmuebleId and writes through adcVistas.
 * Saving, cancelling and deleting all end by reloading. onStateChanged emits entradaCambiada, so
 * the holder can tell when an entry is open. m_clienteId > 0 marks a loaded client, and hayVista
 * depends on it.
 */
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
// Gives a caption, object name and tooltip only; the caller places the button in a layout.
QPushButton *boton(QWidget *parent, const char *name, const QString &caption, const QString &toolTip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    return b;
}
} // namespace

// The interesados control is not owned and may be null; CargarVistas then treats it as having no
// client.
RegistroVisitas::RegistroVisitas(DataControl *interesados, QWidget *parent)
    : EditorWindow(QStringLiteral("RegistroVisitas"), QString(), parent), m_interesados(interesados)
{
    // Closing only hides the window, so a pointer held by its owner stays valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
    construirControles();
}

RegistroVisitas::~RegistroVisitas() = default;

void RegistroVisitas::construirControles()
{
    adcEmpleados = new DataControl(this);
    adcEmpleados->setObjectName(QStringLiteral("adcEmpleados"));
    // A visit is shown by someone: nobody is not offered. Employees added meanwhile are offered from the
    // next entry on.
    adcEmpleados->setRecordSource(Employees::peopleSql(SpanishOrder::orderBy(QStringLiteral("USUARIO"))));
    addLookup(adcEmpleados);
    // adcVistas has no record source until CargarVistas sets one for a client.
    adcVistas = new DataControl(this);
    adcVistas->setObjectName(QStringLiteral("adcVistas"));

    lblCantidadVistas = new QLabel(QStringLiteral("0"), this);
    lblCantidadVistas->setObjectName(QStringLiteral("lblCantidadVistas"));
    lblActual = new QLabel(this);
    lblActual->setObjectName(QStringLiteral("lblActual"));

    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    dtpFechaVista = new BoundDatePicker(this);
    dtpFechaVista->setObjectName(QStringLiteral("dtpFechaVista"));
    // With an English locale, 5 March 2024 shows as "5-Mar-24".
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

    // Each label names the control beside it, for the keyboard and for screen readers.
    auto etiqueta = [this](const QString &texto, QWidget *control) {
        auto *label = new QLabel(texto, this);
        label->setBuddy(control);
        return label;
    };
    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Propiedades vistas:"), this), 0, 0);
    auto *cuenta = new QHBoxLayout;
    cuenta->addWidget(lblCantidadVistas);
    cuenta->addStretch();
    cuenta->addWidget(cmdAnterior);
    cuenta->addWidget(lblActual);
    cuenta->addWidget(cmdSiguiente);
    campos->addLayout(cuenta, 0, 1);
    campos->addWidget(etiqueta(QStringLiteral("Código:"), txtCodigo), 1, 0);
    campos->addWidget(txtCodigo, 1, 1);
    campos->addWidget(etiqueta(QStringLiteral("Vista el día:"), dtpFechaVista), 2, 0);
    campos->addWidget(dtpFechaVista, 2, 1);
    campos->addWidget(etiqueta(QStringLiteral("Opinión:"), txtOpinion), 3, 0);
    campos->addWidget(txtOpinion, 3, 1);
    campos->addWidget(etiqueta(QStringLiteral("Mostrada por:"), dtcEmpleados), 4, 0);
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

    // protegido wraps each data access here; its false result is taken as failure, as in
    // cmdGuardarVista_Click.
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { protegido([this] { cmdAnterior_Click(); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { protegido([this] { cmdSiguiente_Click(); }); });

    editFields().add({txtCodigo, dtpFechaVista, txtOpinion, dtcEmpleados, chkCompra});
    // Until a client's visits are loaded there is nothing to add to, edit, delete or print.
    endEditing();
    setCommandsEnabled({Nueva, EditarVista, EliminarVista, ImprimirVista}, false);

    // Employees are read once, here. The combo lists Usuario and binds EmpleadoId, and it starts
    // with nobody chosen, so Guardar requires a choice.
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
    // There are three empty cases: a null control, a closed recordset, or no current row (for
    // example an empty client list).
    if (!clientes || !clientes->isOpen() || !clientes->hasCurrentRow()) {
        // No interested client: nothing may be added, and no other client's visits stay on show.
        m_clienteId = 0;
        lblCantidadVistas->setText(QStringLiteral("0"));
        lblActual->clear();
        setCommandsEnabled({Nueva, EditarVista, EliminarVista, ImprimirVista}, false);
        MostrarVista();
        return;
    }
    protegido([this] {
        // Reset before the query, so that if the query fails hayVista stays false and Nueva finds
        // no client to add to.
        m_clienteId = 0;
        const qlonglong cliente = m_interesados->value(QStringLiteral("ClienteId")).toLongLong();
        // The client id goes in as a parameter. Ordering by VistaId makes positions 1…N follow
        // that column.
        adcVistas->setRecordSource(QStringLiteral("select * from vistas where ClienteId=? order by VistaId"), {cliente});
        adcVistas->Refresh();
        m_clienteId = long(cliente);
        lblCantidadVistas->setText(QString::number(adcVistas->recordset().RecordCount()));
        // Nueva is enabled here whatever the access level; the other three wait for MostrarVista.
        setCommandEnabled(Nueva, true);
        setCommandsEnabled({EditarVista, EliminarVista, ImprimirVista}, false);
        MostrarVista();
    });
}

bool RegistroVisitas::hayVista() const
{
    // m_clienteId is checked first, so rows left in adcVistas from an earlier or failed load do
    // not count as a visit.
    const Recordset *vistas = m_clienteId > 0 ? adcVistas->recordsetOrNull() : nullptr;
    return vistas && vistas->isOpen() && vistas->hasCurrentRow();
}

void RegistroVisitas::MostrarVista()
{
    if (!hayVista()) {
        limpiarCampos();
        lblActual->clear();
        actualizarNavegacion();
        return;
    }
    protegido([this] {
        const Recordset &vistas = adcVistas->recordset();
        // For the second of three visits the label reads "2/3".
        lblActual->setText(QString::number(vistas.AbsolutePosition()) + QLatin1Char('/')
                           + QString::number(vistas.RecordCount()));
        txtCodigo->setText(adcVistas->value(QStringLiteral("Codigo")).toString());
        const QVariant fecha = adcVistas->value(QStringLiteral("Fec_Vista"));
        // A null or invalid stored date leaves the picker's current date in place.
        if (!fecha.isNull() && fecha.toDate().isValid())
            dtpFechaVista->setDate(fecha.toDate());
        txtOpinion->setText(adcVistas->value(QStringLiteral("Opinion")).toString());
        // Compra is stored as an integer, and any nonzero value shows as checked; escribirVista
        // writes it back as 1 or 0.
        chkCompra->setChecked(adcVistas->value(QStringLiteral("Compra")).toInt() != 0);
        dtcEmpleados->setBoundText(adcVistas->value(QStringLiteral("EmpleadoId")));

        // Level 0 enables nothing here. Level 1 enables Nueva, Editar and Imprimir, and level 2 or
        // higher also Eliminar. Nothing is disabled here, so commands turned off by CargarVistas
        // stay off below those levels.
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
    // With one visit, or while an entry is open, both arrows are off.
    const bool varias = !isEditing() && hayVista() && adcVistas->recordset().RecordCount() > 1;
    cmdAnterior->setEnabled(varias);
    cmdSiguiente->setEnabled(varias);
}

void RegistroVisitas::onStateChanged()
{
    // Guardar and Cancelar are usable only while an entry is open. The signal reports that same
    // state to listeners.
    setCommandsEnabled({GuardarVista, CancelarVista}, isEditing());
    actualizarNavegacion();
    emit entradaCambiada(isEditing());
}

void RegistroVisitas::cmdAgregarVista_Click()
{
    // Without a loaded client there is no ClienteId for the new row.
    if (m_clienteId <= 0)
        return;
    // The other commands are turned off, so only Guardar or Cancelar can end the entry.
    setCommandsEnabled({EditarVista, EliminarVista, ImprimirVista}, false);
    beginAdding();
    limpiarCampos();
    txtCodigo->setFocus();
}

void RegistroVisitas::cmdEditarVista_Click()
{
    if (!hayVista())
        return;
    setCommandsEnabled({Nueva, EliminarVista, ImprimirVista}, false);
    // The shown values, stored date included, are the starting point.
    beginEditing();
    txtCodigo->setFocus();
}

void RegistroVisitas::cmdGuardarVista_Click()
{
    const QString titulo = QStringLiteral("Atención");
    // The checks run in order: the code is present, an employee is chosen, and the code resolves
    // to a listing. Each failure shows a message and keeps the entry open.
    if (txtCodigo->text().isEmpty()) {
        MsgBox(QStringLiteral("El Código del inmueble es requerido."), Msg::Exclamation, titulo);
        return;
    }
    const QVariant empleado = dtcEmpleados->BoundText();
    // A null or empty bound value both count as no employee.
    if (empleado.isNull() || empleado.toString().isEmpty()) {
        MsgBox(QStringLiteral("Debe seleccionar el Empleado que mostró la propiedad."), Msg::Exclamation, titulo);
        return;
    }
    long inmuebleId = 0;
    // If the lookup itself fails, the entry stays open without a further message.
    if (!protegido([&] { inmuebleId = BuscarInmuebleId(txtCodigo->text()); }))
        return;
    // Zero means the code was found in none of the four tables.
    if (inmuebleId <= 0) {
        MsgBox(QStringLiteral("El Código del inmueble no es correcto."), Msg::Exclamation, titulo);
        return;
    }

    // A refused save (another desk changed or deleted the visit, a text too long) keeps the entry open.
    if (!protegido([&] { escribirVista(inmuebleId); }))
        return;
    endEditing();
    // Reloading shows the stored rows, with the count including a newly added visit.
    CargarVistas();
}

// A new visit is added to the list; the visit edited (the one shown: nothing moves while editing) is
// written where it still holds what was read, only the values that changed.
void RegistroVisitas::escribirVista(long inmuebleId)
{
    if (state() == State::Adding) {
        adcVistas->AddNew();
        // Only new rows get ClienteId; an edited row keeps its client.
        adcVistas->setValue(QStringLiteral("ClienteId"), qlonglong(m_clienteId));
    }
    adcVistas->setValue(QStringLiteral("Codigo"), txtCodigo->text()); // stored as typed
    adcVistas->setValue(QStringLiteral("InmuebleId"), qlonglong(inmuebleId));
    adcVistas->setValue(QStringLiteral("Fec_Vista"), dtpFechaVista->date());
    adcVistas->setValue(QStringLiteral("Opinion"), txtOpinion->text());
    adcVistas->setValue(QStringLiteral("Compra"), chkCompra->isChecked() ? 1 : 0);
    adcVistas->setValue(QStringLiteral("EmpleadoId"), dtcEmpleados->BoundText());
    adcVistas->Update();
}

void RegistroVisitas::cmdCancelarVista_Click()
{
    // Nothing written during the entry is kept. Reloading from the database also repaints the
    // fields with the stored values.
    endEditing();
    CargarVistas();
}

void RegistroVisitas::cmdEliminarVista_Click()
{
    if (!hayVista())
        return;
    // Only an explicit Yes deletes.
    if (MsgBox(QStringLiteral("Esta seguro ?"), Msg::YesNo, QStringLiteral("Verifique")) != Msg::Yes)
        return;
    // Deleted only while it holds what is shown; either way the list shows the visits as stored now.
    protegido([this] { adcVistas->Delete(); });
    // Reloads even when the delete failed, so the count and position match the database.
    CargarVistas();
}

void RegistroVisitas::cmdAnterior_Click()
{
    if (isEditing() || !hayVista())
        return;
    // AbsolutePosition starts at 1; at the first visit a message is shown instead of moving, with
    // no wrap-around.
    if (adcVistas->recordset().AbsolutePosition() > 1) {
        adcVistas->MovePrevious();
        MostrarVista();
    } else {
        MsgBox(QStringLiteral("Ya esta en la primera propiedad vista"), Msg::OKOnly, QStringLiteral("Atención"));
    }
}

void RegistroVisitas::cmdSiguiente_Click()
{
    if (isEditing() || !hayVista())
        return;
    const Recordset &vistas = adcVistas->recordset();
    // At position 3 of 3 the message is shown and the row stays put.
    if (vistas.AbsolutePosition() < vistas.RecordCount()) {
        adcVistas->MoveNext();
        MostrarVista();
    } else {
        MsgBox(QStringLiteral("Ya esta en la última propiedad vista"), Msg::OKOnly, QStringLiteral("Atención"));
    }
}

long RegistroVisitas::BuscarInmuebleId(const QString &codigo)
{
    // Codes are compared composed, as they are stored.
    const QString buscado = codigo.normalized(QString::NormalizationForm_C).trimmed();
    // Tables are searched in this order, and the first nonzero InmuebleId wins.
    for (const char *tabla : {"casas", "aptos", "terrenos", "locales"}) {
        std::unique_ptr<Recordset> rs;
        Conexiones::AbrirRecordset(QStringLiteral("select InmuebleId from %1 where Codigo=?")
                                       .arg(QLatin1String(tabla)),
                                   rs, {buscado});
        long id = 0;
        if (rs && rs->isOpen() && rs->hasCurrentRow())
            id = rs->value(0).toLongLong();
        // Each recordset is closed before the next table is queried.
        Conexiones::CerrarRecordset(rs, true);
        if (id != 0)
            return id;
    }
    return 0;
}
