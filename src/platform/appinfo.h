#pragma once
#include <QString>

// The program's title and version, and the caption that every main window completes on load.
namespace AppInfo {
QString title();            // "Varnoque Gestión Inmobiliaria"
QString version();          // "2.2.0": major.minor.revision, each part trimmed
// The product's web page, as the about box names it and the help menus open it.
QString webSite();
// design + " - " + title() + " - Versión: " + version()
QString caption(const QString &designCaption);
}
