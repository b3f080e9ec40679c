#pragma once
#include <QVariant>
#include <QWidget>

class DataControl;
class DepartmentZoneFilter;
class LookupCombo;

// The zone of a listing: the department combo narrows the zones offered, and the zone combo is bound to
// the listing's ZonaId. Showing a listing shows its zone's department, whatever department the list was
// narrowed to before.
class ZonePanel : public QWidget {
    Q_OBJECT
public:
    ZonePanel(DataControl *listing, QWidget *parent);

    LookupCombo *departments() const { return m_departments; }
    LookupCombo *zones() const { return m_zones; }
    // Chooses the department of the zone (none for an empty or unknown zone).
    void showZone(const QVariant &zonaId);

private:
    LookupCombo *m_departments;
    LookupCombo *m_zones;
    DepartmentZoneFilter *m_filter;
};
