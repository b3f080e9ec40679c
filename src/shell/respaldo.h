#pragma once
#include <QDate>
#include <QString>

// The dated start-up copy of the database file.
namespace Respaldo {
// "varnoquedb" + the date as day, Spanish month abbreviation and year ("varnoquedb06dic2026.mdb").
QString nombreArchivo(const QDate &fecha);

enum class Resultado { Hecha, EnUso, Fallo };

// The database file open for reading, to be copied. The copy is written beside its final name and renamed
// only when complete, so a failure never leaves a half-written file; it replaces a file of that name.
// The reasons for a failure are said in Spanish, without naming the folder (the caller does).
class Original {
public:
    enum Acceso {
        // No connection of this process is open on the file: each copy holds a reader's lock, so that no
        // writer changes the file half-way through it (EnUso when another program holds a lock).
        Cerrada,
        // This process's connection holds the file in an exclusive transaction: no lock is taken (it would
        // clash with the connection's), and the file stays open until the object goes, after the
        // transaction, since closing any descriptor of the file drops every lock the process holds on it.
        EnTransaccionPropia,
    };
    Original(const QString &rutaBaseDatos, Acceso acceso);
    ~Original();
    Original(const Original &) = delete;
    Original &operator=(const Original &) = delete;

    Resultado copiarA(const QString &destino, QString *motivo = nullptr) const;
    // Into the folder under the day's name, replacing that day's copy.
    Resultado copiarEn(const QString &carpetaDestino, const QDate &fecha, QString *motivo = nullptr) const;

private:
    Resultado escribir(const QString &destino, QString *motivo) const;
    Acceso m_acceso;
    int m_fd;
};

// Copies the closed database file into the folder under the day's name.
Resultado copiar(const QString &rutaBaseDatos, const QString &carpetaDestino, const QDate &fecha,
                 QString *motivo = nullptr);

// The start-up's step: copies under the hourglass and tells the user when the copy was not made.
// Never stops the start-up.
void CopiaDeSeguridad(const QString &rutaBaseDatos, const QString &carpetaDestino,
                      const QDate &fecha = QDate::currentDate());
}
