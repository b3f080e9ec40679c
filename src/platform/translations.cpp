#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

void installSpanish()
{
    // Spanish texts, day/month/year dates, the decimal comma and month abbreviations without a dot.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    if (!qApp)
        return;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qt_es", "qtbase_es"}) {
        auto *translator = new QTranslator(qApp);
        if (translator->load(QLatin1String(name), path))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace Translations
