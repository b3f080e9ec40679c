#pragma once

// The program speaks Spanish: Qt's own texts (buttons "Sí", "Aceptar"...) and the default locale
// (month names in dates, the decimal comma).
namespace Translations {
// Installs Qt's Spanish translations into the running application and makes Spanish the default
// locale. Safe to call more than once.
void installSpanish();
}
