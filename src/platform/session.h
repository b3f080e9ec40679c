#pragma once
#include <QString>

// The logged-in employee. Empty and 0 until the login succeeds; set once, never cleared (no log-out).
namespace Sesion {
QString UsuarioActual();
long EmpleadoIdActual();
long NivelAcceso();
// Called by the login once it has verified the employee (and by tests).
void establecer(const QString &usuario, long empleadoId, long nivelAcceso);
void reiniciar(); // tests only: back to the state before login
}
