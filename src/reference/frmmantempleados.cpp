/*
 * The employees window: a sorted list of employees with login, password, name and access-level
 * fields. The checks run through the base window's save: checkRow may drop the input, keep it open
 * with a message, or let it be written. beforeWrite then swaps a freshly typed password for its
 * encoded form just before the write, and afterFailedWrite puts the typed text back when the write
 * fails. Two checks read the EMPLEADOS table on the shared connection at that moment rather than
 * the rows the grid holds.
 */
#include "frmmantempleados.h"

#include <QSqlQuery>

#include "platform/bound.h"
#include "platform/claveempleado.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/employees.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "platform/windows.h"

namespace {
// Indices of the three text fields: the keys field() is asked with, and the suffixes of their
// labels' and boxes' object names.
enum { kLogin = 0, kPassword = 1, kName = 2 };
constexpr qlonglong kAdministrator = 5; // the access level of the setup
}

frmMantEmpleados::frmMantEmpleados(QWidget *parent)
    : MaintenanceWindow(QStringLiteral("frmMantEmpleados"), QStringLiteral("Mantenimiento de Empleados"), parent)
{
    // The list SQL is kept by setList so that "Actualizar" can bring it back; writes go to
    // EMPLEADOS by EmpleadoId.
    setList(Employees::peopleSql(SpanishOrder::orderBy(QStringLiteral("NOMBRE"))), QStringLiteral("EMPLEADOS"),
            QStringLiteral("EmpleadoId"));
    setGrid(QStringLiteral("LISTA DE EMPLEADOS"), {{QStringLiteral("Usuario"), QStringLiteral("LOGIN"), 160, QString()},
                                                   {QStringLiteral("Nombre"), QStringLiteral("NOMBRE Y APELLIDO"), 320, QString()}});

    addField(kLogin, QStringLiteral("Usuario"), QStringLiteral("Login:"), 20);
    // Ten characters at most; the encoding keeps the length, so the encoded text fits the same
    // width.
    BoundTextBox *password = addField(kPassword, QStringLiteral("Clave"), QStringLiteral("Password:"), 10);
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*", as the login shows it
    addField(kName, QStringLiteral("Nombre"), QStringLiteral("Nombre y Apellido:"), 50);

    // Kept for the last-administrator check, which reads the level now chosen and moves the focus
    // here.
    m_access = addLookup({QStringLiteral("adcAccesos"), QStringLiteral("SELECT * FROM ACCESOS ORDER BY DESCRIPCION ASC"),
               QStringLiteral("dtcAccesos"), 3, QStringLiteral("Acceso al sistema:"), QStringLiteral("Descripcion"),
               QStringLiteral("AccesoId"), QStringLiteral("Acceso")});

    setButtons({{0, Command::Nuevo, QStringLiteral("Nuevo"), QStringLiteral("Ingresar un nuevo empleado")},
                {1, Command::Editar, QStringLiteral("Editar"), QStringLiteral("Modificar el empleado seleccionado")},
                {2, Command::Guardar, QStringLiteral("Guardar"), QStringLiteral("Guardar los cambios")},
                {3, Command::Actualizar, QStringLiteral("Actualizar"), QStringLiteral("Muestra todos los datos")},
                {4, Command::Cancelar, QStringLiteral("Cancelar"), QStringLiteral("Cancela la operación")},
                {5, Command::Cerrar, QStringLiteral("Cerrar"), QStringLiteral("Volver al menú principal")}});
    // The list is read at once, so the grid is filled when the window is built.
    openList();
}

// A password is encoded only when it was typed in this addition or edit; a stored one is already encoded.
bool frmMantEmpleados::passwordTyped() const
{
    const BoundTextBox *box = field(kPassword);
    // A box left empty (null value) is written as it is, without encoding.
    return box->isChanged() && !box->boundValue().isNull();
}

MaintenanceWindow::Verdict frmMantEmpleados::checkRow()
{
    const QVariant login = field(kLogin)->boundValue();
    // A login of blanks only counts as missing; Discard drops the whole input rather than keeping
    // the row open.
    if (login.isNull() || login.toString().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe ingresar el Login del usuario"), Msg::OKOnly);
        return Verdict::Discard;
    }
    // Checked before the login, so an edit that would leave no administrator is stopped even when
    // its login is also taken.
    if (removesLastAdministrator()) {
        focusField(m_access);
        MsgBox(QStringLiteral("Debe quedar al menos un empleado con nivel de acceso 5 (Administrador)."),
               Msg::OKOnly | Msg::Exclamation, QStringLiteral("Atención"));
        return Verdict::Keep;
    }
    // An edit that leaves the login untouched is not checked, so a duplicate already stored does
    // not block changes to other fields.
    const bool loginTyped = state() == State::Adding || field(kLogin)->isChanged();
    if (loginTyped && loginTakenByAnother(login.toString())) {
        MsgBox(QStringLiteral("Ya existe otro empleado con el login \"%1\". Ingrese un login distinto.")
                   .arg(login.toString().trimmed()),
               Msg::OKOnly | Msg::Exclamation, QStringLiteral("Atención"));
        field(kLogin)->setFocus();
        return Verdict::Keep;
    }
    if (passwordTyped()) {
        // The box's text is checked, the same text beforeWrite encodes.
        const QChar bad = ClaveEmpleado::caracterNoEncriptable(field(kPassword)->text());
        if (!bad.isNull()) {
            MsgBox(QStringLiteral("El password no puede contener el carácter \"%1\". Ingrese otro password.").arg(bad),
                   Msg::OKOnly | Msg::Exclamation, QStringLiteral("Atención"));
            field(kPassword)->setFocus();
            return Verdict::Keep;
        }
    }
    return Verdict::Write;
}

// The office must keep someone who can log in to its setup (the reference tables, the employees).
bool frmMantEmpleados::removesLastAdministrator()
{
    // Only an edit of an existing row can lower a stored level; an addition never can.
    if (state() != State::Editing || !hasCurrentRow())
        return false;
    const QVariant id = datos()->value(QStringLiteral("EmpleadoId"));
    Connection &db = Conexiones::Conexion();
    // The stored level is read from the table, not from the form. Example: stored 5, combo now 3,
    // goes on to the count; stored 5 and combo 5, or stored 3, ends here with false.
    if (db.scalar(QStringLiteral("SELECT Acceso FROM EMPLEADOS WHERE EmpleadoId=?"), {id}).toLongLong() != kAdministrator
        || m_access->boundValue().toLongLong() == kAdministrator)
        return false;
    // Other administrators count only with a non-null Usuario. Example: administrators A and B, B
    // without a login; lowering A finds 0 others and is refused.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPLEADOS WHERE Acceso=? AND Usuario IS NOT NULL "
                                    "AND EmpleadoId<>?"),
                     {kAdministrator, id})
               .toLongLong()
        == 0;
}

// The login compares trimmed names, and the database without regard to case: two such names would
// reach only the first employee.
bool frmMantEmpleados::loginTakenByAnother(const QString &login)
{
    QVariant ownId;
    if (state() == State::Editing && hasCurrentRow())
        ownId = datos()->value(QStringLiteral("EmpleadoId"));
    // Every login is read and compared here, trimmed and without regard to case, so "Juan " and
    // "juan" are taken as the same.
    QSqlQuery q = Conexiones::Conexion().query(QStringLiteral("SELECT EmpleadoId, Usuario FROM EMPLEADOS"));
    const QString wanted = login.trimmed();
    while (q.next()) {
        if (q.value(1).isNull())
            continue;
        // The row being edited is skipped, so changing only the case or the blanks of one's own
        // login is accepted.
        if (!ownId.isNull() && q.value(0).toLongLong() == ownId.toLongLong())
            continue;
        if (q.value(1).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void frmMantEmpleados::beforeWrite()
{
    // Cleared first, so a failed write restores the box only when this write encoded it.
    m_typedPassword.clear();
    if (!passwordTyped())
        return;
    BoundTextBox *box = field(kPassword);
    m_typedPassword = box->text();
    // The encoded text goes into the box, and the bound column is written from it.
    box->setText(ClaveEmpleado::encriptar(m_typedPassword));
}

void frmMantEmpleados::afterFailedWrite()
{
    // Back to the typed text, so that another "Guardar" does not encode it twice.
    if (!m_typedPassword.isNull())
        field(kPassword)->setText(m_typedPassword);
    m_typedPassword.clear();
}
