/*
 * Turns a failure code and text reported by the SQLite driver into a DbError whose description the
 * user can act on. fromDriver masks the code down to its primary result: for example, extended
 * code 2067 & 0xff gives 19, Constraint. For the known file conditions it builds a Spanish message
 * that names the database file, and keeps the driver's text as detail. The advice for a damaged
 * file also names the backup folder that setBackupFolder stored earlier, and says when none is
 * set.
 */
#include "dberror.h"

#include <QDir>

DbError::DbError(long number, const QString &description, const QString &detail)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description), m_detail(detail)
{
}

namespace {

// Shared by setBackupFolder and damagedAdvice. It is a function-local static, so it exists before
// any call and starts empty until the start-up code sets it.
QString &backupFolder()
{
    static QString folder;
    return folder;
}

// SQLite's primary result codes, which the driver reports as the native error number.
enum SqliteCode {
    Ioerr = 10, Busy = 5, Locked = 6, ReadOnly = 8, Corrupt = 11, Full = 13, CantOpen = 14, Constraint = 19, NotADb = 26
};

QString shownPath(const QString &file)
{
    // When no file is known, the messages still read as whole sentences by showing a placeholder
    // instead of an empty line.
    return file.isEmpty() ? QStringLiteral("(ubicación desconocida)") : QDir::toNativeSeparators(file);
}

QString damagedAdvice(const QString &file)
{
    QString text = QStringLiteral("El archivo de la base de datos está dañado:\n%1\n").arg(shownPath(file));
    // An empty folder means none was set up, so the text sends the user to any copy they keep
    // rather than naming a folder.
    if (backupFolder().isEmpty())
        return text + QStringLiteral("Cierre el programa y reemplace el archivo por la última copia de seguridad que "
                                     "tenga de él (no hay una carpeta de copias de seguridad configurada en Opciones).");
    return text + QStringLiteral("Cierre el programa y reemplace el archivo por la copia de seguridad más reciente, "
                                 "que está en la carpeta:\n%1")
                      .arg(QDir::toNativeSeparators(backupFolder()));
}

} // namespace

namespace DatabaseErrors {

void setBackupFolder(const QString &folder)
{
    backupFolder() = folder;
}

DbError fromDriver(long native, const QString &driverText, const QString &databaseFile)
{
    QString description;
    // Extended result codes carry their primary code in the low byte, so busy, read-only and the
    // other variants all land in one case here.
    switch (native & 0xff) {
    case Busy:
    case Locked:
        description = QStringLiteral("Otro usuario está guardando cambios en la base de datos en este momento.\n"
                                     "Espere unos segundos y vuelva a intentarlo.");
        break;
    case ReadOnly:
        description = QStringLiteral("No se pueden guardar cambios: el archivo de la base de datos es de solo lectura, "
                                     "o fue movido o eliminado.\n%1\nVerifique que el archivo esté en esa ubicación "
                                     "y que se pueda modificar, y vuelva a abrir el programa.")
                          .arg(shownPath(databaseFile));
        break;
    case CantOpen:
        description = QStringLiteral("No se puede abrir el archivo de la base de datos:\n%1\nVerifique que el archivo "
                                     "y su carpeta existan y que se puedan modificar.")
                          .arg(shownPath(databaseFile));
        break;
    case Full:
        description = QStringLiteral("El disco donde está la base de datos está lleno: los cambios no se guardaron.\n"
                                     "%1\nLibere espacio en ese disco y vuelva a intentarlo.")
                          .arg(shownPath(databaseFile));
        break;
    case Corrupt:
    case NotADb:
        description = damagedAdvice(databaseFile);
        break;
    case Constraint:
        // The driver reports every broken rule alike; only its text tells a repeated row.
        if (!driverText.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return DbError(native, driverText);
        // Every UNIQUE failure gets the fixed number Duplicate, whatever extended code came in, so
        // callers can test for one number.
        return DbError(DbError::Duplicate,
                       QStringLiteral("Ya está guardado un registro con esos mismos datos (otro usuario puede haberlo "
                                      "guardado hace un momento): no se guardó otra vez."),
                       driverText);
    // Disk errors name the file like the other file conditions, and the driver's text is kept as
    // detail at the end.
    case Ioerr:
        description = QStringLiteral("No se pudo leer o escribir el archivo de la base de datos (error del disco):\n%1\n"
                                     "Verifique el disco y vuelva a intentarlo.")
                          .arg(shownPath(databaseFile));
        break;
    default:
        // A zero code would mean success, so it becomes QueryFailed, and the driver's text stays
        // the description. For example, native 0 with "syntax error" gives number -1 and that
        // text.
        return DbError(native != 0 ? native : long(DbError::QueryFailed), driverText);
    }
    // Reached only by the cases that built a translated description. The raw native number is
    // kept, so 2067 stays 2067 for a UNIQUE failure only through the Constraint branch.
    return DbError(native, description, driverText);
}

} // namespace DatabaseErrors
