#include "shell/usuario.h"

#include "platform/conexiones.h"

namespace {
// Characters of the codes 0x80 to 0x9F; the five codes Windows leaves undefined map to the control
// character of the same number, as the system's conversion does.
const char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

namespace Usuario {

int codigoAnsi(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == u)
            return 0x80 + i;
    return -1;
}

QChar caracterAnsi(int codigo)
{
    if (codigo >= 0x80 && codigo <= 0x9F)
        return QChar(kAlto[codigo - 0x80]);
    return QChar(char16_t(codigo));
}

} // namespace Usuario

QString EncriptarClave(QString &clave)
{
    QString resultado;
    const int largo = clave.size();
    try {
        // The original counted characters in a 16-bit integer.
        if (largo > 32767)
            throw DbError(6, QStringLiteral("Desbordamiento"));
        for (int i = 0; i < largo; ++i) {
            const int codigo = Usuario::codigoAnsi(clave.at(0));
            if (codigo < 0 || codigo >= 255)
                throw DbError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
            resultado += Usuario::caracterAnsi(codigo + 1);
            clave.remove(0, 1);
        }
    } catch (const DbError &e) {
        MostrarError(e);
        return QString();
    }
    return resultado;
}
