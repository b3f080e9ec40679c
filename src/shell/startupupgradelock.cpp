#include "shell/startupupgradelock.h"

#include <QDir>

#include "platform/dialogs.h"
#include "platform/hourglass.h"

namespace Principal {

BloqueoDeActualizacion::BloqueoDeActualizacion(const QString &rutaBaseDatos)
    : m_ruta(rutaBaseDatos), m_bloqueo(rutaBaseDatos + QStringLiteral("-actualizacion"))
{
    m_bloqueo.setStaleLockTime(kAbandonada);
}

bool BloqueoDeActualizacion::tomar()
{
    for (int espera = kPrimeraEspera;; espera = kEsperaTrasAviso) {
        {
            Hourglass reloj;
            if (m_bloqueo.tryLock(espera))
                return true;
        }
        if (m_bloqueo.error() != QLockFile::LockFailedError)
            return true;
        qint64 proceso = 0;
        QString equipo, programa;
        if (!m_bloqueo.getLockInfo(&proceso, &equipo, &programa))
            continue; // it went away meanwhile
        const int respuesta = MsgBox(
            QStringLiteral("Varnoque está actualizando la base de datos en el equipo %1:\n%2\n\nEste programa seguirá "
                           "cuando termine: pulse Reintentar para esperar, o Cancelar para cerrarlo.\n\nSi ese equipo se "
                           "apagó mientras la actualizaba, borre el archivo\n%3\ny vuelva a intentarlo.")
                .arg(equipo, QDir::toNativeSeparators(m_ruta), QDir::toNativeSeparators(m_bloqueo.fileName())),
            Msg::RetryCancel | Msg::Exclamation);
        if (respuesta != Msg::Retry)
            return false;
    }
}

} // namespace Principal
