/*
 * Checks a typed phone number against client and competitor records and only warns; the number is
 * never changed. lookup opens its own connection, runs one parameterized query over the four
 * client phone columns and one over the five competitor phone columns, keeps the first row of each
 * and closes the connection. run wraps lookup in an hourglass and turns any thrown failure into a
 * single message. Otherwise it shows zero, one or two warnings.
 */
#include "phonecheck.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/sharedconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace PhoneCheck {

Owners lookup(const QString &typed)
{
    const QString t = typed.trimmed();
    const std::unique_ptr<Connection> c = Conexiones::NuevaConexion();
    Owners found;
    {
        QSqlQuery q = c->query(QStringLiteral(
            "SELECT APELLIDO, NOMBRE FROM CLIENTES WHERE DOMICILIO_TELEFONO=? OR DOMICILIO_TELEFONO2=?"
            " OR TRABAJO_TELEFONO=? OR TELEFONO_MOVIL=?"), {t, t, t, t});
        // Only the first matching row is read, so other clients with the same number are not
        // named.
        if (q.next())
            found.cliente = q.value(0).toString().trimmed() + QStringLiteral(", ") + q.value(1).toString().trimmed();
    }
    {
        QSqlQuery q = c->query(QStringLiteral(
            "SELECT DESCRIPCION FROM COMPETENCIAS WHERE TELEFONO1=? OR TELEFONO2=? OR TELEFONO3=?"
            " OR TELEFONO4=? OR TELEFONO5=?"), {t, t, t, t, t});
        if (q.next())
            found.competidor = q.value(0).toString().trimmed();
    }
    c->close();
    return found;
}

void run(const QString &typed)
{
    Owners found;
    // Each caught failure shows one message and returns, so no ownership warning follows it. The
    // hourglass ends with the try block, before any message box opens.
    try {
        Hourglass busy;
        found = lookup(typed);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("No se pudo verificar si el teléfono ya existe: ") + e.description(),
               Msg::Exclamation);
        return;
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("No se pudo verificar si el teléfono ya existe: ") + QString::fromLocal8Bit(e.what()),
               Msg::Exclamation);
        return;
    }
    // Both warnings can apply; the client's comes first.
    if (!found.cliente.isEmpty())
        MsgBox(QStringLiteral("El teléfono ya existe en la base de datos. Pertenece a: ") + found.cliente,
               Msg::OKOnly, QStringLiteral("Atención"));
    if (!found.competidor.isEmpty())
        MsgBox(QStringLiteral("El teléfono es de la competencia. Pertenece a: ") + found.competidor,
               Msg::OKOnly, QStringLiteral("Atención"));
}

}
