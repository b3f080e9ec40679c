#pragma once
#include <QList>
#include <functional>

#include "shell/schema/schemasteps.h"

struct Configuracion;

namespace Principal {
// The start-up's step before the login, on the open shared connection: brings a database older than
// the program to its schema, step by step. A copy of the file is made first, with the connection
// closed: the day's backup when a backup folder is set, else (or when that copy fails) a copy beside
// the file named after its version ("varnoquedb-esquema1.mdb"); `reabrir` opens the connection again.
// Returns true when that copy was the day's backup, which the start then does not make again.
// Throws StartupError, with the connection closed, when the file is newer than the program, no copy
// could be made, or a step failed (the file stays as the last step that succeeded left it).
bool ActualizarBaseDatos(const Configuracion &config, const std::function<void()> &reabrir,
                         const QList<SchemaStep> &pasos);
}
