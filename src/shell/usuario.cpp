#include "shell/usuario.h"

#include "platform/claveempleado.h"
#include "platform/conexiones.h"

QString EncriptarClave(QString &clave)
{
    try {
        // Characters are counted in a 16-bit integer: a longer text overflows it.
        if (clave.size() > 32767)
            throw DbError(6, QStringLiteral("Desbordamiento"));
        if (!ClaveEmpleado::esEncriptable(clave))
            throw DbError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    } catch (const DbError &e) {
        MostrarError(e);
        return QString();
    }
    const QString resultado = ClaveEmpleado::encriptar(clave);
    clave.clear();
    return resultado;
}
