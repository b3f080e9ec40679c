#pragma once
#include <QString>

// The stored form of an employee's password: every character's code raised by one, so the stored text
// has the typed length. Only characters of the single-byte range below 255 have a successor there.
namespace ClaveEmpleado {
// The first character that cannot be encoded, or a null QChar when every one can.
QChar caracterNoEncriptable(const QString &clave);
bool esEncriptable(const QString &clave);
// The encoded text; the empty text when some character cannot be encoded (check esEncriptable first).
QString encriptar(const QString &clave);
}
