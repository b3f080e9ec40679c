#pragma once
#include <QString>

// Spanish order of the lists: accents and letter case do not count ("Álvarez" among the A's) and "ñ"
// comes after "n". The database keeps a sort key beside each text that a list is sorted by (Apellido_Orden
// beside Apellido), written by triggers that fold the text exactly as sortKey() does; lists sort by the
// keys, and the type-ahead and the searches fold what the user typed the same way.
namespace SpanishOrder {

// The text with the accented letters made plain and every capital small; "ñ" becomes "n~" ("~" sorts
// after every letter). Null stays Null.
QString sortKey(const QString &text);
// -1, 0 or 1 as the database orders two keys (byte by byte of their UTF-8).
int compareKeys(const QString &a, const QString &b);
// -1, 0 or 1 as the lists order two texts.
int compare(const QString &a, const QString &b);

// The key column of a text column: "Apellido" -> "Apellido_Orden".
QString keyColumn(const QString &column);
// " ORDER BY APELLIDO_ORDEN, NOMBRE_ORDEN" for "APELLIDO, NOMBRE".
QString orderBy(const QString &columns);
// Every row of a table in the Spanish order of one of its texts: "SELECT * FROM ZONAS ORDER BY DESCRIPCION_ORDEN".
QString everyRow(const QString &table, const QString &column);
// A condition true for the rows whose text contains searchValue() of what was typed: "INSTR(X_Orden,?)>0".
QString containsCondition(const QString &column);
// What was typed, composed (NFC: a decomposed "ñ" is the "ñ" the lists hold), trimmed and folded.
QString searchValue(const QString &typed);
// A GLOB pattern, bound as a parameter, that finds what was typed inside a text without a key column:
// each letter stands for every letter that folds as it does and for its capital or small form (any
// alphabet), so "paysandu" finds "Paysandú" and "FRANÇOISE" finds "Françoise"; GLOB's own signs are
// taken literally.
QString containsPattern(const QString &typed);

}
