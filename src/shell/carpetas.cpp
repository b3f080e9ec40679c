/*
 * Resolves the user's documents folder and offers a folder picker through the shared dialogs.
 */
#include "shell/carpetas.h"

#include <QStandardPaths>

#include "platform/dialogs.h"

namespace Carpetas {

QString CarpetaMisDocumentos()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Trailing slashes are removed, but the size test keeps a lone "/" as it is.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString BuscarCarpeta(const QString &titulo)
{
    return Dialogs::get().browseFolder(titulo);
}

} // namespace Carpetas
