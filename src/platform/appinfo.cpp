/*
 * Provides the program's fixed title, a version string built from three numbers ("2.2.0"), the
 * window caption that joins a design caption to both, and the web page address.
 */
#include "appinfo.h"

namespace AppInfo {

QString title()
{
    return QStringLiteral("Varnoque Gestión Inmobiliaria");
}

QString version()
{
    const int major = 2, minor = 2, revision = 0;
    return QStringLiteral("%1.%2.%3").arg(QString::number(major).trimmed(), QString::number(minor).trimmed(),
                                          QString::number(revision).trimmed());
}

QString caption(const QString &designCaption)
{
    return designCaption + QStringLiteral(" - ") + title() + QStringLiteral(" - Versión: ") + version();
}

QString webSite()
{
    return QStringLiteral("http://www.varnoque.com");
}

}
