#pragma once
#include <QObject>
#include <QVariant>

class DataControl;
class DepartmentZoneFilter;
class LookupCombo;
class QFormLayout;

// The zone of a listing: the department combo narrows the zones offered, and the zone combo is bound to
// the listing's ZonaId. Showing a listing shows its zone's department, whatever department the list was
// narrowed to before.
class ZonePanel : public QObject {
    Q_OBJECT
public:
    // The combos are made children of `parent`, the widget whose form will hold them.
    ZonePanel(DataControl *listing, QWidget *parent);
    // The two rows "Depto./Prov/Est.:" and "Zona:", labels aligned with the form's other rows.
    void addRows(QFormLayout *form);

    LookupCombo *departments() const { return m_departments; }
    LookupCombo *zones() const { return m_zones; }
    // Chooses the department of the zone (none for an empty or unknown zone).
    void showZone(const QVariant &zonaId);

private:
    LookupCombo *m_departments;
    LookupCombo *m_zones;
    DepartmentZoneFilter *m_filter;
};
