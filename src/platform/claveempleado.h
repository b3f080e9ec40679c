#pragma once
#include <QString>

// The stored form of an employee's password, as the login compares it: every character's Windows-1252
// code raised by one, so the stored text has the typed length. A character without a Windows-1252 code,
// or with code 255, has no successor and cannot be encoded.
namespace ClaveEmpleado {
// The first character that cannot be encoded, or a null QChar when every one can.
QChar caracterNoEncriptable(const QString &clave);
bool esEncriptable(const QString &clave);
// The encoded text; the empty text when some character cannot be encoded (check esEncriptable first).
QString encriptar(const QString &clave);
}
