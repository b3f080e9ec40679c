/*
 * Builds the owner tab of a listing editor: a grid over all clients fed by its own data control, a
 * surname type-ahead, a button that opens the client editor, and two text boxes bound to the
 * listing's ClienteId and Aspira. The client list is read lazily: markStale and showEvent both
 * lead to reread. reread skips the read when the control is open and the ChangeWatch shows no
 * writes since its last mark. A grid click copies the clicked client's ClienteId into the listing,
 * but only while the choosing callback returns true.
 */
#include "ownerpanel.h"

#include "platform/formhelpers.h"
#include "platform/bound.h"
#include "platform/connection.h"
#include "platform/contracts/clienteditor.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/protegido.h"
#include "platform/widgets/gridtypeahead.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Every client whose employee exists, with that employee's login, in Spanish order of surname and name.
// The list is read by keys (KeyedSelect): the login is one value per row, not a join.
QString ownersSql(bool everyEmployeeExists)
{
    // The correlated subquery gives each client one login. When the flag is false, clients whose
    // EmpleadoId is missing from EMPLEADOS are left out, and so are clients with a null
    // EmpleadoId, since NULL IN (...) is never true.
    return QStringLiteral("SELECT c.*, (SELECT e.Usuario FROM EMPLEADOS e WHERE e.EmpleadoId = c.EmpleadoId) AS Usuario "
                          "FROM CLIENTES c")
        + (everyEmployeeExists ? QString() : QStringLiteral(" WHERE c.EmpleadoId IN (SELECT EmpleadoId FROM EMPLEADOS)"))
        + QStringLiteral(" ORDER BY c.Apellido_Orden, c.Nombre_Orden");
}

// Whether every client names an existing employee: then the list needs no test of each client's employee
// and is read from the sort index alone. The distinct employees of the clients are walked in the index
// of CLIENTES.EmpleadoId, a seek each, not client by client.
bool everyEmployeeExists(Connection &connection)
{
    // The recursive query seeks the next larger EmpleadoId at each step. With ids 3, 3 and 7 it
    // visits 3, then 7, then NULL, and stops. The result is 1 only when no client has a null
    // EmpleadoId and every visited id exists in EMPLEADOS. Any other result makes ownersSql add
    // its filter.
    return connection
               .scalar(QStringLiteral(
                   // The driver takes only a statement that begins with SELECT for a query.
                   "SELECT NOT EXISTS (SELECT 1 FROM CLIENTES WHERE EmpleadoId IS NULL) AND NOT EXISTS ("
                   "WITH RECURSIVE Empleado(Id) AS ("
                   " SELECT MIN(EmpleadoId) FROM CLIENTES"
                   " UNION ALL SELECT (SELECT MIN(EmpleadoId) FROM CLIENTES WHERE EmpleadoId > Id) FROM Empleado"
                   " WHERE Id IS NOT NULL) "
                   "SELECT 1 FROM Empleado WHERE Id IS NOT NULL AND Id NOT IN (SELECT EmpleadoId FROM EMPLEADOS))"))
               .toInt()
        == 1;
}

// Thirty columns, each headed by its own name, with width 0 and no format; this layout has no
// Usuario column.
QVector<GridColumn> namedColumns()
{
    QVector<GridColumn> columns;
    for (const char *c : {"ClienteId", "Cedula", "Apellido", "Nombre", "Domicilio_calle", "Domicilio_numero",
                          "Domicilio_Apartamento", "Domicilio_CodigoPostal", "Domicilio_Telefono",
                          "Domicilio_Telefono2", "EmailPersonal", "Trabajo_calle", "Trabajo_numero",
                          "Trabajo_Apartamento", "Trabajo_CodigoPostal", "Trabajo_telefono", "Trabajo_Interno",
                          "Empresa", "AreaODepto", "Cargo", "Telefono_Movil", "Fax", "OtroTelefono", "EmailTrabajo",
                          "URL", "OrigenId", "Prioridad", "FechaIngreso", "FechaUltimoContacto", "EmpleadoId"})
        columns.append({QString::fromLatin1(c), QString::fromLatin1(c), 0, QString()});
    return columns;
}

// Fifteen columns with Spanish headings; both dates show as day/month/year, and Usuario is the
// login that ownersSql selects.
QVector<GridColumn> headedColumns()
{
    const QString date = QStringLiteral("dd/MM/yyyy");
    return {{QStringLiteral("ClienteId"), QStringLiteral("ClienteId"), 0, {}},
            {QStringLiteral("Cedula"), QStringLiteral("Cedula"), 0, {}},
            {QStringLiteral("Apellido"), QStringLiteral("Apellido"), 120, {}},
            {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 120, {}},
            {QStringLiteral("Domicilio_calle"), QStringLiteral("Calle"), 120, {}},
            {QStringLiteral("Domicilio_numero"), QStringLiteral("Nro. puerta"), 0, {}},
            {QStringLiteral("Domicilio_Apartamento"), QStringLiteral("Apartamento"), 0, {}},
            {QStringLiteral("Domicilio_CodigoPostal"), QStringLiteral("Cod.Postal"), 0, {}},
            {QStringLiteral("Domicilio_Telefono"), QStringLiteral("Teléfono"), 0, {}},
            {QStringLiteral("Domicilio_Telefono2"), QStringLiteral("Teléfono2"), 0, {}},
            {QStringLiteral("EmailPersonal"), QStringLiteral("E-Mail personal"), 140, {}},
            {QStringLiteral("Prioridad"), QStringLiteral("Prioridad"), 0, {}},
            {QStringLiteral("FechaIngreso"), QStringLiteral("Fec.Ingreso"), 0, date},
            {QStringLiteral("FechaUltimoContacto"), QStringLiteral("Fec.Ult.Contacto"), 0, date},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario"), 0, {}}};
}

} // namespace

const QString OwnerPanel::kTypeAheadHint = QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO");

OwnerPanel::OwnerPanel(const Layout &layout, DataControl *listing, std::function<bool()> choosing, QWidget *parent)
    : QWidget(parent), m_listing(listing), m_choosing(std::move(choosing))
{
    // The control starts on the filtered query, which is right whatever the employees are; reread
    // may swap it for the unfiltered one.
    m_owners = FormHelpers::dataControl(this, QStringLiteral("adcPropietarios"), ownersSql(false));

    auto *hint = new QLabel(QStringLiteral("Seleccione el cliente que es propietario de este inmueble:"), this);
    FormHelpers::markRequired(hint);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dtgPropietarios"));
    m_grid->setDataSource(m_owners);
    m_grid->setColumns(layout.headedColumns ? headedColumns() : namedColumns());
    m_grid->setCaption(layout.gridCaption);
    hint->setBuddy(m_grid);
    // The type-ahead searches m_owners by Apellido and puts kTypeAheadHint back as the caption.
    new GridTypeAhead(m_grid, m_owners, QStringLiteral("Apellido"), kTypeAheadHint, this);
    connect(m_grid, &DataGrid::clicked, this, [this] { protegido([this] { ownerClicked(); }); });

    auto *nuevoCliente = new QPushButton(QStringLiteral("Nuevo"), this);
    nuevoCliente->setObjectName(QStringLiteral("cmdNuevoCliente"));
    nuevoCliente->setToolTip(QStringLiteral("Agregar un Propietario"));
    // A client added here appears in the grid only after markStale leads to a reread.
    connect(nuevoCliente, &QPushButton::clicked, this, [] { protegido([] { ClientEditor::show(); }); });

    m_ownerBox = new BoundTextBox(this);
    m_ownerBox->setObjectName(QStringLiteral("txtFields_%1").arg(layout.ownerBox));
    // Read-only: ClienteId changes only through ownerClicked.
    m_ownerBox->setReadOnly(true);
    m_ownerBox->setAccessibleName(QStringLiteral("Propietario"));
    m_ownerBox->bind(listing, QStringLiteral("ClienteId"));
    m_asksBox = new BoundTextBox(this);
    m_asksBox->setObjectName(QStringLiteral("txtFields_%1").arg(layout.asksBox));
    m_asksBox->bind(listing, QStringLiteral("Aspira"));
    auto *asks = new QLabel(QStringLiteral("Aspira:"), this);
    FormHelpers::markRequired(asks);
    asks->setBuddy(m_asksBox);

    auto *grid = new QGridLayout(this);
    grid->addWidget(hint, 0, 0, 1, 3);
    grid->addWidget(nuevoCliente, 0, 3);
    grid->addWidget(m_grid, 1, 0, 1, 4);
    grid->addWidget(m_ownerBox, 2, 0);
    grid->addWidget(asks, 2, 1, Qt::AlignRight);
    grid->addWidget(m_asksBox, 2, 2, 1, 2);
    // The grid row and the Aspira column take all the spare space.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

void OwnerPanel::markStale()
{
    // The flag is set first, so a hidden panel rereads on its next showEvent; a visible panel
    // rereads at once, and reread clears the flag.
    m_stale = true;
    if (isVisible())
        reread();
}

void OwnerPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        reread();
}

// The list is read again only when something may have been written since it was read: clients, their
// employees, or anything else.
void OwnerPanel::reread()
{
    // The flag is cleared before the check, so a skipped read also counts as fresh.
    m_stale = false;
    // The read is skipped only when the control is already open and nothing was written since
    // m_read was marked; a control that is not open is always read.
    if (m_owners->isOpen() && m_read.unchanged())
        return;
    // A list that cannot be read stays empty; the rest of the window works.
    protegido([this] {
        // The old mark is dropped first, so a failure during the check or the refresh leaves
        // nothing for the next reread to trust.
        m_read.forget();
        Connection &connection = m_owners->connection();
        m_owners->setRecordSource(ownersSql(everyEmployeeExists(connection)));
        // The mark is taken before Refresh, so writes made during the refresh are not treated as
        // already seen.
        m_read.mark(connection);
        m_owners->Refresh();
    });
}

void OwnerPanel::ownerClicked()
{
    const Recordset *listingRows = m_listing->recordsetOrNull();
    const Recordset *ownerRows = m_owners->recordsetOrNull();
    // Nothing happens without a current listing row or while the listing is not being entered or
    // edited; m_choosing is asked only once a current listing row exists.
    if (!listingRows || !listingRows->hasCurrentRow() || !m_choosing())
        return;
    // A click that leaves no current client row also does nothing.
    if (!ownerRows || !ownerRows->hasCurrentRow())
        return;
    // The value goes into the listing's ClienteId field, the one that m_ownerBox shows.
    m_listing->setValue(QStringLiteral("ClienteId"), m_owners->value(QStringLiteral("ClienteId")));
}
