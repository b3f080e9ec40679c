#include "platform/claveempleado.h"

namespace ClaveEmpleado {

namespace {
// The characters of the Windows-1252 codes 0x80 to 0x9F; the five codes it leaves undefined stand for
// the control character of the same number.
const char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int codigo(QChar c) // -1 when the character has no code
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kAlto[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QChar caracter(int codigo)
{
    if (codigo >= 0x80 && codigo <= 0x9F)
        return QChar(kAlto[codigo - 0x80]);
    return QChar(char16_t(codigo));
}

bool tieneSucesor(QChar c)
{
    const int n = codigo(c);
    return n >= 0 && n < 255;
}
}

QChar caracterNoEncriptable(const QString &clave)
{
    for (const QChar c : clave) {
        if (!tieneSucesor(c))
            return c;
    }
    return QChar();
}

bool esEncriptable(const QString &clave)
{
    return caracterNoEncriptable(clave).isNull(); // U+0000 itself has a successor
}

QString encriptar(const QString &clave)
{
    if (!esEncriptable(clave))
        return QString();
    QString resultado;
    resultado.reserve(clave.size());
    for (const QChar c : clave)
        resultado.append(caracter(codigo(c) + 1));
    return resultado;
}

}
