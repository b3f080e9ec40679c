#pragma once
#include <QString>
#include <stdexcept>

// The settings that the start-up loads once and keeps for the whole run.
struct Configuracion {
    QString UbicacionBaseDatos; // "db_path": the database file
    QString UbicacionRespaldo;  // "db_backup": folder of the start-up backup; empty: no backup
    QString UbicacionLogo;      // "logo_path"
    QString NombreEmpresa;      // "empresa"
    bool PrimerUso = false;     // no database path was stored anywhere: this start placed the database
};

// A failure that stops the start-up before the login; its text names what failed and where.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

namespace Principal {
// Where every setting lives, in both the user's and the machine's branch.
QString claveConfiguracion(); // "Software\Quolm Software\Varnoque"

// Loads the settings: the database path from the user's branch, else the machine's, else the first-run
// copy of `plantilla` into the documents folder; the other three from the user's branch, else the
// machine's (where empty values are created when missing). Throws StartupError when the first run
// cannot place the database.
Configuracion CargarConfiguracion(const QString &plantilla);
// Stores the database file the user chose when the stored one could not be opened: the next starts open it.
void GuardarUbicacionBaseDatos(const QString &ruta);
// The program folder's empty database.
QString plantillaDelPrograma();

// The settings of this run (empty until the start-up has loaded them).
const Configuracion &configuracion();
void establecerConfiguracion(const Configuracion &c);
}
