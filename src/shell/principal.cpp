/*
 * Loads the program's settings from the registry through cQueryReg and keeps them for the run.
 * Every value lives under one key, in both the user's branch and the machine's branch.
 * CargarConfiguracion takes the database path from the user's branch, then from the machine's
 * branch, and otherwise copies the template into the documents folder. Whichever of these supplies
 * the path, it is written back to the user's branch. The other three values come from the user's
 * branch first. The loaded struct is kept in a function-local static. The start-up must pass it to
 * establecerConfiguracion before configuracion() returns anything but defaults.
 */
#include "shell/principal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/carpetas.h"
#include "shell/cqueryreg.h"

namespace {
// One instance per process, created on first use; it holds default values until
// establecerConfiguracion replaces it.
Configuracion &actual()
{
    static Configuracion c;
    return c;
}

// Callers treat an empty result as "not set".
QString leer(cQueryReg &reg, const QString &valor, Reg::Key raiz)
{
    return reg.GetReg(Principal::claveConfiguracion(), valor, raiz, true).toString();
}

void escribir(cQueryReg &reg, const QString &valor, const QString &texto, Reg::Key raiz)
{
    reg.SetReg(Principal::claveConfiguracion(), valor, texto, raiz, Reg::REG_SZ, true);
}

// The options dialog stores its values in the user's branch, so that branch comes first; the machine's
// branch still gets its empty value when it has none.
QString leerUsuarioOMaquina(cQueryReg &reg, const QString &valor)
{
    // The machine's branch is read first, so its empty placeholder is created even when the user's
    // branch already has a value.
    const QString deMaquina = leer(reg, valor, Reg::HKEY_LOCAL_MACHINE);
    if (deMaquina.isEmpty())
        escribir(reg, valor, QString(), Reg::HKEY_LOCAL_MACHINE);
    const QString deUsuario = leer(reg, valor, Reg::HKEY_CURRENT_USER);
    // User empty and machine "C:\Resp": the result is "C:\Resp". User "D:\Resp": the result is
    // "D:\Resp", whatever the machine's branch holds.
    return deUsuario.isEmpty() ? deMaquina : deUsuario;
}

// First run: the documents folder's "Varnoque" folder gets the program's empty database, unless a
// file of that name is already there (it is never overwritten).
QString colocarBaseDatos(const QString &plantilla)
{
    const QString documentos = Carpetas::CarpetaMisDocumentos();
    // Without a documents folder there is nowhere to place the database, so the start-up stops.
    if (documentos.isEmpty())
        throw StartupError(QStringLiteral("No se pudo determinar la carpeta de documentos del usuario."));
    const QString carpeta = documentos + QStringLiteral("/Varnoque");
    const QString destino = carpeta + QStringLiteral("/varnoquedb.mdb");
    if (QFileInfo::exists(destino))
        return destino;
    // The template is checked before any folder is created, so a missing template leaves no empty
    // folder behind.
    if (!QFileInfo(plantilla).isFile())
        throw StartupError(QStringLiteral("No se encuentra la base de datos inicial del programa:\n") + plantilla);
    // mkpath also succeeds when the folder already exists, and it creates any missing parent
    // folders.
    if (!QDir().mkpath(carpeta))
        throw StartupError(QStringLiteral("No se pudo crear la carpeta:\n") + carpeta);
    QFile origen(plantilla);
    // QFile::copy does not overwrite; its errorString is added to the message.
    if (!origen.copy(destino))
        throw StartupError(QStringLiteral("No se pudo copiar la base de datos inicial a:\n") + destino
                           + QLatin1Char('\n') + origen.errorString());
    // An installed template may be read-only; the user's copy must not be.
    QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return destino;
}
} // namespace

namespace Principal {

QString claveConfiguracion()
{
    return QStringLiteral("Software\\Quolm Software\\Varnoque");
}

QString plantillaDelPrograma()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/varnoquedb.mdb");
}

Configuracion CargarConfiguracion(const QString &plantilla)
{
    cQueryReg reg;
    Configuracion c;
    // Changing this order changes which branch wins.
    c.UbicacionBaseDatos = leer(reg, QStringLiteral("db_path"), Reg::HKEY_CURRENT_USER);
    if (c.UbicacionBaseDatos.isEmpty()) {
        c.UbicacionBaseDatos = leer(reg, QStringLiteral("db_path"), Reg::HKEY_LOCAL_MACHINE);
        if (c.UbicacionBaseDatos.isEmpty()) {
            // First use is set whenever neither branch stores a path, even when a file already at
            // the destination is reused.
            c.PrimerUso = true;
            // If this throws, nothing is written to the user's branch, so the next start tries
            // again.
            c.UbicacionBaseDatos = colocarBaseDatos(plantilla);
        }
        // Reached only when the path came from the machine's branch or was just placed; from then
        // on the user's branch answers first.
        escribir(reg, QStringLiteral("db_path"), c.UbicacionBaseDatos, Reg::HKEY_CURRENT_USER);
    }
    c.UbicacionRespaldo = leerUsuarioOMaquina(reg, QStringLiteral("db_backup"));
    c.UbicacionLogo = leerUsuarioOMaquina(reg, QStringLiteral("logo_path"));
    c.NombreEmpresa = leerUsuarioOMaquina(reg, QStringLiteral("empresa"));
    return c;
}

// Only the user's branch is written; because it is read first, it wins at the next start.
void GuardarUbicacionBaseDatos(const QString &ruta)
{
    cQueryReg reg;
    escribir(reg, QStringLiteral("db_path"), ruta, Reg::HKEY_CURRENT_USER);
}

const Configuracion &configuracion()
{
    return actual();
}

void establecerConfiguracion(const Configuracion &c)
{
    // Copies the whole struct into the static, so references already returned by configuracion()
    // see the new values.
    actual() = c;
}

} // namespace Principal
