#pragma once
#include <QString>

namespace Carpetas {
// The user's documents folder without a trailing separator; "" when the desktop names none.
QString CarpetaMisDocumentos();
// Lets the user pick a folder; "" when cancelled.
QString BuscarCarpeta(const QString &titulo);
}
