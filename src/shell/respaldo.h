#pragma once
#include <QDate>
#include <QString>

// The dated start-up copy of the database file.
namespace Respaldo {
// "varnoquedb" + the date as day, Spanish month abbreviation and year ("varnoquedb06dic2026.mdb").
QString nombreArchivo(const QDate &fecha);

enum class Resultado { Hecha, EnUso, Fallo };
// Copies the (closed) database file to `destino`, replacing a file of that name. The copy is written
// beside its final name and renamed only when complete, so a failure never leaves a half-written file.
// EnUso when another program holds a lock on the database.
Resultado copiarArchivo(const QString &rutaBaseDatos, const QString &destino, QString *motivo = nullptr);
// The same into the folder under the day's name, replacing that day's copy.
Resultado copiar(const QString &rutaBaseDatos, const QString &carpetaDestino, const QDate &fecha,
                 QString *motivo = nullptr);

// The start-up's step: copies under the hourglass and tells the user when the copy was not made.
// Never stops the start-up.
void CopiaDeSeguridad(const QString &rutaBaseDatos, const QString &carpetaDestino,
                      const QDate &fecha = QDate::currentDate());
}
