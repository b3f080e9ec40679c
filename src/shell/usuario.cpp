#include "shell/usuario.h"

#include "platform/claveempleado.h"
#include "platform/sharedconnection.h"

QString EncriptarClave(QString &clave)
{
    // Characters are counted in a 16-bit integer: a longer text overflows it.
    if (clave.size() > 32767) {
        MostrarError(DbError(6, QStringLiteral("Desbordamiento")));
        return QString();
    }
    if (!ClaveEmpleado::esEncriptable(clave)) {
        MostrarError(DbError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos")));
        return QString();
    }
    const QString resultado = ClaveEmpleado::encriptar(clave);
    clave.clear();
    return resultado;
}
