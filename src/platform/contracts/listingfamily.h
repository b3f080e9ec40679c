#pragma once
#include <QString>

// The table family of one built-in listing type (1 to 6) and the editor that works on it. Every window
// that opens a listing editor, builds a statement over listings or prints them reads these names here.
struct ListingFamily {
    int tipo;              // TipoInmId of the built-in type
    QString table;         // CASAS, APTOS, LOCALES, TERRENOS
    QString archiveTable;  // CASASARCHIVO, ...
    QString linksTable;    // comfort and service links; empty for shops and land
    QString editor;        // window name of the editor
    QString dataControl;   // the editor's main data control
    QString grid;          // the editor's list grid
    QString codePrefix;    // "C", "CB", "A", "AB", "L", "T"
    bool dwelling() const { return !linksTable.isEmpty(); }
    bool bank() const { return tipo == 2 || tipo == 4; }
};

namespace ListingFamilies {
// The family of a built-in type 1 to 6, or nullptr.
const ListingFamily *forType(long tipo);
// The same for a type code as text ("1" to "6", blanks ignored); anything else gives nullptr.
const ListingFamily *forTypeCode(const QString &tipoInm);
}
