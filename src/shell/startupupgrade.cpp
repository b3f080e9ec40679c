#include "shell/startupupgrade.h"

#include <QDir>
#include <QFileInfo>

#include "platform/hourglass.h"
#include "platform/sharedconnection.h"
#include "shell/principal.h"
#include "shell/respaldo.h"
#include "shell/schemaupgrade.h"

namespace {

// Named after the version it keeps, never after the day: the day's backup of a later start the same day
// must not replace the only copy of the file as it was before the upgrade.
QString copiaEn(const QString &carpeta, const QString &rutaBaseDatos, int version)
{
    const QFileInfo info(rutaBaseDatos);
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QDir(carpeta).filePath(
        QStringLiteral("%1-esquema%2%3").arg(info.completeBaseName()).arg(version).arg(extension));
}

QString enCarpeta(const QString &carpeta, const QString &motivo)
{
    return QStringLiteral("En la carpeta\n%1\n%2").arg(QDir::toNativeSeparators(carpeta), motivo);
}

// The file as it is before the first step changes it, in the backup folder when one is set, else (or
// when that fails) beside the database; with no copy there is no upgrade. Returns where it is.
QString copiaPrevia(const Respaldo::Original &original, const Configuracion &config, int version)
{
    QStringList carpetas;
    if (!config.UbicacionRespaldo.isEmpty())
        carpetas << config.UbicacionRespaldo;
    carpetas << QFileInfo(config.UbicacionBaseDatos).absolutePath();
    QStringList motivos;
    for (const QString &carpeta : carpetas) {
        const QString destino = copiaEn(carpeta, config.UbicacionBaseDatos, version);
        QString motivo;
        if (original.copiarA(destino, &motivo) == Respaldo::Resultado::Hecha)
            return destino;
        motivos << enCarpeta(carpeta, motivo);
    }
    throw StartupError(QStringLiteral("No se actualizó la base de datos\n%1\nporque antes no se pudo hacer una "
                                      "copia de ella.\n\n%2")
                           .arg(config.UbicacionBaseDatos, motivos.join(QStringLiteral("\n\n"))));
}

StartupError masNueva(const QString &ruta, int version, int ultima)
{
    return StartupError(QStringLiteral("La base de datos\n%1\nes de una versión más reciente de Varnoque (esquema "
                                       "%2; este programa trabaja con el esquema %3) y no se abrió, para no "
                                       "dañarla.\nInstale la versión más reciente del programa.")
                            .arg(ruta)
                            .arg(version)
                            .arg(ultima));
}

StartupError fallida(const QString &ruta, const QString &que, int version, const QString &copia)
{
    QString texto = QStringLiteral("No se pudo actualizar la base de datos\n%1\n\n%2\n\nNo se cambió nada: la base de "
                                   "datos quedó como estaba, con el esquema %3.")
                        .arg(ruta, que)
                        .arg(version);
    if (!copia.isEmpty())
        texto += QStringLiteral(" La copia hecha antes de actualizarla está en:\n") + copia;
    return StartupError(texto);
}

int versionDe(const QString &ruta, SchemaUpgrade &upgrade)
{
    try {
        return upgrade.version();
    } catch (const DbError &e) {
        throw StartupError(QStringLiteral("No se pudo abrir la base de datos:\n") + ruta + QLatin1Char('\n')
                           + e.description());
    }
}

void actualizar(const Configuracion &config, const QList<SchemaStep> &pasos)
{
    const QString &ruta = config.UbicacionBaseDatos;
    SchemaUpgrade upgrade(Conexiones::Conexion(), pasos);
    const int ultima = upgrade.latest();
    int version = versionDe(ruta, upgrade);
    if (version > ultima)
        throw masNueva(ruta, version, ultima);
    if (version == ultima)
        return;

    Hourglass reloj;
    QString copia;
    int encontrada = version;
    {
        // Open from before the transaction that holds the file until after it ends.
        const Respaldo::Original original(ruta, Respaldo::Original::EnTransaccionPropia);
        try {
            encontrada = upgrade.upgradeTo(ultima, [&](int desde) {
                version = desde;
                copia = copiaPrevia(original, config, desde);
            });
        } catch (const SchemaStepError &e) {
            throw fallida(ruta,
                          QStringLiteral("El paso %1 (%2) falló.\nDetalle: %3").arg(e.version()).arg(e.stepName(), e.reason()),
                          version, copia);
        } catch (const DbError &e) {
            throw fallida(ruta, e.description(), version, copia);
        }
    }
    if (encontrada > ultima)
        throw masNueva(ruta, encontrada, ultima);
}

} // namespace

namespace Principal {

void ActualizarBaseDatos(const Configuracion &config, const QList<SchemaStep> &pasos)
{
    try {
        actualizar(config, pasos);
    } catch (const StartupError &) {
        if (Conexiones::conexionAbierta())
            Conexiones::CerrarConexion();
        throw;
    }
}

} // namespace Principal
