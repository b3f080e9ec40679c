/*
 * Copies the database file into a dated backup without letting a writer change it during the copy.
 * Original opens the file read-only once. copiarA() either copies at once (this process's own
 * exclusive transaction) or first takes SQLite's reader lock with open-file-description locks,
 * answering EnUso when another holder blocks it. escribir() streams the file with pread() into a
 * QSaveFile, which replaces the destination only on commit. Failures carry a Spanish reason from
 * motivoDeEscritura(). CopiaDeSeguridad() is the start-up wrapper that speaks only when the copy
 * was not made.
 */
#include "shell/respaldo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dialogs.h"
#include "platform/hourglass.h"

namespace {

const QString kTitulo = QStringLiteral("Copia de seguridad automática");

// SQLite's lock bytes: a reader holds a read lock on the shared range, a writer that is about to change
// the file a write lock on the pending byte and then on the shared range.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Non-blocking: a conflicting lock makes the call fail at once instead of waiting.
bool lockRange(int fd, short type, off_t start, off_t length)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    // Open-file-description locks conflict with every other holder, this process's included.
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Holds a reader's lock for its life, so no writer changes the file half-way through a copy.
class ReaderLock {
public:
    explicit ReaderLock(int fd) : m_fd(fd)
    {
        // As a SQLite reader does, the pending byte is taken before the shared range, so a writer
        // that already holds the pending byte refuses this reader. errno comes from whichever call
        // failed.
        m_held = lockRange(fd, F_RDLCK, kPendingByte, 1) && lockRange(fd, F_RDLCK, kSharedFirst, kSharedSize);
        m_busy = !m_held && (errno == EAGAIN || errno == EACCES);
        // A file system without such locks: copy all the same.
        lockRange(fd, F_UNLCK, kPendingByte, 1);
    }
    // Only the shared range needs releasing, since the pending byte was dropped in the
    // constructor.
    ~ReaderLock()
    {
        if (m_held)
            lockRange(m_fd, F_UNLCK, kSharedFirst, kSharedSize);
    }
    bool busy() const { return m_busy; }
private:
    int m_fd;
    bool m_held = false;
    bool m_busy = false;
};

// Why a copy could not be written into its folder, as the user can act on it.
QString motivoDeEscritura(const QString &destino, qint64 tamano)
{
    const QFileInfo carpeta(QFileInfo(destino).absolutePath());
    if (!carpeta.isDir())
        return QStringLiteral("La carpeta no existe.");
    if (!carpeta.isWritable())
        return QStringLiteral("No tiene permiso para escribir en la carpeta, o es de solo lectura.");
    const QStorageInfo disco(carpeta.absoluteFilePath());
    // tamano is 0 when fstat() failed, in which case this check never fires.
    if (disco.isValid() && disco.bytesAvailable() < tamano)
        return QStringLiteral("El disco de la carpeta no tiene espacio suficiente.");
    return QStringLiteral("No se pudo escribir en la carpeta.");
}

const QString kSinLectura = QStringLiteral("No se pudo leer el archivo de la base de datos.");

Respaldo::Resultado fallo(QString *motivo, const QString &texto)
{
    if (motivo)
        *motivo = texto;
    return Respaldo::Resultado::Fallo;
}

} // namespace

namespace Respaldo {

QString nombreArchivo(const QDate &fecha)
{
    static const char *const meses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    // The day is padded to 2 digits and the year to 4, with meses[] indexed by month minus one.
    return QStringLiteral("varnoquedb%1%2%3.mdb")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(meses[fecha.month() - 1]))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

Original::Original(const QString &rutaBaseDatos, Acceso acceso)
    : m_acceso(acceso), m_fd(::open(QFile::encodeName(rutaBaseDatos).constData(), O_RDONLY | O_CLOEXEC))
{
}

Original::~Original()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Resultado Original::copiarA(const QString &destino, QString *motivo) const
{
    if (m_fd < 0)
        return fallo(motivo, kSinLectura);
    if (m_acceso == EnTransaccionPropia)
        return escribir(destino, motivo);
    // The lock lives until the end of this function, so it covers the whole of escribir().
    const ReaderLock lock(m_fd);
    if (lock.busy())
        return Resultado::EnUso;
    return escribir(destino, motivo);
}

Resultado Original::copiarEn(const QString &carpetaDestino, const QDate &fecha, QString *motivo) const
{
    if (!QFileInfo(carpetaDestino).isDir())
        return fallo(motivo, QStringLiteral("La carpeta no existe."));
    return copiarA(QDir(carpetaDestino).filePath(nombreArchivo(fecha)), motivo);
}

Resultado Original::escribir(const QString &destinoFinal, QString *motivo) const
{
    struct stat info;
    // The size is used only to word a failure reason.
    const qint64 tamano = ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
    QSaveFile destino(destinoFinal);
    if (!destino.open(QIODevice::WriteOnly))
        return fallo(motivo, motivoDeEscritura(destinoFinal, tamano));
    char buffer[64 * 1024];
    for (off_t desde = 0;;) {
        // pread() reads at an explicit offset, so the descriptor's file position is never used or
        // moved.
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, desde);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            destino.cancelWriting();
            return fallo(motivo, kSinLectura);
        }
        if (n == 0)
            break;
        if (destino.write(buffer, n) != n) {
            destino.cancelWriting();
            return fallo(motivo, motivoDeEscritura(destinoFinal, tamano));
        }
        desde += n;
    }
    // commit() is where the destination is replaced; until then the old copy, if any, is
    // untouched.
    if (!destino.commit())
        return fallo(motivo, motivoDeEscritura(destinoFinal, tamano));
    return Resultado::Hecha;
}

Resultado copiar(const QString &rutaBaseDatos, const QString &carpetaDestino, const QDate &fecha, QString *motivo)
{
    // Cerrada, because at start-up no connection of this process holds the file.
    return Original(rutaBaseDatos, Original::Cerrada).copiarEn(carpetaDestino, fecha, motivo);
}

void CopiaDeSeguridad(const QString &rutaBaseDatos, const QString &carpetaDestino, const QDate &fecha)
{
    QString motivo;
    Resultado r;
    {
        // The hourglass is scoped to end before any message box is shown.
        Hourglass reloj;
        r = copiar(rutaBaseDatos, carpetaDestino, fecha, &motivo);
    }
    // A successful copy shows nothing.
    if (r == Resultado::EnUso) {
        MsgBox(QStringLiteral("La copia de seguridad no se realizó porque la base de datos está siendo "
                              "utilizada por otro usuario."),
               Msg::Information, kTitulo);
    } else if (r == Resultado::Fallo) {
        MsgBox(QStringLiteral("La copia de seguridad no se realizó en la carpeta:\n") + carpetaDestino
                   + QStringLiteral("\n") + motivo,
               Msg::Exclamation, kTitulo);
    }
}

} // namespace Respaldo
