/*
 * Encodes a password by raising each character's code by one ("abc" becomes "bcd"), once a check
 * has found no code above 254.
 */
#include "claveempleado.h"

namespace ClaveEmpleado {

namespace {
constexpr ushort kUltimoCodigo = 254; // 255 + 1 leaves the single-byte range
}

QChar caracterNoEncriptable(const QString &clave)
{
    for (const QChar c : clave) {
        // Code 254 still passes and becomes 255; any code from 255 up is refused.
        if (c.unicode() > kUltimoCodigo)
            return c;
    }
    return QChar();
}

bool esEncriptable(const QString &clave)
{
    return caracterNoEncriptable(clave).isNull();
}

QString encriptar(const QString &clave)
{
    if (!esEncriptable(clave))
        return QString();
    QString resultado;
    resultado.reserve(clave.size());
    for (const QChar c : clave)
        resultado.append(QChar(static_cast<ushort>(c.unicode() + 1)));
    return resultado;
}

}
