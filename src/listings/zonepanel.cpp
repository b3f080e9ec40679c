/*
 * Builds the department and zone combos, each listing its whole table in Spanish order. Only the
 * zone combo is bound, to the listing's ZonaId. A DepartmentZoneFilter links the department combo
 * to the zone combo's rows, so the department both narrows the zones and is derived from the shown
 * zone through showZone.
 */
#include "zonepanel.h"

#include "platform/formhelpers.h"
#include "platform/spanishorder.h"
#include "platform/widgets/departmentzonefilter.h"
#include "platform/widgets/lookupcombo.h"

#include <QFormLayout>
#include <QLabel>

ZonePanel::ZonePanel(DataControl *listing, QWidget *parent) : QObject(parent)
{
    m_departments = new LookupCombo({QStringLiteral("dtcDepartamentos"), QStringLiteral("adcDepartamentos"),
                                     SpanishOrder::everyRow(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("DESCRIPCION")),
                                     QStringLiteral("Descripcion"), QStringLiteral("DepartamentoId")},
                                    parent);
    m_zones = new LookupCombo({QStringLiteral("dtcZonas"), QStringLiteral("adcZonas"), SpanishOrder::everyRow(QStringLiteral("ZONAS"), QStringLiteral("DESCRIPCION")),
                               QStringLiteral("Descripcion"), QStringLiteral("ZonaId")},
                              parent);
    // The department combo is left unbound: the listing stores only the zone, and the department
    // follows from it.
    m_zones->bind(listing, QStringLiteral("ZonaId"));
    // The filter gets the zone combo's rows, not the combo, and is owned by this panel.
    m_filter = new DepartmentZoneFilter(m_departments, m_zones->rows(), this);
}

void ZonePanel::addRows(QFormLayout *form)
{
    auto *department = new QLabel(QStringLiteral("Depto./Prov/Est.:"), form->parentWidget());
    auto *zone = new QLabel(QStringLiteral("Zona:"), form->parentWidget());
    // Only the zone label is marked required; the department only narrows the list.
    FormHelpers::markRequired(zone);
    department->setBuddy(m_departments);
    zone->setBuddy(m_zones);
    form->addRow(department, m_departments);
    form->addRow(zone, m_zones);
}

void ZonePanel::showZone(const QVariant &zonaId)
{
    m_filter->showZone(zonaId);
}
