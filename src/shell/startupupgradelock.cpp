#include "shell/startupupgradelock.h"

#include <QDir>
#include <QFileInfo>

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
        if (!m_bloqueo.getLockInfo(&proceso, &equipo, &programa)) {
            if (!QFileInfo::exists(m_bloqueo.fileName()))
                continue; // it went away meanwhile
            // Cut short by a computer that went off as it wrote it: whose it is cannot be read, but the user
            // must still be able to give up rather than wait without a word.
            equipo.clear();
        }
        const QString donde = equipo.isEmpty() ? QStringLiteral("en otro equipo") : QStringLiteral("en el equipo ") + equipo;
        const int respuesta = MsgBox(
            QStringLiteral("Varnoque está actualizando la base de datos %1:\n%2\n\nEste programa seguirá cuando termine: "
                           "pulse Reintentar para esperar, o Cancelar para cerrarlo.\n\nSi ese equipo se apagó mientras "
                           "la actualizaba, borre el archivo\n%3\ny vuelva a intentarlo.")
                .arg(donde, QDir::toNativeSeparators(m_ruta), QDir::toNativeSeparators(m_bloqueo.fileName())),
            Msg::RetryCancel | Msg::Exclamation);
        if (respuesta != Msg::Retry)
            return false;
    }
}

} // namespace Principal
