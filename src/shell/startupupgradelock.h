#pragma once
#include <QLockFile>
#include <QString>

namespace Principal {

// Keeps the other starts of the program off a database file while this one opens it, reads its version
// and upgrades it: a lock file beside the database ("varnoquedb.mdb-actualizacion") that they wait for,
// under the hourglass and then with a message that lets the user give up. A lock file left by a start
// that ended without removing it is taken over: at once when it was a process of this computer, and
// after kAbandonada otherwise (longer than any upgrade takes).
class BloqueoDeActualizacion {
public:
    explicit BloqueoDeActualizacion(const QString &rutaBaseDatos);
    // Takes it, waiting while another start holds it. False when the user gave up waiting. In a folder
    // that takes no new file nobody can upgrade the database (SQLite writes its journal there), and the
    // start goes on without it.
    bool tomar();

    static constexpr int kAbandonada = 15 * 60 * 1000;
    static constexpr int kPrimeraEspera = 5000;
    static constexpr int kEsperaTrasAviso = 30000;

private:
    QString m_ruta;
    QLockFile m_bloqueo;
};

} // namespace Principal
