#pragma once
#include <QString>
#include <functional>

#include "shell/schema/schemasteps.h"

class frmLogin;

// The program's start: settings, first run, data source, connection, login, backup, main window.
namespace Startup {

enum class Resultado {
    EnMarcha,         // the main window is up: the program goes on in the event loop
    LoginCancelado,   // the user gave up at the login: end normally
    Fallo,            // a start-up step failed (its message was shown): end with an error code
};

struct Opciones {
    // The empty database copied on the first run.
    QString plantilla;
    // Shows the login dialog and returns once it is hidden or closed (run() uses exec()).
    std::function<void(frmLogin &)> mostrarLogin;
    // The schema steps an older database is brought through before the login.
    QList<SchemaStep> pasosEsquema = SchemaSteps::all();
};
Opciones opcionesDelPrograma();

// The start-up's steps after the application object exists, in order.
Resultado Main(const Opciones &opciones);

// Creates the application, runs Main and then the event loop; returns the process's exit code.
int run(int argc, char *argv[]);

// Registers (or updates) the user data source; "DSN Creation Failed" when that fails.
void CrearDSN(const QString &nombreDSN, const QString &rutaBaseDatos);
}
