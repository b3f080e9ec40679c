/*
 * Holds the logged-in employee in one function-local static record that the three readers return
 * fields from. establecer replaces the whole record at once, and reiniciar puts back the empty
 * name and zeros.
 */
#include "session.h"

namespace {
struct LoggedInUser {
    QString usuario;
    long empleadoId = 0;
    long nivelAcceso = 0;
};

LoggedInUser &current()
{
    static LoggedInUser user;
    return user;
}
}

namespace Sesion {

QString UsuarioActual() { return current().usuario; }
long EmpleadoIdActual() { return current().empleadoId; }
long NivelAcceso() { return current().nivelAcceso; }

void establecer(const QString &usuario, long empleadoId, long nivelAcceso)
{
    current() = LoggedInUser{usuario, empleadoId, nivelAcceso};
}

void reiniciar()
{
    current() = LoggedInUser{};
}

}
