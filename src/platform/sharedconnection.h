#pragma once
#include <QString>
#include <QVariantList>
#include <memory>

#include "connection.h"
#include "dberror.h"
#include "recordset.h"

// The one shared connection of the process and the procedures that read through it, and the one place
// that knows the program's data source and its password: every connection of the program is made here.
namespace Conexiones {
// The data source the program registers and reads through: "VARNOQUE".
QString origenDatos();
// The text that opens a connection on a data source: "DSN=" + dsn + ";PWD=" + clave; without arguments, on
// the program's data source with its password.
QString textoConexion(const QString &dsn, const QString &clave);
QString textoConexion();
// A connection of the caller's own on the program's data source, open. Throws DbError.
std::unique_ptr<Connection> NuevaConexion();

// The shared connection. Throws DbError 3704 when it is not open.
Connection &Conexion();
bool conexionAbierta();
// Opens (or re-opens) the shared connection with textoConexion(dsn, clave); without arguments, on the
// program's data source. Throws DbError.
void AbrirConexion(const QString &dsn, const QString &clave);
void AbrirConexion();
// Closes the shared connection; afterwards it holds nothing.
void CerrarConexion();

// Puts into rs a new recordset opened on the shared connection for sql (values bound to '?').
// On failure shows every provider error as "Error número: " + number + CR + description under the
// application title, leaves rs holding a closed recordset and returns false.
bool AbrirRecordset(const QString &sql, std::unique_ptr<Recordset> &rs, const QVariantList &params = {});
// Closes rs when it is open (never fails); with liberar, rs ends up holding nothing.
void CerrarRecordset(std::unique_ptr<Recordset> &rs, bool liberar);
}

// The error reporter: restores the normal pointer and shows the error under the application title:
// "Seleccione primero una empresa" for 3021, else the description (and the driver's detail under it)
// with the exclamation icon.
void MostrarError(const DbError &e);
