#pragma once
#include <QList>

#include "shell/schema/schemasteps.h"

struct Configuracion;

namespace Principal {
// The start-up's step before the login, on the open shared connection, with the file's
// BloqueoDeActualizacion held: brings a database older than the program to its schema. All the steps
// run in one transaction that takes the file for itself and reads its version again, so that a file
// another start has just upgraded is left alone. Inside it, before the first step, a copy of the file as
// it is is made, named after its version ("varnoquedb-esquema1.mdb"): in the backup folder when one is
// set, else (or when that copy fails) beside the file.
// Throws StartupError, with the connection closed and the file as it was, when the file is newer than
// the program, no copy could be made, the file could not be taken, or a step failed.
void ActualizarBaseDatos(const Configuracion &config, const QList<SchemaStep> &pasos);
}
