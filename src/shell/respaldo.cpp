#include "shell/respaldo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Closes the descriptor (and drops its locks) on every way out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

namespace Respaldo {

QString nombreArchivo(const QDate &fecha)
{
    static const char *const meses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    return QStringLiteral("varnoquedb%1%2%3.mdb")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(meses[fecha.month() - 1]))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

Resultado copiar(const QString &rutaBaseDatos, const QString &carpetaDestino, const QDate &fecha, QString *motivo)
{
    if (!QFileInfo(carpetaDestino).isDir()) {
        if (motivo)
            *motivo = QStringLiteral("La carpeta no existe.");
        return Resultado::Fallo;
    }
    return copiarArchivo(rutaBaseDatos, QDir(carpetaDestino).filePath(nombreArchivo(fecha)), motivo);
}

Resultado copiarArchivo(const QString &rutaBaseDatos, const QString &destinoFinal, QString *motivo)
{
    auto fallo = [motivo](const QString &texto) {
        if (motivo)
            *motivo = texto;
        return Resultado::Fallo;
    };
    Descriptor origen{::open(QFile::encodeName(rutaBaseDatos).constData(), O_RDONLY | O_CLOEXEC)};
    if (origen.fd < 0)
        return fallo(QString::fromLocal8Bit(std::strerror(errno)));

    // Hold a reader's lock for the whole copy, so no writer changes the file half-way through it.
    const bool sinBloqueo = lockRange(origen.fd, F_RDLCK, kPendingByte, 1)
        && lockRange(origen.fd, F_RDLCK, kSharedFirst, kSharedSize);
    if (!sinBloqueo) {
        if (errno == EAGAIN || errno == EACCES)
            return Resultado::EnUso;
        // A file system without such locks: copy all the same.
    } else {
        lockRange(origen.fd, F_UNLCK, kPendingByte, 1);
    }

    QSaveFile destino(destinoFinal);
    if (!destino.open(QIODevice::WriteOnly))
        return fallo(destino.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(origen.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const QString texto = QString::fromLocal8Bit(std::strerror(errno));
            destino.cancelWriting();
            return fallo(texto);
        }
        if (n == 0)
            break;
        if (destino.write(buffer, n) != n) {
            const QString texto = destino.errorString();
            destino.cancelWriting();
            return fallo(texto);
        }
    }
    if (!destino.commit())
        return fallo(destino.errorString());
    return Resultado::Hecha;
}

void CopiaDeSeguridad(const QString &rutaBaseDatos, const QString &carpetaDestino, const QDate &fecha)
{
    QString motivo;
    Resultado r;
    {
        Hourglass reloj;
        r = copiar(rutaBaseDatos, carpetaDestino, fecha, &motivo);
    }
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
