/*
 * Narrows a zone data control to the zones of the department chosen in a combo, and works the
 * other way round for a zone. Each change of the combo swaps the zones' query, refreshes it and
 * emits narrowed. showZone looks up a zone's department and sets it as the combo's bound value.
 */
#include "departmentzonefilter.h"

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/protegido.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"

DepartmentZoneFilter::DepartmentZoneFilter(DataCombo *departments, DataControl *zones, QObject *parent)
    : QObject(parent), m_departments(departments), m_zones(zones)
{
    connect(departments, &DataCombo::changed, this, [this] { protegido([this] { departmentChanged(); }); });
}

void DepartmentZoneFilter::departmentChanged()
{
    const QVariant department = m_departments->BoundText();
    // Null or blank text lists every zone, so clearing the department shows all zones rather than
    // none. Any other value is bound to the single '?'.
    if (department.isNull() || department.toString().trimmed().isEmpty())
        m_zones->setRecordSource(SpanishOrder::everyRow(QStringLiteral("ZONAS"), QStringLiteral("DESCRIPCION")));
    else
        m_zones->setRecordSource(QStringLiteral("SELECT * FROM ZONAS WHERE DEPARTAMENTOID=?")
                                     + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")),
                                 {department});
    // Refresh runs before narrowed is emitted, so listeners already see the narrowed rows.
    m_zones->Refresh();
    emit narrowed();
}

void DepartmentZoneFilter::showZone(const QVariant &zonaId)
{
    QVariant department;
    // A Null or blank zone skips the lookup and leaves department invalid, which clears the combo.
    if (!zonaId.isNull() && !zonaId.toString().trimmed().isEmpty())
        department = Conexiones::Conexion().scalar(QStringLiteral("SELECT DepartamentoId FROM ZONAS WHERE ZonaId=?"),
                                                   {zonaId});
    m_departments->setBoundText(department);
}
