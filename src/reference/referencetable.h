#pragma once
#include <QString>
#include <QVector>

#include "platform/datagrid.h"

// A column of a reference table beyond its identifier and description, edited in txtFields_<index>.
struct ReferenceExtraField {
    int index = 0;
    QString column;
    QString label;
    // A whole number from `minimum` to `maximum` (or nothing) when maximum > 0; else free text.
    int minimum = 0;
    int maximum = 0;
    QString rangeMessage;
};

// Everything by which the reference-table editors differ from one another.
struct ReferenceTable {
    QString windowName;
    QString table;
    QString idColumn;
    QString designCaption;
    QString gridCaption;
    QString missingDescriptionMessage;
    QString report;
    QString tipNuevo, tipEditar, tipImprimir;
    bool hasEditar = true;
    QVector<ReferenceExtraField> extraFields; // in the order they are shown
    QVector<GridColumn> extraGridColumns;     // after "Código" and "Descripción"
    QString note;                             // a hint shown under the fields
    bool departmentCombo = false;             // the zones' department
};

namespace ReferenceTables {
// The eleven tables, one per window.
const QVector<ReferenceTable> &all();
// The description of the window with this name; throws std::out_of_range for an unknown name.
const ReferenceTable &forWindow(const QString &windowName);

// The full list in Spanish order of the description ("Actualizar" restores it).
QString listSql(const ReferenceTable &t);
// The rows whose description contains one bound text, without regard to case or accents, in list order.
QString searchSql(const ReferenceTable &t);
QString searchParameter(const QString &typed); // the bound value for what the user typed
}
