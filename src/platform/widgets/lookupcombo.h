#pragma once
#include "platform/bound.h"

class DataControl;

// A data combo over the rows of a data control of its own (adcMonedas behind dtcMonedas...). The window
// registers rows() with its lookups so that rows added meanwhile elsewhere are offered. Typed letters
// search it in Spanish order (SpanishKeySearch).
class LookupCombo : public DataCombo {
    Q_OBJECT
public:
    struct Source {
        QString combo;       // dtcMonedas
        QString dataControl; // adcMonedas
        QString sql;         // its query
        QString listField;   // shown
        QString boundColumn; // kept
    };
    LookupCombo(const Source &source, QWidget *parent);
    DataControl *rows() const { return m_rows; }

private:
    DataControl *m_rows;
};

// The department combo that narrows the zones offered, and the department shown for a zone. The zone's
// department is read from the whole zone table, so a zone of any department is shown with its own.
class DepartmentZoneFilter : public QObject {
    Q_OBJECT
public:
    // `zones` is the data control behind the zone list; no department chosen offers every zone.
    DepartmentZoneFilter(DataCombo *departments, DataControl *zones, QObject *parent);
    // Chooses the department of a zone (none for an unknown or empty zone).
    void showZone(const QVariant &zonaId);

signals:
    // The zones offered changed because another department was chosen.
    void narrowed();

private:
    void departmentChanged();
    DataCombo *m_departments;
    DataControl *m_zones;
};
