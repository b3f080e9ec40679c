#include "sharedconnection.h"

#include "dialogs.h"
#include "hourglass.h"

#include <QRegularExpression>

#include <utility>

namespace {
const QString kOrigenDatos = QStringLiteral("VARNOQUE");
const QString kClave = QStringLiteral("mirabel");

// Lives from AbrirConexion to CerrarConexion, never into a static destructor: a process that ends
// without the application's teardown (exit() when the display goes away) destroys its statics after Qt's
// SQL globals, and closing the connection then would crash. The system releases the file instead.
Connection *&shared()
{
    static Connection *connection = nullptr;
    return connection;
}

// A translated database failure keeps the driver's words below it, for whoever looks into it.
QString shownText(const DbError &e)
{
    if (e.detail().isEmpty())
        return e.description();
    return e.description() + QStringLiteral("\n\nDetalle: ") + e.detail();
}
}

namespace Conexiones {

QString origenDatos()
{
    return kOrigenDatos;
}

QString textoConexion(const QString &dsn, const QString &clave)
{
    return QStringLiteral("DSN=") + dsn + QStringLiteral(";PWD=") + clave;
}

QString textoConexion()
{
    return textoConexion(kOrigenDatos, kClave);
}

std::unique_ptr<Connection> NuevaConexion()
{
    auto connection = std::make_unique<Connection>();
    connection->open(textoConexion());
    return connection;
}

Connection &Conexion()
{
    if (!shared() || !shared()->isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("La conexión con la base de datos no está abierta."));
    return *shared();
}

bool conexionAbierta()
{
    return shared() && shared()->isOpen();
}

void AbrirConexion(const QString &dsn, const QString &clave)
{
    auto connection = std::make_unique<Connection>();
    // Any previous connection is released first, as a fresh object replaces it.
    CerrarConexion();
    connection->open(textoConexion(dsn, clave));
    shared() = connection.release();
}

void AbrirConexion()
{
    AbrirConexion(kOrigenDatos, kClave);
}

void CerrarConexion()
{
    delete std::exchange(shared(), nullptr);
}

bool AbrirRecordset(const QString &sql, std::unique_ptr<Recordset> &rs, const QVariantList &params)
{
    rs = std::make_unique<Recordset>();
    try {
        rs->open(Conexion(), sql, params);
        return true;
    } catch (const DbError &e) {
        QStringList errors;
        if (conexionAbierta() && e.detail().isEmpty())
            errors = shared()->lastErrors();
        if (errors.isEmpty())
            errors.append(shownText(e));
        for (const QString &description : errors)
            MsgBox(QStringLiteral("Error número: ") + QString::number(e.number()) + QLatin1Char('\r') + description,
                   Msg::OKOnly);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Error número: ") + QString::number(DbError::QueryFailed) + QLatin1Char('\r')
                   + QString::fromLocal8Bit(e.what()),
               Msg::OKOnly);
    }
    rs->close();
    return false;
}

void CerrarRecordset(std::unique_ptr<Recordset> &rs, bool liberar)
{
    if (rs && rs->State() == Recordset::adStateOpen)
        rs->close();
    if (liberar)
        rs.reset();
}

}

void MostrarError(const DbError &e)
{
    Hourglass::restoreNormalPointer();
    if (e.number() == DbError::NoCurrentRecord)
        MsgBox(QStringLiteral("Seleccione primero una empresa"), Msg::OKOnly);
    else
        MsgBox(shownText(e), Msg::OKOnly | Msg::Exclamation);
}
