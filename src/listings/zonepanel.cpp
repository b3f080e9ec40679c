#include "zonepanel.h"

#include "clients/formhelpers.h"
#include "platform/widgets/lookupcombo.h"

#include <QFormLayout>
#include <QLabel>

ZonePanel::ZonePanel(DataControl *listing, QWidget *parent) : QWidget(parent)
{
    m_departments = new LookupCombo({QStringLiteral("dtcDepartamentos"), QStringLiteral("adcDepartamentos"),
                                     QStringLiteral("SELECT * FROM DEPARTAMENTOS ORDER BY DESCRIPCION ASC"),
                                     QStringLiteral("Descripcion"), QStringLiteral("DepartamentoId")},
                                    this);
    m_zones = new LookupCombo({QStringLiteral("dtcZonas"), QStringLiteral("adcZonas"), QStringLiteral("SELECT * FROM ZONAS"),
                               QStringLiteral("Descripcion"), QStringLiteral("ZonaId")},
                              this);
    m_zones->bind(listing, QStringLiteral("ZonaId"));
    m_filter = new DepartmentZoneFilter(m_departments, m_zones->rows(), this);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    auto *department = new QLabel(QStringLiteral("Depto./Prov/Est.:"), this);
    auto *zone = new QLabel(QStringLiteral("Zona:"), this);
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
