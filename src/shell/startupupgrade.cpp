#include "shell/startupupgrade.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "platform/hourglass.h"
#include "platform/sharedconnection.h"
#include "shell/principal.h"
#include "shell/respaldo.h"
#include "shell/schemaupgrade.h"

namespace {

struct Copia {
    QString ruta;
    bool esRespaldoDelDia = false;
};

QString copiaJunto(const QString &rutaBaseDatos, int version)
{
    const QFileInfo info(rutaBaseDatos);
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(
        QStringLiteral("%1-esquema%2%3").arg(info.completeBaseName()).arg(version).arg(extension));
}

// The file as it is before the first step changes it; with no copy there is no upgrade.
Copia copiaPrevia(const Configuracion &config, int version)
{
    const QString &ruta = config.UbicacionBaseDatos;
    QString motivo;
    if (!config.UbicacionRespaldo.isEmpty()) {
        const QDate hoy = QDate::currentDate();
        if (Respaldo::copiar(ruta, config.UbicacionRespaldo, hoy, &motivo) == Respaldo::Resultado::Hecha)
            return {QDir(config.UbicacionRespaldo).filePath(Respaldo::nombreArchivo(hoy)), true};
    }
    const QString junto = copiaJunto(ruta, version);
    const Respaldo::Resultado r = Respaldo::copiarArchivo(ruta, junto, &motivo);
    if (r == Respaldo::Resultado::Hecha)
        return {junto, false};
    if (r == Respaldo::Resultado::EnUso)
        motivo = QStringLiteral("Otro programa está usando la base de datos.");
    throw StartupError(QStringLiteral("No se actualizó la base de datos\n%1\nporque antes no se pudo hacer una "
                                      "copia de ella:\n%2")
                           .arg(ruta, motivo));
}

int versionDe(const QString &ruta, const QList<SchemaStep> &pasos)
{
    try {
        return SchemaUpgrade(Conexiones::Conexion(), pasos).version();
    } catch (const DbError &e) {
        throw StartupError(QStringLiteral("No se pudo abrir la base de datos:\n") + ruta + QLatin1Char('\n')
                           + e.description());
    }
}

bool actualizar(const Configuracion &config, const std::function<void()> &reabrir, const QList<SchemaStep> &pasos)
{
    const QString &ruta = config.UbicacionBaseDatos;
    const int version = versionDe(ruta, pasos);
    const int ultima = SchemaUpgrade(Conexiones::Conexion(), pasos).latest();
    if (version == ultima)
        return false;
    if (version > ultima)
        throw StartupError(QStringLiteral("La base de datos\n%1\nes de una versión más reciente de Varnoque (esquema "
                                          "%2; este programa trabaja con el esquema %3) y no se abrió, para no "
                                          "dañarla.\nInstale la versión más reciente del programa.")
                               .arg(ruta)
                               .arg(version)
                               .arg(ultima));

    Hourglass reloj;
    // The copy is of the closed file, as the day's backup always is.
    Conexiones::CerrarConexion();
    const Copia copia = copiaPrevia(config, version);
    reabrir();
    try {
        SchemaUpgrade(Conexiones::Conexion(), pasos).upgradeTo(ultima);
    } catch (const SchemaStepError &e) {
        throw StartupError(QStringLiteral("No se pudo actualizar la base de datos\n%1\n\nEl paso %2 (%3) falló y se "
                                          "deshizo:\n%4\n\nLa base de datos quedó con el esquema %5. La copia hecha "
                                          "antes de actualizarla está en:\n%6")
                               .arg(ruta)
                               .arg(e.version())
                               .arg(e.stepName(), e.reason())
                               .arg(e.version() - 1)
                               .arg(copia.ruta));
    }
    return copia.esRespaldoDelDia;
}

} // namespace

namespace Principal {

bool ActualizarBaseDatos(const Configuracion &config, const std::function<void()> &reabrir,
                         const QList<SchemaStep> &pasos)
{
    try {
        return actualizar(config, reabrir, pasos);
    } catch (const StartupError &) {
        if (Conexiones::conexionAbierta())
            Conexiones::CerrarConexion();
        throw;
    }
}

} // namespace Principal
