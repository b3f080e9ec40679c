#pragma once
#include <QString>

// The program's title and version, and the caption that every main window completes on load.
namespace AppInfo {
QString title();            // "Varnoque Gestión Inmobiliaria"
QString version();          // "2.2.0": major.minor.revision, each part trimmed
QString webSite();          // the product's page, shown by the about box and opened from the help menu
QString supportEmail();
// design + " - " + title() + " - Versión: " + version()
QString caption(const QString &designCaption);
}
